#pragma once

#include "media/Particle.h"
#include "world/Enemy.h"
#include "world/Tile.h"
#include "world/TileCoord.h"

#include <SFML/Config.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <SFML/System/Vector2.hpp>

#include <array>
#include <vector>

namespace gwix
{
struct TranslationUnit;
struct RotationUnit;
}

// The arithmetic of the graphic manager, kept apart from its drawing so that it
// can be checked without a window.
namespace GraphicManagerDetail
{
// How far each view moves with the camera, indexed by GraphicManager::View.
constexpr std::array<float, 4> ViewOffsetFactors = {{0.3f, 0.5f, 1.f, 0.f}};

constexpr short NbDebrisTypes = 4;
constexpr short NbSmallDebrisTypes = 6;
constexpr short NbParticleSystems = 1 + NbDebrisTypes + NbSmallDebrisTypes;

constexpr float TileSize = 36.f;

// The camera step: the focus may move freely in a box around the screen's
// middle (100 by 200 pixels on a 1024 by 768 screen); when it leaves the box
// the camera follows by the whole excess. The result never shows anything
// beyond the level's edges, the far edges winning for levels smaller than
// the view. view is the current view's rectangle (left, top, width, height).
sf::Vector2f ScrollCamera(sf::Vector2f camera, sf::Vector2f focus, sf::Vector2f levelSize, const sf::FloatRect& view,
                          sf::Vector2u screenSize);

// Whether a box (centre, size) overlaps the view at viewTopLeft of the screen's
// size, enlarged by margin on every side. Touching counts; NaN never shows.
bool IsBoxVisible(sf::Vector2f viewTopLeft, sf::Vector2u screenSize, sf::Vector2f centre, sf::Vector2f size,
                  float margin);

// A box wholly outside the enlarged view moved until it touches it from
// outside; a box that overlaps it unchanged.
sf::Vector2f NextVisiblePlace(sf::Vector2f viewTopLeft, sf::Vector2u screenSize, sf::Vector2f centre,
                              sf::Vector2f size, float margin);

// Left edge of the repeating landscape picture of the given width for a view
// whose left edge is viewLeft (fmod keeps the sign of viewLeft).
float BackgroundPictureLeft(float viewLeft, float width);

// One step of the rising texts: up by 0.8 pixels, fading slowly above alpha
// 200 and fast below; texts whose alpha reaches 0 are removed.
void UpdateFloatingTexts(std::vector<sf::Text>& texts);

// The signpost box's alpha one step later: 17 less, never below 0.
sf::Uint8 FadeSignpostAlpha(sf::Uint8 alpha);

// The per-type changes of a particle being spawned: drag, spin and the choice
// of the debris systems.
void AdaptSpecificParticle(Particle::Type type, gwix::TranslationUnit& translation, gwix::RotationUnit& rotation,
                           sf::Color& start, short& system);

// Particles of one weapon's trail in one step (0 for the kinds that leave none).
int TrailLength(int weaponType, bool delay);

// Whether a tile is drawn at all.
bool IsTileDrawn(const Tile& tile, bool animate);
// Whether the neighbourhood blends: the smoothing shader is used only when some
// entry differs from the first one (tiles compared by identity).
bool HasBlendingNeighbours(const std::array<const Tile*, 9>& neighborhood);
// The tile's quad at its place in the world, cut from cell (cell position in pixels).
void FillTileQuad(const Tile& tile, TileCoord coord, sf::Vector2f cell, bool animate, sf::Vertex* vertices);

// Where an enemy's sprite starts (its origin being the top-left corner, or the
// top-right one when mirrored), so that the texture lines up with the box.
sf::Vector2f EnemySpritePosition(sf::Vector2f position, sf::Vector2f size, sf::Vector2f rectOffset, bool looksRight);

// How a dying or newborn enemy is shown.
struct EnemyLook
{
    bool drawn = true;
    sf::Color color = sf::Color::White;
    // Vertical scale of the squash and the downward shift that keeps the lower edge.
    float scaleY = 1.f;
    float shiftY = 0.f;
};
// f is 1 - life state; height the sprite's unscaled height.
EnemyLook ComputeEnemyLook(Enemy::DeathStyle style, bool flying, float f, float height);
}
