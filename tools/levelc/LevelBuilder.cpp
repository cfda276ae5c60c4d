/*
 * Turns a parsed level source into level contents: the tile map with its floors, targets and
 * texts, then enemies, lifts and sceneries. One builder object does the work in a fixed order,
 * because enemies, lifts and sceneries are checked against the size of the finished map, and wake
 * tiles are looked up by the symbols gathered while reading it. The first rule broken throws an
 * error that carries the source line, so later problems stay unreported until that one is gone.
 * Rules that hold only for playable levels are checked partly along the way and partly in a last
 * pass over the map.
 */
#include "tools/levelc/LevelBuilder.h"
#include "tools/levelc/LiquidBodies.h"

#include "world/FileManager.h"
#include "world/Globals.h"
#include "world/Helpers.h"
#include "world/ItemKind.h"
#include "world/LevelLimits.h"
#include "world/LogicData.h"
#include "world/ObjectKinds.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <sstream>

namespace
{
constexpr int TileSize = TileDetail::TileSize;
// The screen the levels are made for: the world view's size.
constexpr float ViewWidth = 1024.f;
constexpr float ViewHeight = 768.f;

// Column first, then row: {3, 7} gives "3,7".
std::string CellName(TileCoord coord)
{
    return std::to_string(coord.x) + "," + std::to_string(coord.y);
}

// The value the level file will give back: a float goes through its text.
float AsWritten(double value)
{
    std::ostringstream text;
    // The default stream precision keeps six significant digits, so 12345.678 is written as
    // 12345.7. Positions are checked and stored after this loss, so they match what is read back
    // later.
    text << static_cast<float>(value);
    float written = 0.f;
    std::istringstream(text.str()) >> written;
    return written;
}

// Keeps references to source, level and options, and pointers to legend entries inside the source,
// so all of them must outlive it. The counters start at zero and the cell lists only grow by
// appending while the map is read, so one object builds one level.
class Builder
{
public:
    Builder(const LevelSource& source, LevelContents& level, const BuildOptions& options)
        : source(source), level(level), options(options)
    {
    }

    void Build()
    {
        // Must run first: it creates the tile map and fills cells and entries, which Resolve,
        // IsInside and EntryAt read in the steps after it.
        BuildMap();
        BuildEnemies();
        BuildLifts();
        BuildSceneries();
        if (options.playable)
            CheckPlayable();
    }

private:
    // Never returns, and the callers rely on it: Resolve, for example, uses its search result
    // right after the failing branch without a further test.
    [[noreturn]] void Fail(int line, const std::string& what) const
    {
        throw LevelSourceError(source.file, line, what);
    }

    int RowLine(unsigned y) const { return source.mapLine + 1 + static_cast<int>(y); }

    // Entries lie column by column: in a map 20 tiles high, {2, 5} is at 2 * 20 + 5 = 45. Usable
    // only once BuildMap has created the tile map and filled the vector. For a tile placed by an
    // override this gives the override's entry, so errors name its line.
    const LegendEntry& EntryAt(TileCoord coord) const
    {
        return *entries[std::size_t(coord.x) * level.tilemap.GetHeight() + coord.y];
    }

