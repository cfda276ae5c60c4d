// What stands at a name that the archive library opens or creates: a FIFO or a
// device is refused without waiting, a link is never written through, and
// element names that cannot share one folder tree are refused.
#include "TempFolder.h"

#include "pakt/Archive.h"
#include "pakt/ElementName.h"
#include "support/ErrorText.h"

#include <algorithm>
#include <boost/filesystem.hpp>
#include <functional>
#include <gtest/gtest.h>
#include <ios>
#include <stdexcept>
#include <string>
#include <utility>
#include <sys/stat.h>
#include <vector>

namespace fs = boost::filesystem;
using pakt::Archive;

namespace
{
// Runs one library call and returns the text of its error. The tests compare the whole text, so a
// new wording in the library has to be repeated here.
template <class Action>
std::string ErrorOf(Action&& action)
{
    return testsupport::ErrorText(std::forward<Action>(action));
}

// Every name in the folder tree, files and folders, by its relative path.
std::vector<std::string> Listing(const fs::path& folder)
{
    std::vector<std::string> names;
    // A folder that does not exist makes the iterator throw, so a test that expects an empty list
    // also proves that the folder is there. Links to folders are listed but not entered.
    for (fs::recursive_directory_iterator it(folder), end; it != end; ++it)
        names.push_back(it->path().lexically_relative(folder).generic_string());
    // The iterator promises no order. Sorting lets the tests compare with a fixed list, in which
    // "sub" stands before "sub/b.txt".
    std::sort(names.begin(), names.end());
    return names;
}

class FileKindTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp keeps the test body from running, so no test goes on without
        // its FIFO.
        ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);
        WriteBytes(folder / "plain.txt", "new");
        // The text differs from that of plain.txt, so a write that went through a link to this
        // file shows in its bytes.
        WriteBytes(folder / "outside/victim.txt", "victim");
    }

    // An archive at path holding the named copies of plain.txt.
    void Pack(const std::string& path, const std::vector<std::string>& names)
    {
        Archive archive;
        // The empty password leaves the index readable, which Forge relies on. Overwriting is on
        // because some tests pack to the same path in each round of a loop.
        archive.Create(path, "", true);
        for (const std::string& name : names)
            archive.AddFile(folder / "plain.txt", name);
    }

    // An archive whose index, stored in the clear, names the elements as given:
    // what the library would not write, a hostile file may hold.
    std::string Forge(const std::vector<std::string>& names)
    {
        const std::string path = folder / "forged.qrn";
        std::vector<std::string> placeholders;
        for (std::size_t i = 0; i < names.size(); ++i)
            placeholders.push_back("placeholder" + std::to_string(i));
        // The placeholders differ and hold no slash, so they pass the checks that would refuse the
        // names wanted here. Each one reserves a record to be renamed below.
        Pack(path, placeholders);
        for (std::size_t i = 0; i < names.size(); ++i)
        {
            // The zeros wipe out the rest of the placeholder: "Lvl" written alone over
            // "placeholder0" would leave "Lvlceholder0". A name may have at most 60 bytes, because
            // replace would otherwise lengthen the field and the patch would run into the bytes
            // after it.
            std::string field(60, '\0');
            field.replace(0, names[i].size(), names[i]);
            // The name fields start at byte 32 and lie 64 bytes apart, so the first three are at
            // 32, 96 and 160.
            PatchBytes(path, 32 + 64 * static_cast<long>(i), field);
        }
        return path;
    }

    TempFolder folder;
};
}

