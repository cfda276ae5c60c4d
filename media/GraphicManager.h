#pragma once

#include "media/Background.h"
#include "media/FloatingText.h"
#include "media/GraphicData.h"
#include "media/Particle.h"
#include "media/ResourceIdentifiers.h"
#include "world/TileCoord.h"

#include <SFML/Config.hpp>
#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Shape.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <SFML/System/NonCopyable.hpp>
#include <SFML/System/Vector2.hpp>

#include <array>
#include <boost/ptr_container/ptr_map.hpp>
#include <boost/ptr_container/ptr_vector.hpp>
#include <boost/scoped_ptr.hpp>
#include <string>
#include <vector>

class Enemy;
class Floor;
class GlowEffect;
class Interface;
class Item;
class Lift;
class Object;
class Player;
class ResourceManager;
class Scenery;
namespace sf
{
class Shader;
}
class Tile;
class Tilemap;
class Weapon;

namespace gwix
{
class Button;
class InputField;
class ParticleSystem;
class TextBox;
class TextButton;
}

namespace mirel
{
class BigSprite;
}

// The single drawing service of the game: the parallax views and the camera,
// the background, the level's tiles and objects, the world's effects (particles,
// floating texts, the signpost box), the glow and the head-up display, and the
// thin services through which screens draw widgets and control the window.
//
// It never sets a view on its own: the view that the last PrepareView,
// ResetView or CenterView made current stays current for everything drawn
// afterwards, also by other screens.
class GraphicManager : private sf::NonCopyable
{
public:
    // Index into the parallax factors 0.3, 0.5, 1 and 0.
    enum View
    {
        FarBackground = 0,
        BackgroundScenery = 1,
        World = 2,
        Screen = 3
    };

    using ParticleData = ::ParticleData;
    // The effect tables, indexed by Particle::Type and FloatingText::Type.
    static const std::array<ParticleData, Particle::Count>& mParticleData;
    static const std::array<sf::Color, FloatingText::Count>& mFloatingTextData;

    GraphicManager(ResourceManager& resourceMgr, sf::RenderWindow& window);
    ~GraphicManager();

    const sf::Font& GetFont() const;
    const sf::Texture& GetTexture(SourceImage::Type image) const;

    // Views and camera.
    void PrepareView(View view);
    void ResetView();
    void MoveView(sf::Vector2f offset);
    void CenterView(sf::Vector2f point);
    sf::Vector2f ToViewCoordinates(sf::Vector2f point, View view) const;
    sf::Vector2f GetViewCenter() const;
    float GetViewLeft() const;
    float GetViewTop() const;
    sf::Vector2f GetViewPosition() const;
    // The camera step of a logic step, following the focus through the level;
    // it works from the World view, not from the view that happens to be current.
    void ApplyScrolling(sf::Vector2f focus, sf::Vector2f levelSize);
    sf::Vector2f GetViewOffset(View view) const;

    // Background and overlays.
    void ClearBackground(Background::Type type);
    void DarkenScreen(sf::Uint8 alpha);
    void SetLandscape(short landscape);
    int GetLandscape() const;

    // Visibility against the current view and the window's size.
    bool IsVisible(const Object& object) const;
    bool IsVisible(sf::Vector2f centre, sf::Vector2f size, float margin) const;
    sf::Vector2f NextVisible(sf::Vector2f centre, sf::Vector2f size, float margin) const;

    // Screens' drawing, with default render states in the current view.
    void DrawGUI(gwix::Button& button);
    void DrawGUI(gwix::TextButton& button);
    void DrawGUI(gwix::InputField& field);
    void DrawGUI(gwix::TextBox& box);
    // Any heading with SetAlpha that can be drawn (the screens' titles).
    template <typename Heading>
    void DrawGUI(Heading& title, sf::Uint8 alpha)
    {
        title.SetAlpha(alpha);
        DrawNativeImpl(title);
    }
    // A copy of the sprite on whole pixels; the caller's sprite is unchanged.
    void DrawNative(const sf::Sprite& sprite);
    void DrawNative(const sf::Text& text);
    void DrawNative(const sf::Shape& shape);
    void DrawNative(const mirel::BigSprite& sprite);

    // Window and frame.
    void UpdateScreen();
    void ShowMouse(bool visible);
    void CloseWindow();
    // The size of the game's picture, whatever the window's size.
    unsigned GetScreenWidth() const;
    unsigned GetScreenHeight() const;

    // Flags.
    void SetDelay(bool delay);
    void EnableAnimationRendering(bool animate);
    void ShowInterface(bool visible);
    bool IsInterfaceVisible() const;
    bool AreShadersAvailable() const;