    void BuildMap()
    {
        using namespace LevelLimits;
        if (source.landscape < 0 || source.landscape >= NbLandscapes)
            Fail(source.landscapeLine, "the landscape must be 0, 1 or 2");
        level.landscape = static_cast<short>(source.landscape);

        const std::size_t height = source.rows.size();
        // With no rows there is no row 0 to measure, so the width counts as 0 and the size check
        // below decides.
        const std::size_t width = height ? source.rows[0].size() : 0;
        // Equal lengths are needed because the loop that reads the symbols indexes each row up to
        // the width of row 0.
        for (std::size_t y = 0; y < height; ++y)
            if (source.rows[y].size() != width)
                Fail(RowLine(static_cast<unsigned>(y)), "the map row has " + std::to_string(source.rows[y].size()) +
                                                            " tiles, the first has " + std::to_string(width));
        // The sides are compared before the product, so the multiplication happens only when both
        // are within MaxMapSize.
        if (width < MinMapSize || height < MinMapSize || width > MaxMapSize || height > MaxMapSize ||
            width * height > static_cast<std::size_t>(MaxMapTiles))
            Fail(source.mapLine, "a map is " + std::to_string(MinMapSize) + " to " + std::to_string(MaxMapSize) +
                                     " tiles wide and high, at most " + std::to_string(MaxMapTiles) + " tiles");
        level.tilemap.Create(static_cast<unsigned>(width), static_cast<unsigned>(height));

        // The whole legend is checked, so a bad entry is reported even if no map row uses its
        // symbol.
        for (const auto& entry : source.legend)
            CheckEntry(entry.second);
        entries.resize(width * height);
        for (unsigned y = 0; y < height; ++y)
            for (unsigned x = 0; x < width; ++x)
            {
                const char symbol = source.rows[y][x];
                const auto found = source.legend.find(symbol);
                if (found == source.legend.end())
                    Fail(RowLine(y), std::string("the symbol '") + symbol + "' at " + CellName({x, y}) +
                                         " is not in the legend");
                // Cells are gathered row by row, left to right, so that is the order in which
                // Resolve returns the tiles of a symbol.
                cells[symbol].push_back({x, y});
                entries[std::size_t(x) * height + y] = &found->second;
            }
        // Maps each overridden tile to the line that placed it, so that a second placement can
        // name the first one.
        std::map<TileCoord, int, CompareTileCoords> placed;
        for (const TileOverride& tile : source.overrides)
        {
            // Tested while the numbers are still signed: converted to unsigned first, -1 would
            // become a huge column.
            if (tile.x < 0 || tile.y < 0 || tile.x >= long(width) || tile.y >= long(height))
                Fail(tile.entry.line, "the tile lies outside the map");
            const TileCoord coord{unsigned(tile.x), unsigned(tile.y)};
            if (placed.count(coord))
                Fail(tile.entry.line, "the tile " + CellName(coord) + " is already placed on line " +
                                          std::to_string(placed[coord]));
            placed[coord] = tile.entry.line;
            CheckEntry(tile.entry);
            entries[std::size_t(tile.x) * height + std::size_t(tile.y)] = &tile.entry;
            // A placed tile no longer counts as a cell of the map symbol below it.
            std::vector<TileCoord>& under = cells[source.rows[coord.y][coord.x]];
            // The symbol keeps its list even when the last cell leaves it; Resolve treats an empty
            // list like an unknown symbol.
            under.erase(std::remove_if(under.begin(), under.end(),
                                       [coord](TileCoord c) { return c.x == coord.x && c.y == coord.y; }),
                        under.end());
        }
        // Starts only after every override is in, since SetTile resolves targets by symbol. Merged
        // into the loop above, it could pick up a cell that a later override takes away from its
        // symbol.
        for (unsigned x = 0; x < width; ++x)
            for (unsigned y = 0; y < height; ++y)
                SetTile({x, y});
        SettleLiquidBodies(level.tilemap);
        level.tilemap.UpdateFloors();
        // A separate pass, because whether a floor is still there is known only after UpdateFloors
        // has gone over the complete map.
        for (unsigned x = 0; x < width; ++x)
            for (unsigned y = 0; y < height; ++y)
                CheckTile({x, y});
    }

