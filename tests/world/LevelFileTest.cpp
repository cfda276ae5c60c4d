/*
 * Checks that a level survives a save and a load, and that a damaged, wrong or oversized level is
 * refused with the expected text and leaves its lists empty. Most tests write a level as plain
 * section text, let LevelFile add header and checksum, and pass it to Load, which runs a
 * FileManager over the containers the fixture inherits. The archive tests instead pack a file into
 * Data/Levels.qrn and go through LoadFromArchive. Both loaders turn a ResourceException into its
 * description, with "" for success, so a test compares one string and then looks at the
 * containers. Two tables hold the refusals: one body per broken rule, and one body builder per
 * size bound.
 */
#include "world/FileManager.h"

#include "pakt/Archive.h"
#include "pakt/TempFolder.h"
#include "ruk/token_container.h"
#include "support/LevelParts.h"
#include "world/Enemy.h"
#include "world/Globals.h"
#include "world/Item.h"
#include "world/LevelLimits.h"
#include "world/Lift.h"
#include "world/RecordConventions.h"
#include "world/ResourceException.h"
#include "world/Scenery.h"
#include "world/Tilemap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

namespace
{
// These texts carry the numbers 9 and 1 that Load and LoadFromArchive pass on, so both must change
// together. The bare text is what a test expects when the error gives no reason; the two below add
// the reason on a line of its own.
const std::string Name = "Failed to load level 9-1";
const std::string InvalidData = Name + "\n   Invalid data";
const std::string WrongChecksum = Name + "\n   Incorrect checksum.";

// The tokens of one data line "{a; b; c}".
ruk::token_container Tokens(const std::string& line)
{
    // The outer characters are cut off unchecked and the rest is split at "; " exactly, so "{60;
    // 20; 1}" gives "60", "20" and "1". A ";" without a following space stays inside its token.
    ruk::token_container tokens;
    const std::string inner = line.substr(1, line.size() - 2);
    std::size_t start = 0;
    // Without this return, "{}" would give one empty token instead of none, and the checksum would
    // be taken over that token.
    if (inner.empty())
        return tokens;
    while (true)
    {
        const std::size_t separator = inner.find("; ", start);
        // After the last separator find returns npos, and npos - start is still longer than what
        // is left, so substr stops at the end of the text and the last token comes out whole.
        tokens << inner.substr(start, separator - start);
        if (separator == std::string::npos)
            break;
        start = separator + 2;
    }
    return tokens;
}

// A level file of the given sections ("name" then its data lines, a blank
// line between sections), closed by the checksum its records need.
std::string LevelFile(const std::string& body, bool sign = true)
{
    std::ostringstream file;
    file << "..:: Quarn Levelfile (Version 2.3.3) ::..\n";
    // The running value is carried from record to record, so the checksum depends on the records'
    // order as well as their tokens. Section names are not part of it.
    unsigned long running = FileManagerDetail::ChecksumStart;
    std::istringstream lines(body);
    std::string line;
    while (std::getline(lines, line))
    {
        if (line.empty())
            continue;
        // The first character alone decides: "{" makes a data line, anything else becomes a
        // section heading with its own blank line before it. Blank lines in the body are skipped,
        // so they change neither the file nor the checksum.
        if (line[0] == '{')
        {
            Hash(running, Tokens(line));
            file << line << "\n";
        }
        else
            file << "\n.: " << line << " :.\n";
    }
    // Without the signature the file ends after its last record, which lets a test add a checksum
    // section of its own or leave it out.
    if (sign)
        file << "\n.: Checksum :.\n{" << running << "}\n";
    return file.str();
}

// Each test works in a temporary folder of its own as the current directory, because the level and
// archive paths used here are relative. The containers named in the tests, such as map, enemies
// and lifts, come from LevelParts.
class LevelFileTest : public ::testing::Test, protected testsupport::LevelParts
{
protected:
    // The old directory is stored before the switch. The destructor switches back in its body,
    // which runs before the members are destroyed, so the process has left the folder by the time
    // the folder member goes.
    LevelFileTest() : previous(boost::filesystem::current_path()) { boost::filesystem::current_path(folder.Path()); }
    ~LevelFileTest() override { boost::filesystem::current_path(previous); }

    // "" on success, else the description of the load error.
    std::string Load(const std::string& text)
    {
        // Every call makes a new manager, but the containers stay, so a test can load twice and
        // see what the second load did to the results of the first.
        FileManager manager = Manager();
        try
        {
            manager.LoadMapFromMemory(9, 1, text.data(), text.size());
        }
        catch (const ResourceException& error)
        {
            // These are EXPECTs, so the description is still returned when one fails. An exception
            // of another type is not caught here and fails the test.
            EXPECT_TRUE(error.IsRepairable());
            EXPECT_EQ(error.GetAdditionalInfo(), "");
            return error.GetDescription();
        }
        return "";
    }

