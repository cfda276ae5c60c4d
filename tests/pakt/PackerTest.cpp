/*
 * Runs the packing program as a child process and checks its exit status, its exact output and the
 * files it leaves. Command lines go through a shell, and the archives are read back with the
 * program itself or with the library, so that each side checks the other. Status 0 means success,
 * 1 a refused or failed task and 2 a mistake in the command line. The last test starts no program
 * and reads a sample archive instead. Nothing here is compiled unless PAKT_TOOL, the path of the
 * program, is defined.
 */
#ifdef PAKT_TOOL

#include "TempFolder.h"

#include "BuildSettings.h"
#include "pakt/Archive.h"

#include <boost/filesystem.hpp>
#include <cstdio>
#include <sys/stat.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <string>

namespace fs = boost::filesystem;

namespace
{
// The status is the exit code, or -1 when the command could not be started or did not exit
// normally. The output holds both output streams in one text.
struct ToolRun
{
    int status;
    std::string output;
};

// The arguments are shell text, so callers must quote paths and passwords with spaces. Standard
// error is joined to standard output, which lets a test compare error messages and lets an empty
// output prove that the program wrote to neither.
ToolRun RunTool(const std::string& arguments)
{
    const std::string command = std::string("'") + PAKT_TOOL + "' " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ToolRun run{-1, ""};
    if (!pipe)
        return run;
    char buffer[256];
    std::size_t got;
    // Reads until the program closes its end, since closing the pipe earlier could cut the output
    // off. Appending by length keeps zero bytes, and output longer than the buffer arrives in
    // several rounds.
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.output.append(buffer, got);
    const int status = pclose(pipe);
    // pclose returns a wait status, not the exit code, and WEXITSTATUS has a meaning only if the
    // process exited normally.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Single quotes keep the shell from splitting or expanding the path. The path must not contain a
// single quote, which would end the quoting early.
std::string Quoted(const std::string& path)
{
    return "'" + path + "'";
}

// Every file below folder by its relative name, with its bytes.
std::map<std::string, std::string> Tree(const fs::path& folder)
{
    // The map orders the names, so two trees compare equal whatever order the iterator gives.
    // Folders get no entry, so an empty folder does not count in a comparison.
    std::map<std::string, std::string> files;
    for (fs::recursive_directory_iterator it(folder), end; it != end; ++it)
        if (fs::is_regular_file(it->path()))
            files[it->path().lexically_relative(folder).generic_string()] = ReadBytes(it->path().string());
    return files;
}

// The names in folder that begin with prefix.
std::vector<std::string> NamesBeginningWith(const fs::path& folder, const std::string& prefix)
{
    std::vector<std::string> names;
    // Searching backwards from position 0 can match only at the start of the name. Names inside
    // subfolders are not looked at.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind(prefix, 0) == 0)
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class PackerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string binary;
        // All 256 byte values, among them zero and both line break characters, would show any
        // handling as text. The file holds them twice, hence the 512 bytes in the listing below.
        for (int i = 0; i < 256; ++i)
            binary += static_cast<char>(i);
        WriteBytes(folder / "tree/Gfx/Player.png", binary + binary);
        // The name has a space and the text has both kinds of line break: 4 + 2 + 4 + 1 = 11
        // bytes.
        WriteBytes(folder / "tree/Gfx/Sub/Deep Name.txt", "line\r\nline\n");
        WriteBytes(folder / "tree/Music/Empty.ogg", "");
        WriteBytes(folder / "tree/Brlnsdb.ttf", std::string(10000, 'f'));
    }

    TempFolder folder;
};
}

