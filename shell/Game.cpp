/*
 * Connects the rules of play with the window, the sound, the graphics and the profiles. Input runs
 * one level step, which calls back into this class for key events, held keys and the work after a
 * phase; an event that asks for another screen travels back through stepAction. The effects the
 * rules report are passed on to the managers in services. Leaving a level goes through QuitGame,
 * which decides whether the profile's progress is saved or reset. A demo game shares this code but
 * has no player state from a profile and reads no events.
 */
#include "shell/Game.h"

#include "media/AudioManager.h"
#include "media/GraphicManager.h"
#include "media/ItemEffectData.h"
#include "media/ResourceIdentifiers.h"
#include "shell/Configurator.h"
#include "shell/InputManager.h"
#include "world/FileManager.h"

#include <SFML/Window/Event.hpp>
#include <stdexcept>
#include <string>

namespace
{
using Action = Configurator::Actions;

const char* const LevelCompletedBody = "The game can now be saved.\nYou get the next opportunity to save\nonly after "
                                       "finishing the coming level.\n\nEnter...  Continue game              \nEscape...  "
                                       "Save and return to menu";
const char* const GameOverBody = "\nYou have lost all your lives.\n\nEnter...  Try again        \nEscape...  Return to menu";
} // namespace

// The rules receive this object as their effects receiver, and the step works on the rules, so
// rules has to stay declared before step. The three placeholder titles keep the indices 0 to 2
// valid from the start; a demo keeps them, as it returns before BuildDialogs.
Game::Game(const Configurator& config, bool demo, const Services& services)
    : Surface(), config(config), services(services),
      rules(*this, demo ? nullptr : &services.profiles.GetPlayerState()), step(rules), stepAction(SurfaceAction::None),
      clock(), titles(), viewCentre()
{
    const Title placeholder = MakeDialog("?", "?", sf::Color(115, 70, 15, 255));
    titles.assign(3, placeholder);
    if (demo)
        return;
    const ProfileManager::LevelInfo level = services.profiles.GetLevel();
    const short area = static_cast<short>(level.area);
    const short number = static_cast<short>(level.level);
    LoadLevel(area, number, nullptr);
    InitializeLevelMusic(level);
    rules.GetGameState().tilemap.FillBorders();
    SetupGraphicsAndAudio(false);
    CheckLevelCorrectness();
    // Stored after the borders are filled and the level is checked, so the stored state is that of
    // the finished level.
    rules.StoreGameState();
    BuildDialogs(level);
}

Game::~Game()
{
    services.graphics.ClearEffects();
    services.graphics.ShowMouse(true);
    // A demo leaves the audio as it is, so the music of the menu in front of it plays on.
    if (rules.IsDemo())
        return;
    services.audio.ClearUnusedSounds();
    services.audio.StopMusic(true);
    services.audio.ResetThemeMusic();
    services.audio.StopLoops();
}

Title Game::MakeDialog(const std::string& heading, const std::string& body, sf::Color colour) const
{
    GraphicManager& graphics = services.graphics;
    return Title(Title::InGame, heading, body, colour, graphics.GetFont(), graphics.GetTexture(SourceImage::Menu),
                 graphics.GetScreenWidth());
}

// Output picks the dialogs by index, so the order of the calls is fixed: level title, completed,
// game over. They are built aside and swapped in at the end, so an exception on the way leaves the
// old titles in place. Area 2, level 3 gives "Level 2-3".
void Game::BuildDialogs(const ProfileManager::LevelInfo& level)
{
    std::vector<Title> dialogs;
    dialogs.reserve(3);
    dialogs.push_back(MakeDialog("Level " + std::to_string(level.area) + "-" + std::to_string(level.level), "",
                                 sf::Color::Yellow));
    dialogs.push_back(MakeDialog("Level completed", LevelCompletedBody, sf::Color(0, 150, 0, 255)));
    dialogs.push_back(MakeDialog("Game over", GameOverBody, sf::Color::Red));
    titles.swap(dialogs);
}

void Game::LoadLevel(short area, short level, sf::Vector2f* centre)
{
    rules.LoadLevel(area, level, centre);
}

