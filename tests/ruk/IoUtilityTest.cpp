/*
 * Checks the helpers that compare the next characters of a stream with an expected text, and those
 * that turn a stream's state into an error message. A mismatch sets the stream's fail state in
 * either mode, and the flag given to check_string or check_char decides whether an exception is
 * thrown as well. The state helpers add a prefix for the direction and tell a closed stream from a
 * failed one.
 */
#include "ErrorText.h"
#include "ruk/io_utility.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace
{

const char* const NoMatch = "check_string - no match";

TEST(CheckString, MatchLeavesStreamBehindText)
{
    std::istringstream in(" ab;rest");
    in >> ruk::check_string(" ab", true) >> ruk::check_char(';', true);
    // good() also rules out the end-of-file bit, so the checks must not have read past the ";".
    EXPECT_TRUE(in.good());
    std::string rest;
    in >> rest;
    EXPECT_EQ(rest, "rest");
}

TEST(CheckString, KeepsItsOwnCopyOfTheText)
{
    std::istringstream in("abc");
    // The temporary string dies at the end of this line, so a checker that kept a pointer to it
    // would compare with freed memory below.
    const ruk::check_string checker(std::string("ab") + "c", true); // temporary text
    in >> checker;
    EXPECT_FALSE(in.fail());
}

TEST(CheckString, EmptyTextMatchesAnything)
{
    // Nothing is expected, so even a stream at its end must not fail.
    std::istringstream in("");
    in >> ruk::check_string("", true);
    EXPECT_FALSE(in.fail());
}

struct MismatchCase
{
    const char* input;
    const char* expected;
};

// Prints the input as quoted text, which makes blanks and the empty case visible.
void PrintTo(const MismatchCase& c, std::ostream* out)
{
    *out << ::testing::PrintToString(std::string(c.input));
}

class CheckStringMismatch : public ::testing::TestWithParam<MismatchCase>
{
};

TEST_P(CheckStringMismatch, FailsAndThrowsOnlyWhenAsked)
{
    const MismatchCase& c = GetParam();
    // The same input is read from two streams, since the first is left failed.
    std::istringstream quiet(c.input);
    quiet >> ruk::check_string(c.expected, false);
    EXPECT_TRUE(quiet.fail());

    std::istringstream loud(c.input);
    EXPECT_EQ(ErrorText([&] { loud >> ruk::check_string(c.expected, true); }), NoMatch);
    EXPECT_TRUE(loud.fail());
}

// Covers a wrong last character, input that ends too early, and no input at all.
INSTANTIATE_TEST_SUITE_P(Inputs, CheckStringMismatch,
                         ::testing::Values(MismatchCase{"abd", "abc"}, MismatchCase{"ab", "abc"},
                                           MismatchCase{"", "a"},
                                           MismatchCase{" abc", "abc"})); // no blank skipped

TEST(CheckChar, Mismatch)
{
    std::istringstream quiet("x");
    quiet >> ruk::check_char('y', false);
    EXPECT_TRUE(quiet.fail());
    std::istringstream loud("");
    EXPECT_EQ(ErrorText([&] { loud >> ruk::check_char('y', true); }), NoMatch);
    // The usual >> for a char would skip the blank and find the "y"; the check compares the blank
    // itself.
    std::istringstream blank(" y");
    blank >> ruk::check_char('y', false);
    EXPECT_TRUE(blank.fail());
}

TEST(StreamChecks, PrefixesAndStates)
{
    using namespace ruk::detail;
    EXPECT_EQ(io_errormessage(true), "(Output) ");
    EXPECT_EQ(io_errormessage(false), "(Input) ");

    std::ofstream closedOut;
    EXPECT_EQ(ErrorText([&] { ensure_validity(closedOut); }), "(Output) No file currently opened");
    std::ifstream closedIn;
    EXPECT_EQ(ErrorText([&] { throw_appropriate(closedIn); }), "(Input) No file currently opened");

    // A string stream has no file to ask about, so it counts as open once it holds something to
    // read.
    std::stringstream memory;
    EXPECT_FALSE(is_stream_open(memory));
    memory << "x";
    EXPECT_TRUE(is_stream_open(memory));
    // The stream is open and has not failed, yet throw_appropriate still throws, with the general
    // text left for that case.
    EXPECT_EQ(ErrorText([&] { throw_appropriate(memory); }), "(Input) General error");
    // With failbit set, the message changes from the general text to a format error.
    memory.setstate(std::ios_base::failbit);
    EXPECT_EQ(ErrorText([&] { ensure_validity(memory); }), "(Input) Format error");
}

} // namespace
