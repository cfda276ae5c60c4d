/*
 * Turns a level source into a level file in fixed steps: parse, build the containers, write the
 * file, load it again, then draw the picture. Without an output folder the writing and loading are
 * skipped, so the level is still parsed and built but nothing is saved. A failure at any step ends
 * the run, and errors from the world classes or the file system are rethrown with the source's
 * name in front.
 */
#include "tools/levelc/LevelCompiler.h"

#include "tools/levelc/LevelBuilder.h"
#include "tools/levelc/LevelSource.h"
#include "tools/levelc/Schematic.h"
#include "world/FileManager.h"
#include "world/ResourceException.h"

#include <boost/filesystem.hpp>

#include <stdexcept>

namespace
{
// The level writer names its file relative to the working directory.
class WorkingDirectory
{
public:
    // The old directory is stored before the body changes it, so the destructor knows where to
    // return.
    explicit WorkingDirectory(const boost::filesystem::path& path) : previous(boost::filesystem::current_path())
    {
        boost::filesystem::current_path(path);
    }
    ~WorkingDirectory()
    {
        // The overload with an error code does not throw; a throw from here during unwinding would
        // end the program.
        boost::system::error_code ignored;
        boost::filesystem::current_path(previous, ignored);
    }
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

private:
    boost::filesystem::path previous;
};

void Save(LevelContents& level, const CompileRequest& request, const boost::filesystem::path& file)
{
    // The folder must exist before the working directory can move to the output folder. The file's
    // path is already absolute, so it keeps its meaning after the move.
    boost::filesystem::create_directories(file.parent_path());
    WorkingDirectory here(boost::filesystem::absolute(request.outputDir));
    FileManager writer(level.tilemap, level.enemies, level.lifts, level.foreground, level.background,
                       level.landscape);
    writer.SaveMap(request.area, request.level);
}

// Loads into containers that are then thrown away; what counts is whether the loader throws.
void ReadBack(const CompileRequest& request, const boost::filesystem::path& file)
{
    const std::string data = ReadRegularFile(file.string());
    LevelContents check;
    FileManager reader(check.tilemap, check.enemies, check.lifts, check.foreground, check.background,
                       check.landscape);
    reader.LoadMapFromMemory(request.area, request.level, data.data(), data.size());
}
} // namespace

std::string CompileLevel(const CompileRequest& request)
{
    try
    {
        const LevelSource source = ReadLevelSource(request.source);
        LevelContents level;
        BuildOptions options;
        options.playable = request.playable;
        BuildLevel(source, level, options);

        std::string written;
        if (!request.outputDir.empty())
        {
            const boost::filesystem::path file =
                boost::filesystem::absolute(request.outputDir) / FileManager::GetFileName(request.area, request.level);
            Save(level, request, file);
            ReadBack(request, file);
            written = file.string();
        }
        // The working directory is restored by now, so a relative picture path still starts from
        // the caller's directory.
        if (!request.picture.empty() && !DrawSchematic(level).saveToFile(request.picture))
            throw std::runtime_error("cannot write the picture " + request.picture);
        return written;
    }
    catch (const ResourceException& error)
    {
        throw std::runtime_error(request.source + ": " + error.GetDescription());
    }
    catch (const boost::filesystem::filesystem_error& error)
    {
        throw std::runtime_error(request.source + ": " + error.what());
    }
}
