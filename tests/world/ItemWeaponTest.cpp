#include "world/Item.h"
#include "world/Weapon.h"

#include "mirel/Random.h"

#include <gtest/gtest.h>

namespace
{
template <typename T>
void ThinkFrames(T& object, int frames, bool timeDistorted = false)
{
    for (int i = 0; i < frames; ++i)
        object.Think(timeDistorted);
}

const sf::Vector2f BlockCentre(54.f, 90.f);
}

TEST(Item, CoinsAreThrownAtRandomReproducibly)
{
    mirel::seedRandom(5);
    const Item coin(Item::Coin, BlockCentre, false);
    EXPECT_EQ(coin.GetSize(), sf::Vector2f(25.f, 25.f));
    EXPECT_EQ(coin.GetPosition(), BlockCentre);
    EXPECT_GE(coin.GetMaxWalkSpeed(), 0.f);
    EXPECT_LE(coin.GetMaxWalkSpeed(), 4.f);
    EXPECT_GE(coin.GetVelocity().y, -9.f);
    EXPECT_LE(coin.GetVelocity().y, -4.f);

    // The same draws under time distortion: thrown lower, pushed as hard.
    mirel::seedRandom(5);
    const Item slowed(Item::Coin, BlockCentre, true);
    EXPECT_EQ(slowed.LooksRight(), coin.LooksRight());
    EXPECT_EQ(slowed.GetMaxWalkSpeed(), coin.GetMaxWalkSpeed());
    EXPECT_FLOAT_EQ(slowed.GetVelocity().y, coin.GetVelocity().y * 0.6f);

    // Both facings come up.
    bool right = false, left = false;
    for (int i = 0; i < 50; ++i)
        (Item(Item::Coin, BlockCentre, false).LooksRight() ? right : left) = true;
    EXPECT_TRUE(right && left);
}

TEST(Item, ThrowsByKind)
{
    struct Case { Item::ItemType type; float walk; };
    for (const Case& c : {Case{Item::Life, 2.f}, Case{Item::Energy, 2.f}, Case{Item::Rocket, 0.f},
                          Case{Item::ThreeMines, 0.f}, Case{Item::JetpackSuit, 0.f}})
    {
        const Item item(c.type, BlockCentre, false);
        EXPECT_EQ(item.GetMaxWalkSpeed(), c.walk) << c.type;
        EXPECT_EQ(item.GetWalkAcceleration(), c.walk) << c.type;
        EXPECT_EQ(item.GetVelocity(), sf::Vector2f(0.f, -6.f)) << c.type;
        EXPECT_FLOAT_EQ(Item(c.type, BlockCentre, true).GetVelocity().y, -3.6f) << c.type;
        EXPECT_EQ(item.GetWalkInertia(), 1.f);
        EXPECT_EQ(item.GetWalkThreshold(), 0.1f);
        EXPECT_FALSE(item.IsFlying());
    }
    EXPECT_TRUE(Item(Item::Rocket, BlockCentre, false).LooksRight());
}

TEST(Item, CoinsSlideAfterTheirPush)
{
    Item coin(Item::Coin, BlockCentre, false);
    EXPECT_FLOAT_EQ(coin.GetWalkInertia(), 0.99f);
    const float push = coin.GetMaxWalkSpeed();
    coin.Think(false);
    EXPECT_EQ(coin.GetWalkAcceleration(), push);
    coin.Think(false);
    EXPECT_EQ(coin.GetWalkAcceleration(), 0.f);
}

TEST(Item, BouncesDieDownExceptForEnergy)
{
    Item rocket(Item::Rocket, BlockCentre, false);
    EXPECT_EQ(rocket.GetJumpSpeed(), 6.f);
    ThinkFrames(rocket, 152);
    EXPECT_GT(rocket.GetJumpSpeed(), 1.f);
    rocket.Think(false);
    EXPECT_EQ(rocket.GetJumpSpeed(), 0.f);

    Item energy(Item::Energy, BlockCentre, false);
    Item life(Item::Life, BlockCentre, false);
    ThinkFrames(energy, 400);
    EXPECT_EQ(energy.GetJumpSpeed(), 4.f);
    EXPECT_EQ(life.GetJumpSpeed(), 0.f);
}

