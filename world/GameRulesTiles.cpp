/*
 * Applies the effects of the tiles that the physics step reported for the player, and holds the
 * tile changes and player events that follow from them. ReactToSpecificTiles goes through the
 * collision results, handles whole categories itself and passes the remaining tiles to
 * ReactToSingleTile. Tiles are changed in place in the current game state, mostly with a new type
 * or a started frame counter, and both OpenBlock and GetTileAtPosition also serve the weapon and
 * enemy code. A checkpoint links the two ends of a life: touching one stores the state, and
 * RespawnPlayer restores it and places the player there.
 */
#include "world/GameRules.h"

#include "world/Lift.h"

using namespace GameRulesDetail;

namespace
{
// The first tile of the type, column by column.
bool FindFirstTile(const Tilemap& map, Tile::TileType type, TileCoord& found)
{
    for (unsigned x = 0; x < map.GetWidth(); ++x)
        for (unsigned y = 0; y < map.GetHeight(); ++y)
            if (map[x][y].GetType() == type)
            {
                found = TileCoord(x, y);
                return true;
            }
    // On failure the output coordinate is left as it was, so callers must test the result before
    // using it.
    return false;
}

// The tile's frame counter, or 0 for a tile without one.
std::int64_t FrameOf(const Tile& tile)
{
    return tile.HasFrameCounter() ? tile.GetFrameCounter() : 0;
}

// Added to the centres of both teleporters, so source and destination are shifted alike.
// PlaceAtCheckpoint uses the same distance of 18 for the player's feet.
const sf::Vector2f HalfTileDown(0.f, 18.f);
} // namespace

// The category tests form a chain in which the first match wins, so a tile that matches acid is
// never treated as anything else. Two flags gather over the whole pass whether a teleporter or a
// rope was met, because their absence can be known only after the last tile.
void GameRules::ReactToSpecificTiles()
{
    bool teleporterMet = false;
    bool ropeMet = false;
    const PhysicManager::CollisionResults& results = physics.GetCollisionResults();
    for (const auto& entry : results)
    {
        const TileCoord where = entry.first;
        const PhysicManager::CollisionType how = entry.second;
        Tilemap& map = gameState->tilemap;
        if (!map.Contains(where))
            continue;
        Tile& tile = map[where];

        // Runs before the test for a controllable player, so enemies wake up even when the tile
        // has no other effect on the player.
        TriggerEnemies(where);
        const bool acid = tile.Matches(TileCategory::Acid);
        // Acid still works on a player who is not controllable, so one who is already dying can
        // sink in it and disappear. The test for visibility below keeps a vanished player from
        // being killed again in each pass.
        if (!player->IsControllable() && !acid)
            continue;

        if (acid)
        {
            if (IsInsideTile(*player, where) && player->IsVisible())
                KillPlayer(true);
        }
        else if (tile.Matches(TileCategory::Openable))
        {
            // A hit from below opens the block. A player who is inside a block that is still full
            // is crushed instead.
            if (how == PhysicManager::CeilingHit)
                OpenBlock(tile, where);
            else if (IsInsideTile(*player, where) && tile.IsFull())
                KillPlayer(false);
        }
        else if (tile.Matches(TileCategory::Volatile))
        {
            // A counter of 0 means that nobody has stepped on the tile yet. Landing sets it to 1,
            // and from the next pass on the tile neither restarts nor crushes the player.
            if (FrameOf(tile) == 0)
            {
                if (how == PhysicManager::FloorHit)
                    tile.SetFrameCounter(1);
                if (IsInsideTile(*player, where))
                    KillPlayer(false);
            }
        }
        else if (tile.Matches(TileCategory::Rope))
        {
            if (IsNearTileMidpoint(*player, where, 8.f, 20.f))
            {
                ropeMet = true;
                // A climbing player counts as having met the rope but keeps the situation;
                // changing it to a NearRope one here would break off the climb.
                if (player->GetSituation() != Collidable::Climbing)
                {
                    const bool standing = StandsOnGround(*player) || StandsOnSlope(*player) || StandsOnLift(*player);
                    player->SetSituation(standing ? Collidable::NearRopeStanding : Collidable::NearRopeInAir);
                }
            }
        }
        else if (tile.Matches(TileCategory::SlopeLeft) || tile.Matches(TileCategory::SlopeRight))
        {
            // The jetpack lifts the player off the slope.
            if (player->IsUsingJetpack() && StandsOnSlope(*player))
            {
                player->SetVelY(0.f);
                player->SetSituation(Collidable::InAir);
            }
        }
        else
            ReactToSingleTile(where, how, teleporterMet);
    }

    // A finished teleport may start again once the player has left the teleporter.
    if (!teleporterMet)
        player->ResetTeleportState();
    // No rope was close enough in this pass, so a situation left over from an earlier one is
    // ended. Without this the player would still count as near a rope after walking away from it.
    if (!ropeMet && IsNearRope(*player))
        player->SetSituation(Collidable::InAir);
}

