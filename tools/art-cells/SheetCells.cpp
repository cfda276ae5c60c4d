#include "tools/art-cells/SheetCells.h"

#include "world/AnimationData.h"
#include "world/Item.h"
#include "world/LogicData.h"
#include "world/Player.h"
#include "world/Scenery.h"
#include "world/Tile.h"
#include "world/TileCategory.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <tuple>

namespace ArtCells
{
namespace
{
bool SameRect(const sf::IntRect& a, const sf::IntRect& b)
{
    return std::tie(a.left, a.top, a.width, a.height) == std::tie(b.left, b.top, b.width, b.height);
}

// Adds the cell unless the key already has that rectangle.
void AddOnce(std::vector<Cell>& cells, const std::string& sheet, const sf::IntRect& rect,
             const std::string& key, int step)
{
    for (const Cell& c : cells)
        if (c.key == key && c.sheet == sheet && SameRect(c.rect, rect))
            return;
    cells.push_back(Cell{sheet, rect, key, step});
}

std::string Key(const char* family, int kind)
{
    return std::string(family) + "." + std::to_string(kind);
}

bool IsGraphicType(int type)
{
    return type >= 100 && TileDetail::GetCategoryFlags(static_cast<Tile::TileType>(type)) != 0;
}

// The step of a cell relative to the tile's resting cell, in rows.
int RowStep(const sf::IntRect& rect, const sf::IntRect& rest)
{
    return (rect.top - rest.top) / TileDetail::TileSize;
}

// Every cell one tile type shows: its static cell and the cells of a whole
// animation cycle, for one-shot tiles the run started as the rules of play do.
void AddTile(std::vector<Cell>& all, Tile::TileType type)
{
    std::vector<Cell> cells;
    const bool special = MatchesTileCategory(type, TileCategory::Special);
    const std::string sheet = special ? "SpecialTiles" : "NormalTiles";
    const std::string key = Key("tile", type);

    Tile tile(type);
    // A fresh tile rests on step 0 of its animation: the top of its strip
    // (the bottom for strips that run upwards).
    const sf::IntRect rest = GetTextureRect(Tile(type), true, false);
    // The resting cell of the strip comes first, so step 0 is drawn first.
    const sf::IntRect still = GetTextureRect(tile, false, false);
    AddOnce(cells, sheet, GetTextureRect(tile, true, false), key, RowStep(GetTextureRect(tile, true, false), rest));

    const Animation& animation = TileDetail::GetAnimation(type);
    const long long length = std::max<long long>(animation.GetNbFrames(), TileDetail::VolatileRestorationTime);
    if (tile.HasFrameCounter())
        tile.SetFrameCounter(1);
    for (long long f = 0; f < length; ++f)
    {
        const sf::IntRect r = GetTextureRect(tile, true, false);
        AddOnce(cells, sheet, r, key, RowStep(r, rest));
        tile.PrepareRendering();
        if (tile.HasFrameCounter() && tile.GetFrameCounter() == 0)
            tile.SetFrameCounter(1);
    }
    AddOnce(cells, sheet, still, key, RowStep(still, rest));
    std::stable_sort(cells.begin(), cells.end(),
                     [](const Cell& a, const Cell& b) { return std::abs(a.step) < std::abs(b.step); });
    all.insert(all.end(), cells.begin(), cells.end());
}

void AddTiles(std::vector<Cell>& cells)
{
    for (int type = 1; type <= Tile::Border; ++type)
        AddTile(cells, static_cast<Tile::TileType>(type));
    for (int type = 100; type <= 240; ++type)
        if (IsGraphicType(type))
            AddTile(cells, static_cast<Tile::TileType>(type));
}

void AddPlayer(std::vector<Cell>& cells)
{
    // One texture column per picture state, one row per step (the cell of
    // Player::GetTextureRect).
    for (std::size_t state = 0; state < PlayerDetail::NbAnimationStates; ++state)
        for (int step = 0; step < PlayerDetail::Animations[state].GetNbSteps(); ++step)
            AddOnce(cells, "Player", sf::IntRect(24 * static_cast<int>(state), 32 * step, 24, 32),
                    Key("player", static_cast<int>(state)), step);

    // The wind wheel over a whole cycle, both ways round.
    Player player{Player::PlayerState()};
    const unsigned frames = PlayerDetail::WindMachineAnim.GetNbFrames();
    std::vector<sf::IntRect> wheel;
    for (unsigned f = 0; f < frames; ++f)
        wheel.push_back(player.GetExtraSubRect(f));
    std::sort(wheel.begin(), wheel.end(), [](const sf::IntRect& a, const sf::IntRect& b) { return a.top < b.top; });
    for (const sf::IntRect& r : wheel)
        AddOnce(cells, "Player", r, "player.wind", (r.top - wheel.front().top) / 9);
}

void AddEnemies(std::vector<Cell>& cells)
{
    for (int kind = 0; kind < NbEnemyTypes; ++kind)
    {
        const sf::IntRect first = EnemyDetail::Data[kind].textureRect;
        int steps = EnemyDetail::Animations[kind].GetNbSteps();
        if (kind <= 2)
            steps += 1; // the cell below the animation: in the air
        if (kind == EnemyKind::FallingObj)
            steps = 29 * 7 / 30 + 1; // the crash over the dying frames
        for (int step = 0; step < steps; ++step)
            AddOnce(cells, "Object", sf::IntRect(first.left, first.top + step * first.height, first.width, first.height),
                    Key("enemy", kind), step);
    }
    for (int kind = 0; kind < NbLiftTypes; ++kind)
        AddOnce(cells, "Object", LiftDetail::Data[kind].textureRect, Key("lift", kind), 0);
}

void AddWeaponsAndItems(std::vector<Cell>& cells)
{
    for (int kind = 0; kind < NbWeaponTypes; ++kind)
    {
        const sf::IntRect first = WeaponDetail::Data[kind].textureRect;
        // The fireballs share one picture: draw it once.
        const std::string key = kind == WeaponKind::RisingFireball ? Key("weapon", WeaponKind::BouncingFireball) : Key("weapon", kind);
        for (int step = 0; step < WeaponDetail::Animations[kind].GetNbSteps(); ++step)
            AddOnce(cells, "Item", sf::IntRect(first.left, first.top + step * first.height, first.width, first.height), key, step);
    }
    for (int kind = Item::Coin + 1; kind <= Item::JetpackSuit; ++kind)
    {
        const Item item(static_cast<Item::ItemType>(kind), sf::Vector2f(0, 0), false);
        AddOnce(cells, "Item", item.GetTextureRect(), Key("item", kind), 0);
    }
}

void AddSceneries(std::vector<Cell>& cells)
{
    for (int kind = 0; kind < NbSceneryTypes; ++kind)
    {
        Scenery scenery(static_cast<Scenery::SceneryType>(kind), sf::Vector2f(0, 0), true);
        const sf::IntRect first = SceneryDetail::Data[kind].textureRect;
        const unsigned frames = SceneryDetail::Animations[kind].GetNbFrames();
        for (unsigned f = 0; f < frames; ++f)
        {
            const sf::IntRect r = scenery.GetTextureRect();
            const int step = r.width > 0 && r.left != first.left ? (r.left - first.left) / r.width
                           : r.height > 0 ? (r.top - first.top) / r.height : 0;
            AddOnce(cells, "Scenery", r, Key("scenery", kind), step);
            scenery.Think(false, true);
        }
    }
}

} // namespace

std::vector<Cell> WorldCells()
{
    std::vector<Cell> cells;
    AddTiles(cells);
    AddPlayer(cells);
    AddEnemies(cells);
    AddWeaponsAndItems(cells);
    AddSceneries(cells);
    return cells;
}

std::vector<Cell> WorldCrops()
{
    std::vector<Cell> crops;
    // A coin item is cut from the coin strip; its age runs through all steps.
    Item coin(Item::Coin, sf::Vector2f(0, 0), false);
    for (int age = 0; age < 2 * 13; ++age)
    {
        AddOnce(crops, "SpecialTiles", coin.GetTextureRect(), "item.0", 0);
        coin.Think(false);
    }
    return crops;
}

std::string FormatCell(const Cell& cell)
{
    std::ostringstream line;
    line << "cell " << cell.sheet << ' ' << cell.rect.left << ' ' << cell.rect.top << ' ' << cell.rect.width << ' '
         << cell.rect.height << ' ' << cell.key << ' ' << cell.step;
    return line.str();
}
} // namespace ArtCells
