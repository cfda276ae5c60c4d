/*
 * Collects drawings in a texture smaller than the window, blurs it with two shader passes and
 * returns it as a sprite stretched over the view. For one picture the order is Clear, SetView,
 * Draw, ComputeSprite; the blur runs in ComputeSprite, from the first texture into the second and
 * back. SetView has to come again before the next drawing, since the blur resets the first
 * texture's view. hasContent, blurPending and litBounds record what was drawn, so an empty picture
 * costs no blur and a finished one is not blurred twice.
 */
#include "media/GlowEffect.h"

#include "media/ResourceManager.h"
#include "mirel/Vector.h"

#include <algorithm>
#include <cmath>

namespace GlowEffectDetail
{
namespace
{
const sf::Color BackgroundColor = sf::Color::Black;
}

sf::Vector2f AlignAtMultiple(sf::Vector2f v)
{
    const float r = static_cast<float>(Reduction);
    return sf::Vector2f(std::round(v.x / r) * r, std::round(v.y / r) * r);
}

// The margin makes room for light that the blur spreads past the drawn bounds. Both edges are
// clamped after widening, so an area farther outside the picture than LitMargin comes out with a
// width or height of 0.
sf::IntRect WidenLitArea(const sf::IntRect& bounds, sf::Vector2u pictureSize)
{
    if (bounds.width <= 0 || bounds.height <= 0)
        return sf::IntRect();
    const int width = static_cast<int>(pictureSize.x);
    const int height = static_cast<int>(pictureSize.y);
    const int left = std::clamp(bounds.left - LitMargin, 0, width);
    const int top = std::clamp(bounds.top - LitMargin, 0, height);
    const int right = std::clamp(bounds.left + bounds.width + LitMargin, 0, width);
    const int bottom = std::clamp(bounds.top + bounds.height + LitMargin, 0, height);
    return sf::IntRect(left, top, right - left, bottom - top);
}

std::array<sf::Vertex, 4> CreateFullQuad(sf::Vector2f size)
{
    const std::array<sf::Vector2f, 4> corners = {{{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}}};
    std::array<sf::Vertex, 4> quad;
    for (std::size_t i = 0; i < corners.size(); ++i)
    {
        const sf::Vector2f position = AlignAtMultiple(mirel::cwiseProduct(corners[i], size));
        // Position and texture coordinates are the same, both in pixels, so a pass reads around
        // the very place it writes.
        quad[i] = sf::Vertex(position, position);
    }
    return quad;
}
}

using namespace GlowEffectDetail;

GlowEffect::GlowEffect(ResourceManager& resourceMgr, sf::Vector2u windowSize)
    : resourceMgr(resourceMgr)
{
    const sf::Vector2u reduced(windowSize.x / Reduction, windowSize.y / Reduction);
    // A texture that cannot be created is not reported: the effect then shows nothing.
    for (sf::RenderTexture& texture : textures)
        texture.create(reduced.x, reduced.y, sf::ContextSettings());
    // ComputeSprite stretches the first texture to the size of the view, so it is filtered; the
    // second is read at its own size.
    textures[0].setSmooth(true);
    textures[1].setSmooth(false);
    quad = CreateFullQuad(sf::Vector2f(static_cast<float>(reduced.x), static_cast<float>(reduced.y)));
}

void GlowEffect::SetView(sf::View view)
{
    view.setCenter(AlignAtMultiple(view.getCenter()));
    // The texture holds the whole view, whatever part of the window shows it.
    view.setViewport(sf::FloatRect(0.f, 0.f, 1.f, 1.f));
    textures[0].setView(view);
}

void GlowEffect::Clear()
{
    if (hasContent)
        textures[0].clear(BackgroundColor);
    blurPending = true;
    hasContent = false;
    litBounds = sf::IntRect();
}

// A plain sf::Drawable tells nothing about its bounds, so the whole texture counts as lit.
void GlowEffect::Draw(const sf::Drawable& drawable, sf::RenderStates states)
{
    textures[0].draw(drawable, states);
    blurPending = true;
    hasContent = true;
    const sf::Vector2u size = textures[0].getSize();
    litBounds = sf::IntRect(0, 0, static_cast<int>(size.x), static_cast<int>(size.y));
}

void GlowEffect::Draw(const sf::Sprite& sprite, sf::RenderStates states)
{
    AddLitBounds(states.transform.transformRect(sprite.getGlobalBounds()));
    textures[0].draw(sprite, states);
    blurPending = true;
    hasContent = true;
}

