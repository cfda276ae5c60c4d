/*
 * Gives a test a path of its own, with the process id in the name so that parallel runs don't
 * collide, and deletes whatever lies there before and after use.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

// A file in the test's temporary folder, removed again when the test ends.
class TempFile
{
public:
    explicit TempFile(const std::string& name)
        : path(::testing::TempDir() + "ruk_" + std::to_string(::getpid()) + "_" + name)
    {
        std::remove(path.c_str());
    }
    ~TempFile() { std::remove(path.c_str()); }
    // A copy would delete the file while the original still refers to it.
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const std::string& Path() const { return path; }

    void Write(const std::string& bytes) const
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    std::string Read() const
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::string path;
};