    // Tests what an entry shows by itself, whatever cell uses it; CheckTile covers what depends on
    // the place. The catalogue test comes first because the later ones cast the number to a tile
    // type and ask for its categories.
    void CheckEntry(const LegendEntry& entry) const
    {
        if (!TileDetail::IsCatalogueType(entry.type))
            Fail(entry.line, "tile type " + std::to_string(entry.type) + " is not in the catalogue");
        const Tile::TileType type = static_cast<Tile::TileType>(entry.type);
        // A floor of -1 stands for no floor, which is why the code elsewhere asks for floor >= 0.
        if (entry.floor < -1 || entry.floor > FileManagerDetail::MaxFloorType)
            Fail(entry.line, "floor type " + std::to_string(entry.floor) + " out of range");
        if (entry.floor >= 0 && !MatchesTileCategory(type, TileCategory::FloorCapable))
            Fail(entry.line, "only blocks, slopes and crumbling tiles carry a floor");
        if (entry.sharp && !MatchesTileCategory(type, TileCategory::Smoothable))
            Fail(entry.line, "only blocks and slopes are smoothed, so only they can be sharp");
        if (entry.hasItem && type != Tile::ItemBlock)
            Fail(entry.line, "only an item block holds an item");
        if (entry.hasItem && !IsValidItemType(entry.item))
            Fail(entry.line, "item " + std::to_string(entry.item) + " out of range (0 to 11)");
        if (entry.hasTargets && !MatchesTileCategory(type, TileCategory::Targeting))
            Fail(entry.line, "only teleporters and switches have targets");
        // Only teleporters must have targets; a switch without them passes.
        if (type == Tile::Teleporter && !entry.hasTargets)
            Fail(entry.line, "a teleporter needs a target");
        if (entry.hasText && type != Tile::Signpost)
            Fail(entry.line, "only a signpost has a text");
        // A semicolon is refused only with a space after it: "a;b" passes, "a; b" does not.
        for (const std::string& line : entry.textLines)
            if (line.find("; ") != std::string::npos || line.find('^') != std::string::npos ||
                line.find_first_of("{}") != std::string::npos)
                Fail(entry.line, "a signpost text cannot hold \"; \", '^', '{' or '}'");
    }

    // Gives the tiles a reference stands for, either the cells of a map symbol or a rectangle with
    // both ends included: x 2 to 3 with y 5 to 5 gives {2, 5} and {3, 5}. A symbol without cells
    // is an error, so a misspelt one does not pass as an empty list.
    std::vector<TileCoord> Resolve(const CellRef& ref, int line) const
    {
        if (ref.bySymbol)
        {
            const auto found = cells.find(ref.symbol);
            if (found == cells.end() || found->second.empty())
                Fail(line, std::string("no tile of the map has the symbol '") + ref.symbol + "'");
            return found->second;
        }
        const long width = level.tilemap.GetWidth();
        const long height = level.tilemap.GetHeight();
        if (ref.x0 < 0 || ref.y0 < 0 || ref.x1 >= width || ref.y1 >= height)
            Fail(line, "the tiles " + std::to_string(ref.x0) + ".." + std::to_string(ref.x1) + "," +
                           std::to_string(ref.y0) + ".." + std::to_string(ref.y1) + " are not all inside the map");
        std::vector<TileCoord> result;
        for (long x = ref.x0; x <= ref.x1; ++x)
            for (long y = ref.y0; y <= ref.y1; ++y)
                result.push_back({static_cast<unsigned>(x), static_cast<unsigned>(y)});
        return result;
    }

    void SetTile(TileCoord coord)
    {
        const LegendEntry& entry = EntryAt(coord);
        Tile& tile = level.tilemap[coord];
        // The type goes in before the properties. CheckEntry has admitted an item, targets or a
        // text only on types that take them, so each GetProperty below asks for the kind that fits
        // the type.
        tile.SetType(static_cast<Tile::TileType>(entry.type), TileInit::Initial);
        if (entry.hasItem)
            tile.GetProperty<ItemProperty>().item = static_cast<ItemKind::ItemType>(entry.item);
        if (entry.hasTargets)
            for (const CellRef& ref : entry.targets)
                for (TileCoord target : Resolve(ref, entry.line))
                    tile.GetProperty<TargetProperty>().targets.insert(target);
        if (entry.hasText)
        {
            std::string text;
            // Lines are joined with a newline between them: "Go" and "left" become one text with a
            // single break.
            for (const std::string& line : entry.textLines)
                text += (text.empty() ? "" : "\n") + line;
            tile.GetProperty<TextProperty>().text = text;
        }
        level.tilemap.SetInterpolated(coord, !entry.sharp);
        if (entry.floor >= 0)
            level.tilemap.AddFloor(coord, static_cast<Floor::FloorType>(entry.floor));
    }

