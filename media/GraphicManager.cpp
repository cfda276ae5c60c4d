/*
 * Keeps one offset per parallax layer, turns an offset into a window view on request, and draws
 * through whichever view is current. ApplyScrolling and MoveView change only the stored offsets;
 * nothing moves on the window until PrepareView applies them. The background, the darkening and
 * the visibility tests read the current view back from the window, so the wanted view must be
 * prepared before them. Sizes are those of the game's fixed picture, and the viewport alone adapts
 * it to the real window.
 */
#include "media/GraphicManager.h"

#include "gwix/Button.h"
#include "gwix/InputField.h"
#include "gwix/ParticleSystem.h"
#include "gwix/TextBox.h"
#include "gwix/TextButton.h"
#include "media/GlowEffect.h"
#include "media/GraphicManagerDetail.h"
#include "media/Interface.h"
#include "media/Letterbox.h"
#include "media/ResourceManager.h"
#include "mirel/BigSprite.h"
#include "world/Helpers.h"
#include "world/Object.h"
#include "world/Scenery.h"

#include <SFML/Graphics/RectangleShape.hpp>

using namespace GraphicManagerDetail;

static_assert(ViewOffsetFactors[GraphicManager::BackgroundScenery] == BackgroundSceneryParallaxFactor,
              "the wafting of background sceneries follows their layer's parallax");

// These are references to the tables, not copies, so both names reach the same data.
const std::array<ParticleData, Particle::Count>& GraphicManager::mParticleData = GraphicData::Particles;
const std::array<sf::Color, FloatingText::Count>& GraphicManager::mFloatingTextData = GraphicData::FloatingTextColors;

namespace
{
const sf::Color MenuColor(162, 107, 42, 255);

// The cells of the particle picture: general particles, large and small debris.
const sf::IntRect GeneralParticleCell(0, 32, 32, 32);
const sf::Vector2f GeneralParticleSize(9.f, 9.f);
const sf::Vector2f DebrisSize(13.f, 13.f);

// Large debris fills the top row of the picture, one cell of 32 pixels each: k = 2 starts at x =
// 64.
sf::IntRect DebrisCell(int k)
{
    return sf::IntRect(32 * k, 0, 32, 32);
}

// Small debris lies in the second row, to the right of the general particle's cell: k = 2 starts
// at x = 32 + 22 = 54.
sf::IntRect SmallDebrisCell(int k)
{
    return sf::IntRect(32 + 11 * k, 32, 11, 11);
}

const sf::Vector2u ScreenSize(Letterbox::ScreenWidth, Letterbox::ScreenHeight);

const sf::Vector2f SignpostBoxSize(180.f, 100.f);
constexpr unsigned SignpostCharacterSize = 14;
}

GraphicManager::GraphicManager(ResourceManager& resourceMgr, sf::RenderWindow& window)
    : resourceMgr(resourceMgr), window(window), font(resourceMgr.GetFont()), viewOffsets(), camera(0.f, 0.f)
{
    shadersAvailable = resourceMgr.TryLoadShaders();
    glowEffect.reset(new GlowEffect(resourceMgr, ScreenSize));
    hud.reset(new Interface(window, resourceMgr.GetTexture(SourceImage::Menu), font));
    signpostBox.reset(new gwix::TextBox(SignpostBoxSize, "", font, SignpostCharacterSize, gwix::TextAlign::Center));
    ResetView();

    // Each system gets a copy of the picture of its own.
    const sf::Image picture = resourceMgr.GetTexture(SourceImage::Particles).copyToImage();
    // The order of insertion fixes the indices: 0 is the general system, the large debris follows
    // from 1, and the small debris from 1 + NbDebrisTypes. Code that picks a system by index
    // depends on it.
    particleSystems.push_back(
        new gwix::ParticleSystem(window, picture, GeneralParticleCell, GeneralParticleSize, false));
    for (int k = 0; k < NbDebrisTypes; ++k)
        particleSystems.push_back(new gwix::ParticleSystem(window, picture, DebrisCell(k), DebrisSize, false));
    for (int k = 0; k < NbSmallDebrisTypes; ++k)
        particleSystems.push_back(new gwix::ParticleSystem(window, picture, SmallDebrisCell(k), DebrisSize, false));
}

GraphicManager::~GraphicManager()
{
    // The particle systems delete their OpenGL textures in the window's context.
    signpostBox.reset();
    floatingTexts.clear();
    liftParticleSystems.clear();
    particleSystems.clear();
    hud.reset();
    glowEffect.reset();
}

const sf::Font& GraphicManager::GetFont() const
{
    return font;
}

const sf::Texture& GraphicManager::GetTexture(SourceImage::Type image) const
{
    return resourceMgr.GetTexture(image);
}

