#pragma once

#include "world/Object.h"

#include <SFML/System/Vector2.hpp>

// The background scenery layer scrolls at this fraction of the world's speed;
// wafting in that layer is scaled alike so it matches the parallax.
inline constexpr float BackgroundSceneryParallaxFactor = 0.5f;

namespace SceneryDetail
{
// Counter units of one waft cycle, and its amplitude in pixels.
constexpr long WaftCycleLength = 1000;
constexpr float WaftCycleDistance = 100.f;
} // namespace SceneryDetail

// A decoration of a level: still, animated through texture cells, or wafting
// along a sine. It never collides with anything.
class Scenery : public Object
{
public:
    // 43 kinds, 0 to 42, known by their numbers.
    enum SceneryType : int
    {
    };

    Scenery(SceneryType type, sf::Vector2f position, bool looksRight);

    // The centre including the waft.
    sf::Vector2f GetPosition() const override;
    // The size of one cell.
    sf::Vector2f GetSize() const override;
    sf::IntRect GetTextureRect() const override;
    sf::Uint8 GetAlpha() const override;

    // front: the foreground list, else the background list.
    void Think(bool timeDistorted, bool front);
    // Drawn into the glow layer too.
    bool IsGlowing() const;
    SceneryType GetType() const;
    bool LooksRight() const;

    // Editing operations for level tools.
    void SetPosition(sf::Vector2f newPosition);
    void Move(sf::Vector2f offset);
    void ChangeDirection();

private:
    SceneryType type;
    // Centre without the waft.
    sf::Vector2f position;
    bool looksRight;
    unsigned long counter;
    sf::Vector2f waft;
};
