/*
 * Works out where a decoration stands and which texture cell it shows, both driven by one counter
 * that Think advances. The type's table entry picks the style. GetTextureRect reads the counter
 * directly, while Think stores the drift in waft, which GetPosition adds to the stored centre.
 */
#include "world/Scenery.h"

#include "mirel/Constants.h"
#include "world/AnimationData.h"
#include "world/Globals.h"
#include "world/Helpers.h"
#include "world/LogicData.h"

#include <cmath>
#include <stdexcept>

Scenery::Scenery(SceneryType type, sf::Vector2f position, bool looksRight)
    : type(type), position(position), looksRight(looksRight), counter(0), waft(0.f, 0.f)
{
}

sf::Vector2f Scenery::GetPosition() const
{
    return position + waft;
}

sf::Vector2f Scenery::GetSize() const
{
    return GetRectSize(GetTextureRect());
}

sf::IntRect Scenery::GetTextureRect() const
{
    const SceneryData& data = SceneryDetail::Data[type];
    sf::IntRect rect = data.textureRect;
    switch (data.style)
    {
    case SceneryData::Static:
    case SceneryData::WaftingHorizontally:
    case SceneryData::WaftingVertically:
        return rect;
    case SceneryData::AnimatedSideways:
        // Cells lie side by side: step 2 of a cell 40 pixels wide moves left by 80. Halving the
        // counter makes two units one tick of the animation.
        rect.left += rect.width * SceneryDetail::Animations[type].GetStep(static_cast<unsigned>(counter / 2));
        return rect;
    case SceneryData::AnimatedDownwards:
        rect.top += rect.height * SceneryDetail::Animations[type].GetStep(static_cast<unsigned>(counter / 2));
        return rect;
    }
    throw std::logic_error("Unreachable - Scenery::GetTextureRect");
}

sf::Uint8 Scenery::GetAlpha() const
{
    return 255;
}

void Scenery::Think(bool timeDistorted, bool front)
{
    // Normal time adds DelayFactor units and distorted time one, so animation and drift change
    // pace together.
    counter += timeDistorted ? 1u : static_cast<unsigned long>(DelayFactor);
    const SceneryData::AnimationStyle style = SceneryDetail::Data[type].style;
    if (style != SceneryData::WaftingHorizontally && style != SceneryData::WaftingVertically)
        return;
    // The remainder is taken before the conversion, so a large counter costs no float precision. A
    // count of 250 is a quarter cycle: the sine is 1 and the offset 100 pixels, or 50 in the
    // background.
    const float phase = static_cast<float>(counter % SceneryDetail::WaftCycleLength);
    float w = std::sin(phase * (mirel::Pi + mirel::Pi) / static_cast<float>(SceneryDetail::WaftCycleLength))
        * SceneryDetail::WaftCycleDistance;
    if (!front)
        w *= BackgroundSceneryParallaxFactor;
    if (style == SceneryData::WaftingHorizontally)
        waft.x = w;
    else
        waft.y = w;
}

bool Scenery::IsGlowing() const
{
    switch (static_cast<int>(type))
    {
    case 19:
    case 29:
    case 30:
    case 31:
    case 32:
    case 33:
    case 42:
        return true;
    default:
        return false;
    }
}

Scenery::SceneryType Scenery::GetType() const { return type; }
bool Scenery::LooksRight() const { return looksRight; }
void Scenery::SetPosition(sf::Vector2f newPosition) { position = newPosition; }
void Scenery::Move(sf::Vector2f offset) { position += offset; }
void Scenery::ChangeDirection() { looksRight = !looksRight; }
