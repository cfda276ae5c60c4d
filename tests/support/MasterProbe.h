#pragma once

// What the tests of the whole game see of the master and do with it: the
// screens it holds, its demo level, and its own screen changes, performed as
// if the current screen had returned the action.

#include "shell/Configurator.h"
#include "shell/InMenuGame.h"
#include "shell/Master.h"
#include "shell/ScreenSlots.h"

#include <functional>
#include <utility>

class MasterProbe
{
public:
    // Runs after every pass of the main loop, inside the loop's error handler.
    static void AfterEveryPass(MasterClass& master, std::function<void()> watch)
    {
        master.afterPass = std::move(watch);
    }
    static void Perform(MasterClass& master, SurfaceAction::Type action)
    {
        master.state = action;
        master.ChangeState(action);
    }
    static Surface* Current(const MasterClass& master) { return master.screens.Current(); }
    static Surface* Parked(const MasterClass& master) { return master.screens.Parked(); }
    static bool IsDemoEnabled(const MasterClass& master) { return master.demo && master.demo->IsEnabled(); }
    static sf::RenderWindow& Window(MasterClass& master) { return master.configurator->GetWindow(); }
    static SurfaceAction::Type State(const MasterClass& master) { return master.state; }
};
