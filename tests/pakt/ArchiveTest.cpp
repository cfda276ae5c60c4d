/*
 * Checks the pakt archive from outside: tests build real archives in a temporary folder, then look
 * at results through Archive, Element and File, and often through the raw bytes on disk. The
 * layout they rely on is a 32-byte header, an index of 64 entries of 64 bytes, and the data from
 * byte 4128 on. Archives go through Create or Open before Add, lookups or Extract, and files
 * obtained from one read through it while it is open. Damaged archives are made by patching bytes
 * of a closed file, mostly under the empty password, where the index is plain. Errors are compared
 * by their exact text, so rewording a message in the library breaks tests here.
 */
#include "TempFolder.h"

#include "pakt/Archive.h"
#include "pakt/ChecksumHasher.h"
#include "pakt/ElementName.h"
#include "pakt/Operations.h"
#include "support/ErrorText.h"

#include <csignal>
#include <gtest/gtest.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <ios>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using pakt::Archive;

namespace
{
// Gives the text of what the action throws, or "(no error)" when it throws nothing; the tables
// below use that text for the cases that must succeed.
template <class Action>
std::string ErrorOf(Action&& action)
{
    return testsupport::ErrorText(std::forward<Action>(action));
}

// Rewinds first, so the result does not depend on earlier reads, and leaves the position at the
// element's end. An empty element works too: &bytes[0] of an empty string is valid and the read is
// of 0 bytes.
std::string ReadWhole(pakt::File& file)
{
    std::string bytes(static_cast<std::size_t>(file.GetSize()), '\0');
    file.Seek(0);
    EXPECT_EQ(file.Read(&bytes[0], bytes.size()), file.GetSize());
    return bytes;
}

// The ordinary user "nobody" of Debian.
constexpr uid_t NobodyId = 65534;

// How an open of a read-only archive went, also as a child's exit code.
namespace ReadOnlyOutcome
{
// A plain enum inside a namespace keeps the qualified names while the values still turn into int
// by themselves, as the return type of TryToOpen and the argument of _exit need.
enum : int
{
    FailedAsAStream = 0,
    Opened = 1,
    OtherFailure = 2,
    NotDropped = 3
};
}

// Gives up the superuser's rights for good: groups, group and user, in this
// order, as setpriv --reuid --regid --clear-groups does.
bool DropToUser(uid_t id)
{
    // The user must go last: once the user id is no longer the superuser's, the process has no
    // right left to change its groups. Real, effective and saved ids are all set, so none remains
    // to switch back to. The && chain stops at the first failure.
    return setgroups(0, nullptr) == 0 && setresgid(id, id, id) == 0 && setresuid(id, id, id) == 0 &&
           geteuid() == id;
}

// Opens the archive and tells how that went.
int TryToOpen(const std::string& path)
{
    // Reports by return value rather than by a gtest assertion, because it also runs in a forked
    // child whose assertions the parent would not count.
    Archive archive;
    try
    {
        archive.Open(path, "pw");
    }
    catch (const std::ios_base::failure&)
    {
        // A stream failure counts as the expected outcome only if the archive also stayed closed;
        // one that threw but claims to be open is reported as Opened and fails the test.
        return archive.IsOpen() ? ReadOnlyOutcome::Opened : ReadOnlyOutcome::FailedAsAStream;
    }
    catch (...)
    {
        return ReadOnlyOutcome::OtherFailure;
    }
    return ReadOnlyOutcome::Opened;
}

// Gives the tests a folder and an archive of known content. The elements are chosen for their
// edges: an empty one lies between two filled ones, so two neighbours share one offset.
class ArchiveTest : public ::testing::Test
{
protected:
    // An archive with the elements ten.bin (10 bytes), zero.bin (0) and seven.bin (7).
    std::string MakeTenZeroSeven(const std::string& password)
    {
        WriteBytes(folder / "src/ten.bin", ten);
        WriteBytes(folder / "src/zero.bin", "");
        WriteBytes(folder / "src/seven.bin", seven);
        const std::string path = folder / "tzs.qrn";
        Archive archive;
        // Overwriting is needed because the path is the same on every call, and table tests call
        // this once per case. The archive is a local, so the file is no longer held open by it
        // when the path is returned.
        archive.Create(path, password, true);
        archive.Add(folder / "src/ten.bin");
        archive.Add(folder / "src/zero.bin");
        archive.Add(folder / "src/seven.bin");
        return path;
    }

    // The / operator yields a string, which is why the paths below can be joined straight into
    // expected error texts.
    TempFolder folder;
    const std::string ten = "0123456789";
    const std::string seven = "abcdefg";
};
}

