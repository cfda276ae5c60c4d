#pragma once

#include "world/CopiedPtr.h"
#include "world/TileCategory.h"
#include "world/TileCoord.h"
#include "world/TileProperties.h"

#include <SFML/Config.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include <array>
#include <cstdint>
#include <stdexcept>

// How a new property's counter starts when a tile's type is set.
namespace TileInit
{
enum Type
{
    Runtime = 0, // a change during play
    Initial = 1  // construction and level loading
};
}

// One cell of the level grid, 36 by 36 pixels.
class Tile
{
public:
    enum TileType : int
    {
        Empty = 0,
        ItemBlock = 1,
        TitanBlock = 2,
        TimeDistortionBlock = 3,
        JetpackBlock = 4,
        Checkpoint = 5,
        ActiveCheckpoint = 6,
        LevelEndFlag = 7,
        Teleporter = 8,
        Switch = 9,
        PressedSwitch = 10,
        SwitchBlockOn = 11,
        SwitchBlockOff = 12,
        Trampoline = 13,
        Bomb = 14,
        MovingSpikes = 15,
        Spikes = 16,
        OneWayLeft = 17,
        OneWayRight = 18,
        OneWayUp = 19,
        OneWayDown = 20,
        Coin = 21,
        EnemyBarrier = 22,
        Signpost = 23,
        Border = 24
    };

    Tile(TileType type = Empty);

    // Restarts the tile: frame 0 and the fresh property its type gets.
    void SetType(TileType type, TileInit::Type init);
    TileType GetType() const;

    bool Matches(unsigned mask) const;
    bool IsSlopeLeft() const;
    bool IsSlopeRight() const;
    bool IsFull() const;

    // Advances the counters by one logic frame.
    void PrepareRendering();

    sf::Uint8 GetAlpha() const;
    // Alpha of the floor lying on the tile.
    sf::Uint8 GetFloorAlpha() const;

    // Step of the type's animation at the animation frame, negated for an
    // inverse texture direction.
    int GetAnimationStep() const;
    // Step drawn when animation drawing is off.
    int GetStaticStep() const;

    // The counter of the tile's frame property: what the rules of play mean by
    // the tile's frame (0 at rest). Throws std::logic_error without one.
    std::int64_t GetFrameCounter() const;
    void SetFrameCounter(std::int64_t counter);
    bool HasFrameCounter() const;

    // The frame the animation step is taken from; it follows the counter but
    // differs from it after a type change and for a crumbled tile.
    std::int64_t GetAnimationFrame() const;

    TileProperty* GetAbstractProperty();
    const TileProperty* GetAbstractProperty() const;

    // The property of kind T, also as a part of a multiple property. Throws
    // std::logic_error when the tile holds none of that kind.
    template <typename T>
    T& GetProperty();
    template <typename T>
    const T& GetProperty() const;

private:
    TileType type;
    std::int64_t frame;
    ambrel::CopiedPtr<TileProperty> property;
};

template <typename T>
T& Tile::GetProperty()
{
    return const_cast<T&>(static_cast<const Tile&>(*this).GetProperty<T>());
}

template <typename T>
const T& Tile::GetProperty() const
{
    if (const T* own = dynamic_cast<const T*>(property.get()))
        return *own;
    if (const MultiProperty* multi = dynamic_cast<const MultiProperty*>(property.get()))
        return multi->GetProperty<T>();
    throw std::logic_error("Tile::GetProperty - the tile holds no property of this kind");
}

namespace TileDetail
{
// Frames a started crumbling tile stays solid.
constexpr std::int64_t VolatileSustainTime = 28;
// Length of a crumbling tile's whole cycle.
constexpr std::int64_t VolatileRestorationTime = 120;
// Length of a restorable block's cycle, until it is back.
constexpr std::int64_t BlockRestorationTime = 320;
// Frames of fade-in at the end of both cycles.
constexpr std::int64_t AppearTime = 10;

constexpr int TileSize = 36;
constexpr unsigned NbGraphicTypes = 68;
constexpr unsigned NbSpecialTypes = 24;

// The graphic types in palette order.
extern const std::array<Tile::TileType, NbGraphicTypes> TypeMap;

// The behaviour bits of a type; 0 for every value outside the catalogue.
unsigned GetCategoryFlags(Tile::TileType type);

// Whether a number read from a file names a tile type: empty, or a type with
// category bits.
bool IsCatalogueType(long type);
} // namespace TileDetail

bool MatchesTileCategory(Tile::TileType type, unsigned mask);

// A slope's block counterpart (128 + k and 142 + k give 100 + k); others unchanged.
Tile::TileType Unslopify(Tile::TileType type);

// The cell of a special type in the special tile sheet. Throws std::logic_error
// for any other value, the empty type included.
sf::Vector2i GetSourcePosition(Tile::TileType type);

sf::IntRect GetTextureRect(const Tile& tile, bool animated, bool unslopify);
sf::IntRect GetUnanimatedSubRect(Tile::TileType type);

// Palette over the catalogue; the game does not use it.
unsigned GetNbTileTypes(bool graphic);
Tile::TileType GetTileTypeFromIndex(unsigned index, bool graphic);
unsigned GetIndexFromTileType(Tile::TileType type, bool graphic);
