#include "shell/InputManager.h"

#include <gtest/gtest.h>

TEST(InputManagerTest, SpriteBoxIncludesItsEdges)
{
    // The texture rectangle alone gives the sprite its size, so no texture (and no display) is needed.
    sf::Sprite sprite;
    sprite.setTextureRect(sf::IntRect(0, 0, 40, 20));
    sprite.setPosition(100.f, 50.f);
    sprite.setOrigin(20.f, 10.f);
    // The box runs from (80, 40) to (120, 60).
    struct Case
    {
        sf::Vector2f point;
        bool inside;
    };
    const Case cases[] = {
        {{80.f, 40.f}, true},    {{120.f, 60.f}, true},   {{100.f, 50.f}, true},  {{79.9f, 50.f}, false},
        {{120.1f, 50.f}, false}, {{100.f, 39.9f}, false}, {{100.f, 60.1f}, false}, {{0.f, 0.f}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.inside, InputManagerDetail::IsPointOnSprite(c.point, sprite)) << c.point.x << ", " << c.point.y;

    // A scaled sprite keeps its corner at position minus origin and grows with its bounds.
    sprite.setScale(2.f, 2.f);
    EXPECT_TRUE(InputManagerDetail::IsPointOnSprite({160.f, 80.f}, sprite));
    EXPECT_FALSE(InputManagerDetail::IsPointOnSprite({160.1f, 80.f}, sprite));
}