    // Reads Data/Levels.qrn below the current directory, so Pack has to run first unless the
    // missing archive is the point of the test. The two extra checks on the error made in Load are
    // not made here.
    std::string LoadFromArchive()
    {
        FileManager manager = Manager();
        try
        {
            manager.LoadMap(9, 1);
        }
        catch (const ResourceException& error)
        {
            return error.GetDescription();
        }
        return "";
    }

    // The name is the path inside the archive and need not match the file on disk, which lets a
    // test store a good file under another level's name. The archive object ends with this method,
    // before the load opens the file.
    void Pack(const std::string& path, const std::string& name, const std::string& password = LevelPassword)
    {
        boost::filesystem::create_directories("Data");
        pakt::Archive archive;
        archive.Create("Data/Levels.qrn", password, true);
        archive.AddFile(path, name);
    }

    // Covers the four lists but not the map: a failed load leaves the map with a size, so tests
    // that care look at its tiles themselves.
    bool IsEmpty() const { return enemies.empty() && lifts.empty() && foreground.empty() && background.empty(); }

    TempFolder folder;
    boost::filesystem::path previous;
};

// Enemies stand before the tiles because tile records name them by index. A tile record starts
// with x, y, type and floor type (-1 for none); its sixth token counts the woken enemies, their
// indices follow, and the type's own data comes last. So "{7; 17; 0; -1; 1; 2; 0; 1}" is tile
// (7,17) waking enemies 0 and 1, and "{3; 17; 8; -1; 1; 0; 12; 5}" wakes none and targets (12,5).
const std::string SampleBody = R"(General
{60; 20; 1}
Enemies
{4; 558; 630; 1}
{11; 990; 234; 0}
Tiles
{3; 17; 8; -1; 1; 0; 12; 5}
{5; 17; 100; 2; 1; 0}
{7; 17; 0; -1; 1; 2; 0; 1}
{9; 16; 23; -1; 1; 0; Mind^the gap}
{10; 16; 1; -1; 1; 0; 3}
Lifts
{1; 360; 540; 0; -144; 144; 0}
Foreground Scenery
{12; 400; 610; 1}
)";

// Builds a level with something in every part that a save has to carry, and with different counts
// in front and back (1 and 2), so that swapped scenery lists would show.
void Fill(Tilemap& map, std::list<Enemy>& enemies, std::vector<Lift>& lifts, std::vector<Scenery>& front,
          std::vector<Scenery>& back)
{
    map.Create(30, 12);
    // Row 10 gets the types 100 to 119 in turn; x = 23, for example, gives 103.
    for (unsigned x = 0; x < 30; ++x)
        map[x][10].SetType(static_cast<Tile::TileType>(100 + x % 20), TileInit::Initial);
    map[4][9].SetType(static_cast<Tile::TileType>(128), TileInit::Initial);
    map[5][9].SetType(static_cast<Tile::TileType>(170), TileInit::Initial);
    map.AddFloor({6, 10}, static_cast<Floor::FloorType>(1));
    map.AddFloor({4, 9}, static_cast<Floor::FloorType>(2));
    map.SetInterpolated({7, 10}, false);
    // The type is set before the property here and below, since which property a tile has depends
    // on its type.
    map[8][9].SetType(Tile::ItemBlock, TileInit::Initial);
    map[8][9].GetProperty<ItemProperty>().item = Item::JetpackSuit;
    map[9][9].SetType(Tile::Teleporter, TileInit::Initial);
    map[9][9].GetProperty<TargetProperty>().targets = {{20, 9}, {3, 9}};
    map[10][9].SetType(Tile::Switch, TileInit::Initial);
    map[10][9].GetProperty<TargetProperty>().targets = {{11, 9}};
    map[11][9].SetType(Tile::SwitchBlockOn, TileInit::Initial);
    map[12][9].SetType(Tile::Signpost, TileInit::Initial);
    map[12][9].GetProperty<TextProperty>().text = "Two\nlines";
    map[13][9].SetType(Tile::ActiveCheckpoint, TileInit::Initial);
    // Two border tiles for the two cases of the save: (0,0) wakes an enemy further down and is
    // stored, (1,0) wakes none and is left out.
    map[0][0].SetType(Tile::Border, TileInit::Initial);
    map[1][0].SetType(Tile::Border, TileInit::Initial);

    enemies.emplace_back(static_cast<Enemy::EnemyType>(3), sf::Vector2f(100.5f, 300.25f), true);
    enemies.emplace_back(Enemy::FallingObj, sf::Vector2f(500.f, 90.f), false);
    enemies.emplace_back(static_cast<Enemy::EnemyType>(18), sf::Vector2f(700.f, 200.f), false);
    // The map is given the enemies' addresses. A std::list keeps them valid while it grows, which
    // a vector would not. Tile (14,9) names the last enemy before the first, so the order of its
    // triggers differs from that of the list.
    map.AddTriggeredEnemy({14, 9}, &enemies.back());
    map.AddTriggeredEnemy({14, 9}, &enemies.front());
    map.AddTriggeredEnemy({15, 9}, &*std::next(enemies.begin()));
    map.AddTriggeredEnemy({0, 0}, &enemies.front());

    lifts.emplace_back(Lift::Looping, sf::Vector2i(378, 216));
    lifts.back().AddWaypoint({108, 0});
    lifts.back().AddWaypoint({-72, -36});
    lifts.emplace_back(Lift::Static, sf::Vector2i(600, 216));
    front.emplace_back(static_cast<Scenery::SceneryType>(42), sf::Vector2f(50.f, 60.f), false);
    back.emplace_back(static_cast<Scenery::SceneryType>(0), sf::Vector2f(1000.f, 400.f), true);
    back.emplace_back(static_cast<Scenery::SceneryType>(9), sf::Vector2f(30.f, 40.f), false);
}
} // namespace