// Opening a FIFO for reading normally waits until someone opens it for writing. Nobody does here,
// so a library that simply opened the path would hang instead of failing an expectation.
TEST_F(FileKindTest, OnlyRegularFilesOpenAsArchivesAndNothingWaitsForAFifo)
{
    fs::create_symlink(folder / "fifo", folder / "fifo-link");
    fs::create_symlink("/dev/null", folder / "device-link");
    for (const std::string& name : {"fifo", "fifo-link", "device-link"})
    {
        Archive archive;
        // For a link, the message shows the path the caller gave, not the one the link leads to.
        EXPECT_EQ(ErrorOf([&] { archive.Open(folder / name, "pw"); }),
                  "[PAKT] The archive " + (folder / name) + " is not a regular file")
            << name;
        EXPECT_FALSE(archive.IsOpen()) << name;
    }
    // A link to a regular archive opens as the archive.
    Pack(folder / "real.qrn", {"a.txt"});
    fs::create_symlink(folder / "real.qrn", folder / "real-link");
    Archive archive;
    archive.Open(folder / "real-link", "");
    EXPECT_TRUE(archive.GetFile("a.txt").Exists());
}

// Both ways of adding are covered: AddFile with an element name, and Add with a path that is a
// single file or a whole folder.
TEST_F(FileKindTest, SourcesThatAreNoRegularFilesAreRefusedBeforeAnythingIsAdded)
{
    Archive archive;
    archive.Create(folder / "x.qrn", "pw", false);
    EXPECT_EQ(ErrorOf([&] { archive.AddFile(folder / "fifo", "fifo"); }),
              "[PAKT] The file " + (folder / "fifo") + " is not a regular file");
    EXPECT_EQ(ErrorOf([&] { archive.Add(folder / "fifo"); }),
              "[PAKT] The file " + (folder / "fifo") + " is not a regular file");

    // The regular file beside the FIFO could be added by itself. It makes sure that Add checks the
    // whole folder first: adding while walking could leave tree/a.txt in the archive.
    WriteBytes(folder / "tree/a.txt", "a");
    ASSERT_EQ(mkfifo((folder / "tree/pipe").c_str(), 0600), 0);
    EXPECT_EQ(ErrorOf([&] { archive.Add(folder / "tree"); }),
              "[PAKT] The file " + (folder / "tree/pipe") + " is not a regular file");
    EXPECT_TRUE(archive.GetElement("").GetNames().empty());
    // An archive without elements is 4128 bytes long, so no data of a refused file was appended
    // either.
    EXPECT_EQ(ReadBytes(folder / "x.qrn").size(), 4128u);
}

TEST_F(FileKindTest, CreatingAnArchiveWritesThroughNoLink)
{
    struct Case
    {
        std::string name;
        bool overwrite;
        std::string error;
    };
    fs::create_symlink(folder / "outside/victim.txt", folder / "symbolic.qrn");
    // The link's target does not exist. A check that follows links would find nothing at
    // dangling.qrn, and creating the archive would then make the file outside.
    fs::create_symlink(folder / "outside/made-here.txt", folder / "dangling.qrn");
    fs::create_hard_link(folder / "outside/victim.txt", folder / "hard.qrn");
    const std::string prefix = "[PAKT] The archive ";
    // Without overwrite, the existing name is reported first, whatever stands there. With
    // overwrite, the kind of link decides the message.
    for (const Case& c :
         {Case{"symbolic.qrn", true, prefix + (folder / "symbolic.qrn") + " is a symbolic link, which is not written through"},
          Case{"hard.qrn", true, prefix + (folder / "hard.qrn") + " has further hard links, which are not written through"},
          Case{"symbolic.qrn", false, "Archive " + (folder / "symbolic.qrn") + " already exists and is not overridden"},
          Case{"dangling.qrn", false, "Archive " + (folder / "dangling.qrn") + " already exists and is not overridden"},
          Case{"dangling.qrn", true, prefix + (folder / "dangling.qrn") + " is a symbolic link, which is not written through"}})
    {
        Archive archive;
        EXPECT_EQ(ErrorOf([&] { archive.Create(folder / c.name, "pw", c.overwrite); }), c.error)
            << c.name << " " << c.overwrite;
        EXPECT_FALSE(archive.IsOpen());
    }
    EXPECT_EQ(ReadBytes(folder / "outside/victim.txt"), "victim");
    EXPECT_FALSE(fs::exists(folder / "outside/made-here.txt"));
}

