/*
 * Drives ruk::filewriter against a temporary file and checks either the whole text that reached it
 * or the text of the exception thrown. The calls build on one another: open takes a title,
 * put_subtitle starts a section, and writeline turns a token_container into one braced line. A
 * refused title, subtitle or token leaves the writer usable, while a failed stream answers "Format
 * error" until close. A parameterised test covers the lines that must be turned down.
 */
#include "ErrorText.h"
#include "TempFile.h"
#include "ruk/filewriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace
{

using ruk::format_properties::separator;

class FileWriter : public ::testing::Test
{
protected:
    TempFile file{"writer.txt"};
    ruk::formatter format;
};

TEST_F(FileWriter, WritesTitleSectionAndDataLines)
{
    {
        ruk::filewriter writer(file.Path(), "T", format);
        EXPECT_TRUE(writer.is_open());
        writer.put_subtitle("S");
        ruk::token_container tokens;
        tokens << 1 << 2;
        writer.writeline(tokens);
        // A successful writeline empties the container, so the caller can refill the same object
        // for the next line.
        EXPECT_TRUE(tokens.empty());
        writer.put_subtitle("Empty");
    }
    EXPECT_EQ(file.Read(), "..:: T ::..\n\n.: S :.\n{1, 2}\n\n.: Empty :.\n");
}

TEST_F(FileWriter, UsesItsOwnFormatterCopy)
{
    format.set_property(separator, "; ");
    // Built from a formatter alone, the writer has no file yet; open supplies the path and title
    // later.
    ruk::filewriter writer(format);
    format.set_property(separator, "|"); // later changes do not reach the writer
    writer.open(file.Path(), "Example Title");
    writer.put_subtitle("Keys");
    ruk::token_container tokens;
    tokens << "Left" << "Right" << "Space";
    writer.writeline(tokens);
    writer.close();
    writer.close(); // closing twice is harmless
    EXPECT_FALSE(writer.is_open());
    EXPECT_EQ(file.Read(), "..:: Example Title ::..\n\n.: Keys :.\n{Left; Right; Space}\n");
}

TEST_F(FileWriter, OpenReplacesExistingFile)
{
    // The old text is longer than the new title line, so a file that was overwritten without being
    // truncated would show a leftover tail.
    file.Write("old contents that are much longer than the new file\n");
    ruk::filewriter writer(file.Path(), "New", format);
    EXPECT_EQ(file.Read(), "..:: New ::..\n");
}

TEST_F(FileWriter, LinesAreFlushedAtOnce)
{
    ruk::filewriter writer(file.Path(), "T", format);
    writer.put_subtitle("S");
    // The writer is still open here, so the header must have reached the file without help from
    // close or the destructor.
    EXPECT_EQ(file.Read(), "..:: T ::..\n\n.: S :.\n");
}

TEST_F(FileWriter, DataBeforeSubtitleKeepsContainer)
{
    ruk::filewriter writer(file.Path(), "T", format);
    ruk::token_container tokens;
    tokens << "a";
    // This error carries no "(Output) " prefix, and the tokens stay in the container. A line
    // refused for its content loses them instead, as UnreadableLines shows.
    EXPECT_EQ(ErrorText([&] { writer.writeline(tokens); }),
              "Subtitle must be set before writing data");
    EXPECT_EQ(tokens.size(), 1u);
}

TEST_F(FileWriter, Errors)
{
    ruk::filewriter writer(format);
    ruk::token_container tokens;
    tokens << "a";
    // The empty title is refused before the writer counts as open, which is why the next two calls
    // report that no file is open.
    EXPECT_EQ(ErrorText([&] { writer.open(file.Path(), ""); }), "(Output) Title must not be empty");
    EXPECT_FALSE(writer.is_open());
    EXPECT_EQ(ErrorText([&] { writer.put_subtitle("S"); }), "(Output) No file currently opened");
    EXPECT_EQ(ErrorText([&] { writer.writeline(tokens); }), "(Output) No file currently opened");
    EXPECT_EQ(ErrorText([&] { writer.open("no_such_folder/x.txt", "T"); }),
              "(Output) Can't open file \"no_such_folder/x.txt\": No such file or directory");
    // The opening constructor throws the same text as open.
    EXPECT_EQ(ErrorText([] { ruk::filewriter("no_such_folder/x.txt", "T", ruk::formatter()); }),
              "(Output) Can't open file \"no_such_folder/x.txt\": No such file or directory");

    writer.open(file.Path(), "T");
    EXPECT_EQ(ErrorText([&] { writer.put_subtitle(""); }), "(Output) Subtitle must not be empty");
    writer.close();
    EXPECT_EQ(ErrorText([&] { writer.put_subtitle("S"); }), "(Output) No file currently opened");
}

TEST_F(FileWriter, SecondOpenFailsUntilClose)
{
    TempFile other("writer_other.txt");
    ruk::filewriter writer(file.Path(), "First", format);
    // The failed second open also puts the writer into a failed state, although its first file is
    // still open. Until close, further calls give "Format error" and add nothing to the first
    // file, which ends up with its title line alone.
    EXPECT_EQ(ErrorText([&] { writer.open(other.Path(), "Second"); }),
              "(Output) Can't open file \"" + other.Path() + "\": another file is still open");
    EXPECT_EQ(ErrorText([&] { writer.put_subtitle("S"); }), "(Output) Format error");
    ruk::token_container tokens;
    tokens << "a";
    EXPECT_EQ(ErrorText([&] { writer.writeline(tokens); }), "(Output) Format error");
    writer.close();
    writer.open(other.Path(), "Second");
    writer.put_subtitle("S");
    EXPECT_EQ(file.Read(), "..:: First ::..\n");
    EXPECT_EQ(other.Read(), "..:: Second ::..\n\n.: S :.\n");
}

TEST_F(FileWriter, WriteFailureIsReported)
{
    // On Linux, /dev/full accepts an open but fails writes with "No space left on device". Systems
    // without it skip the test.
    std::ifstream probe("/dev/full");
    if (!probe)
        GTEST_SKIP() << "no /dev/full";
    ruk::filewriter writer(format);
    // The title line fails with the system's reason: the writer is open but failed.
    EXPECT_EQ(ErrorText([&] { writer.open("/dev/full", "T"); }),
              "(Output) Can't write file \"/dev/full\": No space left on device");
    EXPECT_TRUE(writer.is_open());
    EXPECT_EQ(ErrorText([&] { writer.put_subtitle("S"); }), "(Output) Format error");
    // finish reports the earlier failure as well, whereas close ends the failed state without
    // throwing.
    EXPECT_EQ(ErrorText([&] { writer.finish(); }), "(Output) Format error");
    writer.close();
    EXPECT_FALSE(writer.is_open());
}

struct RefusedLine
{
    std::vector<std::string> tokens;
    // Varies by case because the check depends on it. With ",," the tokens "a," and "b" would give
    // "a,,,b", and a search from the left would split that into "a" and ",b".
    std::string separator;
    const char* error;
};

// GoogleTest finds this overload through the argument's namespace and uses it to print the
// parameter in place of its raw bytes.
void PrintTo(const RefusedLine& c, std::ostream* out)
{
    *out << ::testing::PrintToString(c.tokens);
}

class FileWriterRefuses : public ::testing::TestWithParam<RefusedLine>
{
};

// Lines that could not be read back as the same tokens are save errors; the
// writer stays usable and nothing reaches the file.
TEST_P(FileWriterRefuses, UnreadableLines)
{
    const RefusedLine& c = GetParam();
    TempFile file("writer_refused.txt");
    ruk::formatter format;
    format.set_property(separator, c.separator);
    ruk::filewriter writer(file.Path(), "T", format);
    writer.put_subtitle("S");
    ruk::token_container tokens;
    for (const std::string& token : c.tokens)
        tokens << token;
    EXPECT_EQ(ErrorText([&] { writer.writeline(tokens); }), c.error);
    // The refused tokens are discarded, so "ok" below forms a line of its own.
    EXPECT_TRUE(tokens.empty());
    tokens << "ok";
    writer.writeline(tokens);
    EXPECT_EQ(file.Read(), "..:: T ::..\n\n.: S :.\n{ok}\n");
}

// No tokens and one empty token are both refused as an empty line, since either would be written
// as "{}".
INSTANTIATE_TEST_SUITE_P(
    Lines, FileWriterRefuses,
    ::testing::Values(RefusedLine{{}, ", ", "(Output) Data line must not be empty"},
                      RefusedLine{{""}, ", ", "(Output) Data line must not be empty"},
                      RefusedLine{{"a", "b, c"}, ", ", "(Output) Token must not contain the separator"},
                      RefusedLine{{"a\nb"}, ", ", "(Output) Token must not contain a line break"},
                      RefusedLine{{"a", "b\r"}, ", ", "(Output) Token must not contain a line break"},
                      RefusedLine{{"a,", "b"}, ",,", "(Output) Tokens run into the separator"}));

TEST_F(FileWriter, EmptyTokensAmongOthersAreFine)
{
    ruk::filewriter writer(file.Path(), "T", format);
    writer.put_subtitle("S");
    ruk::token_container tokens;
    // Two empty tokens still leave a separator between the braces, "{, }", so they can be told
    // apart from an empty line.
    tokens << "" << "";
    writer.writeline(tokens);
    EXPECT_EQ(file.Read(), "..:: T ::..\n\n.: S :.\n{, }\n");
}

TEST_F(FileWriter, HeadersWithLineBreaksAreRefused)
{
    ruk::filewriter writer(format);
    EXPECT_EQ(ErrorText([&] { writer.open(file.Path(), "A\nB"); }),
              "(Output) Title must not contain a line break");
    // The refused title left the writer closed, so this open succeeds on the same object.
    writer.open(file.Path(), "T");
    EXPECT_EQ(ErrorText([&] { writer.put_subtitle("S\r"); }),
              "(Output) Subtitle must not contain a line break");
    EXPECT_EQ(file.Read(), "..:: T ::..\n");
}

} // namespace
