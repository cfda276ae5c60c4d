/*
 * Parses the text form of a level into a LevelSource and refuses malformed lines with an error
 * that names file and line. ParseLevelSource goes through the input line by line, splits a
 * statement into words and hands them to the function for its keyword, which takes them from left
 * to right through a LineParser and appends a record. Map rows skip this and are kept raw, and a
 * legend line is split only after its symbol is cut off. ReadRegularFile fetches the whole file
 * before parsing starts, and the name tables at the end turn kind names into numbers.
 */
#include "tools/levelc/LevelSource.h"

#include "world/Tile.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr double TileSize = TileDetail::TileSize;

struct Word
{
    std::string text;
    // The quote marks are stripped from the text, so this flag is what keeps a quoted "left" from
    // passing as the keyword left.
    bool quoted = false;
};

// A cursor over the words of one line. The Take methods move it forward; the Peek methods and the
// converters, which get their text as an argument, leave it alone.
class LineParser
{
public:
    LineParser(const std::string& file, int line, std::vector<Word> words)
        : file(file), line(line), words(std::move(words))
    {
    }

    // Never returns, so callers need no return or else after it.
    [[noreturn]] void Fail(const std::string& what) const { throw LevelSourceError(file, line, what); }

    bool AtEnd() const { return next >= words.size(); }
    // The caller must have ruled out AtEnd first.
    const Word& Peek() const { return words[next]; }
    bool PeekIs(const std::string& text) const { return !AtEnd() && !Peek().quoted && Peek().text == text; }

    // Gives the next unquoted word. Such a word has at least one character, because SplitWords
    // starts it at a non-blank, so callers may look at its first character.
    std::string Take(const std::string& expected)
    {
        if (AtEnd())
            Fail("expected " + expected + " at the end of the line");
        if (Peek().quoted)
            Fail("expected " + expected + ", found a quoted text");
        return words[next++].text;
    }

    // Checks nothing: the caller must first have seen through Peek that a quoted word is next.
    std::string TakeQuoted()
    {
        return words[next++].text;
    }

    void ExpectEnd() const
    {
        if (!AtEnd())
            Fail("unexpected \"" + Peek().text + "\"");
    }

    long Integer(const std::string& text, const std::string& what) const
    {
        // strtol sets errno on failure but does not clear it on success, so an old ERANGE would
        // otherwise refuse a good number.
        errno = 0;
        char* end = nullptr;
        const long value = std::strtol(text.c_str(), &end, 10);
        // The end pointer must reach the terminator, so "12a" is refused rather than read as 12.
        // The empty text needs its own test, since there the end pointer is at the terminator too.
        if (text.empty() || *end != '\0' || errno == ERANGE)
            Fail("expected " + what + ", found \"" + text + "\"");
        return value;
    }

    double Number(const std::string& text, const std::string& what) const
    {
        errno = 0;
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        // strtod also accepts "inf" and "nan", which are no usable lengths, hence the test for a
        // finite value.
        if (text.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(value))
            Fail("expected " + what + ", found \"" + text + "\"");
        return value;
    }

    // A length in tiles, or in pixels with the suffix px; the result is in pixels.
    double Length(std::string text) const
    {
        // A bare "px" is too short to count as a suffix and fails in Number. "24px" gives 24,
        // while "1.5" gives one and a half times TileSize.
        const bool pixels = text.size() > 2 && text.compare(text.size() - 2, 2, "px") == 0;
        if (pixels)
            text.erase(text.size() - 2);
        const double value = Number(text, "a length in tiles or pixels");
        return pixels ? value : value * TileSize;
    }

    // Demands exactly one comma. A half may still be empty, as in "3,"; the number converters
    // refuse that afterwards.
    std::pair<std::string, std::string> SplitPair(const std::string& text) const
    {
        const std::size_t comma = text.find(',');
        if (comma == std::string::npos || text.find(',', comma + 1) != std::string::npos)
            Fail("expected a pair x,y, found \"" + text + "\"");
        return {text.substr(0, comma), text.substr(comma + 1)};
    }

    std::pair<double, double> LengthPair(const std::string& text) const
    {
        const auto parts = SplitPair(text);
        return {Length(parts.first), Length(parts.second)};
    }

