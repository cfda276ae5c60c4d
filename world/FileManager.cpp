/*
 * Reads levels from an archive or from memory and writes them to text files, section by section.
 * Loading empties the level's containers first, then checks and stores record after record; a
 * failure empties them again and ends in a ResourceException that names the level. Records other
 * than the checksum itself pass through ReadRecord or WriteRecord, which feed the running checksum
 * that the stored value must match. The general section has to precede the others because it gives
 * the map its size, and enemies have to precede the tiles that name them by index.
 */
#include "world/FileManager.h"

#include "pakt/Archive.h"
#include "ruk/enum_ref.h"
#include "ruk/filewriter.h"
#include "ruk/io_exception.h"
#include "ruk/memoryreader.h"
#include "ruk/token_container.h"
#include "world/Enemy.h"
#include "world/Globals.h"
#include "world/ItemKind.h"
#include "world/Lift.h"
#include "world/ObjectKinds.h"
#include "world/RecordConventions.h"
#include "world/ResourceException.h"
#include "world/Scenery.h"
#include "world/Tilemap.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <unordered_map>

namespace
{
const char* const LevelArchive = "Data/Levels.qrn";

// The values index sectionNames, and ParseMap casts a position in that array back to a Section, so
// both must keep the same order.
enum Section
{
    General,
    Enemies,
    Tiles,
    Lifts,
    ForegroundScenery,
    BackgroundScenery,
    Checksum
};

// A level's content that the record library would accept but the world must not.
[[noreturn]] void Refuse(const std::string& what)
{
    // LoadMapFromMemory turns this exception into the words "Invalid data"; the text given here
    // does not reach its message.
    throw ruk::io_exception(what);
}

// A level past one of its bounds: clear to whoever made it.
void RefuseBeyond(LevelLimits::Part part, unsigned long count)
{
    // Unlike a Refuse, this keeps its description: LoadMapFromMemory appends it to the message,
    // which then tells which bound was passed.
    if (!LevelLimits::IsWithin(part, count))
        throw ResourceException("The level holds too much: " + LevelLimits::Text(part), "", true);
}

// The bounds of one tile's property.
void RefuseBeyond(const Tile& tile)
{
    // The property may be read as a TargetProperty only once the category has been checked; the
    // signpost's text below depends on the tile's type in the same way.
    if (tile.Matches(TileCategory::Targeting))
        RefuseBeyond(LevelLimits::TargetsPerTile, tile.GetProperty<TargetProperty>().targets.size());
    if (tile.GetType() == Tile::Signpost)
        RefuseBeyond(LevelLimits::TextLength, tile.GetProperty<TextProperty>().text.size());
}

std::string LoadError(short area, short level)
{
    return "Failed to load level " + GetLevelName(area, level);
}

std::string SaveError(short area, short level)
{
    return "Failed to save level " + GetLevelName(area, level);
}

std::vector<char> ReadElement(const std::string& name)
{
    pakt::Archive archive;
    archive.Open(LevelArchive, LevelPassword);
    pakt::File file = archive.GetFile(name);
    if (!file.Exists())
        throw std::runtime_error("the level archive holds no " + name);
    const long size = file.GetSize();
    // Checked before the buffer is made: a negative size cast to std::size_t would ask for an
    // enormous block.
    if (size < 0 || size > FileManagerDetail::MaxLevelSize)
        throw std::runtime_error("level element of unexpected size");
    std::vector<char> buffer(static_cast<std::size_t>(size));
    if (size > 0 && file.Read(buffer.data(), static_cast<unsigned long>(size)) != size)
        throw std::runtime_error("level element cannot be read whole");
    return buffer;
}
} // namespace