    // Adds to the running totals, so it must be called exactly once per tile. Tiles come column by
    // column, so an exceeded total is reported at the entry of the tile that passes it in that
    // order, not in source order.
    void CheckTile(TileCoord coord)
    {
        const LegendEntry& entry = EntryAt(coord);
        if (entry.floor >= 0 && !level.tilemap.GetFloor(coord))
            Fail(entry.line, "the floor at " + CellName(coord) + " is covered by the tile above");
        if (!level.tilemap.HasValidProperty(coord))
            Fail(entry.line, "the switch at " + CellName(coord) + " lists itself as a target");

        using namespace LevelLimits;
        const Tile& tile = level.tilemap[coord];
        if (!IsSpecialTile(tile))
            return;
        CheckBound(SpecialTiles, ++specialTiles, entry.line);
        if (IsItemBlock(tile))
            CheckBound(ItemBlocks, ++itemBlocks, entry.line);
        if (tile.Matches(TileCategory::Targeting))
        {
            // Counted from the stored targets and not from the entry's references, since a single
            // symbol or range can stand for many tiles.
            const std::size_t count = tile.GetProperty<TargetProperty>().targets.size();
            CheckBound(TargetsPerTile, count, entry.line);
            targets += count;
            CheckBound(Targets, targets, entry.line);
        }
        if (tile.GetType() == Tile::Signpost)
            CheckBound(TextLength, tile.GetProperty<TextProperty>().text.size(), entry.line);
    }

    // The loader's bound on what a level holds, refused at the line that passes it.
    void CheckBound(LevelLimits::Part part, unsigned long count, int line) const
    {
        if (!LevelLimits::IsWithin(part, count))
            Fail(line, LevelLimits::Text(part));
    }

    // Turns a placement into the object's position. With At, x and y are already pixels; the other
    // modes take tile coordinates and return the object's centre. With 36-pixel tiles, an object
    // 32 high placed On tile 2,5 gets x = 72 + 18 = 90 and y = 180 + 36 - 16 = 200, so its lower
    // edge is at 216, the bottom of that tile.
    sf::Vector2f Place(const Placement& place, sf::Vector2f size, int line) const
    {
        const double tileX = place.x * TileSize;
        const double tileY = place.y * TileSize;
        double x = place.x;
        double y = place.y;
        switch (place.mode)
        {
        case Placement::At:
            break;
        case Placement::In:
            x = tileX + TileSize / 2.0;
            y = tileY + TileSize / 2.0;
            break;
        case Placement::On:
            x = tileX + TileSize / 2.0;
            y = tileY + TileSize - size.y / 2.0;
            break;
        case Placement::Under:
            x = tileX + TileSize / 2.0;
            y = tileY + size.y / 2.0;
            break;
        }
        // Rounded before the range check, so the value tested is the value stored.
        const sf::Vector2f position(AsWritten(x), AsWritten(y));
        if (!IsInside(position.x, position.y))
            Fail(line, "the position lies outside the map");
        return position;
    }

    // The far edges count as inside: a map 30 tiles wide with 36-pixel tiles accepts x = 1080.
    // Only the point is tested, so an object's picture or box may reach over the edge. Infinite
    // values and NaN are refused.
    bool IsInside(double x, double y) const
    {
        return std::isfinite(x) && std::isfinite(y) && x >= 0 && y >= 0 &&
               x <= double(level.tilemap.GetWidth()) * TileSize && y <= double(level.tilemap.GetHeight()) * TileSize;
    }