    // Both ends are inclusive: "4..7" gives 4 and 7, and a single "5" gives 5 and 5. "7..4" is
    // refused, so from is at most to for later users.
    void Range(const std::string& text, long& from, long& to) const
    {
        const std::size_t dots = text.find("..");
        if (dots == std::string::npos)
        {
            from = to = Integer(text, "a tile column or row");
            return;
        }
        from = Integer(text.substr(0, dots), "a tile column or row");
        to = Integer(text.substr(dots + 2), "a tile column or row");
        if (to < from)
            Fail("the range " + text + " runs backwards");
    }

    // Decides where a list of tiles stops. In "to 3,4 5,6 sharp" the word sharp cannot start a
    // tile, so it is left for the caller. A minus counts as a start, so a negative coordinate is
    // read as a number here.
    bool PeeksCellRef() const
    {
        if (AtEnd() || Peek().quoted)
            return false;
        const char first = Peek().text[0];
        return first == '@' || first == '-' || (first >= '0' && first <= '9');
    }

    // "@x" refers to all cells of symbol x, and "2..4,7" to columns 2 to 4 of row 7. Whether the
    // symbol is in the legend or the cells are inside the map is not checked here.
    CellRef TakeCellRef()
    {
        const std::string text = Take("a tile");
        CellRef ref;
        if (text[0] == '@')
        {
            if (text.size() != 2)
                Fail("expected @ and one map symbol, found \"" + text + "\"");
            ref.bySymbol = true;
            ref.symbol = text[1];
            return ref;
        }
        const auto parts = SplitPair(text);
        Range(parts.first, ref.x0, ref.x1);
        Range(parts.second, ref.y0, ref.y1);
        return ref;
    }

    std::vector<CellRef> TakeCellRefs(const std::string& keyword)
    {
        std::vector<CellRef> refs;
        while (PeeksCellRef())
            refs.push_back(TakeCellRef());
        if (refs.empty())
            Fail(keyword + " needs at least one tile");
        return refs;
    }

    // The meaning of x and y depends on the mode, so readers must look at it first. After "at"
    // they are pixels: "at 2,48px" gives twice TileSize and 48. After the other modes they are
    // whole tile numbers, and "in 2,3" simply stores 2 and 3.
    Placement TakePlacement()
    {
        const std::string mode = Take("a placement (at, in, on or under)");
        Placement place;
        const std::string where = Take("a position");
        if (mode == "at")
        {
            place.mode = Placement::At;
            const auto position = LengthPair(where);
            place.x = position.first;
            place.y = position.second;
            return place;
        }
        if (mode == "in")
            place.mode = Placement::In;
        else if (mode == "on")
            place.mode = Placement::On;
        else if (mode == "under")
            place.mode = Placement::Under;
        else
            Fail("unknown placement \"" + mode + "\" (at, in, on or under)");
        const auto parts = SplitPair(where);
        place.x = static_cast<double>(Integer(parts.first, "a tile column"));
        place.y = static_cast<double>(Integer(parts.second, "a tile row"));
        return place;
    }

    // A kind by name (when a lookup is given) or by number.
    long Kind(long (*lookup)(const std::string&), const std::string& what)
    {
        // The name is tried first and the number second, so with the item lookup both "mine" and
        // "5" give 5. A number is not checked against the range of known kinds here.
        const std::string text = Take(what);
        if (lookup)
        {
            const long named = lookup(text);
            if (named >= 0)
                return named;
        }
        return Integer(text, what);
    }

    // Without a facing word looksRight keeps the value it had, so the default set in the source
    // struct stands.
    bool TakeFacing(bool& looksRight)
    {
        if (PeekIs("left") || PeekIs("right"))
        {
            looksRight = Take("a facing") == "right";
            return true;
        }
        return false;
    }

private:
    // Held by reference: the string must outlive the parser.
    const std::string& file;
    int line;
    std::vector<Word> words;
    std::size_t next = 0;
};

// Cuts a line at blanks, except inside quotes: text "a b" sharp gives three words. There is no
// escape for a quote mark within a quoted text, and a quote mark in the middle of an unquoted word
// is an ordinary character.
std::vector<Word> SplitWords(const std::string& text, const std::string& file, int line)
{
    std::vector<Word> words;
    std::size_t i = 0;
    while (i < text.size())
    {
        if (text[i] == ' ' || text[i] == '\t')
        {
            ++i;
            continue;
        }
        Word word;
        if (text[i] == '"')
        {
            const std::size_t close = text.find('"', i + 1);
            if (close == std::string::npos)
                throw LevelSourceError(file, line, "a quoted text is not closed");
            word.text = text.substr(i + 1, close - i - 1);
            word.quoted = true;
            // The next word may follow the closing quote without a blank between them.
            i = close + 1;
        }
        else
        {
            const std::size_t end = text.find_first_of(" \t", i);
            word.text = text.substr(i, end == std::string::npos ? std::string::npos : end - i);
            i = end == std::string::npos ? text.size() : end;
        }
        words.push_back(word);
    }
    return words;
}

