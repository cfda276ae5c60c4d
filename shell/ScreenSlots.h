#pragma once

#include "shell/Surface.h"
#include "shell/SurfaceAction.h"

#include <functional>
#include <memory>

// The master's two screen slots: the current screen, and the level parked
// under the pause menu and the in-game option menu. A change runs in two
// halves, because the demo level behind the menus is switched in between:
// Begin drops the old screens unless the action keeps the level, Complete
// builds and installs the new screen.
class ScreenSlots
{
public:
    // Builds the screen an action enters; parked is the level set aside, if any.
    using Builder = std::function<std::unique_ptr<Surface>(SurfaceAction::Type action, Surface* parked)>;

    Surface* Current() const { return current.get(); }
    Surface* Parked() const { return parked.get(); }

    // True for the four actions that leave the current and parked screens in place.
    static bool KeepsScreens(SurfaceAction::Type action);

    // Destroys the current and then the parked screen, unless the action keeps them.
    void Begin(SurfaceAction::Type action);
    // Installs the screen of the action. Returns the level that resumes for
    // SurfaceAction::ResumeGame, else nullptr. Actions without a screen
    // (quit, error, none) change nothing.
    Surface* Complete(SurfaceAction::Type action, const Builder& build);
    // The new screen becomes current; the old one is destroyed after the new
    // one was built.
    void Replace(std::unique_ptr<Surface> screen);
    // Destroys the current and then the parked screen.
    void Clear();

private:
    std::unique_ptr<Surface> current;
    std::unique_ptr<Surface> parked;
};