TEST_F(ArchiveTest, NewArchiveIsHeaderAndFilledIndex)
{
    const std::string path = folder / "new.qrn";
    Archive archive;
    EXPECT_FALSE(archive.IsOpen());
    archive.Create(path, "secret", false);
    EXPECT_TRUE(archive.IsOpen());

    // Read while the archive is still open, so Create must already have brought its bytes to the
    // file.
    const std::string bytes = ReadBytes(path);
    // 32 bytes of header plus 64 entries of 64 bytes: 32 + 4096 = 4128. The index has its full
    // size from the start, so adding elements never moves the data.
    ASSERT_EQ(bytes.size(), 4128u);
    EXPECT_EQ(bytes.substr(0, 4), "pakt");
    // The header's fields in order, four bytes each: version at 4, checksum of the password at 8,
    // number of elements at 12; the 16 bytes up to 32 are reserved.
    EXPECT_EQ(bytes.substr(4, 4), LittleEndian(3));
    EXPECT_EQ(bytes.substr(8, 4), LittleEndian(pakt::ComputeChecksum(std::string("secret"))));
    EXPECT_EQ(bytes.substr(12, 4), LittleEndian(0));
    EXPECT_EQ(bytes.substr(16, 16), std::string(16, '\0'));
    // The unused index is filler, not zeros.
    EXPECT_NE(bytes.substr(32, 64), std::string(64, '\0'));

    // The empty query is a prefix of every name, so it stands for the whole archive and exists
    // even when there is nothing in it.
    const pakt::Element all = archive.GetElement("");
    EXPECT_TRUE(all.Exists());
    EXPECT_TRUE(all.GetNames().empty());
}

TEST_F(ArchiveTest, CreateRefusesAnExistingPathUnlessOverwriting)
{
    const std::string path = MakeTenZeroSeven("pw");
    Archive archive;
    EXPECT_EQ(ErrorOf([&] { archive.Create(path, "pw", false); }),
              "Archive " + path + " already exists and is not overridden");
    EXPECT_FALSE(archive.IsOpen());
    archive.Create(path, "pw", true);
    // Back to the bare 4128 bytes: the 17 bytes of element data are gone with the old index, not
    // just unlisted.
    EXPECT_EQ(ReadBytes(path).size(), 4128u);
    EXPECT_TRUE(archive.GetElement("").GetNames().empty());
}

TEST_F(ArchiveTest, TenZeroSevenOffsetsSizesAndContents)
{
    for (const std::string password : {"pw", ""})
    {
        const std::string path = MakeTenZeroSeven(password);
        Archive archive;
        archive.Open(path, password);
        const pakt::Element all = archive.GetElement("");
        EXPECT_EQ(all.GetNames(), (std::vector<std::string>{"ten.bin", "zero.bin", "seven.bin"}));
        // Data is laid end to end: 4128, then 4128 + 10 = 4138, and 4138 again since zero.bin
        // takes no room. An index entry has space for a name and an offset only, so sizes come
        // from the distance to the next offset, or to the file's end for the last: 4145 - 4138 =
        // 7.
        EXPECT_EQ(all.GetOffsets(), (std::vector<std::int64_t>{4128, 4138, 4138}));
        EXPECT_EQ(all.GetSizes(), (std::vector<std::int64_t>{10, 0, 7}));

        pakt::File tenFile = archive.GetFile("ten.bin");
        pakt::File zeroFile = archive.GetFile("zero.bin");
        pakt::File sevenFile = archive.GetFile("seven.bin");
        EXPECT_EQ(ReadWhole(tenFile), ten);
        EXPECT_EQ(ReadWhole(sevenFile), seven);
        EXPECT_EQ(zeroFile.GetSize(), 0);
        // The marker shows that reading an empty element returns 0 without touching the caller's
        // buffer.
        char byte = 'x';
        EXPECT_EQ(zeroFile.Read(&byte, 0), 0);
        EXPECT_EQ(zeroFile.Read(&byte, 1), 0);
        EXPECT_EQ(byte, 'x');

        // Data is enciphered exactly when there is a password.
        const std::string stored = ReadBytes(path).substr(4128);
        // Compares two truths, so it checks both ways: with "pw" the stored bytes must differ from
        // the plain ones, with the empty password they must be the same.
        EXPECT_EQ(stored == ten + seven, password.empty()) << password;
    }
}

TEST_F(ArchiveTest, ReadsInPiecesSeeksAndStaysInsideTheElement)
{
    Archive archive;
    archive.Open(MakeTenZeroSeven("pw"), "pw");
    pakt::File file = archive.GetFile("ten.bin");

    // Piece sizes that do not divide 10 evenly: by 3 the reads give 3, 3, 3, 1, by 7 they give 7,
    // 3. Deciphering must therefore be right from any position inside the element. No piece may
    // exceed the 8-byte buffer.
    for (unsigned long piece : {1ul, 3ul, 7ul})
    {
        file.Seek(0);
        std::string collected;
        char buffer[8];
        long got;
        while ((got = file.Read(buffer, piece)) > 0)
            collected.append(buffer, static_cast<std::size_t>(got));
        EXPECT_EQ(collected, ten) << piece;
        EXPECT_EQ(file.Tell(), 10);
    }

    char buffer[32] = {};
    file.Seek(5);
    EXPECT_EQ(file.Read(buffer, 3), 3);
    EXPECT_EQ(std::string(buffer, 3), "567");
    EXPECT_EQ(file.Tell(), 8);

    // A long read is cut at the element's end; the next element is not read.
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 2);
    EXPECT_EQ(std::string(buffer, 2), "89");
    struct Case { long position; };
    // Seek accepts positions outside the element and Tell gives them back unchanged, even negative
    // ones; only Read notices, and answers 0 instead of throwing.
    for (const Case c : {Case{10}, Case{11}, Case{1000}, Case{-1}, Case{-100}})
    {
        file.Seek(c.position);
        EXPECT_EQ(file.Read(buffer, 4), 0) << c.position;
        EXPECT_EQ(file.Tell(), c.position);
    }
}

