#include "shell/ScreenSlots.h"

#include <utility>

bool ScreenSlots::KeepsScreens(SurfaceAction::Type action)
{
    return action == SurfaceAction::PauseGame || action == SurfaceAction::ReturnToPause ||
           action == SurfaceAction::ResumeGame || action == SurfaceAction::ShowGameOptions;
}

void ScreenSlots::Begin(SurfaceAction::Type action)
{
    if (!KeepsScreens(action))
        Clear();
}

Surface* ScreenSlots::Complete(SurfaceAction::Type action, const Builder& build)
{
    switch (action)
    {
    case SurfaceAction::QuitApplication:
    case SurfaceAction::ShowError:
    case SurfaceAction::None:
        return nullptr;
    case SurfaceAction::PauseGame:
        // The running level moves into the empty parked slot; the pause menu
        // is built over it.
        std::swap(current, parked);
        Replace(build(action, parked.get()));
        return nullptr;
    case SurfaceAction::ResumeGame:
        // Without a parked level there is nothing to resume: stay put.
        if (!parked)
            return nullptr;
        current.reset();
        current = std::move(parked);
        return current.get();
    default:
        Replace(build(action, parked.get()));
        return nullptr;
    }
}

void ScreenSlots::Replace(std::unique_ptr<Surface> screen)
{
    std::swap(current, screen);
}

void ScreenSlots::Clear()
{
    current.reset();
    parked.reset();
}
