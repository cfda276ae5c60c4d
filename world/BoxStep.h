#pragma once

#include <functional>
#include <vector>

class Collidable;
class Lift;
class PhysicManager;

// One frame's physics of a moving box, in the one order that the rules of
// play and the world tests share. The frame's ResetMovement and its walk and
// jump requests come before it.
//
// Time distortion slows the box unless it is exempt (the player and its own
// shots); the lifts it meets always move at the world's speed.

// Forces, lift collisions, the box's movement, map collisions, its own Think.
void RunBoxStep(PhysicManager& physics, Collidable& box, bool timeDistorted, bool exempt);
// The player's: the box step with the collision records on, which
// reactToTiles reads before they go off; then the lift it stands on starts.
void RunPlayerBoxStep(PhysicManager& physics, Collidable& player, bool timeDistorted,
                      const std::function<void()>& reactToTiles);
// The lifts move after every box, in their order.
void MoveLifts(std::vector<Lift>& lifts, bool timeDistorted);
