/*
 * Keeps a grid cell's type, animation frame and optional property, and derives from them how the
 * cell behaves and looks. Behaviour rests on category bits looked up by type number. SetType gives
 * each type with a counter-driven category a frame property, so later calls can fetch the counter
 * without asking first. PrepareRendering advances it once per logic frame, and IsFull, the alpha
 * methods and the texture rectangle read the result. A counter of 0 means rest; any other runs to
 * the end of its cycle and falls back to 0.
 */
#include "world/Tile.h"

#include "world/AnimationData.h"
#include "world/Helpers.h"

#include <algorithm>

namespace
{
struct CategoryRange
{
    // Both ends are inclusive, so a single type has first equal to last.
    int first;
    int last;
    unsigned flags;
};

// The category table, by ranges of type numbers; gaps have no bits.
constexpr CategoryRange CategoryTable[] = {
    {0, 0, 0x10001},     {1, 1, 0x2401},      {2, 4, 0xC01},       {5, 5, 0x1},         {6, 6, 0x201},
    {7, 7, 0x1},         {8, 8, 0x8001},      {9, 9, 0xA201},      {10, 10, 0x8201},    {11, 11, 0x2201},
    {12, 12, 0x201},     {13, 13, 0x2201},    {14, 21, 0x1},       {22, 22, 0x10001},   {23, 23, 0x1},
    {24, 24, 0x13001},   {100, 109, 0x1002},  {110, 111, 0x5002},  {112, 112, 0x1002},  {113, 113, 0x5002},
    {114, 125, 0x1002},  {128, 140, 0x4},     {142, 154, 0x8},     {156, 158, 0x10},    {164, 169, 0x20},
    {170, 170, 0x240},   {177, 177, 0x240},   {184, 184, 0x240},   {198, 198, 0x5080},  {212, 212, 0x5180},
    {226, 226, 0x5080},  {240, 240, 0x5180},
};

// Cells of the special types 1 to 24 in the special tile sheet.
constexpr int SpecialCells[TileDetail::NbSpecialTypes][2] = {
    {0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 6}, {1, 0},  {2, 0},  {2, 8},  {3, 7},  {3, 0},  {4, 0}, {4, 8},
    {0, 6}, {1, 7}, {6, 0}, {6, 7}, {7, 0}, {8, 0},  {9, 0},  {10, 0}, {11, 0}, {3, 8},  {0, 4}, {3, 8},
};

// Must be at least the highest number in CategoryTable: a range beyond it would index past the
// lookup array during constant evaluation and not compile.
constexpr int LastCatalogueType = 240;

constexpr std::array<unsigned, LastCatalogueType + 1> BuildCategoryLookup()
{
    // The braces zero the array, and numbers in the table's gaps, such as 126, keep that 0.
    std::array<unsigned, LastCatalogueType + 1> lookup{};
    for (const CategoryRange& range : CategoryTable)
        for (int type = range.first; type <= range.last; ++type)
            lookup[static_cast<std::size_t>(type)] = range.flags;
    return lookup;
}

// Asked on every category test, so looked up directly by type number.
constexpr std::array<unsigned, LastCatalogueType + 1> CategoryLookup = BuildCategoryLookup();

// The runs added below come to exactly 68 entries, the size of the array. Adding a type means
// raising NbGraphicTypes too, or next would run past the end.
std::array<Tile::TileType, TileDetail::NbGraphicTypes> BuildTypeMap()
{
    std::array<Tile::TileType, TileDetail::NbGraphicTypes> map{};
    std::size_t next = 0;
    auto add = [&](int first, int last) {
        for (int type = first; type <= last; ++type)
            map[next++] = static_cast<Tile::TileType>(type);
    };
    add(100, 104), add(128, 132), add(142, 146);
    add(105, 109), add(133, 137), add(147, 151);
    add(110, 114), add(138, 140), add(115, 116), add(152, 154), add(117, 118);
    add(119, 125), add(156, 158), add(164, 169);
    add(170, 170), add(177, 177), add(184, 184);
    add(198, 198), add(212, 212), add(226, 226), add(240, 240);
    return map;
}

constexpr int LeftSlopeToBlock = 28;
constexpr int RightSlopeToBlock = 42;
constexpr int FirstGraphicType = 100;
constexpr int GraphicTypesPerColumn = 14;

// A fade-in over the last AppearTime frames of a cycle of the given length.
sf::Uint8 FadeIn(std::int64_t counter, std::int64_t cycle)
{
    // The end of the cycle counts as fully visible. Callers arrive only in the last 10 frames, so
    // the difference passed on below is 1 to 10.
    if (counter >= cycle)
        return 255;
    return static_cast<sf::Uint8>(255 - Quotient(static_cast<long>(cycle - counter), TileDetail::AppearTime));
}
} // namespace