TEST_F(LevelFileTest, SavedLevelComesBackThroughTheArchive)
{
    Tilemap savedMap;
    std::list<Enemy> savedEnemies;
    std::vector<Lift> savedLifts;
    std::vector<Scenery> savedFront;
    std::vector<Scenery> savedBack;
    short savedLandscape = 2;
    Fill(savedMap, savedEnemies, savedLifts, savedFront, savedBack);
    // SaveMap does not make this folder; without it the save fails, as a later test checks.
    boost::filesystem::create_directories("Lvl");
    // The save runs over local containers and the load over those of the fixture, so nothing
    // compared below is shared between the two.
    FileManager(savedMap, savedEnemies, savedLifts, savedFront, savedBack, savedLandscape).SaveMap(9, 1);
    Pack("Lvl/Level 9-1.txt", "Lvl/Level 9-1.txt");

    ASSERT_EQ(LoadFromArchive(), "");
    EXPECT_EQ(landscape, 2);
    ASSERT_EQ(map.GetWidth(), 30u);
    ASSERT_EQ(map.GetHeight(), 12u);
    for (unsigned x = 0; x < 30; ++x)
        for (unsigned y = 0; y < 12; ++y)
        {
            const TileCoord c{x, y};
            // The game puts the border ring back itself, so border tiles are
            // stored only when they wake enemies.
            const bool dropped = savedMap[c].GetType() == Tile::Border && !savedMap.IsTriggeringEnemies(c);
            const Tile::TileType expected = dropped ? Tile::Empty : savedMap[c].GetType();
            EXPECT_EQ(map[c].GetType(), expected) << x << "," << y;
            EXPECT_EQ(map.IsInterpolated(c), savedMap.IsInterpolated(c)) << x << "," << y;
            EXPECT_EQ(map.GetFloor(c) != nullptr, savedMap.GetFloor(c) != nullptr) << x << "," << y;
            // The EXPECT above does not stop the test when only one side has a floor, so both
            // pointers are checked before use.
            if (map.GetFloor(c) && savedMap.GetFloor(c))
            {
                EXPECT_EQ(map.GetFloor(c)->GetType(), savedMap.GetFloor(c)->GetType());
                EXPECT_EQ(map.GetFloor(c)->GetOrientation(), savedMap.GetFloor(c)->GetOrientation());
            }
            EXPECT_EQ(map.GetNbTriggeredEnemies(c), savedMap.GetNbTriggeredEnemies(c)) << x << "," << y;
        }
    EXPECT_EQ(map[8][9].GetProperty<ItemProperty>().item, Item::JetpackSuit);
    EXPECT_EQ(map[9][9].GetProperty<TargetProperty>().targets, savedMap[9][9].GetProperty<TargetProperty>().targets);
    EXPECT_EQ(map[10][9].GetProperty<TargetProperty>().targets.size(), 1u);
    EXPECT_EQ(map[12][9].GetProperty<TextProperty>().text, "Two\nlines");

    // The loop below steps through the saved list alongside the loaded one, so a difference in
    // size must end the test here, before the second iterator can run past its end.
    ASSERT_EQ(enemies.size(), 3u);
    auto saved = savedEnemies.begin();
    std::vector<const Enemy*> loaded;
    for (const Enemy& enemy : enemies)
    {
        EXPECT_EQ(enemy.GetType(), saved->GetType());
        EXPECT_EQ(enemy.GetPosition(), saved->GetPosition());
        EXPECT_EQ(enemy.LooksRight(), saved->LooksRight());
        loaded.push_back(&enemy);
        ++saved;
    }
    // The triggers name the enemies at the same positions of the loaded list.
    EXPECT_TRUE(map.IsTriggeringEnemies({0, 0}));
    // Either order of the two enemies is accepted; how many there are was compared tile by tile
    // above.
    for (auto it = map.GetTriggeredItr({14, 9}); it.in_range(); ++it)
        EXPECT_TRUE(*it == loaded[0] || *it == loaded[2]);
    EXPECT_EQ(*map.GetTriggeredItr({15, 9}), loaded[1]);

    ASSERT_EQ(lifts.size(), 2u);
    EXPECT_EQ(lifts[0].GetType(), Lift::Looping);
    EXPECT_EQ(lifts[0].GetOriginalPosition(), sf::Vector2i(378, 216));
    std::vector<sf::Vector2i> steps;
    for (auto it = lifts[0].GetWaypointItr(); it.in_range(); ++it)
        steps.push_back(*it);
    EXPECT_EQ(steps, (std::vector<sf::Vector2i>{{108, 0}, {-72, -36}}));
    EXPECT_EQ(lifts[1].GetNbWaypoints(), 0u);
    ASSERT_EQ(foreground.size(), 1u);
    EXPECT_EQ(foreground[0].GetType(), 42);
    EXPECT_FALSE(foreground[0].LooksRight());
    ASSERT_EQ(background.size(), 2u);
    EXPECT_EQ(background[1].GetPosition(), sf::Vector2f(30.f, 40.f));
}