// Here the kind of contact matters as much as the type: flag and teleporter want HeadTile, switch
// and trampoline a landing, while coins and spikes test the player's position themselves.
void GameRules::ReactToSingleTile(TileCoord where, PhysicManager::CollisionType how, bool& teleporterMet)
{
    Tilemap& map = gameState->tilemap;
    Tile& tile = map[where];
    const sf::Vector2f centre = GetTileCenter(where);
    switch (tile.GetType())
    {
    case Tile::Checkpoint:
    {
        TileCoord active;
        // The old checkpoint is reset before the new one is set; in the reverse order the search
        // could find the new one and switch it off again. The state is stored last, so that it
        // contains the new checkpoint and a respawn finds it.
        if (FindFirstTile(map, Tile::ActiveCheckpoint, active))
            map[active].SetType(Tile::Checkpoint, TileInit::Runtime);
        tile.SetType(Tile::ActiveCheckpoint, TileInit::Runtime);
        StoreGameState();
        PlayAtListener(SoundFX::Checkpoint);
        break;
    }
    case Tile::LevelEndFlag:
        if (how == PhysicManager::HeadTile)
        {
            counter = -GameFadeTime;
            phase = LevelEnd;
        }
        break;
    case Tile::Teleporter:
    {
        // Set on any contact, even if no teleport starts. This holds back ResetTeleportState while
        // the player is still at a teleporter, so that arriving at the target does not send the
        // player straight back.
        teleporterMet = true;
        const auto& targets = tile.GetProperty<TargetProperty>().targets;
        // A teleporter without target leads nowhere.
        if (how == PhysicManager::HeadTile && player->GetTeleportFrames() == 0 && !targets.empty())
        {
            player->Teleport(centre + HalfTileDown, GetTileCenter(*targets.begin()) + HalfTileDown);
            PlayAtListener(SoundFX::Warp);
        }
        break;
    }
    case Tile::Switch:
        if (how == PhysicManager::FloorHit && FrameOf(tile) == 0)
        {
            // A copy: toggling this switch renews its property. A switch among
            // its own targets is flipped twice and so stays ready for the next landing.
            const auto targets = tile.GetProperty<TargetProperty>().targets;
            // Each target is flipped once, and ToggleSwitch does not follow the targets of a
            // switch it flips. Switches that point at each other therefore cannot set off an
            // endless chain.
            for (const TileCoord& target : targets)
            {
                if (!map.Contains(target))
                    continue;
                Tile& other = map[target];
                if (other.GetType() == Tile::SwitchBlockOn)
                    other.SetType(Tile::SwitchBlockOff, TileInit::Runtime);
                else if (other.GetType() == Tile::SwitchBlockOff)
                    other.SetType(Tile::SwitchBlockOn, TileInit::Runtime);
                else if (other.GetType() == Tile::Switch || other.GetType() == Tile::PressedSwitch)
                    ToggleSwitch(other);
            }
            // The tile is now a PressedSwitch, a type without a case here, so landing on it again
            // does nothing until another switch that targets it flips it back.
            ToggleSwitch(tile);
            PlayAtListener(SoundFX::Switch);
        }
        break;
    case Tile::Trampoline:
        if (how == PhysicManager::FloorHit)
        {
            player->JumpInAnyCase(1.5f, false);
            tile.SetFrameCounter(1);
            PlayAtListener(SoundFX::Trampoline);
        }
        break;
    case Tile::Bomb:
        // An invulnerable player leaves the bomb in place. HurtPlayer also spares a Titan, so a
        // Titan who counts as vulnerable uses up the bomb without being hurt.
        if (player->IsVulnerable())
        {
            tile.SetType(Tile::Empty, TileInit::Runtime);
            HurtPlayer();
            CreateParticleEffect(effects, Particle::Explosion, NbExplosionParticles, centre, sf::Vector2f());
            CreateParticleEffect(effects, Particle::Debris, NbExplosionDebris, centre, sf::Vector2f());
            PlayAtListener(SoundFX::HeavyExpl);
        }
        break;
    case Tile::MovingSpikes:
    {
        const int step = tile.GetAnimationStep();
        // The moving spikes hurt only during animation steps 0 and 1; at other steps the player
        // can stand among them.
        if (TouchesLowerPart(*player, where) && (step == 0 || step == 1))
            HurtPlayer();
        break;
    }
    case Tile::Spikes:
        if (TouchesLowerPart(*player, where))
            HurtPlayer();
        break;
    case Tile::Coin:
        if (IsInsideTile(*player, where))
        {
            tile.SetType(Tile::Empty, TileInit::Runtime);
            CollectPlayerItem(Item::Coin, centre);
        }
        break;
    case Tile::Signpost:
        if (IsNearTileMidpoint(*player, where, 16.f, 20.f))
            effects.RenewSignpostAdvice(centre - sf::Vector2f(0.f, 35.f), tile.GetProperty<TextProperty>().text);
        break;
    default:
        break;
    }
}

