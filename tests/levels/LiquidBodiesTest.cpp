// The compiler turns the acid and lava under a tile of the same liquid into
// that liquid's body, so a pool is drawn as one body under one surface.
#include "tools/levelc/LevelBuilder.h"
#include "tools/levelc/LiquidBodies.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Acid (a, its body A) and lava (l, its body L) as written, and the types
// the compiled level holds.
const std::map<char, int> Types = {{'#', 100}, {'.', 0}, {'a', 198}, {'A', 226}, {'l', 212}, {'L', 240}};

Tilemap Compile(const std::vector<std::string>& rows)
{
    std::string text = "landscape 0\nlegend # 100\nlegend . empty\nlegend a 198\nlegend A 226\nlegend l 212\n"
                       "legend L 240\nmap\n";
    for (const std::string& row : rows)
        text += row + "\n";
    std::istringstream input(text + "end\n");
    LevelContents level;
    BuildOptions options;
    options.playable = false;
    BuildLevel(ParseLevelSource(input, "pools.qlv"), level, options);
    return level.tilemap;
}

void ExpectTypes(const Tilemap& map, const std::vector<std::string>& expected)
{
    for (unsigned y = 0; y < expected.size(); ++y)
        for (unsigned x = 0; x < expected[y].size(); ++x)
        {
            const TileCoord coord{x, y};
            EXPECT_EQ(map[coord].GetType(), Types.at(expected[y][x])) << "at " << x << "," << y;
        }
}

TEST(LiquidBodiesTest, TheCompilerPutsTheBodyUnderEveryTileOfTheSameLiquid)
{
    const Tilemap map = Compile({
        "##########",
        "#aaal#.aA#",
        "#aaal#.a.#",
        "#alal#...#",
        "#aa###...#",
        "##########",
    });
    // Acid under lava and lava under acid start surfaces of their own; a body
    // written into the source stays as it is.
    ExpectTypes(map, {
        "##########",
        "#aaal#.aA#",
        "#AAAL#.A.#",
        "#AlAL#...#",
        "#Aa###...#",
        "##########",
    });
}

TEST(LiquidBodiesTest, SettlingTwiceChangesNothing)
{
    Tilemap map = Compile({"#####", "#aal#", "#aal#", "#aal#", "#####"});
    SettleLiquidBodies(map);
    ExpectTypes(map, {"#####", "#aal#", "#AAL#", "#AAL#", "#####"});
}
} // namespace
