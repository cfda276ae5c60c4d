/*
 * Checks how ruk::filereader and ruk::memoryreader parse the titled, sectioned text format. Typed
 * tests run the shared behaviour against both through small source types with a common Open, and
 * the later fixtures cover what differs, such as carriage returns and unread text. Opening already
 * reads the title and the first subtitle. After that, readline returns true with the tokens of a
 * data line, or false at the end of a section, when it has already moved on to the next subtitle.
 */
#include "ErrorText.h"
#include "TempFile.h"
#include "ruk/filereader.h"
#include "ruk/memoryreader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Tokens = std::vector<std::string>;

// Copies the tokens into a vector, which GoogleTest can compare with a literal list and print on
// failure.
Tokens Contents(const ruk::token_container& tokens)
{
    return Tokens(tokens.begin(), tokens.end());
}

// The behaviour both readers share is tested through these two sources.
struct FileSource
{
    // Declared before the reader, so the reader is destroyed first and the temporary file object
    // after it.
    TempFile file{"reader.txt"};
    ruk::filereader reader{ruk::formatter()};

    void Open(const std::string& text)
    {
        file.Write(text);
        reader.open(file.Path());
    }
};

struct MemorySource
{
    ruk::memoryreader reader{ruk::formatter()};

    // Passes the length along with the pointer, so a zero byte inside the text does not end it.
    void Open(const std::string& text) { reader.open(text.data(), text.size()); }
};

template <class Source>
class Reader : public ::testing::Test
{
protected:
    Source source;
    // Bound to a member of source, which must therefore be declared first. Tests reach these
    // members through this-> because the base class depends on the template parameter.
    decltype(Source::reader)& reader = source.reader;
    ruk::token_container tokens;

    std::string OpenError(const std::string& text)
    {
        return ErrorText([&] { source.Open(text); });
    }
    std::string ReadError()
    {
        return ErrorText([&] { reader.readline(tokens); });
    }
};

using Sources = ::testing::Types<FileSource, MemorySource>;
TYPED_TEST_SUITE(Reader, Sources);

const std::string Sample = "..:: T ::..\n\n.: A :.\n{1, 2}\n\n.: B :.\n{x}\n";

TYPED_TEST(Reader, WalksSectionsAndLines)
{
    auto& reader = this->reader;
    auto& tokens = this->tokens;
    this->source.Open(Sample);
    EXPECT_TRUE(reader.is_open());
    EXPECT_EQ(reader.get_title(), "T");
    EXPECT_EQ(reader.get_subtitle(), "A");
    ASSERT_TRUE(reader.readline(tokens));
    EXPECT_EQ(Contents(tokens), (Tokens{"1", "2"}));
    // False marks the end of section A, not of the text: the same call has consumed the blank line
    // and the header of B.
    EXPECT_FALSE(reader.readline(tokens));
    EXPECT_EQ(Contents(tokens), (Tokens{"1", "2"})); // untouched by a false result
    EXPECT_EQ(reader.get_subtitle(), "B");
    EXPECT_FALSE(reader.eof());
    ASSERT_TRUE(reader.readline(tokens));
    EXPECT_EQ(Contents(tokens), (Tokens{"x"})); // old contents discarded
    // No section follows this time, so false comes together with eof and the last subtitle stays
    // in place. Another readline is then an error.
    EXPECT_FALSE(reader.readline(tokens));
    EXPECT_TRUE(reader.eof());
    EXPECT_EQ(reader.get_subtitle(), "B");
    EXPECT_EQ(this->ReadError(), "(Input) (Input) Read past end-of-file");
}

TYPED_TEST(Reader, LastLineWithoutLineFeed)
{
    // A data line may end with the text itself, and eof already holds once it has been read. Title
    // and subtitle lines do need their line feed, as the error tables show.
    this->source.Open("..:: T ::..\n\n.: A :.\n{x}");
    ASSERT_TRUE(this->reader.readline(this->tokens));
    EXPECT_EQ(Contents(this->tokens), (Tokens{"x"}));
    EXPECT_TRUE(this->reader.eof());
}

