#pragma once

#include "world/QuarnException.h"

#include <string>

namespace ruk
{
class io_exception;
}

// A record file of the game (configuration, profiles, highscores) could not be
// written. The file on the disk stays as it was, so the error is repairable:
// the error screen leads back to the main menu and the game goes on.
class SaveError : public QuarnException
{
public:
    // The description names the file and carries the writer's reason.
    SaveError(const std::string& file, const ruk::io_exception& cause);
};
