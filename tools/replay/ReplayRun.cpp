/*
 * Plays a recorded level against the game rules and reports where and how it ended. PlayReplay
 * sets up a ReplayRun, feeds it one frame per step and asks after each step whether the player has
 * finished or died. The constructor brings the level to the start of play, so steps may follow at
 * once. The queries only read the state of the rules, and Describe joins them into the line of
 * text used for both traces and outcomes.
 */
#include "tools/replay/ReplayRun.h"

#include "mirel/Random.h"
#include "world/Item.h"
#include "world/Lift.h"
#include "world/Tile.h"
#include "world/Weapon.h"

#include <array>
#include <cstdio>
#include <iostream>

void ReplayEffects::PlaySound(SoundFX::Type sound, sf::Vector2f, sf::Vector2f)
{
    // The comparison adds 1 for a death sound and 0 for any other.
    deathSounds += sound == SoundFX::Die;
}

bool ReplayEffects::FinishLevel(const Player::PlayerState&)
{
    ++finishes;
    return false;
}

namespace
{
// The profile a new player starts the campaign with.
const Player::PlayerState FreshProfile;
} // namespace

// The rules are handed the effects and the step is handed the rules, so the class must go on
// declaring effects, rules and step in that order. The starting lives are kept for HasDied to
// compare with.
ReplayRun::ReplayRun(short area, short level, unsigned seed)
    : effects(), rules(effects, &FreshProfile), step(rules), startLives(FreshProfile.lives)
{
    // Every random draw of the level comes after this, so the replay repeats exactly.
    mirel::seedRandom(seed);
    rules.LoadLevel(area, level, nullptr);
    // These calls work on the level just loaded, so they belong after LoadLevel and before
    // EndIntro lets play begin.
    rules.GetGameState().tilemap.FillBorders();
    rules.CheckLevelCorrectness();
    rules.StoreGameState();
    // The intro shows only the title; the replay starts with the spawn.
    rules.EndIntro();
}

void ReplayRun::Step(const ReplayFrame& input)
{
    LevelStep::GivenKeys keys(rules, input.flags, input.held);
    step.Run(keys);
    // Counted after the step has run, so the first frame played is number 1.
    ++frame;
}

bool ReplayRun::IsFinished() const
{
    // The first phase after the flag already counts, so a replay need not hold frames for the
    // outro. GameOver is left to HasDied.
    switch (rules.GetPhase())
    {
    case GameRules::LevelEnd:
    case GameRules::LevelOutro:
    case GameRules::LevelCompleted:
    case GameRules::Victory:
        return true;
    default:
        return false;
    }
}

bool ReplayRun::HasDied() const
{
    const Player& player = GetPlayer();
    // A teleport also takes control from the player, so lost control means dying only when no
    // teleport frames remain.
    const bool dying = !player.IsControllable() && player.GetTeleportFrames() <= 0;
    // Lives are compared with those at the start, so a life gained and lost again, 3 to 4 to 3,
    // shows only through the dying test.
    return dying || player.GetState().lives < startLives || rules.GetPhase() == GameRules::GameOver;
}

const char* GetSituationName(Collidable::Situation situation)
{
    // Without a default the compiler can warn when a new situation has no word here. Both slopes
    // share one word, so the text doesn't tell their direction.
    switch (situation)
    {
    case Collidable::InAir: return "in-air";
    case Collidable::OnGround: return "on-ground";
    case Collidable::OnSlopeLeft:
    case Collidable::OnSlopeRight: return "on-slope";
    case Collidable::OnLift: return "on-lift";
    case Collidable::WasOnLift: return "was-on-lift";
    case Collidable::Climbing: return "climbing";
    case Collidable::NearRopeInAir: return "near-rope-in-air";
    case Collidable::NearRopeStanding: return "near-rope-standing";
    case Collidable::Teleporting: return "teleporting";
    }
    return "?";
}

int ReplayRun::GetPlayerColumn() const
{
    // The cast drops the fraction: if tiles were 36 wide, a centre at 402.0 would lie in column
    // 11.
    return static_cast<int>(GetPlayer().GetMidX() / TileDetail::TileSize);
}

int ReplayRun::GetPlayerRow() const
{
    return static_cast<int>(GetPlayer().GetMidY() / TileDetail::TileSize);
}

namespace
{
// The offset of the nearest centre from the player's among the objects that count.
template <typename Objects, typename Counts, typename Centre>
bool FindNearestOffset(const Player& player, const Objects& objects, Counts counts, Centre centre,
                       sf::Vector2f& offset)
{
    // Until something is found the caller's offset is not read, so it needs no starting value, and
    // it stays untouched when nothing counts.
    bool found = false;
    for (const auto& object : objects)
    {
        if (!counts(object))
            continue;
        const sf::Vector2f candidate = centre(object) - sf::Vector2f(player.GetMidX(), player.GetMidY());
        // Squared distances give the same order without a root: (30,40) with 2500 beats (0,60)
        // with 3600. At equal distance the earlier object stays.
        if (!found || candidate.x * candidate.x + candidate.y * candidate.y < offset.x * offset.x + offset.y * offset.y)
            offset = candidate;
        found = true;
    }
    return found;
}

void AppendOffset(std::string& text, const char* name, sf::Vector2f offset)
{
    char part[64];
    // The sign is printed for positive numbers too, and fractions are rounded: 139.6 and -36.2 for
    // an enemy give " enemy +140,-36".
    std::snprintf(part, sizeof part, " %s %+.0f,%+.0f", name, offset.x, offset.y);
    text += part;
}
} // namespace

