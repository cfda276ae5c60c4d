// The archives that the build lays out in Data/: every resource of the
// loading table loads through the resource manager as the game asks for it.
// Only built with the data.
#ifdef QUARN_TEST_DATA_DIR

#include "media/LoadingInfo.h"
#include "media/ResourceManager.h"
#include "mirel/BigTexture.h"
#include "world/Globals.h"
#include "world/ResourceException.h"

#include <SFML/Audio/Music.hpp>
#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
const std::string DataFolder = QUARN_TEST_DATA_DIR;

// Whether the graphics archive holds elements under the prefix. The game
// cannot run without its pictures and shaders: an archive that lacks them is
// a broken data build, not something to skip.
bool GraphicsArchiveHolds(const std::string& prefix)
{
    // Opened apart from the fixture's resource manager, so the names are read straight from the
    // archive.
    pakt::Archive archive;
    archive.Open(DataFolder + "/Resources2.qrn", ArchivePassword);
    return !archive.GetElement(prefix).GetNames().empty();
}

// A loading error becomes a non-fatal failure that names the resource, so the loops below go on
// and report every broken file in one run. Other exceptions are not caught and end the test.
template <typename Action>
void ExpectLoads(const std::string& what, Action action)
{
    try
    {
        action();
    }
    catch (const ResourceException& error)
    {
        ADD_FAILURE() << what << ": " << error.GetDescription() << " (" << error.GetAdditionalInfo() << ")";
    }
}

class ShippedData : public ::testing::Test
{
protected:
    // Each test opens the archives anew, so nothing cached by one test can hide a loading error in
    // another.
    ResourceManager resources{DataFolder};
};
}

TEST_F(ShippedData, FontLoads)
{
    ExpectLoads("font", [&] { EXPECT_GT(resources.GetFont().getGlyph('Q', 24, false).advance, 0.f); });
}

TEST_F(ShippedData, EverySoundEffectLoads)
{
    for (unsigned s = 0; s < SoundFX::Count; ++s)
        ExpectLoads(GetLoadingInfo(static_cast<SoundFX::Type>(s)).file, [&] {
            EXPECT_GT(resources.GetSoundBuffer(static_cast<SoundFX::Type>(s)).getSampleCount(), 0u);
        });
    // The looped effects are numbered from First, not from zero, so the bounds are shifted by it.
    for (unsigned s = LoopedSoundFX::First; s < LoopedSoundFX::First + LoopedSoundFX::Count; ++s)
        ExpectLoads(GetLoadingInfo(static_cast<LoopedSoundFX::Type>(s)).file, [&] {
            EXPECT_GT(resources.GetSoundBuffer(static_cast<LoopedSoundFX::Type>(s)).getSampleCount(), 0u);
        });
}

TEST_F(ShippedData, EveryMusicTrackOpens)
{
    for (unsigned t = 0; t < Music::Count; ++t)
        ExpectLoads(GetLoadingInfo(static_cast<Music::Type>(t)).file, [&] {
            EXPECT_GT(resources.GetMusic(static_cast<Music::Type>(t)).getDuration().asSeconds(), 1.f);
        });
}

TEST_F(ShippedData, EveryPictureLoads)
{
    // ASSERT ends the test here, so an archive without pictures gives one clear failure instead of
    // one for each image.
    ASSERT_TRUE(GraphicsArchiveHolds("Gfx/")) << "the graphics archive holds no pictures";
    for (unsigned i = 0; i < SourceImage::Count; ++i)
    {
        const auto image = static_cast<SourceImage::Type>(i);
        ExpectLoads(GetLoadingInfo(image).file, [&] {
            const sf::Texture& texture = resources.GetTexture(image);
            EXPECT_GT(texture.getSize().x, 0u);
            // The flag in the loading table must have reached the texture, not just the pixels.
            EXPECT_EQ(texture.isSmooth(), GetLoadingInfo(image).smooth);
        });
    }
    // Big textures are cached apart from plain ones, so this loads the picture again by the other
    // path, although the loop already asked for it.
    ExpectLoads("victory as a big texture",
                [&] { EXPECT_GT(resources.GetBigTexture(SourceImage::Victory).getSize().x, 0u); });
}

TEST_F(ShippedData, ShadersCompileWhereSupported)
{
    // Checked before the skip, so missing shaders fail the test even on a display without shader
    // support.
    ASSERT_TRUE(GraphicsArchiveHolds("Shader/")) << "the graphics archive holds no shaders";
    if (!sf::Shader::isAvailable())
        GTEST_SKIP() << "no shader support on this display";
    std::vector<std::string> log;
    // TryLoadShaders reports a failure by its result and the log rather than by an exception, so
    // the logger must be set before the call.
    resources.SetLogger([&](const std::string& line) { log.push_back(line); });
    EXPECT_TRUE(resources.TryLoadShaders());
    // The message is built only when the check fails, and then the log has a first line to show.
    EXPECT_TRUE(log.empty()) << log.front();
}

#endif
