/*
 * Pins the numbers of some enemy and weapon kinds, and checks that the four validity functions
 * accept 0 up to one below their count.
 */
#include "world/ObjectKinds.h"

#include <gtest/gtest.h>

TEST(ObjectKinds, NamedKindsHaveTheirNumbers)
{
    EXPECT_EQ(EnemyKind::FallingObj, 11);
    EXPECT_EQ(WeaponKind::Rocket, 0);
    EXPECT_EQ(WeaponKind::UfoDrop2, 9);
    EXPECT_EQ(NoWeapon, 10);
}

TEST(ObjectKinds, RangeChecksAcceptExactlyTheKinds)
{
    struct Case { bool (*check)(long); long count; };
    const Case cases[] = {
        {IsValidEnemyType, 19}, {IsValidWeaponType, 10}, {IsValidLiftType, 4}, {IsValidSceneryType, 43},
    };
    for (const Case& c : cases)
    {
        EXPECT_TRUE(c.check(0));
        EXPECT_TRUE(c.check(c.count - 1));
        EXPECT_FALSE(c.check(c.count));
        EXPECT_FALSE(c.check(-1));
        // One more than the largest 32-bit signed integer, far above the last kind.
        EXPECT_FALSE(c.check(2147483648L));
    }
}
