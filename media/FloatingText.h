#pragma once

// The colours of the rising texts; each indexes the floating-text colour table
// of the graphics data.
namespace FloatingText
{
enum Type
{
    Life = 0,
    Energy = 1,
    Ammo = 2,
    TitanSuit = 3,
    TimeDistortionSuit = 4,
    JetpackSuit = 5,
    Score = 6
};
constexpr unsigned Count = 7;
}