FileManager::FileManager(Tilemap& tilemap, std::list<Enemy>& enemies, std::vector<Lift>& lifts,
                         std::vector<Scenery>& foreground, std::vector<Scenery>& background,
                         short& landscape)
    : sectionNames{"General", "Enemies", "Tiles", "Lifts", "Foreground Scenery", "Background Scenery",
                   "Checksum"}
    , tilemap(tilemap)
    , enemies(enemies)
    , lifts(lifts)
    , foreground(foreground)
    , background(background)
    , landscape(landscape)
    , startValue(FileManagerDetail::ChecksumStart)
    , runningChecksum(0)
    , checksumMatched(false)
    , generalRead(false)
    , wakeEntries(0)
{
}

FileManager::~FileManager() = default;

std::string FileManager::GetFileName(short area, short level)
{
    // The same name serves twice: as the element in the archive when loading and as the file's
    // path when saving.
    return "Lvl/Level " + GetLevelName(area, level) + ".txt";
}

void FileManager::LoadMap(short area, short level)
{
    std::vector<char> buffer;
    try
    {
        buffer = ReadElement(GetFileName(area, level));
    }
    catch (const std::exception& error)
    {
        // Even when the archive cannot be read, the level held so far is cleared, so a failed load
        // leaves empty containers wherever it fails.
        HandleInternalError(false);
        // The screen shows which level failed; the log also tells why.
        throw ResourceException(LoadError(area, level), std::string(LevelArchive) + ": " + error.what(), true);
    }
    LoadMapFromMemory(area, level, buffer.data(), buffer.size());
}

void FileManager::LoadMapFromMemory(short area, short level, const char* data, std::size_t size)
{
    try
    {
        if (size > static_cast<std::size_t>(FileManagerDetail::MaxLevelSize))
            throw std::runtime_error("level file too large");
        ParseMap(data, size);
    }
    catch (const ResourceException& error)
    {
        // The handlers run from the particular to the general: a passed bound or a wrong checksum
        // keeps its description, a Refuse becomes "Invalid data", and other errors, such as
        // std::out_of_range from Tilemap::At, give only the level's name.
        HandleInternalError(false);
        throw ResourceException(LoadError(area, level) + "\n   " + error.GetDescription(), "", true);
    }
    catch (const ruk::io_exception&)
    {
        HandleInternalError(false);
        throw ResourceException(LoadError(area, level) + "\n   Invalid data", "", true);
    }
    catch (const std::exception&)
    {
        HandleInternalError(false);
        throw ResourceException(LoadError(area, level), "", true);
    }
}

void FileManager::ParseMap(const char* data, std::size_t size)
{
    reader.reset(new ruk::memoryreader(CreateFormatter()));
    reader->open(data, size);
    // Reading and writing start from the same value; with different ones a saved level would fail
    // its check.
    runningChecksum = startValue;
    checksumMatched = false;
    generalRead = false;
    wakeEntries = 0;
    loadedEnemies.clear();
    ResetData();

    while (!reader->eof())
    {
        // A section's number is its place in sectionNames: "Tiles" is found at position 2, which
        // is the value of Tiles in Section.
        const auto found = std::find(sectionNames.begin(), sectionNames.end(), reader->get_subtitle());
        // No step would read an unknown section, so the loop could never go on.
        if (found == sectionNames.end())
            Refuse("unknown section");
        const Section section = static_cast<Section>(found - sectionNames.begin());
        // Positions are checked against the map's size and tiles are written into its grid, so
        // both must exist before these sections. A checksum section is let through, as the test
        // after the loop still demands a general one.
        if (section != General && section != Checksum && !generalRead)
            Refuse("the general section must come first");
        switch (section)
        {
        case General:
            LoadGeneralMapInfo();
            break;
        case Enemies:
            LoadEnemies();
            break;
        case Tiles:
            LoadTiles();
            break;
        case Lifts:
            LoadLifts();
            break;
        case ForegroundScenery:
            LoadScenery(foreground);
            break;
        case BackgroundScenery:
            LoadScenery(background);
            break;
        case Checksum:
            LoadChecksum();
            break;
        }
    }
    // A file without a checksum section fails here too, since the flag starts as false.
    if (!checksumMatched)
        throw ResourceException("Incorrect checksum.", "", true);
    if (!generalRead)
        Refuse("no general section");
    reader->close();
    // The pointers serve only while tiles are read; kept longer, they would dangle once enemies
    // leave the list.
    loadedEnemies.clear();
}

