#pragma once

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

namespace shelltest
{
// Runs a test in a fresh working directory holding an empty Data folder, as
// the game finds it on a first start; the old directory comes back afterwards.
class TempWorkDir
{
public:
    TempWorkDir() : previous(std::filesystem::current_path())
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quarn-shell-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("no temporary folder");
        root = pattern;
        std::filesystem::create_directory(root / "Data");
        std::filesystem::current_path(root);
    }
    ~TempWorkDir()
    {
        std::error_code ignored;
        std::filesystem::current_path(previous, ignored);
        std::filesystem::permissions(root / "Data", std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(root, ignored);
    }
    TempWorkDir(const TempWorkDir&) = delete;
    TempWorkDir& operator=(const TempWorkDir&) = delete;

private:
    std::filesystem::path previous;
    std::filesystem::path root;
};

// Collects what is written to the standard error stream, where log entries go.
class ErrorCapture
{
public:
    ErrorCapture() : saved(std::cerr.rdbuf(captured.rdbuf())) {}
    ~ErrorCapture() { std::cerr.rdbuf(saved); }
    ErrorCapture(const ErrorCapture&) = delete;
    ErrorCapture& operator=(const ErrorCapture&) = delete;

    std::string Text() const { return captured.str(); }
    void Clear() { captured.str(""); }

private:
    std::ostringstream captured;
    std::streambuf* saved;
};

inline bool Exists(const std::string& path)
{
    return std::filesystem::exists(path);
}

inline std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// How many log entries the text holds: each one begins with an empty line.
inline int CountEntries(const std::string& log)
{
    int entries = 0;
    for (std::string::size_type at = log.find("\n"); at != std::string::npos; at = log.find("\n", at + 1))
        if (at == 0 || log[at - 1] == '\n')
            ++entries;
    return entries;
}

// While it lives, no file of this process grows past the given size: the
// write that would (a full disk, as the writer sees it) fails instead.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(std::size_t bytes) : oldHandler(std::signal(SIGXFSZ, SIG_IGN))
    {
        getrlimit(RLIMIT_FSIZE, &oldLimit);
        rlimit limit = oldLimit;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &oldLimit);
        std::signal(SIGXFSZ, oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit oldLimit;
    void (*oldHandler)(int);
};
}
