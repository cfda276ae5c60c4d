#pragma once

#include <string>

// Root of the game's exceptions. A repairable error lets the error screen lead
// back to the main menu; otherwise it offers only to quit.
class QuarnException
{
public:
    QuarnException(const std::string& description, const std::string& additionalInfo, bool repairable);
    virtual ~QuarnException();

    const std::string& GetDescription() const;
    const std::string& GetAdditionalInfo() const;
    bool IsRepairable() const;

private:
    std::string description;
    std::string additionalInfo;
    bool repairable;
};
