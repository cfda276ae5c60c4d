#pragma once

#include "ruk/io_exception.h"

#include <gtest/gtest.h>

#include <string>

// Runs the action and returns the text of the io_exception it throws, or a
// marker when it throws nothing, so a test can compare texts exactly.
template <class Action>
std::string ErrorText(Action&& action)
{
    try
    {
        action();
    }
    catch (const ruk::io_exception& error)
    {
        return error.what();
    }
    return "<no error>";
}