    void BuildEnemies()
    {
        for (const EnemySource& enemy : source.enemies)
        {
            // Must precede the lookup below, which uses the kind as an index into the enemy table.
            if (!IsValidEnemyType(enemy.kind))
                Fail(enemy.line, "enemy kind " + std::to_string(enemy.kind) + " out of range (0 to 18)");
            const Enemy::EnemyType kind = static_cast<Enemy::EnemyType>(enemy.kind);
            const sf::IntRect box = EnemyDetail::Data[kind].collisionRect;
            const sf::Vector2f position =
                Place(enemy.place, sf::Vector2f(float(box.width), float(box.height)), enemy.line);
            CheckBound(LevelLimits::Enemies, level.enemies.size() + 1, enemy.line);
            level.enemies.emplace_back(kind, position, enemy.looksRight);
            // This address goes into the wake entries, so the elements of level.enemies must not
            // move when later enemies are added.
            Enemy* created = &level.enemies.back();
            for (const CellRef& ref : enemy.wakes)
                for (TileCoord coord : Resolve(ref, enemy.line))
                    AddWakeEntry(coord, created, enemy.line);
            // Falling objects are exempt, and so is every enemy in a level that is not built as
            // playable.
            if (options.playable && enemy.wakes.empty() && kind != Enemy::FallingObj)
                Fail(enemy.line, "the enemy needs tiles that wake it");
        }
    }

    void AddWakeEntry(TileCoord coord, Enemy* enemy, int line)
    {
        const unsigned before = level.tilemap.GetNbTriggeredEnemies(coord);
        level.tilemap.AddTriggeredEnemy(coord, enemy);
        const unsigned after = level.tilemap.GetNbTriggeredEnemies(coord);
        CheckBound(LevelLimits::WokenPerTile, after, line);
        // Grows by the change in the tile's own count, so a call that leaves the tile at 3 enemies
        // adds nothing to the total.
        wakeEntries += after - before;
        CheckBound(LevelLimits::WakeEntries, wakeEntries, line);
    }

    // The limit of 1e9 keeps the later casts to int in range; infinity and NaN fail that
    // comparison too. 12 passes, 12.5 does not.
    static bool IsWholePixel(double value)
    {
        return std::fabs(value) < 1e9 && std::floor(value) == value;
    }

    void BuildLifts()
    {
        const unsigned width = level.tilemap.GetWidth();
        const unsigned height = level.tilemap.GetHeight();
        for (const LiftSource& lift : source.lifts)
        {
            if (!IsValidLiftType(lift.kind))
                Fail(lift.line, "lift kind " + std::to_string(lift.kind) + " out of range (0 to 3)");
            if (lift.place.mode != Placement::At)
                Fail(lift.line, "a lift is placed with at: the centre of its top edge");
            // Comes before the casts to int below, which would silently drop a fraction.
            if (!IsWholePixel(lift.place.x) || !IsWholePixel(lift.place.y) || !IsInside(lift.place.x, lift.place.y))
                Fail(lift.line, "a lift starts at a whole pixel inside the map");
            CheckBound(LevelLimits::Lifts, level.lifts.size() + 1, lift.line);
            CheckBound(LevelLimits::Waypoints, lift.path.size(), lift.line);
            Lift created(static_cast<Lift::LiftType>(lift.kind),
                         sf::Vector2i(int(lift.place.x), int(lift.place.y)));
            for (const auto& step : lift.path)
            {
                if (!IsWholePixel(step.first) || !IsWholePixel(step.second))
                    Fail(lift.line, "waypoints are whole pixels");
                const sf::Vector2i waypoint(int(step.first), int(step.second));
                if (!Lift::IsValidWaypoint(waypoint, width, height))
                    Fail(lift.line, "the waypoint " + std::to_string(waypoint.x) + "," + std::to_string(waypoint.y) +
                                        "px is zero, longer than the map, or off the lift's grid (a multiple of "
                                        "3 pixels along an axis, of 2 on a diagonal)");
                created.AddWaypoint(waypoint);
            }
            // Waypoints that each pass alone can still add up to a path that leads too far, so the
            // path is checked again as a whole.
            if (!created.HasValidWaypoints(width, height))
                Fail(lift.line, "the lift's path runs too far");
            if (options.playable && !created.HasRequiredWaypoints())
                Fail(lift.line, "a moving lift needs waypoints");
            level.lifts.push_back(created);
        }
    }

