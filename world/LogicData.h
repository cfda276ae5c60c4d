#pragma once

#include "world/DataStructs.h"
#include "world/ObjectKinds.h"

#include <array>

// The fixed properties of every enemy, weapon, lift and scenery kind, indexed
// by kind. Filled before main runs and never changed; readers pass kinds that
// passed the range checks of ObjectKinds.h.

namespace EnemyDetail
{
extern const std::array<EnemyData, NbEnemyTypes> Data;
}

namespace WeaponDetail
{
extern const std::array<WeaponData, NbWeaponTypes> Data;
}

namespace LiftDetail
{
extern const std::array<LiftData, NbLiftTypes> Data;
}

namespace SceneryDetail
{
extern const std::array<SceneryData, NbSceneryTypes> Data;
}
