#pragma once

#include "tools/levelc/LevelBuilder.h"

#include <SFML/Graphics/Image.hpp>

// A picture of a level for looking at it without the game: one colour per tile
// category, marks for floors, triggers and targets, and boxes with labels for
// enemies (E), lifts (L), foreground (S) and background (B) sceneries, the
// background ones where they show in the game when built from a source.
// cellSize is the picture's pixels per tile.
sf::Image DrawSchematic(const LevelContents& level, unsigned cellSize = 12);
