#pragma once

// The particle kinds are numbered with the rules' other effects, so the world
// names the particles it emits with the same values that index the particle
// table of the graphics data.
#include "world/EffectIdentifiers.h"