const std::array<Tile::TileType, TileDetail::NbGraphicTypes> TileDetail::TypeMap = BuildTypeMap();

unsigned TileDetail::GetCategoryFlags(Tile::TileType type)
{
    const int value = static_cast<int>(type);
    // Both bounds are tested before the cast, since a negative number would become a huge index.
    if (value < 0 || value > LastCatalogueType)
        return 0;
    return CategoryLookup[static_cast<std::size_t>(value)];
}

bool TileDetail::IsCatalogueType(long type)
{
    if (type < 0 || type > LastCatalogueType)
        return false;
    return type == Tile::Empty || GetCategoryFlags(static_cast<Tile::TileType>(type)) != 0;
}

bool MatchesTileCategory(Tile::TileType type, unsigned mask)
{
    // One shared bit is enough, so a mask joining several categories asks whether the type is in
    // any of them.
    return (TileDetail::GetCategoryFlags(type) & mask) != 0;
}

Tile::TileType Unslopify(Tile::TileType type)
{
    // Types 130 and 144 are the two slopes of block 102: 130 - 28 and 144 - 42.
    if (MatchesTileCategory(type, TileCategory::SlopeLeft))
        return static_cast<Tile::TileType>(type - LeftSlopeToBlock);
    if (MatchesTileCategory(type, TileCategory::SlopeRight))
        return static_cast<Tile::TileType>(type - RightSlopeToBlock);
    return type;
}

sf::Vector2i GetSourcePosition(Tile::TileType type)
{
    if (type < 1 || type > static_cast<int>(TileDetail::NbSpecialTypes))
        throw std::logic_error("switch: default impossible");
    // The table starts at type 1, hence the shift. Each pair is column, then row: type 5 gives
    // column 1, row 6.
    const int* cell = SpecialCells[type - 1];
    return sf::Vector2i(cell[0], cell[1]);
}

sf::IntRect GetTextureRect(const Tile& tile, bool animated, bool unslopify)
{
    const Tile::TileType type = unslopify ? Unslopify(tile.GetType()) : tile.GetType();
    const int step = animated ? tile.GetAnimationStep() : tile.GetStaticStep();

    int column;
    int row;
    // The empty type carries the Special bit as well, so asking for its rectangle ends in the
    // exception of GetSourcePosition.
    if (tile.Matches(TileCategory::Special))
    {
        const sf::Vector2i cell = GetSourcePosition(type);
        column = cell.x;
        row = cell.y + step;
    }
    else
    {
        // Graphic types run down columns of 14: type 177 is 77 past the first, so column 5, row 7.
        // Only crumbling and acid types add the step to the row.
        column = (type - FirstGraphicType) / GraphicTypesPerColumn;
        row = (type - FirstGraphicType) % GraphicTypesPerColumn;
        if (tile.Matches(TileCategory::SteppedGraphic))
            row += step;
    }
    const int size = TileDetail::TileSize;
    return sf::IntRect(size * column, size * row, size, size);
}

sf::IntRect GetUnanimatedSubRect(Tile::TileType type)
{
    // A new tile is at rest, and the static step still applies: type 170 lies at column 5, row 0,
    // and step 3 makes the rectangle start at 180, 108.
    return GetTextureRect(Tile(type), false, false);
}

unsigned GetNbTileTypes(bool graphic)
{
    return graphic ? TileDetail::NbGraphicTypes : TileDetail::NbSpecialTypes;
}

Tile::TileType GetTileTypeFromIndex(unsigned index, bool graphic)
{
    if (graphic)
        return TileDetail::TypeMap.at(index);
    if (index >= TileDetail::NbSpecialTypes)
        throw std::out_of_range("GetTileTypeFromIndex - index out of range");
    return static_cast<Tile::TileType>(index + 1);
}

