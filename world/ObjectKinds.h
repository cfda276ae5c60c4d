#pragma once

// The kind numbers of the world's objects. Level files store them as plain
// integers and the logic and animation tables are indexed by them, so every
// number read from a file passes the matching range check below first.
//
// The enumerations of enemies and weapons live in small base structs, so that
// the tables can name them without the classes themselves: `Enemy` and
// `Weapon` derive from `EnemyKind` and `WeaponKind`, which makes
// `Enemy::EnemyType` and `Weapon::Rocket` the names used everywhere (the item
// kinds do the same through ItemKind.h). Lift and scenery kinds are nested in
// `Lift` and `Scenery` directly.

struct EnemyKind
{
    // 19 kinds, 0 to 18, known by their numbers; only the falling object has a name.
    enum EnemyType : int
    {
        FallingObj = 11
    };
};

struct WeaponKind
{
    enum WeaponType : int
    {
        // the player's three
        Rocket,
        RollingBomb,
        Mine,
        // the enemies' shots
        Arrow,
        BouncingFireball,
        RisingFireball,
        Darkball,
        BouncingDarkball,
        UfoDrop,
        UfoDrop2
    };
};

// One past the last weapon kind: an enemy kind armed with it never fires.
constexpr WeaponKind::WeaponType NoWeapon = static_cast<WeaponKind::WeaponType>(10);

// Number of kinds of each object class.
constexpr int NbEnemyTypes = 19;
constexpr int NbWeaponTypes = 10;
constexpr int NbLiftTypes = 4;
constexpr int NbSceneryTypes = 43;

// Range checks for kind numbers read from level files.
constexpr bool IsValidEnemyType(long kind) { return kind >= 0 && kind < NbEnemyTypes; }
constexpr bool IsValidWeaponType(long kind) { return kind >= 0 && kind < NbWeaponTypes; }
constexpr bool IsValidLiftType(long kind) { return kind >= 0 && kind < NbLiftTypes; }
constexpr bool IsValidSceneryType(long kind) { return kind >= 0 && kind < NbSceneryTypes; }
