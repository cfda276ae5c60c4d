/*
 * Drives the level being played as a machine of phases. AdvanceCounter moves the shared step
 * counter and RunGame does the work of the current phase, while both the phase changes and the
 * screen darkness are read from that counter. In play, input moves the player first, then the
 * passes over player, enemies, weapons, items, lifts and scenery run, and dead objects are removed
 * last. Sounds, particles, music and profile changes leave through the effects interface. The
 * world sits in one replaceable state object that can be stored and restored, and physics must be
 * pointed at whichever one is current.
 */
#include "world/GameRules.h"

#include "world/BoxStep.h"
#include "world/FileManager.h"
#include "world/GameLogicError.h"
#include "world/Globals.h"
#include "world/Helpers.h"
#include "world/Lift.h"

#include "mirel/Random.h"
#include "mirel/Trigonometry.h"

#include <map>

using namespace GameRulesDetail;

// Without a carried state there is no player and the phase is Demo. Physics is bound to the
// tilemap and lifts of gameState, so gameState has to be constructed before it. The counter starts
// at -GameFadeTime, so an intro left alone lasts GameFadeTime advances.
GameRules::GameRules(GameEffects& effects, const Player::PlayerState* carried)
    : effects(effects), player(carried ? new Player(*carried) : nullptr), foreground(), background(),
      gameState(new GameState()), storedState(), physics(gameState->tilemap, gameState->lifts),
      counter(-GameFadeTime), phase(carried ? LevelIntro : Demo), jumpKeyHeld(false), landscape(-1)
{
}

void GameRules::LoadLevel(short area, short level, sf::Vector2f* centre)
{
    // Shots and items stay in the world, but the lifts they ride are replaced.
    for (std::list<Weapon>* weapons : {&gameState->alliedWeapons, &gameState->enemyWeapons})
        for (Weapon& weapon : *weapons)
            weapon.SetTransportingLift(nullptr);
    for (Item& item : gameState->items)
        item.SetTransportingLift(nullptr);
    if (player)
        player->SetTransportingLift(nullptr);
    // LoadMap throws when the level cannot be loaded. The centre is then not written and the
    // graphic effects are not cleared, but the lift pointers above are already reset.
    FileManager loader(gameState->tilemap, gameState->enemies, gameState->lifts, foreground, background, landscape);
    loader.LoadMap(area, level);
    if (centre)
        *centre = GetLevelSize() / 2.f;
    effects.ClearGraphicEffects();
}

// Demands exactly one active checkpoint, at least one level-end flag and a waypoint for every lift
// that is not static, and throws at the first rule broken. LoadLevel does not call it, so a caller
// that needs these guarantees must.
void GameRules::CheckLevelCorrectness() const
{
    const Tilemap& map = gameState->tilemap;
    // Wide enough for every tile of the largest map, so no count wraps into a valid one.
    long activeCheckpoints = 0;
    long flags = 0;
    for (unsigned x = 0; x < map.GetWidth(); ++x)
        for (unsigned y = 0; y < map.GetHeight(); ++y)
        {
            const Tile::TileType type = map[x][y].GetType();
            if (type == Tile::ActiveCheckpoint)
                ++activeCheckpoints;
            else if (type == Tile::LevelEndFlag)
                ++flags;
        }
    if (activeCheckpoints != 1)
        throw GameLogicError("No unique active checkpoint found.", "");
    if (flags == 0)
        throw GameLogicError("No level-end flag found.", "");
    for (const Lift& lift : gameState->lifts)
        if (lift.GetType() != Lift::Static && lift.GetNbWaypoints() == 0)
            throw GameLogicError("Missing waypoints at dynamic lifts.", "");
}

void GameRules::TriggerAllEnemies()
{
    for (Enemy& enemy : gameState->enemies)
        enemy.Activate();
}

// Copies the whole world state and replaces an earlier copy. Foreground, background and the player
// are members of their own and are not part of it.
void GameRules::StoreGameState()
{
    storedState.reset(new GameState(*gameState));
}

