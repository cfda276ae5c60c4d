/*
 * Compares chosen rows of the constant enemy, weapon, lift and scenery tables with their expected
 * values, to catch a swapped argument or a shifted row. No game object is built and no state is
 * shared between the tests. Enemy and scenery rows are picked by plain number, so inserting or
 * reordering rows means updating the numbers here. Rules that hold for a whole table are checked
 * in loops.
 */
#include "world/Globals.h"
#include "world/LogicData.h"

#include <gtest/gtest.h>

TEST(LogicData, EnemyRowsCopyTheirMovementAndArms)
{
    const EnemyData& archer = EnemyDetail::Data[2];
    EXPECT_EQ(archer.textureRect, sf::IntRect(194, 90, 32, 35));
    // The archer's box is the left 24 pixels of its cell.
    EXPECT_EQ(archer.collisionRect, sf::IntRect(0, 0, 24, 35));
    EXPECT_EQ(archer.weapon, WeaponKind::Arrow);
    EXPECT_EQ(archer.fireInterval, 100);
    EXPECT_FLOAT_EQ(archer.fireOffset, 21.f);

    const EnemyData& jumper = EnemyDetail::Data[6];
    EXPECT_FLOAT_EQ(jumper.walkSpeed, 2.5f);
    EXPECT_FLOAT_EQ(jumper.jumpSpeed, 8.f);
    EXPECT_EQ(jumper.jumpInterval, 1);
    EXPECT_FALSE(jumper.flying);
    EXPECT_EQ(jumper.weapon, NoWeapon);
    // A kind that does not shoot is marked twice, by NoWeapon and by an endless interval, and the
    // two must agree.
    EXPECT_EQ(jumper.fireInterval, Infinity);

    EXPECT_TRUE(EnemyDetail::Data[3].desyncFire);
    EXPECT_TRUE(EnemyDetail::Data[3].resistant);
    EXPECT_EQ(EnemyDetail::Data[3].score, 80);
    EXPECT_EQ(EnemyDetail::Data[12].collisionRect, sf::IntRect(0, 0, 26, 63));
    // The cyborgs' shared box is one pixel wider than their cells.
    EXPECT_EQ(EnemyDetail::Data[14].collisionRect.width, 24);
    // The cell is 23 wide and the shared box 24, so this box can't be derived from the cell's
    // width.
    EXPECT_EQ(EnemyDetail::Data[15].textureRect.width, 23);
    // Whole-cell boxes start at the cell's corner.
    EXPECT_EQ(EnemyDetail::Data[0].collisionRect, sf::IntRect(0, 0, 21, 35));
}

TEST(LogicData, FlyingKindsComeFromAirMovement)
{
    for (int kind = 0; kind < NbEnemyTypes; ++kind)
    {
        const EnemyData& data = EnemyDetail::Data[kind];
        // Checked both ways: rows outside this list must not fly. A kind added at the end counts
        // as a flyer here, so a walking one needs this condition changed.
        const bool flyer = kind == 8 || kind == 9 || kind == 10 || kind >= 16;
        EXPECT_EQ(data.flying, flyer) << kind;
        if (flyer)
        {
            EXPECT_EQ(data.jumpSpeed, 0.f) << kind;
            EXPECT_EQ(data.jumpInterval, Infinity) << kind;
        }
    }
    EXPECT_FLOAT_EQ(EnemyDetail::Data[18].walkSpeed, 5.f);
    EXPECT_EQ(EnemyDetail::Data[18].weapon, WeaponKind::UfoDrop2);
}

TEST(LogicData, WeaponRowsTakeTheirArgumentsInConstructorOrder)
{
    // Rows are looked up by WeaponKind, so the order of the table has to follow the enum. Speeds
    // as different as 4 and 12 make swapped arguments show.
    const WeaponData& bomb = WeaponDetail::Data[WeaponKind::RollingBomb];
    EXPECT_EQ(bomb.textureRect, sf::IntRect(22, 0, 21, 21));
    EXPECT_FLOAT_EQ(bomb.walkSpeed, 4.f);
    EXPECT_FLOAT_EQ(bomb.rotationSpeed, 12.f);
    EXPECT_FALSE(bomb.flying);
    EXPECT_TRUE(WeaponDetail::Data[WeaponKind::Rocket].flying);
    EXPECT_FLOAT_EQ(WeaponDetail::Data[WeaponKind::BouncingDarkball].jumpSpeed, 5.f);
    EXPECT_EQ(WeaponDetail::Data[WeaponKind::UfoDrop2].textureRect, sf::IntRect(101, 0, 9, 23));
}

TEST(LogicData, LiftCellsLieOneBelowTheOther)
{
    // Kind 2 gives 266 + 22 = 288, the cell LiftTest expects for a looping lift.
    for (int kind = 0; kind < NbLiftTypes; ++kind)
        EXPECT_EQ(LiftDetail::Data[kind].textureRect, sf::IntRect(146, 266 + 11 * kind, 52, 11));
}

TEST(LogicData, SceneryStyles)
{
    EXPECT_EQ(SceneryDetail::Data[9].style, SceneryData::WaftingVertically);
    EXPECT_EQ(SceneryDetail::Data[23].textureRect, sf::IntRect(330, 54, 71, 35));
    EXPECT_EQ(SceneryDetail::Data[23].style, SceneryData::AnimatedDownwards);
    EXPECT_EQ(SceneryDetail::Data[19].style, SceneryData::AnimatedSideways);
    EXPECT_EQ(SceneryDetail::Data[42].textureRect, sf::IntRect(253, 141, 19, 32));
    int wafting = 0;
    for (const SceneryData& data : SceneryDetail::Data)
    {
        EXPECT_NE(data.style, SceneryData::WaftingHorizontally);
        // The comparison adds 1 for a match and 0 otherwise. A total of 1, together with the check
        // of row 9 above, proves that no other row wafts.
        wafting += data.style == SceneryData::WaftingVertically;
    }
    EXPECT_EQ(wafting, 1);
}