// True for an empty line too.
bool IsBlank(const std::string& text)
{
    return text.find_first_not_of(" \t") == std::string::npos;
}

// Reads the type and then the options, in whatever order they come, up to the end of the line. The
// legend and the tile statement share it, so both accept the same options.
LegendEntry ParseTileEntry(LineParser& words, int line)
{
    LegendEntry entry;
    entry.line = line;
    entry.type = words.Kind(LevelNames::TileType, "a tile type");
    while (!words.AtEnd())
    {
        const std::string option = words.Take("a tile option");
        // The test for "not given yet" is part of the condition, so the second word of "sharp
        // sharp" matches no branch and ends in the refusal at the bottom.
        if (option == "floor" && entry.floor < 0)
            entry.floor = words.Integer(words.Take("a floor type"), "a floor type");
        else if (option == "sharp" && !entry.sharp)
            entry.sharp = true;
        else if (option == "item" && !entry.hasItem)
        {
            entry.hasItem = true;
            entry.item = words.Kind(LevelNames::ItemType, "an item");
        }
        else if (option == "to" && !entry.hasTargets)
        {
            entry.hasTargets = true;
            entry.targets = words.TakeCellRefs("to");
        }
        else if (option == "text" && !entry.hasText)
        {
            entry.hasText = true;
            // AtEnd has to be tested before Peek. The loop stops at the first unquoted word, which
            // is then read as the next option.
            while (!words.AtEnd() && words.Peek().quoted)
                entry.textLines.push_back(words.TakeQuoted());
            if (entry.textLines.empty())
                words.Fail("text needs at least one quoted line");
        }
        else
            words.Fail("unknown or repeated tile option \"" + option + "\"");
    }
    return entry;
}

void ParseLegend(LevelSource& level, const std::string& text, int line)
{
    // The symbol is taken as it stands, so any character can be one.
    const std::size_t start = text.find_first_not_of(" \t", text.find("legend") + 6);
    // The symbol must be followed by a blank. In "legend # border" the search starts behind the
    // keyword, # is the symbol and " border" is left to split; "legend ab 3" is refused.
    if (start == std::string::npos || start + 1 >= text.size() || (text[start + 1] != ' ' && text[start + 1] != '\t'))
        throw LevelSourceError(level.file, line, "legend needs one symbol, then the tile");
    const char symbol = text[start];
    // Tested with count, because the index operator would insert an entry for a new symbol.
    if (level.legend.count(symbol))
        throw LevelSourceError(level.file, line,
                               std::string("the symbol ") + symbol + " is already in the legend (line " +
                                   std::to_string(level.legend[symbol].line) + ")");
    // Starts behind the symbol, so a quote mark used as the symbol does not open a quoted text.
    LineParser words(level.file, line, SplitWords(text.substr(start + 1), level.file, line));
    level.legend[symbol] = ParseTileEntry(words, line);
}

// Overrides are kept in source order. Neither a repeated position nor one outside the map is
// noticed here.
void ParseTileOverride(LevelSource& level, LineParser& words, int line)
{
    TileOverride tile;
    const std::string where = words.Take("a tile x,y");
    const auto parts = words.SplitPair(where);
    tile.x = words.Integer(parts.first, "a tile column");
    tile.y = words.Integer(parts.second, "a tile row");
    tile.entry = ParseTileEntry(words, line);
    level.overrides.push_back(tile);
}

// The facing and the wake list are optional, but their order is fixed. In "wake 2,3 left" the list
// ends before left, and ExpectEnd then refuses it.
void ParseEnemy(LevelSource& level, LineParser& words, int line)
{
    EnemySource enemy;
    enemy.line = line;
    enemy.kind = words.Kind(LevelNames::EnemyType, "an enemy kind");
    enemy.place = words.TakePlacement();
    words.TakeFacing(enemy.looksRight);
    if (words.PeekIs("wake"))
    {
        words.Take("wake");
        enemy.wakes = words.TakeCellRefs("wake");
    }
    words.ExpectEnd();
    level.enemies.push_back(enemy);
}

