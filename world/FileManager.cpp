#include "world/FileManager.h"

#include "world/RecordConventions.h"

std::string FileManager::GetFileName(short area, short level)
{
    return "Lvl/Level " + GetLevelName(area, level) + ".txt";
}
