/*
 * Holds the constant tables that give every enemy, weapon, lift and scenery kind its texture cell
 * and, depending on the class, its movement, arms or animation style. A row's position is its kind
 * number, so the order of the rows has to match the enumerations and the numbers stored in level
 * files. Inserting or swapping rows would silently give existing objects the data of another kind.
 * Lift reads its row for both its drawing and its size, so changing a cell there also changes the
 * platform that boxes land on.
 */
#include "world/LogicData.h"

#include "world/Globals.h"

namespace
{
// Collision boxes shared by several enemy kinds, smaller than their cells.
const sf::IntRect CapR(0, 0, 24, 35);
// Used by row 12 alone, whose cell is 26 by 63 as well. These helper objects have to stay above
// the tables that use them, because objects of one source file are initialised in the order of
// their definitions.
const sf::IntRect RbtR(0, 0, 26, 63);
// Shared by rows 14 and 15. Their cells are 23 pixels wide, so this box is one pixel wider than
// the drawing.
const sf::IntRect CybR(0, 0, 24, 35);

// NoWeapon is 10, while the weapon table ends at index 9, so it must not be used to look up weapon
// data.
const Arms Unarmed(NoWeapon, Infinity, 0.f, false);
} // namespace

namespace EnemyDetail
{
// Rows count from 0, and row 11 has to stay the falling object because FallingObj names that
// number. Rows 2, 12, 14 and 15 pass a separate collision box before the final flag; the others
// leave it out. In the Movement entries the last argument is Infinity exactly where the second one
// is 0.
const std::array<EnemyData, NbEnemyTypes> Data = {{
    {152, 90, 21, 35, Movement(1.5f, 0.f, Infinity), Unarmed, 10, false},
    {173, 90, 21, 35, Movement(1.5f, 7.f, 100), Unarmed, 15, false},
    {194, 90, 32, 35, Movement(0.f, 0.f, Infinity), Arms(WeaponKind::Arrow, 100, 21.f, false), 20, CapR,
     false},
    {0, 0, 28, 13, Movement(0.f, 0.f, Infinity), Arms(WeaponKind::RisingFireball, 60, 0.f, true), 80,
     true},
    {28, 0, 31, 44, Movement(2.5f, 0.f, Infinity), Unarmed, 20, false},
    {59, 0, 31, 44, Movement(2.5f, 0.f, Infinity), Unarmed, 50, true},
    {90, 0, 31, 44, Movement(2.5f, 8.f, 1), Unarmed, 30, false},
    {121, 0, 31, 44, Movement(2.5f, 0.f, Infinity), Arms(WeaponKind::BouncingFireball, 80, 4.f, false),
     40, false},
    {152, 0, 48, 18, AirMovement(2.7f), Unarmed, 30, false},
    {200, 0, 48, 18, AirMovement(4.8f), Unarmed, 70, true},
    {248, 0, 48, 18, AirMovement(2.7f), Arms(WeaponKind::BouncingFireball, 80, 4.f, false), 50, false},
    {296, 0, 22, 46, Movement(0.f, 0.f, Infinity), Unarmed, 10, true},
    {0, 13, 26, 63, Movement(4.f, 0.f, Infinity), Unarmed, 25, RbtR, false},
    {226, 90, 18, 35, Movement(3.f, 10.f, 100), Unarmed, 30, false},
    {244, 90, 23, 35, Movement(3.f, 0.f, Infinity), Arms(WeaponKind::Darkball, 130, 21.f, false), 30, CybR,
     false},
    {267, 90, 23, 35, Movement(3.f, 0.f, Infinity), Arms(WeaponKind::BouncingDarkball, 120, 25.f, false),
     20, CybR, false},
    {26, 220, 40, 21, AirMovement(3.f), Unarmed, 30, false},
    {66, 220, 40, 21, AirMovement(3.f), Arms(WeaponKind::UfoDrop, 70, 20.f, false), 40, false},
    {106, 220, 40, 21, AirMovement(5.f), Arms(WeaponKind::UfoDrop2, 20, 20.f, false), 55, false},
}};
}