TEST_F(ArchiveTest, LookupsByPrefixAndByExactName)
{
    WriteBytes(folder / "a.txt", "first");
    WriteBytes(folder / "ab.txt", "second");
    Archive archive;
    archive.Create(folder / "x.qrn", "pw", false);
    archive.Add(folder / "a.txt");
    archive.Add(folder / "ab.txt");

    // GetElement matches by prefix, so "a" finds both names. GetFile wants the whole name, so "a"
    // finds no file although two names begin with it.
    EXPECT_EQ(archive.GetElement("a").GetNames(), (std::vector<std::string>{"a.txt", "ab.txt"}));
    EXPECT_EQ(archive.GetElement("a").GetQuery(), "a");
    EXPECT_FALSE(archive.GetElement("b").Exists());
    EXPECT_FALSE(archive.GetFile("a").Exists());
    pakt::File file = archive.GetFile("a.txt");
    ASSERT_TRUE(file.Exists());
    EXPECT_EQ(ReadWhole(file), "first");

    // One name twice: listed twice, but no longer a single file.
    archive.Add(folder / "a.txt");
    // Add does not replace an element of the same name, it appends a second one. GetFile then
    // gives an invalid file rather than choosing between the two.
    EXPECT_EQ(archive.GetElement("a.txt").GetNames().size(), 2u);
    EXPECT_FALSE(archive.GetFile("a.txt").Exists());
}

TEST_F(ArchiveTest, FolderTreeIsNamedBelowItsLastComponent)
{
    WriteBytes(folder / "Data/Gfx/Player.png", "png");
    WriteBytes(folder / "Data/Gfx/Sub/x.png", "x");
    // Only files become elements, so this empty folder must leave no trace in the names.
    boost::filesystem::create_directories(folder / "Data/Gfx/Empty");
    Archive archive;
    archive.Create(folder / "x.qrn", "pw", false);
    // The trailing slash must not count as an empty last component: names still start at Gfx, with
    // Data dropped.
    archive.Add(folder / "Data/Gfx/");
    std::vector<std::string> names = archive.GetElement("").GetNames();
    // Sorted because the order in which a folder's entries are walked is not specified.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Gfx/Player.png", "Gfx/Sub/x.png"}));
}

TEST_F(ArchiveTest, TheCurrentFolderIsNamedByItsFilesAlone)
{
    WriteBytes(folder / "here/x.txt", "x");
    WriteBytes(folder / "here/Sub/y.txt", "y");
    // Changes the process-wide working folder and puts it back on leaving the test, also when an
    // ASSERT returns early. The member's initializer runs before the constructor's body, so
    // previous holds the old folder and not the new one. Being a local, it is destroyed before the
    // fixture's folder.
    struct WorkingFolder
    {
        explicit WorkingFolder(const std::string& path) { boost::filesystem::current_path(path); }
        ~WorkingFolder() { boost::filesystem::current_path(previous); }
        const boost::filesystem::path previous = boost::filesystem::current_path();
    } here(folder / "here");
    for (const std::string given : {".", "./", "./."})
    {
        Archive archive;
        // Lies beside the folder being added, not in it, so the archive does not take in itself.
        archive.Create(folder / "dot.qrn", "pw", true);
        archive.Add(given);
        std::vector<std::string> names = archive.GetElement("").GetNames();
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"Sub/y.txt", "x.txt"})) << given;
        pakt::File file = archive.GetFile("x.txt");
        ASSERT_TRUE(file.Exists()) << given;
        EXPECT_EQ(ReadWhole(file), "x");
        // The loop's second and third rounds extract over the files of the first, so existing
        // plain files must be replaced without an error.
        archive.Extract(folder / "out");
        EXPECT_EQ(ReadBytes(folder / "out/Sub/y.txt"), "y");
    }
    // A folder named with a trailing "." is named as the folder.
    Archive archive;
    archive.Create(folder / "sub.qrn", "pw", true);
    archive.Add("Sub/.");
    EXPECT_EQ(archive.GetElement("").GetNames(), (std::vector<std::string>{"Sub/y.txt"}));
}

TEST_F(ArchiveTest, MovedFileReadsAndLeavesAnInvalidOne)
{
    Archive archive;
    archive.Open(MakeTenZeroSeven("pw"), "pw");
    pakt::File first = archive.GetFile("seven.bin");
    pakt::File second(std::move(first));
    // Looks at the moved-from object on purpose: being invalid afterwards is part of what File
    // promises.
    EXPECT_FALSE(first.Exists());
    EXPECT_EQ(ReadWhole(second), seven);
}

