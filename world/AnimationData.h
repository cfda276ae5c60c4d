#pragma once

#include "world/Animation.h"
#include "world/ObjectKinds.h"
#include "world/Tile.h"

#include <array>
#include <map>
#include <vector>

// The animation of every enemy, weapon, player state, scenery and animated
// tile kind. Filled before main runs, in the order declared here, and never
// changed afterwards. Kinds without an entry of their own hold the default
// animation. The arrays are indexed by the kind's enumeration value.

namespace AnimationDetail
{
// The durations of count steps of duration frames each. Throws
// std::logic_error for no step.
std::vector<unsigned> Repeat(unsigned duration, unsigned count);
} // namespace AnimationDetail

namespace EnemyDetail
{
std::array<Animation, NbEnemyTypes> FillEnemyAnimationSteps();
extern const std::array<Animation, NbEnemyTypes> Animations;
} // namespace EnemyDetail

namespace WeaponDetail
{
std::array<Animation, NbWeaponTypes> FillWeaponAnimationSteps();
extern const std::array<Animation, NbWeaponTypes> Animations;
} // namespace WeaponDetail

namespace TileDetail
{
std::map<Tile::TileType, Animation> FillTileAnimationSteps();
extern const std::map<Tile::TileType, Animation> Animations;

// The type's animation, or the default animation when it has none.
const Animation& GetAnimation(Tile::TileType type);
} // namespace TileDetail

namespace PlayerDetail
{
// Indexed by the player's picture state, which is also its texture column:
// 0 walking, 1 rising, 2 falling, 3 dying, 4 climbing a rope, 5 standing.
constexpr std::size_t NbAnimationStates = 6;
std::array<Animation, NbAnimationStates> FillPlayerAnimationSteps();
extern const std::array<Animation, NbAnimationStates> Animations;
// The wind machine shown with the Time Distortion suit.
extern const Animation WindMachineAnim;
} // namespace PlayerDetail

namespace SceneryDetail
{
std::array<Animation, NbSceneryTypes> FillSceneryAnimationSteps();
extern const std::array<Animation, NbSceneryTypes> Animations;
} // namespace SceneryDetail