sf::View GraphicManager::GetPreparedView(View view) const
{
    // The game's picture in screen coordinates, fitted into the window.
    sf::View prepared(sf::FloatRect(0.f, 0.f, static_cast<float>(ScreenSize.x), static_cast<float>(ScreenSize.y)));
    prepared.setViewport(Letterbox::FitViewport(window.getSize(), ScreenSize));
    const sf::Vector2f offset = viewOffsets.at(view);
    // Fractional offsets, such as 0.3 * 101 = 30.3 for the far background, are rounded here so
    // that the layer sits on whole pixels of the game's picture. The stored offset keeps its
    // fraction.
    prepared.move(RoundFloat(offset.x), RoundFloat(offset.y));
    return prepared;
}

void GraphicManager::PrepareView(View view)
{
    window.setView(GetPreparedView(view));
}

// The camera keeps its position, so the next ApplyScrolling computes the offsets from it again and
// overrides this reset.
void GraphicManager::ResetView()
{
    viewOffsets.fill(sf::Vector2f(0.f, 0.f));
    window.setView(GetPreparedView(Screen));
}

// Adds to the offsets: a move by 100 shifts the four layers by 30, 50, 100 and 0. The window's
// view stays as it was until the next PrepareView.
void GraphicManager::MoveView(sf::Vector2f offset)
{
    for (std::size_t i = 0; i < viewOffsets.size(); ++i)
        viewOffsets[i] += offset * ViewOffsetFactors[i];
}

void GraphicManager::CenterView(sf::Vector2f point)
{
    const sf::Vector2f offset = point - sf::Vector2f(ScreenSize) / 2.f;
    // The reset must come first, because MoveView adds to what is there. It also leaves the Screen
    // view current, so the point appears in the middle only once the World view is prepared.
    ResetView();
    MoveView(offset);
}

// Scales without subtracting an offset: world x = 200 becomes 100 in the BackgroundScenery layer,
// whose view then applies its own offset.
sf::Vector2f GraphicManager::ToViewCoordinates(sf::Vector2f point, View view) const
{
    return point * ViewOffsetFactors.at(view);
}

sf::Vector2f GraphicManager::GetViewCenter() const
{
    return window.getView().getCenter();
}

float GraphicManager::GetViewLeft() const
{
    const sf::View& view = window.getView();
    return view.getCenter().x - view.getSize().x / 2.f;
}

float GraphicManager::GetViewTop() const
{
    const sf::View& view = window.getView();
    return view.getCenter().y - view.getSize().y / 2.f;
}

sf::Vector2f GraphicManager::GetViewPosition() const
{
    return sf::Vector2f(GetViewLeft(), GetViewTop());
}

sf::Vector2f GraphicManager::GetViewOffset(View view) const
{
    return viewOffsets.at(view);
}

void GraphicManager::ApplyScrolling(sf::Vector2f focus, sf::Vector2f levelSize)
{
    // The level's own view, as its last frame drew it, whatever view another
    // screen made current since.
    const sf::View world = GetPreparedView(World);
    // The rectangle comes from the offsets of the previous step, so it has to be taken before they
    // are overwritten below.
    const sf::FloatRect view(world.getCenter() - world.getSize() / 2.f, world.getSize());
    camera = ScrollCamera(camera, focus, levelSize, view, ScreenSize);
    // The camera itself stays unrounded, so that small steps add up over several frames. All
    // layers derive from the same rounded position: 100.6 gives 101, and from it 30.3, 50.5, 101
    // and 0.
    const sf::Vector2f rounded(RoundFloat(camera.x), RoundFloat(camera.y));
    for (std::size_t i = 0; i < viewOffsets.size(); ++i)
        viewOffsets[i] = rounded * ViewOffsetFactors[i];
}

void GraphicManager::ClearBackground(Background::Type type)
{
    switch (type)
    {
    case Background::MenuColor:
        FillScreen(MenuColor);
        break;
    case Background::LandscapeColor:
        FillScreen(LandscapeColors.at(static_cast<std::size_t>(landscape)));
        break;
    case Background::LandscapePicture:
    {
        // Without bars nothing is cleared, and the picture has to cover the whole window.
        if (IsLetterboxed())
            window.clear(sf::Color::Black);
        // Adding the landscape number relies on the background images being consecutive
        // enumerators.
        const sf::Texture& texture =
            Sheet(static_cast<SourceImage::Type>(SourceImage::Background1 + landscape));
        const int width = static_cast<int>(texture.getSize().x);
        const sf::Vector2f corner = GetViewPosition();
        // Repeated once horizontally and enlarged four times.
        sf::Sprite picture(texture, sf::IntRect(0, 0, 2 * width, static_cast<int>(texture.getSize().y)));
        // The repeat distance is the enlarged width: a texture 256 wide repeats every 1024 pixels,
        // and the sprite spans two repeats, 2048.
        picture.setPosition(BackgroundPictureLeft(corner.x, 4.f * static_cast<float>(width)), corner.y);
        picture.setScale(4.f, 4.f);
        window.draw(picture);
        break;
    }
    }
}