void GameRules::RestoreGameState()
{
    if (!storedState)
        return;
    // The copy is complete before it replaces the current world.
    boost::scoped_ptr<GameState> restored(new GameState(*storedState));
    // Physics has to move to the new tilemap and lifts, because after the swap the old state is
    // destroyed when restored leaves scope. The swap exchanges only pointers, so the addresses
    // given here stay valid.
    physics.AdaptElements(restored->tilemap, restored->lifts);
    gameState.swap(restored);
}

// Standing still while paused keeps timed phases exact: RunGame compares the counter with single
// values, which steps of one cannot jump over.
void GameRules::AdvanceCounter()
{
    if (phase != Paused)
        ++counter;
}

void GameRules::RunGame(const KeyFlags& flags, const HeldKeys& held)
{
    switch (phase)
    {
    case Running:
        HandlePlayerMovement(flags, held);
        HandleGameLogics();
        break;
    case Demo:
        HandleGameLogics();
        break;
    case LevelIntro:
        if (counter == 0)
        {
            RespawnPlayer(false);
            effects.PlayMusic();
        }
        break;
    case LevelOutro:
        if (counter == 0)
            phase = LevelCompleted;
        break;
    case Respawning:
        // The ring is emitted on each step up to counter 5, and control returns at exactly
        // PlayerRespawnTime. Only the lifts move meanwhile; the other objects wait.
        if (counter <= 5)
            MakeRespawnRing();
        else if (counter == PlayerRespawnTime)
            phase = Running;
        ComputeLifts();
        break;
    case LevelEnd:
        FinishLevel();
        break;
    case Paused:
    case GameOver:
    case LevelCompleted:
    case Victory:
        break;
    }
}

void GameRules::MakeRespawnRing()
{
    if (!player)
        return;
    for (unsigned i = 0; i < NbRespawnParticles; ++i)
    {
        const float angle = mirel::random(0.f, 360.f);
        const float radius = mirel::random(27.f, 32.f);
        const sf::Vector2f v = mirel::PolarVector2<float>(radius, angle);
        // The particle starts at the far side of v and flies along v, so the ring closes in on the
        // player. A radius of 30 gives a speed of 0.9.
        effects.AddParticle(Particle::Respawn, player->GetPosition() - v, 0.03f * v);
    }
}

// Needs a player. The score is settled first because the state handed to the profile must already
// contain it. The phase always changes at the end, so LevelEnd lasts one step.
void GameRules::FinishLevel()
{
    CalculateFinalScore();
    effects.PlayTemporaryMusic(Music::EndOfLevel);
    const bool reachedEnd = effects.FinishLevel(player->GetState());
    phase = reachedEnd ? Victory : LevelOutro;
}

// The phase being left is not remembered, and ResumeGame always goes to Running, so pausing from
// any other phase would lose it.
void GameRules::PauseGame()
{
    phase = Paused;
}

void GameRules::ResumeGame()
{
    phase = Running;
}

// The next advance brings the counter to 0, the value at which RunGame spawns the player and
// starts the music.
void GameRules::EndIntro()
{
    counter = -1;
}

sf::Uint8 GameRules::CalculateScreenDarkness()
{
    switch (phase)
    {
    case Running:
    case Paused:
    case LevelEnd:
        return player ? player->GetDarkness() : 0;
    case Demo:
        return 0;
    case LevelIntro:
    case GameOver:
    case LevelCompleted:
        return 255;
    case Victory:
        // Holding the counter at 0 keeps the finished fade at its end value however long the phase
        // lasts. This write is why the method cannot be const.
        counter = std::min(counter, 0L);
        [[fallthrough]];
    case LevelOutro:
        // The first argument grows from 0 at counter -GameFadeTime to GameFadeTime at counter 0.
        // Clamping comes before the cast, since converting a float outside the range of Uint8 is
        // undefined.
        return static_cast<sf::Uint8>(Clamp(static_cast<float>(Quotient(counter + GameFadeTime, GameFadeTime)), 0.f, 255.f));
    case Respawning:
        return static_cast<sf::Uint8>(
            255 - Clamp(static_cast<float>(Quotient(counter, PlayerRespawnTime)), 0.f, 255.f));
    }
    return 0;
}

