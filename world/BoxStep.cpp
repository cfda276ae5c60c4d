/*
 * Takes a moving box through one frame of physics in a fixed order and moves the lifts in a
 * separate pass.
 */
#include "world/BoxStep.h"

#include "world/Collidable.h"
#include "world/Lift.h"
#include "world/PhysicManager.h"

void RunBoxStep(PhysicManager& physics, Collidable& box, bool timeDistorted, bool exempt)
{
    const bool slow = timeDistorted && !exempt;
    physics.HandleForces(box, slow);
    physics.HandleLiftCollisions(box, timeDistorted);
    box.ApplyMovement(slow);
    // Needs the moved box: Collidable finds its last edges by taking off the velocity just
    // applied.
    physics.HandleMapCollisions(box);
    box.Think(slow);
}

void RunPlayerBoxStep(PhysicManager& physics, Collidable& player, bool timeDistorted,
                      const std::function<void()>& reactToTiles)
{
    physics.EnableCollisionResults(true);
    RunBoxStep(physics, player, timeDistorted, true);
    // An empty function is allowed here; calling it would throw std::bad_function_call.
    if (reactToTiles)
        reactToTiles();
    physics.EnableCollisionResults(false);
    if (Lift* lift = player.GetTransportingLift())
        lift->Activate();
}

void MoveLifts(std::vector<Lift>& lifts, bool timeDistorted)
{
    for (Lift& lift : lifts)
        lift.ApplyMovement(timeDistorted);
}
