#pragma once

// Whether a picture of the window shows a button at its place. A button is
// drawn at full opacity while the pointer is on it (otherwise its alpha
// follows the pointer's distance), so a check puts the pointer on it first;
// its opaque pixels then show as they are in the menu picture, over any level.

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Transform.hpp>

#include <cstdlib>
#include <functional>

namespace testsupport
{
// From a point of the button's view to a pixel of the window.
using ToPixel = std::function<sf::Vector2i(sf::Vector2f)>;

inline bool SameColour(sf::Color a, sf::Color b)
{
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) <= 60;
}

// The share of the picture's opaque pixels (every second one each way) that
// the window shows where the sprite puts them. A grown (hovered) picture is
// drawn with its pixels a little shifted, so a neighbouring pixel of the
// picture counts as well.
inline double ShownShare(const sf::Image& window, const sf::Image& picture, const sf::IntRect& cut,
                         const sf::Transform& placement, const ToPixel& toPixel)
{
    const sf::Vector2u size = window.getSize();
    const sf::Vector2u pictureSize = picture.getSize();
    unsigned counted = 0;
    unsigned shown = 0;
    for (int y = 1; y + 1 < cut.height; y += 2)
        for (int x = 1; x + 1 < cut.width; x += 2)
        {
            const unsigned u = static_cast<unsigned>(cut.left + x);
            const unsigned v = static_cast<unsigned>(cut.top + y);
            if (u + 1 >= pictureSize.x || v + 1 >= pictureSize.y || picture.getPixel(u, v).a < 255)
                continue;
            const sf::Vector2i pixel = toPixel(placement.transformPoint(x + 0.5f, y + 0.5f));
            if (pixel.x < 0 || pixel.y < 0 || pixel.x >= static_cast<int>(size.x) ||
                pixel.y >= static_cast<int>(size.y))
                continue;
            ++counted;
            const sf::Color seen = window.getPixel(static_cast<unsigned>(pixel.x), static_cast<unsigned>(pixel.y));
            bool match = false;
            for (int dy = -1; dy <= 1 && !match; ++dy)
                for (int dx = -1; dx <= 1 && !match; ++dx)
                    match = SameColour(seen, picture.getPixel(u + dx, v + dy));
            shown += match ? 1 : 0;
        }
    return counted == 0 ? 0.0 : static_cast<double>(shown) / counted;
}

inline double ShownShare(const sf::Image& window, const sf::Image& picture, const sf::Sprite& sprite,
                         const ToPixel& toPixel)
{
    return ShownShare(window, picture, sprite.getTextureRect(), sprite.getTransform(), toPixel);
}

// A button counts as shown when nearly all of its opaque pixels are. The
// buttons share their frame and ground, so another button at the same place
// still matches up to about 94 %; the level alone matches far less.
constexpr double ButtonShownShare = 0.98;
}
