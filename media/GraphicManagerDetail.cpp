/*
 * Works out the numbers behind the drawing of a level: where the camera goes, which boxes show,
 * how particles start, how texts fade, and how tiles and dying enemies look. The functions keep no
 * state of their own; values come in as arguments, and results go back as return values or through
 * references and pointers. ScrollCamera runs the unnamed namespace's helpers in a fixed order:
 * margin, follow, clamp. Only AdaptSpecificParticle draws random numbers, so the others give equal
 * results for equal input.
 */
#include "media/GraphicManagerDetail.h"

#include "gwix/MovementDescription.h"
#include "mirel/Random.h"
#include "world/Helpers.h"
#include "world/ObjectKinds.h"

#include <algorithm>
#include <cmath>

namespace GraphicManagerDetail
{
namespace
{
// The half of the screen minus the dead zone's half size; a screen too small
// for the dead zone gives no margin rather than a wrapped one.
float Margin(unsigned screenExtent, unsigned deadZoneHalf)
{
    // The subtraction is unsigned, so the test must come first. A width of 1024 gives 512 - 50 =
    // 462, and a height of 768 gives 384 - 100 = 284.
    const unsigned half = screenExtent / 2;
    return half > deadZoneHalf ? static_cast<float>(half - deadZoneHalf) : 0.f;
}

// Works on one axis. With viewStart 0, viewExtent 1024 and margin 462 the free box runs from 462
// to 562: a focus at 600 gives 600 - 562 = 38, one at 500 leaves the camera alone, and one at 400
// gives -62, which ClampToLevel then raises to 0.
float FollowFocus(float camera, float focus, float viewStart, float viewExtent, float margin)
{
    if (focus > viewStart + viewExtent - margin)
        return focus - (viewExtent - margin);
    if (focus < viewStart + margin)
        return focus - margin;
    return camera;
}

float ClampToLevel(float camera, float levelExtent, float viewExtent)
{
    // The order decides small levels: the near edge is applied first and the far edge last. A
    // level 720 wide in a view 1024 wide ends at -304.
    camera = std::max(camera, 0.f);
    return std::min(camera, levelExtent - viewExtent);
}
}

sf::Vector2f ScrollCamera(sf::Vector2f camera, sf::Vector2f focus, sf::Vector2f levelSize, const sf::FloatRect& view,
                          sf::Vector2u screenSize)
{
    const float marginX = Margin(screenSize.x, 50);
    const float marginY = Margin(screenSize.y, 100);
    camera.x = FollowFocus(camera.x, focus.x, view.left, view.width, marginX);
    camera.y = FollowFocus(camera.y, focus.y, view.top, view.height, marginY);
    // Clamping comes after following, because FollowFocus knows nothing of the level and can go
    // past its edges.
    camera.x = ClampToLevel(camera.x, levelSize.x, view.width);
    camera.y = ClampToLevel(camera.y, levelSize.y, view.height);
    return camera;
}

bool IsBoxVisible(sf::Vector2f viewTopLeft, sf::Vector2u screenSize, sf::Vector2f centre, sf::Vector2f size,
                  float margin)
{
    const float left = viewTopLeft.x;
    const float top = viewTopLeft.y;
    // Written so that a NaN anywhere fails a comparison.
    return centre.x + size.x / 2.f >= left - margin &&
           centre.x - size.x / 2.f <= left + static_cast<float>(screenSize.x) + margin &&
           centre.y + size.y / 2.f >= top - margin &&
           centre.y - size.y / 2.f <= top + static_cast<float>(screenSize.y) + margin;
}

sf::Vector2f NextVisiblePlace(sf::Vector2f viewTopLeft, sf::Vector2u screenSize, sf::Vector2f centre,
                              sf::Vector2f size, float margin)
{
    const sf::Vector2f half = size / 2.f;
    const float xMin = viewTopLeft.x - margin;
    const float xMax = viewTopLeft.x + static_cast<float>(screenSize.x) + margin;
    const float yMin = viewTopLeft.y - margin;
    const float yMax = viewTopLeft.y + static_cast<float>(screenSize.y) + margin;
    // The axes are handled apart, so a box outside on one axis only keeps its other coordinate.
    // With a view from 0 to 1024, margin -20 and size 0, a centre at 1100 moves to 1004 and one at
    // 5 moves to 20.
    if (xMin > centre.x + half.x)
        centre.x = xMin - half.x;
    else if (centre.x - half.x > xMax)
        centre.x = xMax + half.x;
    if (yMin > centre.y + half.y)
        centre.y = yMin - half.y;
    else if (centre.y - half.y > yMax)
        centre.y = yMax + half.y;
    return centre;
}

float BackgroundPictureLeft(float viewLeft, float width)
{
    // The negated test also catches a NaN width, and a zero width would make fmod return NaN.
    if (!(width > 0.f))
        return viewLeft;
    // A view at 1000 with a picture 300 wide gives 1000 - 100 = 900, the last multiple of the
    // width that is not past the view's edge.
    return viewLeft - std::fmod(viewLeft, width);
}

void UpdateFloatingTexts(std::vector<sf::Text>& texts)
{
    for (sf::Text& text : texts)
    {
        text.move(0.f, -0.8f);
        sf::Color color = text.getFillColor();
        // From alpha 255 this takes 55 steps of 1 down to 200, then 40 steps of 5: 95 steps in
        // all.
        const sf::Uint8 step = color.a > 200 ? 1 : 5;
        // The comparison keeps the unsigned alpha from wrapping below 0.
        color.a = color.a > step ? static_cast<sf::Uint8>(color.a - step) : 0;
        text.setFillColor(color);
    }
    // Removal waits until the loop is over, and remove_if keeps the order of the texts that stay,
    // so outlines remain under their own text.
    texts.erase(std::remove_if(texts.begin(), texts.end(), [](const sf::Text& text) { return text.getFillColor().a == 0; }),
                texts.end());
}

sf::Uint8 FadeSignpostAlpha(sf::Uint8 alpha)
{
    // A full alpha of 255 reaches 0 in exactly 15 steps.
    return alpha > 17 ? static_cast<sf::Uint8>(alpha - 17) : 0;
}

// Changes the caller's values in place; types without a case keep what the caller set, including
// the system number.
void AdaptSpecificParticle(Particle::Type type, gwix::TranslationUnit& translation, gwix::RotationUnit& rotation,
                           sf::Color& start, short& system)
{
    switch (type)
    {
    case Particle::Respawn:
    case Particle::TimeDistortionSuit:
        // A drag that the table's zero acceleration leaves free.
        translation.acceleration = -0.05f * translation.velocity;
        break;
    case Particle::Explosion:
        // The bounds are 5 and 10, just after the 1 to 4 of the larger debris; system 0 is left to
        // the other particles.
        system = static_cast<short>(mirel::random(1 + NbDebrisTypes, NbDebrisTypes + NbSmallDebrisTypes));
        rotation.rotation = std::trunc(mirel::random(0.f, 360.f));
        rotation.speed = mirel::randomDev(0.f, 10.f);
        rotation.acceleration = -0.02f * rotation.speed;
        break;
    case Particle::TitanBlockDebris:
    case Particle::TimeDistortionBlockDebris:
    case Particle::JetpackBlockDebris:
    case Particle::ItemBlockDebris:
    case Particle::Debris:
        system = static_cast<short>(mirel::random(1, static_cast<int>(NbDebrisTypes)));
        // Block debris keeps the start colour from the caller; only plain debris gets a random
        // grey.
        if (type == Particle::Debris)
        {
            const sf::Uint8 grey = static_cast<sf::Uint8>(mirel::random(155, 255));
            start = sf::Color(grey, grey, grey, 200);
        }
        rotation.rotation = mirel::random(0.f, 360.f);
        rotation.speed = mirel::randomDev(0.f, 10.f);
        rotation.acceleration = -0.02f * rotation.speed;
        break;
    default:
        break;
    }
}

int TrailLength(int weaponType, bool delay)
{
    // Gives 4 particles normally and 2 under delay; rockets and rolling bombs ignore delay.
    const int slowable = 2 * (2 - (delay ? 1 : 0));
    switch (weaponType)
    {
    case Weapon::Rocket:
        return 7;
    case Weapon::RollingBomb:
        return 3;
    case Weapon::BouncingFireball:
    case Weapon::RisingFireball:
    case Weapon::Darkball:
    case Weapon::BouncingDarkball:
        return slowable;
    default:
        return 0;
    }
}

bool IsTileDrawn(const Tile& tile, bool animate)
{
    if (tile.GetType() == Tile::Empty)
        return false;
    if (animate && tile.Matches(TileCategory::HiddenInGame))
        return false;
    // An alpha of 0 hides the tile whether or not animate is set.
    return tile.GetAlpha() != 0;
}

bool HasBlendingNeighbours(const std::array<const Tile*, 9>& neighborhood)
{
    // Comparing with the first entry is enough: if none differs from it, all nine are the same
    // tile.
    return std::any_of(neighborhood.begin() + 1, neighborhood.end(),
                       [&](const Tile* tile) { return tile != neighborhood[0]; });
}

// Writes four vertices, so the caller must provide room for them. Tile (2, 3) starts at (72, 108).
void FillTileQuad(const Tile& tile, TileCoord coord, sf::Vector2f cell, bool animate, sf::Vertex* vertices)
{
    const sf::Vector2f place(TileSize * static_cast<float>(coord.x), TileSize * static_cast<float>(coord.y));
    const sf::Color color(255, 255, 255, animate ? tile.GetAlpha() : 255);
    // The corners go round the edge of the square, as sf::Quads needs; a crosswise order would
    // fold the quad.
    const std::array<sf::Vector2f, 4> corners = {
        {{0.f, 0.f}, {TileSize, 0.f}, {TileSize, TileSize}, {0.f, TileSize}}};
    for (std::size_t k = 0; k < corners.size(); ++k)
        vertices[k] = sf::Vertex(place + corners[k], color, cell + corners[k]);
}

sf::Vector2f EnemySpritePosition(sf::Vector2f position, sf::Vector2f size, sf::Vector2f rectOffset, bool looksRight)
{
    // For position (100, 100), size (30, 40) and rectOffset (5, 8), y becomes 72, and x becomes 80
    // looking right or 120 looking left.
    position.y -= rectOffset.y + size.y / 2.f;
    const float d = rectOffset.x + size.x / 2.f;
    position.x += looksRight ? -d : d;
    return position;
}

EnemyLook ComputeEnemyLook(Enemy::DeathStyle style, bool flying, float f, float height)
{
    EnemyLook look;
    // Clamped before the cast, since converting a float outside the range of sf::Uint8 is
    // undefined.
    const sf::Uint8 v = static_cast<sf::Uint8>(Clamp(static_cast<float>(Round(255.f * f)), 0.f, 255.f));
    switch (style)
    {
    case Enemy::JumpedOn:
        if (flying)
            look.color = sf::Color(255, 255, 255, v);
        else
        {
            // With height 40 and f 0.25 the sprite is 10 pixels high and moves down 30, so its
            // lower edge stays at 40.
            look.scaleY = f;
            look.shiftY = height - height * f;
        }
        break;
    case Enemy::KickedAway:
        // The colour darkens together with the alpha, so the sprite turns black as it vanishes.
        look.color = sf::Color(v, v, v, v);
        break;
    case Enemy::Landed:
        break;
    case Enemy::InAcid:
        look.drawn = false;
        break;
    }
    return look;
}
}
