#pragma once

#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <SFML/Graphics/View.hpp>
#include <SFML/System/Vector2.hpp>

#include <array>

class ResourceManager;

// Makes glowing things of the world glow: they are drawn a second time into a
// picture a quarter of the window's size, which is blurred along both axes by
// two shaders and then added over the finished frame. Per frame: Clear, any
// number of SetView and Draw, then one ComputeSprite, which blurs only when
// something was drawn since the last blur.
class GlowEffect
{
public:
    GlowEffect(ResourceManager& resourceMgr, sf::Vector2u windowSize);

    GlowEffect(const GlowEffect&) = delete;
    GlowEffect& operator=(const GlowEffect&) = delete;

    // The view's centre is snapped to multiples of 4 world pixels, so every
    // texel covers a fixed block of the world while the camera scrolls.
    void SetView(sf::View view);
    void Clear();
    void Draw(const sf::Drawable& drawable, sf::RenderStates states);
    // The same for drawings whose extent is known, so that GetLitArea can
    // stay smaller than the whole picture.
    void Draw(const sf::Sprite& sprite, sf::RenderStates states);
    void Draw(const sf::VertexArray& vertices, sf::RenderStates states);
    // The blurred picture scaled onto the view, or an empty sprite when nothing
    // was drawn since the last Clear.
    sf::Sprite ComputeSprite(const sf::View& view);

    // The part of the picture, in its pixels, outside which the blurred
    // picture is transparent black: the drawings since the last Clear widened
    // by the blur's reach, or the whole picture after a drawing of unknown
    // extent. Adding the rest of the picture to a frame changes nothing.
    sf::IntRect GetLitArea() const;
    bool IsBlurPending() const;
    bool HasContent() const;
    const sf::RenderTexture& GetPicture() const;

private:
    void Process();
    void AddLitBounds(const sf::FloatRect& bounds);
    void Render(const sf::RenderTexture& source, sf::RenderTexture& destination, const sf::Shader* shader,
                const sf::BlendMode& blend) const;

    // 0 receives the drawings and holds the result; 1 the horizontal pass.
    std::array<sf::RenderTexture, 2> textures;
    std::array<sf::Vertex, 4> quad;
    ResourceManager& resourceMgr;
    const sf::Shader* horizontalBlur = nullptr;
    const sf::Shader* verticalBlur = nullptr;
    bool blurPending = true;
    bool hasContent = true;
    // Bounds of the drawings since the last Clear, in picture pixels.
    sf::IntRect litBounds;
};

namespace GlowEffectDetail
{
// The glow picture's size is the window's divided by this in each direction.
constexpr unsigned Reduction = 4;
// How many picture pixels beyond a drawing the glow may reach: the four taps
// on each side of each blur pass, one more for the linear filter that
// enlarges the picture, and one for the rounding of a drawing's bounds.
constexpr int LitMargin = 6;
// The bounds widened by the margin on every side and cut to the picture;
// empty bounds give an empty area.
sf::IntRect WidenLitArea(const sf::IntRect& bounds, sf::Vector2u pictureSize);

// Each coordinate rounded to the nearest multiple of 4, halves away from zero.
sf::Vector2f AlignAtMultiple(sf::Vector2f v);
// The quad covering a picture of the given size, corners snapped to multiples
// of 4; texture coordinates equal positions.
std::array<sf::Vertex, 4> CreateFullQuad(sf::Vector2f size);
}
