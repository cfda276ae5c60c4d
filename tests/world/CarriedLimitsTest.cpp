// The carried counts stop at their limits however long the player goes on:
// no pick-up, kill or level bonus may overflow them.
#include "GameRulesFixture.h"

#include "world/Player.h"

#include <gtest/gtest.h>

#include <limits>

using namespace rulesfixture;
using PlayerDetail::MaxAmmo;
using PlayerDetail::MaxLives;
using PlayerDetail::MaxScore;

namespace
{
// A player with lives, score and all three kinds of ammunition at their limits. Only the coins can
// be chosen, so that a test can place them just before the next extra life.
Player::PlayerState Full(short coins = 0)
{
    return Player::PlayerState(MaxLives, coins, MaxScore, MaxAmmo, MaxAmmo, MaxAmmo);
}
}

TEST(CarriedLimits, PickUpsAndPointsStopAtTheLimits)
{
    // One more coin completes a life. The coins start again at 0 even though the life itself no
    // longer fits.
    Player player(Full(PlayerDetail::CoinToLifeAmount - 1));
    player.CollectItem(Item::Coin);
    EXPECT_EQ(player.GetState().coins, 0);
    EXPECT_EQ(player.GetState().lives, MaxLives);
    EXPECT_EQ(player.GetState().score, MaxScore);
    for (Item::ItemType item : {Item::Life, Item::Rocket, Item::ThreeRockets, Item::RollingBomb,
                                Item::ThreeRollingBombs, Item::Mine, Item::ThreeMines})
        player.CollectItem(item);
    player.Score(std::numeric_limits<short>::max());
    EXPECT_EQ(player.GetState().lives, MaxLives);
    EXPECT_EQ(player.GetState().ammo, (std::array<short, 3>{{MaxAmmo, MaxAmmo, MaxAmmo}}));
    EXPECT_EQ(player.GetState().score, MaxScore);

    // Just below a limit the addition is cut at it.
    Player near(Player::PlayerState(MaxLives - 1, 0, MaxScore - 5, MaxAmmo - 1, 0, 0));
    near.CollectItem(Item::ThreeRockets);
    near.CollectItem(Item::Life);
    near.Score(100);
    EXPECT_EQ(near.GetState().ammo[0], MaxAmmo);
    EXPECT_EQ(near.GetState().lives, MaxLives);
    EXPECT_EQ(near.GetState().score, MaxScore);
}

// Adding first and cutting afterwards would overflow here, since each count starts at the largest
// value its type can hold. The coins, far beyond the price of a life, must end at 0.
TEST(CarriedLimits, CountsAtTheLimitsOfTheirTypesDoNotOverflow)
{
    const short shortMax = std::numeric_limits<short>::max();
    Player player(Player::PlayerState(shortMax, shortMax, std::numeric_limits<long>::max(), shortMax, shortMax,
                                      shortMax));
    player.Score(1);
    player.CollectItem(Item::Coin);
    player.CollectItem(Item::Life);
    player.CollectItem(Item::ThreeMines);
    EXPECT_EQ(player.GetState().score, MaxScore);
    EXPECT_EQ(player.GetState().coins, 0);
    EXPECT_EQ(player.GetState().lives, MaxLives);
    EXPECT_EQ(player.GetState().ammo[2], MaxAmmo);
}

TEST(CarriedLimits, TheRulesAddCoinsPointsAndTheBonusUpToTheLimits)
{
    // Two coins lie in the player's way, at columns 4 and 6. The first completes a life and resets
    // the count, the second leaves it at 1.
    Level level({"BBBBBBBBBBBB", "B..........B", "B..........B", "B.A.o.o....B", "B##########B", "BBBBBBBBBBBB"},
                Full(PlayerDetail::CoinToLifeAmount - 1));
    level.Start();
    // The target is the left edge of column 7, past both coins. Without arriving there, the counts
    // below would mean nothing.
    ASSERT_TRUE(level.WalkRightUntil(7 * 36.f));
    const Player::PlayerState& state = level.player().GetState();
    EXPECT_EQ(state.coins, 1);
    EXPECT_EQ(state.lives, MaxLives);
    EXPECT_EQ(state.score, MaxScore);

    // Points given through the rules and the final bonus both meet a score that is already full.
    level.rules.Score(std::numeric_limits<short>::max(), level.player().GetPosition());
    level.rules.CalculateFinalScore();
    EXPECT_EQ(state.score, MaxScore);
}
