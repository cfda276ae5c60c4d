/*
 * Moves enemies, weapons of both sides and items, then settles what they touch: the player, each
 * other or special tiles. A living object goes through ResetMovement, WalkAutonomously and
 * ComputeObject before its contacts are tested, so the tests see the position after the move.
 * Contacts only mark objects through Die, and RemoveDeadCollidables does the erasing, which leaves
 * the lists intact while the Compute methods loop over them. Collected items and scored points
 * pass through CollectPlayerItem and Score, which change the player and also feed the effects
 * object with sounds, particles and text. These two, LaunchPlayerWeapon and CalculateFinalScore
 * dereference the player unchecked, so a player must exist when they are called.
 */
#include "world/GameRules.h"

#include "mirel/Random.h"

#include <algorithm>
#include <functional>
#include <limits>

using namespace GameRulesDetail;

namespace
{
// Wraps a const member predicate with std::mem_fn so that the list can apply it to its elements.
// Erasing from a std::list leaves pointers and iterators to the remaining elements valid.
template <typename T>
void RemoveIf(std::list<T>& list, bool (T::*predicate)() const)
{
    list.remove_if(std::mem_fn(predicate));
}

bool IsAcid(const Tile& tile)
{
    return tile.Matches(TileCategory::Acid);
}
} // namespace

// Living enemies walk, shoot, meet their tile and then the player, in that order; those no longer
// alive are only moved on. Inactive ones are skipped entirely until TriggerEnemies wakes them.
void GameRules::ComputeEnemies()
{
    // Remembered instead of acted on at once: the jump follows after the loop, so two enemies
    // stomped in the same pass give one jump, and the player's movement is not changed while the
    // remaining enemies are still being tested.
    bool stomped = false;
    const bool demo = IsDemo();
    for (Enemy& enemy : gameState->enemies)
    {
        if (!enemy.IsActive())
            continue;
        enemy.ResetMovement();
        if (enemy.IsAlive())
        {
            enemy.WalkAutonomously();
            ComputeObject(enemy, false);
            // Has no value until FiresWeapon fills it, so it may be read only after that call has
            // returned true.
            Weapon::WeaponType shot;
            if (enemy.FiresWeapon(shot))
                LaunchEnemyWeapon(enemy, shot);

            const Tile& tile = GetTileAtPosition(enemy.GetPosition(), nullptr);
            // An enemy of type AcidProofEnemy is not killed by acid, but it still goes on to the
            // test for a full tile, which kills any enemy stuck inside solid ground.
            if (IsAcid(tile) && enemy.GetType() != AcidProofEnemy)
            {
                enemy.Die(Enemy::InAcid);
                CreateAcidDust(effects, enemy.GetPosition(), enemy.GetSize());
            }
            else if (tile.IsFull())
                enemy.Die(Enemy::KickedAway);

            // Without a player, or in a demo, enemies still move, shoot and die in tiles; only the
            // contact with the player is left out.
            if (demo || !player)
                continue;
            // IsAlive is asked again because the tile test just above may have killed the enemy,
            // and a dead one must neither hurt the player nor score.
            if (enemy.IsAlive() && PhysicManager::DoObjectsCollide(*player, enemy) && player->IsControllable())
            {
                // A resistant enemy that is jumped on falls through to the other branches: a Titan
                // kicks it away, any other player is hurt by it.
                if (PhysicManager::HasJumpedOnEnemy(*player, enemy) && !enemy.IsResistant())
                {
                    stomped = true;
                    enemy.Die(Enemy::JumpedOn);
                    Score(enemy.GetScore(), enemy.GetPosition());
                    PlayAtListener(SoundFX::Enemy);
                }
                else if (player->GetSkill() == Player::Titan)
                {
                    const sf::Vector2f p = enemy.GetPosition();
                    enemy.Die(Enemy::KickedAway);
                    Score(enemy.GetScore(), p);
                    // Lifting the enemy's position by 5 tilts the kick upwards, as y grows
                    // downwards. An enemy 20 to the right at the player's height gives the
                    // direction (20, -5), so it does not merely slide along the ground.
                    enemy.KickAway(GetKickVelocity((p - sf::Vector2f(0.f, 5.f)) - player->GetPosition(), 25.f));
                    PlayAtListener(SoundFX::Enemy);
                    // A hanging falling object may die before its trigger tile is reached.
                    if (enemy.IsFallingObj())
                        gameState->tilemap.RemoveEnemyFromTriggers(&enemy);
                }
                else
                    HurtPlayer();
            }
        }
        else
        {
            // IsKilledNow limits the debris and the sound to the moment of death, since this
            // branch is entered again in later passes while the enemy is dying. Death in acid is
            // left out because it has already produced dust.
            if (enemy.IsKilledNow() && enemy.IsFallingObj() && enemy.GetDeathStyle() != Enemy::InAcid)
            {
                const sf::Vector2f position(enemy.GetMidX(), enemy.GetBottom());
                CreateParticleEffect(effects, Particle::FallingObjDebris, NbEnemyExplParticles, position,
                                     sf::Vector2f());
                effects.PlaySound(SoundFX::Faller, enemy.GetPosition(), sf::Vector2f());
            }
            ComputeObject(enemy, false);
        }
    }
    // The bounce is stronger while the jump key is held: 1 against 0.3. For comparison, a
    // trampoline passes 1.5 to the same method.
    if (stomped && player)
    {
        if (jumpKeyHeld)
            player->JumpInAnyCase(1.f, true);
        else
            player->JumpInAnyCase(0.3f, false);
    }
}

