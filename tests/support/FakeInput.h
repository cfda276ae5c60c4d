#pragma once

// Input as a player gives it, through the X server of the test's display:
// xdotool sends its key and pointer events with the XTEST extension, so the
// server repeats held keys and reports the keyboard state like a real one.

#include <SFML/Window/Window.hpp>

#include <cstdlib>
#include <sstream>
#include <string>

namespace testsupport
{
inline bool HasFakeInput()
{
    return std::getenv("DISPLAY") != nullptr && std::system("command -v xdotool >/dev/null 2>&1") == 0;
}

// Runs one xdotool command line (several commands may follow each other);
// with inBackground the call returns at once.
inline bool Xdotool(const std::string& commands, bool inBackground = false)
{
    const std::string line = "xdotool " + commands + (inBackground ? " >/dev/null 2>&1 &" : " >/dev/null 2>&1");
    return std::system(line.c_str()) == 0;
}

inline std::string WindowArgument(const sf::Window& window)
{
    std::ostringstream id;
    id << window.getSystemHandle();
    return id.str();
}

// The pointer into the window, at a pixel of it; with no window manager the
// keyboard then goes to that window.
inline bool MovePointer(const sf::Window& window, int x, int y)
{
    return Xdotool("mousemove --sync --window " + WindowArgument(window) + " " + std::to_string(x) + " " +
                   std::to_string(y));
}
}