TEST_F(PackerTest, RoundTripsAFolderTreeByteForByteWithAndWithoutPassword)
{
    WriteBytes(folder / "pw.txt", "Secret-Words\n");
    // The round without a password comes last and leaves tree.qrn in the state that the checks
    // after the loop start from.
    for (const std::string& password : {"--password-file " + Quoted(folder / "pw.txt"), std::string()})
    {
        const std::string archive = folder / "tree.qrn";
        const std::string out = folder / "out";
        // Removes the files of the round before, so the comparison below sees only what this round
        // extracted.
        fs::remove_all(out);
        ToolRun created = RunTool("create --force " + password + " " + Quoted(archive) + " " + Quoted(folder / "tree"));
        ASSERT_EQ(created.status, 0) << created.output;
        EXPECT_EQ(created.output, "");
        ToolRun extracted = RunTool("extract " + password + " " + Quoted(archive) + " " + Quoted(out));
        ASSERT_EQ(extracted.status, 0) << extracted.output;
        EXPECT_EQ(Tree(out), Tree(folder / "tree")) << password;

        ToolRun listed = RunTool("list " + password + " " + Quoted(archive));
        EXPECT_EQ(listed.status, 0);
        // The elements are listed in byte order of their names, with paths relative to the packed
        // folder.
        EXPECT_EQ(listed.output,
                  "10000\tBrlnsdb.ttf\n512\tGfx/Player.png\n11\tGfx/Sub/Deep Name.txt\n0\tMusic/Empty.ogg\n");
    }

    // The password file's line break is not part of the password.
    pakt::Archive archive;
    // The same object goes on to open tree.qrn twice, so Open has to cope with an archive that is
    // already open.
    archive.Create(folder / "check.qrn", "", true);
    EXPECT_NO_THROW(archive.Open(folder / "tree.qrn", ""));
    // The password file has 13 bytes, of which the first 12 are the password. Opening with just
    // those fails if the program takes the line break along.
    ToolRun withFile = RunTool("create --force --password-file " + Quoted(folder / "pw.txt") + " " +
                           Quoted(folder / "tree.qrn") + " " + Quoted(folder / "tree"));
    ASSERT_EQ(withFile.status, 0);
    EXPECT_NO_THROW(archive.Open(folder / "tree.qrn", "Secret-Words"));
}

TEST_F(PackerTest, PasswordsFromTheCommandLineEnvironmentAndBuild)
{
    const std::string archive = folder / "p.qrn";
    struct Case { std::string option; std::string password; };
    // The child process inherits this variable. It stays set for the tests that run later in the
    // same process.
    setenv("PAKT_TEST_PASSWORD", "from env", 1);
    // The build passwords come from the same settings header as in this test, so the program has
    // to be built with the same settings. The single quotes in the first option are for the shell
    // and do not belong to the password.
    for (const Case& c : {Case{"--password 'on the line'", "on the line"},
                          Case{"--password-env PAKT_TEST_PASSWORD", "from env"},
                          Case{"--build-password archive", QUARN_ARCHIVE_PASSWORD},
                          Case{"--build-password level", QUARN_LEVEL_PASSWORD}})
    {
        ToolRun created = RunTool("create --force " + c.option + " " + Quoted(archive) + " " + Quoted(folder / "tree"));
        ASSERT_EQ(created.status, 0) << c.option << created.output;
        pakt::Archive opened;
        // The program wrote the archive and the library opens it, so a password changed on its way
        // through the option would be noticed.
        EXPECT_NO_THROW(opened.Open(archive, c.password)) << c.option;
        // Errors never show the password.
        ToolRun wrong = RunTool("list --password nope " + Quoted(archive));
        EXPECT_EQ(wrong.status, 1);
        EXPECT_EQ(wrong.output, "pakt-tool: [PAKT] Wrong password\n");
    }
}