bool FileManager::ReadRecord(ruk::token_container& tokens)
{
    if (!reader->readline(tokens))
        return false;
    // Hashed before a caller extracts values, because extraction uses the tokens up. The whole
    // record has to count, as it does in WriteRecord.
    Hash(runningChecksum, tokens);
    return true;
}

void FileManager::LoadGeneralMapInfo()
{
    using namespace LevelLimits;
    if (generalRead)
        Refuse("a second general section");
    ruk::token_container tokens;
    if (!ReadRecord(tokens))
        Refuse("empty general section");
    int width = 0;
    int height = 0;
    short newLandscape = 0;
    tokens >> width >> height >> newLandscape;
    // The area is computed only after both sides have passed their range tests, which keeps the
    // product bounded.
    if (width < MinMapSize || width > MaxMapSize || height < MinMapSize || height > MaxMapSize ||
        static_cast<long>(width) * height > MaxMapTiles)
        Refuse("map size out of range");
    if (newLandscape < 0 || newLandscape >= NbLandscapes)
        Refuse("landscape out of range");
    tilemap.Create(static_cast<unsigned>(width), static_cast<unsigned>(height));
    landscape = newLandscape;
    generalRead = true;
    if (ReadRecord(tokens))
        Refuse("more than one general record");
}

// The borders count as inside, from 0 up to the full width or height. A NaN or infinite coordinate
// is refused.
bool FileManager::IsInsideMap(float x, float y) const
{
    const float width = static_cast<float>(tilemap.GetWidth()) * TileDetail::TileSize;
    const float height = static_cast<float>(tilemap.GetHeight()) * TileDetail::TileSize;
    return std::isfinite(x) && std::isfinite(y) && x >= 0.f && x <= width && y >= 0.f && y <= height;
}

void FileManager::LoadEnemies()
{
    ruk::token_container tokens;
    while (ReadRecord(tokens))
    {
        Enemy::EnemyType type = Enemy::FallingObj;
        float x = 0.f;
        float y = 0.f;
        bool looksRight = false;
        // The kind is read as a plain integer, so it can hold a value with no enumerator until
        // IsValidEnemyType has passed it; it must not be used before that.
        tokens >> ruk::enum_as_int(type) >> x >> y >> looksRight;
        if (!IsValidEnemyType(type))
            Refuse("enemy kind out of range");
        if (!IsInsideMap(x, y))
            Refuse("enemy outside the map");
        RefuseBeyond(LevelLimits::Enemies, enemies.size() + 1);
        enemies.emplace_back(type, sf::Vector2f(x, y), looksRight);
        // The address stays valid while the list grows, as std::list does not move its elements.
        // The position in loadedEnemies is the number by which tiles name the enemy.
        loadedEnemies.push_back(&enemies.back());
    }
}