void GameRules::HandleGameLogics()
{
    if (phase == Demo)
    {
        ComputeEnemies();
        ComputeEnemyWeapons();
        ComputeItems();
        ComputeLifts();
        ComputeScenery();
    }
    else
    {
        ComputePlayer();
        ComputeEnemies();
        ComputeAlliedWeapons();
        ComputeEnemyWeapons();
        ComputeItems();
        ComputeLifts();
        ComputeScenery();
    }
    RemoveDeadCollidables();

    // Under time distortion the tiles advance on even steps only.
    if (IsTimeDistorted() && counter % DelayFactor != 0)
        return;
    Tilemap& map = gameState->tilemap;
    for (unsigned x = 0; x < map.GetWidth(); ++x)
        for (Tile& tile : map[x])
            tile.PrepareRendering();
}

void GameRules::ComputeObject(Collidable& object, bool exempt)
{
    RunBoxStep(physics, object, IsTimeDistorted(), exempt);
}

void GameRules::HandlePlayerMovement(const KeyFlags& flags, const HeldKeys& held)
{
    if (!player)
        return;
    // Done before the control check, so a player who cannot be controlled does not keep the
    // movement of the previous step.
    player->ResetMovement();
    if (!player->IsControllable())
        return;
    if (held.left)
        player->WalkLeft();
    if (held.right)
        player->WalkRight();
    // Jump is called only on a press, and the sound plays only if it succeeds. Press and release
    // within one step start a jump and weaken it at once.
    if (flags[JumpPressed] && player->Jump(1.f))
        PlayAtListener(SoundFX::Jump);
    if (flags[JumpReleased])
        player->WeakenJumpIntensity();
    if (IsNearRope(*player) && player->CanClimb())
    {
        if (held.up)
            player->ClimbUp();
        if (held.down)
            player->ClimbDown();
    }
    if (held.jetpack && player->GetSkill() == Player::Jetpack)
        player->UseJetpack();
    if (flags[RocketPressed] && player->UseWeapon(Item::Rocket))
        LaunchPlayerWeapon(Weapon::Rocket);
    if (flags[RollingBombPressed] && player->UseWeapon(Item::RollingBomb))
        LaunchPlayerWeapon(Weapon::RollingBomb);
    if (flags[MinePressed] && player->UseWeapon(Item::Mine))
        LaunchPlayerWeapon(Weapon::Mine);
}

// A dead player is respawned first and then takes part in the same step, unless the respawn ended
// the game.
void GameRules::ComputePlayer()
{
    if (!player)
        return;
    if (player->IsDead())
    {
        RespawnPlayer(true);
        if (phase == GameOver)
            return;
    }
    RunPlayerBoxStep(physics, *player, IsTimeDistorted(), [this] { ReactToSpecificTiles(); });
}

void GameRules::ComputeLifts()
{
    MoveLifts(gameState->lifts, IsTimeDistorted());
}

void GameRules::ComputeScenery()
{
    const bool distorted = IsTimeDistorted();
    for (Scenery& scenery : foreground)
        scenery.Think(distorted, true);
    for (Scenery& scenery : background)
        scenery.Think(distorted, false);
}

bool GameRules::IsTimeDistorted() const
{
    return phase != Demo && player && player->GetSkill() == Player::TimeDistortion;
}

bool GameRules::IsDemo() const
{
    return phase == Demo;
}

GameRules::Phase GameRules::GetPhase() const
{
    return phase;
}

long GameRules::GetCounter() const
{
    return counter;
}

// The flag records an event for the step, while jumpKeyHeld follows the latest press or release.
// Flags are only raised here, never cleared.
void GameRules::RaiseKeyFlag(KeyFlags& flags, KeyFlag flag)
{
    flags[flag] = true;
    if (flag == JumpPressed)
        jumpKeyHeld = true;
    else if (flag == JumpReleased)
        jumpKeyHeld = false;
}