// Adds the shot to the list first and then picks its sound, so the sound can use the position and
// velocity of the finished weapon.
void GameRules::LaunchEnemyWeapon(const Enemy& enemy, Weapon::WeaponType type)
{
    gameState->enemyWeapons.emplace_back(type, enemy.GetFirePosition(), enemy.LooksRight());
    const Weapon& shot = gameState->enemyWeapons.back();
    SoundFX::Type sound;
    switch (type)
    {
    case Weapon::Arrow:
        sound = SoundFX::Arrow;
        break;
    case Weapon::BouncingFireball:
    case Weapon::RisingFireball:
        sound = SoundFX::Fireball;
        break;
    case Weapon::Darkball:
    case Weapon::BouncingDarkball:
        sound = SoundFX::Darkball;
        break;
    case Weapon::UfoDrop:
    case Weapon::UfoDrop2:
        sound = SoundFX::Ufo;
        break;
    // Returning here keeps the unset sound from being played. The shot is already in the list by
    // then, so a type without a sound still flies, only silently.
    default:
        return;
    }
    effects.PlaySound(sound, shot.GetPosition(), shot.GetVelocity());
}

// Works like LaunchEnemyWeapon, but starts at the player's own position and adds to the allied
// list, which is tested against enemies and not against the player.
void GameRules::LaunchPlayerWeapon(Weapon::WeaponType type)
{
    gameState->alliedWeapons.emplace_back(type, player->GetPosition(), player->LooksRight());
    const Weapon& weapon = gameState->alliedWeapons.back();
    SoundFX::Type sound;
    switch (type)
    {
    case Weapon::Rocket:
        sound = SoundFX::Rocket;
        break;
    case Weapon::RollingBomb:
        sound = SoundFX::RollingBomb;
        break;
    case Weapon::Mine:
        sound = SoundFX::Mine;
        break;
    default:
        return;
    }
    effects.PlaySound(sound, weapon.GetPosition(), weapon.GetVelocity());
}