void FileManager::LoadTiles()
{
    ruk::token_container tokens;
    while (ReadRecord(tokens))
    {
        int x = 0;
        int y = 0;
        Tile::TileType type = Tile::Empty;
        int floor = 0;
        bool interpolated = false;
        unsigned count = 0;
        // The count says how many enemy indices follow; what comes after them belongs to the
        // tile's property.
        tokens >> x >> y >> ruk::enum_as_int(type) >> floor >> interpolated >> count;
        if (!TileDetail::IsCatalogueType(type))
            Refuse("tile type outside the catalogue");
        if (floor < Floor::NoFloor || floor > FileManagerDetail::MaxFloorType)
            Refuse("floor type out of range");
        // Throws std::out_of_range for a tile outside the map.
        Tile& tile = tilemap.At(static_cast<unsigned>(x), static_cast<unsigned>(y));
        // A negative coordinate becomes a huge unsigned one, -1 turning into 4294967295, which At
        // above has already refused.
        const TileCoord coord{static_cast<unsigned>(x), static_cast<unsigned>(y)};
        tile.SetType(type, TileInit::Initial);
        // Bounds the loop below before it runs; the tile's total is tested again afterwards, since
        // an earlier record may have added to it.
        RefuseBeyond(LevelLimits::WokenPerTile, count);
        const unsigned wokenBefore = tilemap.GetNbTriggeredEnemies(coord);
        for (unsigned i = 0; i < count; ++i)
        {
            int index = 0;
            tokens >> index;
            // Only enemies read before the tile can be named.
            if (index < 0 || static_cast<std::size_t>(index) >= loadedEnemies.size())
                Refuse("enemy index names no enemy");
            tilemap.AddTriggeredEnemy(coord, loadedEnemies[static_cast<std::size_t>(index)]);
        }
        // A tile read twice adds to what it wakes.
        const unsigned woken = tilemap.GetNbTriggeredEnemies(coord);
        RefuseBeyond(LevelLimits::WokenPerTile, woken);
        // Adds the real growth, not count: a tile that woke 2 enemies and now wakes 5 adds 3.
        wakeEntries += woken - wokenBefore;
        RefuseBeyond(LevelLimits::WakeEntries, wakeEntries);
        if (TileProperty* property = tile.GetAbstractProperty())
            property->Deserialize(tokens);
        if (!tilemap.HasValidProperty(coord))
            Refuse("invalid tile property");
        RefuseBeyond(tile);
        tilemap.SetInterpolated(coord, interpolated);
        if (floor != Floor::NoFloor)
            tilemap.AddFloor(coord, static_cast<Floor::FloorType>(floor));
    }
    tilemap.UpdateFloors();

    // The totals over the map: a tile read twice counts once, as it is.
    unsigned long special = 0;
    unsigned long blocks = 0;
    unsigned long targets = 0;
    for (unsigned x = 0; x < tilemap.GetWidth(); ++x)
        for (const Tile& tile : tilemap[x])
        {
            if (!LevelLimits::IsSpecialTile(tile))
                continue;
            ++special;
            blocks += LevelLimits::IsItemBlock(tile) ? 1 : 0;
            if (tile.Matches(TileCategory::Targeting))
                targets += tile.GetProperty<TargetProperty>().targets.size();
        }
    RefuseBeyond(LevelLimits::SpecialTiles, special);
    RefuseBeyond(LevelLimits::ItemBlocks, blocks);
    RefuseBeyond(LevelLimits::Targets, targets);
}

void FileManager::LoadLifts()
{
    ruk::token_container tokens;
    while (ReadRecord(tokens))
    {
        Lift::LiftType type = Lift::Static;
        int x = 0;
        int y = 0;
        tokens >> ruk::enum_as_int(type) >> x >> y;
        if (!IsValidLiftType(type))
            Refuse("lift kind out of range");
        if (!IsInsideMap(static_cast<float>(x), static_cast<float>(y)))
            Refuse("lift outside the map");
        RefuseBeyond(LevelLimits::Lifts, lifts.size() + 1);
        Lift lift(type, sf::Vector2i(x, y));
        // The rest of the record is pairs of steps with no count in front, so tokens are read
        // until none is left. Testing the bound inside the loop stops an overlong list early.
        while (!tokens.empty())
        {
            int stepX = 0;
            int stepY = 0;
            tokens >> stepX >> stepY;
            lift.AddWaypoint(sf::Vector2i(stepX, stepY));
            RefuseBeyond(LevelLimits::Waypoints, lift.GetNbWaypoints());
        }
        // Tested once the list is complete; only then is the lift copied into the level.
        if (!lift.HasValidWaypoints(tilemap.GetWidth(), tilemap.GetHeight()))
            Refuse("invalid lift waypoint");
        lifts.push_back(lift);
    }
}

