#pragma once

#include "media/FloatingText.h"
#include "media/Particle.h"
#include "world/ItemKind.h"

#include <array>

// What collecting an item shows: the particles to emit, the colour of the
// floating text and the text itself (null: no text).
struct ItemEffectType
{
    ItemEffectType(Particle::Type particle, FloatingText::Type floatingText, const char* text)
        : particle(particle), floatingText(floatingText), text(text)
    {
    }

    Particle::Type particle;
    FloatingText::Type floatingText;
    const char* text;
};

// Indexed by ItemKind::ItemType; filled by the graphics data before main runs.
extern const std::array<ItemEffectType, NbItemTypes> ItemEffectData;
