/*
 * Passes the three values to the base class and keeps nothing itself.
 */
#include "world/ResourceException.h"

ResourceException::ResourceException(const std::string& description, const std::string& additionalInfo,
                                     bool repairable)
    : QuarnException(description, additionalInfo, repairable)
{
}
