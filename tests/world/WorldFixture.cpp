/*
 * Turns text pictures into tile maps and runs boxes and lifts through the game's own step
 * functions, so that a test can set up a scene in a few lines. A box takes its behaviour from a
 * set of traits and counts its wall hits, ceiling hits and thinks for the test to read. Each step
 * resets the box's movement, applies the requested walking and jumping, then hands the box to the
 * physics. A whole frame steps the player, then the other boxes, then the lifts.
 */
#include "WorldFixture.h"

#include "world/BoxStep.h"
#include "world/LogicData.h"

#include <stdexcept>

namespace fixture
{
namespace
{
const std::map<char, Tile::TileType>& DefaultLegend()
{
    // Built on the first call and kept for the whole run, so iterators into it stay valid after
    // the function returns.
    static const std::map<char, Tile::TileType> legend = {
        {'.', Tile::Empty},
        {' ', Tile::Empty},
        {'#', static_cast<Tile::TileType>(100)},
        {'B', Tile::Border},
        {'/', static_cast<Tile::TileType>(128)},
        {'\\', static_cast<Tile::TileType>(142)},
        {'l', Tile::OneWayLeft},
        {'r', Tile::OneWayRight},
        {'u', Tile::OneWayUp},
        {'d', Tile::OneWayDown},
        {'f', static_cast<Tile::TileType>(156)},
        {'e', Tile::EnemyBarrier},
        {'a', static_cast<Tile::TileType>(198)},
        {'h', static_cast<Tile::TileType>(164)},
        {'c', static_cast<Tile::TileType>(170)},
        {'o', Tile::Coin},
    };
    return legend;
}
} // namespace

// Each string is a row from top to bottom and each character a column, so picture[2][5] becomes
// the tile at (5, 2).
Tilemap MakeTilemap(const std::vector<std::string>& picture, const std::map<char, Tile::TileType>& extraLegend)
{
    // Must come first, since the width is read from the first row.
    if (picture.empty() || picture.front().empty())
        throw std::invalid_argument("MakeTilemap: empty picture");
    const std::size_t width = picture.front().size();
    Tilemap map(static_cast<unsigned>(width), static_cast<unsigned>(picture.size()));
    for (std::size_t y = 0; y < picture.size(); ++y)
    {
        if (picture[y].size() != width)
            throw std::invalid_argument("MakeTilemap: rows of different length");
        for (std::size_t x = 0; x < width; ++x)
        {
            const char symbol = picture[y][x];
            // The caller's legend is searched first, so it can redefine a default symbol as well
            // as add new ones. The iterator may end up in either map and is compared only with the
            // end of the map it was last searched in.
            auto it = extraLegend.find(symbol);
            if (it == extraLegend.end())
            {
                it = DefaultLegend().find(symbol);
                if (it == DefaultLegend().end())
                    throw std::invalid_argument(std::string("MakeTilemap: unknown tile symbol ") + symbol);
            }
            map.At(static_cast<unsigned>(x), static_cast<unsigned>(y)).SetType(it->second, TileInit::Initial);
        }
    }
    return map;
}

BoxTraits BoxTraits::PlayerLike()
{
    // The default trait values are the player's.
    return BoxTraits();
}

BoxTraits BoxTraits::EnemyLike(int kind)
{
    // The checked access throws for a kind outside the table; a negative kind turns into a huge
    // index and throws as well.
    const EnemyData& data = EnemyDetail::Data.at(static_cast<std::size_t>(kind));
    BoxTraits traits;
    traits.walkSpeed = data.walkSpeed;
    traits.jumpSpeed = data.jumpSpeed;
    // A negative value stands for the walk speed itself: with a walk speed of 3,
    // GetWalkAcceleration returns 3.
    traits.walkAcceleration = -1.f;
    traits.groundInertia = traits.airInertia = 1.f;
    traits.flying = data.flying;
    traits.pressedOntoRamps = false;
    traits.creature = traits.enemy = true;
    traits.turnsAtWalls = true;
    traits.tracksJumping = false;
    return traits;
}

// Moves like an enemy box, with speeds given by the caller, but counts as neither creature nor
// enemy, so tiles solid only for those are not turned solid for it.
BoxTraits BoxTraits::ThingLike(float walkSpeed, float jumpSpeed, bool flying)
{
    BoxTraits traits;
    traits.walkSpeed = walkSpeed;
    traits.jumpSpeed = jumpSpeed;
    traits.walkAcceleration = -1.f;
    traits.groundInertia = traits.airInertia = 1.f;
    traits.flying = flying;
    traits.pressedOntoRamps = false;
    traits.creature = traits.enemy = false;
    traits.turnsAtWalls = true;
    traits.tracksJumping = false;
    return traits;
}

TestBox::TestBox(sf::Vector2f position, sf::Vector2f size, BoxTraits traits, bool looksRight)
    : Collidable(position, size, looksRight), traits(traits)
{
}

sf::IntRect TestBox::GetTextureRect() const
{
    return sf::IntRect(0, 0, static_cast<int>(size.x), static_cast<int>(size.y));
}

// Only counts the call; the box is moved by the steps of the test world.
void TestBox::Think(bool)
{
    ++thinks;
}

// A box that turns keeps its velocity here and only changes the way it looks; any other box loses
// its horizontal speed, walking included.
void TestBox::ReactToWall()
{
    ++walls;
    if (traits.turnsAtWalls)
        looksRight = !looksRight;
    else
    {
        velocity.x = 0.f;
        walkVelocity.x = 0.f;
    }
}

void TestBox::ReactToCeiling()
{
    ++ceilings;
    Collidable::ReactToCeiling();
}

void TestBox::ResetMovement()
{
    Collidable::ResetMovement();
    // Rows grow downwards, so a positive speed means falling, which ends the jump. The speed is
    // read after the base class has reset the movement; at exactly 0 the jump still counts.
    if (traits.tracksJumping && velocity.y > 0.f)
        jumping = false;
}

bool TestBox::Jump(float intensity)
{
    // The base class decides whether a jump happens. A refused one leaves the flag as it was.
    const bool jumped = Collidable::Jump(intensity);
    if (jumped && traits.tracksJumping)
        jumping = true;
    return jumped;
}

float TestBox::GetMaxWalkSpeed() const
{
    return traits.walkSpeed;
}

float TestBox::GetJumpSpeed() const
{
    return traits.jumpSpeed;
}

float TestBox::GetWalkAcceleration() const
{
    return traits.walkAcceleration < 0.f ? traits.walkSpeed : traits.walkAcceleration;
}

float TestBox::GetWalkInertia() const
{
    return IsInAir(*this) ? traits.airInertia : traits.groundInertia;
}

float TestBox::GetWalkThreshold() const
{
    return traits.walkThreshold;
}

float TestBox::GetSlopeSpeedY(bool downhill, float speed) const
{
    // Boxes pressed onto ramps get a fixed downward speed, whatever the slope direction or walking
    // speed.
    return traits.pressedOntoRamps ? 10.f : Collidable::GetSlopeSpeedY(downhill, speed);
}

bool TestBox::IsFlying() const
{
    return traits.flying;
}

bool TestBox::IsJumping() const
{
    return jumping;
}

bool TestBox::TreatsTileAsSolid(TileCoord coord, SolidTileType type, bool vertical) const
{
    // A tile solid only for creatures or enemies becomes plainly solid for a box with that trait,
    // before the base class judges it. Other types pass through unchanged.
    if ((type == SolidForCreatures && traits.creature) || (type == SolidForEnemies && traits.enemy))
        type = Solid;
    return Collidable::TreatsTileAsSolid(coord, type, vertical);
}

TestWorld::TestWorld(const std::vector<std::string>& picture, std::vector<Lift> lifts,
                     const std::map<char, Tile::TileType>& extraLegend)
    : tilemap(MakeTilemap(picture, extraLegend)), lifts(std::move(lifts)), physics(tilemap, this->lifts)
{
}

TestWorld::TestWorld(Tilemap tilemap, std::vector<Lift> lifts)
    : tilemap(std::move(tilemap)), lifts(std::move(lifts)), physics(this->tilemap, this->lifts)
{
}

void TestWorld::ComputeObject(Collidable& box, bool exempt)
{
    RunBoxStep(physics, box, timeDistorted, exempt);
}

void TestWorld::StepBox(Collidable& box, const StepRequest& request, bool exempt)
{
    // The reset has to come before the requests, which set up the movement for this step. With
    // left and right both requested, both calls are made, right last.
    box.ResetMovement();
    if (request.left)
        box.WalkLeft();
    if (request.right)
        box.WalkRight();
    if (request.autonomous)
        box.WalkAutonomously();
    if (request.jump)
        box.Jump(request.jumpIntensity);
    ComputeObject(box, exempt);
}

void TestWorld::StepPlayer(Collidable& player, const StepRequest& request)
{
    player.ResetMovement();
    if (request.left)
        player.WalkLeft();
    if (request.right)
        player.WalkRight();
    if (request.jump)
        player.Jump(request.jumpIntensity);
    // Takes the player's own step function; an autonomous request is not looked at here.
    RunPlayerBoxStep(physics, player, timeDistorted, nullptr);
}

void TestWorld::StepLifts()
{
    MoveLifts(lifts, timeDistorted);
}

// The player may be null and is then skipped, but the pointers in others are dereferenced and must
// be valid.
void TestWorld::Frame(Collidable* player, const StepRequest& playerRequest,
                      const std::vector<std::pair<Collidable*, StepRequest>>& others)
{
    if (player)
        StepPlayer(*player, playerRequest);
    for (const auto& other : others)
        StepBox(*other.first, other.second);
    // Lifts move last, so every box in this frame has met them where the previous frame left them.
    StepLifts();
}

void StandOnTile(Collidable& box, int column, int row)
{
    box.SetMidX(ColumnCentre(column));
    // Puts the feet on the top edge of the given row: for row 3 the bottom lies at 3 * TileSize.
    box.SetBottom(static_cast<float>(row) * TileSize);
}

float ColumnCentre(int column)
{
    return (static_cast<float>(column) + 0.5f) * TileSize;
}

void ThinkFrames(Collidable& object, int frames, bool timeDistorted)
{
    // Calls Think alone, without any physics step; a count of zero or less does nothing.
    for (int i = 0; i < frames; ++i)
        object.Think(timeDistorted);
}
} // namespace fixture