TEST(Item, StandingItemBouncesInItsThink)
{
    Item rocket(Item::Rocket, BlockCentre, false);
    rocket.SetSituation(Collidable::OnGround);
    rocket.Think(false);
    EXPECT_FLOAT_EQ(rocket.GetVelocity().y, -(550.f - 3.f) * 6.f / 550.f);
    EXPECT_EQ(rocket.GetSituation(), Collidable::InAir);
}

TEST(Item, FadesOutAndDies)
{
    Item item(Item::Mine, BlockCentre, false);
    ThinkFrames(item, 449);
    EXPECT_EQ(item.GetAlpha(), 255);
    ThinkFrames(item, 2);
    EXPECT_EQ(item.GetAlpha(), 252);
    ThinkFrames(item, 98);
    EXPECT_FALSE(item.IsDead());
    EXPECT_EQ(item.GetAlpha(), 2);
    item.Think(false);
    EXPECT_TRUE(item.IsDead());
    EXPECT_EQ(item.GetAlpha(), 0);
    // Left in the list for longer, it stays invisible instead of wrapping round.
    ThinkFrames(item, 10);
    EXPECT_EQ(item.GetAlpha(), 0);
}

TEST(Item, TextureCells)
{
    Item coin(Item::Coin, BlockCentre, false);
    EXPECT_EQ(coin.GetTextureRect(), sf::IntRect(401, 6, 25, 25));
    ThinkFrames(coin, 3);
    EXPECT_EQ(coin.GetTextureRect(), sf::IntRect(401, 42, 25, 25));
    ThinkFrames(coin, 23);
    EXPECT_EQ(coin.GetTextureRect(), sf::IntRect(401, 6, 25, 25));

    struct Case { Item::ItemType type; sf::IntRect cell; };
    for (const Case& c : {Case{Item::Life, {25, 102, 25, 25}}, Case{Item::Mine, {125, 102, 25, 25}},
                          Case{Item::ThreeRockets, {0, 128, 25, 25}}, Case{Item::JetpackSuit, {125, 128, 25, 25}}})
        EXPECT_EQ(Item(c.type, BlockCentre, false).GetTextureRect(), c.cell) << c.type;
}

TEST(Item, WallsTurnItAround)
{
    Item item(Item::Life, BlockCentre, false);
    const bool facing = item.LooksRight();
    item.ReactToWall();
    EXPECT_EQ(item.LooksRight(), !facing);
    item.Die();
    EXPECT_TRUE(item.IsDead());
}

TEST(Weapon, LaunchSpeedsAndBoxesByKind)
{
    struct Case { Weapon::WeaponType type; sf::Vector2f size; float speed; bool flying; float bounce; };
    for (const Case& c : {Case{Weapon::Rocket, {22, 17}, 12.f, true, 0.f},
                          Case{Weapon::RollingBomb, {21, 21}, 4.f, false, 0.f},
                          Case{Weapon::Mine, {30, 6}, 0.f, false, 0.f},
                          Case{Weapon::Arrow, {19, 8}, 10.f, true, 0.f},
                          Case{Weapon::BouncingFireball, {10, 10}, 6.f, false, 6.f},
                          Case{Weapon::Darkball, {19, 14}, 12.f, true, 0.f},
                          Case{Weapon::BouncingDarkball, {13, 13}, 7.f, false, 5.f},
                          Case{Weapon::UfoDrop2, {9, 23}, 0.f, false, 0.f}})
    {
        const Weapon right(c.type, BlockCentre, true);
        const Weapon left(c.type, BlockCentre, false);
        EXPECT_EQ(right.GetSize(), c.size) << c.type;
        EXPECT_EQ(right.GetVelocity().x, c.speed) << c.type;
        EXPECT_EQ(left.GetVelocity().x, -c.speed) << c.type;
        EXPECT_EQ(right.GetMaxWalkSpeed(), c.speed) << c.type;
        EXPECT_EQ(right.IsFlying(), c.flying) << c.type;
        EXPECT_EQ(right.GetJumpSpeed(), c.bounce) << c.type;
    }
}