    void BuildSceneries()
    {
        for (const ScenerySource& scenery : source.sceneries)
        {
            if (!IsValidSceneryType(scenery.kind))
                Fail(scenery.line, "scenery kind " + std::to_string(scenery.kind) + " out of range (0 to 42)");
            // Front and back sceneries share one bound: with 40 in front and 20 behind, the next
            // counts as number 61.
            CheckBound(LevelLimits::Sceneries, level.foreground.size() + level.background.size() + 1, scenery.line);
            const Scenery::SceneryType kind = static_cast<Scenery::SceneryType>(scenery.kind);
            const sf::IntRect cell = SceneryDetail::Data[kind].textureRect;
            sf::Vector2f position =
                Place(scenery.place, sf::Vector2f(float(cell.width), float(cell.height)), scenery.line);
            if (!scenery.front)
            {
                // Keeps the place before the shift, in step with level.background: one entry for
                // each back scenery, in the same order.
                level.backgroundShown.push_back(position);
                position = StoredBackPosition(position, scenery.line);
            }
            (scenery.front ? level.foreground : level.background).emplace_back(kind, position, scenery.looksRight);
        }
    }

    // The background sceneries are drawn in a view that moves half as far as
    // the world's, so a source places one where it shows when the camera looks
    // at it and the file keeps the place that shows it there:
    // stored = place - (world view offset - background view offset).
    sf::Vector2f StoredBackPosition(sf::Vector2f place, int line) const
    {
        const sf::Vector2f levelSize(float(level.tilemap.GetWidth()) * TileSize,
                                     float(level.tilemap.GetHeight()) * TileSize);
        const sf::Vector2f shift(ViewShift(place.x, levelSize.x, ViewWidth),
                                 ViewShift(place.y, levelSize.y, ViewHeight));
        const sf::Vector2f stored(AsWritten(place.x - shift.x), AsWritten(place.y - shift.y));
        // The shifted place must lie inside too. In a playable level 720 pixels wide the shift is
        // -304 + 152 = -152 at a factor of one half, so a scenery shown at 650 would be stored at
        // 802 and is refused.
        if (!IsInside(stored.x, stored.y))
            Fail(line, "the back scenery shows at its place only from " + std::to_string(Round(stored.x)) + "," +
                           std::to_string(Round(stored.y)) +
                           "px, outside the map (a level smaller than the screen moves its background)");
        return stored;
    }

    // How much farther the world view is moved than the background scenery
    // view, on one axis, when the camera looks at place.
    float ViewShift(float place, float levelExtent, float viewExtent) const
    {
        const float factor = BackgroundSceneryParallaxFactor;
        if (!options.playable)
        {
            // A demo level is never scrolled: the view stays centred on the level.
            const float offset = levelExtent / 2.f - viewExtent / 2.f;
            // Does not depend on the place. For a level 720 wide the offset is 360 - 512 = -152,
            // and with a factor of one half the shift is -152 + 76 = -76.
            return RoundFloat(offset) - RoundFloat(offset * factor);
        }
        // The camera centred on the place, kept inside the level, the far edge
        // winning for a level smaller than the view, as the game scrolls it.
        float camera = std::max(place - viewExtent / 2.f, 0.f);
        // Take a level 3000 wide, a view of 1024 and a factor of one half. A place at 1512 puts
        // the camera at 1000 and gives a shift of 500, so 1012 is stored. A place at 200 keeps the
        // camera at 0, with no shift; one at 2900 stops it at 1976, with a shift of 988.
        camera = RoundFloat(std::min(camera, levelExtent - viewExtent));
        return camera - RoundFloat(camera * factor);
    }

