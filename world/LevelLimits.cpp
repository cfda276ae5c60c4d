#include "world/LevelLimits.h"

#include "world/Tile.h"
#include "world/TileCategory.h"

#include <array>

namespace LevelLimits
{
namespace
{
struct Limit
{
    unsigned long most;
    // The text around the number.
    const char* before;
    const char* after;
};

// The campaign levels hold at most 18 enemies, 600 wake entries (6 on one
// tile), 3 lifts, 33 sceneries, 24 special tiles and 18 targets; the test
// levels at most 50 enemies, 12 lifts and 43 sceneries.
const std::array<Limit, NbParts> Limits = {{
    {256, "a level holds at most ", " enemies"},
    {16, "a tile wakes at most ", " enemies"},
    {4096, "a level holds at most ", " wake entries (each tile counts once for every enemy it wakes)"},
    {32, "a level holds at most ", " lifts"},
    {64, "a lift has at most ", " waypoints"},
    {512, "a level holds at most ", " sceneries, front and back together"},
    {2048, "a level holds at most ", " tiles with a state (blocks that open, checkpoints, switches, switch "
                                     "blocks, teleporters, trampolines, crumbling tiles, signposts)"},
    {256, "a level holds at most ", " item and suit blocks"},
    {64, "a switch or teleporter has at most ", " targets"},
    {1024, "a level holds at most ", " targets of switches and teleporters"},
    {512, "a signpost's text has at most ", " characters"},
}};
} // namespace

unsigned long Bound(Part part)
{
    return Limits.at(part).most;
}

std::string Text(Part part)
{
    const Limit& limit = Limits.at(part);
    return limit.before + std::to_string(limit.most) + limit.after;
}

bool IsWithin(Part part, unsigned long count)
{
    return count <= Bound(part);
}

bool IsSpecialTile(const Tile& tile)
{
    return tile.GetAbstractProperty() != nullptr;
}

bool IsItemBlock(const Tile& tile)
{
    return tile.Matches(TileCategory::Openable);
}
} // namespace LevelLimits
