/*
 * Packs a few given files into the three resource archives and sets the game's managers up on a
 * real window. PackResources lists its entries under the names GetLoadingInfo reports, and Pack
 * writes each list into one archive. The Data folder must be filled before CreateManagers runs;
 * Frame can read the window only after that.
 */
#include "ManagerTestSupport.h"

#include "support/TestFont.h"

#include "media/LoadingInfo.h"
#include "media/ResourceIdentifiers.h"
#include "pakt/Archive.h"
#include "world/Globals.h"

#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Window/VideoMode.hpp>
#include <SFML/Window/WindowStyle.hpp>

namespace fs = std::filesystem;

namespace shelltest
{
void Pack(const fs::path& archivePath, const std::string& password, const Elements& elements)
{
    pakt::Archive archive;
    archive.Create(archivePath.string(), password, true);
    for (const auto& [name, file] : elements)
        archive.AddFile(file.string(), name);
}

void PackResources(const fs::path& data, const ResourceFiles& files)
{
    const fs::path font = testsupport::TestFontPath;
    // ASSERT_TRUE leaves only this function: without the font no archive is written, and the
    // caller runs on unless it checks for the failure.
    ASSERT_TRUE(fs::exists(font)) << "install fonts-dejavu-core";

    Elements graphics = {{GetLoadingInfo(Font::Main).file, font}};
    graphics.push_back({GetLoadingInfo(Shader::BilinearTile).file, files.tileShader});
    graphics.push_back({GetLoadingInfo(Shader::HorizontalBlur).file, files.blurShader});
    graphics.push_back({GetLoadingInfo(Shader::VerticalBlur).file, files.blurShader});
    // The cast relies on enumerators running from 0 to Count - 1 without gaps.
    for (unsigned i = 0; i < SourceImage::Count; ++i)
        graphics.push_back({GetLoadingInfo(static_cast<SourceImage::Type>(i)).file, files.picture});

    Elements music;
    for (unsigned t = 0; t < Music::Count; ++t)
        music.push_back({GetLoadingInfo(static_cast<Music::Type>(t)).file, files.sound});
    Elements sounds;
    for (unsigned s = 0; s < SoundFX::Count; ++s)
        sounds.push_back({GetLoadingInfo(static_cast<SoundFX::Type>(s)).file, files.sound});
    // Looped effects are listed by hand, so a further one needs its own line.
    sounds.push_back({GetLoadingInfo(LoopedSoundFX::Jetpack).file, files.sound});
    sounds.push_back({GetLoadingInfo(LoopedSoundFX::Lava).file, files.sound});

    Pack(data / "Resources1.qrn", ArchivePassword, music);
    Pack(data / "Resources2.qrn", ArchivePassword, graphics);
    Pack(data / "Resources3.qrn", ArchivePassword, sounds);
}

void WriteSound(const fs::path& file, const std::vector<sf::Int16>& samples)
{
    sf::SoundBuffer buffer;
    // One channel at 22050 samples a second: 11025 samples last half a second.
    ASSERT_TRUE(buffer.loadFromSamples(samples.data(), samples.size(), 1, 22050));
    ASSERT_TRUE(buffer.saveToFile(file.string()));
}

void ManagerTest::CreateManagers(const std::string& windowTitle)
{
    // The path is fixed from the current folder, so the test must already have entered its own.
    resources = std::make_unique<ResourceManager>((fs::current_path() / "Data").string());
    window.create(sf::VideoMode(1024, 768), windowTitle, sf::Style::None);
    graphics = std::make_unique<GraphicManager>(*resources, window);
    audio = std::make_unique<AudioManager>(*resources, volumes);
    input = std::make_unique<InputManager>(window);
}

void ManagerTest::TearDown()
{
    // TearDown also runs after a skipped or failed SetUp, when audio may still be null.
    if (audio)
        audio->StopMusic(true);
}

sf::Image ManagerTest::Frame()
{
    sf::Texture texture;
    // The texture takes the window's size because update copies the window's whole contents into
    // it.
    EXPECT_TRUE(texture.create(window.getSize().x, window.getSize().y));
    texture.update(window);
    return texture.copyToImage();
}
} // namespace shelltest