    // Solid ground that stays: no switch block that can turn off, nothing
    // that opens or crumbles.
    bool IsLastingGround(TileCoord coord) const
    {
        // Callers pass the tile below the one they check, so for a teleporter target in the bottom
        // row y equals the map height. This lookup has to accept that row.
        const Tile& tile = level.tilemap.LooseAt(coord.x, coord.y);
        // Tested before the accepted categories, so a tile that matches both groups is refused.
        if (tile.Matches(TileCategory::Openable | TileCategory::Volatile | TileCategory::Restorable) ||
            tile.GetType() == Tile::SwitchBlockOn)
            return false;
        return tile.Matches(TileCategory::Block | TileCategory::SlopeLeft | TileCategory::SlopeRight |
                            TileCategory::Full);
    }

    void CheckPlayable() const
    {
        const unsigned width = level.tilemap.GetWidth();
        const unsigned height = level.tilemap.GetHeight();
        int activeCheckpoints = 0;
        bool flag = false;
        for (unsigned x = 0; x < width; ++x)
            for (unsigned y = 0; y < height; ++y)
            {
                const TileCoord coord{x, y};
                const Tile& tile = level.tilemap[coord];
                const Tile::TileType type = tile.GetType();
                // In a map 30 tiles wide the ring takes columns 0, 1, 28 and 29, and rows
                // likewise.
                const bool ring = x < 2 || y < 2 || x >= width - 2 || y >= height - 2;
                if (ring && type != Tile::Empty && !tile.Matches(TileCategory::BorderCapable))
                    Fail(RowLine(y), "only blocks, acid or nothing lie in the two-tile ring, not the tile at " +
                                         CellName(coord));
                if (type == Tile::ActiveCheckpoint)
                    ++activeCheckpoints;
                // One flag is enough and more are allowed, unlike the active checkpoint, which is
                // counted because it must be unique.
                flag = flag || type == Tile::LevelEndFlag;
                if ((type == Tile::Checkpoint || type == Tile::ActiveCheckpoint) && !IsLastingGround({x, y + 1}))
                    Fail(RowLine(y), "the checkpoint at " + CellName(coord) + " needs lasting ground below it");
                if (type == Tile::Teleporter)
                    for (TileCoord target : tile.GetProperty<TargetProperty>().targets)
                        if (!IsLastingGround({target.x, target.y + 1}))
                            Fail(EntryAt(coord).line, "the teleporter target " + CellName(target) +
                                                          " needs lasting ground below it");
            }
        // Known only after the whole map has been seen; no single tile is to blame, so the error
        // names the start of the map.
        if (activeCheckpoints != 1)
            Fail(source.mapLine, "a level has exactly one active checkpoint, this one has " +
                                     std::to_string(activeCheckpoints));
        if (!flag)
            Fail(source.mapLine, "a level needs a level-end flag");
    }

    const LevelSource& source;
    LevelContents& level;
    const BuildOptions& options;
    std::map<char, std::vector<TileCoord>> cells;
    // The legend entry or tile line of every cell, column by column.
    std::vector<const LegendEntry*> entries;
    // What the level holds so far, counted as the loader counts it.
    unsigned long specialTiles = 0;
    unsigned long itemBlocks = 0;
    unsigned long targets = 0;
    unsigned long wakeEntries = 0;
};
} // namespace

// Fills level in place. If it throws, level keeps whatever was built up to then, so a caller that
// catches the error must not use it as a finished level.
void BuildLevel(const LevelSource& source, LevelContents& level, const BuildOptions& options)
{
    Builder(source, level, options).Build();
}