unsigned GetIndexFromTileType(Tile::TileType type, bool graphic)
{
    if (graphic)
    {
        // A type that is not in the palette gives 68, one past the last index, instead of an
        // exception.
        const auto found = std::find(TileDetail::TypeMap.begin(), TileDetail::TypeMap.end(), type);
        return static_cast<unsigned>(found - TileDetail::TypeMap.begin());
    }
    return static_cast<unsigned>(type - 1);
}

Tile::Tile(TileType type) : type(Empty), frame(0)
{
    SetType(type, TileInit::Initial);
}

void Tile::SetType(TileType newType, TileInit::Type init)
{
    // A counter of 0 is never advanced, so a change during play starts at 1 to run the transition
    // once, while a loaded tile starts already settled.
    const long startCounter = init == TileInit::Runtime ? 1 : 0;
    // Built apart from the tile and moved in last, so an allocation that throws leaves the old
    // type and property in place.
    ambrel::CopiedPtr<TileProperty> fresh;
    switch (newType)
    {
    case ItemBlock:
        fresh.reset(new ItemProperty());
        break;
    case TitanBlock:
    case TimeDistortionBlock:
    case JetpackBlock:
    case Trampoline:
        fresh.reset(new FrameProperty(0));
        break;
    case ActiveCheckpoint:
    case SwitchBlockOn:
    case SwitchBlockOff:
        fresh.reset(new FrameProperty(startCounter));
        break;
    case Teleporter:
        fresh.reset(new TargetProperty());
        break;
    case Switch:
    case PressedSwitch:
    {
        MultiProperty* parts = new MultiProperty(2);
        // Ownership passes to fresh before the parts are allocated, so a throw in between leaks
        // nothing.
        fresh.reset(parts);
        parts->parts[0].reset(new FrameProperty(startCounter));
        parts->parts[1].reset(new TargetProperty());
        break;
    }
    case Signpost:
        fresh.reset(new TextProperty());
        break;
    default:
        // Crumbling types have no enumerators, so they are recognised by category.
        if (MatchesTileCategory(newType, TileCategory::Volatile))
            fresh.reset(new FrameProperty(0));
        break;
    }
    type = newType;
    frame = 0;
    property = std::move(fresh);
}

Tile::TileType Tile::GetType() const
{
    return type;
}

bool Tile::Matches(unsigned mask) const
{
    return MatchesTileCategory(type, mask);
}

bool Tile::IsSlopeLeft() const
{
    return Matches(TileCategory::SlopeLeft);
}

bool Tile::IsSlopeRight() const
{
    return Matches(TileCategory::SlopeRight);
}

bool Tile::IsFull() const
{
    if (Matches(TileCategory::Full | TileCategory::Block))
        return true;
    // Once its counter has started, a restorable block is open until the counter returns to 0; a
    // crumbling tile instead stays solid for counters 0 to 27.
    if (Matches(TileCategory::Restorable))
        return GetFrameCounter() == 0;
    if (Matches(TileCategory::Volatile))
        return GetFrameCounter() < TileDetail::VolatileSustainTime;
    return false;
}

void Tile::PrepareRendering()
{
    if (Matches(TileCategory::FrameAnimated))
    {
        // A reference, so the increments below are stored in the property itself.
        std::int64_t& counter = GetProperty<FrameProperty>().frame;
        const bool crumbling = Matches(TileCategory::Volatile);
        const std::int64_t length = crumbling ? TileDetail::VolatileRestorationTime
                                              : static_cast<std::int64_t>(TileDetail::GetAnimation(type).GetNbFrames());
        if (counter == 0)
            return;
        // At or past the end, so a counter set beyond the cycle still comes to rest.
        if (++counter >= length)
            counter = 0;
        // After frame 28 the crumbled tile is invisible, and step selection goes back to frame 0
        // so that it fades in whole.
        frame = crumbling && counter > TileDetail::VolatileSustainTime ? 0 : counter;
    }
    else if (Matches(TileCategory::Restorable))
    {
        // Only the counter moves here; the animation frame stays put, because these blocks vanish
        // and return without stepping through cells.
        std::int64_t& counter = GetProperty<FrameProperty>().frame;
        if (counter != 0 && ++counter >= TileDetail::BlockRestorationTime)
            counter = 0;
    }
    else
    {
        // Types without a counter-driven cycle have no rest state and animate continuously.
        ++frame;
    }
}

