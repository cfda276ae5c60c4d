#include "shell/Master.h"

#include "world/Globals.h"
#include "world/QuarnException.h"

#include <algorithm>
#include <array>

namespace
{
// Demo level of area 0 behind each screen, indexed by the action that enters it.
std::array<short, SurfaceAction::Count> InitializeInMenuLevels()
{
    std::array<short, SurfaceAction::Count> levels{};
    levels[SurfaceAction::ShowMainMenu] = 1;
    levels[SurfaceAction::ShowProfileSelection] = 2;
    levels[SurfaceAction::ShowLevelSelection] = 3;
    levels[SurfaceAction::ShowOptions] = 4;
    levels[SurfaceAction::ShowGameOptions] = 4;
    levels[SurfaceAction::ShowHighscore] = 5;
    levels[SurfaceAction::ShowCredits] = 6;
    return levels;
}

const std::array<short, SurfaceAction::Count> InMenuLevels = InitializeInMenuLevels();
}

namespace MasterDetail
{
const char* const StartSeparator = "-------------------------------------------------";

std::string DescribeForLog(const QuarnException& error)
{
    if (error.GetAdditionalInfo().empty())
        return error.GetDescription();
    return error.GetDescription() + "\n   " + error.GetAdditionalInfo();
}

std::string DescribeFatalException(std::exception_ptr exception)
{
    try
    {
        std::rethrow_exception(exception);
    }
    catch (const std::exception& e)
    {
        return "EXCEPTION: " + std::string(e.what());
    }
    catch (const QuarnException& e)
    {
        return "EXCEPTION: " + e.GetDescription();
    }
    catch (...)
    {
        return "UNKNOWN EXCEPTION.";
    }
}

LogicSteps SplitIntoLogicSteps(sf::Time accumulated)
{
    // Steps and remainder both come from whole microseconds, so that they
    // always agree: the time of a step is never lost nor counted twice.
    const sf::Int64 interval = FrameInterval.asMicroseconds();
    const sf::Int64 micros = std::max<sf::Int64>(accumulated.asMicroseconds(), 0);
    const std::uint64_t due = static_cast<std::uint64_t>(micros / interval);
    LogicSteps result;
    result.steps = static_cast<unsigned>(std::min<std::uint64_t>(due, MaxLogicStepsPerPass));
    result.carried = sf::microseconds(micros % interval);
    return result;
}

short GetInMenuLevel(SurfaceAction::Type action)
{
    if (action < 0 || action >= SurfaceAction::Count)
        return 0;
    return InMenuLevels[action];
}

DemoChange PlanDemoChange(SurfaceAction::Type action, bool demoEnabled, bool levelParked)
{
    DemoChange change{GetInMenuLevel(action), false, false, false};
    if (change.level != 0)
        // The menu theme starts when coming from a level or from a screen
        // without a demo, and plays on from one menu to the next.
        change.startMenuMusic = !demoEnabled && !levelParked;
    else
    {
        // A parked level keeps its own (paused) music; quitting stops all music itself.
        change.stopMusic = demoEnabled && !levelParked && action != SurfaceAction::QuitApplication;
        // Back from the in-game option menu the effects still hold the demo's
        // particles (loading the demo cleared the level's own), which the
        // paused level would otherwise show frozen over itself.
        change.clearEffects = demoEnabled && levelParked;
    }
    return change;
}
}