// A path takes all words up to the end of the line as waypoints, so nothing can follow it.
// Waypoints are lengths like those after "at": plain numbers count tiles and are stored in pixels.
void ParseLift(LevelSource& level, LineParser& words, int line)
{
    LiftSource lift;
    lift.line = line;
    lift.kind = words.Kind(LevelNames::LiftType, "a lift kind");
    lift.place = words.TakePlacement();
    if (words.PeekIs("path"))
    {
        words.Take("path");
        while (!words.AtEnd())
            lift.path.push_back(words.LengthPair(words.Take("a waypoint")));
        if (lift.path.empty())
            words.Fail("path needs at least one waypoint");
    }
    words.ExpectEnd();
    level.lifts.push_back(lift);
}

void ParseScenery(LevelSource& level, LineParser& words, int line)
{
    ScenerySource scenery;
    scenery.line = line;
    const std::string layer = words.Take("front or back");
    if (layer != "front" && layer != "back")
        words.Fail("a scenery lies in front or back, not \"" + layer + "\"");
    scenery.front = layer == "front";
    // Without a lookup, a scenery kind can be given by number only.
    scenery.kind = words.Kind(nullptr, "a scenery kind");
    scenery.place = words.TakePlacement();
    words.TakeFacing(scenery.looksRight);
    words.ExpectEnd();
    level.sceneries.push_back(scenery);
}
} // namespace

// Puts the place before the reason, as in "name:12: reason".
LevelSourceError::LevelSourceError(const std::string& file, int line, const std::string& what)
    : std::runtime_error(file + ":" + std::to_string(line) + ": " + what)
{
}

// Has two states: inside the map lines are stored as rows, outside they are statements. Statements
// may come in any order, as references between them are not resolved here.
LevelSource ParseLevelSource(std::istream& input, const std::string& file)
{
    LevelSource level;
    level.file = file;
    std::string text;
    int line = 0;
    bool inMap = false;
    while (std::getline(input, text))
    {
        ++line;
        // Lines may end in CR LF. The CR must go before the comparison with "end", or the map
        // would never close.
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        if (inMap)
        {
            // Compared exactly, so an "end" with blanks around it is a row. Blank lines and lines
            // starting with # are rows as well while the map is open.
            if (text == "end")
                inMap = false;
            else
                level.rows.push_back(text);
            continue;
        }
        // The blank test must come first: it guarantees that the search finds a character to
        // index.
        if (IsBlank(text) || text[text.find_first_not_of(" \t")] == '#')
            continue;
        // A legend's symbol may be a quote mark, so the line is split later.
        const std::size_t start = text.find_first_not_of(" \t");
        // When no blank follows, the search gives npos; the count is then still larger than the
        // rest of the line, and substr stops at its end.
        const std::string first = text.substr(start, text.find_first_of(" \t", start) - start);
        if (first == "legend")
        {
            ParseLegend(level, text, line);
            continue;
        }
        LineParser words(file, line, SplitWords(text, file, line));
        const std::string keyword = words.Take("a statement");
        if (keyword == "landscape")
        {
            // The line number doubles as the "already given" mark. Lines count from 1, so 0 means
            // not yet.
            if (level.landscapeLine)
                words.Fail("the landscape is given twice");
            level.landscapeLine = line;
            level.landscape = words.Integer(words.Take("a landscape"), "a landscape");
            words.ExpectEnd();
        }
        else if (keyword == "map")
        {
            if (level.mapLine)
                words.Fail("a level has one map");
            words.ExpectEnd();
            level.mapLine = line;
            inMap = true;
        }
        else if (keyword == "tile")
            ParseTileOverride(level, words, line);
        else if (keyword == "enemy")
            ParseEnemy(level, words, line);
        else if (keyword == "lift")
            ParseLift(level, words, line);
        else if (keyword == "scenery")
            ParseScenery(level, words, line);
        else
            words.Fail("unknown statement \"" + keyword + "\"");
    }
    // Tested before the missing landscape, because an open map swallows the statements after it,
    // perhaps the landscape among them. The error names the line where the map began.
    if (inMap)
        throw LevelSourceError(file, level.mapLine, "the map is not closed by a line \"end\"");
    if (!level.mapLine)
        throw LevelSourceError(file, line, "the level has no map");
    if (!level.landscapeLine)
        throw LevelSourceError(file, line, "the level has no landscape");
    return level;
}