void GlowEffect::Draw(const sf::VertexArray& vertices, sf::RenderStates states)
{
    // An empty array has the bounds (0, 0, 0, 0), which AddLitBounds would turn into a lit pixel
    // at the origin.
    if (vertices.getVertexCount() > 0)
        AddLitBounds(states.transform.transformRect(vertices.getBounds()));
    textures[0].draw(vertices, states);
    blurPending = true;
    hasContent = true;
}

void GlowEffect::AddLitBounds(const sf::FloatRect& bounds)
{
    const sf::RenderTexture& picture = textures[0];
    const sf::Vector2i a = picture.mapCoordsToPixel({bounds.left, bounds.top});
    const sf::Vector2i b = picture.mapCoordsToPixel({bounds.left + bounds.width, bounds.top + bounds.height});
    // mapCoordsToPixel truncates; one pixel more on the far side covers the rest.
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    const int right = std::max(a.x, b.x) + 1;
    const int bottom = std::max(a.y, b.y) + 1;
    // Corners at pixels (3, 5) and (10, 8) give left 3, top 5, width 8 and height 4. An empty
    // record is replaced, since a union with it would pull in (0, 0).
    if (litBounds.width <= 0 || litBounds.height <= 0)
    {
        litBounds = sf::IntRect(left, top, right - left, bottom - top);
        return;
    }
    const int unionLeft = std::min(litBounds.left, left);
    const int unionTop = std::min(litBounds.top, top);
    const int unionRight = std::max(litBounds.left + litBounds.width, right);
    const int unionBottom = std::max(litBounds.top + litBounds.height, bottom);
    litBounds = sf::IntRect(unionLeft, unionTop, unionRight - unionLeft, unionBottom - unionTop);
}

sf::IntRect GlowEffect::GetLitArea() const
{
    if (!hasContent)
        return sf::IntRect();
    return WidenLitArea(litBounds, textures[0].getSize());
}

sf::Sprite GlowEffect::ComputeSprite(const sf::View& view)
{
    if (!hasContent)
        return sf::Sprite();
    if (blurPending)
    {
        Process();
        blurPending = false;
    }
    // The sprite refers to the first texture and holds no pixels of its own, so it must not
    // outlive this object and it changes with the next drawing.
    sf::Sprite sprite(textures[0].getTexture());
    const sf::FloatRect bounds = sprite.getLocalBounds();
    // A view 800 wide over a texture 200 wide gives a scale of 4. A texture without size is left
    // out, as it would mean dividing by zero.
    if (bounds.width > 0.f && bounds.height > 0.f)
        sprite.setScale(mirel::cwiseQuotient(view.getSize(), sf::Vector2f(bounds.width, bounds.height)));
    sprite.setPosition(view.getCenter() - view.getSize() / 2.f);
    return sprite;
}

bool GlowEffect::IsBlurPending() const
{
    return blurPending;
}

bool GlowEffect::HasContent() const
{
    return hasContent;
}

const sf::RenderTexture& GlowEffect::GetPicture() const
{
    return textures[0];
}

void GlowEffect::Process()
{
    if (!horizontalBlur)
    {
        sf::Shader& horizontal = resourceMgr.GetShader(Shader::HorizontalBlur);
        sf::Shader& vertical = resourceMgr.GetShader(Shader::VerticalBlur);
        horizontal.setUniform("source", sf::Shader::CurrentTexture);
        vertical.setUniform("source", sf::Shader::CurrentTexture);
        horizontalBlur = &horizontal;
        verticalBlur = &vertical;
    }
    // display completes the texture before a shader reads it. The default view is needed because
    // the quad is given in texture pixels, not in the coordinates of the view set by SetView.
    textures[0].display();
    textures[0].setView(textures[0].getDefaultView());
    Render(textures[0], textures[1], horizontalBlur, sf::BlendAlpha);
    Render(textures[1], textures[0], verticalBlur, sf::BlendAlpha);
}

void GlowEffect::Render(const sf::RenderTexture& source, sf::RenderTexture& destination, const sf::Shader* shader,
                        const sf::BlendMode& blend) const
{
    sf::RenderStates states(blend, sf::Transform::Identity, &source.getTexture(), shader);
    // Clearing to transparent keeps the old picture from showing through the alpha-blended result.
    if (shader)
        destination.clear(sf::Color(0, 0, 0, 0));
    destination.draw(quad.data(), quad.size(), sf::Quads, states);
    destination.display();
}
