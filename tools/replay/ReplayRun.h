#pragma once

#include "tools/replay/Replay.h"
#include "world/Enemy.h"
#include "world/GameRules.h"
#include "world/LevelStep.h"
#include "world/SilentEffects.h"

#include <string>

// Keeps what the rules send beyond the world: only whether the level was
// finished matters to a replay, and the sounds tell a death apart.
class ReplayEffects : public SilentEffects
{
public:
    void PlaySound(SoundFX::Type sound, sf::Vector2f position, sf::Vector2f velocity) override;
    bool FinishLevel(const Player::PlayerState& state) override;

    int deathSounds = 0;
    int finishes = 0;
};

// One shipped level in play without window or audio, set up as the level
// screen sets it up for a fresh profile, stepped one replay frame at a time.
// The level is read from "Data/Levels.qrn" below the working folder.
class ReplayRun
{
public:
    ReplayRun(short area, short level, unsigned seed);

    // One logic step of the level with the frame's keys, the screen's own step.
    void Step(const ReplayFrame& frame);

    // The player touched the level-end flag.
    bool IsFinished() const;
    // The player is dying or has lost a life.
    bool HasDied() const;
    // Steps run so far.
    long GetFrame() const { return frame; }
    const Player& GetPlayer() const { return *rules.GetPlayer(); }
    GameRules::Phase GetPhase() const { return rules.GetPhase(); }
    // The tile column and row of the player's centre.
    int GetPlayerColumn() const;
    int GetPlayerRow() const;
    // The centre of the living enemy, or of the lift, nearest to the player,
    // less the player's centre; false when there is none.
    bool GetNearestEnemyOffset(sf::Vector2f& offset) const;
    bool GetNearestLiftOffset(sf::Vector2f& offset) const;
    // The same for the nearest item lying in the world (out of a block or dropped).
    bool GetNearestItemOffset(sf::Vector2f& offset) const;
    // And for the nearest enemy shot in flight (arrows, fireballs, ...).
    bool GetNearestShotOffset(sf::Vector2f& offset) const;
    // "frame 120 (3.00 s): x 402.0 y 611.5 (tile 11,16) on-ground vx 3.70 vy 0.00 energy 3 lives 3 score 0",
    // then the ammunition when there is any, " rockets 3 bombs 0 mines 0", the suit worn and its frames
    // left, " titan suit 1200", and the offsets from the player of the nearest living enemy, lift, item
    // and enemy shot, " enemy +140,-36 lift -20,+80 item +5,-30 shot +60,-4".
    std::string Describe() const;

private:
    ReplayEffects effects;
    GameRules rules;
    LevelStep step;
    long frame = 0;
    short startLives;
};

// The word for the player's situation ("on-ground", "in-air", ...).
const char* GetSituationName(Collidable::Situation situation);

struct ReplayOutcome
{
    enum Kind
    {
        Finished,
        Died,
        // The frames ran out before the flag.
        Stuck
    };
    Kind kind;
    long frame;
    // Where it ended, as ReplayRun::Describe says.
    std::string where;
};

// Plays the whole replay; it stops at the flag or at a death. traceEvery > 0
// prints the state to standard output every so many frames.
ReplayOutcome PlayReplay(const Replay& replay, long traceEvery = 0);
std::string DescribeOutcome(const ReplayOutcome& outcome);