void Game::SetupGraphicsAndAudio(bool demo)
{
    services.audio.MuteSounds(demo);
    services.graphics.EnableAnimationRendering(true);
    services.graphics.ShowInterface(true);
    services.graphics.ShowMouse(demo);
    if (!demo)
        services.graphics.SetLandscape(rules.GetLandscape());
}

void Game::TriggerAllEnemies()
{
    rules.TriggerAllEnemies();
}

void Game::InitializeLevelMusic(ProfileManager::LevelInfo level)
{
    const int track = GetLevelMusicTrack(static_cast<short>(level.area), static_cast<short>(level.level));
    services.audio.SetThemeMusic(static_cast<Music::Type>(track));
}

void Game::CheckLevelCorrectness() const
{
    rules.CheckLevelCorrectness();
}

void Game::ResaveAllLevels(FileManager&)
{
    throw std::logic_error("Level Resave nicht im Archiv-Modus möglich!");
}

SurfaceAction::Type Game::Input()
{
    // The step culls and places effects and moves the camera against the
    // level's own view, whatever another screen drew last (the pause menu
    // leaves the screen view current).
    if (!rules.IsDemo())
        services.graphics.PrepareView(GraphicManager::World);
    // Cleared first, because a step that does not ask for key events would otherwise return the
    // action of an earlier step again.
    stepAction = SurfaceAction::None;
    // The pause is carried out after the step has returned, not inside the event callback, so the
    // phase does not change under the running step.
    if (!step.Run(*this) && stepAction == SurfaceAction::PauseGame)
        PauseGame();
    return stepAction;
}

// The step learns just whether to go on; the action itself waits in stepAction for Input to return
// it.
bool Game::ReadKeyEvents(GameRules::KeyFlags& flags)
{
    stepAction = HandleUserInput(flags);
    return stepAction == SurfaceAction::None;
}

SurfaceAction::Type Game::HandleUserInput(std::array<bool, 5>& flags)
{
    const Phase phase = rules.GetPhase();
    if (phase == Demo)
        return SurfaceAction::None;
    // While the counter is still negative, the victory phase goes on reading events, so the window
    // can be closed during that time.
    if (phase == Victory && rules.GetCounter() >= 0)
        return SurfaceAction::ShowVictory;

    sf::Event event;
    while (services.input.GetEvent(event))
    {
        const SurfaceAction::Type action = HandleEvent(event, flags);
        // The first event that asks for an action ends the reading; later events stay in the queue
        // for another call.
        if (action != SurfaceAction::None)
            return action;
    }
    return SurfaceAction::None;
}

SurfaceAction::Type Game::HandleEvent(const sf::Event& event, std::array<bool, 5>& flags)
{
    switch (event.type)
    {
    case sf::Event::Closed:
        QuitGame(true);
        return SurfaceAction::QuitApplication;
    case sf::Event::KeyPressed:
        // When QuitGame refuses, as in a running level, Escape falls through to the key bindings
        // below and can still act as a bound key, such as the one for pause.
        if (event.key.code == sf::Keyboard::Escape && QuitGame(false))
            return SurfaceAction::ShowLevelSelection;
        if (event.key.code == sf::Keyboard::Return && rules.GetPhase() == GameOver)
        {
            DiscardProfileAchievements();
            return SurfaceAction::StartGame;
        }
        // Going on to the next level writes no profile here; leaving with Escape or closing the
        // window does, through QuitGame.
        if (event.key.code == sf::Keyboard::Return && rules.GetPhase() == LevelCompleted)
            return SurfaceAction::StartGame;
        if (HandleCustomKey(event.key.code, flags))
            return SurfaceAction::PauseGame;
        break;
    case sf::Event::KeyReleased:
        if (config.GetActionForKey(event.key.code) == Action::Jump)
            rules.RaiseKeyFlag(flags, GameRules::JumpReleased);
        break;
    case sf::Event::LostFocus:
        if (rules.GetPhase() == Running)
            return SurfaceAction::PauseGame;
        break;
    default:
        break;
    }
    return SurfaceAction::None;
}