TEST_F(PackerTest, ManifestNamesFilesAndRefusesDuplicates)
{
    WriteBytes(folder / "level.txt", "level");
    // A manifest line holds the element name, a tab and the path of the file. Lines that begin
    // with # are skipped.
    WriteBytes(folder / "list.txt", "# comment\nLvl/Level 1-1.txt\t" + (folder / "level.txt") + "\n");
    const std::string archive = folder / "m.qrn";
    ToolRun created = RunTool("create --manifest " + Quoted(folder / "list.txt") + " " + Quoted(archive) + " " +
                          Quoted(folder / "tree/Music"));
    ASSERT_EQ(created.status, 0) << created.output;
    // Manifest and folder are merged and sorted: Empty.ogg comes first although the manifest was
    // given first. Its name lacks "Music/", because names start below the folder that is passed.
    EXPECT_EQ(RunTool("list " + Quoted(archive)).output, "0\tEmpty.ogg\n5\tLvl/Level 1-1.txt\n");

    ToolRun again = RunTool("create --manifest " + Quoted(folder / "list.txt") + " " + Quoted(archive));
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(again.output, "pakt-tool: Archive " + archive + " already exists and is not overridden\n");

    // The manifest gives the name that the file in tree/Music gets as well. With --force, the
    // existing archive cannot be the reason for the refusal.
    WriteBytes(folder / "twice.txt", "Empty.ogg\t" + (folder / "level.txt") + "\n");
    ToolRun twice = RunTool("create --force --manifest " + Quoted(folder / "twice.txt") + " " + Quoted(archive) + " " +
                        Quoted(folder / "tree/Music"));
    EXPECT_EQ(twice.status, 1);
    EXPECT_EQ(twice.output, "pakt-tool: Two files for the element Empty.ogg\n");
    // The archive of the failed run is not replaced, and no partial one stays.
    EXPECT_EQ(RunTool("list " + Quoted(archive)).output, "0\tEmpty.ogg\n5\tLvl/Level 1-1.txt\n");
    EXPECT_EQ(NamesBeginningWith(folder.Path(), "m.qrn"), std::vector<std::string>{"m.qrn"});
}

TEST_F(PackerTest, ManifestRefusesAnElementThatIsAlsoAFolderOfAnother)
{
    WriteBytes(folder / "level.txt", "level");
    // Each text holds two element names split by a line break, with the folder's name first or
    // last, and once one level deeper.
    for (const std::string& names : {"Lvl\nLvl/x.txt", "Lvl/x.txt\nLvl", "Lvl/Sub/x.txt\nLvl/Sub"})
    {
        std::string first = names.substr(0, names.find('\n'));
        std::string second = names.substr(names.find('\n') + 1);
        WriteBytes(folder / "list.txt", first + "\t" + (folder / "level.txt") + "\n" + second + "\t" +
                                            (folder / "level.txt") + "\n");
        const std::string archive = folder / "clash.qrn";
        ToolRun created = RunTool("create --manifest " + Quoted(folder / "list.txt") + " " + Quoted(archive));
        EXPECT_EQ(created.status, 1) << names;
        // The name that serves as a folder is always the shorter one: for "Lvl/Sub/x.txt" and
        // "Lvl/Sub" the sizes are 13 and 7, so the second is taken.
        const std::string& shorter = first.size() < second.size() ? first : second;
        const std::string& longer = first.size() < second.size() ? second : first;
        EXPECT_EQ(created.output,
                  "pakt-tool: The element " + shorter + " is also a folder of the element " + longer + "\n");
        // The prefix also matches names such as clash.qrn.partial, so a partial archive left
        // behind would be found.
        EXPECT_EQ(NamesBeginningWith(folder.Path(), "clash.qrn"), std::vector<std::string>{}) << names;
    }
}

