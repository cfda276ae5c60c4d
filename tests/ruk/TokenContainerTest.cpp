/*
 * Checks token_container as a first-in, first-out queue of strings: operator<< formats a value and
 * appends it, operator>> converts the front token and removes it. Extraction changes the queue, so
 * tests that check the stored text do so before reading. A failed extraction throws and keeps the
 * token; ErrorText turns that exception into text to compare. Enumerations are read through
 * enum_as_int, while a Colour can also be inserted directly.
 */
#include "ErrorText.h"
#include "ruk/enum_ref.h"
#include "ruk/token_container.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <type_traits>
#include <vector>

namespace
{

std::vector<std::string> Tokens(const ruk::token_container& tokens)
{
    return std::vector<std::string>(tokens.begin(), tokens.end());
}

enum Colour : int
{
    Red,
    Green,
    Blue
};

static_assert(std::is_base_of<std::runtime_error, ruk::io_exception>::value,
              "io_exception is a runtime_error");
// Without a fixed type, converting an int beyond the range spanned by the enumerators is undefined
// in C++. Colour names int as its type, so the -1 read into it further down is well defined.
enum Loose
{
    LooseValue
};
static_assert(!ruk::detail::has_fixed_underlying_type<Loose>::value, "no fixed type");
static_assert(ruk::detail::has_fixed_underlying_type<Colour>::value, "fixed type");

static_assert(std::is_copy_constructible<ruk::token_container>::value, "copyable");

TEST(TokenContainer, TypedValuesRoundTrip)
{
    ruk::token_container tokens;
    tokens << true << 3 << 2.5f;
    EXPECT_EQ(Tokens(tokens), (std::vector<std::string>{"1", "3", "2.5"}));

    bool flag = false;
    int number = 0;
    float real = 0.f;
    tokens >> flag >> number >> real;
    EXPECT_TRUE(flag);
    EXPECT_EQ(number, 3);
    EXPECT_EQ(real, 2.5f);
    EXPECT_TRUE(tokens.empty());
}

TEST(TokenContainer, WritesStandardFormatting)
{
    ruk::token_container tokens;
    tokens << 12.5f << 0.35f << 1234567.f << -42 << 4000000000u << false << std::string("a b")
           << "" << Blue;
    // Floats keep six significant digits, so 1234567 becomes 1.23457e+06 and loses its last digit.
    // An empty string still counts as a token, which makes nine.
    EXPECT_EQ(Tokens(tokens),
              (std::vector<std::string>{"12.5", "0.35", "1.23457e+06", "-42", "4000000000", "0",
                                        "a b", "", "2"}));
    EXPECT_EQ(tokens.size(), 9u);
}

TEST(TokenContainer, StringsMayHoldAnyByte)
{
    ruk::token_container tokens;
    // The length is passed explicitly; without it the string would end at the NUL byte and hold
    // just x.
    tokens << std::string("x\0y\n", 4);
    std::string text = "old contents";
    tokens >> text;
    EXPECT_EQ(text, std::string("x\0y\n", 4));
}

TEST(TokenContainer, ExtractionIsLenient)
{
    ruk::token_container tokens;
    tokens << "12abc" << "2.5" << "  7" << "1x" << "-1" << "1e3";
    int a = 0, b = 0, c = 0;
    bool flag = false;
    unsigned int wrapped = 0;
    float real = 0.f;
    // Conversion stops at the first character that doesn't fit, and the rest goes away with the
    // token: 2.5 read as int gives 2, and the next read sees 7, not .5. A minus sign on an
    // unsigned target wraps around, so -1 becomes UINT_MAX.
    tokens >> a >> b >> c >> flag >> wrapped >> real;
    EXPECT_EQ(a, 12);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 7);
    EXPECT_TRUE(flag);
    EXPECT_EQ(wrapped, UINT_MAX);
    EXPECT_EQ(real, 1000.f);
}

struct ParseCase
{
    const char* token;
    const char* type;
};