TEST_F(LevelFileTest, SampleLevelReads)
{
    ASSERT_EQ(Load(LevelFile(SampleBody)), "");
    EXPECT_EQ(map.GetWidth(), 60u);
    EXPECT_EQ(landscape, 1);
    EXPECT_EQ(enemies.size(), 2u);
    // The expected values follow from the records of SampleBody: "^" in a signpost's text is read
    // as a line break, and the four tokens after the lift's kind and position make two waypoints.
    EXPECT_EQ(map[3][17].GetProperty<TargetProperty>().targets, (std::set<TileCoord, CompareTileCoords>{{12, 5}}));
    EXPECT_EQ(map.GetNbTriggeredEnemies({7, 17}), 2u);
    EXPECT_EQ(map[9][16].GetProperty<TextProperty>().text, "Mind\nthe gap");
    EXPECT_EQ(map[10][16].GetProperty<ItemProperty>().item, Item::Rocket);
    EXPECT_EQ(lifts.at(0).GetNbWaypoints(), 2u);
    EXPECT_EQ(foreground.size(), 1u);
}

TEST_F(LevelFileTest, SectionOrderAndWhatFollowsTheChecksum)
{
    // Lifts before the enemies, no scenery, and a section after the checksum
    // that is neither read nor folded.
    const std::string body = "General\n{20; 10; 0}\nLifts\n{3; 100; 100}\nEnemies\n{0; 50; 50; 0}\n"
                             "Tiles\n{2; 3; 0; -1; 1; 1; 0}\n";
    // A "Bonus" section before the checksum is refused in the table below, so success here shows
    // that reading stops at the checksum.
    EXPECT_EQ(Load(LevelFile(body) + "\n.: Bonus :.\n{x}\n"), "");
    EXPECT_EQ(lifts.size(), 1u);
    EXPECT_EQ(map.GetNbTriggeredEnemies({2, 3}), 1u);
    // An empty tile section gives empty tiles; a missing one no more than that.
    EXPECT_EQ(Load(LevelFile("General\n{6; 7; 2}\nTiles\n")), "");
    EXPECT_EQ(map.GetHeight(), 7u);
    // The load before this one left a lift and an enemy in the same lists, so this also shows that
    // a new load drops the old contents.
    EXPECT_TRUE(IsEmpty());
}

TEST_F(LevelFileTest, EditedTokenFailsTheChecksum)
{
    const std::string file = LevelFile(SampleBody);
    // Each new value would be valid in itself, so the checksum that was not renewed is what
    // refuses the file.
    const std::pair<std::string, std::string> edits[] = {
        {"{60; 20; 1}", "{60; 20; 2}"},
        {"{4; 558; 630; 1}", "{4; 558; 631; 1}"},
        {"{9; 16; 23; -1; 1; 0; Mind^the gap}", "{9; 16; 23; -1; 1; 0; Mind^the gaps}"}};
    for (const auto& edit : edits)
    {
        std::string edited = file;
        edited.replace(edited.find(edit.first), edit.first.size(), edit.second);
        EXPECT_EQ(Load(edited), WrongChecksum) << edit.second;
        EXPECT_TRUE(IsEmpty());
    }
    // The same value written otherwise is another text, so another checksum.
    std::string padded = file;
    // 11 is the length of "{60; 20; 1}". The width still reads as 60, but the checksum is taken
    // over the characters of the token.
    padded.replace(padded.find("{60; 20; 1}"), 11, "{060; 20; 1}");
    EXPECT_EQ(Load(padded), WrongChecksum);
    EXPECT_EQ(Load(LevelFile(SampleBody, false)), WrongChecksum);
}

