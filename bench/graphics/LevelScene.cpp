/*
 * Runs levels of the game inside a throwaway working folder and draws them for timing or for
 * picture comparison. Managers is built once and shared; each LevelScene reseeds the random
 * numbers, clears the effects, sets the level in the profile and starts a new Game on those
 * managers. DrawScene chains the whole path: logic steps, an optional burst of effects, the
 * camera, then one last draw. ReadFrame must follow before the window is displayed, since it reads
 * the back buffer.
 */
#include "LevelScene.h"

#include "mirel/Random.h"
#include "world/Player.h"

#include <SFML/Graphics/Texture.hpp>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

namespace benchscene
{
namespace
{
const char* const Archives[] = {"Levels.qrn", "Resources1.qrn", "Resources2.qrn", "Resources3.qrn"};

fs::path MakeTemporaryFolder()
{
    std::string pattern = (fs::temp_directory_path() / "quarn-bench-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so the pattern must be a writable string and
    // afterwards holds the real folder name.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("no temporary folder");
    return pattern;
}
} // namespace

WorkFolder::WorkFolder() : start(fs::current_path()), folder(MakeTemporaryFolder())
{
    fs::create_directories(folder / "Data");
    for (const char* archive : Archives)
    {
        const fs::path shipped = start / "Data" / archive;
        if (!fs::exists(shipped))
            throw std::runtime_error("run from the build folder: " + shipped.string() + " is missing");
        // The link target is absolute because current_path is; a relative one would be looked up
        // from the link's own folder.
        fs::create_symlink(shipped, folder / "Data" / archive);
    }
    fs::current_path(folder);
}

WorkFolder::~WorkFolder()
{
    // The error-code overloads keep a failed clean-up from throwing out of the destructor.
    std::error_code ignored;
    fs::current_path(start, ignored);
    // remove_all deletes the links without following them, so the shipped archives stay.
    fs::remove_all(folder, ignored);
}

GameWindow::GameWindow()
{
    config.ApplyOptions(true);
}

// Members are built in the header's order: folder comes first, so the others already start in the
// temporary folder, and it is destroyed last. The window reference points into the configurator
// held by game.
Managers::Managers()
    : folder(), volumes(), game(), window(game.config.GetWindow()), resources(), graphics(resources, window),
      audio(resources, volumes), input(window), profiles()
{
    profiles.CreateProfile("Bench");
    profiles.SelectProfile(0);
    profiles.SetCampaign(true);
    profiles.SetPlayerState(Player::PlayerState(3, 42, 12345, 5, 4, 3));
}

Managers::~Managers()
{
    audio.StopMusic(true);
}

LevelScene::LevelScene(Managers& managers, unsigned short area, unsigned short level) : managers(managers)
{
    // Seeded before the Game exists, so that random draws during its construction repeat too.
    mirel::seedRandom(1);
    managers.graphics.ClearEffects();
    // Game receives no area or level as arguments; the choice goes through the profile and must be
    // made before the Game is built.
    managers.profiles.SetLevel(static_cast<short>(area), static_cast<short>(level));
    game = std::make_unique<Game>(managers.game.config, false, Game::Services{managers.input, managers.graphics,
                                                                         managers.audio, managers.profiles});
    game->GetRules().EndIntro();
    game->TriggerAllEnemies();
}

void LevelScene::Step(int steps)
{
    for (int i = 0; i < steps; ++i)
    {
        game->Input();
        game->Output();
    }
}

void LevelScene::LookAt(sf::Vector2f point)
{
    const sf::Vector2f half(managers.window.getSize().x / 2.f, managers.window.getSize().y / 2.f);
    const sf::Vector2f size = GetLevelSize();
    // The upper bound is applied first, so in a level smaller than the window the left or top
    // bound wins. With a window 1024 wide, a level of 2160 pixels turns x = 2000 into 1648; one of
    // 720 pixels gives 512.
    point.x = std::max(half.x, std::min(point.x, size.x - half.x));
    point.y = std::max(half.y, std::min(point.y, size.y - half.y));
    managers.graphics.ResetView();
    managers.graphics.CenterView(point);
}

sf::Vector2f LevelScene::GetLevelSize() const
{
    const Tilemap& map = game->GetRules().GetGameState().tilemap;
    return sf::Vector2f(36.f * static_cast<float>(map.GetWidth()), 36.f * static_cast<float>(map.GetHeight()));
}

void LevelScene::AddBusyEffects()
{
    managers.graphics.PrepareView(GraphicManager::World);
    const sf::Vector2f topLeft = managers.graphics.GetViewPosition();
    for (int i = 0; i < 40; ++i)
    {
        // A fixed pattern instead of random places: x runs 0, 37, 74 up to 999 at i = 27, then
        // wraps to 36.
        const sf::Vector2f at = topLeft + sf::Vector2f(static_cast<float>(37 * i % 1000), static_cast<float>(29 * i % 740));
        managers.graphics.AddParticle(Particle::Explosion, at, {1.f, -2.f}, nullptr);
        managers.graphics.AddParticle(Particle::Coin, at, {-1.f, -1.f}, nullptr);
        managers.graphics.AddParticle(Particle::Debris, at, {0.f, -3.f}, nullptr);
    }
}

void LevelScene::Draw()
{
    game->Output();
}

sf::Image ReadFrame(sf::RenderWindow& window)
{
    sf::Texture texture;
    // The storage must exist first, because update copies the window's pixels into a texture at
    // least as large.
    texture.create(window.getSize().x, window.getSize().y);
    texture.update(window);
    return texture.copyToImage();
}

Game& LevelScene::GetGame()
{
    return *game;
}
} // namespace benchscene

namespace benchscene
{
const SceneSpec Scenes[5] = {
    {"forest", 1, 1, 60, -1.f, -1.f, false},     {"forest-middle", 1, 3, 30, 0.5f, 0.5f, false},
    {"volcano", 2, 2, 60, 0.3f, 0.6f, false},    {"lab", 3, 2, 60, 0.6f, 0.4f, false},
    {"busy-glow", 2, 4, 45, -1.f, -1.f, true},
};

void DrawScene(Managers& managers, const SceneSpec& spec)
{
    LevelScene scene(managers, spec.area, spec.level);
    scene.Step(spec.steps);
    if (spec.busy)
    {
        scene.AddBusyEffects();
        scene.Step(6);
    }
    // acrossX alone decides; acrossY is read only when acrossX is not negative. The camera is set
    // after the last step, so no logic step runs between it and the draw.
    if (spec.acrossX >= 0.f)
    {
        const sf::Vector2f size = scene.GetLevelSize();
        scene.LookAt(sf::Vector2f(size.x * spec.acrossX, size.y * spec.acrossY));
    }
    scene.Draw();
}
} // namespace benchscene