void FileManager::LoadScenery(std::vector<Scenery>& sceneries)
{
    ruk::token_container tokens;
    while (ReadRecord(tokens))
    {
        Scenery::SceneryType type = Scenery::SceneryType();
        float x = 0.f;
        float y = 0.f;
        bool looksRight = false;
        tokens >> ruk::enum_as_int(type) >> x >> y >> looksRight;
        if (!IsValidSceneryType(type))
            Refuse("scenery kind out of range");
        if (!IsInsideMap(x, y))
            Refuse("scenery outside the map");
        // Both layers share one limit: with 10 sceneries in front and 5 behind, the next is tested
        // as number 16.
        RefuseBeyond(LevelLimits::Sceneries, foreground.size() + background.size() + 1);
        sceneries.emplace_back(type, sf::Vector2f(x, y), looksRight);
    }
}

void FileManager::LoadChecksum()
{
    ruk::token_container tokens;
    // Read without ReadRecord, since the stored value must not enter the checksum it is compared
    // with.
    if (!reader->readline(tokens))
        Refuse("empty checksum section");
    unsigned long stored = 0;
    tokens >> stored;
    checksumMatched = stored == runningChecksum;
    reader->ignore_rest();
}

void FileManager::SaveMap(short area, short level)
{
    try
    {
        WriteMap(GetFileName(area, level));
    }
    catch (const ResourceException& error)
    {
        // A failed save keeps the level in memory, unlike a failed load, so the work is still
        // there for another try.
        HandleInternalError(true);
        throw ResourceException(SaveError(area, level) + "\n   " + error.GetDescription(), "", true);
    }
    catch (const std::exception&)
    {
        HandleInternalError(true);
        throw ResourceException(SaveError(area, level), "", true);
    }
}

void FileManager::WriteMap(const std::string& path)
{
    writer.reset(new ruk::filewriter(CreateFormatter()));
    writer->open(path, "Quarn Levelfile (Version " + Version + ")");
    runningChecksum = startValue;
    SaveGeneralMapInfo();
    // LoadTiles looks enemies up by number, so they are written before the tiles; the checksum
    // comes last, when the other records have been hashed.
    SaveEnemies();
    SaveTiles();
    SaveLifts();
    // An empty layer writes no heading. The heading is written here because SaveScenery serves
    // both layers and cannot tell them apart.
    if (!foreground.empty())
    {
        writer->put_subtitle(sectionNames[ForegroundScenery]);
        SaveScenery(foreground);
    }
    if (!background.empty())
    {
        writer->put_subtitle(sectionNames[BackgroundScenery]);
        SaveScenery(background);
    }
    SaveChecksum();
    writer->close();
}

void FileManager::WriteRecord(ruk::token_container& tokens)
{
    Hash(runningChecksum, tokens);
    writer->writeline(tokens);
}

void FileManager::SaveGeneralMapInfo()
{
    writer->put_subtitle(sectionNames[General]);
    ruk::token_container tokens;
    tokens << tilemap.GetWidth() << tilemap.GetHeight() << landscape;
    WriteRecord(tokens);
}

void FileManager::SaveEnemies()
{
    if (enemies.empty())
        return;
    writer->put_subtitle(sectionNames[Enemies]);
    ruk::token_container tokens;
    for (const Enemy& enemy : enemies)
    {
        Enemy::EnemyType type = enemy.GetType();
        // Writes the centre where the enemy is now; LoadEnemies hands these two values to the
        // constructor as its position.
        tokens << ruk::enum_as_int(type) << enemy.GetMidX() << enemy.GetMidY() << enemy.LooksRight();
        WriteRecord(tokens);
    }
}

