#pragma once

#include "world/GameRules.h"

// One logic step of a level in play, in the one order that the level-play
// screen, the replays and the rules tests all run: the phase's counter
// advances, the step's key events are read, then the phase's step runs with
// their flags and, while running, the keys held down. Whoever drives the step
// says where the keys come from (the window, a recorded frame) and what runs
// around the world (the screen's sound and drawing services).
class LevelStep
{
public:
    class Driver
    {
    public:
        virtual ~Driver() = default;
        // This step's key presses and releases, each raised through
        // GameRules::RaiseKeyFlag; false when an event ends the step before
        // the world moves (the pause, a dialog's choice, leaving the level).
        virtual bool ReadKeyEvents(GameRules::KeyFlags& flags) = 0;
        // The keys held down; asked for only while running.
        virtual GameRules::HeldKeys GetHeldKeys() = 0;
        // After the phase's step; phase is the one that ran.
        virtual void AfterPhaseStep(GameRules::Phase phase);
    };

    // Keys known before the step (a replay's frame, a test's): each flag that
    // is up is raised as the window's key event would raise it.
    class GivenKeys : public Driver
    {
    public:
        GivenKeys(GameRules& rules, const GameRules::KeyFlags& flags, const GameRules::HeldKeys& held);
        bool ReadKeyEvents(GameRules::KeyFlags& flags) override;
        GameRules::HeldKeys GetHeldKeys() override;

    private:
        GameRules& rules;
        GameRules::KeyFlags given;
        GameRules::HeldKeys held;
    };

    explicit LevelStep(GameRules& rules);

    // The whole step; false when the key events ended it.
    bool Run(Driver& driver);
    // Its second half: the phase's step with the key flags already read.
    void RunPhase(const GameRules::KeyFlags& flags, Driver& driver);

private:
    GameRules& rules;
};
