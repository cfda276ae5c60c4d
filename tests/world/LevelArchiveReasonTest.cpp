// A level that cannot be read from its archive: the error names only the
// level, as the error screen shows it, and carries the archive's reason for
// the log.
#include "world/FileManager.h"

#include "pakt/Archive.h"
#include "pakt/TempFolder.h"
#include "support/LevelParts.h"
#include "world/Globals.h"
#include "world/ResourceException.h"

#include <boost/filesystem.hpp>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace
{
class LevelArchiveReasonTest : public ::testing::Test, protected testsupport::LevelParts
{
protected:
    LevelArchiveReasonTest() : previous(boost::filesystem::current_path())
    {
        boost::filesystem::current_path(folder.Path());
        boost::filesystem::create_directories("Data");
    }
    ~LevelArchiveReasonTest() override { boost::filesystem::current_path(previous); }

    ResourceException LoadError()
    {
        FileManager manager = Manager();
        try
        {
            manager.LoadMap(9, 1);
        }
        catch (const ResourceException& error)
        {
            return error;
        }
        ADD_FAILURE() << "the level loaded";
        return ResourceException("", "", false);
    }

    TempFolder folder;
    boost::filesystem::path previous;
};
}

TEST_F(LevelArchiveReasonTest, TheArchivesReasonGoesWithTheLevelsName)
{
    struct Case
    {
        std::string what;
        std::function<void()> make;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"missing", [] {}, "Archive Data/Levels.qrn doesn't exist"},
        {"damaged", [] { WriteBytes("Data/Levels.qrn", std::string(5000, 'x')); }, "[PAKT] Wrong archive format"},
        {"another password",
         [] {
             pakt::Archive archive;
             archive.Create("Data/Levels.qrn", "another password", true);
         },
         "[PAKT] Wrong password"},
        {"a FIFO", [] { ASSERT_EQ(mkfifo("Data/Levels.qrn", 0600), 0); },
         "[PAKT] The archive Data/Levels.qrn is not a regular file"}};
    for (const Case& c : cases)
    {
        boost::filesystem::remove("Data/Levels.qrn");
        c.make();
        const ResourceException error = LoadError();
        EXPECT_EQ(error.GetDescription(), "Failed to load level 9-1") << c.what;
        EXPECT_EQ(error.GetAdditionalInfo(), "Data/Levels.qrn: " + c.reason) << c.what;
        EXPECT_TRUE(error.IsRepairable()) << c.what;
    }
}
