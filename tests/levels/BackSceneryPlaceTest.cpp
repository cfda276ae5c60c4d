// A back scenery is written where it shows when the camera looks at it; the
// compiler stores the place that shows it there in its half-speed layer.
#include "tools/levelc/LevelBuilder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace
{
// A closed level of width by height tiles with a checkpoint and a flag on the
// floor, followed by the given statements.
std::string LevelText(unsigned width, unsigned height, const std::string& rest)
{
    std::string text = "landscape 0\nlegend . empty\nlegend # 100\nlegend C active-checkpoint\nlegend F flag\nmap\n";
    for (unsigned y = 0; y < height; ++y)
    {
        std::string row(width, y < 2 || y >= height - 3 ? '#' : '.');
        row[0] = row[1] = row[width - 1] = row[width - 2] = '#';
        if (y == height - 4)
        {
            row[2] = 'C';
            row[width - 3] = 'F';
        }
        text += row + "\n";
    }
    return text + "end\n" + rest;
}

LevelContents Build(const std::string& text, bool playable = true)
{
    std::istringstream input(text);
    LevelContents level;
    BuildOptions options;
    options.playable = playable;
    BuildLevel(ParseLevelSource(input, "test.qlv"), level, options);
    return level;
}

std::string Refusal(const std::string& text)
{
    try
    {
        Build(text);
    }
    catch (const LevelSourceError& error)
    {
        return error.what();
    }
    return "";
}
} // namespace

// A 60 by 30 level is 2160 by 1080 pixels, larger than the 1024 by 768 view.
TEST(BackSceneryPlaceTest, StoresThePlaceThatShowsWhereTheSourceSays)
{
    struct Case
    {
        const char* where;
        const char* place;
        sf::Vector2f shown;
        sf::Vector2f stored;
    };
    const Case cases[] = {
        // Near the origin the camera stays at 0,0: both layers line up.
        {"top left", "at 90px,90px", {90.f, 90.f}, {90.f, 90.f}},
        // Centred: camera 586,174, background view 293,87.
        {"middle", "at 1098px,558px", {1098.f, 558.f}, {1098.f - 293.f, 558.f - 87.f}},
        // At the far edges the camera stops at 1136,312 (level minus view).
        {"bottom right", "at 2106px,1026px", {2106.f, 1026.f}, {2106.f - 568.f, 1026.f - 156.f}},
        // Odd camera places round as the game's view offsets do: camera 1,1,
        // background view round(0.5) = 1, so nothing moves.
        {"rounding", "at 513px,385px", {513.f, 385.f}, {513.f, 385.f}},
        {"tile placement", "in 30,15", {1098.f, 558.f}, {1098.f - 293.f, 558.f - 87.f}},
    };
    for (const Case& c : cases)
    {
        const LevelContents level =
            Build(LevelText(60, 30, std::string("scenery back 3 ") + c.place + " left\nscenery front 3 " + c.place + "\n"));
        ASSERT_EQ(level.background.size(), 1u) << c.where;
        EXPECT_EQ(level.background[0].GetPosition(), c.stored) << c.where;
        EXPECT_FALSE(level.background[0].LooksRight()) << c.where;
        // The schematic draws it where it shows.
        ASSERT_EQ(level.backgroundShown.size(), 1u) << c.where;
        EXPECT_EQ(level.backgroundShown[0], c.shown) << c.where;
        // Front sceneries lie in the world's layer and keep their place.
        ASSERT_EQ(level.foreground.size(), 1u) << c.where;
        EXPECT_EQ(level.foreground[0].GetPosition(), c.shown) << c.where;
    }
}

TEST(BackSceneryPlaceTest, SmallLevelsAndDemoLevelsFollowTheirViews)
{
    // 60 by 15 tiles is 540 pixels high: the camera sits at 540 - 768 = -228,
    // the background view at -114, so the stored place is 114 pixels lower.
    const LevelContents low = Build(LevelText(60, 15, "scenery back 3 at 90px,100px\n"));
    EXPECT_EQ(low.background[0].GetPosition(), sf::Vector2f(90.f, 214.f));
    // Where that lands below the map the loader would refuse it: said at the source line.
    const std::string refusal = Refusal(LevelText(60, 15, "scenery back 3 at 90px,480px\n"));
    EXPECT_NE(refusal.find("test.qlv:23:"), std::string::npos) << refusal;
    EXPECT_NE(refusal.find("outside the map"), std::string::npos) << refusal;
    // A demo level is never scrolled: its view is centred on the level, here a
    // 30 by 25 tile level of 1080 by 900 pixels, the world view at 28,66 and
    // the background view at 14,33.
    const LevelContents demo = Build(LevelText(30, 25, "scenery back 3 at 90px,100px\nscenery back 3 at 1000px,800px\n"), false);
    ASSERT_EQ(demo.background.size(), 2u);
    EXPECT_EQ(demo.background[0].GetPosition(), sf::Vector2f(90.f - 14.f, 100.f - 33.f));
    EXPECT_EQ(demo.background[1].GetPosition(), sf::Vector2f(1000.f - 14.f, 800.f - 33.f));
}
