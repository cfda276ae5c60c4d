// Feeds arbitrary bytes to the level loader as the contents of a level
// element, the way a damaged or edited level archive would deliver them.
// Every input must end in a loaded level or the loader's ResourceException.
// Each input is also tried once more with the checksum it needs, so that the
// checks behind the checksum and the snapshot of a loaded level are reached:
// a loaded level is copied as a checkpoint does, and the copy's triggers must
// name the copy's own enemies.
#include "ruk/io_exception.h"
#include "ruk/memoryreader.h"
#include "world/FileManager.h"
#include "world/GameState.h"
#include "world/RecordConventions.h"
#include "world/ResourceException.h"
#include "world/Scenery.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unordered_set>

namespace
{
// The input with its "Checksum" section replaced by the one its records need,
// or "" when the reader cannot walk it.
std::string Resign(const std::string& text)
{
    const std::string marker = "\n.: Checksum :.";
    const std::string records = text.substr(0, text.find(marker));
    unsigned long running = FileManagerDetail::ChecksumStart;
    try
    {
        ruk::memoryreader reader(CreateFormatter());
        reader.open(records.data(), records.size());
        ruk::token_container tokens;
        while (!reader.eof())
            while (reader.readline(tokens))
                Hash(running, tokens);
    }
    catch (const ruk::io_exception&)
    {
        return "";
    }
    return records + "\n" + marker.substr(1) + "\n{" + std::to_string(running) + "}\n";
}

void Load(const std::string& text)
{
    GameState world;
    std::vector<Scenery> foreground;
    std::vector<Scenery> background;
    short landscape = -1;
    FileManager loader(world.tilemap, world.enemies, world.lifts, foreground, background, landscape);
    try
    {
        loader.LoadMapFromMemory(1, 1, text.data(), text.size());
    }
    catch (const ResourceException&)
    {
        if (!world.enemies.empty() || !world.lifts.empty() || !foreground.empty() || !background.empty())
            std::abort();
        return;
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
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    Load(text);
    const std::string resigned = Resign(text);
    if (!resigned.empty())
        Load(resigned);
    return 0;
}
