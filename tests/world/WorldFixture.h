#pragma once

// A small world for physics tests: a tile map drawn as ASCII art, lifts, and
// a step driver that runs boxes through the game's own frame: ResetMovement
// and the walk and jump requests, then the box step of the rules of play
// (RunBoxStep: HandleForces, HandleLiftCollisions, ApplyMovement,
// HandleMapCollisions, Think), the player's with the collision records on
// (RunPlayerBoxStep), and the lifts last (MoveLifts).

#include "world/Collidable.h"
#include "world/Lift.h"
#include "world/PhysicManager.h"
#include "world/Tile.h"
#include "world/Tilemap.h"

#include <map>
#include <string>
#include <vector>

namespace fixture
{
constexpr float TileSize = 36.f;

// Default legend, one character per tile:
//   '.' or ' ' empty        '#' block (100)          'B' border (24)
//   '/' left slope (128, rises to the right)  '\' right slope (142, rises to the left)
//   'l' one-way left (17: stops boxes moving right that come from its left)
//   'r' one-way right (18: stops boxes moving left that come from its right)
//   'u' one-way up (19: a floor from above, passable from below)
//   'd' one-way down (20: a ceiling from below, passable from above)
//   'f' creature fence (156)   'e' enemy barrier (22)   'a' acid (198)
//   'h' rope (164)             'c' crumbling tile (170)  'o' coin (21)
// Row 0 is the top row. Extra characters map to any type.
Tilemap MakeTilemap(const std::vector<std::string>& picture,
                    const std::map<char, Tile::TileType>& extraLegend = {});

// How a test box behaves; the defaults walk and jump like the player.
struct BoxTraits
{
    float walkSpeed = 3.7f;
    float jumpSpeed = 10.f;
    // Negative: the walk speed, so full speed is reached in one frame.
    float walkAcceleration = 0.5f;
    float groundInertia = 0.9f;
    float airInertia = 0.94f;
    float walkThreshold = 0.3f;
    bool flying = false;
    // The player is pressed onto ramps uphill too.
    bool pressedOntoRamps = true;
    // Creature fences stop it (player and enemies).
    bool creature = true;
    // Enemy barriers stop it.
    bool enemy = false;
    // Turns around at walls (enemies, items) instead of stopping (the player).
    bool turnsAtWalls = false;
    // Keeps a jumping flag like the player: set by a jump, cleared when falling.
    bool tracksJumping = true;

    static BoxTraits PlayerLike();
    // The walking rules of an enemy kind from the logic table, alive.
    static BoxTraits EnemyLike(int kind);
    // An item or shot: base rules, no creature or enemy tiles.
    static BoxTraits ThingLike(float walkSpeed, float jumpSpeed, bool flying);
};

class TestBox : public Collidable
{
public:
    TestBox(sf::Vector2f position, sf::Vector2f size = {24.f, 32.f}, BoxTraits traits = BoxTraits(),
            bool looksRight = true);

    sf::IntRect GetTextureRect() const override;
    void Think(bool timeDistorted) override;
    void ReactToWall() override;
    void ReactToCeiling() override;
    void ResetMovement() override;
    bool Jump(float intensity) override;
    float GetMaxWalkSpeed() const override;
    float GetJumpSpeed() const override;
    float GetWalkAcceleration() const override;
    float GetWalkInertia() const override;
    float GetWalkThreshold() const override;
    float GetSlopeSpeedY(bool downhill, float speed) const override;
    bool IsFlying() const override;
    bool IsJumping() const override;
    bool TreatsTileAsSolid(TileCoord coord, SolidTileType type, bool vertical) const override;

    sf::Vector2f GetWalkVelocity() const { return walkVelocity; }
    const std::vector<SimulatedTile>& GetSimulatedTiles() const { return simulatedTiles; }

    BoxTraits traits;
    int walls = 0;
    int ceilings = 0;
    int thinks = 0;
    bool jumping = false;
};

struct StepRequest
{
    bool left = false;
    bool right = false;
    // WalkAutonomously: the way the box faces (enemies, items, shots).
    bool autonomous = false;
    bool jump = false;
    float jumpIntensity = 1.f;

    static StepRequest None() { return {}; }
    static StepRequest Left() { StepRequest r; r.left = true; return r; }
    static StepRequest Right() { StepRequest r; r.right = true; return r; }
    static StepRequest Jump() { StepRequest r; r.jump = true; return r; }
    static StepRequest Autonomous() { StepRequest r; r.autonomous = true; return r; }
    StepRequest& AndJump() { jump = true; return *this; }
};

// A tile map, its lifts and the physics built on them. Not copyable: the
// physics points at the members.
class TestWorld
{
public:
    explicit TestWorld(const std::vector<std::string>& picture, std::vector<Lift> lifts = {},
                       const std::map<char, Tile::TileType>& extraLegend = {});
    // A map built otherwise, for example by the level loader.
    explicit TestWorld(Tilemap tilemap, std::vector<Lift> lifts = {});
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    // The physics of one object (RunBoxStep); exempt objects (the player and
    // its shots) are not slowed by time distortion, but the lifts always are.
    void ComputeObject(Collidable& box, bool exempt);
    // ResetMovement, the requests, the physics step.
    void StepBox(Collidable& box, const StepRequest& request, bool exempt = false);
    // The player's frame (RunPlayerBoxStep): records on around its physics
    // step, then it starts its lift; no tile reactions, which are the rules'.
    void StepPlayer(Collidable& player, const StepRequest& request);
    // Lifts move after every other object (MoveLifts).
    void StepLifts();
    // A world frame: the player (may be null), the other boxes, the lifts.
    void Frame(Collidable* player, const StepRequest& playerRequest,
               const std::vector<std::pair<Collidable*, StepRequest>>& others = {});

    Tilemap tilemap;
    std::vector<Lift> lifts;
    PhysicManager physics;
    bool timeDistorted = false;
};

// Puts a box's bottom centre on the top of the tile at (column, row).
void StandOnTile(Collidable& box, int column, int row);
// The centre x of a column.
float ColumnCentre(int column);
// Runs an object's own clock (Think) for a number of frames, without physics.
void ThinkFrames(Collidable& object, int frames, bool timeDistorted = false);
} // namespace fixture