TEST_F(PackerTest, ThePartialArchiveIsMadeNewAndNoLinkIsWrittenThrough)
{
    WriteBytes(folder / "victim.txt", "victim");
    const std::string archive = folder / "new.qrn";
    // One link waits at a name that the program might pick for its partial archive, the other at
    // the archive's own name. Both lead to the victim.
    fs::create_symlink(folder / "victim.txt", archive + ".partial");
    fs::create_symlink(folder / "victim.txt", archive);
    // Archive::Create refuses a symbolic link even when it may overwrite, whereas the program with
    // --force replaces the link.
    ToolRun created = RunTool("create --force " + Quoted(archive) + " " + Quoted(folder / "tree/Music"));
    ASSERT_EQ(created.status, 0) << created.output;
    EXPECT_EQ(ReadBytes(folder / "victim.txt"), "victim");
    // The link at the archive's name gave way to the archive itself.
    EXPECT_FALSE(fs::is_symlink(archive));
    EXPECT_EQ(RunTool("list " + Quoted(archive)).output, "0\tEmpty.ogg\n");
    // The link at new.qrn.partial is still there, and no further partial file has joined it.
    EXPECT_EQ(NamesBeginningWith(folder.Path(), "new.qrn"), (std::vector<std::string>{"new.qrn", "new.qrn.partial"}));
}

TEST_F(PackerTest, InputsThatAreNoRegularFilesAreRefusedWithoutWaiting)
{
    const std::string fifo = folder / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Already quoted here, unlike in the other tests, so the cases below must not quote it again.
    const std::string archive = Quoted(folder / "f.qrn");
    struct Case
    {
        std::string arguments;
        std::string error;
    };
    // A program that waited for the FIFO would never close its output, and RunTool would wait with
    // it. The third case names an archive that does not exist, yet the password file is reported,
    // so it is checked first.
    for (const Case& c : {Case{"create --manifest " + Quoted(fifo) + " " + archive,
                               "[PAKT] The manifest " + fifo + " is not a regular file"},
                          Case{"create --password-file " + Quoted(fifo) + " " + archive + " " + Quoted(folder / "tree"),
                               "[PAKT] The password file " + fifo + " is not a regular file"},
                          Case{"list --password-file " + Quoted(fifo) + " " + archive,
                               "[PAKT] The password file " + fifo + " is not a regular file"},
                          Case{"list " + Quoted(fifo), "[PAKT] The archive " + fifo + " is not a regular file"}})
    {
        ToolRun run = RunTool(c.arguments);
        EXPECT_EQ(run.status, 1) << c.arguments;
        EXPECT_EQ(run.output, "pakt-tool: " + c.error + "\n");
    }
    EXPECT_FALSE(fs::exists(folder / "f.qrn"));
}

TEST_F(PackerTest, ListShowsControlCharactersOfNamesAsCodes)
{
    WriteBytes(folder / "x.txt", "x");
    // The library makes this archive directly, and the block ends it before the program opens the
    // file.
    const std::string archive = folder / "names.qrn";
    {
        pakt::Archive made;
        made.Create(archive, "", true);
        made.AddFile(folder / "x.txt", "red\x1b[31m.txt");
        made.AddFile(folder / "x.txt", "bell\a\r\n\x9b\x7f");
        made.AddFile(folder / "x.txt", "M\xc3\xbcller.txt");
    }
    ToolRun listed = RunTool("list " + Quoted(archive));
    EXPECT_EQ(listed.status, 0);
    // Each element stays on one line, even the one with a line break in its name. The order is
    // that of adding, so listing itself does not sort.
    EXPECT_EQ(listed.output, "1\tred\\x1b[31m.txt\n1\tbell\\x07\\x0d\\x0a\\x9b\\x7f\n1\tM\\xc3\\xbcller.txt\n");
}

TEST_F(PackerTest, ManifestNamesFollowTheArchivesRuleForSafeNames)
{
    WriteBytes(folder / "up.txt", "up");
    // The names have, in turn, a step to the parent folder, a leading slash, a "." step and an
    // empty step.
    for (const std::string name : {"../up.txt", "/up.txt", "a/./up.txt", "a//up.txt"})
    {
        WriteBytes(folder / "list.txt", "# comment\nok.txt\t" + (folder / "up.txt") + "\n" + name + "\t" +
                                            (folder / "up.txt") + "\n");
        const std::string archive = folder / "up.qrn";
        ToolRun created = RunTool("create --manifest " + Quoted(folder / "list.txt") + " " + Quoted(archive));
        EXPECT_EQ(created.status, 1) << name;
        EXPECT_EQ(created.output,
                  "pakt-tool: Manifest " + (folder / "list.txt") + " line 3: unsafe element name " + name + "\n");
        EXPECT_FALSE(fs::exists(archive)) << name;
    }
}