bool ReplayRun::GetNearestEnemyOffset(sf::Vector2f& offset) const
{
    // Enemies that are no longer alive can still be in the list, so they are filtered out here.
    return FindNearestOffset(
        GetPlayer(), rules.GetGameState().enemies, [](const Enemy& enemy) { return enemy.IsAlive(); },
        [](const Enemy& enemy) { return sf::Vector2f(enemy.GetMidX(), enemy.GetMidY()); }, offset);
}

bool ReplayRun::GetNearestLiftOffset(sf::Vector2f& offset) const
{
    // Every lift counts, and its position is used directly as its centre.
    return FindNearestOffset(
        GetPlayer(), rules.GetGameState().lifts, [](const Lift&) { return true; },
        [](const Lift& lift) { return lift.GetPosition(); }, offset);
}

bool ReplayRun::GetNearestItemOffset(sf::Vector2f& offset) const
{
    return FindNearestOffset(
        GetPlayer(), rules.GetGameState().items, [](const Item& item) { return !item.IsDead(); },
        [](const Item& item) { return sf::Vector2f(item.GetMidX(), item.GetMidY()); }, offset);
}

bool ReplayRun::GetNearestShotOffset(sf::Vector2f& offset) const
{
    return FindNearestOffset(
        GetPlayer(), rules.GetGameState().enemyWeapons, [](const Weapon& shot) { return !shot.IsDead(); },
        [](const Weapon& shot) { return sf::Vector2f(shot.GetMidX(), shot.GetMidY()); }, offset);
}

std::string ReplayRun::Describe() const
{
    const Player& player = GetPlayer();
    const sf::Vector2f velocity = player.GetVelocity();
    char text[256];
    // The cast keeps the fraction of a second: frame 130 at 40 steps per second is 3.25 s, not 3.
    std::snprintf(text, sizeof text,
                  "frame %ld (%.2f s): x %.1f y %.1f (tile %d,%d) %s vx %.2f vy %.2f energy %d lives %d score %ld",
                  frame,
                  static_cast<double>(frame) / ReplayDetail::FramesPerSecond, player.GetMidX(), player.GetMidY(),
                  GetPlayerColumn(), GetPlayerRow(),
                  GetSituationName(player.GetSituation()), velocity.x, velocity.y, player.GetState().energy,
                  player.GetState().lives, player.GetState().score);
    std::string description = text;
    const std::array<short, 3>& ammo = player.GetState().ammo;
    // One kind of ammunition in stock is enough to print all three counts, zeros included.
    if (ammo[0] != 0 || ammo[1] != 0 || ammo[2] != 0)
        description += " rockets " + std::to_string(ammo[0]) + " bombs " + std::to_string(ammo[1]) + " mines " +
                       std::to_string(ammo[2]);
    if (player.GetState().skill != Player::NoSkill)
    {
        // The skill's value is the index, so the words must stay in the order of the player's
        // skill values.
        static const char* const Suits[] = {"", "titan", "hourglass", "jetpack"};
        description += std::string(" ") + Suits[player.GetState().skill] + " suit " +
                       std::to_string(player.GetState().skillTime);
    }
    // One variable serves all four queries, since each sets it before returning true and nothing
    // is appended after a false.
    sf::Vector2f offset;
    if (GetNearestEnemyOffset(offset))
        AppendOffset(description, "enemy", offset);
    if (GetNearestLiftOffset(offset))
        AppendOffset(description, "lift", offset);
    if (GetNearestItemOffset(offset))
        AppendOffset(description, "item", offset);
    if (GetNearestShotOffset(offset))
        AppendOffset(description, "shot", offset);
    return description;
}

ReplayOutcome PlayReplay(const Replay& replay, long traceEvery)
{
    ReplayRun run(replay.area, replay.level, replay.seed);
    for (const ReplayFrame& frame : replay.frames)
    {
        run.Step(frame);
        // Testing for a positive interval first also keeps the remainder from dividing by zero. An
        // interval of 40 prints frames 40, 80 and so on.
        if (traceEvery > 0 && run.GetFrame() % traceEvery == 0)
            std::cout << run.Describe() << "   keys " << DescribeFrame(frame) << '\n';
        // The finish is asked first, so a step that shows both a finish and a death counts as
        // finished.
        if (run.IsFinished())
            return {ReplayOutcome::Finished, run.GetFrame(), run.Describe()};
        if (run.HasDied())
            return {ReplayOutcome::Died, run.GetFrame(), run.Describe()};
    }
    // A replay without frames also ends here, at frame 0.
    return {ReplayOutcome::Stuck, run.GetFrame(), run.Describe()};
}

std::string DescribeOutcome(const ReplayOutcome& outcome)
{
    switch (outcome.kind)
    {
    case ReplayOutcome::Finished: return "reached the level-end flag at " + outcome.where;
    case ReplayOutcome::Died: return "died at " + outcome.where;
    case ReplayOutcome::Stuck: return "stuck: the replay ended before the flag, at " + outcome.where;
    }
    return "?";
}
