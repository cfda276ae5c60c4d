// The drawing of a level: tiles with the smoothing shader, floors, objects,
// the player, enemies, the glow hooks, the whole-level view and the display.
#include "media/GraphicManager.h"

#include "gwix/DrawableMetrics.h"
#include "media/GlowEffect.h"
#include "media/GraphicManagerDetail.h"
#include "media/Interface.h"
#include "media/ResourceManager.h"
#include "world/Enemy.h"
#include "world/Floor.h"
#include "world/Helpers.h"
#include "world/Item.h"
#include "world/Lift.h"
#include "world/Player.h"
#include "world/Scenery.h"
#include "world/Tilemap.h"
#include "world/Weapon.h"

#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/VertexArray.hpp>

using namespace GraphicManagerDetail;

namespace
{
// The neighbour uniforms in neighbourhood order; the row above the tile on the
// screen goes under the S names, the row below under the N names.
const std::array<const char*, 9> NeighbourUniforms = {
    {"tileSW", "tileS", "tileSE", "tileW", "tileC", "tileE", "tileNW", "tileN", "tileNE"}};
// The place of tileC in NeighbourUniforms and of the tile itself in the neighbourhood; the two
// orders must stay the same.
constexpr std::size_t CentreIndex = 4;

// A tile of 36 pixels plus the overhang of 3 on both sides.
constexpr int FloorCellSize = 42;
constexpr float FloorOverhang = 3.f;
constexpr sf::Uint8 BackgroundSceneryAlpha = 120;

const sf::IntRect HurtHeadRect(0, 128, 13, 12);
const sf::IntRect TitanSuitRect(0, 172, 24, 32);
const sf::IntRect TimeDistortionSuitRect(0, 204, 24, 32);
const sf::IntRect JetpackSuitRect(0, 140, 24, 32);
constexpr float ExtraPieceOffsetX = 5.f;
constexpr float ExtraPieceOffsetY = 3.f;

// On a 1024 by 768 screen the view covers 12288 by 9216 world pixels, room for 341 by 256 whole
// tiles.
constexpr float MiniLevelZoom = 12.f;

// The origin is put at the centre before the sprite is placed and mirrored, so position means the
// middle of the picture and flipping does not shift it.
sf::Sprite CentredSprite(const sf::Texture& texture, const sf::IntRect& rect, sf::Vector2f position, bool flip)
{
    sf::Sprite sprite(texture, rect);
    gwix::AlignCenter(sprite);
    sprite.setPosition(position);
    gwix::FlipX(sprite, flip);
    return sprite;
}
}

SourceImage::Type GraphicManager::GetTileSheet(const Tile& tile) const
{
    return tile.Matches(TileCategory::Special) ? SourceImage::SpecialTiles : SourceImage::NormalTiles;
}

// Asks the resource manager once per sheet and keeps the pointer from then on, so the texture must
// stay at the same address as long as this manager uses it.
const sf::Texture& GraphicManager::Sheet(SourceImage::Type image) const
{
    const sf::Texture*& kept = sheets.at(static_cast<std::size_t>(image));
    if (!kept)
        kept = &resourceMgr.GetTexture(image);
    return *kept;
}

// Fetched on first use, so nothing is asked of the resource manager where shaders are not
// available and no tile is smoothed.
sf::Shader& GraphicManager::TileShader()
{
    if (!tileShader)
        tileShader = &resourceMgr.GetShader(Shader::BilinearTile);
    return *tileShader;
}

// Returns the top-left corner of the tile's cell, in pixels for vertices or as a fraction of the
// sheet for the shader. A cell at 72 on a sheet 720 wide gives 0.1.
sf::Vector2f GraphicManager::GetTileTexCoords(const Tile& tile, bool normalise, bool unslopify) const
{
    const sf::IntRect rect = GetTextureRect(tile, animate, unslopify);
    sf::Vector2f cell(static_cast<float>(rect.left), static_cast<float>(rect.top));
    if (normalise)
    {
        const sf::Vector2u size = Sheet(GetTileSheet(tile)).getSize();
        // A sheet without a size leaves the pixel values as they are instead of dividing by zero.
        if (size.x > 0 && size.y > 0)
        {
            cell.x /= static_cast<float>(size.x);
            cell.y /= static_cast<float>(size.y);
        }
    }
    return cell;
}

void GraphicManager::FillTileVertexArray(const Tile& tile, TileCoord coord, sf::Vertex* vertices) const
{
    FillTileQuad(tile, coord, GetTileTexCoords(tile, false, false), animate, vertices);
}

