/*
 * Holds the level compiler to its limits from both sides. Each row of a table turns a count into a
 * layout, Make writes that layout out as source text along with the line a refusal must name, and
 * Build parses and builds the text in memory. The count at the bound must pass, and one more must
 * fail with the exact message. The last two tests give the file reader paths it must refuse: a
 * FIFO, a directory, a missing file and one over the size limit.
 */
#include "tools/levelc/LevelBuilder.h"
#include "tools/levelc/LevelCompiler.h"
#include "tools/levelc/LevelSource.h"

#include "pakt/TempFolder.h"
#include "world/LevelLimits.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr unsigned Width = 100;
constexpr unsigned Height = 50;

// A demo level source of 100 by 50 tiles, '#' around '.', and the line that
// its refusal names.
struct Generated
{
    std::string text;
    int line;
};

struct Layout
{
    // Extra legend lines; the last one is the line of a refused tile.
    std::vector<std::string> legend;
    // The first count cells inside the map, row by row, hold the symbol.
    char symbol = '.';
    unsigned long count = 0;
    // Statements after the map; the last one is the line of a refused object.
    std::vector<std::string> statements;
};

// Counts lines as it writes them, since the refusal is compared with its line number. One
// statement and no extra legend gives 3 + 52 + 1 = 56; one extra legend line and no statements
// gives 4.
Generated Make(const Layout& layout)
{
    std::string text = "landscape 1\nlegend . empty\nlegend # 100\n";
    int line = 3;
    for (const std::string& entry : layout.legend)
    {
        text += entry + "\n";
        ++line;
    }
    const int legendLine = line;
    text += "map\n";
    unsigned long left = layout.count;
    for (unsigned y = 0; y < Height; ++y)
    {
        std::string row(Width, '#');
        // The first and last rows skip this loop and columns 0 and 99 are never reached, so the
        // border stays '#'. That leaves 98 by 48 = 4704 cells, and a larger count is silently cut
        // to that.
        for (unsigned x = 1; y > 0 && y + 1 < Height && x + 1 < Width; ++x)
        {
            row[x] = left > 0 ? layout.symbol : '.';
            // The count is unsigned, so it must stop at zero: wrapping round would fill the rest
            // of the map with the symbol.
            left -= left > 0 ? 1 : 0;
        }
        text += row + "\n";
    }
    text += "end\n";
    // The map's rows plus its "map" and "end" lines.
    line += Height + 2;
    for (const std::string& statement : layout.statements)
    {
        text += statement + "\n";
        ++line;
    }
    return {text, layout.statements.empty() ? legendLine : line};
}

std::vector<std::string> Lines(unsigned long count, const std::string& statement)
{
    return std::vector<std::string>(count, statement);
}

// The cells 1..98 of as many rows from row 1 as count needs, the last row in part.
std::string Cells(unsigned long count)
{
    // A count of 200 gives " 1..98,1..2 1..4,3": two full rows and four cells of the third. An
    // exact multiple of 98 has no second range, and a count below 98 has no first. The leading
    // space lets the result follow a keyword directly.
    const unsigned long perRow = Width - 2;
    std::string cells;
    if (count / perRow > 0)
        cells += " 1.." + std::to_string(perRow) + ",1.." + std::to_string(count / perRow);
    if (count % perRow > 0)
        cells += " 1.." + std::to_string(count % perRow) + "," + std::to_string(count / perRow + 1);
    return cells;
}

// One row of the table: a limit and the recipe for a level that holds count of what it limits.
struct Bounded
{
    LevelLimits::Part part;
    std::function<Layout(unsigned long count)> layout;
};

void Build(const std::string& text)
{
    std::istringstream input(text);
    // The name given here is the prefix of the message that the bound test expects.
    const LevelSource source = ParseLevelSource(input, "test.qlv");
    LevelContents level;
    BuildOptions options;
    options.playable = false;
    BuildLevel(source, level, options);
}

class LevelBoundSourceTest : public ::testing::TestWithParam<Bounded>
{
};

TEST_P(LevelBoundSourceTest, TheBoundIsBuiltAndOneMoreRefusedWithTheLoadersText)
{
    const LevelLimits::Part part = GetParam().part;
    const unsigned long bound = LevelLimits::Bound(part);
    EXPECT_NO_THROW(Build(Make(GetParam().layout(bound)).text)) << LevelLimits::Text(part);
    const Generated past = Make(GetParam().layout(bound + 1));
    try
    {
        Build(past.text);
        ADD_FAILURE() << "accepted past the bound: " << LevelLimits::Text(part);
    }
    catch (const LevelSourceError& error)
    {
        EXPECT_EQ(std::string(error.what()), "test.qlv:" + std::to_string(past.line) + ": " + LevelLimits::Text(part));
    }
}