void FileManager::SaveTiles()
{
    writer->put_subtitle(sectionNames[Tiles]);
    // Numbers the enemies by their place in the list, starting at 0, which is the order in which
    // SaveEnemies wrote them and LoadEnemies will collect them.
    std::unordered_map<const Enemy*, unsigned> indices;
    unsigned next = 0;
    for (const Enemy& enemy : enemies)
        indices.emplace(&enemy, next++);

    ruk::token_container tokens;
    for (unsigned x = 0; x < tilemap.GetWidth(); ++x)
        for (unsigned y = 0; y < tilemap.GetHeight(); ++y)
        {
            const TileCoord coord{x, y};
            Tile& tile = tilemap[coord];
            Tile::TileType type = tile.GetType();
            // Empty and border tiles that wake nobody get no record; a loaded map keeps what
            // Tilemap::Create put there.
            if ((type == Tile::Empty || type == Tile::Border) && !tilemap.IsTriggeringEnemies(coord))
                continue;
            // A trigger can only name enemies of this level.
            std::vector<unsigned> woken;
            for (auto enemy = tilemap.GetTriggeredItr(coord); enemy.in_range(); ++enemy)
            {
                const auto found = indices.find(*enemy);
                if (found != indices.end())
                    woken.push_back(found->second);
            }
            // Sorting makes the record independent of the order in which the tilemap hands the
            // enemies out. Enemies 4 and 1 are written as the count 2, then 1 and 4.
            std::sort(woken.begin(), woken.end());
            const Floor* floor = tilemap.GetFloor(coord);
            const int floorType = floor ? static_cast<int>(floor->GetType()) : static_cast<int>(Floor::NoFloor);
            tokens << x << y << ruk::enum_as_int(type) << floorType << tilemap.IsInterpolated(coord)
                   << static_cast<unsigned>(woken.size());
            for (unsigned index : woken)
                tokens << index;
            if (const TileProperty* property = tile.GetAbstractProperty())
                property->Serialize(tokens);
            WriteRecord(tokens);
        }
}

void FileManager::SaveLifts()
{
    if (lifts.empty())
        return;
    writer->put_subtitle(sectionNames[Lifts]);
    ruk::token_container tokens;
    for (const Lift& lift : lifts)
    {
        Lift::LiftType type = lift.GetType();
        const sf::Vector2i origin = lift.GetOriginalPosition();
        tokens << ruk::enum_as_int(type) << origin.x << origin.y;
        for (auto step = lift.GetWaypointItr(); step.in_range(); ++step)
            tokens << step->x << step->y;
        WriteRecord(tokens);
    }
}

void FileManager::SaveScenery(const std::vector<Scenery>& sceneries)
{
    ruk::token_container tokens;
    for (const Scenery& scenery : sceneries)
    {
        Scenery::SceneryType type = scenery.GetType();
        const sf::Vector2f position = scenery.GetPosition();
        tokens << ruk::enum_as_int(type) << position.x << position.y << scenery.LooksRight();
        WriteRecord(tokens);
    }
}

void FileManager::SaveChecksum()
{
    writer->put_subtitle(sectionNames[Checksum]);
    ruk::token_container tokens;
    tokens << runningChecksum;
    // Bypasses WriteRecord, just as LoadChecksum bypasses ReadRecord, so the value covers only the
    // records before it.
    writer->writeline(tokens);
}

void FileManager::HandleInternalError(bool keepData)
{
    // Either can be null: the first load can fail in the archive before a reader exists, and
    // loading makes no writer.
    if (reader)
        reader->close();
    if (writer)
        writer->close();
    // Emptied along with the level, as its pointers lead to the enemies that ResetData destroys.
    loadedEnemies.clear();
    if (!keepData)
        ResetData();
}

void FileManager::ResetData()
{
    tilemap.Clear();
    enemies.clear();
    lifts.clear();
    foreground.clear();
    background.clear();
}