// Draws a tile in one of three ways: at once with the smoothing shader, at once without it, or by
// adding its quad to a batch. The neighbourhood's entries are used without a check, so none of
// them may be null.
void GraphicManager::Draw(const Tilemap& map, TileCoord coord, bool interpolate)
{
    const std::array<const Tile*, 9> neighbours = map.ComputeNeighborhood(coord, interpolate);
    const Tile& tile = *neighbours[CentreIndex];
    if (!IsTileDrawn(tile, animate))
        return;

    sf::Vertex vertices[4];
    FillTileVertexArray(tile, coord, vertices);

    const SourceImage::Type sheetType = GetTileSheet(tile);
    const sf::Texture& sheet = Sheet(sheetType);
    sf::RenderStates states(&sheet);
    // The shader is used only if it can change something: when all neighbours are the same tile
    // there is nothing to blend.
    const bool smoothed = shadersAvailable && tile.Matches(TileCategory::Smoothable) && HasBlendingNeighbours(neighbours);
    // Smoothed tiles cannot wait in a batch, because the uniforms differ from tile to tile while a
    // batch is a single draw call. They reach the window before the batched ones, which does no
    // harm as tiles do not overlap.
    if (!smoothed && batchingTiles)
    {
        std::vector<sf::Vertex>& batch = tileBatches[sheetType == SourceImage::SpecialTiles ? 1 : 0];
        batch.insert(batch.end(), vertices, vertices + 4);
        return;
    }
    if (smoothed)
    {
        sf::Shader& shader = TileShader();
        // The neighbours are looked up with unslopify set, while the centre tile keeps its own
        // shape.
        for (std::size_t i = 0; i < neighbours.size(); ++i)
            shader.setUniform(NeighbourUniforms[i], sf::Glsl::Vec2(GetTileTexCoords(*neighbours[i], true, i != CentreIndex)));
        const sf::Vector2u size = sheet.getSize();
        // The size of one tile as a fraction of the sheet, the same unit as the neighbour
        // coordinates above.
        shader.setUniform("tileSize", sf::Glsl::Vec2(TileSize / static_cast<float>(size.x),
                                                     TileSize / static_cast<float>(size.y)));
        states.shader = &shader;
    }
    window.draw(vertices, 4, sf::Quads, states);
}

// While this object lives, plain tiles and floors are collected instead of drawn. Anything left
// from before is drawn first. Batches must not be nested, since the end of the inner one switches
// collecting off for the outer one as well.
GraphicManager::TileBatch::TileBatch(GraphicManager& graphics) : graphics(graphics)
{
    graphics.FlushTileBatch();
    graphics.batchingTiles = true;
}

GraphicManager::TileBatch::~TileBatch()
{
    // The collected quads are drawn with the view the window has at this moment, so the view must
    // not change during the life of the batch.
    graphics.batchingTiles = false;
    graphics.FlushTileBatch();
}

void GraphicManager::FlushTileBatch()
{
    // The order must match the indices used when filling: 0 for normal tiles, 1 for special tiles,
    // 2 for floors. Floors come last, so their overhang covers the tiles.
    const std::array<SourceImage::Type, 3> batchSheets = {
        {SourceImage::NormalTiles, SourceImage::SpecialTiles, SourceImage::Floor}};
    for (std::size_t i = 0; i < tileBatches.size(); ++i)
    {
        std::vector<sf::Vertex>& batch = tileBatches[i];
        if (!batch.empty())
            window.draw(batch.data(), batch.size(), sf::Quads, sf::RenderStates(&Sheet(batchSheets[i])));
        // Cleared, not freed: the next frame fills it again.
        batch.clear();
    }
}

void GraphicManager::Draw(const Floor& floor, sf::Uint8 alpha)
{
    const TileCoord coord = floor.GetTileCoord();
    // The sheet has one column per orientation and one row per type: orientation 1 and type 2 cut
    // the cell at (42, 84).
    sf::Sprite sprite(Sheet(SourceImage::Floor),
                      sf::IntRect(floor.GetOrientation() * FloorCellSize, floor.GetType() * FloorCellSize,
                                  FloorCellSize, FloorCellSize));
    // The floor sticks out 3 pixels beyond its tile on every side: tile (2, 3) starts at (69, 105)
    // instead of (72, 108).
    sprite.setPosition(static_cast<float>(coord.x) * TileSize - FloorOverhang,
                       static_cast<float>(coord.y) * TileSize - FloorOverhang);
    sprite.setColor(sf::Color(255, 255, 255, alpha));
    if (!batchingTiles)
    {
        DrawNative(sprite);
        return;
    }
    // The sprite's quad on whole pixels, as DrawNative would draw it.
    sprite.setPosition(RoundFloat(sprite.getPosition().x), RoundFloat(sprite.getPosition().y));
    // Taken after the rounded position is set, so that the transform includes it.
    const sf::Transform& place = sprite.getTransform();
    const sf::FloatRect local = sprite.getLocalBounds();
    const sf::IntRect cell = sprite.getTextureRect();
    // Corners of a unit square, scaled below by the sprite's size for the place and by the cell's
    // size for the texture. Corner (1, 0) becomes 42 pixels to the right in both.
    const std::array<sf::Vector2f, 4> corners = {{{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}}};
    std::vector<sf::Vertex>& batch = tileBatches[2];
    for (const sf::Vector2f& corner : corners)
        batch.emplace_back(place.transformPoint(corner.x * local.width, corner.y * local.height), sprite.getColor(),
                           sf::Vector2f(static_cast<float>(cell.left) + corner.x * static_cast<float>(cell.width),
                                        static_cast<float>(cell.top) + corner.y * static_cast<float>(cell.height)));
}

