#pragma once

#include <SFML/Graphics/Rect.hpp>

#include <string>
#include <vector>

// Every rectangle that the world cuts from the texture sheets, gathered from
// the world's own tables and objects: the composer draws a picture at each of
// them, and the sheet test checks that each one holds a picture.
namespace ArtCells
{
struct Cell
{
    std::string sheet;  // name of the sheet, as in data/pictures/sheets.txt
    sf::IntRect rect;   // left, top, width, height in the sheet
    std::string key;    // names the drawing, e.g. "enemy.4" or "tile.212"
    int step;           // animation step (negative for strips that run upwards)
};

// Tiles of both sheets over their whole animation cycles and static steps,
// player poses and the wind machine, enemies with their extra cells, lifts,
// weapons, items and sceneries; in a fixed order, each rectangle once per key.
std::vector<Cell> WorldCells();

// The crops that the world cuts inside cells drawn for another key: the coin
// item out of the coin tile strip. They are checked, not drawn.
std::vector<Cell> WorldCrops();

// One line per cell: "cell <sheet> <left> <top> <width> <height> <key> <step>".
std::string FormatCell(const Cell& cell);
} // namespace ArtCells
