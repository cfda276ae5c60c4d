#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace testsupport
{
// Runs the action and returns the text of the Error it throws, or "(no error)"
// when it throws nothing, so a test can compare texts exactly.
template <class Error = std::runtime_error, class Action>
std::string ErrorText(Action&& action)
{
    try
    {
        std::forward<Action>(action)();
    }
    catch (const Error& error)
    {
        return error.what();
    }
    return "(no error)";
}
}
