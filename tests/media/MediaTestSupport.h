#pragma once

#include "support/SfmlPrinters.h"
#include "support/TestFont.h"

#include "pakt/Archive.h"
#include "pakt/TempFolder.h"
#include "world/Globals.h"

#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/System/InputStream.hpp>
#include <atomic>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace mediatest
{
using Elements = std::vector<std::pair<std::string, std::string>>;

// Packs the elements (name, bytes) into an archive at path.
inline void MakeArchive(const TempFolder& folder, const std::string& path, const std::string& password,
                        const Elements& elements)
{
    boost::filesystem::create_directories(boost::filesystem::path(path).parent_path());
    pakt::Archive archive;
    archive.Create(path, password, true);
    int n = 0;
    for (const auto& element : elements)
    {
        const std::string source = folder / ("src/" + std::to_string(n++) + ".bin");
        WriteBytes(source, element.second);
        archive.AddFile(source, element.first);
    }
}

// The bytes of a file in a format SFML writes, chosen by the extension.
template <typename Writer>
std::string BytesOf(const TempFolder& folder, const std::string& extension, Writer write)
{
    const std::string path = folder / ("made" + extension);
    EXPECT_TRUE(write(path)) << "could not write " << path;
    return ReadBytes(path);
}

inline std::string PngBytes(const TempFolder& folder, unsigned width, unsigned height, sf::Color color)
{
    sf::Image image;
    image.create(width, height, color);
    return BytesOf(folder, ".png", [&](const std::string& path) { return image.saveToFile(path); });
}

// A sine tone of the given length, in the format of the extension (".wav", ".ogg").
inline std::string ToneBytes(const TempFolder& folder, float seconds, unsigned channels, const std::string& extension)
{
    const unsigned rate = 22050;
    const std::size_t frames = static_cast<std::size_t>(seconds * rate);
    std::vector<sf::Int16> samples(frames * channels);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<sf::Int16>(8000 * std::sin(static_cast<double>(i / channels) * 0.05));
    sf::SoundBuffer buffer;
    EXPECT_TRUE(buffer.loadFromSamples(samples.data(), samples.size(), channels, rate));
    return BytesOf(folder, extension, [&](const std::string& path) { return buffer.saveToFile(path); });
}

// A mono sine tone of the given length.
inline std::string WavBytes(const TempFolder& folder, float seconds, unsigned channels = 1)
{
    return ToneBytes(folder, seconds, channels, ".wav");
}

inline std::string FontBytes()
{
    const std::string bytes = ReadBytes(testsupport::TestFontPath);
    EXPECT_FALSE(bytes.empty()) << "DejaVuSans.ttf missing: install fonts-dejavu-core";
    return bytes;
}

inline const char* FragmentShader()
{
    return "uniform sampler2D texture;\n"
           "void main() { gl_FragColor = texture2D(texture, gl_TexCoord[0].xy) * gl_Color; }\n";
}

// Reads each stream whole, from its start, over and over, both on threads of
// their own at the same time, as two music tracks stream on SFML's threads.
// True when every read delivered the stream's own bytes. Without a lock around
// the archive's shared file this may as well crash: callers run it in a child
// process (EXPECT_EXIT), so that the test fails by its name either way.
inline bool ReadTogether(sf::InputStream& first, const std::string& firstBytes, sf::InputStream& second,
                         const std::string& secondBytes)
{
    std::atomic<bool> go{false};
    auto readAll = [&go](sf::InputStream* stream, const std::string* expected, bool* same) {
        while (!go)
            std::this_thread::yield();
        *same = true;
        for (int round = 0; round < 40 && *same; ++round)
        {
            std::string got;
            char chunk[1000];
            stream->seek(0);
            for (sf::Int64 n; (n = stream->read(chunk, sizeof chunk)) > 0;)
                got.append(chunk, static_cast<std::size_t>(n));
            *same = got == *expected;
        }
    };
    bool firstSame = false, secondSame = false;
    std::thread one(readAll, &first, &firstBytes, &firstSame), two(readAll, &second, &secondBytes, &secondSame);
    go = true;
    one.join();
    two.join();
    return firstSame && secondSame;
}
}
