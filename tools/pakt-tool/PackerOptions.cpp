/*
 * Turns the tool's argument list into one PackerOptions or throws. The first argument picks the
 * command, then a single pass from left to right fills in the options and gathers the remaining
 * words, which become the archive and its operands. Passwords are fetched during that pass. A
 * wrong command line throws UsageError, while a password source that cannot be read throws a plain
 * std::runtime_error, which main reports without the usage text.
 */
#include "tools/pakt-tool/PackerOptions.h"

#include "BuildSettings.h"
#include "pakt/DescriptorStream.h"
#include "pakt/FileDescriptor.h"

#include <cstdlib>
#include <fcntl.h>
#include <ios>
#include <iterator>
#include <system_error>

namespace
{
// The password file holds the password alone; one trailing line break, as
// editors add it, is not part of it. Like every input of the tool it must be
// a regular file, so that a FIFO there is refused instead of waited for.
std::string ReadPasswordFile(const std::string& path)
{
    pakt::DescriptorStream in;
    try
    {
        in.Open(pakt::FileDescriptor::OpenRegular(path, O_RDONLY, "password file"), std::ios::in);
    }
    catch (const std::ios_base::failure& failure)
    {
        throw std::runtime_error("Cannot read the password file " + path + ": " + failure.code().message());
    }
    in.exceptions(std::ios::badbit);
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The line feed goes first, then the carriage return before it: "abc\r\n" gives "abc", while
    // "abc\n\n" keeps one line feed.
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    return text;
}

std::string BuildPassword(const std::string& which)
{
    if (which == "archive")
        return QUARN_ARCHIVE_PASSWORD;
    if (which == "level")
        return QUARN_LEVEL_PASSWORD;
    throw UsageError("--build-password takes archive or level");
}

std::string EnvironmentPassword(const std::string& name)
{
    // A variable that is set but empty passes and gives an empty password; only an unset one is
    // refused.
    const char* value = std::getenv(name.c_str());
    if (!value)
        throw std::runtime_error("The environment variable " + name + " is not set");
    return value;
}

PackerOptions::Command ParseCommand(const std::string& word)
{
    if (word == "create")
        return PackerOptions::Command::Create;
    if (word == "list")
        return PackerOptions::Command::List;
    if (word == "extract")
        return PackerOptions::Command::Extract;
    throw UsageError("Unknown command " + word);
}
}

PackerOptions ParsePackerOptions(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        throw UsageError("No command given");
    PackerOptions options;
    // The command must be known before the options are read, since --manifest and --force are
    // accepted for create alone and count as unknown options elsewhere.
    options.command = ParseCommand(arguments.front());

    std::vector<std::string> positional;
    bool passwordGiven = false;
    for (std::size_t i = 1; i < arguments.size(); ++i)
    {
        const std::string& argument = arguments[i];
        // Moves the loop's own index on, so the value is consumed whatever it looks like:
        // "--password -x" makes "-x" the password.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= arguments.size())
                throw UsageError(argument + " needs a value");
            return arguments[++i];
        };
        // A flag records that a password was given, because an empty one could not be told from
        // none. It covers all four password options together.
        auto setPassword = [&](std::string password) {
            if (passwordGiven)
                throw UsageError("Give the password only once");
            passwordGiven = true;
            options.password = std::move(password);
        };

        // Words without a leading dash, and a dash standing alone, are positional. They may be
        // mixed with options in any order.
        if (argument == "--password")
            setPassword(value());
        else if (argument == "--password-file")
            setPassword(ReadPasswordFile(value()));
        else if (argument == "--password-env")
            setPassword(EnvironmentPassword(value()));
        else if (argument == "--build-password")
            setPassword(BuildPassword(value()));
        else if (argument == "--manifest" && options.command == PackerOptions::Command::Create)
            options.manifests.push_back(value());
        else if ((argument == "--force" || argument == "-f") && options.command == PackerOptions::Command::Create)
            options.force = true;
        else if (argument.size() > 1 && argument[0] == '-')
            throw UsageError("Unknown option " + argument);
        else
            positional.push_back(argument);
    }

    if (positional.empty())
        throw UsageError("No archive given");
    // "create a.pak src1 src2" gives the archive a.pak and the operands src1 and src2.
    options.archive = positional.front();
    options.operands.assign(positional.begin() + 1, positional.end());
    switch (options.command)
    {
    case PackerOptions::Command::Create:
        // A manifest alone is enough to create an archive.
        if (options.operands.empty() && options.manifests.empty())
            throw UsageError("Nothing to pack");
        break;
    case PackerOptions::Command::List:
        if (!options.operands.empty())
            throw UsageError("list takes only the archive");
        break;
    case PackerOptions::Command::Extract:
        if (options.operands.size() != 1)
            throw UsageError("extract takes the archive and one target folder");
        break;
    }
    return options;
}

// This text is written by hand, so a change to the options above has to be repeated here.
std::string PackerUsage()
{
    return "Usage:\n"
           "  pakt-tool create [--force] [PASSWORD] [--manifest FILE]... ARCHIVE [SOURCE]...\n"
           "  pakt-tool list [PASSWORD] ARCHIVE\n"
           "  pakt-tool extract [PASSWORD] ARCHIVE FOLDER\n"
           "A SOURCE folder is packed with names relative to it, a SOURCE file under its\n"
           "file name; a manifest holds lines NAME<tab>PATH (# starts a comment).\n"
           "PASSWORD is one of --password TEXT, --password-file FILE, --password-env NAME,\n"
           "--build-password archive|level (the passwords this build was configured with);\n"
           "without one the archive is stored in the clear.\n";
}