namespace WeaponDetail
{
// left, top, width, height, walk speed, bounce speed, rotation speed, flying
const std::array<WeaponData, NbWeaponTypes> Data = {{
    {0, 0, 22, 17, 12.f, 0.f, 0.f, true},
    {22, 0, 21, 21, 4.f, 0.f, 12.f, false},
    {43, 0, 30, 6, 0.f, 0.f, 0.f, false},
    {22, 21, 19, 8, 10.f, 0.f, 0.f, true},
    {22, 73, 10, 10, 6.f, 6.f, 0.f, false},
    {22, 73, 10, 10, 0.f, 0.f, 0.f, false},
    {22, 59, 19, 14, 12.f, 0.f, 0.f, true},
    {73, 0, 13, 13, 7.f, 5.f, 0.f, false},
    {92, 0, 9, 23, 0.f, 0.f, 0.f, false},
    {101, 0, 9, 23, 0.f, 0.f, 0.f, false},
}};
}

namespace LiftDetail
{
// All lifts are 52 by 11; their cells lie one below the other.
const std::array<LiftData, NbLiftTypes> Data = {{
    {146, 266, 52, 11},
    {146, 277, 52, 11},
    {146, 288, 52, 11},
    {146, 299, 52, 11},
}};
}

namespace SceneryDetail
{
namespace
{
// Short names that keep the table below in columns. Being constexpr, they have their values before
// any run-time initialisation.
constexpr SceneryData::AnimationStyle St = SceneryData::Static;
constexpr SceneryData::AnimationStyle Side = SceneryData::AnimatedSideways;
constexpr SceneryData::AnimationStyle Down = SceneryData::AnimatedDownwards;
constexpr SceneryData::AnimationStyle WaftV = SceneryData::WaftingVertically;
} // namespace

// The number behind each row is the kind that level files store, so a new scenery belongs at the
// end, together with a higher NbSceneryTypes. Cells may overlap: rows 24 and 25 start at the same
// point, and 25 only reaches 20 pixels further down.
const std::array<SceneryData, NbSceneryTypes> Data = {{
    {0, 0, 32, 106, St},      // 0
    {32, 0, 33, 96, St},      // 1
    {65, 50, 30, 38, St},     // 2
    {65, 0, 33, 50, St},      // 3
    {98, 0, 27, 11, Down},    // 4
    {0, 182, 29, 21, Side},   // 5
    {0, 125, 74, 29, St},     // 6
    {0, 106, 54, 19, St},     // 7
    {128, 74, 30, 14, St},    // 8
    {57, 88, 58, 39, WaftV},  // 9
    {98, 44, 29, 23, St},     // 10
    {100, 67, 28, 21, St},    // 11
    {127, 40, 22, 34, Side},  // 12
    {125, 0, 18, 27, Side},   // 13
    {215, 41, 15, 19, Side},  // 14
    {189, 139, 8, 6, Side},   // 15
    {0, 203, 26, 22, Side},   // 16
    {0, 225, 28, 17, Side},   // 17
    {74, 127, 37, 21, St},    // 18
    {134, 173, 22, 52, Side}, // 19
    {0, 154, 61, 7, Down},    // 20
    {116, 88, 21, 20, St},    // 21
    {137, 88, 21, 20, St},    // 22
    {330, 54, 71, 35, Down},  // 23
    {134, 108, 55, 45, St},   // 24
    {134, 108, 55, 65, St},   // 25
    {158, 74, 71, 34, St},    // 26
    {275, 0, 75, 54, St},     // 27
    {197, 0, 39, 37, St},     // 28
    {189, 145, 19, 28, St},   // 29
    {208, 145, 26, 28, St},   // 30
    {190, 108, 17, 27, St},   // 31
    {207, 108, 21, 30, St},   // 32
    {229, 84, 43, 49, St},    // 33
    {116, 121, 18, 48, St},   // 34
    {87, 148, 26, 26, St},    // 35
    {272, 80, 20, 93, St},    // 36
    {229, 60, 93, 20, St},    // 37
    {292, 118, 38, 38, St},   // 38
    {292, 80, 38, 38, St},    // 39
    {67, 154, 20, 20, St},    // 40
    {234, 141, 19, 32, St},   // 41
    {253, 141, 19, 32, St},   // 42
}};
}