TEST_F(LevelFileTest, TheLargestSizeAndTheLastFloorTypeAreAccepted)
{
    using namespace LevelLimits;
    // An integer division, so the equality below also needs MaxMapTiles to be a multiple of
    // MaxMapSize.
    const long widest = MaxMapTiles / MaxMapSize;
    ASSERT_EQ(Load(LevelFile("General\n{" + std::to_string(MaxMapSize) + "; " + std::to_string(widest) + "; 1}\n")), "");
    EXPECT_EQ(map.GetWidth() * map.GetHeight(), static_cast<unsigned>(MaxMapTiles));
    ASSERT_EQ(Load(LevelFile("General\n{5; 5; 1}\nTiles\n{1; 2; 100; 5; 1; 0}\n")), "");
    ASSERT_NE(map.GetFloor({1, 2}), nullptr);
    EXPECT_EQ(map.GetFloor({1, 2})->GetType(), FloorDetail::NbFloorTypes - 1);
}

// The body goes through LevelFile and so gets a matching checksum; the refusal has to come from
// the content. The what text becomes the test's name and must stay unique once its punctuation is
// replaced.
struct Refusal
{
    const char* what;
    std::string body;
};

class LevelRefusalTest : public LevelFileTest, public ::testing::WithParamInterface<Refusal>
{
};

TEST_P(LevelRefusalTest, RefusedAsInvalidData)
{
    EXPECT_EQ(Load(LevelFile(GetParam().body)), InvalidData);
    EXPECT_TRUE(IsEmpty());
    // The map is walked at whatever size it has after the failure, as some bodies are refused
    // before a size is read and others after it. No tile read before the bad record may remain.
    for (unsigned x = 0; x < map.GetWidth(); ++x)
        for (unsigned y = 0; y < map.GetHeight(); ++y)
            ASSERT_EQ(map[x][y].GetType(), Tile::Empty);
}

// A map of 20 by 10 tiles of 36 pixels is 720 by 360 pixels, so the table's 721 and 361 lie just
// outside it, as do column 20 and row 10.
const std::string G = "General\n{20; 10; 1}\n";

