#pragma once

#include "world/QuarnException.h"

// Failed loading of a resource or a level.
class ResourceException : public QuarnException
{
public:
    ResourceException(const std::string& description, const std::string& additionalInfo, bool repairable);
};
