#pragma once

// The item kinds, in a small base struct like the other object kinds
// (ObjectKinds.h): Item derives from ItemKind, so Item::ItemType and Item::Coin
// are the names in use, while the item block's tile property names the kinds
// without the item class.
struct ItemKind
{
    enum ItemType : int
    {
        Coin,
        Life,
        Energy,
        Rocket,
        RollingBomb,
        Mine,
        ThreeRockets,
        ThreeRollingBombs,
        ThreeMines,
        TitanSuit,
        TimeDistortionSuit,
        JetpackSuit
    };
};

constexpr int NbItemTypes = 12;

// Range check for item kinds read from level files.
constexpr bool IsValidItemType(long kind) { return kind >= 0 && kind < NbItemTypes; }
