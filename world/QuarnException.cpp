/*
 * Copies both texts and the flag once at construction; the getters return references into the
 * exception, so a caller must not use them after it is gone.
 */
#include "world/QuarnException.h"

QuarnException::QuarnException(const std::string& description, const std::string& additionalInfo,
                               bool repairable)
    : description(description), additionalInfo(additionalInfo), repairable(repairable)
{
}

QuarnException::~QuarnException() = default;

const std::string& QuarnException::GetDescription() const
{
    return description;
}

const std::string& QuarnException::GetAdditionalInfo() const
{
    return additionalInfo;
}

bool QuarnException::IsRepairable() const
{
    return repairable;
}
