#pragma once

#include "world/Tilemap.h"

// A pool is drawn as one body under one surface. Each liquid has two tile
// types with the same rules: acid 198 and 226, lava 212 and 240. The first of
// each pair is drawn as the surface, the second as the body that carries on
// below it. Sources write the surface; this turns every surface tile that lies
// under a tile of the same liquid into that liquid's body.
void SettleLiquidBodies(Tilemap& map);
