// The archive stream that SFML reads every resource through: reads cut at the
// element's end, seeking back, and failures reported instead of thrown.
#include "media/TwistedStream.h"

#include "MediaTestSupport.h"

#include <SFML/System/Mutex.hpp>
#include <gtest/gtest.h>
#include <boost/filesystem.hpp>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
class TwistedStreamTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mediatest::MakeArchive(folder, path, "secret", {{"first.bin", "0123456789"}, {"Sub/second.bin", "abcdefg"}});
        archive.Open(path, "secret");
    }

    std::string Read(TwistedStream& stream, sf::Int64 size)
    {
        std::string buffer(static_cast<std::size_t>(size), '\0');
        const sf::Int64 got = stream.read(&buffer[0], size);
        EXPECT_GE(got, 0);
        buffer.resize(static_cast<std::size_t>(got < 0 ? 0 : got));
        return buffer;
    }

    TempFolder folder;
    const std::string path = folder / "stream.qrn";
    pakt::Archive archive;
};
}

TEST_F(TwistedStreamTest, ReadsTheDecipheredElementAndStopsAtItsEnd)
{
    TwistedStream stream("Sub/second.bin", archive);
    EXPECT_TRUE(stream.HasElement());
    EXPECT_EQ(stream.GetFilename(), "Sub/second.bin");
    EXPECT_EQ(stream.getSize(), 7);
    EXPECT_EQ(Read(stream, 3), "abc");
    EXPECT_EQ(stream.tell(), 3);
    // More than is left: only the rest.
    EXPECT_EQ(Read(stream, 100), "defg");
    EXPECT_EQ(stream.tell(), 7);
    EXPECT_EQ(Read(stream, 5), "");
}

TEST_F(TwistedStreamTest, SeekingBackReadsTheFirstBytesAgain)
{
    TwistedStream stream("first.bin", archive);
    EXPECT_EQ(Read(stream, 10), "0123456789");
    EXPECT_EQ(stream.seek(0), 0);
    EXPECT_EQ(Read(stream, 4), "0123");
    EXPECT_EQ(stream.seek(8), 8);
    EXPECT_EQ(Read(stream, 4), "89");
    // Past the end: nothing to read, no failure.
    EXPECT_EQ(stream.seek(20), 20);
    EXPECT_EQ(Read(stream, 4), "");
}

TEST_F(TwistedStreamTest, NegativeOrZeroSizesReadNothing)
{
    TwistedStream stream("first.bin", archive);
    char byte = 0;
    EXPECT_EQ(stream.read(&byte, 0), 0);
    EXPECT_EQ(stream.read(&byte, -5), 0);
    EXPECT_EQ(stream.tell(), 0);
}

TEST_F(TwistedStreamTest, MissingElementFailsEveryOperationWithoutThrowing)
{
    TwistedStream missing("nothing.bin", archive);
    TwistedStream nameOnly("first.bin");
    for (TwistedStream* stream : {&missing, &nameOnly})
    {
        char buffer[4];
        EXPECT_FALSE(stream->HasElement());
        EXPECT_EQ(stream->read(buffer, 4), -1);
        EXPECT_EQ(stream->seek(0), -1);
        EXPECT_EQ(stream->tell(), -1);
        EXPECT_EQ(stream->getSize(), -1);
    }
    EXPECT_EQ(nameOnly.GetFilename(), "first.bin");
}

TEST_F(TwistedStreamTest, TwoStreamsOfOneArchiveKeepTheirOwnPositions)
{
    TwistedStream first("first.bin", archive);
    TwistedStream second("Sub/second.bin", archive);
    EXPECT_EQ(Read(first, 2), "01");
    EXPECT_EQ(Read(second, 2), "ab");
    EXPECT_EQ(Read(first, 2), "23");
    EXPECT_EQ(Read(second, 2), "cd");
}

TEST(TwistedStreamLocking, StreamsOfOneArchiveReadTogetherFromTwoThreads)
{
    // Two music tracks may stream at the same moment on SFML's threads; with
    // the archive's lock each still reads its own bytes.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempFolder folder;
    std::string a(64 * 1024, '\0'), b(64 * 1024, '\0');
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        a[i] = static_cast<char>(i * 7);
        b[i] = static_cast<char>(255 - i * 13);
    }
    mediatest::MakeArchive(folder, folder / "two.qrn", "secret", {{"a.bin", a}, {"b.bin", b}});
    const auto readTogether = [&] {
        pakt::Archive archive;
        archive.Open(folder / "two.qrn", "secret");
        sf::Mutex lock;
        TwistedStream first("a.bin", archive, &lock);
        TwistedStream second("b.bin", archive, &lock);
        return mediatest::ReadTogether(first, a, second, b);
    };
    EXPECT_EXIT(std::exit(readTogether() ? 0 : 1), ::testing::ExitedWithCode(0), "")
        << "the two streams' reads of one archive overlapped";
}

TEST(TwistedStreamFailure, AFailedReadIsReportedOnceAndTheStreamStaysFailed)
{
    TempFolder folder;
    const std::string path = folder / "big.qrn";
    const std::string bytes(256 * 1024, 'x');
    mediatest::MakeArchive(folder, path, "secret", {{"big.bin", bytes}});
    pakt::Archive archive;
    archive.Open(path, "secret");
    std::vector<std::string> reports;
    TwistedStream stream("big.bin", archive, nullptr, [&](const std::string& report) { reports.push_back(report); });
    char buffer[64];
    EXPECT_EQ(stream.read(buffer, sizeof buffer), 64);
    // The archive file loses its data while the stream is open; the reads lie
    // past what the file's buffer may still hold.
    boost::filesystem::resize_file(path, 16);
    // A failed read ends the data (0), not -1: SFML's picture loader hands
    // the count to stb_image, which loops on -1 for ever.
    for (int refill = 0; refill < 5; ++refill)
    {
        stream.seek(200000);
        EXPECT_EQ(stream.read(buffer, sizeof buffer), 0);
    }
    EXPECT_TRUE(stream.HasFailed());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("Failed to read data"), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find("(big.bin)"), std::string::npos) << reports[0];
    // Failed for good, even once the data is back: a track would otherwise
    // come and go with every refill of its buffers.
    mediatest::MakeArchive(folder, path, "secret", {{"big.bin", bytes}});
    stream.seek(0);
    EXPECT_EQ(stream.read(buffer, sizeof buffer), 0);
    EXPECT_EQ(reports.size(), 1u);
}