// Tests each weapon against enemies, then blocks, then the tile it is in. Two flags carry the
// outcome to the end: explode says whether a dead weapon bursts at all, and hit tells
// ExplodeWeapon whether it struck a target.
void GameRules::ComputeAlliedWeapons()
{
    for (Weapon& weapon : gameState->alliedWeapons)
    {
        weapon.ResetMovement();
        weapon.WalkAutonomously();
        ComputeObject(weapon, true);
        bool explode = true;
        bool hit = false;

        for (Enemy& enemy : gameState->enemies)
        {
            // The loop does not stop at the first hit, so one weapon can kill and score several
            // enemies that overlap it in the same pass.
            if (!enemy.IsActive() || !enemy.IsAlive() || !PhysicManager::DoObjectsCollide(weapon, enemy))
                continue;
            weapon.Die();
            enemy.Die(Enemy::KickedAway);
            enemy.KickAway(
                GetKickVelocity((enemy.GetPosition() - sf::Vector2f(0.f, 6.f)) - weapon.GetPosition(), 12.f));
            Score(enemy.GetScore(), enemy.GetPosition());
            if (enemy.IsFallingObj())
                gameState->tilemap.RemoveEnemyFromTriggers(&enemy);
            hit = true;
        }
        // Blocks are probed only if no enemy was struck; an enemy in front of a block therefore
        // shields it from this weapon.
        if (!hit)
            hit = OpenBlocksAhead(weapon);

        Tile& tile = GetTileAtPosition(weapon.GetPosition(), nullptr);
        if (IsAcid(tile))
        {
            weapon.Die();
            CreateAcidDust(effects, weapon.GetPosition(), weapon.GetSize());
            // Acid replaces the explosion with dust, even if the weapon has struck an enemy or a
            // block in the same pass.
            explode = false;
        }
        else if (tile.GetType() == Tile::Bomb)
        {
            tile.SetType(Tile::Empty, TileInit::Runtime);
            weapon.Die();
            hit = true;
        }

        // A weapon that is dead here with hit still false was not stopped by an enemy, block or
        // bomb tile, so it died before these tests, for example during its move. ExplodeWeapon
        // then shifts the burst.
        if (weapon.IsDead() && explode)
            ExplodeWeapon(weapon, hit);
    }
}

// Probes a grid of points spaced by the weapon's own size and shifted sideways by twice its
// horizontal velocity, so a block is opened just before the weapon reaches it. With a last left of
// 100, a last right of 110, a width of 10 and a velocity of 4, the probed columns are 108 and 118.
// The added 0.1 keeps the far edge in the loop despite rounding. Returns whether a block was
// opened.
bool GameRules::OpenBlocksAhead(Weapon& weapon)
{
    bool opened = false;
    const sf::Vector2f size = weapon.GetSize();
    // A box without width or height would never leave the probe loops.
    if (!(size.x > 0.f) || !(size.y > 0.f))
        return false;
    const float ahead = 2.f * weapon.GetVelocity().x;
    for (float x = weapon.GetLastLeft(); x <= weapon.GetLastRight() + 0.1f; x += size.x)
        for (float y = weapon.GetTop(); y <= weapon.GetBottom() + 0.1f; y += size.y)
        {
            TileCoord where;
            // A point outside the map yields an empty tile, which matches no block type, so the
            // coordinate stored for it is never passed on to OpenBlock.
            Tile& tile = GetTileAtPosition(sf::Vector2f(x + ahead, y), &where);
            const Tile::TileType type = tile.GetType();
            const bool block = type == Tile::ItemBlock || type == Tile::TitanBlock ||
                               type == Tile::TimeDistortionBlock || type == Tile::JetpackBlock;
            // Two points may fall into the same block. An ItemBlock is turned into an empty tile
            // by the first one, so the second finds nothing left to open.
            if (block && tile.IsFull())
            {
                OpenBlock(tile, where);
                weapon.Die();
                opened = true;
            }
        }
    return opened;
}

// The vector base serves twice: it is subtracted from the position to get the origin, and handed
// to the particles as their base velocity. A weapon at (200, 100) that looks right and hit nothing
// on level ground has base (-10, 0), so the burst starts at (210, 100), ahead of it, and is thrown
// back. A mine starts 12 lower and bursts upwards, and after a hit base stays zero.
void GameRules::ExplodeWeapon(const Weapon& weapon, bool hit)
{
    sf::Vector2f base;
    if (weapon.GetType() == Weapon::Mine)
        base = sf::Vector2f(0.f, -12.f);
    else if (!hit)
        base = sf::Vector2f(weapon.LooksRight() ? -10.f : 10.f, StandsOnSlope(weapon) ? -12.f : 0.f);
    const sf::Vector2f origin = weapon.GetPosition() - base;
    CreateParticleEffect(effects, Particle::Explosion, NbExplosionParticles, origin, base);
    CreateParticleEffect(effects, Particle::Debris, NbExplosionDebris, origin, base);
    effects.PlaySound(SoundFX::Explosion, weapon.GetPosition(), sf::Vector2f());
}