void GameRules::SetJumpKeyHeld(bool held)
{
    jumpKeyHeld = held;
}

bool GameRules::IsJumpKeyHeld() const
{
    return jumpKeyHeld;
}

Player* GameRules::GetPlayer()
{
    return player.get();
}

const Player* GameRules::GetPlayer() const
{
    return player.get();
}

// The reference is valid only until RestoreGameState, which replaces the state object.
GameState& GameRules::GetGameState()
{
    return *gameState;
}

const GameState& GameRules::GetGameState() const
{
    return *gameState;
}

// Null until StoreGameState has run once.
const GameState* GameRules::GetStoredState() const
{
    return storedState.get();
}

PhysicManager& GameRules::GetPhysics()
{
    return physics;
}

std::vector<Scenery>& GameRules::GetForeground()
{
    return foreground;
}

std::vector<Scenery>& GameRules::GetBackground()
{
    return background;
}

short GameRules::GetLandscape() const
{
    return landscape;
}

sf::Vector2f GameRules::GetLevelSize() const
{
    const Tilemap& map = gameState->tilemap;
    const float tile = static_cast<float>(TileDetail::TileSize);
    return sf::Vector2f(tile * static_cast<float>(map.GetWidth()), tile * static_cast<float>(map.GetHeight()));
}

void GameRules::PlayAtListener(SoundFX::Type sound)
{
    effects.PlaySound(sound, sf::Vector2f(), sf::Vector2f());
}

// Tile (2, 0) gives 2.5 tile sizes across and 0.5 down.
sf::Vector2f GetTileCenter(TileCoord coord)
{
    const float tile = static_cast<float>(TileDetail::TileSize);
    return sf::Vector2f((static_cast<float>(coord.x) + 0.5f) * tile, (static_cast<float>(coord.y) + 0.5f) * tile);
}

// The velocity shifts both the start and the speed of each particle. With velocity (10, 0) and a
// random radius of 0, it starts 10 to the right and moves at 2; with no velocity, the particles
// spread outwards.
void CreateParticleEffect(GameEffects& effects, Particle::Type type, unsigned count, sf::Vector2f position,
                          sf::Vector2f velocity)
{
    for (unsigned i = 0; i < count; ++i)
    {
        const float angle = mirel::random(0.f, 360.f);
        const float radius = mirel::random(0.f, 10.f);
        const sf::Vector2f v = sf::Vector2f(mirel::PolarVector2<float>(radius, angle)) + velocity;
        effects.AddParticle(type, position + v, 0.2f * v);
    }
}

void CreateAcidDust(GameEffects& effects, sf::Vector2f position, sf::Vector2f size)
{
    const float area = size.x * size.y / 20.f;
    // One particle per 20 units of area, rounded down: 40 by 10 gives 20, and 19 by 1 gives none.
    // A zero or negative area also gives none.
    const long count = area > 0.f ? static_cast<long>(area) : 0;
    const sf::Vector2f half = size / 2.f;
    for (long i = 0; i < count; ++i)
    {
        const sf::Vector2f speed(0.f, mirel::random(-1.f, -0.3f));
        const sf::Vector2f place(mirel::randomDev(position.x, half.x), mirel::randomDev(position.y, half.y) + 4.f);
        effects.AddParticle(Particle::AcidDust, place, speed);
    }
}

int GetLevelMusicTrack(short area, short level)
{
    // Built on first use and kept; a level outside the table joins it with the first track.
    static std::map<std::pair<short, short>, int> table = [] {
        std::map<std::pair<short, short>, int> tracks;
        // Tracks are numbered through the areas, four levels each: area 2, level 3 gives 4 + 3 - 1
        // = 6.
        for (short a = 1; a <= 3; ++a)
            for (short l = 1; l <= 4; ++l)
                tracks[std::make_pair(a, l)] = (a - 1) * 4 + l - 1;
        return tracks;
    }();
    // An emplace on a present key changes nothing and returns the existing entry, so the 0 applies
    // only to levels not yet in the table.
    return table.emplace(std::make_pair(area, level), 0).first->second;
}
