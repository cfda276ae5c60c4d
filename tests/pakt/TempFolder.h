/*
 * Gives tests a private folder on disk and moves whole files in and out of it as byte strings. A
 * folder object joins a file name to its root, and the resulting path goes to the helpers that
 * write, read or patch. They open files in binary mode, so line ends are not translated.
 */
#pragma once

#include <boost/filesystem.hpp>
#include <fstream>
#include <iterator>
#include <string>

// A fresh folder for one test, removed with everything in it afterwards.
class TempFolder
{
public:
    TempFolder() : root(boost::filesystem::temp_directory_path() / boost::filesystem::unique_path("pakt-%%%%-%%%%-%%%%"))
    {
        boost::filesystem::create_directories(root);
    }
    ~TempFolder()
    {
        // Taking an error_code keeps remove_all from throwing out of the destructor.
        boost::system::error_code ignored;
        boost::filesystem::remove_all(root, ignored);
    }
    // A copy would name the same folder, and the first of the two to go would remove it under the
    // other.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string operator/(const std::string& name) const { return (root / name).string(); }
    const boost::filesystem::path& Path() const { return root; }

private:
    boost::filesystem::path root;
};

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    const boost::filesystem::path parent = boost::filesystem::path(path).parent_path();
    // A bare file name has an empty parent, for which there is no folder to create.
    if (!parent.empty())
        boost::filesystem::create_directories(parent);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Overwrites bytes of an existing file in place.
inline void PatchBytes(const std::string& path, long offset, const std::string& bytes)
{
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(offset);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string LittleEndian(unsigned value)
{
    std::string bytes(4, '\0');
    // Lowest byte first: 0x01020304 becomes 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>(value >> (8 * i));
    return bytes;
}
