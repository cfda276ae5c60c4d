#pragma once

#include "BuildSettings.h"

#include <SFML/System/Time.hpp>
#include <string>

// Process-wide constants. They are inline variables: each is initialised
// before any variable defined after this header in the same file, so the
// static tables that read them always see their values.

// Length of one logic frame (40 frames per second).
inline const sf::Time FrameInterval = sf::milliseconds(25);

inline const std::string Version = "2.3.3";
inline const std::string FinishedDate = "May 2015";

constexpr int NbLandscapes = 3;
// As a frame count: never.
constexpr int Infinity = 2147483647;
// Divisor of counters and speeds of everything but the player under time distortion.
constexpr short DelayFactor = 2;
constexpr int MenuCharSize = 24;

// Passwords of the shipped archives, fixed by the build.
inline const std::string ArchivePassword = QUARN_ARCHIVE_PASSWORD;
inline const std::string LevelPassword = QUARN_LEVEL_PASSWORD;