// The actions of play are just noted as flags for the step to use, while the interface is switched
// at once. Asking for the pause outside the running phase has no effect.
bool Game::HandleCustomKey(sf::Keyboard::Key key, std::array<bool, 5>& flags)
{
    switch (config.GetActionForKey(key))
    {
    case Action::Jump:
        rules.RaiseKeyFlag(flags, GameRules::JumpPressed);
        break;
    case Action::Rocket:
        rules.RaiseKeyFlag(flags, GameRules::RocketPressed);
        break;
    case Action::RollingBomb:
        rules.RaiseKeyFlag(flags, GameRules::RollingBombPressed);
        break;
    case Action::Mine:
        rules.RaiseKeyFlag(flags, GameRules::MinePressed);
        break;
    case Action::Pause:
        return rules.GetPhase() == Running;
    case Action::Interface:
        services.graphics.ShowInterface(!services.graphics.IsInterfaceVisible());
        break;
    default:
        break;
    }
    return false;
}

bool Game::IsHeld(int action) const
{
    const sf::Keyboard::Key key = config.GetBoundKey(static_cast<Action::Type>(action));
    // Unknown stands for no key, so an action without a key counts as not held.
    return key != sf::Keyboard::Unknown && services.input.IsKeyDown(key);
}

GameRules::HeldKeys Game::GetHeldKeys()
{
    GameRules::HeldKeys held;
    held.left = IsHeld(Action::Left);
    held.right = IsHeld(Action::Right);
    held.up = IsHeld(Action::Up);
    held.down = IsHeld(Action::Down);
    held.jetpack = IsHeld(Action::Jetpack);
    return held;
}

void Game::RunGame(const std::array<bool, 5>& flags)
{
    step.RunPhase(flags, *this);
}

// Sound and effects move on here just in the phases named; in the others, such as the pause, both
// stand still.
void Game::AfterPhaseStep(Phase phase)
{
    switch (phase)
    {
    case Running:
        HandleAudio();
        HandleGraphics();
        break;
    case Demo:
    case Respawning:
        HandleGraphics();
        break;
    default:
        break;
    }
}

void Game::PauseGame()
{
    rules.PauseGame();
    // Remembered now, because the pause menu changes the view. ResumeGame does not bring it back;
    // that takes a call of RestoreGameView.
    viewCentre = services.graphics.GetViewCenter();
    services.audio.PauseMusic();
}

void Game::ResumeGame()
{
    rules.ResumeGame();
    services.graphics.ShowMouse(false);
    services.audio.ResumeMusic();
    services.audio.MuteSounds(false);
}

void Game::RestoreGameView()
{
    services.graphics.CenterView(viewCentre);
}

// The finished phases are tested before force, so closing the window after a completed level still
// saves the progress. Closing it in a running level resets the profile, and Escape there returns
// false with nothing changed.
bool Game::QuitGame(bool force)
{
    const Phase phase = rules.GetPhase();
    if (phase == LevelOutro || phase == LevelCompleted)
    {
        services.profiles.SetCampaign(true);
        services.profiles.SaveProfiles();
        return true;
    }
    if (force || phase == GameOver)
    {
        DiscardProfileAchievements();
        return true;
    }
    return false;
}

void Game::DiscardProfileAchievements()
{
    services.profiles.SetCampaign(false);
    services.profiles.SetPlayerState(Player::PlayerState());
    // Saving comes last, so that both resets above reach the stored profile.
    services.profiles.SaveProfiles();
}

void Game::HandleAudio()
{
    const Player* player = rules.GetPlayer();
    if (!player)
        return;
    services.audio.LocalizeListener(player->GetPosition());
    services.audio.UpdateAudio();
    // True when the counter's lowest five bits are zero, at 0, 32, 64 and so on, so the cleanup
    // does not run in each step.
    if ((rules.GetCounter() & 31) == 0)
        services.audio.ClearUnusedSounds();
    if (player->IsUsingJetpack())
        services.audio.PlaySound(LoopedSoundFX::Jetpack, player->GetPosition());
    else
        services.audio.PauseSound(LoopedSoundFX::Jetpack);
}