TEST(Weapon, RollingBombTurnsWithinAFullCircle)
{
    Weapon bomb(Weapon::RollingBomb, BlockCentre, true);
    ThinkFrames(bomb, 29);
    EXPECT_FLOAT_EQ(bomb.GetRotation(), 348.f);
    bomb.Think(false);
    EXPECT_FLOAT_EQ(bomb.GetRotation(), 0.f);
    ThinkFrames(bomb, 3001);
    EXPECT_FLOAT_EQ(bomb.GetRotation(), 12.f);
    Weapon rocket(Weapon::Rocket, BlockCentre, true);
    ThinkFrames(rocket, 10);
    EXPECT_EQ(rocket.GetRotation(), 0.f);
}

TEST(Weapon, RisingFireballIsThrownUpWithARandomDrift)
{
    for (bool timeDistorted : {false, true})
    {
        mirel::seedRandom(9);
        Weapon fireball(Weapon::RisingFireball, BlockCentre, true);
        EXPECT_EQ(fireball.GetMaxWalkSpeed(), 0.f);
        fireball.SetSituation(Collidable::InAir);
        fireball.Think(timeDistorted);
        EXPECT_EQ(fireball.GetVelocity().y, -13.f);
        const float drift = fireball.GetMaxWalkSpeed();
        EXPECT_GE(drift, 0.f);
        EXPECT_LE(drift, 0.6f);
        EXPECT_EQ(fireball.GetRotation(), drift);
        fireball.Think(timeDistorted);
        EXPECT_EQ(fireball.GetMaxWalkSpeed(), drift);
        EXPECT_FALSE(fireball.IsDead());
    }
    mirel::seedRandom(9);
    Weapon first(Weapon::RisingFireball, BlockCentre, true);
    first.Think(false);
    mirel::seedRandom(9);
    Weapon again(Weapon::RisingFireball, BlockCentre, true);
    again.Think(false);
    EXPECT_EQ(first.GetMaxWalkSpeed(), again.GetMaxWalkSpeed());
    EXPECT_EQ(first.LooksRight(), again.LooksRight());
}

TEST(Weapon, FallingShotsDieOnLanding)
{
    for (Weapon::WeaponType type : {Weapon::RisingFireball, Weapon::UfoDrop, Weapon::UfoDrop2})
    {
        Weapon shot(type, BlockCentre, true);
        shot.SetSituation(Collidable::InAir);
        ThinkFrames(shot, 3);
        EXPECT_FALSE(shot.IsDead()) << type;
        shot.SetSituation(Collidable::OnGround);
        shot.Think(false);
        EXPECT_TRUE(shot.IsDead()) << type;
    }
    Weapon mine(Weapon::Mine, BlockCentre, true);
    ThinkFrames(mine, 100);
    EXPECT_FALSE(mine.IsDead());
}

TEST(Weapon, BouncingKindsJumpWhenStanding)
{
    Weapon fireball(Weapon::BouncingFireball, BlockCentre, true);
    fireball.Think(false);
    EXPECT_EQ(fireball.GetVelocity().y, -6.f);
    fireball.SetVelY(2.f);
    fireball.Think(false);
    EXPECT_EQ(fireball.GetVelocity().y, 2.f);
    Weapon slowed(Weapon::BouncingDarkball, BlockCentre, true);
    slowed.Think(true);
    EXPECT_FLOAT_EQ(slowed.GetVelocity().y, -3.f);
}

TEST(Weapon, WallsEndIt)
{
    Weapon rocket(Weapon::Rocket, BlockCentre, true);
    EXPECT_FALSE(rocket.IsDead());
    rocket.ReactToWall();
    EXPECT_TRUE(rocket.IsDead());
}

TEST(Weapon, TextureFollowsTheAge)
{
    Weapon rocket(Weapon::Rocket, BlockCentre, true);
    EXPECT_EQ(rocket.GetTextureRect(), sf::IntRect(0, 0, 22, 17));
    ThinkFrames(rocket, 3);
    EXPECT_EQ(rocket.GetAnimationStep(), 1);
    EXPECT_EQ(rocket.GetTextureRect(), sf::IntRect(0, 17, 22, 17));
    Weapon mine(Weapon::Mine, BlockCentre, true);
    ThinkFrames(mine, 61);
    EXPECT_EQ(mine.GetTextureRect(), sf::IntRect(43, 6, 30, 6));
}
