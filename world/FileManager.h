#pragma once

#include "world/Floor.h"
#include "world/LevelLimits.h"

#include <SFML/System/NonCopyable.hpp>

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace ruk
{
class filewriter;
class memoryreader;
class token_container;
}

class Enemy;
class Lift;
class Scenery;
class Tilemap;

namespace FileManagerDetail
{
// Largest level element read from the archive; real levels stay far below it.
constexpr long MaxLevelSize = 16L * 1024 * 1024;
// Floor types are rows of the floor texture; a type without a row would be
// cut from outside the picture.
constexpr int MaxFloorType = FloorDetail::NbFloorTypes - 1;
// Start of the running checksum of level files. Its only job is to differ from
// what an editor of a file could guess.
constexpr unsigned long ChecksumStart = 0x51A7E1C0FFEE2015UL;
} // namespace FileManagerDetail

// Reads one level of the level archive into the containers of the level being
// played, and writes those containers out as a level file. The file is guarded
// by a running checksum, and every number read from it is checked before the
// world uses it: a damaged or edited level fails to load, it never reaches play.
class FileManager : private sf::NonCopyable
{
public:
    FileManager(Tilemap& tilemap, std::list<Enemy>& enemies, std::vector<Lift>& lifts,
                std::vector<Scenery>& foreground, std::vector<Scenery>& background, short& landscape);
    ~FileManager();

    // Fills the containers from the level's element of "Data/Levels.qrn".
    // Throws ResourceException; the containers are then empty.
    void LoadMap(short area, short level);
    // The same from the bytes of a level file already in memory.
    void LoadMapFromMemory(short area, short level, const char* data, std::size_t size);
    // Writes the containers to GetFileName(area, level), relative to the working
    // directory. Throws ResourceException; the containers are kept.
    void SaveMap(short area, short level);

    // "Lvl/Level " + area-level + ".txt": the element name in the level
    // archive and the path of a saved level.
    static std::string GetFileName(short area, short level);

private:
    void ParseMap(const char* data, std::size_t size);
    void LoadGeneralMapInfo();
    void LoadEnemies();
    void LoadTiles();
    void LoadLifts();
    void LoadScenery(std::vector<Scenery>& sceneries);
    void LoadChecksum();
    bool ReadRecord(ruk::token_container& tokens);

    void WriteMap(const std::string& path);
    void SaveGeneralMapInfo();
    void SaveEnemies();
    void SaveTiles();
    void SaveLifts();
    void SaveScenery(const std::vector<Scenery>& sceneries);
    void SaveChecksum();
    void WriteRecord(ruk::token_container& tokens);

    bool IsInsideMap(float x, float y) const;
    void HandleInternalError(bool keepData);
    void ResetData();

    const std::vector<std::string> sectionNames;
    // Made anew for every load, so its buffer holds exactly the one level.
    std::unique_ptr<ruk::memoryreader> reader;
    std::unique_ptr<ruk::filewriter> writer;

    Tilemap& tilemap;
    std::list<Enemy>& enemies;
    std::vector<Lift>& lifts;
    std::vector<Scenery>& foreground;
    std::vector<Scenery>& background;
    short& landscape;

    const unsigned long startValue;
    unsigned long runningChecksum;
    bool checksumMatched;
    // Enemies read so far, by their index in the file.
    std::vector<Enemy*> loadedEnemies;
    bool generalRead;
    // Tile and enemy pairs of the wake table read so far.
    unsigned long wakeEntries;
};
