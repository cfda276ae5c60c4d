/*
 * Paints a level into an image layer by layer, later layers covering earlier ones: tiles, floor
 * strips, trigger and target marks, background and foreground sceneries, lifts with their paths,
 * and enemies on top. DrawSchematic creates the image and hands it to a Painter, whose shapes are
 * all built from Pixel, which clips them to the picture. Tile coordinates become picture
 * coordinates by multiplying with the cell size, while objects placed in world pixels go through
 * Painter::Scale.
 */
#include "tools/levelc/Schematic.h"

#include <SFML/Graphics/Color.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>

namespace
{
constexpr float TileSize = TileDetail::TileSize;

// Also fills the open part of slope cells and the space beside a rope.
const sf::Color Background(24, 26, 34);
const sf::Color EnemyColour(235, 60, 60);
const sf::Color LiftColour(240, 240, 240);
const sf::Color FrontColour(90, 220, 110);
const sf::Color BackColour(50, 120, 70);
const sf::Color TriggerColour(255, 90, 90);
// Shared by teleporter tiles and the frames around target cells.
const sf::Color TargetColour(230, 80, 230);
const sf::Color FloorColour(120, 200, 60);

// 3 by 5 glyphs, one row of three bits per entry, top row first.
const std::map<char, std::array<unsigned char, 5>> Glyphs = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 7, 1, 7}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 1, 1}},
    {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'E', {7, 4, 7, 4, 7}}, {'L', {4, 4, 4, 4, 7}},
    {'S', {7, 4, 7, 1, 7}}, {'B', {6, 5, 6, 5, 6}}};

// Types that share a case look alike in the picture, such as a switch and its pressed form. A
// special type added without a case here gets the light grey of the default.
sf::Color SpecialColour(Tile::TileType type)
{
    switch (type)
    {
    case Tile::ItemBlock: return sf::Color(230, 180, 40);
    case Tile::TitanBlock:
    case Tile::TimeDistortionBlock:
    case Tile::JetpackBlock: return sf::Color(200, 120, 40);
    case Tile::Checkpoint: return sf::Color(60, 110, 220);
    case Tile::ActiveCheckpoint: return sf::Color(90, 170, 255);
    case Tile::LevelEndFlag: return sf::Color(255, 255, 80);
    case Tile::Teleporter: return TargetColour;
    case Tile::Switch:
    case Tile::PressedSwitch: return sf::Color(60, 220, 220);
    case Tile::SwitchBlockOn: return sf::Color(40, 160, 160);
    case Tile::SwitchBlockOff: return sf::Color(30, 80, 80);
    case Tile::Trampoline: return sf::Color(180, 90, 220);
    case Tile::Bomb: return sf::Color(110, 110, 110);
    case Tile::MovingSpikes:
    case Tile::Spikes: return sf::Color(255, 40, 40);
    case Tile::Coin: return sf::Color(255, 215, 0);
    case Tile::EnemyBarrier: return sf::Color(90, 40, 40);
    case Tile::Signpost: return sf::Color(160, 120, 80);
    case Tile::Border: return sf::Color(60, 60, 60);
    default: return sf::Color(200, 200, 200); // the one-way tiles
    }
}

// The first matching test wins, so the order ranks the categories for a tile that belongs to
// several: special before lava, lava before acid, and so on down to glowing. Moving a test can
// change the colour of such tiles.
sf::Color TileColour(const Tile& tile)
{
    if (tile.GetType() == Tile::Empty)
        return Background;
    if (tile.Matches(TileCategory::Special))
        return SpecialColour(tile.GetType());
    if (tile.Matches(TileCategory::Lava))
        return sf::Color(250, 120, 30);
    if (tile.Matches(TileCategory::Acid))
        return sf::Color(70, 230, 70);
    if (tile.Matches(TileCategory::Volatile))
        return sf::Color(190, 150, 100);
    if (tile.Matches(TileCategory::Rope))
        return sf::Color(170, 120, 60);
    if (tile.Matches(TileCategory::CreatureSolid))
        return sf::Color(130, 90, 50);
    if (tile.Matches(TileCategory::Glowing))
        return sf::Color(150, 150, 200);
    return sf::Color(120, 120, 130); // blocks and slopes
}

