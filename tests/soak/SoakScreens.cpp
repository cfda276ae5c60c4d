// What the soak sees of the game's screens. "picture FILE" writes the menu
// picture of the game's archives (in Data/ of the working folder) to FILE;
// "check PICTURE SHOT X Y BUTTON" tells whether the window's picture SHOT
// shows the named menu button, with the pointer on it, centred at pixel (X, Y):
// it prints the share of the button's picture that is there and ends with 0
// when that is enough, 1 when not, 2 on a wrong call.
#include "media/ResourceIdentifiers.h"
#include "media/ResourceManager.h"
#include "shell/Buttons.h"

#include "support/ScreenCheck.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <map>
#include <string>

namespace
{
const std::map<std::string, Buttons::Type> ButtonNames = {
    {"Play", Buttons::Play},
    {"Credits", Buttons::Credits},
    {"Options", Buttons::Options},
    {"Highscore", Buttons::Highscore},
    {"Quit", Buttons::Quit},
    {"NewProfile", Buttons::NewProfile},
    {"DeleteProfile", Buttons::DeleteProfile},
    {"Resume", Buttons::Resume},
    {"Confirm", Buttons::Confirm},
    {"Cancel", Buttons::Cancel},
    {"LeaveLevel", Buttons::LeaveLevel},
    {"Back", Buttons::Back},
    {"Accept", Buttons::Accept},
};

// How far from the soak's point, in pixels each way, the button's centre is looked for.
constexpr int SearchReach = 24;

int WritePicture(const std::string& file)
{
    ResourceManager resources;
    return resources.GetTexture(SourceImage::Menu).copyToImage().saveToFile(file) ? 0 : 2;
}

int Check(const std::string& pictureFile, const std::string& shotFile, float x, float y, const std::string& name)
{
    const auto found = ButtonNames.find(name);
    sf::Image picture;
    sf::Image shot;
    if (found == ButtonNames.end() || !picture.loadFromFile(pictureFile) || !shot.loadFromFile(shotFile))
        return 2;
    // Placed as the game places a button under the pointer: by its centre,
    // grown; the soak's pixels are those of the window. The soak's point lies
    // on the button but not always at its centre (each menu's demo level
    // shifts the view a little), so the best place near it counts.
    const sf::IntRect cut = GetButtonRect(found->second);
    const auto toPixel = [](sf::Vector2f point) {
        return sf::Vector2i(static_cast<int>(point.x), static_cast<int>(point.y));
    };
    double share = 0.0;
    for (int dy = -SearchReach; dy <= SearchReach; ++dy)
        for (int dx = -SearchReach; dx <= SearchReach; ++dx)
        {
            sf::Transform placement;
            placement.translate(x + dx, y + dy)
                .scale(gwix::ButtonDetail::HoverScale, gwix::ButtonDetail::HoverScale)
                .translate(-cut.width / 2.f, -cut.height / 2.f);
            share = std::max(share, testsupport::ShownShare(shot, picture, cut, placement, toPixel));
        }
    std::printf("%.0f %% of %s\n", share * 100.0, name.c_str());
    return share >= testsupport::ButtonShownShare ? 0 : 1;
}
}

int main(int argc, char** argv)
{
    try
    {
        const std::string mode = argc > 1 ? argv[1] : "";
        if (mode == "picture" && argc == 3)
            return WritePicture(argv[2]);
        if (mode == "check" && argc == 7)
            return Check(argv[2], argv[3], std::strtof(argv[4], nullptr), std::strtof(argv[5], nullptr), argv[6]);
        std::cerr << "usage: soak_screens picture FILE | check PICTURE SHOT X Y BUTTON\n";
        return 2;
    }
    catch (const std::exception& error)
    {
        std::cerr << "soak_screens: " << error.what() << "\n";
        return 2;
    }
    catch (...)
    {
        std::cerr << "soak_screens: the menu picture cannot be read\n";
        return 2;
    }
}
