// Feeds arbitrary bytes to the level loader as the contents of a level
// element, the way a damaged or edited level archive would deliver them.
// Every input must end in a loaded level or the loader's ResourceException;
// a loaded level is then copied as a checkpoint snapshot and its triggers
// must name the copy's own enemies.
#include "world/FileManager.h"
#include "world/GameState.h"
#include "world/ResourceException.h"
#include "world/Scenery.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <unordered_set>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    GameState world;
    std::vector<Scenery> foreground;
    std::vector<Scenery> background;
    short landscape = -1;
    FileManager loader(world.tilemap, world.enemies, world.lifts, foreground, background, landscape);
    try
    {
        loader.LoadMapFromMemory(1, 1, reinterpret_cast<const char*>(data), size);
    }
    catch (const ResourceException&)
    {
        if (!world.enemies.empty() || !world.lifts.empty() || !foreground.empty() || !background.empty())
            std::abort();
        return 0;
    }
    if (landscape < 0 || landscape > 2)
        std::abort();

    const GameState copy(world);
    std::unordered_set<const Enemy*> own;
    for (const Enemy& enemy : copy.enemies)
        own.insert(&enemy);
    for (unsigned x = 0; x < copy.tilemap.GetWidth(); ++x)
        for (unsigned y = 0; y < copy.tilemap.GetHeight(); ++y)
            for (auto it = copy.tilemap.GetTriggeredItr({x, y}); it.in_range(); ++it)
                if (!own.count(*it))
                    std::abort();
    return 0;
}
