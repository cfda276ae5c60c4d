/*
 * Lays out a heading and an optional body as one block around a point and draws them with a common
 * alpha. Arrange must come first, because it creates the texts; SetAlpha may then be called as
 * often as the darkness changes.
 */
#include "shell/GameDialog.h"

#include <SFML/Graphics/RenderTarget.hpp>

namespace
{
constexpr unsigned HeadingSize = 48;
constexpr unsigned BodySize = 20;
constexpr float Gap = 24.f;

void CentreHorizontally(sf::Text& text, float x, float top)
{
    const sf::FloatRect bounds = text.getLocalBounds();
    // Glyph bounds rarely start at zero, so their offset is part of the origin: left 2 and width
    // 100 give 52. Whole-pixel positions keep the glyphs sharp.
    text.setOrigin(bounds.left + bounds.width / 2.f, bounds.top);
    text.setPosition(static_cast<float>(static_cast<int>(x)), static_cast<float>(static_cast<int>(top)));
}
} // namespace

GameDialog::GameDialog(const std::string& heading, const std::string& body, sf::Color colour)
    : heading(heading), body(body), colour(colour), headingText(), bodyText(), arranged(false)
{
}

const std::string& GameDialog::GetHeading() const
{
    return heading;
}

const std::string& GameDialog::GetBody() const
{
    return body;
}

sf::Color GameDialog::GetColor() const
{
    return colour;
}

void GameDialog::Arrange(const sf::Font& font, sf::Vector2f centre)
{
    headingText = sf::Text(heading, font, HeadingSize);
    bodyText = sf::Text(body, font, BodySize);
    const float headingHeight = headingText.getLocalBounds().height;
    const float bodyHeight = body.empty() ? 0.f : bodyText.getLocalBounds().height + Gap;
    // With a heading of 40, a body of 60 and centre 300, the block is 124 high and starts at 238;
    // the body starts at 302.
    const float top = centre.y - (headingHeight + bodyHeight) / 2.f;
    CentreHorizontally(headingText, centre.x, top);
    CentreHorizontally(bodyText, centre.x, top + headingHeight + Gap);
    arranged = true;
    // Arranging again resets the fade, so SetAlpha has to follow it.
    SetAlpha(255);
}

void GameDialog::SetAlpha(sf::Uint8 alpha)
{
    sf::Color faded = colour;
    // Scales the dialog's own alpha: 128 at alpha 100 gives 50.
    faded.a = static_cast<sf::Uint8>(colour.a * alpha / 255);
    headingText.setFillColor(faded);
    sf::Color white(255, 255, 255, faded.a);
    bodyText.setFillColor(white);
}

void GameDialog::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    if (!arranged)
        return;
    target.draw(headingText, states);
    if (!body.empty())
        target.draw(bodyText, states);
}
