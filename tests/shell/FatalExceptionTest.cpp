// What main writes to the log for an exception that ends the game.
#include "shell/Master.h"

#include "ruk/io_exception.h"
#include "world/GameLogicError.h"
#include "world/ResourceException.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace
{
// Deducing the parameter type keeps the exact class: throwing a reference throws a copy of its
// static type, so a base-class parameter would slice a derived exception.
template <typename Exception>
std::string DescribeThrown(const Exception& exception)
{
    try
    {
        throw exception;
    }
    catch (...)
    {
        // The call stays inside the handler, as std::current_exception() gives a null pointer once
        // no exception is being handled.
        return MasterDetail::DescribeFatalException(std::current_exception());
    }
}
}

TEST(FatalExceptionTest, EveryFamilyOfTheGameKeepsItsDescription)
{
    EXPECT_EQ("EXCEPTION: impossible default", DescribeThrown(std::logic_error("impossible default")));
    EXPECT_EQ("EXCEPTION: (Input) broken", DescribeThrown(ruk::io_exception("(Input) broken")));
    EXPECT_EQ("EXCEPTION: Failed to load level 4-1",
              DescribeThrown(ResourceException("Failed to load level 4-1", "", true)));
    EXPECT_EQ("EXCEPTION: no level end", DescribeThrown(GameLogicError("no level end", "")));
    EXPECT_EQ("EXCEPTION: plain", DescribeThrown(QuarnException("plain", "", true)));
    // An int belongs to no exception class and has no message, so only the fixed text is left.
    EXPECT_EQ("UNKNOWN EXCEPTION.", DescribeThrown(42));
}
