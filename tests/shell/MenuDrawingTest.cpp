// The menus drawn through the game's own managers into a window.
#include "shell/ErrorMenu.h"
#include "shell/MainMenu.h"
#include "shell/MenuServices.h"
#include "shell/VictoryMenu.h"

#include "ShellTestSupport.h"
#include "media/AudioManager.h"
#include "media/GraphicManager.h"
#include "media/LoadingInfo.h"
#include "media/ResourceManager.h"
#include "media/VolumeSettings.h"
#include "pakt/Archive.h"
#include "shell/InputManager.h"
#include "shell/ProfileManager.h"
#include "world/Globals.h"

#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace
{
namespace fs = std::filesystem;

const sf::Color PictureColor(40, 160, 220);

void Pack(const fs::path& archivePath, const std::vector<std::pair<std::string, fs::path>>& elements)
{
    pakt::Archive archive;
    archive.Create(archivePath.string(), ArchivePassword, true);
    for (const auto& [name, file] : elements)
        archive.AddFile(file.string(), name);
}

// One plain picture for every sheet, the system's font, and one short sound
// for every track and effect.
void MakeResources(const fs::path& data)
{
    const fs::path staging = data / "staging";
    fs::create_directories(staging);
    sf::Image image;
    image.create(640, 640, PictureColor);
    const fs::path picture = staging / "picture.png";
    ASSERT_TRUE(image.saveToFile(picture.string()));
    const fs::path shader = staging / "shader.frag";
    std::ofstream(shader) << "uniform sampler2D source;\nvoid main() { gl_FragColor = gl_Color; }\n";
    const fs::path font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    ASSERT_TRUE(fs::exists(font)) << "install fonts-dejavu-core";

    std::vector<std::pair<std::string, fs::path>> graphics = {{GetLoadingInfo(Font::Main).file, font}};
    for (int s = Shader::BilinearTile; s <= Shader::VerticalBlur; ++s)
        graphics.push_back({GetLoadingInfo(static_cast<Shader::Type>(s)).file, shader});
    for (unsigned i = 0; i < SourceImage::Count; ++i)
        graphics.push_back({GetLoadingInfo(static_cast<SourceImage::Type>(i)).file, picture});

    std::vector<sf::Int16> samples(22050 / 4, 0);
    sf::SoundBuffer buffer;
    ASSERT_TRUE(buffer.loadFromSamples(samples.data(), samples.size(), 1, 22050));
    const fs::path wav = staging / "sound.wav";
    ASSERT_TRUE(buffer.saveToFile(wav.string()));
    std::vector<std::pair<std::string, fs::path>> music, sounds;
    for (unsigned t = 0; t < Music::Count; ++t)
        music.push_back({GetLoadingInfo(static_cast<Music::Type>(t)).file, wav});
    for (unsigned s = 0; s < SoundFX::Count; ++s)
        sounds.push_back({GetLoadingInfo(static_cast<SoundFX::Type>(s)).file, wav});
    sounds.push_back({GetLoadingInfo(LoopedSoundFX::Jetpack).file, wav});
    sounds.push_back({GetLoadingInfo(LoopedSoundFX::Lava).file, wav});

    Pack(data / "Resources1.qrn", music);
    Pack(data / "Resources2.qrn", graphics);
    Pack(data / "Resources3.qrn", sounds);
}

class Volumes : public VolumeSettings
{
public:
    unsigned GetMusicVolumeIndex() const override { return 0; }
    unsigned GetSoundVolumeIndex() const override { return 0; }
};

class MenuDrawingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MakeResources(fs::current_path() / "Data"));
        resources = std::make_unique<ResourceManager>((fs::current_path() / "Data").string());
        window.create(sf::VideoMode(1024, 768), "menu tests", sf::Style::None);
        graphics = std::make_unique<GraphicManager>(*resources, window);
        audio = std::make_unique<AudioManager>(*resources, volumes);
        input = std::make_unique<InputManager>(window);
        services = std::make_unique<ManagerMenuServices>(*input, *graphics, *audio, profiles);
        graphics->ResetView();
    }

    void TearDown() override
    {
        if (audio)
            audio->StopMusic(true);
    }

    sf::Image Frame()
    {
        sf::Texture texture;
        EXPECT_TRUE(texture.create(window.getSize().x, window.getSize().y));
        texture.update(window);
        return texture.copyToImage();
    }

    shelltest::TempWorkDir folder;
    shelltest::ErrorCapture log;
    Volumes volumes;
    std::unique_ptr<ResourceManager> resources;
    sf::RenderWindow window;
    std::unique_ptr<GraphicManager> graphics;
    std::unique_ptr<AudioManager> audio;
    std::unique_ptr<InputManager> input;
    ProfileManager profiles;
    std::unique_ptr<ManagerMenuServices> services;
};

