#pragma once

#include "ruk/io_exception.h"
#include "world/QuarnException.h"

#include <string>

// A record file of the game (configuration, profiles, highscores) could not be
// written. The file on the disk stays as it was, so the error is repairable:
// the error screen leads back to the main menu and the game goes on. It is
// still the record writer's error, with the writer's text as what(), for
// callers that take the writer's errors as such.
class SaveError : public QuarnException, public ruk::io_exception
{
public:
    // The description names the file and carries the writer's reason.
    SaveError(const std::string& file, const ruk::io_exception& cause);
};
