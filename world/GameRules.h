#pragma once

#include "world/GameEffects.h"
#include "world/GamePhase.h"
#include "world/GameState.h"
#include "world/PhysicManager.h"
#include "world/Player.h"
#include "world/Scenery.h"

#include <SFML/Config.hpp>
#include <SFML/System/NonCopyable.hpp>
#include <array>
#include <boost/scoped_ptr.hpp>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace GameRulesDetail
{
// Frames of the level intro and of the fades after the level-end flag.
constexpr long GameFadeTime = 100;
// Frames of the fade-in after a spawn.
constexpr long PlayerRespawnTime = 30;
constexpr unsigned NbItemParticles = 10;
constexpr unsigned NbJetpackSuitParticles = 30;
constexpr unsigned NbBlockDebris = 25;
constexpr unsigned NbExplosionParticles = 100;
constexpr unsigned NbExplosionDebris = 15;
constexpr unsigned NbEnemyExplParticles = 20;
constexpr unsigned NbRespawnParticles = 20;
// The one enemy kind that walks through acid.
constexpr int AcidProofEnemy = 3;
} // namespace GameRulesDetail

// The rules of one level in play: the phases of the level and the world step
// that moves the player, enemies, shots, items, lifts and sceneries, reacts
// to special tiles, and hurts, kills and respawns the player. It owns the
// current world, the checkpoint snapshot and the physics over the current
// world. Everything it does beyond the world goes out through GameEffects,
// so it runs without a window, audio or files (apart from LoadLevel).
class GameRules : public GamePhaseKind, private sf::NonCopyable
{
public:
    // The key flags of one step.
    enum KeyFlag : unsigned
    {
        JumpPressed,
        JumpReleased,
        RocketPressed,
        RollingBombPressed,
        MinePressed
    };
    using KeyFlags = std::array<bool, 5>;

    // The keys that act while held down.
    struct HeldKeys
    {
        bool left = false;
        bool right = false;
        bool up = false;
        bool down = false;
        bool jetpack = false;
    };

    // A real level with a player from the carried state (phase LevelIntro),
    // or, with none, the demo behind the menus (phase Demo). The world starts
    // empty; counter starts at -GameFadeTime.
    GameRules(GameEffects& effects, const Player::PlayerState* carried);

    // Set-up of a level.
    // Reads the level into the current world and the sceneries; weapons, items
    // and the snapshot stay. centre, when given, receives the level's centre.
    void LoadLevel(short area, short level, sf::Vector2f* centre);
    // Throws GameLogicError for a level without a unique active checkpoint,
    // without a level-end flag or with a dynamic lift without waypoints.
    void CheckLevelCorrectness() const;
    void TriggerAllEnemies();
    // The snapshot becomes a copy of the current world.
    void StoreGameState();
    // The current world becomes a copy of the snapshot (kept for later restores).
    void RestoreGameState();

    // The phase machine.
    // Start of a logic step: the counter advances unless paused.
    void AdvanceCounter();
    // One step of the current phase, without the screen's audio and graphics services.
    void RunGame(const KeyFlags& flags, const HeldKeys& held);
    void PauseGame();
    void ResumeGame();
    // The intro ends in the next step (the drawing cuts it short after 2.5 s).
    void EndIntro();
    // 0 (none) to 255 (black); in the victory fade it clamps the counter to at most 0.
    sf::Uint8 CalculateScreenDarkness();
    // The level end: final score, the profile moves on, outro or victory.
    void FinishLevel();

    // The world step.
    void HandleGameLogics();
    void ComputeObject(Collidable& object, bool exempt);
    void HandlePlayerMovement(const KeyFlags& flags, const HeldKeys& held);
    void ComputePlayer();
    void ComputeLifts();
    void ComputeScenery();
    void ComputeEnemies();
    void ComputeAlliedWeapons();
    void ComputeEnemyWeapons();
    void ComputeItems();
    void RemoveDeadCollidables();

    // Tiles.
    void ReactToSpecificTiles();
    void ReactToSingleTile(TileCoord where, PhysicManager::CollisionType how, bool& teleporterMet);
    void OpenBlock(Tile& tile, TileCoord where);
    void ToggleSwitch(Tile& tile);
    void TriggerEnemies(TileCoord where);
    // Outside the map a shared empty tile that belongs to no cell.
    Tile& GetTileAtPosition(sf::Vector2f position, TileCoord* where);

    // The player.
    void HurtPlayer();
    void KillPlayer(bool inAcid);
    void RespawnPlayer(bool afterDeath);

    // Weapons, items and score.
    void LaunchPlayerWeapon(Weapon::WeaponType type);
    void LaunchEnemyWeapon(const Enemy& enemy, Weapon::WeaponType type);
    void CollectPlayerItem(Item::ItemType item, sf::Vector2f position);
    void CreateItemEffects(Item::ItemType item, sf::Vector2f position);
    void PlaySuitAccordingMusic(Item::ItemType item);
    void UnlockItem(Item::ItemType item);
    void Score(short points, sf::Vector2f position);
    void CalculateFinalScore();
    void CreateRandomItem(short score, sf::Vector2f position);

    // Not in the demo, and the player wears the Time Distortion suit.
    bool IsTimeDistorted() const;
    bool IsDemo() const;

    Phase GetPhase() const;
    long GetCounter() const;
    // A key event of the step: its flag goes up, and the jump key's press and
    // release say whether the jump key is down.
    void RaiseKeyFlag(KeyFlags& flags, KeyFlag flag);
    void SetJumpKeyHeld(bool held);
    bool IsJumpKeyHeld() const;
    // Null in the demo.
    Player* GetPlayer();
    const Player* GetPlayer() const;
    GameState& GetGameState();
    const GameState& GetGameState() const;
    // Null until the first store.
    const GameState* GetStoredState() const;
    PhysicManager& GetPhysics();
    std::vector<Scenery>& GetForeground();
    std::vector<Scenery>& GetBackground();
    short GetLandscape() const;
    // The level's size in pixels.
    sf::Vector2f GetLevelSize() const;

private:
    void MakeRespawnRing();
    void PlaceAtCheckpoint();
    void PlayAtListener(SoundFX::Type sound);
    void ExplodeWeapon(const Weapon& weapon, bool hit);
    bool OpenBlocksAhead(Weapon& weapon);

    GameEffects& effects;
    boost::scoped_ptr<Player> player;
    std::vector<Scenery> foreground;
    std::vector<Scenery> background;
    boost::scoped_ptr<GameState> gameState;
    boost::scoped_ptr<GameState> storedState;
    PhysicManager physics;
    long counter;
    Phase phase;
    bool jumpKeyHeld;
    short landscape;
};

// ((x + 0.5) x 36, (y + 0.5) x 36).
sf::Vector2f GetTileCenter(TileCoord coord);
// count particles spread around position within 10 pixels, moving outwards
// from it, on top of velocity.
void CreateParticleEffect(GameEffects& effects, Particle::Type type, unsigned count, sf::Vector2f position,
                          sf::Vector2f velocity);
// Dust rising from the whole box of an object that sank in acid.
void CreateAcidDust(GameEffects& effects, sf::Vector2f position, sf::Vector2f size);
// The drop table of killed enemies (weight, item) and the sum of its weights.
const std::vector<std::pair<int, Item::ItemType>>& CreateItemDistribution(int& sum);
// The level music: track (area - 1) x 4 + level - 1 for the twelve levels of
// the three areas, the first forest track for any other level.
int GetLevelMusicTrack(short area, short level);
