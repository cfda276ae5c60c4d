/*
 * Places a heading and a text body on the screen and, in the menu style, a bobbing sign that leads
 * them. Positions are passed down a chain: Update moves the sign, centres the heading on it, then
 * places the body from the heading, so the three steps must keep this order. Colour and alpha
 * reach the texts through ApplyColours, while the overall offset is applied only in draw and
 * leaves the stored positions alone.
 */
#include "shell/Title.h"

#include "gwix/DrawableMetrics.h"

#include <SFML/Graphics/View.hpp>

#include <cmath>

using namespace TitleDetail;

Title::Title(Style style, const sf::String& headingText, const sf::String& bodyText, const sf::Color& colour,
             const sf::Font& font, const sf::Texture& menuTexture, unsigned screenWidth)
    : heading(headingText, font, HeadingSize),
      body(sf::Vector2f(BodyWidth, BodyHeight), bodyText, font, BodySize, gwix::TextAlign::Center),
      colour(colour),
      alpha(255),
      phase(0.f),
      style(style)
{
    const float centreX = screenWidth / 2.f;
    // The origin is taken from the regular glyphs; bold only widens the drawing.
    gwix::AlignCenter(heading);
    heading.setPosition(centreX, HeadingY);
    heading.setStyle(sf::Text::Bold);
    PlaceBody();
    if (style == Menu)
    {
        sign.setTexture(menuTexture);
        sign.setTextureRect(SignRect);
        // The sign is 335 pixels wide, so the half pixel brings its edges onto whole pixels: for a
        // screen width of 1024 the centre is 512.5 and the left edge 345.
        gwix::SetCenter(sign, sf::Vector2f(centreX + 0.5f, QuarnSignY));
    }
    // Called directly, because SetAlpha(255) would return early with alpha already at 255.
    ApplyColours();
}

void Title::Update()
{
    phase += BobStep;
    // The centre swings between 165 and 195, and one full swing takes about 209 steps (2 pi /
    // 0.03). Rounding keeps the sign on whole pixels.
    const float signY = std::round(std::sin(phase) * BobAmplitude + QuarnSignY);
    gwix::SetCenterY(sign, signY);
    gwix::SetCenter(heading, gwix::GetCenter(sign) + sf::Vector2f(0.f, TitleDistanceY));
    PlaceBody();
    // PlaceBody has just set both coordinates anew, so the offset does not add up from step to
    // step.
    body.move(bodyOffset);
}

void Title::PlaceBody()
{
    gwix::SetCenterX(body, gwix::GetCenterX(heading));
    gwix::SetTop(body, gwix::GetBottom(heading) + BodyDistance);
}

void Title::SetAlpha(sf::Uint8 newAlpha)
{
    if (newAlpha == alpha)
        return;
    alpha = newAlpha;
    ApplyColours();
}

void Title::ApplyColours()
{
    // The colour's own alpha does not count.
    heading.setFillColor(sf::Color(colour.r, colour.g, colour.b, alpha));
    // Only the heading takes the title's colour; the body stays white and shares just the alpha.
    body.SetColor(sf::Color(255, 255, 255, alpha));
}

void Title::SetOverallOffset(sf::Vector2f offset)
{
    overallOffset = offset;
}

void Title::SetBodyOffset(sf::Vector2f offset)
{
    bodyOffset = offset;
}

void Title::SetText(const sf::String& text)
{
    body.SetString(text);
}

void Title::AppendText(const sf::String& text)
{
    body.SetString(body.GetString() + text);
}

const sf::Text& Title::GetHeading() const
{
    return heading;
}

const gwix::TextBox& Title::GetBody() const
{
    return body;
}

const sf::Sprite& Title::GetSign() const
{
    return sign;
}

sf::Uint8 Title::GetAlpha() const
{
    return alpha;
}

Title::Style Title::GetStyle() const
{
    return style;
}

void Title::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    states.transform.translate(overallOffset);
    sf::RenderStates textStates = states;
    if (style == InGame)
    {
        // Heading and body keep their place on the screen, wherever the view looks.
        const sf::View& view = target.getView();
        // This is the view's top-left corner: a view of 1024 by 768 centred on (2000, 1000) gives
        // (1488, 616), so a heading at x 512 is drawn at 2000, the middle of the view.
        textStates.transform.translate(view.getCenter() - view.getSize() / 2.f);
    }
    target.draw(heading, textStates);
    target.draw(body, textStates);
    // In the in-game style the sign has no texture, and SFML draws nothing for such a sprite.
    target.draw(sign, states);
}