// Used for the player's hit from below and for allied weapons. The switch settles both item and
// debris, and other tile types return before either unset variable is read.
void GameRules::OpenBlock(Tile& tile, TileCoord where)
{
    Item::ItemType item;
    Particle::Type debris;
    switch (tile.GetType())
    {
    case Tile::ItemBlock:
        item = tile.GetProperty<ItemProperty>().item;
        debris = Particle::ItemBlockDebris;
        break;
    case Tile::TitanBlock:
        item = Item::TitanSuit;
        debris = Particle::TitanBlockDebris;
        break;
    case Tile::TimeDistortionBlock:
        item = Item::TimeDistortionSuit;
        debris = Particle::TimeDistortionBlockDebris;
        break;
    case Tile::JetpackBlock:
        item = Item::JetpackSuit;
        debris = Particle::JetpackBlockDebris;
        break;
    default:
        return;
    }
    // An item kind the block cannot hold gives nothing (level files are checked for this).
    const sf::Vector2f centre = GetTileCenter(where);
    if (IsValidItemType(item))
    {
        // A block with a coin releases four of them, all starting at the centre of the tile; any
        // other item comes alone.
        const int count = item == Item::Coin ? 4 : 1;
        for (int i = 0; i < count; ++i)
            gameState->items.emplace_back(item, centre, IsTimeDistorted());
    }
    // An ItemBlock disappears at once, which is why its item was read beforehand. The suit blocks
    // keep their type and only have their frame counter started.
    if (tile.GetType() == Tile::ItemBlock)
        tile.SetType(Tile::Empty, TileInit::Runtime);
    else
        tile.SetFrameCounter(1);
    CreateParticleEffect(effects, debris, NbBlockDebris, centre, sf::Vector2f());
    PlayAtListener(SoundFX::Block);
}

// Changing the type renews the tile's property, so the targets are copied first and written back
// afterwards; otherwise a switch would lose its targets at the first press. The property is read
// before the type is tested, so only tiles with a TargetProperty may be passed in.
void GameRules::ToggleSwitch(Tile& tile)
{
    const auto targets = tile.GetProperty<TargetProperty>().targets;
    if (tile.GetType() == Tile::Switch)
        tile.SetType(Tile::PressedSwitch, TileInit::Runtime);
    else if (tile.GetType() == Tile::PressedSwitch)
        tile.SetType(Tile::Switch, TileInit::Runtime);
    else
        return;
    tile.GetProperty<TargetProperty>().targets = targets;
}

