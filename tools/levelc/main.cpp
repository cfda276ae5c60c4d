// levelc: compiles a level source into the game's level file.
//
//   levelc --area A --level L [--output DIR] [--picture FILE.png] [--demo] SOURCE
//
// Without --output the level is only checked. --demo compiles a demo level
// behind the menus, which skips the checks for levels that are played.

#include "tools/levelc/LevelCompiler.h"

#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>

namespace
{
int Usage()
{
    std::cerr << "usage: levelc --area A --level L [--output DIR] [--picture FILE.png] [--demo] SOURCE\n";
    return 2;
}

bool ParseShort(const std::string& text, short& value)
{
    char* end = nullptr;
    const long number = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || number < -32768 || number > 32767)
        return false;
    value = static_cast<short>(number);
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    CompileRequest request;
    bool area = false;
    bool level = false;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--demo")
            request.playable = false;
        else if (argument == "--area" && hasValue)
            area = ParseShort(argv[++i], request.area);
        else if (argument == "--level" && hasValue)
            level = ParseShort(argv[++i], request.level);
        else if (argument == "--output" && hasValue)
            request.outputDir = argv[++i];
        else if (argument == "--picture" && hasValue)
            request.picture = argv[++i];
        else if (!argument.empty() && argument[0] != '-' && request.source.empty())
            request.source = argument;
        else
            return Usage();
    }
    if (!area || !level || request.source.empty())
        return Usage();
    try
    {
        CompileLevel(request);
    }
    catch (const std::exception& error)
    {
        std::cerr << "levelc: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
