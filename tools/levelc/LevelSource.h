#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>
#include <istream>

// The text form of a level that people write and review: a legend of tile
// symbols, an ASCII tile grid, and one line per enemy, lift and scenery.
// See data/levels/README.md for the format. Parsing only checks the form;
// what the world must not contain is checked when the level is built.

// A refused source; the text names the file and line.
class LevelSourceError : public std::runtime_error
{
public:
    LevelSourceError(const std::string& file, int line, const std::string& what);
};

// A set of cells: one cell, a rectangle of ranges, or every cell of a symbol.
struct CellRef
{
    bool bySymbol = false;
    char symbol = 0;
    long x0 = 0, x1 = 0, y0 = 0, y1 = 0;
};

// Where an object goes. "at" gives its centre (a lift: the centre of its top
// edge) in pixels; the other modes name a tile and are resolved with the
// object's size: "in" centres it in the tile, "on" stands it on the tile's
// bottom, "under" hangs it from the tile's top.
struct Placement
{
    enum Mode
    {
        At,
        In,
        On,
        Under
    };
    Mode mode = At;
    double x = 0;
    double y = 0;
};

struct LegendEntry
{
    int line = 0;
    long type = 0;
    long floor = -1;
    bool sharp = false;
    bool hasItem = false;
    long item = 0;
    bool hasTargets = false;
    std::vector<CellRef> targets;
    bool hasText = false;
    std::vector<std::string> textLines;
};

// One tile placed over the map by its coordinates, for rare tiles.
struct TileOverride
{
    long x = 0;
    long y = 0;
    LegendEntry entry;
};

struct EnemySource
{
    int line = 0;
    long kind = 0;
    Placement place;
    bool looksRight = true;
    std::vector<CellRef> wakes;
};

struct LiftSource
{
    int line = 0;
    long kind = 0;
    Placement place;
    // In pixels.
    std::vector<std::pair<double, double>> path;
};

struct ScenerySource
{
    int line = 0;
    bool front = true;
    long kind = 0;
    Placement place;
    bool looksRight = true;
};

struct LevelSource
{
    std::string file;
    int landscapeLine = 0;
    long landscape = -1;
    std::map<char, LegendEntry> legend;
    int mapLine = 0;
    std::vector<std::string> rows;
    std::vector<TileOverride> overrides;
    std::vector<EnemySource> enemies;
    std::vector<LiftSource> lifts;
    std::vector<ScenerySource> sceneries;
};

// Throws LevelSourceError.
LevelSource ParseLevelSource(std::istream& input, const std::string& file);
LevelSource ReadLevelSource(const std::string& path);

// The most bytes that levelc reads from one file: far above any level source
// and any compiled level.
constexpr long MaxInputSize = 16L * 1024 * 1024;
// The whole of a file that levelc reads. Only a regular file is read; anything
// else (a FIFO, a device, a folder) is refused at once, without waiting on it.
// Throws LevelSourceError naming the file and the reason.
std::string ReadRegularFile(const std::string& path);

// Names of the kinds, usable in sources besides their numbers.
namespace LevelNames
{
// The number of a tile, item, lift or enemy name, or -1 when none has it.
long TileType(const std::string& name);
long ItemType(const std::string& name);
long LiftType(const std::string& name);
long EnemyType(const std::string& name);
// The name of a special tile type (0 to 24), or "" for others.
std::string TileName(long type);
} // namespace LevelNames