class Painter
{
public:
    Painter(sf::Image& image, unsigned cellSize) : image(image), cell(cellSize) {}

    // Drops points outside the image, so callers may pass negative or too large coordinates, as
    // happens with a box that reaches over the map's edge or a label above the top row.
    void Pixel(long x, long y, sf::Color colour)
    {
        if (x >= 0 && y >= 0 && x < long(image.getSize().x) && y < long(image.getSize().y))
            image.setPixel(unsigned(x), unsigned(y), colour);
    }

    void Fill(long left, long top, long width, long height, sf::Color colour)
    {
        for (long y = top; y < top + height; ++y)
            for (long x = left; x < left + width; ++x)
                Pixel(x, y, colour);
    }

    // The right and bottom sides lie inside the given size: left 24 and width 12 paint columns 24
    // and 35.
    void Frame(long left, long top, long width, long height, sf::Color colour)
    {
        for (long x = left; x < left + width; ++x)
        {
            Pixel(x, top, colour);
            Pixel(x, top + height - 1, colour);
        }
        for (long y = top; y < top + height; ++y)
        {
            Pixel(left, y, colour);
            Pixel(left + width - 1, y, colour);
        }
    }

    // Each character takes three columns and one blank one, so "E12" covers columns 0 to 10. A
    // character without a glyph leaves a gap of the same width; a new label letter needs an entry
    // in Glyphs to show.
    void Text(long left, long top, const std::string& text, sf::Color colour)
    {
        for (char c : text)
        {
            const auto glyph = Glyphs.find(c);
            // The mask 4 >> column runs through 4, 2 and 1, the bits from left to right. A row
            // value of 6 paints the first two columns and leaves the third.
            if (glyph != Glyphs.end())
                for (long row = 0; row < 5; ++row)
                    for (long column = 0; column < 3; ++column)
                        if (glyph->second[std::size_t(row)] & (4 >> column))
                            Pixel(left + column, top + row, colour);
            left += 4;
        }
    }

    // Converts world pixels to picture pixels, rounded to the nearest. With 12 picture pixels per
    // tile, a length of 2.5 tiles becomes 30.
    long Scale(float worldPixels) const { return long(std::lround(worldPixels * float(cell) / TileSize)); }

    // A world box by its centre and size, framed and labelled above its left corner.
    void Box(sf::Vector2f centre, sf::Vector2f size, const std::string& label, sf::Color colour)
    {
        // A box one tile wide with its centre at 2.5 tiles has its left side at 2 tiles, which is
        // column 24 with cells of 12.
        const long left = Scale(centre.x - size.x / 2.f);
        const long top = Scale(centre.y - size.y / 2.f);
        // At least 2, so that opposite sides of the frame stay apart even for objects that round
        // to nothing.
        const long width = std::max(2L, Scale(size.x));
        const long height = std::max(2L, Scale(size.y));
        Frame(left, top, width, height, colour);
        // Five glyph rows and one blank row fit between the label's top and the frame.
        Text(left, top - 6, label, colour);
    }

    // Covers the whole cell, so marks must be painted after the tiles. Inside this class the
    // method's name hides the type, hence ::Tile for the parameter.
    void Tile(TileCoord coord, const ::Tile& tile)
    {
        const long left = long(coord.x * cell);
        const long top = long(coord.y * cell);
        const sf::Color colour = TileColour(tile);
        if (tile.IsSlopeLeft() || tile.IsSlopeRight())
        {
            // The solid part below the surface.
            for (long y = 0; y < long(cell); ++y)
                for (long x = 0; x < long(cell); ++x)
                {
                    // A left slope rises to the right and the other one falls. In a cell of 4, the
                    // top row of a left slope is solid only at x = 3 and that of a right slope
                    // only at x = 0; the bottom row is solid throughout in both.
                    const bool below = tile.IsSlopeLeft() ? x + y >= long(cell) - 1 : y >= x;
                    Pixel(left + x, top + y, below ? colour : Background);
                }
            return;
        }
        if (tile.Matches(TileCategory::Rope))
        {
            Fill(left, top, cell, cell, Background);
            // Two columns in the middle of the cell: 5 and 6 in a cell of 12.
            Fill(left + cell / 2 - 1, top, 2, cell, colour);
            return;
        }
        Fill(left, top, cell, cell, colour);
    }

private:
    // Not owned; the image must outlive the painter.
    sf::Image& image;
    unsigned cell;
};
} // namespace

