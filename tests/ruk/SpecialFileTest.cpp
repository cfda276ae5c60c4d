// Record files at the edges of the file system: FIFOs, devices, folders,
// links and oversized files, as a damaged or hostile Data folder holds them.
#include "ErrorText.h"
#include "TempFile.h"
#include "ruk/filereader.h"
#include "ruk/filewriter.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Armed by a test: the name whose next look swaps a FIFO in, and the FIFO.
std::string swapAt;
std::string swapIn;
} // namespace

// Takes the place of the C library's stat for this test program, so a test
// can swap a file between the reader's look at a name and its open.
extern "C" int stat(const char* path, struct stat* info) noexcept
{
    const int result = ::fstatat(AT_FDCWD, path, info, 0);
    if (!swapAt.empty() && swapAt == path)
    {
        ::rename(swapIn.c_str(), path);
        swapAt.clear();
    }
    return result;
}

namespace
{

const std::string Record = "..:: T ::..\n\n.: A :.\n{1, 2}\n";

// A descriptor the test holds for the length of a case.
class Held
{
public:
    explicit Held(int descriptor) : descriptor(descriptor) {}
    ~Held()
    {
        if (descriptor >= 0)
            ::close(descriptor);
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    int get() const { return descriptor; }

private:
    int descriptor;
};

void MakeFifo(const TempFile& file)
{
    ASSERT_EQ(::mkfifo(file.Path().c_str(), 0600), 0) << std::strerror(errno);
}

void MakeLink(const std::string& target, const TempFile& file)
{
    ASSERT_EQ(::symlink(target.c_str(), file.Path().c_str()), 0) << std::strerror(errno);
}

std::string OpenError(const std::string& path, std::size_t limit = ruk::filereader::default_size_limit)
{
    return ErrorText([&] { ruk::filereader(path, ruk::formatter(), limit); });
}

long PeakMemoryKiB()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

class SpecialFile : public ::testing::Test
{
protected:
    TempFile file{"special.txt"};
    TempFile other{"special_other.txt"};
};

struct SpecialCase
{
    const char* name;
    void (*make)(const TempFile& file);
    const char* reason;
};

void PrintTo(const SpecialCase& c, std::ostream* out)
{
    *out << c.name;
}

class FileReaderRefusesKind : public ::testing::TestWithParam<SpecialCase>
{
};

// Each would make the reader wait for ever, read without end, or read a
// folder; each gives the reader's error, which its callers treat as damage.
TEST_P(FileReaderRefusesKind, AnythingButARegularFile)
{
    TempFile file("refused.txt");
    GetParam().make(file);
    EXPECT_EQ(OpenError(file.Path()),
              "(Input) Can't open file \"" + file.Path() + "\": " + GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FileReaderRefusesKind,
    ::testing::Values(SpecialCase{"Fifo", MakeFifo, "not a regular file (a FIFO)"},
                      SpecialCase{"LinkToDevZero", [](const TempFile& f) { MakeLink("/dev/zero", f); },
                                  "not a regular file (a character device)"},
                      SpecialCase{"Folder",
                                  [](const TempFile& f) { ASSERT_EQ(::mkdir(f.Path().c_str(), 0700), 0); },
                                  "not a regular file (a directory)"}),
    [](const ::testing::TestParamInfo<SpecialCase>& info) { return std::string(info.param.name); });

// With a writer at the other end and a whole record waiting, a reader that
// opened the FIFO would read it as a file; it must not even try.
TEST_F(SpecialFile, AFifoWithARecordWaitingIsRefusedToo)
{
    MakeFifo(file);
    const Held writer(::open(file.Path().c_str(), O_RDWR | O_NONBLOCK));
    ASSERT_GE(writer.get(), 0);
    ASSERT_EQ(::write(writer.get(), Record.data(), Record.size()), static_cast<ssize_t>(Record.size()));
    EXPECT_EQ(OpenError(file.Path()),
              "(Input) Can't open file \"" + file.Path() + "\": not a regular file (a FIFO)");
}

// Only what the descriptor holds counts: a FIFO swapped in after the look at
// the name neither makes the reader wait nor passes for the file.
TEST_F(SpecialFile, AFifoSwappedInAfterTheLookIsRefused)
{
    file.Write(Record);
    MakeFifo(other);
    swapAt = file.Path();
    swapIn = other.Path();
    EXPECT_EQ(OpenError(file.Path()),
              "(Input) Can't open file \"" + file.Path() + "\": not a regular file (a FIFO)");
    EXPECT_TRUE(swapAt.empty()) << "the reader did not look at the name first";
    swapAt.clear();
}

TEST_F(SpecialFile, ALinkToARegularFileIsRead)
{
    other.Write(Record);
    MakeLink(other.Path(), file);
    ruk::filereader reader(file.Path(), ruk::formatter());
    EXPECT_EQ(reader.get_subtitle(), "A");
}

// A sparse gigabyte, one line of zero bytes, is refused by its size alone,
// before anything is read.
TEST_F(SpecialFile, AHugeSparseFileIsRefusedWithoutReadingIt)
{
    other.Write("");
    ASSERT_EQ(::truncate(other.Path().c_str(), 1L << 30), 0) << std::strerror(errno);
    const long before = PeakMemoryKiB();
    EXPECT_EQ(OpenError(other.Path()),
              "(Input) Can't open file \"" + other.Path() + "\": larger than 65536 bytes");
    EXPECT_LT(PeakMemoryKiB() - before, 16 * 1024);
}

TEST_F(SpecialFile, TheSizeLimitIsInclusive)
{
    const std::string head = "..:: T ::..\n\n.: A :.\n{";
    const std::string padding(ruk::filereader::default_size_limit - head.size() - 2, 'x');
    file.Write(head + padding + "}\n");
    ruk::filereader reader(file.Path(), ruk::formatter());
    ruk::token_container tokens;
    EXPECT_TRUE(reader.readline(tokens));
    EXPECT_EQ(tokens.begin()->size(), padding.size());

    file.Write(head + padding + "x}\n");
    EXPECT_EQ(OpenError(file.Path()),
              "(Input) Can't open file \"" + file.Path() + "\": larger than 65536 bytes");
}

// A file of the kernel tells no size, like a file that grows while it is
// read: the limit holds while reading as well.
TEST_F(SpecialFile, TheLimitHoldsForWhatIsReadNotOnlyForTheSizeTold)
{
    struct stat info;
    ASSERT_EQ(::stat("/proc/self/status", &info), 0);
    ASSERT_EQ(info.st_size, 0);
    EXPECT_EQ(OpenError("/proc/self/status", 64), "(Input) Can't open file \"/proc/self/status\": larger than 64 bytes");
}

class FileWriterRefusesKind : public ::testing::TestWithParam<SpecialCase>
{
};

TEST_P(FileWriterRefusesKind, WhatItMustNotWriteInto)
{
    TempFile file("refused_out.txt");
    GetParam().make(file);
    ruk::filewriter writer{ruk::formatter()};
    EXPECT_EQ(ErrorText([&] { writer.open(file.Path(), "T"); }),
              "(Output) Can't open file \"" + file.Path() + "\": " + GetParam().reason);
    EXPECT_FALSE(writer.is_open());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FileWriterRefusesKind,
    ::testing::Values(SpecialCase{"FifoWithoutReader", MakeFifo, "not a regular file (a FIFO)"},
                      SpecialCase{"Folder",
                                  [](const TempFile& f) { ASSERT_EQ(::mkdir(f.Path().c_str(), 0700), 0); },
                                  "Is a directory"},
                      SpecialCase{"DanglingLink", [](const TempFile& f) { MakeLink(f.Path() + ".victim", f); },
                                  "a symbolic link, which is not followed"}),
    [](const ::testing::TestParamInfo<SpecialCase>& info) { return std::string(info.param.name); });

TEST_F(SpecialFile, TheWriterNeverWritesThroughALink)
{
    other.Write("victim\n");
    MakeLink(other.Path(), file);
    ruk::filewriter writer{ruk::formatter()};
    EXPECT_EQ(ErrorText([&] { writer.open(file.Path(), "T"); }),
              "(Output) Can't open file \"" + file.Path() + "\": a symbolic link, which is not followed");
    EXPECT_EQ(other.Read(), "victim\n");
}

// With a reader at the other end the FIFO opens, but is still no file.
TEST_F(SpecialFile, TheWriterRefusesAFifoWithAReader)
{
    MakeFifo(file);
    const Held reader(::open(file.Path().c_str(), O_RDONLY | O_NONBLOCK));
    ASSERT_GE(reader.get(), 0);
    ruk::filewriter writer{ruk::formatter()};
    EXPECT_EQ(ErrorText([&] { writer.open(file.Path(), "T"); }),
              "(Output) Can't open file \"" + file.Path() + "\": not a regular file (a FIFO)");
    char byte = 0;
    EXPECT_EQ(::read(reader.get(), &byte, 1), 0); // nothing arrived
}

TEST_F(SpecialFile, ANewFileIsNeverAnExistingOne)
{
    file.Write("old\n");
    ruk::filewriter writer{ruk::formatter()};
    EXPECT_EQ(ErrorText([&] { writer.open(file.Path(), "T", ruk::filewriter::creation::new_only); }),
              "(Output) Can't open file \"" + file.Path() + "\": File exists");
    EXPECT_EQ(file.Read(), "old\n");

    // Not even through a link that points nowhere yet.
    TempFile link("special_link.txt");
    MakeLink(other.Path(), link);
    EXPECT_EQ(ErrorText([&] { writer.open(link.Path(), "T", ruk::filewriter::creation::new_only); }),
              "(Output) Can't open file \"" + link.Path() + "\": File exists");
    EXPECT_FALSE(std::ifstream(other.Path()).good());

    writer.open(other.Path(), "T", ruk::filewriter::creation::new_only);
    writer.put_subtitle("S");
    writer.finish();
    EXPECT_FALSE(writer.is_open());
    EXPECT_EQ(other.Read(), "..:: T ::..\n\n.: S :.\n");
}

} // namespace