namespace
{
// Closes the descriptor on every way out.
class Descriptor
{
public:
    // Takes ownership of the descriptor. A failed open may be passed in as well, since the
    // destructor skips negative values.
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // A copy would close the same number twice, and by then it could belong to another open file.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int fd;
};

[[noreturn]] void FailToRead(const std::string& path, const std::string& why)
{
    throw LevelSourceError(path, 0, "cannot be read: " + why);
}
} // namespace

std::string ReadRegularFile(const std::string& path)
{
    // Opening without blocking: a FIFO would otherwise wait for a writer for ever.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.fd < 0)
        FailToRead(path, std::strerror(errno));
    struct stat status;
    // Asks about the open descriptor, not the path, so the answer holds for the very file that is
    // read below, even if the path is replaced meanwhile.
    if (::fstat(file.fd, &status) != 0)
        FailToRead(path, std::strerror(errno));
    if (!S_ISREG(status.st_mode))
        FailToRead(path, "not a regular file");
    // Refuses a large file before any of it is read. A file of exactly MaxInputSize bytes passes.
    if (status.st_size > MaxInputSize)
        FailToRead(path, "larger than " + std::to_string(MaxInputSize) + " bytes");

    std::string data;
    char buffer[65536];
    while (true)
    {
        const ssize_t got = ::read(file.fd, buffer, sizeof buffer);
        // A signal cut the call short before any data came; that is no failure, so the read is
        // tried again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            FailToRead(path, std::strerror(errno));
        // Zero bytes mean the end of the file, the only way out of the loop without an error. A
        // short read just leads to another round.
        if (got == 0)
            return data;
        // The file may grow while it is read.
        if (data.size() + static_cast<std::size_t>(got) > static_cast<std::size_t>(MaxInputSize))
            FailToRead(path, "larger than " + std::to_string(MaxInputSize) + " bytes");
        data.append(buffer, static_cast<std::size_t>(got));
    }
}

LevelSource ReadLevelSource(const std::string& path)
{
    // The path is also passed on as the file name, so parse errors and read errors name the file
    // alike.
    std::istringstream input(ReadRegularFile(path));
    return ParseLevelSource(input, path);
}

namespace LevelNames
{
namespace
{
// The position in the table is the tile's number, from empty at 0 to border at 24. Inserting a
// name in the middle would shift the numbers of all names after it.
const char* const TileNames[] = {"empty",         "item-block",       "titan-block",     "time-block",
                                 "jetpack-block", "checkpoint",       "active-checkpoint", "flag",
                                 "teleporter",    "switch",           "pressed-switch",  "switch-block-on",
                                 "switch-block-off", "trampoline",    "bomb",            "moving-spikes",
                                 "spikes",        "one-way-left",     "one-way-right",   "one-way-up",
                                 "one-way-down",  "coin",             "enemy-barrier",   "signpost",
                                 "border"};
// Numbered apart from the tiles: "coin" is item 0 but tile 21, so the lookup passed to Kind
// decides which is meant.
const char* const ItemNames[] = {"coin",       "life",      "energy",        "rocket",
                                 "rolling-bomb", "mine",    "three-rockets", "three-rolling-bombs",
                                 "three-mines", "titan-suit", "time-suit",   "jetpack-suit"};
const char* const LiftNames[] = {"one-way", "back-and-forth", "looping", "static"};

// N comes from the array itself, so a table can grow without a count to update here. The match is
// exact, including case.
template <std::size_t N>
long Find(const char* const (&names)[N], const std::string& name)
{
    for (std::size_t i = 0; i < N; ++i)
        if (name == names[i])
            return static_cast<long>(i);
    return -1;
}
} // namespace

long TileType(const std::string& name)
{
    return Find(TileNames, name);
}

long ItemType(const std::string& name)
{
    return Find(ItemNames, name);
}

long LiftType(const std::string& name)
{
    return Find(LiftNames, name);
}

long EnemyType(const std::string& name)
{
    // The one enemy kind with a name; for the others -1 makes Kind read the word as a number.
    return name == "falling-object" ? 11 : -1;
}

std::string TileName(long type)
{
    // The bound 25 is the length of TileNames and has to change along with it.
    return type >= 0 && type < 25 ? TileNames[type] : "";
}
} // namespace LevelNames
