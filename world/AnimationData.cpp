/*
 * Builds the animation tables for enemies, weapons, tiles, player states and scenery, one fill
 * function for each. The arrays start out full of default animations and the fill functions
 * overwrite the kinds that move; the tile table is a map that holds just the listed types, and
 * GetAnimation supplies the default for the rest. The constants at the end run these functions
 * during static initialisation, so code that runs in another file's static initialisers cannot
 * count on them being filled.
 */
#include "world/AnimationData.h"

#include <boost/assign/list_of.hpp>
#include <initializer_list>
#include <stdexcept>

using boost::assign::list_of;

// Repeat(5, 4) takes the first 5 from list_of and three more from repeat, giving 5, 5, 5, 5.
std::vector<unsigned> AnimationDetail::Repeat(unsigned duration, unsigned count)
{
    // count - 1 would wrap to about four billion steps.
    if (count == 0)
        throw std::logic_error("AnimationDetail::Repeat - an animation has at least one step");
    // list_of<unsigned>() would start with a step of 0 frames, so the first
    // step is given and the others repeated.
    return list_of(duration).repeat(count - 1, duration);
}

namespace
{
using AnimationDetail::Repeat;

// Copies one animation to each listed kind. at() throws for a kind outside the table, and as the
// tables are filled before main, that would end the program at start.
template <std::size_t N>
void Assign(std::array<Animation, N>& table, std::initializer_list<int> kinds, const Animation& animation)
{
    for (int kind : kinds)
        table.at(static_cast<std::size_t>(kind)) = animation;
}

// Both ends are included: 4 to 10 fills seven kinds.
template <std::size_t N>
void AssignRange(std::array<Animation, N>& table, int first, int last, const Animation& animation)
{
    for (int kind = first; kind <= last; ++kind)
        table.at(static_cast<std::size_t>(kind)) = animation;
}
} // namespace

std::array<Animation, NbEnemyTypes> EnemyDetail::FillEnemyAnimationSteps()
{
    std::array<Animation, NbEnemyTypes> table;
    Assign(table, {0, 1}, Animation(Animation::PingPong, Repeat(5, 4), 0));
    // A cycle of 100 frames: step 0 up to frame 20, step 1 up to 90, step 2 up to 95, step 3 up to
    // 99. The explicit unsigned makes the list's elements match the constructor's vector.
    Assign(table, {2}, Animation(Animation::NoFlags, list_of<unsigned>(20)(70)(5)(5), 0));
    AssignRange(table, 4, 10, Animation(Animation::PingPong, Repeat(5, 5), 0));
    Assign(table, {12}, Animation(Animation::NoFlags, Repeat(3, 4), 0));
    Assign(table, {13, 14, 15}, Animation(Animation::PingPong, Repeat(5, 4), 0));
    Assign(table, {16, 17, 18}, Animation(Animation::PingPong, Repeat(7, 4), 0));
    return table;
}

std::array<Animation, NbWeaponTypes> WeaponDetail::FillWeaponAnimationSteps()
{
    std::array<Animation, NbWeaponTypes> table;
    Assign(table, {0}, Animation(Animation::NoFlags, Repeat(2, 6), 0));
    Assign(table, {2}, Animation(Animation::NoFlags, list_of<unsigned>(60)(7), 0));
    Assign(table, {3}, Animation(Animation::PingPong, Repeat(2, 4), 0));
    Assign(table, {8, 9}, Animation(Animation::PingPong, Repeat(3, 4), 0));
    return table;
}

