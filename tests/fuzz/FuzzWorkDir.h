#pragma once

#include "../shell/ShellTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

// The game reads its record files from Data/ below the working directory, so
// the file readers' targets run in a folder of their own, made once per
// process. It lies in memory where the system offers that (saves are synced
// to the disk, which would slow every run down). The targets write their
// files with the shell tests' WriteText and catch log entries with their
// ErrorCapture, so none reaches the terminal. Since the working directory
// changes with the first input, corpus folders are given with absolute paths,
// as scripts/fuzz.sh does.
namespace fuzzwork
{
inline void EnterWorkDir()
{
    static const bool entered = [] {
        // scripts/fuzz.sh hands over a folder it removes afterwards; libFuzzer
        // often ends without running exit handlers.
        if (const char* given = std::getenv("QUARN_FUZZ_FILES"))
        {
            std::filesystem::create_directories(std::filesystem::path(given) / "Data");
            std::filesystem::current_path(given);
            return true;
        }
        const std::filesystem::path memory = "/dev/shm";
        const std::filesystem::path parent =
            std::filesystem::is_directory(memory) ? memory : std::filesystem::temp_directory_path();
        std::string pattern = (parent / "quarn-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        static const std::filesystem::path root = pattern;
        std::filesystem::create_directory(root / "Data");
        std::filesystem::current_path(root);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(root, ignored);
        });
        return true;
    }();
    (void)entered;
}
}
