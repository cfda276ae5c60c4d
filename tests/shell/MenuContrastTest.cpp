// Every menu drawn over its demo level, as the game shows it: each text and
// each button must stand out from the level behind it, at every moment the
// test looks, so that no level edit can hide a menu behind lava, a coin or a
// wall. With QUARN_MENU_SHOTS set to a folder (an absolute path: each test
// runs in a folder of its own) the last frame of each menu and every frame
// with a hard-to-read element are saved there as PNG files; with
// QUARN_MENU_CONTRASTS set every measured contrast is printed.
#ifdef QUARN_TEST_DATA_DIR
#include "ManagerTestSupport.h"

#include "shell/Configurator.h"
#include "shell/CreditsMenu.h"
#include "shell/Game.h"
#include "shell/HighscoreMenu.h"
#include "shell/LevelSelection.h"
#include "shell/MainMenu.h"
#include "shell/MenuServices.h"
#include "shell/OptionMenu.h"
#include "shell/ProfileManager.h"
#include "shell/ProfileSelection.h"
#include "shell/Title.h"

#include <SFML/System/Sleep.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// Each element is measured twice: over its demo level, and over the plain
// menu colour, as the menus are meant to look. Over the level it must keep
// most of that contrast. The faintest elements (the half-transparent Quit,
// Clear and Cancel buttons) reach 1.37 over open air and fall to 1.03 to 1.15
// over earth, stone and lava; words over a wall or sprite lose more than half.
constexpr double KeptShare = 0.85;
// How far around an element its surroundings reach, in pixels.
constexpr int SurroundMargin = 4;
// The share of the surroundings that may come close to the element's colour
// (the rounded corners of a glyph's box, a single stray pixel).
constexpr double ToleratedShare = 0.03;
constexpr int StepsBetweenLooks = 37;
constexpr int Looks = 10;

struct Element
{
    std::string name;
    sf::FloatRect bounds; // in the coordinates of the view the menu draws in
};

using Elements = std::vector<Element>;