// Shots that are dead after the move or the contact with the player burst into particles by type.
// Arrows and fireballs fall into the default case and vanish without any.
void GameRules::ComputeEnemyWeapons()
{
    for (Weapon& weapon : gameState->enemyWeapons)
    {
        weapon.ResetMovement();
        weapon.WalkAutonomously();
        ComputeObject(weapon, false);
        if (!IsDemo() && player && PhysicManager::DoObjectsCollide(weapon, *player) && player->IsControllable())
        {
            // The shot is used up even when it cannot hurt.
            weapon.Die();
            HurtPlayer();
        }
        if (weapon.IsDead())
        {
            bool burst = true;
            Particle::Type particle = Particle::Darkball;
            switch (weapon.GetType())
            {
            case Weapon::Darkball:
                particle = Particle::Darkball;
                break;
            case Weapon::BouncingDarkball:
                particle = Particle::BouncingDarkball;
                break;
            case Weapon::UfoDrop:
                particle = Particle::UfoDrop;
                break;
            case Weapon::UfoDrop2:
                particle = Particle::UfoDrop2;
                break;
            default:
                burst = false;
                break;
            }
            if (burst)
                CreateParticleEffect(effects, particle, NbEnemyExplParticles, weapon.GetPosition(), sf::Vector2f());
        }
        // Only a falling shot is stopped by acid; one that moves upwards or level passes through.
        // As this comes after the burst, a shot that dies here leaves dust and no burst in this
        // pass.
        if (weapon.GetVelocity().y > 0.f && IsAcid(GetTileAtPosition(weapon.GetPosition(), nullptr)))
        {
            weapon.Die();
            CreateAcidDust(effects, weapon.GetPosition(), weapon.GetSize());
        }
    }
}

// Collecting is tested before acid, so an item the player touches inside acid still counts. In a
// demo, or while the player is not controllable, items only move and sink.
void GameRules::ComputeItems()
{
    for (Item& item : gameState->items)
    {
        item.ResetMovement();
        item.WalkAutonomously();
        ComputeObject(item, false);
        if (player && !IsDemo() && player->IsControllable() && PhysicManager::DoObjectsCollide(item, *player))
        {
            CollectPlayerItem(item.GetType(), item.GetPosition());
            item.Die();
        }
        else if (IsAcid(GetTileAtPosition(item.GetPosition(), nullptr)))
        {
            CreateAcidDust(effects, item.GetPosition(), item.GetSize());
            item.Die();
        }
    }
}

void GameRules::CollectPlayerItem(Item::ItemType item, sf::Vector2f position)
{
    // Must be read before CollectItem changes the count. A lower count afterwards means that coins
    // were traded for a life, so the life effects are shown in addition to those of the item
    // itself.
    const short coins = player->GetState().coins;
    player->CollectItem(item);
    if (player->GetState().coins < coins)
        CreateItemEffects(Item::Life, position);
    CreateItemEffects(item, position);
    PlaySuitAccordingMusic(item);
    UnlockItem(item);
}

void GameRules::CreateItemEffects(Item::ItemType item, sf::Vector2f position)
{
    effects.ShowItemEffect(item, item == Item::JetpackSuit ? NbJetpackSuitParticles : NbItemParticles, position);
    switch (item)
    {
    case Item::Coin:
        PlayAtListener(SoundFX::Coin);
        break;
    case Item::Life:
        PlayAtListener(SoundFX::Life);
        break;
    case Item::Energy:
        PlayAtListener(SoundFX::Energy);
        break;
    case Item::Rocket:
    case Item::RollingBomb:
    case Item::Mine:
    case Item::ThreeRockets:
    case Item::ThreeRollingBombs:
    case Item::ThreeMines:
        PlayAtListener(SoundFX::Item);
        break;
    default:
        // The suits start their music instead.
        break;
    }
}

void GameRules::PlaySuitAccordingMusic(Item::ItemType item)
{
    switch (item)
    {
    case Item::TitanSuit:
        effects.PlayTemporaryMusic(Music::Invulnerability);
        break;
    case Item::TimeDistortionSuit:
        effects.PlayTemporaryMusic(Music::TimeDistortion);
        break;
    case Item::JetpackSuit:
        effects.PlayTemporaryMusic(Music::Jetpack);
        break;
    default:
        break;
    }
}

