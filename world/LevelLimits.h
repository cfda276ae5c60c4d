#pragma once

#include <string>

class Tile;

// What one level may hold. Every part of a level costs time in the logic step
// or at a checkpoint, which copies the whole world inside one 25 ms step; these
// bounds keep the largest level that is accepted well inside that step (the
// bound level of bench/levels holds each part at its bound). The level loader
// and the level compiler check a level against the same bounds and refuse it
// with the same texts. The shipped levels stay far below every bound.
namespace LevelLimits
{
// A level's size in tiles.
constexpr int MinMapSize = 5;
constexpr int MaxMapSize = 2000;
constexpr long MaxMapTiles = 100000;

// The parts of a level that are counted.
enum Part
{
    // Enemies, falling objects among them.
    Enemies,
    // The enemies that one tile wakes.
    WokenPerTile,
    // Tile and enemy pairs of the wake table, in all.
    WakeEntries,
    Lifts,
    // The waypoints of one lift.
    Waypoints,
    // Front and back sceneries together.
    Sceneries,
    // Tiles that keep a state of their own (blocks that open, checkpoints,
    // switches and switch blocks, teleporters, trampolines, crumbling tiles,
    // signposts): each is copied with its state and animated in every step.
    SpecialTiles,
    // Item and suit blocks: each becomes items (four coins at most) in play.
    ItemBlocks,
    // The targets of one switch or teleporter.
    TargetsPerTile,
    // Targets of all switches and teleporters.
    Targets,
    // The characters of one signpost's text.
    TextLength,
    NbParts
};

// The most a level may hold of the part.
unsigned long Bound(Part part);
// The bound as a sentence for the user, for example "a level holds at most 256 enemies".
std::string Text(Part part);
bool IsWithin(Part part, unsigned long count);

// Tiles of SpecialTiles and of ItemBlocks.
bool IsSpecialTile(const Tile& tile);
bool IsItemBlock(const Tile& tile);
} // namespace LevelLimits