// Any difference in size counts, even a larger window of the same proportions.
bool GraphicManager::IsLetterboxed() const
{
    return window.getSize() != ScreenSize;
}

void GraphicManager::FillScreen(sf::Color colour)
{
    if (!IsLetterboxed())
    {
        window.clear(colour);
        return;
    }
    // Black bars beside the game's picture.
    window.clear(sf::Color::Black);
    // Clearing ignores the viewport and would colour the bars too, so the picture is filled by a
    // rectangle that matches the current view.
    sf::RectangleShape picture(window.getView().getSize());
    picture.setPosition(GetViewPosition());
    picture.setFillColor(colour);
    window.draw(picture);
}

// Blends black over what is already drawn: with alpha 128 a channel of 200 drops to about 100.
// Calling it twice darkens twice.
void GraphicManager::DarkenScreen(sf::Uint8 alpha)
{
    if (alpha == 0)
        return;
    sf::RectangleShape shade(window.getView().getSize());
    shade.setPosition(GetViewPosition());
    shade.setFillColor(sf::Color(0, 0, 0, alpha));
    window.draw(shade);
}

void GraphicManager::SetLandscape(short newLandscape)
{
    // Only three landscapes exist; anything else would index past the pictures.
    landscape = newLandscape >= 0 && newLandscape < NbLandscapes ? newLandscape : 0;
}

int GraphicManager::GetLandscape() const
{
    return landscape;
}

// The object's position is taken as its centre.
bool GraphicManager::IsVisible(const Object& object) const
{
    return IsVisible(object.GetPosition(), object.GetSize(), 0.f);
}

// The box is tested against the current view's corner, so world positions give a meaningful answer
// only while the World view is current.
bool GraphicManager::IsVisible(sf::Vector2f centre, sf::Vector2f size, float margin) const
{
    return IsBoxVisible(GetViewPosition(), ScreenSize, centre, size, margin);
}

sf::Vector2f GraphicManager::NextVisible(sf::Vector2f centre, sf::Vector2f size, float margin) const
{
    return NextVisiblePlace(GetViewPosition(), ScreenSize, centre, size, margin);
}

void GraphicManager::DrawGUI(gwix::Button& button)
{
    button.Draw(window);
}

void GraphicManager::DrawGUI(gwix::TextButton& button)
{
    button.Draw(window);
}

void GraphicManager::DrawGUI(gwix::InputField& field)
{
    field.Draw(window);
}

void GraphicManager::DrawGUI(gwix::TextBox& box)
{
    DrawNativeImpl(box);
}

void GraphicManager::DrawNative(const sf::Sprite& sprite)
{
    // Only the position is rounded; scale, rotation and colour carry over. Copying a sprite copies
    // a pointer to its texture, not the pixels.
    sf::Sprite whole(sprite);
    whole.setPosition(RoundFloat(sprite.getPosition().x), RoundFloat(sprite.getPosition().y));
    DrawNativeImpl(whole);
}

void GraphicManager::DrawNative(const sf::Text& text)
{
    DrawNativeImpl(text);
}

void GraphicManager::DrawNative(const sf::Shape& shape)
{
    DrawNativeImpl(shape);
}

void GraphicManager::DrawNative(const mirel::BigSprite& sprite)
{
    DrawNativeImpl(sprite);
}

void GraphicManager::DrawNativeImpl(const sf::Drawable& drawable)
{
    window.draw(drawable);
}

void GraphicManager::UpdateScreen()
{
    // If the window has a frame rate limit, SFML waits for it in this call.
    window.display();
}

void GraphicManager::ShowMouse(bool visible)
{
    window.setMouseCursorVisible(visible);
}

void GraphicManager::CloseWindow()
{
    window.close();
}

unsigned GraphicManager::GetScreenWidth() const
{
    return ScreenSize.x;
}

unsigned GraphicManager::GetScreenHeight() const
{
    return ScreenSize.y;
}

void GraphicManager::SetDelay(bool newDelay)
{
    delay = newDelay;
}

void GraphicManager::EnableAnimationRendering(bool newAnimate)
{
    animate = newAnimate;
}

void GraphicManager::ShowInterface(bool visible)
{
    interfaceVisible = visible;
}

bool GraphicManager::IsInterfaceVisible() const
{
    return interfaceVisible;
}

bool GraphicManager::AreShadersAvailable() const
{
    return shadersAvailable;
}

// The reference is valid only as long as this manager lives.
GlowEffect& GraphicManager::GetGlowEffect()
{
    return *glowEffect;
}
