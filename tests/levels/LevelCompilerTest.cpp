/*
 * Feeds level sources to the level compiler and checks what comes out. Small texts go through
 * ParseLevelSource and BuildLevel, and the tests look either at the resulting LevelContents or at
 * the message and line of a LevelSourceError. Whole source files are compiled to level files,
 * packed into an archive and read back by FileManager, and the result is compared with the same
 * source built directly in memory. Loading from the archive depends on the current folder of the
 * process, which the fixture changes and restores.
 */
#include "tools/levelc/LevelBuilder.h"
#include "tools/levelc/LevelCompiler.h"
#include "tools/levelc/Schematic.h"

#include "pakt/Archive.h"
#include "pakt/TempFolder.h"
#include "world/FileManager.h"
#include "world/Globals.h"
#include "world/ResourceException.h"

#include "ruk/token_container.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <set>
#include <sstream>

namespace
{
// The folder in which Compile and FromSource look up the .qlv files named by the tests.
const std::string Sources = LEVEL_SOURCES;

// A playable 9 by 6 level; the tests change one part of it.
struct SourceText
{
    // Without a line break at its end, as Text adds it. A change must keep this to one line, since
    // RestLine counts it as one.
    std::string landscape = "landscape 1";
    std::string legend = "legend . empty\nlegend # 100\nlegend C active-checkpoint\nlegend F flag";
    // The checkpoint is at 2,2 with a block below it at 2,3, and the flag is at 6,2. Several cases
    // break just one of these conditions.
    std::vector<std::string> rows = {"#########", "#########", "##C...F##", "###....##", "#########", "#########"};
    // Each statement must end with a line break, because RestLine counts them. One statement in
    // the base text gives 4 + 3 + 6 + 1 = 14, the line after "end" on 13.
    std::string rest;