void PrintTo(const ParseCase& c, std::ostream* out)
{
    *out << c.type << " from " << ::testing::PrintToString(std::string(c.token));
}

class TokenContainerParseError : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(TokenContainerParseError, LeavesTokenInFront)
{
    const ParseCase& c = GetParam();
    ruk::token_container tokens;
    tokens << c.token;
    const std::string type = c.type;
    auto read = [&] {
        if (type == "bool")
        {
            bool v;
            tokens >> v;
        }
        else if (type == "int")
        {
            int v;
            tokens >> v;
        }
        else if (type == "short")
        {
            short v;
            tokens >> v;
        }
        else
        {
            float v;
            tokens >> v;
        }
    };
    EXPECT_EQ(ErrorText(read), "token_container::operator>> - parse error");
    ASSERT_EQ(tokens.size(), 1u);
    std::string text;
    // The failed conversion must not consume the token, so a caller can still read it as a string.
    tokens >> text;
    EXPECT_EQ(text, c.token);
}

// The cases cover text that is no number, a bool other than 0 or 1, and overflow: 40000 exceeds
// the largest short, 32767.
INSTANTIATE_TEST_SUITE_P(Cases, TokenContainerParseError,
                         ::testing::Values(ParseCase{"7", "bool"}, ParseCase{"-1", "bool"},
                                           ParseCase{"yes", "bool"}, ParseCase{"", "int"},
                                           ParseCase{"abc", "int"}, ParseCase{"99999999999", "int"},
                                           ParseCase{"40000", "short"}, ParseCase{"x1", "float"},
                                           ParseCase{"", "float"}));

TEST(TokenContainer, EmptyQueueErrors)
{
    ruk::token_container tokens;
    std::string text = "kept";
    // Strings and numbers report an empty queue with different messages; both leave the target
    // untouched.
    EXPECT_EQ(ErrorText([&] { tokens >> text; }), "Kein Token zum Lesen.");
    EXPECT_EQ(text, "kept");
    int number = 5;
    EXPECT_EQ(ErrorText([&] { tokens >> number; }),
              "token_container::operator>> - no elements in object");
    EXPECT_EQ(number, 5);
    Colour colour = Green;
    EXPECT_EQ(ErrorText([&] { tokens >> ruk::enum_as_int(colour); }),
              "token_container::operator>> - no elements in object");
    EXPECT_EQ(colour, Green);
}

TEST(TokenContainer, EnumerationsTravelAsIntegers)
{
    const Colour stored = Blue;
    Colour plain = Green;
    ruk::token_container tokens;
    tokens << ruk::enum_as_int(stored) << ruk::enum_as_int(plain) << "-1";
    EXPECT_EQ(Tokens(tokens), (std::vector<std::string>{"2", "1", "-1"}));

    Colour a = Red, b = Red, c = Red;
    tokens >> ruk::enum_as_int(a) >> ruk::enum_as_int(b) >> ruk::enum_as_int(c);
    EXPECT_EQ(a, Blue);
    EXPECT_EQ(b, Green);
    EXPECT_EQ(static_cast<int>(c), -1); // no range check
}

TEST(TokenContainer, CopySwapAndClear)
{
    ruk::token_container first;
    first << "a" << "b";
    // The copy is independent of its source: swapping first leaves a and b in copy, and clearing
    // copy later leaves z in first.
    ruk::token_container copy(first);
    ruk::token_container second;
    second << "z";
    swap(first, second);
    EXPECT_EQ(Tokens(first), (std::vector<std::string>{"z"}));
    EXPECT_EQ(Tokens(second), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Tokens(copy), (std::vector<std::string>{"a", "b"}));
    copy = first;
    EXPECT_EQ(Tokens(copy), (std::vector<std::string>{"z"}));
    copy.clear();
    EXPECT_TRUE(copy.empty());
    EXPECT_EQ(first.size(), 1u);
}

} // namespace