TYPED_TEST(Reader, OneTrailingEmptyLineIsHarmless)
{
    // The blank line would normally announce a section. With nothing behind it, it counts as the
    // end of the text; a second blank line would be taken for a broken header.
    this->source.Open("..:: T ::..\n\n.: A :.\n{x}\n\n");
    ASSERT_TRUE(this->reader.readline(this->tokens));
    EXPECT_FALSE(this->reader.readline(this->tokens));
    EXPECT_TRUE(this->reader.eof());
    EXPECT_EQ(this->reader.get_subtitle(), "A");
}

TYPED_TEST(Reader, TitleOnly)
{
    this->source.Open("..:: Only a title ::..\n");
    EXPECT_EQ(this->reader.get_title(), "Only a title");
    // Without any section the subtitle is an empty string, and opening still succeeds.
    EXPECT_EQ(this->reader.get_subtitle(), "");
    EXPECT_TRUE(this->reader.eof());
}

TYPED_TEST(Reader, EmptySectionGivesFalseAtOnce)
{
    this->source.Open("..:: T ::..\n\n.: A :.\n\n.: B :.\n{1}\n");
    // The blank line straight after the header ends section A before any data, so the first call
    // returns false and the second reads from B.
    EXPECT_FALSE(this->reader.readline(this->tokens));
    EXPECT_EQ(this->reader.get_subtitle(), "B");
    EXPECT_TRUE(this->reader.readline(this->tokens));
}

struct ErrorCase
{
    const char* text;
    const char* error;
};

void PrintTo(const ErrorCase& c, std::ostream* out)
{
    *out << ::testing::PrintToString(std::string(c.text));
}

// The table below stores c_str() pointers into these strings, so they must be defined before it in
// this file and keep their contents.
const std::string TooFew =
    "tokenizer::tokenize - too few characters in string for begin/end of sequence";
const std::string Mismatch = "tokenizer::tokenize - mismatch begin/end of sequence";
const std::string EarlyEnd = "Reached end-of-file too early -- is there a newline at the end?";

// Faults in the title line are reported bare, while those found after it get the "(Input) "
// prefix. The markers include their blanks, five characters at each end: "..::  ::.." has exactly
// ten and leaves no title, so it is too short, whereas "..:: T ::.." with eleven is accepted.
const ErrorCase OpenCases[] = {
    {"..:: T ::..", EarlyEnd.c_str()},
    {"..: Title ::..\n", Mismatch.c_str()},
    {"..:: Title ::.\n", Mismatch.c_str()},
    {"..:: ::..\n", TooFew.c_str()},
    {"..::  ::..\n", TooFew.c_str()},
    {"x\n", TooFew.c_str()},
    {"..:: T ::..\n{1}\n", "(Input) Subtitle must precede other data"},
    {"..:: T ::..\n\n.: Abc:.\n", "(Input) tokenizer::tokenize - mismatch begin/end of sequence"},
    {"..:: T ::..\n\n.: A :.", "(Input) Reached end-of-file too early -- is there a newline at the end?"},
    {"..:: T ::..\n\n\n", "(Input) tokenizer::tokenize - too few characters in string for begin/end of sequence"},
};

// These texts follow a valid title and the header of section A. A fault in the data line itself
// has one "(Input) " prefix; a fault in the header after a blank line has two, because readline
// meets it while moving on to the next section.
const ErrorCase ReadCases[] = {
    {"(1, 2)\n", "(Input) tokenizer::tokenize - mismatch begin/end of sequence"},
    {"{}\n", "(Input) tokenizer::tokenize - too few characters in string for begin/end of sequence"},
    {"\n.: Bcd:.\n", "(Input) (Input) tokenizer::tokenize - mismatch begin/end of sequence"},
    {"\n\n", "(Input) (Input) tokenizer::tokenize - too few characters in string for begin/end of sequence"},
    {"\n\n.: B :.\n", "(Input) (Input) tokenizer::tokenize - too few characters in string for begin/end of sequence"},
    {"\n.: B :.", "(Input) (Input) Reached end-of-file too early -- is there a newline at the end?"},
};

TYPED_TEST(Reader, OpenErrors)
{
    for (const ErrorCase& c : OpenCases)
    {
        // A new source for each case keeps the state left by one failed open out of the next.
        TypeParam fresh;
        EXPECT_EQ(ErrorText([&] { fresh.Open(c.text); }), c.error) << ::testing::PrintToString(c);
    }
}

