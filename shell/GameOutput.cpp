/*
 * Draws the level from back to front: background, scenery, lifts, tiles, floors, figures, weapons,
 * items, effects, then the darkening, the interface and the dialog of the phase. Drawing also has
 * two effects beyond the picture: Output ends the level intro when its time is up, and OutputTiles
 * starts or pauses the lava sound, since it passes over the visible tiles anyway. The order of the
 * calls decides what covers what, and what is drawn after PrepareView depends on the view chosen
 * there.
 */
#include "shell/Game.h"

#include "media/AudioManager.h"
#include "media/Background.h"
#include "media/GraphicManager.h"
#include "media/ResourceIdentifiers.h"
#include "world/Globals.h"
#include "world/Tile.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr int TileSize = TileDetail::TileSize;
constexpr sf::Uint8 PauseDarkness = 150;

// The first visible tile of an axis and the end of the range (exclusive),
// with a margin of two tiles.
void VisibleRange(float viewEdge, unsigned screenSize, unsigned mapSize, unsigned& first, unsigned& end)
{
    const float truncated = std::trunc(viewEdge);
    // Converting a float that is out of range or not a number to an integer is undefined, so such
    // an edge becomes 0 and large values are clamped to what a 32-bit long can hold.
    const long edge = std::isfinite(truncated)
                          ? static_cast<long>(std::clamp(truncated, -2.0e9f, 2.0e9f))
                          : 0L;
    first = static_cast<unsigned>(std::max(0L, edge / TileSize));
    // Taking 32 as the tile size, an edge at 100, a screen of 800 and a map of 200 tiles give
    // first 3 and end 3 + 25 + 2 = 30.
    end = std::min(mapSize, first + screenSize / TileSize + 2);
    // With the view beyond the map, first would lie past end; lowering it gives an empty range,
    // for example 250 of 200 becomes 200 to 200.
    first = std::min(first, end);
}
} // namespace

void Game::Output()
{
    GraphicManager& graphics = services.graphics;
    const Phase phase = rules.GetPhase();
    GameState& world = rules.GetGameState();
    graphics.SetDelay(IsTimeDistorted());
    graphics.PrepareView(GraphicManager::FarBackground);
    graphics.PrepareGlowEffect();
    graphics.ClearBackground(phase == Demo ? Background::MenuColor : Background::LandscapePicture);

    graphics.PrepareView(GraphicManager::BackgroundScenery);
    for (const Scenery& scenery : rules.GetBackground())
        graphics.Draw(scenery, false);
    graphics.PrepareView(GraphicManager::World);
    for (const Scenery& scenery : rules.GetForeground())
        graphics.Draw(scenery, true);

    for (const Lift& lift : world.lifts)
        graphics.Draw(lift);
    graphics.DrawLiftEffects();
    OutputTiles();
    OutputFloors();

    for (const Enemy& enemy : world.enemies)
        if (enemy.IsActive())
            graphics.Draw(enemy);
    const Player* player = rules.GetPlayer();
    // The counter can be negative, and converted to unsigned it would become a huge number, so it
    // is held at 0 or above.
    if (player && phase != LevelIntro && phase != Demo)
        graphics.Draw(*player, static_cast<unsigned>(std::max(rules.GetCounter(), 0L)));
    for (const Weapon& weapon : world.alliedWeapons)
        graphics.Draw(weapon);
    for (const Weapon& weapon : world.enemyWeapons)
        graphics.Draw(weapon);
    for (const Item& item : world.items)
        graphics.Draw(item);
    graphics.DrawMainEffects();
    graphics.DrawGlowEffect();

    const sf::Uint8 darkness = CalculateScreenDarkness();
    // The interface and the dialogs are drawn after this, so the darkening does not dim them. The
    // same value serves as the dialogs' alpha, so they appear as the level fades.
    graphics.DarkenScreen(darkness);
    if (phase != Demo && player)
        graphics.DrawInterface(&player->GetState());

    switch (phase)
    {
    case LevelIntro:
        // Measured by the clock that runs since construction, not by steps: the intro lasts 100
        // frame intervals and ends with the first drawing after that.
        if (clock.getElapsedTime() < FrameInterval * 100.f)
        {
            graphics.DrawMiniLevel(world.tilemap);
            graphics.DrawGUI(titles[0], darkness);
        }
        else
            rules.EndIntro();
        break;
    case LevelOutro:
    case LevelCompleted:
        graphics.DrawGUI(titles[1], darkness);
        break;
    case Paused:
        graphics.DarkenScreen(PauseDarkness);
        break;
    case GameOver:
        graphics.DrawGUI(titles[2], 255);
        break;
    case Victory:
        graphics.DarkenScreen(darkness);
        break;
    default:
        break;
    }
}

// One lava sound serves the whole level, placed at the visible lava tile nearest to the player. A
// demo or a game without a player finds none, so the sound is paused.
void Game::OutputTiles()
{
    GraphicManager& graphics = services.graphics;
    const Tilemap& map = rules.GetGameState().tilemap;
    unsigned firstColumn, endColumn, firstRow, endRow;
    VisibleRange(graphics.GetViewLeft(), graphics.GetScreenWidth(), map.GetWidth(), firstColumn, endColumn);
    VisibleRange(graphics.GetViewTop(), graphics.GetScreenHeight(), map.GetHeight(), firstRow, endRow);

    const Player* player = rules.GetPlayer();
    const bool listening = player && !rules.IsDemo();
    std::vector<TileCoord> glowing;
    float nearest = std::numeric_limits<float>::max();
    bool lavaFound = false;
    sf::Vector2f lavaCentre;
    {
        // The plain tiles go to the window together when the batch ends.
        const GraphicManager::TileBatch batch(graphics);
        for (unsigned x = firstColumn; x < endColumn; ++x)
            for (unsigned y = firstRow; y < endRow; ++y)
            {
                const TileCoord coord(x, y);
                graphics.Draw(map, coord, true);
                const Tile& tile = map[x][y];
                if (tile.Matches(TileCategory::Glowing))
                    glowing.push_back(coord);
                if (listening && tile.Matches(TileCategory::Lava))
                {
                    const sf::Vector2f centre = GetTileCenter(coord);
                    const sf::Vector2f d = centre - player->GetPosition();
                    // The squared distance is enough for comparing and saves the root: an offset
                    // of 3 and 4 gives 25.
                    const float distance = d.x * d.x + d.y * d.y;
                    if (distance < nearest)
                    {
                        nearest = distance;
                        lavaCentre = centre;
                        lavaFound = true;
                    }
                }
            }
    }
    // Has to follow the block above, whose end sends the batched tiles to the window; the glowing
    // tiles are gathered there for this call.
    graphics.ApplyTileGlow(map, glowing);
    if (lavaFound && rules.GetPhase() == Running)
        services.audio.PlaySound(LoopedSoundFX::Lava, lavaCentre);
    else
        services.audio.PauseSound(LoopedSoundFX::Lava);
}

void Game::OutputFloors()
{
    GraphicManager& graphics = services.graphics;
    Tilemap& map = rules.GetGameState().tilemap;
    const GraphicManager::TileBatch batch(graphics);
    map.VisitFloors([&graphics, &map](Floor& floor) {
        const TileCoord coord = floor.GetTileCoord();
        // A floor that has moved outside the map has no tile to ask and is drawn opaque.
        const sf::Uint8 alpha = map.Contains(coord) ? map[coord].GetFloorAlpha() : 255;
        graphics.Draw(floor, alpha);
    });
}
