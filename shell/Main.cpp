#include "shell/Log.h"
#include "shell/Master.h"

#include <exception>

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
    catch (...)
    {
        LogMessage(MasterDetail::DescribeFatalException(std::current_exception()));
    }
    return 0;
}