TYPED_TEST(Reader, ReadErrors)
{
    for (const ErrorCase& c : ReadCases)
    {
        TypeParam fresh;
        fresh.Open(std::string("..:: T ::..\n\n.: A :.\n") + c.text);
        ruk::token_container tokens;
        tokens << "kept";
        EXPECT_EQ(ErrorText([&] { fresh.reader.readline(tokens); }), c.error)
            << ::testing::PrintToString(c);
        // When readline throws, the caller's tokens are left as they were.
        EXPECT_EQ(Contents(tokens), (Tokens{"kept"}));
        EXPECT_TRUE(fresh.reader.is_open()); // the caller closes after an error
    }
}

// A second open starts from a clean title and subtitle, like a fresh reader.
TYPED_TEST(Reader, ReopenStartsClean)
{
    this->source.Open(Sample);
    this->reader.close();
    // Text that the memory reader has not read carries over into its next open, so the rest of
    // Sample has to be dropped first.
    if constexpr (std::is_same<TypeParam, MemorySource>::value)
        this->reader.ignore_rest();
    this->source.Open("..:: Second ::..\n");
    EXPECT_EQ(this->reader.get_title(), "Second");
    EXPECT_EQ(this->reader.get_subtitle(), "");
    EXPECT_TRUE(this->reader.eof());

    if constexpr (std::is_same<TypeParam, MemorySource>::value)
        this->reader.ignore_rest();
    // Without a clean subtitle this data line would pass for section data and be lost.
    EXPECT_EQ(this->OpenError("..:: Third ::..\n{1}\n"), "(Input) Subtitle must precede other data");
}

TYPED_TEST(Reader, TitleKeepsBlanksAndOtherBytes)
{
    // The explicit length keeps the zero byte, at which a plain literal would end. Of the 18
    // characters before the line feed the markers take ten, leaving the eight of the title with
    // one blank at either end.
    this->source.Open(std::string("..::  a, b\0c  ::..\n", 19));
    EXPECT_EQ(this->reader.get_title(), std::string(" a, b\0c ", 8));
}

class FileReader : public ::testing::Test
{
protected:
    TempFile file{"filereader.txt"};
    ruk::filereader reader{ruk::formatter()};
    ruk::token_container tokens;
};

TEST_F(FileReader, MissingOrEmptyFileCannotBeOpened)
{
    EXPECT_EQ(ErrorText([&] { reader.open(file.Path()); }),
              "(Input) Can't open file \"" + file.Path() + "\"");
    // An empty file gives the same message as a missing one, without a reason; a folder is named
    // as such.
    file.Write("");
    EXPECT_EQ(ErrorText([&] { ruk::filereader(file.Path(), ruk::formatter()); }),
              "(Input) Can't open file \"" + file.Path() + "\"");
    EXPECT_EQ(ErrorText([&] { reader.open(::testing::TempDir()); }),
              "(Input) Can't open file \"" + ::testing::TempDir() + "\": not a regular file (a directory)");
}

TEST_F(FileReader, KeepsCarriageReturns)
{
    // The title line now ends in a carriage return instead of the closing marker. The memory
    // reader accepts the same line endings.
    file.Write("..:: T ::..\r\n\r\n.: A :.\r\n{1}\r\n");
    EXPECT_EQ(ErrorText([&] { reader.open(file.Path()); }), Mismatch);
}

TEST_F(FileReader, ClosedReader)
{
    EXPECT_EQ(ErrorText([&] { reader.get_title(); }), "(Input) No file currently opened");
    file.Write(Sample);
    reader.open(file.Path());
    reader.open(file.Path()); // a second open on an open reader works like the first
    EXPECT_EQ(reader.get_subtitle(), "A");
    reader.close();
    EXPECT_FALSE(reader.is_open());
    EXPECT_EQ(ErrorText([&] { reader.get_subtitle(); }), "(Input) No file currently opened");
    EXPECT_EQ(ErrorText([&] { reader.eof(); }), "(Input) No file currently opened");
    EXPECT_EQ(ErrorText([&] { reader.readline(tokens); }),
              "(Input) (Input) No file currently opened");
}

class MemoryReader : public ::testing::Test
{
protected:
    ruk::memoryreader reader{ruk::formatter()};
    ruk::token_container tokens;

    void Open(const std::string& text) { reader.open(text.data(), text.size()); }
};