void GraphicManager::Draw(const Object& object, SourceImage::Type sheet, bool flip, float rotation, sf::Uint8 alpha,
                          bool glow)
{
    if (!IsVisible(object))
        return;
    sf::Sprite sprite(Sheet(sheet), object.GetTextureRect());
    gwix::AlignCenter(sprite);
    sprite.setPosition(object.GetPosition());
    // An alpha of 255 stands for the object's own alpha. Any other value replaces that alpha and
    // is not multiplied with it.
    const sf::Uint8 a = alpha == 255 ? object.GetAlpha() : alpha;
    sprite.setColor(sf::Color(255, 255, 255, a));
    // SFML applies the rotation after the scale, so mirroring alone would not reverse the turn;
    // the negated angle makes the flipped sprite turn the mirrored way.
    sprite.setRotation(flip ? -rotation : rotation);
    gwix::FlipX(sprite, flip);
    DrawNative(sprite);
    if (glow && shadersAvailable)
    {
        // The glow is drawn through the window's current view, so that it falls on the same place
        // as the sprite.
        glowEffect->SetView(window.getView());
        glowEffect->Draw(sprite, sf::RenderStates::Default);
    }
}

void GraphicManager::Draw(const Lift& lift)
{
    Draw(lift, SourceImage::Object, false, 0.f, 255, false);
}

void GraphicManager::Draw(const Weapon& weapon)
{
    Draw(weapon, SourceImage::Item, !weapon.LooksRight(), weapon.GetRotation(), 255, false);
}

void GraphicManager::Draw(const Item& item)
{
    // Coins are cut from the special tiles' sheet, other items from their own.
    const SourceImage::Type sheet = item.GetType() == Item::Coin ? SourceImage::SpecialTiles : SourceImage::Item;
    Draw(item, sheet, false, 0.f, 255, false);
}

void GraphicManager::Draw(const Scenery& scenery, bool front)
{
    // Scenery in front passes 255 and so shows its own alpha; scenery behind is always drawn with
    // 120.
    Draw(scenery, SourceImage::Scenery, !scenery.LooksRight(), 0.f, front ? 255 : BackgroundSceneryAlpha,
         scenery.IsGlowing());
}

void GraphicManager::Draw(const Player& player, unsigned frameCounter)
{
    // An invisible player also leaves out the suit and the signpost box, which are drawn further
    // down.
    if (!player.IsVisible())
        return;
    const sf::Texture& sheet = Sheet(SourceImage::Player);
    const bool left = !player.LooksRight();
    DrawNative(CentredSprite(sheet, player.GetTextureRect(), player.GetPosition(), left));

    if (player.IsHurt())
    {
        // Moves the head one pixel towards the side the player looks to: the middle plus 1 looking
        // right, minus 1 looking left.
        const float f = player.LooksRight() ? 1.f : 0.f;
        sf::Sprite head =
            CentredSprite(sheet, HurtHeadRect, sf::Vector2f(player.GetMidX() + 2.f * f - 1.f, player.GetTop() + 6.f), left);
        // The red head lies over the normal one, and its alpha sets how strongly it shows.
        head.setColor(sf::Color(255, 255, 255, player.GetHeadColorRed()));
        DrawNative(head);
    }
    DrawPlayerSuits(player, frameCounter);
    DrawSignpostAdvice();
}

void GraphicManager::DrawPlayerSuits(const Player& player, long frameCounter)
{
    sf::IntRect suit;
    // Starts out empty and is filled only for the time distortion suit, so the test further down
    // skips the extra piece for the others.
    sf::IntRect extra;
    switch (player.GetSkill())
    {
    case Player::Titan:
        suit = TitanSuitRect;
        break;
    case Player::TimeDistortion:
        suit = TimeDistortionSuitRect;
        extra = player.GetExtraSubRect(static_cast<unsigned>(frameCounter));
        break;
    case Player::Jetpack:
        suit = JetpackSuitRect;
        break;
    default:
        return;
    }
    const sf::Texture& sheet = Sheet(SourceImage::Player);
    DrawNative(CentredSprite(sheet, suit, player.GetPosition(), !player.LooksRight()));
    if (extra.width != 0 && extra.height != 0)
    {
        // The offset is mirrored with the player, but the piece itself is drawn unflipped.
        const sf::Vector2f offset(player.LooksRight() ? ExtraPieceOffsetX : -ExtraPieceOffsetX, ExtraPieceOffsetY);
        DrawNative(CentredSprite(sheet, extra, player.GetPosition() + offset, false));
    }
}