void Game::HandleGraphics()
{
    GraphicManager& graphics = services.graphics;
    const Player* player = rules.GetPlayer();
    if (player && !rules.IsDemo())
        graphics.UpdatePlayerEffects(*player);
    const GameState& world = rules.GetGameState();
    for (const Weapon& weapon : world.alliedWeapons)
        graphics.UpdateWeaponEffects(weapon);
    for (const Weapon& weapon : world.enemyWeapons)
        graphics.UpdateWeaponEffects(weapon);
    for (const Lift& lift : world.lifts)
        graphics.UpdateLiftEffects(lift);
    graphics.UpdateMainEffects();
    // The demo's view is not scrolled after a player.
    if (player && !rules.IsDemo())
    {
        graphics.ApplyScrolling(player->GetPosition(), rules.GetLevelSize());
        graphics.FadeSignpostAdvice();
    }
}

bool Game::IsTimeDistorted() const
{
    return rules.IsTimeDistorted();
}

sf::Uint8 Game::CalculateScreenDarkness()
{
    return rules.CalculateScreenDarkness();
}

Game::Phase Game::GetPhase() const
{
    return rules.GetPhase();
}

GameRules& Game::GetRules()
{
    return rules;
}

const std::vector<Title>& Game::GetDialogs() const
{
    return titles;
}

void Game::PlaySound(SoundFX::Type sound, sf::Vector2f position, sf::Vector2f velocity)
{
    services.audio.PlaySound(sound, position, velocity);
}

void Game::AddParticle(Particle::Type particle, sf::Vector2f position, sf::Vector2f velocity)
{
    services.graphics.AddParticle(particle, position, velocity, nullptr);
}

void Game::AddScoreText(sf::Vector2f position, short points)
{
    services.graphics.AddFloatingText(FloatingText::Score, position, std::to_string(points));
}

void Game::ShowItemEffect(Item::ItemType item, unsigned nbParticles, sf::Vector2f position)
{
    // The type is an index into the effect table below, so an invalid one has to be turned away
    // before the access.
    if (!IsValidItemType(item))
        return;
    const ItemEffectType& effect = ItemEffectData[static_cast<std::size_t>(item)];
    CreateParticleEffect(*this, effect.particle, nbParticles, position,
                         sf::Vector2f());
    // An effect without a text shows just its particles.
    if (effect.text)
        services.graphics.AddFloatingText(effect.floatingText, position, effect.text);
}

void Game::RenewSignpostAdvice(sf::Vector2f position, const std::string& text)
{
    services.graphics.RenewSignpostAdvice(position, text);
}

void Game::ClearGraphicEffects()
{
    services.graphics.ClearEffects();
}

void Game::PlayMusic()
{
    services.audio.PlayMusic();
}

void Game::RestartMusic()
{
    services.audio.RestartMusic();
}

void Game::PlayTemporaryMusic(Music::Type track)
{
    services.audio.PlayTemporaryMusic(track);
}

// Translates the rules' controls into the configurator's actions, so the rules need not know the
// key bindings. A new control needs its own case here, or it unlocks nothing.
void Game::UnlockControl(EffectControl::Type control)
{
    switch (control)
    {
    case EffectControl::Rocket:
        services.profiles.UnlockControl(Action::Rocket);
        break;
    case EffectControl::RollingBomb:
        services.profiles.UnlockControl(Action::RollingBomb);
        break;
    case EffectControl::Mine:
        services.profiles.UnlockControl(Action::Mine);
        break;
    case EffectControl::Jetpack:
        services.profiles.UnlockControl(Action::Jetpack);
        break;
    }
}

void Game::SaveProfiles()
{
    services.profiles.SaveProfiles();
}

// Returns true when the level was the last one. The player state is set before the profile moves
// on, so the next level starts with it. Between levels nothing is saved here; at the end the
// campaign is closed and saved before the highscores are updated.
bool Game::FinishLevel(const Player::PlayerState& state)
{
    ProfileManager& profiles = services.profiles;
    profiles.SetPlayerState(state);
    profiles.GotoNextLevel();
    if (!profiles.HasReachedEnd())
        return false;
    profiles.SetCampaign(false);
    profiles.SaveProfiles();
    profiles.UpdateHighscores();
    return true;
}