bool IsPictureColour(sf::Color c)
{
    // The buttons glow with an alpha of their own over the black frame.
    return c != sf::Color::Black && c.r * 160 <= c.g * 40 + 160 && c.b >= c.g;
}
}

TEST_F(MenuDrawingTest, MainMenuDrawsItsButtonsAndSign)
{
    MainMenu menu(*services);
    window.clear(sf::Color::Black);
    menu.Output();
    const sf::Image frame = Frame();
    EXPECT_TRUE(IsPictureColour(frame.getPixel(522, 360))) << "play";
    EXPECT_TRUE(IsPictureColour(frame.getPixel(324, 306))) << "credits";
    EXPECT_TRUE(IsPictureColour(frame.getPixel(300, 760))) << "quit";
    EXPECT_TRUE(IsPictureColour(frame.getPixel(512, 180))) << "sign";
    EXPECT_EQ(frame.getPixel(1000, 40), sf::Color::Black);
    EXPECT_EQ(frame.getPixel(522, 300), sf::Color::Black);
}

TEST_F(MenuDrawingTest, PressesAreMappedThroughTheCurrentView)
{
    graphics->CenterView(sf::Vector2f(2000.f, 1000.f));
    EXPECT_EQ(services->GetMousePosition(512, 384), window.mapPixelToCoords(sf::Vector2i(512, 384)));
    EXPECT_EQ(services->GetScreenWidth(), 1024u);
    EXPECT_EQ(&services->GetMenuTexture(), &graphics->GetTexture(SourceImage::Menu));
}

TEST_F(MenuDrawingTest, ErrorScreenDrawsOnTheMenuColourInScreenCoordinates)
{
    graphics->CenterView(sf::Vector2f(3000.f, 3000.f));
    ErrorMenu error(*services, false, "Something broke");
    EXPECT_EQ(window.getView().getCenter(), sf::Vector2f(512.f, 384.f));
    window.clear(sf::Color::Black);
    error.Output();
    const sf::Image frame = Frame();
    graphics->ClearBackground(Background::MenuColor);
    const sf::Color menuColour = Frame().getPixel(0, 0);
    EXPECT_EQ(frame.getPixel(2, 2), menuColour);
    EXPECT_NE(frame.getPixel(522, 360), menuColour);
}

TEST_F(MenuDrawingTest, VictoryMusicPlaysUntilTheScreenGoes)
{
    profiles.LoadProfiles();
    profiles.CreateProfile("Ann");
    profiles.SelectProfile(0);
    {
        VictoryMenu victory(*services, resources->GetBigTexture(SourceImage::Victory));
        EXPECT_EQ(audio->GetMusicState(), AudioManager::PlayingTheme);
        window.clear(sf::Color::Black);
        victory.Output();
        EXPECT_TRUE(IsPictureColour(Frame().getPixel(20, 600)));
    }
    EXPECT_EQ(audio->GetMusicState(), AudioManager::Stopped);
    // Stopping again, as after a quit, must not throw.
    EXPECT_NO_THROW(services->StopMusic());
}
