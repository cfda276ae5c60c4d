// The levels the game ships: every demo level and every playable level is in
// the level archive the build packs, loads through the game's loader, and the
// playable ones hold what the level screen insists on.
#ifdef QUARN_SHIPPED_DATA_DIR

#include "pakt/Archive.h"
#include "support/ShippedLevels.h"
#include "world/Enemy.h"
#include "world/FileManager.h"
#include "world/GameLogicError.h"
#include "world/GameRules.h"
#include "world/Globals.h"
#include "world/Lift.h"
#include "world/Scenery.h"
#include "world/SilentEffects.h"
#include "world/Tilemap.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <list>
#include <set>
#include <vector>

namespace
{
class ShippedLevels : public ::testing::TestWithParam<testsupport::LevelNumber>
{
protected:
    // The loader reads "Data/Levels.qrn" relative to the working folder, as the game does.
    void SetUp() override
    {
        previous = boost::filesystem::current_path();
        boost::filesystem::current_path(boost::filesystem::path(QUARN_SHIPPED_DATA_DIR).parent_path());
    }
    void TearDown() override { boost::filesystem::current_path(previous); }

    boost::filesystem::path previous;
};

TEST_P(ShippedLevels, LoadsThroughTheGamesLoader)
{
    testsupport::ShippedLevel level;
    level.number = GetParam();
    ASSERT_NO_THROW(testsupport::LoadShippedLevel(QUARN_SHIPPED_DATA_DIR, level));
    EXPECT_GE(level.map.GetWidth(), 20u);
    EXPECT_GE(level.map.GetHeight(), 20u);
    EXPECT_FALSE(level.enemies.empty());
    EXPECT_FALSE(level.foreground.empty() && level.background.empty());
    // Demo levels are shown behind the menus without a player, so something
    // must move there by itself.
    if (GetParam().area == 0)
    {
        for (const Lift& lift : level.lifts)
            EXPECT_TRUE(lift.GetType() == Lift::BackAndForth || lift.GetType() == Lift::Looping);
    }
}

TEST_P(ShippedLevels, PlayableLevelsCanBeStartedAndFinished)
{
    if (GetParam().area == 0)
        return;
    // The level screen's own start: load, close by the border ring, check.
    SilentEffects effects;
    const Player::PlayerState carried;
    GameRules rules(effects, &carried);
    ASSERT_NO_THROW(rules.LoadLevel(GetParam().area, GetParam().level, nullptr));
    // Forest, volcano and laboratory: the area's own landscape.
    EXPECT_EQ(rules.GetLandscape(), GetParam().area - 1);
    Tilemap& map = rules.GetGameState().tilemap;
    map.FillBorders();
    try
    {
        rules.CheckLevelCorrectness();
    }
    catch (const GameLogicError& error)
    {
        ADD_FAILURE() << error.GetDescription();
    }

    std::set<const Enemy*> woken;
    for (unsigned x = 0; x < map.GetWidth(); ++x)
        for (unsigned y = 0; y < map.GetHeight(); ++y)
            for (auto enemy = map.GetTriggeredItr(TileCoord{x, y}); enemy.in_range(); ++enemy)
                woken.insert(*enemy);
    for (const Enemy& enemy : rules.GetGameState().enemies)
        EXPECT_TRUE(enemy.IsFallingObj() || woken.count(&enemy)) << "an enemy that nothing wakes";
}

// The test levels stay with the tests; the player's archive holds only the
// game's own levels.
TEST(ShippedLevelArchive, HoldsNoTestLevel)
{
    pakt::Archive archive;
    archive.Open((boost::filesystem::path(QUARN_SHIPPED_DATA_DIR) / "Levels.qrn").string(), LevelPassword);
    for (short level = 1; level <= 3; ++level)
        EXPECT_FALSE(archive.GetFile(FileManager::GetFileName(9, level)).Exists()) << level;
    EXPECT_TRUE(archive.GetFile(FileManager::GetFileName(1, 1)).Exists());
}

INSTANTIATE_TEST_SUITE_P(AllAreas, ShippedLevels, ::testing::ValuesIn(testsupport::ShippedLevelNumbers()),
                         [](const ::testing::TestParamInfo<testsupport::LevelNumber>& info) {
                             return "Level" + std::to_string(info.param.area) + "_" +
                                    std::to_string(info.param.level);
                         });
} // namespace

#endif
