#pragma once

// Behaviour bits of a tile type; a tile is asked what it is through these.
namespace TileCategory
{
enum Type : unsigned
{
    Special = 0x1,          // texture from the special tile sheet
    Block = 0x2,            // graphic solid block
    SlopeLeft = 0x4,        // surface rises from bottom-left to top-right
    SlopeRight = 0x8,       // surface falls from top-left to bottom-right
    CreatureSolid = 0x10,   // solid for the player and enemies only
    Rope = 0x20,
    Volatile = 0x40,        // crumbles once stood on, then comes back
    Acid = 0x80,
    Lava = 0x100,           // acid that plays the lava sound
    FrameAnimated = 0x200,  // animated through its frame property
    Openable = 0x400,       // opened by a head hit from below
    Restorable = 0x800,     // comes back after a while
    BorderCapable = 0x1000, // allowed in the border ring of the map
    Full = 0x2000,          // a solid special type
    Glowing = 0x4000,
    Targeting = 0x8000,     // holds a target list
    HiddenInGame = 0x10000
};

// Block or slope: drawn smoothed.
constexpr unsigned Smoothable = 0xE;
// Block, slope or crumbling tile: can carry a floor.
constexpr unsigned FloorCapable = 0x4E;
// Crumbling or acid: the animation step moves down the texture column.
constexpr unsigned SteppedGraphic = 0xC0;
// Full or block: solid as a whole.
constexpr unsigned Solid = 0x2002;
} // namespace TileCategory
