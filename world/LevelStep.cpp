#include "world/LevelStep.h"

void LevelStep::Driver::AfterPhaseStep(GameRules::Phase) {}

LevelStep::GivenKeys::GivenKeys(GameRules& rules, const GameRules::KeyFlags& flags, const GameRules::HeldKeys& held)
    : rules(rules), given(flags), held(held)
{
}

bool LevelStep::GivenKeys::ReadKeyEvents(GameRules::KeyFlags& flags)
{
    // In the flags' order: a press before a release of the jump key.
    for (unsigned flag = 0; flag < given.size(); ++flag)
        if (given[flag])
            rules.RaiseKeyFlag(flags, static_cast<GameRules::KeyFlag>(flag));
    return true;
}

GameRules::HeldKeys LevelStep::GivenKeys::GetHeldKeys()
{
    return held;
}

LevelStep::LevelStep(GameRules& rules) : rules(rules) {}

bool LevelStep::Run(Driver& driver)
{
    rules.AdvanceCounter();
    GameRules::KeyFlags flags{};
    if (!driver.ReadKeyEvents(flags))
        return false;
    RunPhase(flags, driver);
    return true;
}

void LevelStep::RunPhase(const GameRules::KeyFlags& flags, Driver& driver)
{
    const GameRules::Phase phase = rules.GetPhase();
    // Only the running player walks, climbs and flies; no other phase reads the keyboard.
    const GameRules::HeldKeys held = phase == GameRules::Running ? driver.GetHeldKeys() : GameRules::HeldKeys();
    rules.RunGame(flags, held);
    driver.AfterPhaseStep(phase);
}