double Channel(sf::Uint8 value)
{
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Relative luminance, as readability guides define it.
double Luminance(sf::Color c)
{
    return 0.2126 * Channel(c.r) + 0.7152 * Channel(c.g) + 0.0722 * Channel(c.b);
}

double Contrast(double a, double b)
{
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

int Difference(sf::Color a, sf::Color b)
{
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

struct PixelBox
{
    int left, top, right, bottom; // right and bottom excluded
};

// What a reader sees of one element: its strongest pixels against the level
// behind and around it. level is the frame before the menu was drawn, menu the frame after.
double MeasureContrast(const sf::Image& level, const sf::Image& menu, const PixelBox& box)
{
    const int width = static_cast<int>(level.getSize().x);
    const int height = static_cast<int>(level.getSize().y);
    auto pixel = [](const sf::Image& image, int x, int y) {
        return image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
    };

    int strongest = 0;
    for (int y = std::max(box.top, 0); y < std::min(box.bottom, height); ++y)
        for (int x = std::max(box.left, 0); x < std::min(box.right, width); ++x)
            strongest = std::max(strongest, Difference(pixel(level, x, y), pixel(menu, x, y)));
    if (strongest == 0)
        return 1.0;

    std::vector<double> own;
    for (int y = std::max(box.top, 0); y < std::min(box.bottom, height); ++y)
        for (int x = std::max(box.left, 0); x < std::min(box.right, width); ++x)
            if (2 * Difference(pixel(level, x, y), pixel(menu, x, y)) >= strongest)
                own.push_back(Luminance(pixel(menu, x, y)));
    std::nth_element(own.begin(), own.begin() + own.size() / 2, own.end());
    const double foreground = own[own.size() / 2];

    std::vector<double> around;
    for (int y = std::max(box.top - SurroundMargin, 0); y < std::min(box.bottom + SurroundMargin, height); ++y)
        for (int x = std::max(box.left - SurroundMargin, 0); x < std::min(box.right + SurroundMargin, width); ++x)
            around.push_back(Contrast(foreground, Luminance(pixel(level, x, y))));
    const std::size_t tolerated = static_cast<std::size_t>(ToleratedShare * static_cast<double>(around.size()));
    std::nth_element(around.begin(), around.begin() + tolerated, around.end());
    return around[tolerated];
}

void Add(Elements& elements, const std::string& name, const sf::Text& text)
{
    elements.push_back({name + " \"" + text.getString().toAnsiString() + "\"", text.getGlobalBounds()});
}

void Add(Elements& elements, const std::string& name, const gwix::Button& button)
{
    elements.push_back({name, button.GetSprite().getGlobalBounds()});
}

// A text button is read as a whole, its label on its own bar.
void Add(Elements& elements, const std::string& name, const gwix::TextButton& button)
{
    sf::FloatRect bounds = button.GetLabel().getGlobalBounds();
    const sf::FloatRect bar = button.GetSprite().getGlobalBounds();
    if (bar.width > 0.f && bar.height > 0.f)
    {
        const float right = std::max(bounds.left + bounds.width, bar.left + bar.width);
        const float bottom = std::max(bounds.top + bounds.height, bar.top + bar.height);
        bounds.left = std::min(bounds.left, bar.left);
        bounds.top = std::min(bounds.top, bar.top);
        bounds.width = right - bounds.left;
        bounds.height = bottom - bounds.top;
    }
    elements.push_back({name + " \"" + button.GetString().toAnsiString() + "\"", bounds});
}

class MenuContrastTest : public shelltest::ManagerTest
{
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "no display";
        // The game's data as the build laid it out; what the game writes stays here.
        fs::create_directory("Data");
        for (const auto& entry : fs::directory_iterator(QUARN_TEST_DATA_DIR))
        {
            const std::string name = entry.path().filename().string();
            if (name != "Log.txt" && name != "Config.txt" && name != "Profiles.txt" && name != "Highscore.txt")
                fs::create_symlink(entry.path(), fs::path("Data") / name);
        }
        CreateManagers("menu contrast");
        configuration = std::make_unique<Configurator>();
        services = std::make_unique<ManagerMenuServices>(*input, *graphics, *audio, profiles);
        profiles.LoadProfiles();
        for (const char* name : {"Ann", "Bartholomew", "Cy", "Dora", "Eve"})
            profiles.CreateProfile(name);
        // A full highscore list: every profile enters its score.
        long score = 91000;
        for (unsigned short i = 0; i < 10; ++i, score -= 8500)
        {
            profiles.SelectProfile(i % 5);
            Player::PlayerState state = profiles.GetPlayerState();
            state.score = score;
            profiles.SetPlayerState(state);
            profiles.UpdateHighscores();
        }
        // The first profile has reached the last level, so every level button shows.
        profiles.SelectProfile(0);
        for (int level = 1; level < 12; ++level)
            profiles.GotoNextLevel();
        profiles.SetCampaign(true);
        profiles.LoadHighscores();
    }

    struct Frames
    {
        sf::Image behind, shown; // the level without and with the menu
        sf::Image plain, meant;  // the plain menu colour without and with the menu
    };

    // The menu over demo level of area 0, stepped together as the master steps
    // them; every few steps the frame is read before and after the menu is drawn.
    template <typename Menu>
    void Look(short level, Menu& menu, const std::string& heading, const std::function<Elements()>& elements)
    {
        Game demo(*configuration, true, Game::Services{*input, *graphics, *audio, profiles});
        sf::Vector2f centre;
        demo.LoadLevel(0, level, &centre);
        demo.SetupGraphicsAndAudio(true);
        demo.TriggerAllEnemies();
        graphics->CenterView(centre);
        // The heading, placed as the menu's own title, bobbing in step with it.
        Title twin(Title::Menu, heading, "", TitleDetail::MenuColour, services->GetFont(), services->GetMenuTexture(),
                   services->GetScreenWidth());

        // A first frame, as the master draws one before any look (the level
        // selection shows its buttons once a frame has seen the sounds loaded).
        demo.Output();
        menu.Output();
        for (int look = 1; look <= Looks; ++look)
        {
            for (int step = 0; step < StepsBetweenLooks; ++step)
            {
                demo.Input();
                menu.Input();
                twin.Update();
            }
            Frames frames;
            window.clear(sf::Color::Black);
            demo.Output();
            frames.behind = Frame();
            menu.Output();
            frames.shown = Frame();
            graphics->ClearBackground(Background::MenuColor);
            frames.plain = Frame();
            menu.Output();
            frames.meant = Frame();
            if (look == Looks)
                SaveShot(frames.shown, level, "");

            Elements all = elements();
            if (!heading.empty())
                Add(all, "heading", twin.GetHeading());
            const std::string when = "demo level " + std::to_string(level) + ", step " +
                                     std::to_string(look * StepsBetweenLooks);
            if (!AllReadable(all, frames, when))
                SaveShot(frames.shown, level, "-step" + std::to_string(look * StepsBetweenLooks));
        }
    }

    bool AllReadable(const Elements& elements, const Frames& frames, const std::string& when)
    {
        bool readable = true;
        for (const Element& element : elements)
        {
            const sf::Vector2i topLeft = window.mapCoordsToPixel({element.bounds.left, element.bounds.top});
            const sf::Vector2i bottomRight = window.mapCoordsToPixel(
                {element.bounds.left + element.bounds.width, element.bounds.top + element.bounds.height});
            const PixelBox box{topLeft.x, topLeft.y, bottomRight.x + 1, bottomRight.y + 1};
            const double contrast = MeasureContrast(frames.behind, frames.shown, box);
            const double intended = MeasureContrast(frames.plain, frames.meant, box);
            readable = readable && contrast >= KeptShare * intended;
            EXPECT_GE(contrast, KeptShare * intended) << when << ": " << element.name << " at " << box.left << ","
                                                      << box.top << " to " << box.right << "," << box.bottom;
            if (std::getenv("QUARN_MENU_CONTRASTS") != nullptr)
                std::printf("%s: %s [%d,%d - %d,%d]: %.2f of %.2f\n", when.c_str(), element.name.c_str(), box.left,
                            box.top, box.right, box.bottom, contrast, intended);
        }
        return readable;
    }

    // The frame the test looked at last, and every frame where an element was hard to read.
    void SaveShot(const sf::Image& frame, short level, const std::string& suffix)
    {
        const char* folder = std::getenv("QUARN_MENU_SHOTS");
        if (folder == nullptr)
            return;
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        frame.saveToFile((fs::path(folder) / ("demo" + std::to_string(level) + "-" + name + suffix + ".png")).string());
    }

    std::unique_ptr<Configurator> configuration;
    ProfileManager profiles;
    std::unique_ptr<ManagerMenuServices> services;
};
} // namespace

TEST_F(MenuContrastTest, MainMenu)
{
    MainMenu menu(*services);
    Look(1, menu, "", [&] {
        Elements elements;
        for (const auto& [type, button] : menu.GetButtons())
            Add(elements, "button " + std::to_string(type), button);
        return elements;
    });
}

TEST_F(MenuContrastTest, ProfileSelection)
{
    ProfileSelection menu(*services);
    Look(2, menu, "Profile selection", [&] {
        Elements elements;
        for (const gwix::Button& button : menu.GetFixedButtons())
            Add(elements, "button", button);
        for (const gwix::TextButton& button : menu.GetProfileButtons())
            Add(elements, "profile", button);
        return elements;
    });
}

TEST_F(MenuContrastTest, LevelSelection)
{
    audio->AsyncPreloadSounds();
    for (int wait = 0; wait < 600 && audio->GetPreloadProgress() < 1.f; ++wait)
        sf::sleep(sf::milliseconds(50));
    ASSERT_EQ(audio->GetPreloadProgress(), 1.f);
    LevelSelection menu(*services);
    Look(3, menu, "Level selection", [&] {
        Elements elements;
        Add(elements, "back", menu.GetBackButton());
        if (profiles.HasActiveCampaign())
            Add(elements, "resume", menu.GetResumeButton());
        for (const gwix::TextButton& button : menu.GetLevelButtons())
            Add(elements, "level", button);
        return elements;
    });
}

TEST_F(MenuContrastTest, Options)
{
    for (const bool inGame : {false, true})
    {
        OptionMenu menu(*services, *configuration, inGame);
        Look(4, menu, "Options", [&] {
            Elements elements;
            for (const sf::Text& label : menu.GetLabels())
                Add(elements, "label", label);
            for (const auto& row : menu.GetValueButtons())
                for (const gwix::TextButton& button : row)
                    Add(elements, "value", button);
            Add(elements, "cancel", menu.GetCancelButton());
            Add(elements, "accept", menu.GetAcceptButton());
            return elements;
        });
    }
}

TEST_F(MenuContrastTest, Highscores)
{
    HighscoreMenu menu(*services);
    ASSERT_FALSE(menu.GetNames().empty());
    Look(5, menu, "Highscore", [&] {
        Elements elements;
        for (std::size_t i = 0; i < menu.GetNames().size(); ++i)
        {
            Add(elements, "rank", menu.GetRanks()[i]);
            Add(elements, "name", menu.GetNames()[i]);
            Add(elements, "score", menu.GetScores()[i]);
        }
        Add(elements, "back", menu.GetBackButton());
        Add(elements, "clear", menu.GetClearButton());
        return elements;
    });
}

TEST_F(MenuContrastTest, Credits)
{
    CreditsMenu menu(*services);
    Look(6, menu, "Credits", [&] {
        Elements elements;
        for (const sf::Text& text : menu.GetTexts())
            if (!text.getString().isEmpty())
                Add(elements, "text", text);
        Add(elements, "back", menu.GetBackButton());
        return elements;
    });
}
#endif