// Only the single weapons and the jetpack suit unlock a control. Packs of three, coins, lives,
// energy and the other suits return early and so do not cause the profiles to be saved.
void GameRules::UnlockItem(Item::ItemType item)
{
    EffectControl::Type control;
    switch (item)
    {
    case Item::Rocket:
        control = EffectControl::Rocket;
        break;
    case Item::RollingBomb:
        control = EffectControl::RollingBomb;
        break;
    case Item::Mine:
        control = EffectControl::Mine;
        break;
    case Item::JetpackSuit:
        control = EffectControl::Jetpack;
        break;
    default:
        return;
    }
    effects.UnlockControl(control);
    effects.SaveProfiles();
}

void GameRules::Score(short points, sf::Vector2f position)
{
    player->Score(points);
    effects.AddScoreText(position, points);
}

// Turns what is left into points: with 3 lives, 4 energy and 3 rounds of ammunition in total the
// bonus is 75 + 20 + 150 = 245. The sum is built as a long, because many rounds would overflow the
// short that Score takes; the limit afterwards is 32767 on usual platforms.
void GameRules::CalculateFinalScore()
{
    const Player::PlayerState& state = player->GetState();
    long bonus = 25L * state.lives + 5L * state.energy;
    for (short ammo : state.ammo)
        bonus += 50L * ammo;
    // A damaged profile must not turn the bonus into a loss by wrapping.
    bonus = std::clamp(bonus, 0L, static_cast<long>(std::numeric_limits<short>::max()));
    player->Score(static_cast<short>(bonus));
}

// Enemies need a loop of their own, because each may leave an item and must go through
// RemoveEnemy. That call returns the next iterator, so the loop advances only past enemies that
// stay.
void GameRules::RemoveDeadCollidables()
{
    for (auto enemy = gameState->enemies.begin(); enemy != gameState->enemies.end();)
    {
        if (!enemy->IsDead())
        {
            ++enemy;
            continue;
        }
        // Only stomped or kicked enemies can leave an item, and those killed by weapons or full
        // tiles count as kicked. Score and position are read before the enemy is erased.
        const Enemy::DeathStyle style = enemy->GetDeathStyle();
        if (style == Enemy::JumpedOn || style == Enemy::KickedAway)
            CreateRandomItem(enemy->GetScore(), enemy->GetPosition());
        // It leaves every trigger set before it goes.
        enemy = gameState->RemoveEnemy(enemy);
    }
    RemoveIf(gameState->alliedWeapons, &Weapon::IsDead);
    RemoveIf(gameState->enemyWeapons, &Weapon::IsDead);
    RemoveIf(gameState->items, &Item::IsDead);
}

// The enemy's score is its chance to leave an item: at 0 nothing ever drops, above 300 something
// always does. The second draw is reduced by each weight until it reaches 0 or less. A draw of 14
// becomes 11 after the three packs, 1 after Mine and -9 after Rocket, so a rocket appears.
void GameRules::CreateRandomItem(short score, sf::Vector2f position)
{
    int sum = 0;
    const auto& table = CreateItemDistribution(sum);
    if (mirel::random(0, 300) >= score)
        return;
    int r = mirel::random(1, sum);
    for (const auto& entry : table)
    {
        r -= entry.first;
        if (r <= 0)
        {
            gameState->items.emplace_back(entry.second, position + sf::Vector2f(0.f, 10.f), IsTimeDistorted());
            return;
        }
    }
}

// The weights add up to 103, so a coin has 50 chances in 103. Table and total are built once, on
// the first call, and the total must come second because it is summed from the table. The returned
// reference stays valid, and sum is set on every call.
const std::vector<std::pair<int, Item::ItemType>>& CreateItemDistribution(int& sum)
{
    static const std::vector<std::pair<int, Item::ItemType>> table = {
        {1, Item::ThreeMines}, {1, Item::ThreeRockets}, {1, Item::ThreeRollingBombs}, {10, Item::Mine},
        {10, Item::Rocket},    {10, Item::RollingBomb}, {50, Item::Coin},           {20, Item::Energy}};
    static const int total = [] {
        int s = 0;
        for (const auto& entry : table)
            s += entry.first;
        return s;
    }();
    sum = total;
    return table;
}
