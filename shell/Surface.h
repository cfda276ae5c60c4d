#pragma once

#include "shell/SurfaceAction.h"

#include <SFML/System/NonCopyable.hpp>

// A screen of the game: the level being played or one of the menus. The
// master owns the current screen and calls Input once per logic step and
// Output once per rendered frame.
class Surface : sf::NonCopyable
{
public:
    Surface() = default;
    virtual ~Surface() = default;

    // One logic step; the result tells the master what comes next
    // (SurfaceAction::None to stay).
    virtual SurfaceAction::Type Input() = 0;
    // Draws the screen into the window; the master shows the frame afterwards.
    virtual void Output() = 0;
};
