#pragma once

#include "ruk/io_exception.h"
#include "support/ErrorText.h"

#include <string>
#include <utility>

// The text of the io_exception the action throws, or "(no error)".
template <class Action>
std::string ErrorText(Action&& action)
{
    return testsupport::ErrorText<ruk::io_exception>(std::forward<Action>(action));
}