sf::Image DrawSchematic(const LevelContents& level, unsigned cellSize)
{
    // Smaller cells have no room for the marks. At 4, the trigger mark takes columns and rows 1
    // and 2 of its cell, and the rope columns 1 and 2.
    cellSize = std::max(cellSize, 4u);
    const Tilemap& map = level.tilemap;
    sf::Image image;
    image.create(map.GetWidth() * cellSize, map.GetHeight() * cellSize, Background);
    Painter paint(image, cellSize);

    for (unsigned x = 0; x < map.GetWidth(); ++x)
        for (unsigned y = 0; y < map.GetHeight(); ++y)
            paint.Tile({x, y}, map[x][y]);
    // The map visits its floors only through a non-const visitor; the picture
    // changes nothing.
    Tilemap& floors = const_cast<Tilemap&>(map);
    floors.VisitFloors([&](Floor& floor) {
        const TileCoord coord = floor.GetTileCoord();
        paint.Fill(long(coord.x * cellSize), long(coord.y * cellSize), cellSize, 2, FloorColour);
    });
    // A separate pass, because a target can lie in a different cell from the tile that names it.
    // Within the tile loop, a cell painted later would cover the frame.
    for (unsigned x = 0; x < map.GetWidth(); ++x)
        for (unsigned y = 0; y < map.GetHeight(); ++y)
        {
            const TileCoord coord{x, y};
            const long left = long(x * cellSize);
            const long top = long(y * cellSize);
            if (map.IsTriggeringEnemies(coord))
                paint.Fill(left + 1, top + long(cellSize) - 3, 2, 2, TriggerColour);
            // The target property is asked for only after the category matches.
            if (map[coord].Matches(TileCategory::Targeting))
                for (const TileCoord& target : map[coord].GetProperty<TargetProperty>().targets)
                    paint.Frame(long(target.x * cellSize), long(target.y * cellSize), cellSize, cellSize,
                                TargetColour);
        }

    // Background sceneries are drawn where they show in the game, not at the
    // half-speed place their layer stores.
    const bool shownKnown = level.backgroundShown.size() == level.background.size();
    // backgroundShown is matched to the sceneries by index. If the two lengths differ, all of them
    // fall back to their stored position rather than some getting another's place.
    for (std::size_t i = 0; i < level.background.size(); ++i)
    {
        const Scenery& scenery = level.background[i];
        paint.Box(shownKnown ? level.backgroundShown[i] : scenery.GetPosition(), scenery.GetSize(),
                  "B" + std::to_string(int(scenery.GetType())), BackColour);
    }
    for (const Scenery& scenery : level.foreground)
        paint.Box(scenery.GetPosition(), scenery.GetSize(), "S" + std::to_string(int(scenery.GetType())), FrontColour);
    for (const Lift& lift : level.lifts)
    {
        paint.Box(lift.GetPosition(), lift.GetSize(), "L" + std::to_string(int(lift.GetType())), LiftColour);
        // The path, as a dot at every waypoint.
        sf::Vector2i point = lift.GetOriginalPosition();
        // Waypoints are steps relative to the previous point, so they are summed from the original
        // position. From (100, 50), steps of (20, 0) and (0, 30) give dots at (120, 50) and (120,
        // 80). The start itself gets no dot.
        for (auto step = lift.GetWaypointItr(); step.in_range(); ++step)
        {
            point += *step;
            // Moving one pixel up and left centres the 3 by 3 dot on the point.
            paint.Fill(paint.Scale(float(point.x)) - 1, paint.Scale(float(point.y)) - 1, 3, 3, LiftColour);
        }
    }
    for (const Enemy& enemy : level.enemies)
        paint.Box(enemy.GetPosition(), enemy.GetSize(), "E" + std::to_string(int(enemy.GetType())), EnemyColour);
    return image;
}