INSTANTIATE_TEST_SUITE_P(
    Table, LevelRefusalTest,
    ::testing::Values(
        Refusal{"unknown section", G + "Bonus\n{1}\n"},
        Refusal{"no general section", "Tiles\n{1; 1; 100; -1; 1; 0}\n"},
        Refusal{"general after the tiles", "Tiles\n{1; 1; 100; -1; 1; 0}\n" + G},
        Refusal{"general after the enemies", "Enemies\n{0; 50; 50; 0}\n" + G},
        Refusal{"two general sections", G + G},
        Refusal{"two general records", "General\n{20; 10; 1}\n{20; 10; 1}\n"},
        Refusal{"empty general section", "General\nTiles\n"},
        Refusal{"too narrow", "General\n{4; 10; 1}\n"},
        Refusal{"too low", "General\n{10; 4; 1}\n"},
        Refusal{"negative width", "General\n{-20; 10; 1}\n"},
        Refusal{"too high", "General\n{10; 2001; 1}\n"},
        Refusal{"too many tiles", "General\n{2000; 2001; 1}\n"},
        Refusal{"more tiles than a checkpoint copies in time", "General\n{2000; 51; 1}\n"},
        Refusal{"landscape 3", "General\n{20; 10; 3}\n"},
        Refusal{"landscape -1", "General\n{20; 10; -1}\n"},
        Refusal{"enemy kind 19", G + "Enemies\n{19; 50; 50; 0}\n"},
        Refusal{"enemy kind -1", G + "Enemies\n{-1; 50; 50; 0}\n"},
        Refusal{"enemy right of the map", G + "Enemies\n{0; 721; 50; 0}\n"},
        Refusal{"enemy above the map", G + "Enemies\n{0; 50; -0.5; 0}\n"},
        Refusal{"enemy far away", G + "Enemies\n{0; 1e38; 50; 0}\n"},
        Refusal{"enemy not a number", G + "Enemies\n{0; nan; 50; 0}\n"},
        Refusal{"index without enemies", G + "Tiles\n{1; 1; 0; -1; 1; 1; 0}\n"},
        Refusal{"index past the enemies", G + "Enemies\n{0; 50; 50; 0}\nTiles\n{1; 1; 0; -1; 1; 1; 1}\n"},
        Refusal{"negative index", G + "Enemies\n{0; 50; 50; 0}\nTiles\n{1; 1; 0; -1; 1; 1; -1}\n"},
        Refusal{"enemies after the tiles", G + "Tiles\n{1; 1; 0; -1; 1; 1; 0}\nEnemies\n{0; 50; 50; 0}\n"},
        Refusal{"tile type 25", G + "Tiles\n{1; 1; 25; -1; 1; 0}\n"},
        Refusal{"tile type 126", G + "Tiles\n{1; 1; 126; -1; 1; 0}\n"},
        Refusal{"tile type 241", G + "Tiles\n{1; 1; 241; -1; 1; 0}\n"},
        Refusal{"tile type -1", G + "Tiles\n{1; 1; -1; -1; 1; 0}\n"},
        Refusal{"floor type -2", G + "Tiles\n{1; 1; 100; -2; 1; 0}\n"},
        Refusal{"floor type 6, a row the floor picture lacks", G + "Tiles\n{1; 1; 100; 6; 1; 0}\n"},
        Refusal{"floor type 256", G + "Tiles\n{1; 1; 100; 256; 1; 0}\n"},
        Refusal{"item 12", G + "Tiles\n{1; 1; 1; -1; 1; 0; 12}\n"},
        Refusal{"item -1", G + "Tiles\n{1; 1; 1; -1; 1; 0; -1}\n"},
        Refusal{"teleporter without target", G + "Tiles\n{1; 1; 8; -1; 1; 0}\n"},
        Refusal{"teleporter target outside", G + "Tiles\n{1; 1; 8; -1; 1; 0; 20; 5}\n"},
        Refusal{"teleporter target below", G + "Tiles\n{1; 1; 8; -1; 1; 0; 5; 10}\n"},
        Refusal{"odd target list", G + "Tiles\n{1; 1; 8; -1; 1; 0; 5; 5; 6}\n"},
        Refusal{"switch target outside", G + "Tiles\n{1; 1; 9; -1; 1; 0; 3; 12}\n"},
        Refusal{"switch lists itself", G + "Tiles\n{1; 1; 9; -1; 1; 0; 3; 3; 1; 1}\n"},
        Refusal{"pressed switch lists itself", G + "Tiles\n{4; 2; 10; -1; 1; 0; 4; 2}\n"},
        Refusal{"lift kind 4", G + "Lifts\n{4; 100; 100; 36; 0}\n"},
        Refusal{"lift kind -1", G + "Lifts\n{-1; 100; 100}\n"},
        Refusal{"zero waypoint", G + "Lifts\n{1; 100; 100; 0; 0}\n"},
        Refusal{"off-grid waypoint", G + "Lifts\n{1; 100; 100; 100; 0}\n"},
        Refusal{"off-grid diagonal", G + "Lifts\n{1; 100; 100; 3; 3}\n"},
        Refusal{"waypoint longer than the map", G + "Lifts\n{1; 100; 100; 3000; 0}\n"},
        Refusal{"odd waypoint tokens", G + "Lifts\n{1; 100; 100; 36}\n"},
        Refusal{"lift outside the map", G + "Lifts\n{3; 100; 2000000}\n"},
        Refusal{"scenery kind 43", G + "Foreground Scenery\n{43; 50; 50; 0}\n"},
        Refusal{"background scenery kind -1", G + "Background Scenery\n{-1; 50; 50; 0}\n"},
        Refusal{"scenery outside the map", G + "Background Scenery\n{0; 50; 361; 0}\n"},
        Refusal{"too few tokens", G + "Enemies\n{0; 50; 50}\n"},
        Refusal{"a token that does not parse", G + "Tiles\n{1; one; 100; -1; 1; 0}\n"}),
    [](const ::testing::TestParamInfo<Refusal>& info) {
        // GoogleTest takes letters, digits and underscores in such names, so "enemy kind -1"
        // becomes "enemy_kind__1". The cast is needed because isalnum is undefined for negative
        // char values.
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST_F(LevelFileTest, EmptyChecksumSectionIsInvalid)
{
    // A checksum section without a record counts as invalid data, while a file without the section
    // fails as a wrong checksum.
    EXPECT_EQ(Load(LevelFile(G, false) + "\n.: Checksum :.\n"), InvalidData);
}

TEST_F(LevelFileTest, TileOutsideTheMapFailsTheLevel)
{
    // Column 20 is the first outside a map 20 wide. A tile position off the map gives the bare
    // text, unlike the other bad values, which add "Invalid data".
    EXPECT_EQ(Load(LevelFile(G + "Tiles\n{20; 1; 100; -1; 1; 0}\n")), Name);
    EXPECT_EQ(Load(LevelFile(G + "Tiles\n{-1; 1; 100; -1; 1; 0}\n")), Name);
    EXPECT_EQ(Load("no level at all"), InvalidData);
}

TEST_F(LevelFileTest, ArchiveFailuresNameOnlyTheLevel)
{
    EXPECT_EQ(LoadFromArchive(), Name); // no archive
    WriteBytes("level.txt", LevelFile(SampleBody));
    Pack("level.txt", "Lvl/Level 9-2.txt");
    EXPECT_EQ(LoadFromArchive(), Name); // the archive holds no such level
    Pack("level.txt", "Lvl/Level 9-1.txt", "OtherPass");
    EXPECT_EQ(LoadFromArchive(), Name); // another password
    Pack("level.txt", "Lvl/Level 9-1.txt");
    // The same file loads once name and password fit, so the failures above came from those and
    // not from its content.
    EXPECT_EQ(LoadFromArchive(), "");

    // An element beyond the size cap is not read at all.
    WriteBytes("huge.txt", std::string(FileManagerDetail::MaxLevelSize + 1, ' '));
    Pack("huge.txt", "Lvl/Level 9-1.txt");
    EXPECT_EQ(LoadFromArchive(), Name);
    // The successful load above had filled the lists, so this shows that a failure in the archive
    // empties them too.
    EXPECT_TRUE(IsEmpty());
}

TEST_F(LevelFileTest, FailedLoadEmptiesAndFailedSaveKeepsTheContainers)
{
    ASSERT_EQ(Load(LevelFile(SampleBody)), "");
    // The added record comes last, so everything before it has been read by the time kind 99 is
    // refused.
    EXPECT_EQ(Load(LevelFile(SampleBody + "Background Scenery\n{99; 1; 1; 0}\n")), InvalidData);
    EXPECT_TRUE(IsEmpty());
    // The map keeps the size it had when the failure came.
    EXPECT_EQ(map.GetWidth(), 60u);

    ASSERT_EQ(Load(LevelFile(SampleBody)), "");
    // No Lvl folder to write into.
    try
    {
        Manager().SaveMap(9, 1);
        FAIL() << "the save should fail";
    }
    catch (const ResourceException& error)
    {
        EXPECT_EQ(error.GetDescription(), "Failed to save level 9-1");
    }
    EXPECT_EQ(enemies.size(), 2u);
    EXPECT_EQ(lifts.size(), 1u);
    EXPECT_EQ(map[3][17].GetType(), Tile::Teleporter);
}

TEST_F(LevelFileTest, SavedFileHasTheDocumentedLayout)
{
    ASSERT_EQ(Load(LevelFile(SampleBody)), "");
    boost::filesystem::create_directories("Lvl");
    Manager().SaveMap(9, 1);
    const std::string saved = ReadBytes("Lvl/Level 9-1.txt");
    // Written as read, so the same checksum (no scenery of the background:
    // that section is left out).
    EXPECT_EQ(saved, LevelFile(SampleBody));
}

namespace
{
// A level's body holding count of one part, everything else small, on a map
// of 100 by 50 tiles (3600 by 1800 pixels).
using BodyOf = std::function<std::string(unsigned long count)>;

std::string Repeat(unsigned long count, const std::function<std::string(unsigned long)>& record)
{
    std::string lines;
    for (unsigned long i = 0; i < count; ++i)
        lines += record(i) + "\n";
    return lines;
}

const std::string Wide = "General\n{100; 50; 1}\n";

std::string Enemies(unsigned long count)
{
    return "Enemies\n" + Repeat(count, [](unsigned long) { return "{0; 50; 50; 0}"; });
}

// Cell i of the map's inside, column by column.
std::string Cell(unsigned long i)
{
    // A column holds 46 cells, rows 2 to 47: i = 45 gives "2; 47" and i = 46 gives "3; 2". On the
    // map 100 wide, i has to stay below 98 * 46 = 4508. Column 1 stays free for the teleporters
    // that use these cells as targets.
    return std::to_string(2 + i / 46) + "; " + std::to_string(2 + i % 46);
}

// A tile of the given type and tail at every one of count cells.
std::string Tiles(unsigned long count, const std::string& type, const std::string& tail = "")
{
    // The tail is put in as it stands and so has to begin with "; ".
    return "Tiles\n" + Repeat(count, [&](unsigned long i) { return "{" + Cell(i) + "; " + type + "; -1; 1; 0" + tail + "}"; });
}

// Tile records that wake count enemies in all, as many to a tile as one tile may wake.
std::string WakeEntries(unsigned long count)
{
    // Fills one tile after another and gives the rest to the last: with 8 to a tile, a count of 20
    // would make tiles of 8, 8 and 4. The indices start at 0 again on each tile, so perTile
    // enemies are enough and the bound per tile is not passed.
    const unsigned long perTile = LevelLimits::Bound(LevelLimits::WokenPerTile);
    std::string records;
    for (unsigned long tile = 0; tile * perTile < count; ++tile)
    {
        const unsigned long woken = std::min(perTile, count - tile * perTile);
        records += "{" + Cell(tile) + "; 0; -1; 1; " + std::to_string(woken);
        for (unsigned long i = 0; i < woken; ++i)
            records += "; " + std::to_string(i);
        records += "}\n";
    }
    return Enemies(perTile) + "Tiles\n" + records;
}

// count targets for a teleporter at (1, 1).
std::string Targets(unsigned long count)
{
    std::string tail;
    for (unsigned long i = 0; i < count; ++i)
        tail += "; " + Cell(i);
    return tail;
}

// The body builder is called with the bound and with one more, and should let just its own part
// grow; otherwise another part's refusal could come first.
struct Bounded
{
    LevelLimits::Part part;
    BodyOf body;
};

class LevelBoundTest : public LevelFileTest, public ::testing::WithParamInterface<Bounded>
{
};

TEST_P(LevelBoundTest, TheBoundIsAcceptedAndOneMoreRefusedWithItsText)
{
    const LevelLimits::Part part = GetParam().part;
    const unsigned long bound = LevelLimits::Bound(part);
    EXPECT_EQ(Load(LevelFile(Wide + GetParam().body(bound))), "") << LevelLimits::Text(part);
    // The full text is compared, so a refusal for a different part fails the test as well.
    EXPECT_EQ(Load(LevelFile(Wide + GetParam().body(bound + 1))),
              Name + "\n   The level holds too much: " + LevelLimits::Text(part));
    EXPECT_TRUE(IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, LevelBoundTest,
    ::testing::Values(
        Bounded{LevelLimits::Enemies, Enemies},
        Bounded{LevelLimits::WokenPerTile,
                [](unsigned long count) {
                    // The level lists count enemies so that each index up to count - 1 exists; an
                    // index past them would be refused as invalid data.
                    std::string indices;
                    for (unsigned long i = 0; i < count; ++i)
                        indices += "; " + std::to_string(i);
                    return Enemies(count) + "Tiles\n{5; 5; 0; -1; 1; " + std::to_string(count) + indices + "}\n";
                }},
        // The same tile read twice wakes what both records name.
        Bounded{LevelLimits::WokenPerTile,
                [](unsigned long count) {
                    return Enemies(count) + "Tiles\n" + Repeat(count, [](unsigned long i) {
                               return "{5; 5; 0; -1; 1; 1; " + std::to_string(i) + "}";
                           });
                }},
        Bounded{LevelLimits::WakeEntries, WakeEntries},
        Bounded{LevelLimits::Lifts,
                [](unsigned long count) { return "Lifts\n" + Repeat(count, [](unsigned long) { return "{3; 100; 100}"; }); }},
        Bounded{LevelLimits::Waypoints,
                [](unsigned long count) {
                    // The steps alternate between 36 right and 36 left, so the lift goes from 360
                    // to 396 and back and stays on the map however many waypoints there are.
                    std::string steps;
                    for (unsigned long i = 0; i < count; ++i)
                        steps += i % 2 ? "; -36; 0" : "; 36; 0";
                    return "Lifts\n{1; 360; 360" + steps + "}\n";
                }},
        Bounded{LevelLimits::Sceneries,
                [](unsigned long count) {
                    // The bound is on both scenery lists together: a count of 7 would put 3 in
                    // front and 4 behind.
                    const unsigned long front = count / 2;
                    return "Foreground Scenery\n" + Repeat(front, [](unsigned long) { return "{0; 50; 50; 0}"; }) +
                           "Background Scenery\n" + Repeat(count - front, [](unsigned long) { return "{1; 50; 50; 1}"; });
                }},
        // Trampolines keep a frame of their own.
        Bounded{LevelLimits::SpecialTiles, [](unsigned long count) { return Tiles(count, "13"); }},
        Bounded{LevelLimits::ItemBlocks, [](unsigned long count) { return Tiles(count, "1", "; 0"); }},
        Bounded{LevelLimits::TargetsPerTile,
                [](unsigned long count) { return "Tiles\n{1; 1; 8; -1; 1; 0" + Targets(count) + "}\n"; }},
        Bounded{LevelLimits::Targets,
                [](unsigned long count) {
                    // The targets are spread over teleporters at (1,2), (1,3) and so on, each
                    // filled up to its own bound, so that the total is what goes over.
                    const unsigned long most = LevelLimits::Bound(LevelLimits::TargetsPerTile);
                    std::string records;
                    for (unsigned long tile = 0; tile * most < count; ++tile)
                        records += "{1; " + std::to_string(2 + tile) + "; 8; -1; 1; 0" +
                                   Targets(std::min(most, count - tile * most)) + "}\n";
                    return "Tiles\n" + records;
                }},
        Bounded{LevelLimits::TextLength,
                [](unsigned long count) { return "Tiles\n{1; 1; 23; -1; 1; 0; " + std::string(count, 'a') + "}\n"; }}),
    [](const ::testing::TestParamInfo<Bounded>& info) {
        // Some parts appear twice in the table, so the index is needed to keep the names apart.
        return "Part" + std::to_string(info.param.part) + "_" + std::to_string(info.index);
    });

TEST(LevelLimitsTest, EveryPartHasABoundAndASentence)
{
    for (int part = 0; part < LevelLimits::NbParts; ++part)
    {
        const auto which = static_cast<LevelLimits::Part>(part);
        const std::string text = LevelLimits::Text(which);
        EXPECT_GT(LevelLimits::Bound(which), 0u);
        // The space after the number makes it match as a whole: a bound of 64 is not found in "at
        // most 640 ".
        EXPECT_NE(text.find("at most " + std::to_string(LevelLimits::Bound(which)) + " "), std::string::npos) << text;
        // The bound itself still counts as within; the first refused count is one more.
        EXPECT_TRUE(LevelLimits::IsWithin(which, LevelLimits::Bound(which)));
        EXPECT_FALSE(LevelLimits::IsWithin(which, LevelLimits::Bound(which) + 1));
    }
}
} // namespace
