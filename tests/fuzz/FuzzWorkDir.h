#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include <unistd.h>

// The game reads its record files from Data/ below the working directory, so
// the file readers' targets run in a folder of their own, made once per
// process. It lies in memory where the system offers that (saves are synced
// to the disk, which would slow every run down), and log entries are caught
// instead of reaching the terminal.
namespace fuzzwork
{
inline void EnterWorkDir()
{
    static const bool entered = [] {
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

inline void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Log entries of one run; the standard error stream is where they go.
class LogCapture
{
public:
    LogCapture() : saved(std::cerr.rdbuf(captured.rdbuf())) {}
    ~LogCapture() { std::cerr.rdbuf(saved); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool IsEmpty() const { return captured.str().empty(); }

private:
    std::ostringstream captured;
    std::streambuf* saved;
};
}