// Each part may have only one row, because the test's name is made from the part's number and
// names must be unique.
INSTANTIATE_TEST_SUITE_P(
    Table, LevelBoundSourceTest,
    ::testing::Values(
        Bounded{LevelLimits::Enemies,
                [](unsigned long count) { return Layout{{}, '.', 0, Lines(count, "enemy falling-object in 5,5")}; }},
        Bounded{LevelLimits::WokenPerTile,
                [](unsigned long count) { return Layout{{}, '.', 0, Lines(count, "enemy 0 in 5,5 wake 10,10")}; }},
        Bounded{LevelLimits::WakeEntries,
                [](unsigned long count) { return Layout{{}, '.', 0, {"enemy 0 in 5,5 wake" + Cells(count)}}; }},
        Bounded{LevelLimits::Lifts,
                [](unsigned long count) { return Layout{{}, '.', 0, Lines(count, "lift static at 3,3")}; }},
        Bounded{LevelLimits::Waypoints,
                [](unsigned long count) {
                    // The steps alternate 1,0 and -1,0, so their sum never strays more than one
                    // tile however long the path gets.
                    std::string path;
                    for (unsigned long i = 0; i < count; ++i)
                        path += i % 2 ? " -1,0" : " 1,0";
                    return Layout{{}, '.', 0, {"lift back-and-forth at 3,3 path" + path}};
                }},
        Bounded{LevelLimits::Sceneries,
                [](unsigned long count) {
                    std::vector<std::string> lines = Lines(count, "scenery front 0 in 5,5");
                    // Back and front scenery alternate, so the refusal comes only if both kinds
                    // count towards the same bound.
                    for (std::size_t i = 0; i < lines.size(); i += 2)
                        lines[i] = "scenery back 1 in 50,25";
                    return Layout{{}, '.', 0, lines};
                }},
        Bounded{LevelLimits::SpecialTiles,
                [](unsigned long count) { return Layout{{"legend T trampoline"}, 'T', count, {}}; }},
        Bounded{LevelLimits::ItemBlocks,
                [](unsigned long count) { return Layout{{"legend i item-block item life"}, 'i', count, {}}; }},
        Bounded{LevelLimits::TargetsPerTile,
                [](unsigned long count) {
                    return Layout{{"legend t teleporter to" + Cells(count)}, 't', 1, {}};
                }},
        // Teleporters of the most targets each, one more than the bound needs.
        Bounded{LevelLimits::Targets,
                [](unsigned long count) {
                    // The division rounds up to whole teleporters. With 10 targets each, 100 needs
                    // 10 tiles and 101 needs 11, which hold 110. The bound has to be a multiple of
                    // most, or the accepted case would already exceed it.
                    const unsigned long most = LevelLimits::Bound(LevelLimits::TargetsPerTile);
                    return Layout{{"legend t teleporter to" + Cells(most)}, 't', (count + most - 1) / most, {}};
                }},
        Bounded{LevelLimits::TextLength,
                [](unsigned long count) {
                    return Layout{{"legend g signpost text \"" + std::string(count, 'a') + "\""}, 'g', 1, {}};
                }}),
    [](const ::testing::TestParamInfo<Bounded>& info) { return "Part" + std::to_string(info.param.part); });

// Opens the write end of a FIFO once somebody has its read end open, so that
// a reader blocked in open comes back (with nothing to read, and so another
// error) instead of hanging the test.
class FifoWriter
{
public:
    explicit FifoWriter(const std::string& path)
        : thread([this, path] {
              while (!stop)
              {
                  // Without a reader, a non-blocking open for writing fails at once instead of
                  // waiting, so the loop gets to look at stop again.
                  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
                  if (fd >= 0)
                  {
                      ::close(fd);
                      return;
                  }
                  std::this_thread::yield();
              }
          })
    {
    }
    ~FifoWriter()
    {
        // The flag must be set before the join, or a writer that never met a reader would loop
        // forever.
        stop = true;
        thread.join();
    }
    FifoWriter(const FifoWriter&) = delete;
    FifoWriter& operator=(const FifoWriter&) = delete;

private:
    // Declared before the thread because members are initialised in this order, and the thread
    // reads the flag as soon as it starts.
    std::atomic<bool> stop{false};
    std::thread thread;
};

TEST(LevelInputTest, OnlyRegularFilesAreRead)
{
    TempFolder folder;
    const std::string fifo = (folder.Path() / "level.qlv").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string directory = (folder.Path() / "folder.qlv").string();
    boost::filesystem::create_directory(directory);

    for (const std::string& path : {fifo, directory})
    {
        // Each round needs a new writer, as its thread ends after one successful open. It targets
        // the FIFO even in the directory's round, where it just spins until destroyed.
        FifoWriter writer(fifo);
        try
        {
            ReadLevelSource(path);
            ADD_FAILURE() << path << " was read";
        }
        catch (const LevelSourceError& error)
        {
            EXPECT_EQ(std::string(error.what()), path + ":0: cannot be read: not a regular file");
        }
    }

    CompileRequest request;
    request.source = fifo;
    request.area = 9;
    request.level = 1;
    // The same refusal has to come through the whole compile, with the message unchanged.
    FifoWriter writer(fifo);
    try
    {
        CompileLevel(request);
        ADD_FAILURE() << "a FIFO was compiled";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_EQ(std::string(error.what()), fifo + ":0: cannot be read: not a regular file");
    }
}

TEST(LevelInputTest, MissingAndOversizedSourcesAreRefused)
{
    TempFolder folder;
    const std::string missing = (folder.Path() / "missing.qlv").string();
    try
    {
        ReadLevelSource(missing);
        ADD_FAILURE() << "a missing file was read";
    }
    catch (const LevelSourceError& error)
    {
        // The ending is the system's own text for ENOENT.
        EXPECT_EQ(std::string(error.what()), missing + ":0: cannot be read: No such file or directory");
    }

    const std::string huge = (folder.Path() / "huge.qlv").string();
    {
        // Only creates the file; the stream closes with this block, before the size is changed.
        std::ofstream file(huge);
    }
    // Extends the empty file to one byte over the limit without writing its contents.
    ASSERT_EQ(::truncate(huge.c_str(), MaxInputSize + 1), 0);
    try
    {
        ReadLevelSource(huge);
        ADD_FAILURE() << "an oversized file was read";
    }
    catch (const LevelSourceError& error)
    {
        EXPECT_NE(std::string(error.what()).find("larger than"), std::string::npos) << error.what();
    }
}
} // namespace
