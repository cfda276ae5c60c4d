/*
 * Forwards both texts to QuarnException and fixes its third argument to true.
 */
#include "world/GameLogicError.h"

GameLogicError::GameLogicError(const std::string& description, const std::string& additionalInfo)
    : QuarnException(description, additionalInfo, true)
{
}