TEST_F(ArchiveTest, EveryOperationOnAnInvalidFileThrows)
{
    Archive archive;
    archive.Open(MakeTenZeroSeven("pw"), "pw");
    // Two ways to an invalid file: a lookup that found nothing, which does not throw by itself,
    // and a default-constructed File. Both must answer alike.
    pakt::File missing = archive.GetFile("missing");
    pakt::File blank;
    char byte;
    for (pakt::File* file : {&missing, &blank})
    {
        EXPECT_FALSE(file->Exists());
        EXPECT_EQ(ErrorOf([&] { file->Read(&byte, 1); }), "[PAKT] File is invalid");
        EXPECT_EQ(ErrorOf([&] { file->Seek(0); }), "[PAKT] File is invalid");
        EXPECT_EQ(ErrorOf([&] { file->Tell(); }), "[PAKT] File is invalid");
        EXPECT_EQ(ErrorOf([&] { file->GetSize(); }), "[PAKT] File is invalid");
        EXPECT_EQ(ErrorOf([&] { file->Extract(folder / "out"); }), "[PAKT] Extract: Element is invalid");
    }
}

TEST_F(ArchiveTest, UsageErrors)
{
    const std::string path = MakeTenZeroSeven("pw");
    Archive closed;
    Archive open;
    open.Open(path, "pw");
    WriteBytes(folder / "plain.txt", "x");
    // On an archive that was never opened lookups still answer, as if it were empty. This differs
    // from one that was opened and then closed, where GetElement throws.
    EXPECT_TRUE(closed.GetElement("").Exists());
    EXPECT_FALSE(closed.GetFile("ten.bin").Exists());

    // The cases share the two archives and run in order, so each must leave them as they were; the
    // checks after the loop rely on that.
    struct Case { std::string name; std::function<void()> action; std::string text; };
    const std::vector<Case> cases = {
        {"open missing", [&] { closed.Open(folder / "none.qrn", "pw"); }, "Archive " + (folder / "none.qrn") + " doesn't exist"},
        {"add unopened", [&] { closed.Add(folder / "plain.txt"); }, "[PAKT] Add: Archive not opened."},
        {"add missing", [&] { open.Add(folder / "none.txt"); }, "File " + (folder / "none.txt") + " doesn't exist"},
        {"extract invalid", [&] { open.GetElement("nothing").Extract(folder / "out"); }, "[PAKT] Extract: Element is invalid"},
        {"extract into file", [&] { open.Extract(folder / "plain.txt"); }, "[PAKT] Extract: whereTo must be a directory"},
        {"name of 60 bytes", [&] { open.AddFile(folder / "plain.txt", std::string(60, 'n')); },
         "[PAKT] Add: Element name longer than 59 bytes: " + std::string(60, 'n')},
        {"empty name", [&] { open.AddFile(folder / "plain.txt", ""); }, "[PAKT] Add: Unsafe element name "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf(c.action), c.text) << c.name;
    EXPECT_FALSE(closed.IsOpen());
    EXPECT_EQ(open.GetElement("").GetNames().size(), 3u);
    // 4128 + 10 + 0 + 7 bytes: none of the refused adds left data behind.
    EXPECT_EQ(ReadBytes(path).size(), 4128u + 17u);

    // 59 bytes still fit.
    open.AddFile(folder / "plain.txt", std::string(59, 'n'));
    EXPECT_TRUE(open.GetFile(std::string(59, 'n')).Exists());
}

TEST_F(ArchiveTest, SixtyFiveElementsDoNotFit)
{
    Archive archive;
    archive.Create(folder / "full.qrn", "pw", false);
    for (int i = 0; i < 64; ++i)
    {
        WriteBytes(folder / ("f" + std::to_string(i)), std::to_string(i));
        archive.Add(folder / ("f" + std::to_string(i)));
    }
    WriteBytes(folder / "more/one", "1");
    WriteBytes(folder / "extra", "e");
    // Taken with 64 elements in, so the refused adds can be shown to write nothing, neither data
    // nor index.
    const auto size = ReadBytes(folder / "full.qrn").size();
    EXPECT_EQ(ErrorOf([&] { archive.Add(folder / "extra"); }), "[PAKT] Index full");
    EXPECT_EQ(ErrorOf([&] { archive.Add(folder / "more"); }), "[PAKT] Index full");
    EXPECT_EQ(ReadBytes(folder / "full.qrn").size(), size);

    // A second archive reads the index back from the file, so this checks what was stored and not
    // what the first one remembers.
    Archive reopened;
    reopened.Open(folder / "full.qrn", "pw");
    EXPECT_EQ(reopened.GetElement("").GetNames().size(), 64u);
    // The last slot of the index, whose element ends at the end of the file instead of at a
    // following offset.
    pakt::File last = reopened.GetFile("f63");
    EXPECT_EQ(ReadWhole(last), "63");
}

TEST_F(ArchiveTest, FolderWhoseFilesDoNotAllFitAddsNothing)
{
    Archive archive;
    archive.Create(folder / "x.qrn", "pw", false);
    WriteBytes(folder / "tree/ok.txt", "ok");
    WriteBytes(folder / ("tree/" + std::string(60, 'L')), "long");
    // The long name is "tree/" plus 60 letters, 65 bytes in all. ok.txt alone would fit, yet it
    // must not stay in the archive, whichever of the two the walk of the folder meets first.
    EXPECT_EQ(ErrorOf([&] { archive.Add(folder / "tree"); }),
              "[PAKT] Add: Element name longer than 59 bytes: tree/" + std::string(60, 'L'));
    EXPECT_TRUE(archive.GetElement("").GetNames().empty());
    EXPECT_EQ(ReadBytes(folder / "x.qrn").size(), 4128u);
}

TEST_F(ArchiveTest, RefusesAnAddThatWouldReachTwoGibibytes)
{
    const std::string big = folder / "big.bin";
    WriteBytes(big, "");
    // Sparse, so it costs no disk space; refused before a byte is read.
    boost::filesystem::resize_file(big, (1ull << 31) - 4128);
    Archive archive;
    archive.Create(folder / "x.qrn", "pw", false);
    // The file is 4128 bytes short of 2^31, so with the header and index the archive would be
    // exactly 2 GiB; reaching the limit is already too much, not only passing it.
    EXPECT_EQ(ErrorOf([&] { archive.Add(big); }), "[PAKT] Add: Archive would reach 2 GiB");
    EXPECT_EQ(ErrorOf([&] { archive.AddFile(big, "big"); }), "[PAKT] Add: Archive would reach 2 GiB");
    EXPECT_EQ(ReadBytes(folder / "x.qrn").size(), 4128u);
    EXPECT_TRUE(archive.GetElement("").GetNames().empty());
}

TEST_F(ArchiveTest, FailedAddTruncatesBackAndTheArchiveStaysUsable)
{
    const std::string path = MakeTenZeroSeven("pw");
    Archive archive;
    archive.Open(path, "pw");
    WriteBytes(folder / "large.bin", std::string(20000, 'L'));
    {
        // A file size limit stands in for a full disk: the data write fails midway.
        rlimit saved;
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        rlimit limited = saved;
        // The archive holds 4145 bytes, so 8192 - 4145 = 4047 of the 20000 new ones can be written
        // before the failure. Only the soft limit is lowered, which the process may raise again
        // without special rights.
        limited.rlim_cur = 8192;
        // A write past the limit raises SIGXFSZ, which ends the process by default. Ignored, the
        // write fails with an error instead, so this must come before the limit is set, and the
        // old handler returns only after the limit is lifted.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
        EXPECT_THROW(archive.Add(folder / "large.bin"), std::ios_base::failure);
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
    }
    // The partly written data is cut off again; otherwise seven.bin, the last element, would seem
    // to reach to the new end of the file.
    EXPECT_EQ(ReadBytes(path).size(), 4128u + 17u);
    EXPECT_EQ(archive.GetElement("").GetNames().size(), 3u);

    WriteBytes(folder / "later.txt", "later");
    // Adding again through the same object shows that its stream has recovered from the failure.
    archive.Add(folder / "later.txt");
    Archive reopened;
    reopened.Open(path, "pw");
    EXPECT_EQ(reopened.GetElement("").GetNames(),
              (std::vector<std::string>{"ten.bin", "zero.bin", "seven.bin", "later.txt"}));
    pakt::File later = reopened.GetFile("later.txt");
    EXPECT_EQ(ReadWhole(later), "later");
}

TEST_F(ArchiveTest, RefusesSourcesOfNoSensibleLength)
{
    // A folder opens as a file on Linux but reports no usable length.
    boost::filesystem::create_directories(folder / "dir");
    Archive archive;
    archive.Create(folder / "x.qrn", "pw", false);
    // AddFile takes the path as one file, where Add would walk the folder. The kind of error is
    // left open; what matters is that it fails and writes nothing.
    EXPECT_ANY_THROW(archive.AddFile(folder / "dir", "dir"));
    EXPECT_EQ(ReadBytes(folder / "x.qrn").size(), 4128u);
    EXPECT_TRUE(archive.GetElement("").GetNames().empty());
}

TEST_F(ArchiveTest, WrongPasswordKeepsThePreviousArchiveOpen)
{
    const std::string path = MakeTenZeroSeven("pw");
    Archive archive;
    archive.Open(path, "pw");
    // The checks must be passed before the archive already held is given up, so a failed Open
    // leaves the object as it was and its elements readable.
    EXPECT_EQ(ErrorOf([&] { archive.Open(path, "other"); }), "[PAKT] Wrong password");
    EXPECT_EQ(ErrorOf([&] { archive.Open(path, ""); }), "[PAKT] Wrong password");
    EXPECT_TRUE(archive.IsOpen());
    pakt::File file = archive.GetFile("seven.bin");
    EXPECT_EQ(ReadWhole(file), seven);

    // Writes over the same path while the first archive is still open on it, so nothing may be
    // read through that archive from here on.
    const std::string clear = MakeTenZeroSeven("");
    // A plain archive does not ignore a password it has no need of: the checksum must match here
    // too.
    EXPECT_EQ(ErrorOf([&] { archive.Open(clear, "pw"); }), "[PAKT] Wrong password");
}

TEST_F(ArchiveTest, OpenChecksFormatThenVersionThenPasswordThenIndex)
{
    struct Case { std::string name; long offset; std::string bytes; std::string password; std::string text; };
    const std::string wrongSum = LittleEndian(pakt::ComputeChecksum(std::string("other")));
    // The order of the checks is shown by spoiling two neighbouring fields at once and seeing
    // which one is named. Version 2 with a wrong checksum gives the version error; a wrong
    // checksum with a count of 65 gives the password error, and only with the right password does
    // 65 itself come to light.
    const std::vector<Case> cases = {
        {"magic", 0, "PAKT", "pw", "[PAKT] Wrong archive format"},
        {"magic before version", 0, std::string("pakT") + LittleEndian(4), "pw", "[PAKT] Wrong archive format"},
        {"version 4, right password", 4, LittleEndian(4), "pw", "[PAKT] Wrong archive version"},
        {"version before password", 4, LittleEndian(2) + wrongSum, "pw", "[PAKT] Wrong archive version"},
        {"password", 8, wrongSum, "pw", "[PAKT] Wrong password"},
        {"password before index", 8, wrongSum + LittleEndian(65), "pw", "[PAKT] Wrong password"},
        {"count", 12, LittleEndian(65), "pw", "[PAKT] Damaged index: more than 64 elements"},
        {"reserved bytes are ignored", 16, "junkjunk", "pw", "(no error)"},
    };
    for (const Case& c : cases)
    {
        // Made anew for each case, since the patch spoils the file.
        const std::string path = MakeTenZeroSeven("pw");
        PatchBytes(path, c.offset, c.bytes);
        Archive archive;
        EXPECT_EQ(ErrorOf([&] { archive.Open(path, c.password); }), c.text) << c.name;
        EXPECT_EQ(archive.IsOpen(), c.text == "(no error)") << c.name;
    }
}

TEST_F(ArchiveTest, OpenRefusesADamagedIndex)
{
    // With the empty password the index is stored in the clear, so entries can be forged.
    auto entry = [](const std::string& name, unsigned offset) {
        // One index entry as it lies in the file: the name in a field of 60 bytes, filled up with
        // zeros, then the offset as four little-endian bytes.
        std::string bytes(64, '\0');
        bytes.replace(0, name.size(), name);
        return bytes.replace(60, 4, LittleEndian(offset));
    };
    // All 60 bytes of the field are letters, so no zero ends the name. The offset equals that of
    // ten.bin before it and is valid, which leaves the name as the only fault.
    const std::string unterminated = std::string(60, 'n') + LittleEndian(4128);
    struct Case { std::string name; long offset; std::string bytes; std::string text; };
    // The file is 4145 bytes long. 4127 is one below the first data byte, 4146 one past the end,
    // and 0xFFFFFFF0 is -16 as a signed number. With zero.bin at 4140, seven.bin at 4138 would lie
    // before its predecessor. 4145 itself is allowed: the last element is then merely empty.
    const std::vector<Case> cases = {
        {"name fills its field", 32 + 64, unterminated, "[PAKT] Damaged index: element name without end"},
        {"offset inside the index", 32, entry("ten.bin", 4127), "[PAKT] Damaged index: data offset out of range"},
        {"negative offset", 32, entry("ten.bin", 0xFFFFFFF0u), "[PAKT] Damaged index: data offset out of range"},
        {"offset beyond the file", 32 + 128, entry("seven.bin", 4146), "[PAKT] Damaged index: data offset out of range"},
        {"offsets decrease", 32 + 64, entry("zero.bin", 4140), "[PAKT] Damaged index: data offset out of range"},
        {"last offset at the end", 32 + 128, entry("seven.bin", 4145), "(no error)"},
    };
    for (const Case& c : cases)
    {
        const std::string path = MakeTenZeroSeven("");
        PatchBytes(path, c.offset, c.bytes);
        Archive archive;
        EXPECT_EQ(ErrorOf([&] { archive.Open(path, ""); }), c.text) << c.name;
    }
}

TEST_F(ArchiveTest, OpenRefusesShortFiles)
{
    const std::string full = ReadBytes(MakeTenZeroSeven("pw"));
    struct Case { std::size_t length; std::string text; };
    // Each length cuts the file within a different part: 3 within the magic, 4 right before the
    // version, 10 halfway through the checksum, 16 after the count, and 4127 one byte short of the
    // whole index. The first three parts are reported as their own mismatch, the rest as
    // truncation.
    for (const Case& c : {Case{0, "[PAKT] Wrong archive format"}, Case{3, "[PAKT] Wrong archive format"},
                          Case{4, "[PAKT] Wrong archive version"}, Case{10, "[PAKT] Wrong password"}, Case{16, "[PAKT] Archive is truncated"},
                          Case{4127, "[PAKT] Archive is truncated"}})
    {
        WriteBytes(folder / "short.qrn", full.substr(0, c.length));
        Archive archive;
        EXPECT_EQ(ErrorOf([&] { archive.Open(folder / "short.qrn", "pw"); }), c.text) << c.length;
    }
}

TEST_F(ArchiveTest, ExtractWritesTheTreeIntoAMissingFolder)
{
    // The length is given because the bytes hold a zero in the middle, where a string made from
    // the bare literal would stop.
    WriteBytes(folder / "Data/Gfx/Player.png", std::string("\x89PNG\0\r\n", 7));
    WriteBytes(folder / "Data/Gfx/Sub/x.png", "x");
    WriteBytes(folder / "Data/Music.ogg", "");
    Archive archive;
    archive.Create(folder / "x.qrn", "pw", false);
    archive.Add(folder / "Data");
    archive.Extract(folder / "out/deeper");
    for (const std::string name : {"Gfx/Player.png", "Gfx/Sub/x.png", "Music.ogg"})
        EXPECT_EQ(ReadBytes(folder / ("out/deeper/Data/" + name)), ReadBytes(folder / ("Data/" + name))) << name;

    // Extracting a part keeps the full names, so the file lands below part/Data/Gfx/Sub and not
    // directly in part.
    archive.GetElement("Data/Gfx/Sub").Extract(folder / "part");
    EXPECT_TRUE(boost::filesystem::exists(folder / "part/Data/Gfx/Sub/x.png"));
    EXPECT_FALSE(boost::filesystem::exists(folder / "part/Data/Music.ogg"));
}

TEST_F(ArchiveTest, NamesThatLeaveTheTargetAreNeitherAddedNorExtracted)
{
    WriteBytes(folder / "plain.txt", "x");
    const std::vector<std::string> unsafe = {"../escape", "/absolute", "a/../../escape", "a//b", "a/", ".",
                                             "./a", "a/./b", "..", "a\\b"};
    // The empty name takes part only in the refusals on adding, not in the patched archives
    // further down.
    std::vector<std::string> refused = unsafe;
    refused.push_back("");
    for (const std::string& name : refused)
    {
        Archive archive;
        archive.Create(folder / "bad.qrn", "", true);
        // One good element goes in first, so a count of 1 after the refusal shows that it added
        // nothing and removed nothing.
        archive.AddFile(folder / "plain.txt", "good.txt");
        EXPECT_EQ(ErrorOf([&] { archive.AddFile(folder / "plain.txt", name); }),
                  "[PAKT] Add: Unsafe element name " + name)
            << name;
        EXPECT_EQ(archive.GetElement("").GetNames().size(), 1u) << name;
    }
    // Asked directly, because a zero byte ends a name in the index field and such a name could not
    // be read back from there. The length of 3 keeps the zero in the string.
    const std::string nul("a\0b", 3);
    EXPECT_FALSE(pakt::IsSafeElementName(nul));
    EXPECT_TRUE(pakt::IsSafeElementName("Lvl/Level 1-1.txt"));

    // An archive made elsewhere may hold them all the same: with the empty
    // password its index is plain, so a name is forged there.
    for (const std::string& name : unsafe)
    {
        {
            // The inner scope closes the archive before its file is patched.
            Archive archive;
            archive.Create(folder / "bad.qrn", "", true);
            archive.AddFile(folder / "plain.txt", "good.txt");
            archive.AddFile(folder / "plain.txt", "placeholder");
        }
        // The whole field is replaced, not just the first letters: ".." put over "placeholder"
        // alone would read as "..aceholder". The offset behind the field stays as it was.
        std::string field(60, '\0');
        field.replace(0, name.size(), name);
        PatchBytes(folder / "bad.qrn", 32 + 64, field);
        Archive archive;
        archive.Open(folder / "bad.qrn", "");
        // Makes sure the patch hit the second entry; otherwise the refusal below would prove
        // nothing about this name.
        ASSERT_EQ(archive.GetElement("").GetNames().back(), name);
        EXPECT_EQ(ErrorOf([&] { archive.Extract(folder / "target/inner"); }),
                  "[PAKT] Extract: Unsafe element name " + name)
            << name;
        // Refused before anything is written.
        EXPECT_FALSE(boost::filesystem::exists(folder / "target")) << name;
    }
    EXPECT_FALSE(boost::filesystem::exists(folder / "escape"));
}

TEST_F(ArchiveTest, ExtractFollowsNoLinkBelowTheTarget)
{
    namespace fs = boost::filesystem;
    WriteBytes(folder / "plain.txt", "new");
    WriteBytes(folder / "outside/kept.txt", "old");
    WriteBytes(folder / "target/real/placed.txt", "old");
    // Four kinds of link: to a folder outside, to a file outside, to a folder within the target,
    // and to nothing. The third is refused although it stays inside. The fourth looks like a
    // missing file to any test that follows links, so the link itself must be examined.
    fs::create_directory_symlink(folder / "outside", folder / "target/folder-link");
    fs::create_symlink(folder / "outside/kept.txt", folder / "target/file-link");
    fs::create_directory_symlink("real", folder / "target/inner-link");
    fs::create_symlink(folder / "outside/dangling", folder / "target/dangling-link");
    struct Case { std::string name; std::string link; };
    for (const Case& c : {Case{"folder-link/x.txt", "target/folder-link"}, Case{"file-link", "target/file-link"},
                          Case{"inner-link/placed.txt", "target/inner-link"},
                          Case{"dangling-link", "target/dangling-link"},
                          Case{"folder-link/deeper/x.txt", "target/folder-link"}})
    {
        Archive archive;
        archive.Create(folder / "links.qrn", "pw", true);
        // Comes before the bad element in the index, so its absence after the failure shows that
        // all elements are checked before the first is written.
        archive.AddFile(folder / "plain.txt", "a-first.txt");
        archive.AddFile(folder / "plain.txt", c.name);
        EXPECT_EQ(ErrorOf([&] { archive.Extract(folder / "target"); }),
                  "[PAKT] Extract: Element " + c.name + " would be written through the link " + (folder / c.link))
            << c.name;
        EXPECT_FALSE(fs::exists(folder / "target/a-first.txt")) << c.name;
    }
    EXPECT_EQ(ReadBytes(folder / "outside/kept.txt"), "old");
    EXPECT_EQ(ReadBytes(folder / "target/real/placed.txt"), "old");
    EXPECT_FALSE(fs::exists(folder / "outside/x.txt"));
    EXPECT_FALSE(fs::exists(folder / "outside/deeper"));
    EXPECT_FALSE(fs::exists(folder / "outside/dangling"));

    // The target folder itself may be a link: the user chose it.
    fs::create_directory_symlink(folder / "outside", folder / "chosen");
    Archive archive;
    archive.Create(folder / "plain.qrn", "pw", true);
    archive.AddFile(folder / "plain.txt", "sub/x.txt");
    // Goes through the link that is the target itself, and the file arrives in the folder behind
    // it.
    archive.Extract(folder / "chosen");
    EXPECT_EQ(ReadBytes(folder / "outside/sub/x.txt"), "new");
}

TEST_F(ArchiveTest, SwapExchangesFilesAndOpenFlags)
{
    Archive first;
    Archive second;
    first.Open(MakeTenZeroSeven("pw"), "pw");
    second.Swap(first);
    // The two objects trade states entirely, so the first takes over the closed state of the
    // second.
    EXPECT_FALSE(first.IsOpen());
    EXPECT_TRUE(second.IsOpen());
    EXPECT_TRUE(second.GetFile("ten.bin").Exists());
    second.Close();
    EXPECT_FALSE(second.IsOpen());
    // A closed stream fails as a stream, it does not crash.
    EXPECT_THROW(second.GetElement(""), std::ios_base::failure);
}

TEST_F(ArchiveTest, AFailedReadReportsTheStreamFailure)
{
    Archive archive;
    archive.Open(MakeTenZeroSeven("pw"), "pw");
    pakt::File file = archive.GetFile("ten.bin");
    // The File object outlives the closing and still counts on the archive's stream, so its next
    // read must end in an error and not in a count of bytes.
    archive.Close();
    char buffer[4];
    const std::string error = ErrorOf([&] { file.Read(buffer, sizeof buffer); });
    // Finding the text at position 0 means the message begins with it; what follows depends on the
    // stream library and is left open.
    EXPECT_EQ(error.rfind("Failed to read data: ", 0), 0u) << error;
}

TEST_F(ArchiveTest, OpenOfAReadOnlyArchiveFailsAsAStream)
{
    const std::string path = MakeTenZeroSeven("pw");
    // Only the owner's read right remains, so the open can fail only for want of the right to
    // write.
    boost::filesystem::permissions(path, boost::filesystem::owner_read);
    if (geteuid() != 0)
    {
        EXPECT_EQ(TryToOpen(path), ReadOnlyOutcome::FailedAsAStream);
        return;
    }
    // The superuser may write any file, so the open is tried by a child that
    // has dropped to an ordinary user owning the file.
    ASSERT_EQ(chown(path.c_str(), NobodyId, NobodyId), 0);
    // The rights are given up for good, so this has to happen in a child. It leaves by _exit,
    // which runs no destructors and no exit handlers, so the fixture's folder and gtest's report
    // stay the parent's business.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(DropToUser(NobodyId) ? TryToOpen(path) : ReadOnlyOutcome::NotDropped);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child ended by a signal has no exit code, so this comes before the code is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), ReadOnlyOutcome::FailedAsAStream);
}

TEST(RelativeTo, ExpressesAPathAgainstABase)
{
    using pakt::detail::Operations::RelativeTo;
    struct Case { std::string p; std::string base; std::string result; };
    // Worked on the text of the paths alone. "a/b/c" and "a/d" share "a"; one step up leaves "d",
    // then "b/c" follows, giving "../b/c". Equal paths give an empty one, and a rooted path
    // against an unrooted base comes back unchanged.
    for (const Case& c : {Case{"a/b/c", "a/d", "../b/c"}, Case{"/x/y", "/x", "y"}, Case{"/x/y", "a", "/x/y"},
                          Case{"a/b", "a/b", ""}, Case{"a/b", "a", "b"}})
        EXPECT_EQ(RelativeTo(c.p, c.base).generic_string(), c.result) << c.p << " against " << c.base;

    // The reverse, an unrooted path against a rooted base, has no answer and throws. What is
    // thrown is a bare C string, which a handler for std::exception would not catch, hence the
    // handler of its own.
    try
    {
        RelativeTo("a/b", "/x");
        ADD_FAILURE() << "no throw";
    }
    catch (const char* text)
    {
        EXPECT_STREQ(text, "cannot uncomplete a path relative path from a rooted base");
    }
}