TEST_F(FileKindTest, ExtractReplacesLinksAtItsFilesAndWritesThroughNone)
{
    Pack(folder / "x.qrn", {"a.txt", "sub/b.txt"});
    // This also makes the folders target and target/sub, which must exist before hard links can be
    // put into them. The file itself shows that Extract leaves alone what the archive does not
    // name.
    WriteBytes(folder / "target/sub/keep.txt", "kept");
    // A hard link shares its bytes with the victim, so writing into the existing file would change
    // both. Extract has to put a new file at the name instead.
    fs::create_hard_link(folder / "outside/victim.txt", folder / "target/a.txt");
    fs::create_hard_link(folder / "outside/victim.txt", folder / "target/sub/b.txt");
    Archive archive;
    archive.Open(folder / "x.qrn", "");
    archive.Extract(folder / "target");

    EXPECT_EQ(ReadBytes(folder / "outside/victim.txt"), "victim");
    EXPECT_EQ(ReadBytes(folder / "target/a.txt"), "new");
    EXPECT_EQ(ReadBytes(folder / "target/sub/b.txt"), "new");
    // No temporary file stays beside them.
    EXPECT_EQ(Listing(folder / "target"),
              (std::vector<std::string>{"a.txt", "sub", "sub/b.txt", "sub/keep.txt"}));
}

TEST_F(FileKindTest, AFailedExtractionLeavesNoTemporaryFile)
{
    Pack(folder / "x.qrn", {"a.txt"});
    Archive archive;
    archive.Open(folder / "x.qrn", "");
    // The element is fetched while the archive is still whole, so that the failure comes from
    // reading the data and not from the index.
    const pakt::Element all = archive.GetElement("");
    // The element's data is cut off: its read fails while the file is written.
    fs::resize_file(folder / "x.qrn", 4128 + 1);
    EXPECT_THROW(all.Extract(folder / "target"), std::ios_base::failure);
    // The target folder itself stays, as Listing would throw without it.
    EXPECT_EQ(Listing(folder / "target"), std::vector<std::string>{});
}

TEST_F(FileKindTest, NamesThatCannotShareAFolderTreeAreNotAdded)
{
    struct Case
    {
        std::vector<std::string> stored;
        std::string added;
        std::string folderName;
        std::string fileName;
    };
    // The message names the shorter name as the folder, whichever of the two was stored first. One
    // name is a folder of another when the other continues it with a slash, at any depth: Gfx is
    // one for Gfx/Sub/x.png.
    for (const Case& c : {Case{{"Lvl"}, "Lvl/x.txt", "Lvl", "Lvl/x.txt"},
                          Case{{"Lvl/x.txt"}, "Lvl", "Lvl", "Lvl/x.txt"},
                          Case{{"a.txt", "Gfx/Sub/x.png"}, "Gfx/Sub", "Gfx/Sub", "Gfx/Sub/x.png"},
                          Case{{"Gfx"}, "Gfx/Sub/x.png", "Gfx", "Gfx/Sub/x.png"}})
    {
        Pack(folder / "x.qrn", c.stored);
        Archive archive;
        archive.Open(folder / "x.qrn", "");
        EXPECT_EQ(ErrorOf([&] { archive.AddFile(folder / "plain.txt", c.added); }),
                  "[PAKT] Add: Element " + c.folderName + " is also a folder of the element " + c.fileName)
            << c.added;
        // GetNames keeps the order of adding: "a.txt" comes before "Gfx/Sub/x.png", which sorting
        // by bytes would turn round.
        EXPECT_EQ(archive.GetElement("").GetNames(), c.stored) << c.added;
    }
    // Names that only begin alike share a folder tree well.
    Pack(folder / "x.qrn", {"Lvl", "Lvl.txt", "Lvl-2/x.txt", "Lvlx/y.txt"});

    // A folder adds nothing when one of its files would clash.
    WriteBytes(folder / "Gfx/Sub/x.png", "x");
    // Add names the files from the added folder's own name on, so Gfx yields Gfx/Sub/x.png, which
    // needs the stored file Gfx/Sub as a folder.
    Pack(folder / "y.qrn", {"Gfx/Sub"});
    Archive archive;
    archive.Open(folder / "y.qrn", "");
    EXPECT_EQ(ErrorOf([&] { archive.Add(folder / "Gfx"); }),
              "[PAKT] Add: Element Gfx/Sub is also a folder of the element Gfx/Sub/x.png");
    EXPECT_EQ(archive.GetElement("").GetNames(), std::vector<std::string>{"Gfx/Sub"});
}