sf::Uint8 Tile::GetAlpha() const
{
    if (Matches(TileCategory::Volatile))
    {
        const std::int64_t p = GetFrameCounter();
        if (p < TileDetail::VolatileSustainTime)
            return 255;
        // Hidden from 28 to 109, fading in from 110 to 119; at 120 PrepareRendering resets the
        // counter to 0. The restorable block below does the same with 310 and 320.
        if (p < TileDetail::VolatileRestorationTime - TileDetail::AppearTime)
            return 0;
        return FadeIn(p, TileDetail::VolatileRestorationTime);
    }
    if (Matches(TileCategory::Restorable))
    {
        const std::int64_t p = GetFrameCounter();
        if (p == 0)
            return 255;
        if (p < TileDetail::BlockRestorationTime - TileDetail::AppearTime)
            return 0;
        return FadeIn(p, TileDetail::BlockRestorationTime);
    }
    if (type == SwitchBlockOn || type == SwitchBlockOff)
    {
        // Fades between a third and full opacity while the block changes.
        if (frame == 0)
            return type == SwitchBlockOn ? 255 : 85;
        const long q = Quotient(static_cast<long>(frame), static_cast<long>(TileDetail::GetAnimation(type).GetNbFrames()));
        // At q = 255 these give 85 + 170 = 255 and 255 - 170 = 85, the resting values above, so
        // the fade meets them without a jump.
        return static_cast<sf::Uint8>(type == SwitchBlockOn ? 85 + 2 * q / 3 : 255 - 2 * q / 3);
    }
    return 255;
}

sf::Uint8 Tile::GetFloorAlpha() const
{
    if (Matches(TileCategory::Volatile))
    {
        const std::int64_t p = GetFrameCounter();
        // The floor fades while the tile under it is still solid and opaque; from frame 28 on both
        // share the tile's alpha.
        if (p < TileDetail::VolatileSustainTime)
            return static_cast<sf::Uint8>(255 - Quotient(static_cast<long>(p), TileDetail::VolatileSustainTime));
    }
    return GetAlpha();
}

int Tile::GetAnimationStep() const
{
    const Animation& animation = TileDetail::GetAnimation(type);
    const int step = animation.GetStep(static_cast<unsigned>(frame));
    // The step is added to a row, so a negative one walks up the texture column.
    return animation.HasInverseTextureDirection() ? -step : step;
}

int Tile::GetStaticStep() const
{
    // Border and EnemyBarrier share the base cell at column 3, row 8; steps 2 and 1 tell them
    // apart as rows 10 and 9.
    if (type == Bomb || type == Border)
        return 2;
    if (type == EnemyBarrier)
        return 1;
    if (Matches(TileCategory::Volatile))
        return 3;
    return 0;
}

std::int64_t Tile::GetFrameCounter() const
{
    return GetProperty<FrameProperty>().frame;
}

void Tile::SetFrameCounter(std::int64_t counter)
{
    // Only the counter changes; the animation frame catches up in the next PrepareRendering that
    // finds it running.
    GetProperty<FrameProperty>().frame = counter;
}

bool Tile::HasFrameCounter() const
{
    // Searches as GetProperty does but answers false instead of throwing. A null property fails
    // both casts, and parts are searched one level deep.
    if (dynamic_cast<const FrameProperty*>(property.get()))
        return true;
    if (const MultiProperty* multi = dynamic_cast<const MultiProperty*>(property.get()))
        for (const ambrel::CopiedPtr<TileProperty>& part : multi->parts)
            if (dynamic_cast<const FrameProperty*>(part.get()))
                return true;
    return false;
}

std::int64_t Tile::GetAnimationFrame() const
{
    return frame;
}

TileProperty* Tile::GetAbstractProperty()
{
    // The tile keeps ownership, and SetType replaces the property, so the pointer must not be held
    // across a type change.
    return property.get();
}

const TileProperty* Tile::GetAbstractProperty() const
{
    return property.get();
}
