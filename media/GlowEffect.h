#pragma once

#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Vertex.hpp>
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
    // The blurred picture scaled onto the view, or an empty sprite when nothing
    // was drawn since the last Clear.
    sf::Sprite ComputeSprite(const sf::View& view);

    bool IsBlurPending() const;
    bool HasContent() const;
    const sf::RenderTexture& GetPicture() const;

private:
    void Process();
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
};

namespace GlowEffectDetail
{
// The glow picture's size is the window's divided by this in each direction.
constexpr unsigned Reduction = 4;

// Each coordinate rounded to the nearest multiple of 4, halves away from zero.
sf::Vector2f AlignAtMultiple(sf::Vector2f v);
// The quad covering a picture of the given size, corners snapped to multiples
// of 4; texture coordinates equal positions.
std::array<sf::Vertex, 4> CreateFullQuad(sf::Vector2f size);
}