TEST_F(FileKindTest, ExtractionChecksEveryNameAndTheTargetBeforeWritingAnything)
{
    struct Case
    {
        std::vector<std::string> names;
        std::string error;
    };
    const std::string prefix = "[PAKT] Extract: Element ";
    // In each case a.txt comes first and is fine by itself. An extraction that checked names one
    // by one while writing would have made the target folder by the time it met the clash.
    for (const Case& c : {Case{{"a.txt", "Lvl", "Lvl/x.txt"}, prefix + "Lvl is also a folder of the element Lvl/x.txt"},
                          Case{{"a.txt", "Lvl/x.txt", "Lvl"}, prefix + "Lvl is also a folder of the element Lvl/x.txt"},
                          Case{{"a.txt", "b.txt", "b.txt"}, prefix + "b.txt is stored twice"}})
    {
        const std::string path = Forge(c.names);
        Archive archive;
        archive.Open(path, "");
        // Makes sure that the forged names are read back as given, so the error below comes from
        // Extract and not from a failed patch.
        ASSERT_EQ(archive.GetElement("").GetNames(), c.names);
        EXPECT_EQ(ErrorOf([&] { archive.Extract(folder / "target"); }), c.error) << c.error;
        EXPECT_FALSE(fs::exists(folder / "target")) << c.error;
    }

    // What stands in the target already: a file where a folder is needed, a
    // folder where a file goes.
    WriteBytes(folder / "target/Lvl", "a file");
    fs::create_directories(folder / "target/Gfx.png");
    // These cases must follow the loop above, which expects no target folder at all. Here the
    // folder exists, so the missing a.txt is the sign that nothing was written.
    for (const Case& c : {Case{{"a.txt", "Lvl/x.txt"},
                               prefix + "Lvl/x.txt needs the folder " + (folder / "target/Lvl") + ", which is a file"},
                          Case{{"a.txt", "Gfx.png"},
                               prefix + "Gfx.png would replace the folder " + (folder / "target/Gfx.png")}})
    {
        Pack(folder / "x.qrn", c.names);
        Archive archive;
        archive.Open(folder / "x.qrn", "");
        EXPECT_EQ(ErrorOf([&] { archive.Extract(folder / "target"); }), c.error);
        EXPECT_FALSE(fs::exists(folder / "target/a.txt")) << c.error;
    }
}

TEST(PrintableName, ShowsEveryByteOutsidePrintableAsciiAsItsCode)
{
    struct Case
    {
        std::string name;
        std::string shown;
    };
    // Bytes from 0x20 to 0x7e stay as they are; others become \x and two lowercase hex digits. A
    // UTF-8 letter such as c3 bc gives two codes. Where char is signed, 0x9b is -101 and must not
    // be widened with its sign. The last case passes its length, since a plain literal would end
    // at the zero byte.
    for (const Case& c : {Case{"Lvl/Level 1-1.txt", "Lvl/Level 1-1.txt"},
                          Case{"\x1b[31mred", "\\x1b[31mred"},
                          Case{"bell\a\b\t\n\r\x7f", "bell\\x07\\x08\\x09\\x0a\\x0d\\x7f"},
                          Case{"M\xc3\xbcller \x9b", "M\\xc3\\xbcller \\x9b"},
                          Case{std::string("nul\0", 4), "nul\\x00"}})
        EXPECT_EQ(pakt::PrintableName(c.name), c.shown) << c.shown;
}