// Wakes the enemies tied to this tile and then drops the references, so they are not activated
// again from here. The enemies are gathered first because changing the trigger sets during the
// loop could invalidate the iterator.
void GameRules::TriggerEnemies(TileCoord where)
{
    Tilemap& map = gameState->tilemap;
    std::vector<Enemy*> woken;
    for (auto it = map.GetTriggeredItr(where); it.in_range(); ++it)
        if (Enemy* enemy = *it)
        {
            enemy->Activate();
            woken.push_back(enemy);
        }
    if (woken.empty())
        return;
    map.RemoveTriggeredRefs(woken, &map[where]);
    map.ClearTriggeredEnemies(where);
}

// Gives a changeable reference for any position. Beyond the edges this is one shared empty tile,
// so callers need no check of their own and may even write to it. The coordinate is stored before
// the bounds are tested: a column of -1 wraps to a huge unsigned number, so it must not be used as
// an index unchecked.
Tile& GameRules::GetTileAtPosition(sf::Vector2f position, TileCoord* where)
{
    static Tile outside;
    const int column = ToTileCoordinate(position.x);
    const int row = ToTileCoordinate(position.y);
    if (where)
        *where = TileCoord(static_cast<unsigned>(column), static_cast<unsigned>(row));
    Tilemap& map = gameState->tilemap;
    if (column < 0 || row < 0 || static_cast<unsigned>(column) >= map.GetWidth() ||
        static_cast<unsigned>(row) >= map.GetHeight())
    {
        // Whatever a caller did to it last time is undone.
        outside.SetType(Tile::Empty, TileInit::Initial);
        return outside;
    }
    return map[static_cast<unsigned>(column)][static_cast<unsigned>(row)];
}

// Does nothing to an invulnerable player or a Titan, so callers need not test for that. Hurt
// returns whether the blow was fatal, which selects the sound.
void GameRules::HurtPlayer()
{
    if (!player->IsVulnerable() || player->GetSkill() == Player::Titan)
        return;
    PlayAtListener(player->Hurt() ? SoundFX::Die : SoundFX::Hurt);
}

void GameRules::KillPlayer(bool inAcid)
{
    // Asked before Die is called: a player who is already dying and then sinks in acid gets the
    // dust but no second death sound.
    if (player->IsControllable())
        PlayAtListener(SoundFX::Die);
    if (inAcid)
        CreateAcidDust(effects, player->GetPosition(), player->GetSize());
    // A player who sinks in acid disappears; one crushed stays visible while dying.
    player->Die(!inAcid);
}

// After a death the stored state is brought back before PlaceAtCheckpoint runs, because the
// checkpoint is looked up in the current tilemap. Without a death the current state is kept and
// only the placing and the effects take place.
void GameRules::RespawnPlayer(bool afterDeath)
{
    phase = Respawning;
    counter = 0;
    if (afterDeath)
    {
        player->ResetLifeState();
        // With no lives left the phase set above is replaced by GameOver, and the early return
        // leaves the state unrestored and the player where the death occurred.
        if (player->GetState().lives <= 0)
        {
            phase = GameOver;
            effects.RestartMusic();
            effects.PlayTemporaryMusic(Music::GameOver);
            return;
        }
        RestoreGameState();
    }
    effects.ClearGraphicEffects();
    PlayAtListener(SoundFX::Spawn);
    effects.PlayMusic();
    PlaceAtCheckpoint();
}

// Puts the player's feet 18 below the centre of the tile, so a centre at y = 90 gives a bottom of
// 108. If no checkpoint is active yet, the player's position is not touched.
void GameRules::PlaceAtCheckpoint()
{
    TileCoord checkpoint;
    if (!FindFirstTile(gameState->tilemap, Tile::ActiveCheckpoint, checkpoint))
        return;
    const sf::Vector2f centre = GetTileCenter(checkpoint);
    player->SetMidX(centre.x);
    player->SetBottom(centre.y + 18.f);
}
