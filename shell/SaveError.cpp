/*
 * Builds both bases from one cause, adding the file's name.
 */
#include "shell/SaveError.h"

SaveError::SaveError(const std::string& file, const ruk::io_exception& cause)
    : QuarnException("Could not save \"" + file + "\": " + cause.what(), "", true), ruk::io_exception(cause)
{
}
