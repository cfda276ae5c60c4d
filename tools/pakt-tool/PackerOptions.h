#pragma once

#include <stdexcept>
#include <string>
#include <vector>

// What the archive tool was asked to do, taken from its command line.
struct PackerOptions
{
    enum class Command { Create, List, Extract };

    Command command = Command::List;
    std::string archive;
    // Create: folders and files to pack; Extract: the one target folder.
    std::vector<std::string> operands;
    std::vector<std::string> manifests;
    std::string password;
    bool force = false;
};

// A command line that cannot be carried out; the tool prints its usage.
class UsageError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

PackerOptions ParsePackerOptions(const std::vector<std::string>& arguments);
std::string PackerUsage();