    // World drawing.
    void Draw(const Tilemap& map, TileCoord coord, bool interpolate);
    // While it lives, the tiles drawn without the smoothing shader and the
    // floors are gathered and drawn at its end in one call per sheet, the
    // floors last and in the order given; smoothed tiles are drawn at once.
    // Tiles never overlap, so their order changes no pixel.
    class TileBatch
    {
    public:
        explicit TileBatch(GraphicManager& graphics);
        ~TileBatch();
        TileBatch(const TileBatch&) = delete;
        TileBatch& operator=(const TileBatch&) = delete;

    private:
        GraphicManager& graphics;
    };
    void Draw(const Floor& floor, sf::Uint8 alpha);
    void Draw(const Lift& lift);
    void Draw(const Weapon& weapon);
    void Draw(const Item& item);
    void Draw(const Scenery& scenery, bool front);
    void Draw(const Player& player, unsigned frameCounter);
    void Draw(const Enemy& enemy);
    void FillTileVertexArray(const Tile& tile, TileCoord coord, sf::Vertex* vertices) const;
    sf::Vector2f GetTileTexCoords(const Tile& tile, bool normalise, bool unslopify) const;
    void PrepareGlowEffect();
    void ApplyTileGlow(const Tilemap& map, const std::vector<TileCoord>& coords);
    void DrawGlowEffect();
    void DrawMiniLevel(const Tilemap& map);
    // state points to the player's Player::PlayerState.
    void DrawInterface(const void* state);

    // Effects.
    void AddParticle(Particle::Type type, sf::Vector2f position, sf::Vector2f velocity, const Lift* lift);
    void UpdatePlayerEffects(const Player& player);
    void UpdateWeaponEffects(const Weapon& weapon);
    void UpdateLiftEffects(const Lift& lift);
    void UpdateMainEffects();
    void DrawMainEffects();
    void DrawLiftEffects();
    void ClearEffects();
    void AddFloatingText(FloatingText::Type type, sf::Vector2f position, const std::string& text);
    void RenewSignpostAdvice(sf::Vector2f position, const std::string& text);
    void FadeSignpostAdvice();
    void DrawSignpostAdvice();

    // What the effects hold, for inspection.
    const gwix::ParticleSystem& GetParticleSystem(std::size_t index) const;
    std::size_t GetNbLiftSystems() const;
    const gwix::ParticleSystem* GetLiftSystem(const Lift* lift) const;
    const std::vector<sf::Text>& GetFloatingTexts() const;
    const gwix::TextBox& GetSignpostBox() const;
    GlowEffect& GetGlowEffect();

private:
    // A view's picture, fitted into the window as it now is.
    sf::View GetPreparedView(View view) const;
    bool IsLetterboxed() const;
    // Fills the game's picture with the colour, and the bars beside it black.
    void FillScreen(sf::Color colour);
    void DrawNativeImpl(const sf::Drawable& drawable);
    void Draw(const Object& object, SourceImage::Type sheet, bool flip, float rotation, sf::Uint8 alpha, bool glow);
    void DrawPlayerSuits(const Player& player, long frameCounter);
    SourceImage::Type GetTileSheet(const Tile& tile) const;
    // The resource manager's texture, asked for once and then kept: a
    // request takes its mutex and builds the file name.
    const sf::Texture& Sheet(SourceImage::Type image) const;
    sf::Shader& TileShader();
    void FlushTileBatch();
    gwix::ParticleSystem& At(const Lift* lift);

    ResourceManager& resourceMgr;
    sf::RenderWindow& window;
    const sf::Font& font;
    std::array<sf::Vector2f, 4> viewOffsets;
    int landscape = 0;
    sf::Vector2f camera;
    bool animate = true;
    bool interfaceVisible = true;
    bool delay = false;
    bool shadersAvailable;
    boost::scoped_ptr<GlowEffect> glowEffect;
    boost::scoped_ptr<Interface> hud;
    boost::ptr_vector<gwix::ParticleSystem> particleSystems;
    boost::ptr_map<const Lift*, gwix::ParticleSystem> liftParticleSystems;
    std::vector<sf::Text> floatingTexts;
    boost::scoped_ptr<gwix::TextBox> signpostBox;
    mutable std::array<const sf::Texture*, SourceImage::Count> sheets{};
    sf::Shader* tileShader = nullptr;
    // The quads of an open TileBatch: plain tiles of the normal and the
    // special sheet, and floors.
    std::array<std::vector<sf::Vertex>, 3> tileBatches;
    bool batchingTiles = false;
};
