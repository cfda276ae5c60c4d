// pakt-tool: creates, lists and extracts the game's archives. Passwords are
// never echoed; errors name files, not secrets.
#include "tools/pakt-tool/Packer.h"
#include "tools/pakt-tool/PackerOptions.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    try
    {
        const PackerOptions options = ParsePackerOptions(std::vector<std::string>(argv + 1, argv + argc));
        RunPacker(options, std::cout);
        return 0;
    }
    catch (const UsageError& error)
    {
        std::cerr << "pakt-tool: " << error.what() << "\n" << PackerUsage();
        return 2;
    }
    catch (const std::exception& error)
    {
        std::cerr << "pakt-tool: " << error.what() << "\n";
    }
    catch (const char* text)
    {
        std::cerr << "pakt-tool: " << text << "\n";
    }
    return 1;
}
