// The menus drawn through the game's own managers into a window.
#include "shell/ErrorMenu.h"
#include "shell/MainMenu.h"
#include "shell/MenuServices.h"
#include "shell/VictoryMenu.h"

#include "ManagerTestSupport.h"
#include "shell/ProfileManager.h"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// Red is a quarter of green here and blue is the strongest channel; IsPictureColour tests for
// these two relations.
const sf::Color PictureColor(40, 160, 220);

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
    const fs::path wav = staging / "sound.wav";
    // The integer division gives 5512 samples, each zero, so the sound is silent.
    ASSERT_NO_FATAL_FAILURE(shelltest::WriteSound(wav, std::vector<sf::Int16>(22050 / 4, 0)));
    shelltest::PackResources(data, {picture, shader, shader, wav});
}

// services is built from the managers of the base class and from profiles. Being declared last, it
// is destroyed first, while those still exist.
class MenuDrawingTest : public shelltest::ManagerTest
{
protected:
    void SetUp() override
    {
        // A failed ASSERT inside MakeResources only leaves that function, so this macro is what
        // ends SetUp before any manager is created.
        ASSERT_NO_FATAL_FAILURE(MakeResources(fs::current_path() / "Data"));
        CreateManagers("menu tests");
        services = std::make_unique<ManagerMenuServices>(*input, *graphics, *audio, profiles);
        graphics->ResetView();
    }

    shelltest::ErrorCapture log;
    ProfileManager profiles;
    std::unique_ptr<ManagerMenuServices> services;
};

// Accepts the picture colour at reduced strength too: blending (40, 160, 220) over black scales
// the channels alike. The added 160 allows red one step of rounding. At half strength, (20, 80,
// 110) gives 3200 <= 3360; red 21 still passes with 3360, while red 22 gives 3520 and fails.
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
    // The view is moved away first, so that a mapping that merely handed back the pixel (512, 384)
    // would not match the window's answer.
    graphics->CenterView(sf::Vector2f(2000.f, 1000.f));
    EXPECT_EQ(services->GetMousePosition(512, 384), window.mapPixelToCoords(sf::Vector2i(512, 384)));
    EXPECT_EQ(services->GetScreenWidth(), 1024u);
    EXPECT_EQ(&services->GetMenuTexture(), &graphics->GetTexture(SourceImage::Menu));
}

TEST_F(MenuDrawingTest, ErrorScreenDrawsOnTheMenuColourInScreenCoordinates)
{
    // With the view far off, the centre check below shows that the constructor itself brings it
    // back, before Output is called.
    graphics->CenterView(sf::Vector2f(3000.f, 3000.f));
    ErrorMenu error(*services, false, "Something broke");
    EXPECT_EQ(window.getView().getCenter(), sf::Vector2f(512.f, 384.f));
    window.clear(sf::Color::Black);
    error.Output();
    const sf::Image frame = Frame();
    // frame is already a copy, so clearing the window now yields the reference colour without
    // touching what the menu drew.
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
        // The inner block bounds the menu's life: the music plays once it is constructed and has
        // stopped when its destructor has run.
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
