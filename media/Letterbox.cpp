/*
 * Finds the largest centred viewport that keeps the picture's proportions.
 */
#include "media/Letterbox.h"

#include <algorithm>

namespace Letterbox
{
sf::FloatRect FitViewport(sf::Vector2u window, sf::Vector2u picture)
{
    if (window.x == 0 || window.y == 0 || picture.x == 0 || picture.y == 0 || window == picture)
        return sf::FloatRect(0.f, 0.f, 1.f, 1.f);
    // The tighter axis decides: 1024x768 in 1920x1080 scales by min(1.875, 1.406), giving width
    // 0.75, height 1 and left 0.125.
    const float scale = std::min(static_cast<float>(window.x) / static_cast<float>(picture.x),
                                 static_cast<float>(window.y) / static_cast<float>(picture.y));
    const float width = static_cast<float>(picture.x) * scale / static_cast<float>(window.x);
    const float height = static_cast<float>(picture.y) * scale / static_cast<float>(window.y);
    return sf::FloatRect((1.f - width) / 2.f, (1.f - height) / 2.f, width, height);
}
}