TEST_F(PackerTest, FileErrorsSayWhichFileAndWhatWasBeingDone)
{
    // The program does not make the missing folder. Its message shows the archive's name as given
    // and not that of a partial file.
    const std::string missing = folder / "missing/x.qrn";
    ToolRun created = RunTool("create " + Quoted(missing) + " " + Quoted(folder / "tree"));
    EXPECT_EQ(created.status, 1);
    EXPECT_EQ(created.output, "pakt-tool: Cannot create the archive " + missing + ": No such file or directory\n");

    fs::create_directories(folder / "folder.qrn");
    // Listing opens the archive for writing as well, and the system refuses that for a folder.
    ToolRun listed = RunTool("list " + Quoted(folder / "folder.qrn"));
    EXPECT_EQ(listed.status, 1);
    EXPECT_EQ(listed.output,
              "pakt-tool: Cannot open the archive " + (folder / "folder.qrn") + " for reading and writing: Is a directory\n");

    // A folder and a missing path get the same message, since a manifest entry has to name one
    // regular file.
    for (const std::string& source : {folder / "tree", folder / "none"})
    {
        WriteBytes(folder / "list.txt", "x.txt\t" + source + "\n");
        ToolRun added = RunTool("create --manifest " + Quoted(folder / "list.txt") + " " + Quoted(folder / "x.qrn"));
        EXPECT_EQ(added.status, 1);
        EXPECT_EQ(added.output, "pakt-tool: Manifest " + (folder / "list.txt") + " line 1: " + source +
                                    " is not a regular file\n");
    }

    const std::string missingManifest = folder / "none.txt";
    ToolRun unread = RunTool("create --manifest " + Quoted(missingManifest) + " " + Quoted(folder / "y.qrn"));
    EXPECT_EQ(unread.output, "pakt-tool: Cannot read the manifest " + missingManifest + ": No such file or directory\n");
}

TEST_F(PackerTest, CommandLineMistakesPrintTheUsage)
{
    // The mistakes are a missing or unknown command, missing operands, an unknown option, one
    // operand too many and an unknown build password. They end with status 2, which sets them
    // apart from tasks that fail with 1.
    for (const std::string arguments : {"", "pack x", "list", "extract a.qrn", "create a.qrn", "list --bogus a.qrn",
                                        "list --password a b a.qrn", "create --build-password other a.qrn x"})
    {
        ToolRun run = RunTool(arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_NE(run.output.find("Usage:"), std::string::npos) << arguments;
    }
}

// Needs the sample archive to be built before the test runs, with the same build password as the
// test.
TEST(QuarnPack, BuildPacksAFolderAndNamedFilesWithTheBuildPassword)
{
    pakt::Archive archive;
    archive.Open(PAKT_SAMPLE_ARCHIVE, QUARN_ARCHIVE_PASSWORD);
    std::map<std::string, std::string> packed;
    const pakt::Element all = archive.GetElement("");
    for (const std::string& name : all.GetNames())
    {
        pakt::File file = archive.GetFile(name);
        // The string gets its full size first, because Read fills existing memory. For an empty
        // file, &bytes[0] is still valid and the size passed is 0.
        std::string bytes(static_cast<std::size_t>(file.GetSize()), '\0');
        file.Read(&bytes[0], bytes.size());
        packed[name] = bytes;
    }
    std::map<std::string, std::string> expected = Tree(PAKT_SAMPLE_FOLDER);
    // The level file lies outside the sample folder and is expected under the name it was given.
    // Comparing whole maps also fails on an element too many.
    expected["Lvl/Level 1-1.txt"] = ReadBytes(PAKT_SAMPLE_LEVEL);
    EXPECT_EQ(packed, expected);
}

#endif