void GraphicManager::Draw(const Enemy& enemy)
{
    if (!IsVisible(enemy))
        return;
    const bool right = enemy.LooksRight();
    sf::Sprite sprite(Sheet(SourceImage::Object), enemy.GetTextureRect());
    sprite.setPosition(EnemySpritePosition(enemy.GetPosition(), enemy.GetSize(), enemy.GetRectOffset(), right));
    gwix::FlipX(sprite, !right);

    // Without animate a dead enemy is drawn with its normal look.
    if (!enemy.IsAlive() && animate)
    {
        const float height = static_cast<float>(enemy.GetTextureRect().height);
        const EnemyLook look =
            ComputeEnemyLook(enemy.GetDeathStyle(), enemy.HasFlyingAbility(), 1.f - enemy.GetLifeState(), height);
        if (!look.drawn)
            return;
        sprite.setColor(look.color);
        // The horizontal scale is read back and kept, because FlipX may have used it for the
        // mirroring.
        sprite.setScale(sprite.getScale().x, look.scaleY);
        sprite.move(0.f, look.shiftY);
    }
    DrawNative(sprite);
}

// Empties the glow, so it belongs before the frame's glowing objects and tiles are drawn and
// DrawGlowEffect after them.
void GraphicManager::PrepareGlowEffect()
{
    if (shadersAvailable)
        glowEffect->Clear();
}

void GraphicManager::ApplyTileGlow(const Tilemap& map, const std::vector<TileCoord>& coords)
{
    if (!shadersAvailable || coords.empty())
        return;
    sf::VertexArray quads(sf::Quads, 4 * coords.size());
    // Each tile fills its own four vertices in a row: the third tile takes 8 to 11.
    for (std::size_t i = 0; i < coords.size(); ++i)
        FillTileVertexArray(map[coords[i]], coords[i], &quads[4 * i]);
    glowEffect->SetView(window.getView());
    // The glowing tiles are all graphic tiles, which the normal sheet holds.
    glowEffect->Draw(quads, sf::RenderStates(&Sheet(SourceImage::NormalTiles)));
}

void GraphicManager::DrawGlowEffect()
{
    if (!shadersAvailable)
        return;
    sf::Sprite glow = glowEffect->ComputeSprite(window.getView());
    if (!glow.getTexture())
        return;
    // Only the lit part: adding transparent black changes no pixel, and
    // every pixel of the frame costs a software renderer its time.
    const sf::IntRect lit = glowEffect->GetLitArea();
    // The lit area is measured in the glow's texture, which may be smaller than the screen. At a
    // scale of 4, a lit area starting at 10 moves the sprite by 40, so the cut-out part stays
    // where it was.
    const sf::Vector2f scale = glow.getScale();
    glow.setTextureRect(lit);
    glow.move(static_cast<float>(lit.left) * scale.x, static_cast<float>(lit.top) * scale.y);
    window.draw(glow, sf::RenderStates(sf::BlendAdd));
}

void GraphicManager::DrawMiniLevel(const Tilemap& map)
{
    if (map.GetWidth() == 0)
        return;
    const sf::View remembered = window.getView();
    const sf::Vector2f level(TileSize * static_cast<float>(map.GetWidth()),
                             TileSize * static_cast<float>(map.GetHeight()));
    const sf::Vector2f big(MiniLevelZoom * static_cast<float>(GetScreenWidth()),
                           MiniLevelZoom * static_cast<float>(GetScreenHeight()));
    // Puts the level in the middle of the view: a level 3600 wide in a view of 12288 starts at
    // -4344, and both centres lie at 1800.
    sf::View mini(sf::FloatRect((level - big) / 2.f, big));
    mini.setViewport(remembered.getViewport());
    window.setView(mini);
    {
        // The inner block ends the batch, and so draws it, while the small view is still set;
        // after the view is restored the tiles would appear at normal size.
        const TileBatch batch(*this);
        for (unsigned i = 0; i < map.GetWidth(); ++i)
            for (unsigned j = 0; j < map.GetHeight(); ++j)
                Draw(map, TileCoord(i, j), false);
    }
    window.setView(remembered);
}

// The pointer must really point to a Player::PlayerState, as the cast cannot check it. Null draws
// nothing.
void GraphicManager::DrawInterface(const void* state)
{
    if (interfaceVisible && state)
        hud->Render(*static_cast<const Player::PlayerState*>(state));
}