    std::string Text() const
    {
        std::string text = landscape + "\n" + legend + "\nmap\n";
        for (const std::string& row : rows)
            text += row + "\n";
        return text + "end\n" + rest;
    }
    // The line of the statement added last in rest.
    int RestLine() const { return 4 + int(std::count(legend.begin(), legend.end(), '\n')) + int(rows.size()) +
                                  int(std::count(rest.begin(), rest.end(), '\n')); }
};

// Runs both stages, so a LevelSourceError from the parser and one from the builder reach the
// caller in the same way.
LevelContents Build(const std::string& text, bool playable = true)
{
    std::istringstream input(text);
    // The name given here is the start of each message that the tests expect, as in "test.qlv:6:
    // ".
    const LevelSource source = ParseLevelSource(input, "test.qlv");
    LevelContents level;
    BuildOptions options;
    options.playable = playable;
    BuildLevel(source, level, options);
    return level;
}

// Turns the exception into its text so that a test can compare it. Exceptions of other types pass
// through and fail the test.
std::string Refusal(const std::string& text, bool playable = true)
{
    try
    {
        Build(text, playable);
    }
    catch (const LevelSourceError& error)
    {
        return error.what();
    }
    // An accepted level gives an empty text, which cannot match the "test.qlv:" prefix the table
    // test asks for.
    return "";
}

struct Case
{
    // Also the source of the test's name, so two cases must still differ after their punctuation
    // has become underscores.
    const char* what;
    // Edits a fresh SourceText, so a case cannot affect the ones after it.
    std::function<void(SourceText&)> change;
    // The line the message names (0: the line of the last statement added) and a part of its text.
    int line;
    // A fragment is enough, which leaves the rest of the wording free to change.
    const char* message;
};

class BuildRefusalTest : public ::testing::TestWithParam<Case>
{
};

TEST_P(BuildRefusalTest, NamesTheLine)
{
    SourceText source;
    GetParam().change(source);
    const int line = GetParam().line ? GetParam().line : source.RestLine();
    const std::string refusal = Refusal(source.Text());
    EXPECT_EQ(refusal.rfind("test.qlv:" + std::to_string(line) + ": ", 0), 0u) << refusal;
    EXPECT_NE(refusal.find(GetParam().message), std::string::npos) << refusal;
}

// Lines of the base text: 1 landscape, 2 to 5 legend, 6 map, 7 to 12 the rows.
INSTANTIATE_TEST_SUITE_P(
    Table, BuildRefusalTest,
    ::testing::Values(
        Case{"unknown symbol", [](SourceText& s) { s.rows[3] = "##..x..##"; }, 10, "not in the legend"},
        Case{"ragged row", [](SourceText& s) { s.rows[3] = "##....##"; }, 10, "the first has 9"},
        Case{"too narrow", [](SourceText& s) { for (auto& r : s.rows) r = r.substr(0, 4); }, 6, "5 to 2000"},
        Case{"landscape 3", [](SourceText& s) { s.landscape = "landscape 3"; }, 1, "0, 1 or 2"},
        Case{"type outside the catalogue", [](SourceText& s) { s.legend += "\nlegend x 126"; }, 6, "catalogue"},
        Case{"floor on spikes", [](SourceText& s) { s.legend += "\nlegend x spikes floor 1"; }, 6, "carry a floor"},
        Case{"sharp coin", [](SourceText& s) { s.legend += "\nlegend x coin sharp"; }, 6, "sharp"},
        Case{"item 12", [](SourceText& s) { s.legend += "\nlegend x item-block item 12"; }, 6, "out of range"},
        Case{"item in a block", [](SourceText& s) { s.legend += "\nlegend x 100 item life"; }, 6, "item block"},
        Case{"targets of a coin", [](SourceText& s) { s.legend += "\nlegend x coin to 3,3"; }, 6, "targets"},
        Case{"teleporter without target", [](SourceText& s) { s.legend += "\nlegend x teleporter"; }, 6, "a target"},
        Case{"target outside the map",
             [](SourceText& s) { s.legend += "\nlegend x teleporter to 9,3"; s.rows[3] = "##..x..##"; }, 6,
             "inside the map"},
        Case{"switch lists itself",
             [](SourceText& s) { s.legend += "\nlegend x switch to @x"; s.rows[3] = "##..x..##"; }, 6, "itself"},
        Case{"target of no symbol", [](SourceText& s) { s.legend += "\nlegend x switch to @y"; s.rows[3] = "##..x..##"; },
             6, "symbol 'y'"},
        Case{"text with a separator", [](SourceText& s) { s.legend += "\nlegend x signpost text \"a; b\""; }, 6, "; "},
        Case{"text with a caret", [](SourceText& s) { s.legend += "\nlegend x signpost text \"a^b\""; }, 6, "'^'"},
        Case{"text of a coin", [](SourceText& s) { s.legend += "\nlegend x coin text \"a\""; }, 6, "signpost"},
        Case{"covered floor",
             [](SourceText& s) { s.legend += "\nlegend x 100 floor 1"; s.rows[4] = "##xxxxx##"; s.rows[3] = "##..#..##"; },
             6, "covered"},
        Case{"tile placed twice", [](SourceText& s) { s.rest = "tile 3,3 coin\ntile 3,3 spikes\n"; }, 0, "already placed"},
        Case{"tile outside the map", [](SourceText& s) { s.rest = "tile 9,3 coin\n"; }, 0, "outside the map"},
        Case{"target of a replaced symbol",
             [](SourceText& s) { s.legend += "\nlegend x teleporter to @y\nlegend y empty"; s.rows[3] = "###.yx.##";
                                 s.rest = "tile 4,3 coin\n"; }, 6, "symbol 'y'"},
        Case{"enemy kind 19", [](SourceText& s) { s.rest = "enemy 19 on 3,3 wake 3,3\n"; }, 0, "out of range"},
        Case{"enemy outside", [](SourceText& s) { s.rest = "enemy 0 at 400px,10px wake 3,3\n"; }, 0, "outside"},
        Case{"enemy no trigger", [](SourceText& s) { s.rest = "enemy 0 on 3,3\n"; }, 0, "wake it"},
        Case{"wake outside", [](SourceText& s) { s.rest = "enemy 0 on 3,3 wake 3..9,3\n"; }, 0, "inside the map"},
        Case{"lift kind 4", [](SourceText& s) { s.rest = "lift 4 at 3.5,3\n"; }, 0, "out of range"},
        Case{"lift zero step", [](SourceText& s) { s.rest = "lift looping at 3.5,3 path 0,0\n"; }, 0, "zero"},
        Case{"lift off grid", [](SourceText& s) { s.rest = "lift looping at 3.5,3 path 100px,0\n"; }, 0, "grid"},
        Case{"lift off-grid diagonal", [](SourceText& s) { s.rest = "lift looping at 3.5,3 path 3px,3px\n"; }, 0, "grid"},
        Case{"lift half pixel", [](SourceText& s) { s.rest = "lift static at 3.51,3\n"; }, 0, "whole pixel"},
        Case{"lift by tile", [](SourceText& s) { s.rest = "lift static on 3,3\n"; }, 0, "top edge"},
        Case{"moving lift without path", [](SourceText& s) { s.rest = "lift one-way at 3.5,3\n"; }, 0, "waypoints"},
        Case{"scenery kind 43", [](SourceText& s) { s.rest = "scenery back 43 at 3,3\n"; }, 0, "out of range"},
        Case{"scenery outside", [](SourceText& s) { s.rest = "scenery front 0 at 3,-1\n"; }, 0, "outside"},
        Case{"no active checkpoint", [](SourceText& s) { s.rows[2] = "##....F##"; }, 6, "has 0"},
        Case{"two active checkpoints", [](SourceText& s) { s.rows[2] = "##C.C.F##"; s.rows[3] = "#########"; }, 6, "has 2"},
        Case{"no flag", [](SourceText& s) { s.rows[2] = "##C....##"; }, 6, "level-end flag"},
        Case{"spikes in the ring", [](SourceText& s) { s.legend += "\nlegend x spikes"; s.rows[0] = "####x####"; }, 8,
             "ring"},
        Case{"nothing under the checkpoint", [](SourceText& s) { s.rows[3] = "##.....##"; }, 9, "ground"},
        Case{"checkpoint on crumbling ground",
             [](SourceText& s) { s.legend += "\nlegend x 170"; s.rows[2] = "##...CF##"; s.rows[3] = "###..x.##"; }, 10,
             "ground"},
        Case{"teleporter target in the air",
             [](SourceText& s) { s.legend += "\nlegend x teleporter to 4,2"; s.rows[3] = "###...x##"; }, 6,
             "target 4,2"}),
    [](const ::testing::TestParamInfo<Case>& info) {
        // Test names may hold letters, digits and underscores, so "landscape 3" becomes
        // "landscape_3".
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(LevelSourceTest, FormErrorsNameTheLine)
{
    // Each pair holds an input and the start of its message. An error seen at once names its own
    // line, an unclosed map names the line of "map", and a part found missing at the end names the
    // last line read.
    const std::pair<std::string, std::string> cases[] = {
        {"landscape 1\nwall 3\n", "test.qlv:2: unknown statement"},
        {"landscape 1\nlegend . empty\nlegend . 100\n", "test.qlv:3: the symbol . is already"},
        {"landscape 1\nmap\n.....\n", "test.qlv:2: the map is not closed"},
        {"map\n.....\nend\n", "test.qlv:3: the level has no landscape"},
        {"landscape 1\n", "test.qlv:1: the level has no map"},
        {"landscape one\n", "test.qlv:1: expected a landscape"},
        {"landscape 1\nlegend x signpost text \"open\n", "test.qlv:2: a quoted text is not closed"},
        {"landscape 1\nlegend x rock\n", "test.qlv:2: expected a tile type"},
        {"landscape 1\nlegend x 100 shiny\n", "test.qlv:2: unknown or repeated tile option"},
        {"landscape 1\nenemy 1 beside 3,3\n", "test.qlv:2: unknown placement"},
        {"landscape 1\nenemy 1 at 3;3\n", "test.qlv:2: expected a pair"},
        {"landscape 1\nenemy 1 on 3,3 wake\n", "test.qlv:2: wake needs at least one tile"},
        {"landscape 1\nenemy 1 on 3,3 wake 5..2,3\n", "test.qlv:2: the range 5..2 runs backwards"},
        {"landscape 1\nscenery middle 3 at 1,1\n", "test.qlv:2: a scenery lies in front or back"},
        {"landscape 1\nlift static at 1,1 path\n", "test.qlv:2: path needs at least one waypoint"},
    };
    for (const auto& test : cases)
    {
        std::istringstream input(test.first);
        try
        {
            // The parser runs without BuildLevel, so these texts have to be refused for their form
            // alone.
            ParseLevelSource(input, "test.qlv");
            // Reached when nothing was thrown. The failure is recorded without leaving the loop,
            // so the remaining inputs are still tried.
            ADD_FAILURE() << "accepted: " << test.first;
        }
        catch (const LevelSourceError& error)
        {
            EXPECT_EQ(std::string(error.what()).rfind(test.second, 0), 0u) << error.what();
        }
    }
}

TEST(LevelSourceTest, PlacementsAndUnits)
{
    SourceText source;
    // Covers the ways to give a place: on, at, under and in a tile, with tile units and pixels
    // mixed, and wake tiles given singly, as a range and by legend symbol.
    source.rest = "enemy 0 on 3,3 left wake 3,3 @F\n"
                  "enemy 0 at 100px,2.5 wake 2..4,3\n"
                  "enemy falling-object under 4,2\n"
                  "lift back-and-forth at 3.5,3 path 3,0 2,-1 -144px,36px\n"
                  "scenery front 5 in 4,3 left\n";
    const LevelContents level = Build(source.Text());
    ASSERT_EQ(level.enemies.size(), 3u);
    const Enemy& standing = level.enemies.front();
    // "on 3,3" puts the feet on the lower edge of row 3, at 4 * 36 = 144, and centres the enemy in
    // column 3, at 126.
    EXPECT_FLOAT_EQ(standing.GetBottom(), 4 * 36.f);
    EXPECT_FLOAT_EQ(standing.GetMidX(), 3 * 36.f + 18.f);
    EXPECT_FALSE(standing.LooksRight());
    // The tile 6,2 is the flag, reached through "@F".
    EXPECT_EQ(level.tilemap.GetNbTriggeredEnemies({6, 2}), 1u);
    // Two enemies share this tile: the first names it directly, the second has it in its range
    // 2..4.
    EXPECT_EQ(level.tilemap.GetNbTriggeredEnemies({3, 3}), 2u);
    // A bare number counts tiles and may have a fraction: 2.5 * 36 = 90, while 100px is taken as
    // it stands.
    EXPECT_EQ(std::next(level.enemies.begin())->GetPosition(), sf::Vector2f(100.f, 90.f));
    // "under 4,2" aligns the enemy's top with the upper edge of row 2, at 72.
    EXPECT_FLOAT_EQ(level.enemies.back().GetTop(), 2 * 36.f);
    ASSERT_EQ(level.lifts.size(), 1u);
    EXPECT_EQ(level.lifts[0].GetOriginalPosition(), sf::Vector2i(126, 108));
    // Waypoints are steps from the previous place, not map positions: 126,108 goes to 234,108,
    // then 306,72, and ends at 162,108.
    EXPECT_EQ(level.lifts[0].GetLastWaypoint(), sf::Vector2i(126 + 108 + 72 - 144, 108 - 36 + 36));
    // A back scenery's stored place is moved for its layer (BackSceneryPlaceTest).
    ASSERT_EQ(level.foreground.size(), 1u);
    // "in" means the centre of the tile, hence the half tile of 18 pixels on both axes.
    EXPECT_EQ(level.foreground[0].GetPosition(), sf::Vector2f(4 * 36.f + 18.f, 3 * 36.f + 18.f));
    EXPECT_FALSE(level.foreground[0].LooksRight());
}

TEST(LevelSourceTest, DemoLevelSkipsThePlayableChecks)
{
    SourceText source;
    // Takes away both the checkpoint and the flag, while the enemy added below has no wake tile
    // and the lift no path. A playable level is refused for any of these.
    source.rows[2] = "##.....##";
    source.rest = "enemy 0 on 3,3\nlift looping at 3.5,3\n";
    EXPECT_NE(Refusal(source.Text()), "");
    EXPECT_EQ(Refusal(source.Text(), false), "");
    // What the loader refuses stays refused.
    source.rest = "enemy 19 on 3,3\n";
    EXPECT_NE(Refusal(source.Text(), false), "");
}

// Gives each test its own temporary folder and puts the process back into its former folder
// afterwards.
class CompiledLevelTest : public ::testing::Test
{
protected:
    CompiledLevelTest() : previous(boost::filesystem::current_path()) {}
    // The body runs before the members are destroyed, so the process has left the temporary folder
    // when that object goes. It also covers a LoadMap that throws before LoadPacked can switch
    // back.
    ~CompiledLevelTest() override { boost::filesystem::current_path(previous); }

    std::string Compile(const std::string& source, short level, const std::string& picture = "")
    {
        CompileRequest request;
        request.source = Sources + "/" + source;
        // The same area number is used when the level is packed and loaded, and it is the 9 in the
        // checksum message below.
        request.area = 9;
        request.level = level;
        request.outputDir = folder / "out";
        request.picture = picture;
        // Yields the path of the written level file, which the callers read or pack.
        return CompileLevel(request);
    }

    // The reference for the comparisons: built in memory, without a level file or the loader in
    // between.
    LevelContents FromSource(const std::string& source)
    {
        return Build(ReadBytes(Sources + "/" + source));
    }

    // Loads a level file through the game's archive, as the game does.
    void LoadPacked(const std::string& file, short level, LevelContents& into)
    {
        boost::filesystem::create_directories(folder / "game/Data");
        {
            // The inner block ends the archive object's life before the loader opens the file it
            // wrote.
            pakt::Archive archive;
            archive.Create(folder / "game/Data/Levels.qrn", LevelPassword, true);
            // The entry gets the name that FileManager itself forms from area and level, so the
            // loader can find it whatever the compiled file is called.
            archive.AddFile(file, FileManager::GetFileName(9, level));
        }
        // The loader is given no path, so the archive has to lie at Data/Levels.qrn below the
        // current folder.
        boost::filesystem::current_path(folder / "game");
        // The loader fills the members of the given level through these references, so the caller
        // should pass in a fresh one.
        FileManager(into.tilemap, into.enemies, into.lifts, into.foreground, into.background, into.landscape)
            .LoadMap(9, level);
        boost::filesystem::current_path(previous);
    }

    TempFolder folder;
    boost::filesystem::path previous;
};

// Compares everything tile by tile and object by object. A fatal check leaves this function but
// not the calling test, which goes on with its next level.
void ExpectSameLevel(LevelContents& loaded, LevelContents& built)
{
    EXPECT_EQ(loaded.landscape, built.landscape);
    // Both sizes must agree before the loop, which takes its limits from the built level but
    // indexes the loaded one too.
    ASSERT_EQ(loaded.tilemap.GetWidth(), built.tilemap.GetWidth());
    ASSERT_EQ(loaded.tilemap.GetHeight(), built.tilemap.GetHeight());
    // Enemies of two levels have different addresses, so a wake link can be compared just by the
    // enemy's position in its own list. These vectors provide that position.
    std::vector<const Enemy*> loadedEnemies;
    std::vector<const Enemy*> builtEnemies;
    for (const Enemy& enemy : loaded.enemies)
        loadedEnemies.push_back(&enemy);
    for (const Enemy& enemy : built.enemies)
        builtEnemies.push_back(&enemy);
    // Gives the list positions of the enemies woken by one tile. The set makes the order of the
    // links irrelevant, and an enemy missing from the list would show up as an index equal to the
    // list's size.
    auto indices = [](const Tilemap& map, TileCoord c, const std::vector<const Enemy*>& enemies) {
        std::set<std::size_t> result;
        for (auto it = map.GetTriggeredItr(c); it.in_range(); ++it)
            result.insert(std::size_t(std::find(enemies.begin(), enemies.end(), *it) - enemies.begin()));
        return result;
    };
    // The properties of all tiles are collected here and compared once after the loop. Both levels
    // are visited in the same order, so equal levels give equal sequences.
    ruk::token_container loadedTokens;
    ruk::token_container builtTokens;
    for (unsigned x = 0; x < built.tilemap.GetWidth(); ++x)
        for (unsigned y = 0; y < built.tilemap.GetHeight(); ++y)
        {
            const TileCoord c{x, y};
            const Tile& original = built.tilemap[c];
            // A border tile that wakes no enemy comes back from the loader as an empty tile, so
            // that is the expected type. One that wakes an enemy keeps its type.
            const bool dropped = original.GetType() == Tile::Border && !built.tilemap.IsTriggeringEnemies(c);
            EXPECT_EQ(loaded.tilemap[c].GetType(), dropped ? Tile::Empty : original.GetType()) << x << "," << y;
            EXPECT_EQ(loaded.tilemap.IsInterpolated(c), built.tilemap.IsInterpolated(c)) << x << "," << y;
            const Floor* a = loaded.tilemap.GetFloor(c);
            const Floor* b = built.tilemap.GetFloor(c);
            // Either both tiles have a floor or neither does, so the test of one pointer below
            // covers both.
            ASSERT_EQ(a != nullptr, b != nullptr) << x << "," << y;
            if (a)
            {
                EXPECT_TRUE(a->GetType() == b->GetType() && a->GetOrientation() == b->GetOrientation());
            }
            EXPECT_EQ(indices(loaded.tilemap, c, loadedEnemies), indices(built.tilemap, c, builtEnemies));
            if (original.GetAbstractProperty())
            {
                loaded.tilemap[c].GetAbstractProperty()->Serialize(loadedTokens);
                original.GetAbstractProperty()->Serialize(builtTokens);
            }
        }
    // The form with four iterators also compares the lengths, so tokens missing at the end are
    // noticed.
    EXPECT_TRUE(std::equal(loadedTokens.begin(), loadedTokens.end(), builtTokens.begin(), builtTokens.end()));
    // Fatal, because the loop reads the loaded enemies with indices of the built ones.
    ASSERT_EQ(loaded.enemies.size(), built.enemies.size());
    for (std::size_t i = 0; i < builtEnemies.size(); ++i)
    {
        EXPECT_EQ(loadedEnemies[i]->GetType(), builtEnemies[i]->GetType());
        EXPECT_EQ(loadedEnemies[i]->GetPosition(), builtEnemies[i]->GetPosition());
        EXPECT_EQ(loadedEnemies[i]->LooksRight(), builtEnemies[i]->LooksRight());
    }
    ASSERT_EQ(loaded.lifts.size(), built.lifts.size());
    for (std::size_t i = 0; i < built.lifts.size(); ++i)
    {
        EXPECT_EQ(loaded.lifts[i].GetType(), built.lifts[i].GetType());
        EXPECT_EQ(loaded.lifts[i].GetOriginalPosition(), built.lifts[i].GetOriginalPosition());
        // The path is compared by its number of waypoints and its end point.
        EXPECT_EQ(loaded.lifts[i].GetNbWaypoints(), built.lifts[i].GetNbWaypoints());
        EXPECT_EQ(loaded.lifts[i].GetLastWaypoint(), built.lifts[i].GetLastWaypoint());
    }
    // Pairs of pointers let one loop handle both layers without copying the sceneries, and without
    // mixing up front and back.
    for (auto layer : {std::make_pair(&loaded.foreground, &built.foreground),
                       std::make_pair(&loaded.background, &built.background)})
    {
        ASSERT_EQ(layer.first->size(), layer.second->size());
        for (std::size_t i = 0; i < layer.second->size(); ++i)
        {
            EXPECT_EQ((*layer.first)[i].GetType(), (*layer.second)[i].GetType());
            EXPECT_EQ((*layer.first)[i].GetPosition(), (*layer.second)[i].GetPosition());
            EXPECT_EQ((*layer.first)[i].LooksRight(), (*layer.second)[i].LooksRight());
        }
    }
}

// Keeps the sample level complete: a new tile type, item, enemy, lift or scenery kind fails here
// until test/complete.qlv contains it, and with that the round trip and checksum tests cover it
// too.
TEST_F(CompiledLevelTest, CompleteLevelUsesEveryFeature)
{
    const LevelContents level = FromSource("test/complete.qlv");
    std::set<int> types;
    std::set<int> kinds;
    bool floor = false, sharp = false, trigger = false, text = false, targets = false;
    std::set<int> items;
    const Tilemap& map = level.tilemap;
    for (unsigned x = 0; x < map.GetWidth(); ++x)
        for (unsigned y = 0; y < map.GetHeight(); ++y)
        {
            const Tile& tile = map[x][y];
            types.insert(tile.GetType());
            floor = floor || const_cast<Tilemap&>(map).GetFloor({x, y});
            // A smoothable tile that is not interpolated is what counts as a sharp one.
            sharp = sharp || (tile.Matches(TileCategory::Smoothable) && !map.IsInterpolated({x, y}));
            trigger = trigger || map.IsTriggeringEnemies({x, y});
            if (tile.GetType() == Tile::ItemBlock)
                items.insert(tile.GetProperty<ItemProperty>().item);
            if (tile.GetType() == Tile::Signpost)
                text = tile.GetProperty<TextProperty>().text.find('\n') != std::string::npos;
            // The category is tested first, as the target property is read just from tiles that
            // belong to it.
            if (tile.Matches(TileCategory::Targeting))
                targets = targets || !tile.GetProperty<TargetProperty>().targets.empty();
        }
    for (long type = 0; type <= 240; ++type)
    {
        // Numbers that are not catalogue types are skipped, so the range may have gaps.
        if (TileDetail::IsCatalogueType(type))
        {
            EXPECT_TRUE(types.count(int(type))) << "tile type " << type;
        }
    }
    // The set holds distinct values, so its size reaches the number of item types when each has
    // been used at least once.
    EXPECT_EQ(items.size(), std::size_t(NbItemTypes));
    EXPECT_TRUE(floor && sharp && trigger && text && targets);
    for (const Enemy& enemy : level.enemies)
        kinds.insert(enemy.GetType());
    EXPECT_EQ(kinds.size(), std::size_t(NbEnemyTypes));
    std::set<int> liftKinds;
    for (const Lift& lift : level.lifts)
        liftKinds.insert(lift.GetType());
    EXPECT_EQ(liftKinds.size(), std::size_t(NbLiftTypes));
    std::set<int> sceneryKinds;
    // Both layers count together, so a scenery kind may stand in either of them.
    for (const auto* layer : {&level.foreground, &level.background})
        for (const Scenery& scenery : *layer)
            sceneryKinds.insert(scenery.GetType());
    EXPECT_EQ(sceneryKinds.size(), std::size_t(NbSceneryTypes));
    EXPECT_FALSE(level.foreground.empty() || level.background.empty());
}

TEST_F(CompiledLevelTest, EveryTestLevelComesBackFromTheArchive)
{
    // Each source has its own level number, which goes into the compiled file's request and into
    // the archive entry.
    const std::pair<std::string, short> levels[] = {
        {"test/minimal.qlv", 1}, {"test/complete.qlv", 2}, {"test/large.qlv", 3}};
    for (const auto& source : levels)
    {
        // Adds the source name to failures reported inside ExpectSameLevel, which does not know
        // it.
        SCOPED_TRACE(source.first);
        const std::string file = Compile(source.first, source.second);
        LevelContents loaded;
        LoadPacked(file, source.second, loaded);
        LevelContents built = FromSource(source.first);
        ExpectSameLevel(loaded, built);
    }
}

// Makes one small edit per token of a compiled level and expects each to be refused for its
// checksum. Edits that keep a number's value show that the sum depends on the text as written.
TEST_F(CompiledLevelTest, ChangingAnyTokenFailsTheChecksum)
{
    const std::string text = ReadBytes(Compile("test/complete.qlv", 2));
    std::istringstream lines(text);
    std::string line;
    std::size_t offset = 0;
    int edits = 0;
    while (std::getline(lines, line))
    {
        const std::size_t lineStart = offset;
        // The added 1 stands for the line break that getline removed, so that offset stays a
        // position in the whole text.
        offset += line.size() + 1;
        if (line.empty() || line[0] != '{')
            continue;
        // Once the checksum heading lies behind, the next braced line belongs to the checksum
        // itself and the edits end.
        if (text.find(".: Checksum :.") < lineStart)
            break;
        // Each token gets another text: a number a leading zero (the same
        // value), a text a letter more.
        for (std::size_t at = 1; at < line.size(); at = line.find("; ", at) + 2)
        {
            // A fresh copy each time, so every attempt differs from the good file in one place.
            // "{12; ab}" gives "{012; ab}" and then "{12; xab}", and -5 becomes -05, as a zero
            // before the sign would spoil the number.
            std::string edited = text;
            if (std::isdigit(static_cast<unsigned char>(line[at])))
                edited.insert(lineStart + at, "0");
            else if (line[at] == '-')
                edited.insert(lineStart + at + 1, "0");
            else
                edited.insert(lineStart + at, "x");
            // A new level for each attempt, so nothing a refused load may have put in carries
            // over.
            LevelContents level;
            FileManager loader(level.tilemap, level.enemies, level.lifts, level.foreground, level.background,
                               level.landscape);
            try
            {
                loader.LoadMapFromMemory(9, 2, edited.data(), edited.size());
                ADD_FAILURE() << "accepted an edit of " << line;
            }
            catch (const ResourceException& error)
            {
                // The full text is compared to make sure that the checksum refused the edit, and
                // not some later step that stumbled over the changed token.
                ASSERT_EQ(error.GetDescription(), "Failed to load level 9-2\n   Incorrect checksum.") << line;
            }
            ++edits;
            // Leaves before the loop's step would add 2 to a failed search. Splitting at "; " is
            // reliable because the compiler refuses signpost texts that contain it.
            if (line.find("; ", at) == std::string::npos)
                break;
        }
    }
    // Guards against a change of the file format that would leave the loops with few tokens or
    // none to edit.
    EXPECT_GT(edits, 1000);
}

TEST_F(CompiledLevelTest, SchematicShowsTilesAndObjects)
{
    Compile("test/minimal.qlv", 1, folder / "minimal.png");
    sf::Image picture;
    ASSERT_TRUE(picture.loadFromFile(folder / "minimal.png"));
    // The level has 7 by 5 tiles drawn 12 pixels wide, so the picture measures 84 by 60. The added
    // 6 below picks the middle of a tile.
    EXPECT_EQ(picture.getSize(), sf::Vector2u(7 * 12, 5 * 12));
    // The checkpoint (2, 2), the flag (4, 2), an empty tile (3, 2) and a block differ.
    const sf::Color checkpoint = picture.getPixel(2 * 12 + 6, 2 * 12 + 6);
    const sf::Color flag = picture.getPixel(4 * 12 + 6, 2 * 12 + 6);
    const sf::Color empty = picture.getPixel(3 * 12 + 6, 2 * 12 + 6);
    const sf::Color block = picture.getPixel(6, 6);
    const std::set<sf::Uint32> colours = {checkpoint.toInteger(), flag.toInteger(), empty.toInteger(),
                                          block.toInteger()};
    // Four distinct values mean that no two of the sampled tiles look alike, without fixing the
    // colours themselves.
    EXPECT_EQ(colours.size(), 4u);

    LevelContents level = FromSource("test/complete.qlv");
    const sf::Image complete = DrawSchematic(level, 12);
    // Every enemy's box is framed in the enemy colour at its left edge.
    const sf::Color enemyColour(235, 60, 60);
    for (const Enemy& enemy : level.enemies)
    {
        // Converts level pixels to picture pixels, 12 for each 36. An enemy 36 wide with its
        // middle at 126 has its left edge at 108, which is column 36 of the picture.
        const unsigned x = unsigned(std::lround((enemy.GetMidX() - enemy.GetSize().x / 2.f) * 12.f / 36.f));
        // Half the enemy's height, so the sample falls on the left side of the frame and not on a
        // corner.
        const unsigned y = unsigned(std::lround(enemy.GetMidY() * 12.f / 36.f));
        EXPECT_EQ(complete.getPixel(x, y), enemyColour) << enemy.GetType();
    }
}
} // namespace
