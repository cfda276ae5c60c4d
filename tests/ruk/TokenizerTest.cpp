/*
 * Checks how tokenizer turns a line into tokens and back. tokenize strips the begin and end
 * markers, cuts the rest at the separator and replaces the held tokens; to_string joins them
 * again. Refused input throws and leaves the held tokens as they were, so a tokenizer stays usable
 * after an error. Split and refusal cases are tables run through parameterised tests, and Contents
 * gives them a plain vector to compare.
 */
#include "ErrorText.h"
#include "ruk/tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Tokens = std::vector<std::string>;

Tokens Contents(const ruk::tokenizer& cut)
{
    // One local object supplies both iterators, so begin and end belong to the same container.
    const ruk::token_container tokens = cut.get_contents();
    return Tokens(tokens.begin(), tokens.end());
}

struct SplitCase
{
    std::string line;
    std::string separator;
    std::string begin;
    std::string end;
    Tokens expected;
};

void PrintTo(const SplitCase& c, std::ostream* out)
{
    *out << ::testing::PrintToString(c.line);
}

class TokenizerSplit : public ::testing::TestWithParam<SplitCase>
{
};

TEST_P(TokenizerSplit, GivesTokens)
{
    const SplitCase& c = GetParam();
    const ruk::tokenizer cut(c.line, c.separator, c.begin, c.end);
    EXPECT_EQ(Contents(cut), c.expected) << c.line;
}

// Markers go first, then the cut: <a,,b,,> loses < and ,> and leaves a,,b, where just one whole ,,
// remains. The NUL separator does not occur in the title line, so the text between the markers
// stays one token.
INSTANTIATE_TEST_SUITE_P(
    Lines, TokenizerSplit,
    ::testing::Values(SplitCase{"{1, 2, 3}", ", ", "{", "}", {"1", "2", "3"}},
                      SplitCase{"{1, , 3}", ", ", "{", "}", {"1", "", "3"}},
                      SplitCase{"{x}", ", ", "{", "}", {"x"}},
                      SplitCase{"{, }", ", ", "{", "}", {"", ""}},
                      SplitCase{"{ }", ", ", "{", "}", {" "}},
                      SplitCase{"{a; b, c}", "; ", "{", "}", {"a", "b, c"}},
                      // a separator that runs into the end marker belongs to the last token
                      SplitCase{"<a,,b,,>", ",,", "<", ",>", {"a", "b,"}},
                      SplitCase{"{a,}", ",}", "{", "}", {"a,"}},
                      SplitCase{"..:: My Title ::..", std::string(1, '\0'), "..:: ", " ::..",
                                {"My Title"}},
                      SplitCase{"a|b", "|", "", "", {"a", "b"}}));

TEST(Tokenizer, WithoutMarkersSplitsWholeLine)
{
    ruk::tokenizer cut("a, b, ", ", ");
    // A separator at the end opens one more, empty token, and an empty line gives one empty token
    // instead of none.
    EXPECT_EQ(Contents(cut), (Tokens{"a", "b", ""}));
    cut.tokenize("", ", ");
    EXPECT_EQ(Contents(cut), (Tokens{""}));
}

struct RefusedCase
{
    std::string line;
    std::string separator;
    const char* error;
};

void PrintTo(const RefusedCase& c, std::ostream* out)
{
    *out << ::testing::PrintToString(c.line);
}

class TokenizerRefuses : public ::testing::TestWithParam<RefusedCase>
{
};

// Checks come in the order length, markers, separator, all before the old
// tokens are dropped.
TEST_P(TokenizerRefuses, KeepsOldTokens)
{
    const RefusedCase& c = GetParam();
    ruk::tokenizer cut("{old}", ", ", "{", "}");
    EXPECT_EQ(ErrorText([&] { cut.tokenize(c.line, c.separator, "{", "}"); }), c.error);
    EXPECT_EQ(Contents(cut), (Tokens{"old"}));
}

const char* const TooFew =
    "tokenizer::tokenize - too few characters in string for begin/end of sequence";
const char* const Mismatch = "tokenizer::tokenize - mismatch begin/end of sequence";
const char* const EmptySeparator = "tokenizer::tokenize - empty separator is invalid";

// At least one character must stand between the markers: {} has length 2, the same as both markers
// together, and is refused, while { } splits into one blank token.
INSTANTIATE_TEST_SUITE_P(Lines, TokenizerRefuses,
                         ::testing::Values(RefusedCase{"{}", ", ", TooFew},
                                           RefusedCase{"{", ", ", TooFew},
                                           RefusedCase{"", ", ", TooFew},
                                           RefusedCase{"{}", "", TooFew},
                                           RefusedCase{"(1, 2)", ", ", Mismatch},
                                           RefusedCase{"{1, 2", ", ", Mismatch},
                                           RefusedCase{"(x)", "", Mismatch},
                                           RefusedCase{"{x}", "", EmptySeparator}));

TEST(Tokenizer, EmptySeparatorWithoutMarkers)
{
    ruk::tokenizer cut;
    EXPECT_EQ(ErrorText([&] { cut.tokenize("abc", ""); }), EmptySeparator);
    EXPECT_EQ(ErrorText([] { ruk::tokenizer("abc", ""); }), EmptySeparator);
}

TEST(Tokenizer, Joins)
{
    ruk::token_container tokens;
    tokens << "a" << "b";
    ruk::tokenizer cut;
    cut.set_contents(tokens);
    EXPECT_EQ(cut.to_string(", ", "{", "}"), "{a, b}");
    EXPECT_EQ(cut.to_string("; "), "a; b");
    cut.clear();
    // With no tokens the join is just the markers, and tokenize refuses {} as too short, so an
    // empty container can't be written and read back this way.
    EXPECT_EQ(cut.to_string(", ", "{", "}"), "{}");
    EXPECT_EQ(cut.to_string(", "), "");
}

TEST(Tokenizer, SwapsContentsWithContainer)
{
    ruk::tokenizer cut("{1, 2}", ", ", "{", "}");
    ruk::token_container tokens;
    tokens << "z";
    // Both sides change: cut gives up 1 and 2 and takes z.
    cut.swap_contents(tokens);
    EXPECT_EQ(Contents(cut), (Tokens{"z"}));
    EXPECT_EQ(Tokens(tokens.begin(), tokens.end()), (Tokens{"1", "2"}));

    ruk::tokenizer other;
    swap(cut, other);
    EXPECT_EQ(Contents(other), (Tokens{"z"}));
    EXPECT_TRUE(cut.get_contents().empty());
}

TEST(Tokenizer, DummySeparatorIsOneNulByte)
{
    // The expected string is built with a count, since a plain literal would end at its NUL and
    // give an empty string, which tokenize refuses as a separator.
    EXPECT_EQ(ruk::detail::dummy_separator, std::string(1, '\0'));
}

} // namespace