std::map<Tile::TileType, Animation> TileDetail::FillTileAnimationSteps()
{
    std::map<Tile::TileType, Animation> table;
    // A first step of no frames, then `count` steps of `duration` frames.
    auto withLeadingRest = [](unsigned duration, unsigned count) -> std::vector<unsigned> {
        // With duration 4 and count 5 the list is 0, 4, 4, 4, 4, 4, a cycle of 20. The empty first
        // step still shows at frame 0 of the cycle, because its running sum 0 reaches 0.
        return list_of<unsigned>(0).repeat(count, duration);
    };
    table[Tile::ActiveCheckpoint] = Animation(Animation::NoFlags, withLeadingRest(4, 5), 0);
    table[Tile::LevelEndFlag] = Animation(Animation::NoFlags, Repeat(3, 8), 0);
    table[Tile::Teleporter] = Animation(Animation::NoFlags, list_of<unsigned>(9)(9)(9)(9)(36), 0);
    // Same timing as the pressed switch; the two differ in the direction flag, which GetStep does
    // not consult.
    table[Tile::Switch] = Animation(Animation::InverseTextureDirection, withLeadingRest(2, 6), 0);
    table[Tile::PressedSwitch] = Animation(Animation::NoFlags, withLeadingRest(2, 6), 0);
    table[Tile::SwitchBlockOn] = Animation(Animation::NoFlags, withLeadingRest(2, 7), 0);
    table[Tile::SwitchBlockOff] = Animation(Animation::InverseTextureDirection, withLeadingRest(2, 7), 0);
    // The cycle is 8 + (8 - 0 - 2) = 14 frames, with step 0 shown for a single one of them.
    table[Tile::Trampoline] = Animation(Animation::PingPong, list_of<unsigned>(0)(2)(2)(2)(2), 0);
    table[Tile::Bomb] = Animation(Animation::PingPong, list_of<unsigned>(12)(4)(4)(4)(12), 0);
    // The cycle is 65 + 5 = 70 frames: step 0 at frames 0 to 30, steps 1 to 5 at 31 to 35, step 6
    // at 36 to 65, then steps 5 to 2 at 66 to 69.
    table[Tile::MovingSpikes] = Animation(Animation::PingPong, list_of<unsigned>(30)(1)(1)(1)(1)(1)(30), 0);
    for (Tile::TileType oneWay : {Tile::OneWayLeft, Tile::OneWayRight, Tile::OneWayUp, Tile::OneWayDown})
        table[oneWay] = Animation(Animation::NoFlags, Repeat(3, 7), 0);
    table[Tile::Coin] = Animation(Animation::PingPong, Repeat(2, 13), 0);
    for (int crumbling : {170, 177, 184})
        table[static_cast<Tile::TileType>(crumbling)] = Animation(Animation::NoFlags, Repeat(4, 7), 0);
    for (int acid : {198, 212, 226, 240})
        table[static_cast<Tile::TileType>(acid)] = Animation(Animation::NoFlags, Repeat(3, 12), 0);
    return table;
}

// The reference stays good after the call, since it points into the constant table or to the
// function's static default.
const Animation& TileDetail::GetAnimation(Tile::TileType type)
{
    // The table is not extended, so lookups never change it.
    static const Animation defaultAnimation;
    const auto found = Animations.find(type);
    return found != Animations.end() ? found->second : defaultAnimation;
}

std::array<Animation, PlayerDetail::NbAnimationStates> PlayerDetail::FillPlayerAnimationSteps()
{
    std::array<Animation, NbAnimationStates> table;
    table[0] = Animation(Animation::PingPong, Repeat(3, 4), 0);                         // walking
    table[1] = Animation();                                                             // rising
    table[2] = Animation(Animation::NoFlags, list_of<unsigned>(0)(5)(5), 0);            // falling
    // Seven steps of 3 frames and a last one of 79 make 100; the last step shows from frame 22 to
    // 99.
    table[3] = Animation(Animation::NoFlags, list_of<unsigned>(3).repeat(6, 3)(79), 0); // dying
    table[4] = Animation(Animation::PingPong, Repeat(3, 4), 0);                         // climbing a rope
    table[5] = Animation(Animation::PingPong, list_of<unsigned>(20)(5)(5)(20), 0);      // standing
    return table;
}

std::array<Animation, NbSceneryTypes> SceneryDetail::FillSceneryAnimationSteps()
{
    std::array<Animation, NbSceneryTypes> table;
    Assign(table, {4, 12, 14, 17, 23}, Animation(Animation::PingPong, Repeat(7, 4), 0));
    // A long first step and a ping-pong over the rest: 64 + (64 - 40 - 8) = 80 frames.
    Assign(table, {5}, Animation(Animation::PingPong, list_of<unsigned>(40)(8)(8)(8), 0));
    Assign(table, {13}, Animation(Animation::PingPong, Repeat(6, 4), 0));
    Assign(table, {15}, Animation(Animation::PingPong, Repeat(7, 5), 0));
    Assign(table, {16}, Animation(Animation::PingPong, list_of<unsigned>(35)(8)(8)(8), 0));
    Assign(table, {19}, Animation(Animation::NoFlags, Repeat(4, 5), 0));
    Assign(table, {20}, Animation(Animation::PingPong, Repeat(9, 4), 0));
    return table;
}

// Defined in filling order; the wind machine comes last.
const std::array<Animation, NbEnemyTypes> EnemyDetail::Animations = EnemyDetail::FillEnemyAnimationSteps();
const std::array<Animation, NbWeaponTypes> WeaponDetail::Animations =
    WeaponDetail::FillWeaponAnimationSteps();
const std::map<Tile::TileType, Animation> TileDetail::Animations = TileDetail::FillTileAnimationSteps();
const std::array<Animation, PlayerDetail::NbAnimationStates> PlayerDetail::Animations =
    PlayerDetail::FillPlayerAnimationSteps();
const std::array<Animation, NbSceneryTypes> SceneryDetail::Animations =
    SceneryDetail::FillSceneryAnimationSteps();
const Animation PlayerDetail::WindMachineAnim(Animation::NoFlags, Repeat(2, 14), 0);
