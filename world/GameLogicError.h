#pragma once

#include "world/QuarnException.h"

// An inconsistent level; always repairable.
class GameLogicError : public QuarnException
{
public:
    GameLogicError(const std::string& description, const std::string& additionalInfo);
};