TEST_F(MemoryReader, NothingToRead)
{
    const char* const error = "(Input) memoryreader: Can't open file in memory";
    EXPECT_EQ(ErrorText([&] { reader.readline(tokens); }),
              "(Input) (Input) No file currently opened");
    EXPECT_EQ(ErrorText([&] { Open(""); }), error);
    EXPECT_FALSE(reader.is_open());
    EXPECT_EQ(ErrorText([&] { reader.get_title(); }), "(Input) No file currently opened");
    // A null pointer is refused even with a length that is not zero.
    EXPECT_EQ(ErrorText([&] { reader.open(nullptr, 5); }), error);
    Open("..:: T ::..\n");
    reader.ignore_rest();
    EXPECT_EQ(ErrorText([&] { Open(""); }), error);
}

TEST_F(MemoryReader, FailedStreamMakesGettersReportFormatError)
{
    Open(Sample);
    reader.ignore_rest();
    // The reader was still open from Sample, so the failed open leaves it open but in error, and
    // the getters say "Format error". In NothingToRead the reader had not been opened before and
    // stays closed.
    EXPECT_EQ(ErrorText([&] { Open(""); }), "(Input) memoryreader: Can't open file in memory");
    EXPECT_EQ(ErrorText([&] { reader.get_title(); }), "(Input) Format error");
    EXPECT_EQ(ErrorText([&] { reader.eof(); }), "(Input) Format error");
    Open("..:: Again ::..\n"); // a new open recovers
    EXPECT_EQ(reader.get_title(), "Again");
}

TEST_F(MemoryReader, DropsOneCarriageReturnPerLine)
{
    // In the last line one of the two carriage returns is dropped. The other remains after the
    // brace, so the end marker does not match.
    Open("..:: T ::..\r\n\r\n.: A :.\r\n{1, 2}\r\n{3}\r\r\n");
    EXPECT_EQ(reader.get_title(), "T");
    EXPECT_EQ(reader.get_subtitle(), "A");
    ASSERT_TRUE(reader.readline(tokens));
    EXPECT_EQ(Contents(tokens), (Tokens{"1", "2"}));
    EXPECT_EQ(ErrorText([&] { reader.readline(tokens); }), "(Input) " + Mismatch);
}

TEST_F(MemoryReader, LineStartingWithCarriageReturnIsBlank)
{
    // The second line stands in for the blank line before the header, and the text after its
    // carriage return is ignored.
    Open("..:: T ::..\n\r junk\n.: A :.\n");
    EXPECT_EQ(reader.get_subtitle(), "A");
}

TEST_F(MemoryReader, SecondTextAfterIgnoreRest)
{
    Open(Sample);
    EXPECT_TRUE(reader.readline(tokens));
    reader.ignore_rest();
    // Section B was still unread; ignore_rest has skipped it, so the next text starts cleanly.
    EXPECT_TRUE(reader.eof());
    reader.close();
    EXPECT_FALSE(reader.is_open());
    Open("..:: U ::..\n\n.: C :.\n{9}\n");
    EXPECT_TRUE(reader.is_open());
    EXPECT_EQ(reader.get_title(), "U");
    EXPECT_EQ(reader.get_subtitle(), "C");
    ASSERT_TRUE(reader.readline(tokens));
    EXPECT_EQ(Contents(tokens), (Tokens{"9"}));
    EXPECT_FALSE(reader.readline(tokens));
    EXPECT_TRUE(reader.eof());
}

TEST_F(MemoryReader, SecondTextWithoutIgnoreRestReadsTheRest)
{
    // The second open takes the unread data line for its title. That line is long enough to be
    // compared with the markers, so the error is a mismatch and not "too few characters".
    Open("..:: T ::..\n\n.: A :.\n{a long data line}\n");
    EXPECT_EQ(ErrorText([&] { Open("..:: U ::..\n"); }), Mismatch);
}

TEST_F(MemoryReader, TextReadToItsEndNeedsNoIgnoreRest)
{
    Open("..:: T ::..\n");
    // Reaching eof means that nothing is left over to mix with the next text.
    EXPECT_TRUE(reader.eof());
    Open("..:: U ::..\n\n.: C :.\n");
    EXPECT_EQ(reader.get_title(), "U");
}

TEST_F(MemoryReader, IgnoreRestOnFreshReaderDoesNotThrow)
{
    reader.ignore_rest();
    reader.ignore_rest();
    Open(Sample);
    EXPECT_EQ(reader.get_title(), "T");
}

} // namespace
