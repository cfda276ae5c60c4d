#include "shell/Log.h"
#include "shell/Master.h"

#include <exception>
#include <string>

// The game takes no arguments and always ends with 0; what went wrong is in
// "Data/Log.txt".
int main()
{
    try
    {
        MasterClass& master = MasterClass::GetMasterInstance();
        if (master.Initialize())
            master.Run();
    }
    catch (std::exception& e)
    {
        LogMessage("EXCEPTION: " + std::string(e.what()));
    }
    catch (...)
    {
        LogMessage("UNKNOWN EXCEPTION.");
    }
    return 0;
}
