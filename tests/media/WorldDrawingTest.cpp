/*
 * Checks how tiles, floors, items, sceneries, enemies and the player get onto the screen. The
 * TileLogicTest and EnemyLogicTest cases call helpers on hand-made values and compare vertices,
 * positions and colours without drawing. The WorldDrawingTest cases draw through a GraphicManager
 * into a window, read the frame back and compare pixels with named colours, so a pixel tells which
 * sheet it was cut from. Their fixture prepares the world view and clears to black first, so black
 * means that nothing was drawn there.
 */
#include "GraphicTestSupport.h"

#include "media/GraphicManager.h"
#include "media/GraphicManagerDetail.h"
#include "world/Enemy.h"
#include "world/Floor.h"
#include "world/Item.h"
#include "world/Player.h"
#include "world/Scenery.h"
#include "world/Tilemap.h"
#include "world/Weapon.h"

using namespace GraphicManagerDetail;
using namespace graphictest;

namespace
{
// Bare tile numbers cast to the enum. In the drawing cases below Block and Rope both come from the
// normal tiles' sheet, but two Blocks side by side are smoothed while two Ropes are not.
const Tile::TileType Block = static_cast<Tile::TileType>(100);
const Tile::TileType GlowingBlock = static_cast<Tile::TileType>(110);
const Tile::TileType Rope = static_cast<Tile::TileType>(164);

// Pixel in the middle of a tile 36 pixels wide and high: tile (5, 5) gives 36 * 5 + 18 = 198 both
// ways. It can be used as a screen position only while the view maps the world one to one from the
// top left corner, as the fixture's view does.
sf::Vector2u TileCentre(unsigned x, unsigned y)
{
    return sf::Vector2u(36 * x + 18, 36 * y + 18);
}
}

TEST(TileLogicTest, WhichTilesAreDrawn)
{
    EXPECT_FALSE(IsTileDrawn(Tile(Tile::Empty), true));
    EXPECT_TRUE(IsTileDrawn(Tile(Block), true));
    EXPECT_TRUE(IsTileDrawn(Tile(Tile::Checkpoint), true));
    // Barriers and borders only show while animations are off (in the editor's sense).
    EXPECT_FALSE(IsTileDrawn(Tile(Tile::EnemyBarrier), true));
    EXPECT_FALSE(IsTileDrawn(Tile(Tile::Border), true));
    EXPECT_TRUE(IsTileDrawn(Tile(Tile::EnemyBarrier), false));
}

TEST(TileLogicTest, SmoothingNeedsANeighbourOtherThanTheTileItself)
{
    const Tile a(Block);
    const Tile b(Block);
    std::array<const Tile*, 9> n;
    // One address in all nine slots describes a tile that has nothing but itself around it, so
    // there is nothing to blend with.
    n.fill(&a);
    EXPECT_FALSE(HasBlendingNeighbours(n));
    // An equal tile at another place is another tile.
    n[5] = &b;
    EXPECT_TRUE(HasBlendingNeighbours(n));
    n.fill(&a);
    // The first slot is tried as well as slot 5, so that a scan which leaves out an end of the
    // array is noticed.
    n[0] = &b;
    EXPECT_TRUE(HasBlendingNeighbours(n));
}

TEST(TileLogicTest, QuadLiesAtTheTileAndCutsItsCell)
{
    sf::Vertex v[4];
    // The position is the tile coordinate times 36, so (3, 2) starts at (108, 72). The texture
    // corner (72, 36) is already in pixels and is taken as it stands.
    FillTileQuad(Tile(Block), TileCoord(3, 2), {72.f, 36.f}, true, v);
    // Clockwise from the top left. The order matters: with two neighbouring corners exchanged the
    // quad would cross itself.
    const sf::Vector2f corners[] = {{0.f, 0.f}, {36.f, 0.f}, {36.f, 36.f}, {0.f, 36.f}};
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ(v[k].position, sf::Vector2f(108.f, 72.f) + corners[k]);
        EXPECT_EQ(v[k].texCoords, sf::Vector2f(72.f, 36.f) + corners[k]);
        EXPECT_EQ(v[k].color, sf::Color(255, 255, 255, 255));
    }
}

TEST(TileLogicTest, TileAlphaEntersTheQuadOnlyWhileAnimating)
{
    // A switched-off switch block shows at a third of its opacity.
    const Tile off(Tile::SwitchBlockOff);
    // 85 is 255 / 3. It is asserted first, so that a change in the tile's own alpha shows up here
    // and not as a wrong vertex colour.
    ASSERT_EQ(off.GetAlpha(), 85);
    sf::Vertex v[4];
    FillTileQuad(off, TileCoord(0, 0), {0.f, 0.f}, true, v);
    for (const sf::Vertex& vertex : v)
        EXPECT_EQ(vertex.color.a, 85);
    FillTileQuad(off, TileCoord(0, 0), {0.f, 0.f}, false, v);
    for (const sf::Vertex& vertex : v)
        EXPECT_EQ(vertex.color.a, 255);

    // An opened block is gone until it fades back in.
    Tile opened(Tile::TitanBlock);
    // At this counter the block's alpha is 0, and the tile is then skipped whatever the animation
    // flag says, unlike the barrier above, which comes back when the flag is off.
    opened.SetFrameCounter(100);
    ASSERT_EQ(opened.GetAlpha(), 0);
    EXPECT_FALSE(IsTileDrawn(opened, true));
    EXPECT_FALSE(IsTileDrawn(opened, false));
}

// The position passed in is the centre of the box. Facing one way, half the box and the offset are
// taken off: x = 100 - 10 - 6 = 84 and y = 200 - 15 - 4 = 181. Facing the other way x is mirrored
// about the centre, 100 + 10 + 6 = 116, and y stays.
TEST(EnemyLogicTest, SpriteLinesUpWithTheBoxInBothDirections)
{
    // Box 20 by 30 at (100, 200), lying 6 and 4 pixels into its cell.
    EXPECT_EQ(EnemySpritePosition({100.f, 200.f}, {20.f, 30.f}, {6.f, 4.f}, true), sf::Vector2f(84.f, 181.f));
    EXPECT_EQ(EnemySpritePosition({100.f, 200.f}, {20.f, 30.f}, {6.f, 4.f}, false), sf::Vector2f(116.f, 181.f));
}

TEST(EnemyLogicTest, DeathStylesLookDifferent)
{
    // The third argument is the share of the death still to run, the fourth the sprite's height. A
    // squashed enemy shrinks to 40 * 0.25 = 10 pixels and moves down by 40 - 10 = 30, so its lower
    // edge stays at 40.
    const EnemyLook squashed = ComputeEnemyLook(Enemy::JumpedOn, false, 0.25f, 40.f);
    EXPECT_TRUE(squashed.drawn);
    EXPECT_FLOAT_EQ(squashed.scaleY, 0.25f);
    EXPECT_FLOAT_EQ(squashed.shiftY, 30.f);
    EXPECT_EQ(squashed.color, sf::Color::White);

    // With the flag set the same death fades instead of squashing. Half of 255 is 127.5 and comes
    // out as 128, so the alpha is rounded and not cut off.
    const EnemyLook faded = ComputeEnemyLook(Enemy::JumpedOn, true, 0.5f, 40.f);
    EXPECT_FLOAT_EQ(faded.scaleY, 1.f);
    EXPECT_EQ(faded.color, sf::Color(255, 255, 255, 128));

    // A kicked enemy darkens while it fades: all four channels are scaled, not just alpha.
    EXPECT_EQ(ComputeEnemyLook(Enemy::KickedAway, false, 0.5f, 40.f).color, sf::Color(128, 128, 128, 128));
    // A landed enemy ignores the share: even at 0.1 it keeps its full colour and height. One in
    // acid is gone at once, even at 0.9.
    const EnemyLook landed = ComputeEnemyLook(Enemy::Landed, false, 0.1f, 40.f);
    EXPECT_TRUE(landed.drawn);
    EXPECT_EQ(landed.color, sf::Color::White);
    EXPECT_FLOAT_EQ(landed.scaleY, 1.f);
    EXPECT_FALSE(ComputeEnemyLook(Enemy::InAcid, false, 0.9f, 40.f).drawn);
}

// Gives each case a fresh manager and an empty map of 12 by 8 tiles, 432 by 288 pixels. The view
// is reset before it is prepared, so a case that moves it does not have to put it back.
class WorldDrawingTest : public ::testing::Test
{
protected:
    WorldDrawingTest() : window(Window()), manager(Resources(), window), map(12, 8)
    {
        manager.ResetView();
        manager.PrepareView(GraphicManager::World);
        window.clear(sf::Color::Black);
    }

    // Reads back the whole frame for one pixel, so loops over many pixels keep one ReadBack image
    // and read from that.
    sf::Color Pixel(sf::Vector2u p) { return ReadBack(window).getPixel(p.x, p.y); }
    // Cuts off the fraction. The position must not be negative, because casting a negative float
    // to unsigned is undefined.
    sf::Color Pixel(sf::Vector2f p) { return Pixel(sf::Vector2u(static_cast<unsigned>(p.x), static_cast<unsigned>(p.y))); }

    void Put(unsigned x, unsigned y, Tile::TileType type) { map.At(x, y).SetType(type, TileInit::Initial); }

    // Declared before manager: members are built in the order of their declaration, and manager is
    // given this reference.
    sf::RenderWindow& window;
    GraphicManager manager;
    Tilemap map;
};

TEST_F(WorldDrawingTest, BlocksWithSmoothableNeighboursAreSmoothed)
{
    Put(1, 1, Block);
    Put(2, 1, Block);
    Put(5, 5, Block);
    Put(7, 2, Tile::Checkpoint);
    // The ropes touch each other on purpose. They have a neighbour of their own kind and still
    // stay plain, so a neighbour alone does not bring smoothing.
    Put(9, 1, Rope);
    Put(9, 2, Rope);
    for (unsigned x = 0; x < map.GetWidth(); ++x)
        for (unsigned y = 0; y < map.GetHeight(); ++y)
            manager.Draw(map, TileCoord(x, y), true);
    EXPECT_EQ(Pixel(TileCentre(1, 1)), SmoothedColor);
    EXPECT_EQ(Pixel(TileCentre(2, 1)), SmoothedColor);
    // A lone block, a special tile and ropes are cut from their sheets as they are.
    EXPECT_EQ(Pixel(TileCentre(5, 5)), NormalTilesColor);
    EXPECT_EQ(Pixel(TileCentre(7, 2)), SpecialTilesColor);
    EXPECT_EQ(Pixel(TileCentre(9, 1)), NormalTilesColor);
    EXPECT_EQ(Pixel(TileCentre(4, 4)), sf::Color::Black);
    // The tile fills exactly its 36 by 36 pixels.
    EXPECT_EQ(Pixel(sf::Vector2u(180, 180)), NormalTilesColor);
    EXPECT_EQ(Pixel(sf::Vector2u(215, 215)), NormalTilesColor);
    // The tile covers 5 * 36 = 180 up to 215; column 216 already belongs to the empty tile (6, 5).
    EXPECT_EQ(Pixel(sf::Vector2u(216, 200)), sf::Color::Black);
}

TEST_F(WorldDrawingTest, BatchedTilesGiveTheFrameOfSingleTiles)
{
    Put(1, 1, Block);
    Put(2, 1, Block);
    Put(5, 5, Block);
    Put(7, 2, Tile::Checkpoint);
    Put(9, 1, Rope);
    Put(3, 6, Tile::SwitchBlockOff); // drawn at a third of its opacity
    // Floors on neighbouring tiles overlap; the later one lies on top.
    map.AddFloor(TileCoord(1, 1), static_cast<Floor::FloorType>(1));
    // Floors are 42 pixels wide and start 3 pixels left of their tile: the first covers columns 33
    // to 74, the second 69 to 110. Both lie on columns 69 to 74, where the different alphas 200
    // and 120 make a changed drawing order visible.
    map.AddFloor(TileCoord(2, 1), static_cast<Floor::FloorType>(1));
    map.UpdateFloors();
    // Both runs share this one sequence, tiles first and then floors, so a difference between the
    // frames can only come from the batching.
    const auto drawAll = [this] {
        for (unsigned x = 0; x < map.GetWidth(); ++x)
            for (unsigned y = 0; y < map.GetHeight(); ++y)
                manager.Draw(map, TileCoord(x, y), true);
        manager.Draw(*map.GetFloor(TileCoord(1, 1)), 200);
        manager.Draw(*map.GetFloor(TileCoord(2, 1)), 120);
    };
    drawAll();
    const sf::Image single = ReadBack(window);

    window.clear(sf::Color::Black);
    {
        // The batch ends with its destructor at the closing brace, so the frame to compare must be
        // read after this block and the waiting tiles checked inside it.
        const GraphicManager::TileBatch batch(manager);
        drawAll();
        // Smoothed tiles are drawn at once, plain ones and floors wait for
        // the batch's end.
        EXPECT_EQ(Pixel(TileCentre(5, 5)), sf::Color::Black);
        // (33, 33) belongs to the first floor's overhang, outside tile (1, 1), so a colour here
        // could come from the floor alone.
        EXPECT_EQ(Pixel(sf::Vector2u(36 - 3, 36 - 3)), sf::Color::Black);
    }
    const sf::Image batched = ReadBack(window);
    // getPixel does not check its bounds, so frames of different size must stop the test before
    // the loops.
    ASSERT_EQ(single.getSize(), batched.getSize());
    // Counts the pixels that differ instead of reporting each, so a failure gives one number and
    // not a flood of messages.
    unsigned differing = 0;
    for (unsigned y = 0; y < single.getSize().y; ++y)
        for (unsigned x = 0; x < single.getSize().x; ++x)
            differing += single.getPixel(x, y) != batched.getPixel(x, y);
    EXPECT_EQ(differing, 0u);
    // Two empty frames would be equal as well; a tile of known colour rules that out.
    EXPECT_EQ(Pixel(TileCentre(7, 2)), SpecialTilesColor);

    // After the batch every tile is drawn at once again.
    window.clear(sf::Color::Black);
    manager.Draw(map, TileCoord(5, 5), true);
    EXPECT_EQ(Pixel(TileCentre(5, 5)), NormalTilesColor);
}

TEST_F(WorldDrawingTest, NoSmoothingWithoutInterpolationOrForMarkedTiles)
{
    Put(1, 1, Block);
    Put(2, 1, Block);
    // Two empty rows lie between this pair and the one in row 1, so the pairs do not count as
    // neighbours of each other.
    Put(1, 4, Block);
    Put(2, 4, Block);
    map.SetInterpolated(TileCoord(1, 4), false);
    // Two ways to keep a tile plain although it has a neighbour: the last argument switches
    // smoothing off for this call, and the mark in the map does so for one tile even when the
    // argument is true.
    manager.Draw(map, TileCoord(1, 1), false);
    manager.Draw(map, TileCoord(1, 4), true);
    manager.Draw(map, TileCoord(2, 4), true);
    EXPECT_EQ(Pixel(TileCentre(1, 1)), NormalTilesColor);
    EXPECT_EQ(Pixel(TileCentre(1, 4)), NormalTilesColor);
    // Its neighbour still blends towards it.
    EXPECT_EQ(Pixel(TileCentre(2, 4)), SmoothedColor);
}

TEST_F(WorldDrawingTest, HiddenTilesShowOnlyWithoutAnimation)
{
    Put(3, 3, Tile::EnemyBarrier);
    manager.Draw(map, TileCoord(3, 3), true);
    EXPECT_EQ(Pixel(TileCentre(3, 3)), sf::Color::Black);
    // The argument of Draw is true both times, so the manager's switch alone brings the barrier
    // up.
    manager.EnableAnimationRendering(false);
    manager.Draw(map, TileCoord(3, 3), true);
    EXPECT_EQ(Pixel(TileCentre(3, 3)), SpecialTilesColor);
}

TEST_F(WorldDrawingTest, FloorsOverhangTheirTile)
{
    // The block is not drawn here, so what the frame shows comes from the floor.
    Put(4, 4, Block);
    map.AddFloor(TileCoord(4, 4), static_cast<Floor::FloorType>(1));
    map.UpdateFloors();
    const Floor* floor = map.GetFloor(TileCoord(4, 4));
    ASSERT_NE(floor, nullptr);
    manager.Draw(*floor, 255);
    // 42 by 42 pixels from 3 pixels left of and above the tile.
    EXPECT_EQ(Pixel(sf::Vector2u(4 * 36 - 3, 4 * 36 - 3)), FloorColor);
    // The floor runs from 144 - 3 = 141 to 141 + 41 = 182, which is 144 + 38. Column 140 lies just
    // outside.
    EXPECT_EQ(Pixel(sf::Vector2u(4 * 36 + 38, 4 * 36 + 38)), FloorColor);
    EXPECT_EQ(Pixel(sf::Vector2u(4 * 36 - 4, 4 * 36)), sf::Color::Black);
}

TEST_F(WorldDrawingTest, ItemsAndSceneriesComeFromTheirSheets)
{
    // The coin is expected in the special tiles' colour and the life in the item colour, so the
    // item's type picks the sheet.
    const Item coin(Item::Coin, {100.f, 100.f}, false);
    const Item life(Item::Life, {300.f, 100.f}, false);
    const Scenery front(static_cast<Scenery::SceneryType>(0), {500.f, 300.f}, true);
    const Scenery behind(static_cast<Scenery::SceneryType>(0), {800.f, 300.f}, false);
    manager.Draw(coin);
    manager.Draw(life);
    manager.Draw(front, true);
    manager.Draw(behind, false);
    EXPECT_EQ(Pixel(coin.GetPosition()), SpecialTilesColor);
    EXPECT_EQ(Pixel(life.GetPosition()), ItemColor);
    EXPECT_EQ(Pixel(front.GetPosition()), SceneryColor);
    // Background sceneries are drawn at alpha 120 whatever their own alpha.
    const sf::Color faint(SceneryColor.r * 120 / 255, SceneryColor.g * 120 / 255, SceneryColor.b * 120 / 255);
    // The expected colour is the scenery at 120 / 255 over the black background. SameColor leaves
    // room for rounding in the blending.
    EXPECT_TRUE(SameColor(Pixel(behind.GetPosition()), faint));
}

TEST_F(WorldDrawingTest, VisibilityFollowsTheCurrentView)
{
    const Item far(Item::Life, {2000.f, 100.f}, false);
    EXPECT_FALSE(manager.IsVisible(far));
    // Centring on x = 2000 puts the item in the middle column, 512. Keeping y at 384, half the
    // screen's height, leaves its row at 100.
    manager.CenterView({2000.f, 384.f});
    manager.PrepareView(GraphicManager::World);
    EXPECT_TRUE(manager.IsVisible(far));
    manager.Draw(far);
    EXPECT_EQ(Pixel(sf::Vector2u(512, 100)), ItemColor);
}

TEST_F(WorldDrawingTest, AnInvisiblePlayerDrawsNothing)
{
    Player player{Player::PlayerState()};
    player.SetPosition({400.f, 400.f});
    manager.Draw(player, 0);
    // Shows that a living player is drawn here; without this the black frame below would prove
    // nothing.
    EXPECT_EQ(Pixel(player.GetPosition()), PlayerColor);

    window.clear(sf::Color::Black);
    player.Die(false);
    // The advice is placed at the dead player's position, so anything drawn for it would fall into
    // the area sampled below.
    manager.RenewSignpostAdvice(player.GetPosition(), "Hello there");
    manager.Draw(player, 0);
    const sf::Image frame = ReadBack(window);
    // Every third pixel of the area around (400, 400) is enough to catch a sprite; the assert
    // stops at the first one that is not black.
    for (unsigned x = 300; x < 500; x += 3)
        for (unsigned y = 330; y < 470; y += 3)
            ASSERT_EQ(frame.getPixel(x, y), sf::Color::Black) << x << ", " << y;
}

TEST_F(WorldDrawingTest, EnemiesFadeOrVanishByTheirDeath)
{
    Enemy landed(static_cast<Enemy::EnemyType>(0), {200.f, 300.f}, true);
    Enemy acid(static_cast<Enemy::EnemyType>(0), {500.f, 300.f}, false);
    Enemy kicked(static_cast<Enemy::EnemyType>(0), {800.f, 300.f}, true);
    landed.Activate();
    acid.Activate();
    kicked.Activate();
    // The enemies are activated and stepped before they die, and one is asserted alive, so that
    // Die acts on a running enemy.
    for (int i = 0; i < 25; ++i)
    {
        landed.Think(false);
        acid.Think(false);
        kicked.Think(false);
    }
    ASSERT_TRUE(landed.IsAlive());
    landed.Die(Enemy::Landed);
    acid.Die(Enemy::InAcid);
    kicked.Die(Enemy::KickedAway);
    ASSERT_FALSE(landed.IsAlive());
    manager.Draw(landed);
    manager.Draw(acid);
    manager.Draw(kicked);
    EXPECT_EQ(Pixel(landed.GetPosition()), ObjectColor);
    EXPECT_EQ(Pixel(acid.GetPosition()), sf::Color::Black);
    // Just killed: f is still near 1, so it is nearly as it was.
    EXPECT_TRUE(SameColor(Pixel(kicked.GetPosition()), ObjectColor, 20));
}

TEST_F(WorldDrawingTest, GlowingTilesGlowThroughTheEffect)
{
    Put(5, 5, GlowingBlock);
    // The tile itself is not drawn to the window, and the window is cleared after the glow was
    // gathered. The colour found can therefore only come from DrawGlowEffect.
    manager.PrepareGlowEffect();
    manager.ApplyTileGlow(map, {TileCoord(5, 5)});
    window.clear(sf::Color::Black);
    manager.DrawGlowEffect();
    EXPECT_TRUE(SameColor(Pixel(TileCentre(5, 5)), NormalTilesColor, 4));
    EXPECT_EQ(Pixel(TileCentre(1, 1)), sf::Color::Black);

    // Next frame with nothing glowing adds nothing.
    manager.PrepareGlowEffect();
    // Preparing must have emptied what the last frame gathered; otherwise the old glow would show
    // again here.
    window.clear(sf::Color::Black);
    manager.DrawGlowEffect();
    EXPECT_EQ(Pixel(TileCentre(5, 5)), sf::Color::Black);
}

TEST_F(WorldDrawingTest, MiniLevelShowsTheWholeLevelAndRestoresTheView)
{
    const sf::View before = window.getView();
    // A level of 12 by 8 tiles in a view twelve times the screen: each tile is 3 pixels.
    for (unsigned x = 0; x < map.GetWidth(); ++x)
        Put(x, 0, Block);
    manager.DrawMiniLevel(map);
    EXPECT_EQ(window.getView().getCenter(), before.getCenter());
    // The level's centre (216, 144) lies at the screen's centre; its top row
    // 12 pixels above it, 36 pixels wide.
    EXPECT_EQ(Pixel(sf::Vector2u(512, 372)), NormalTilesColor);
    // At 3 pixels a tile the level is 24 pixels high and starts at 384 - 12 = 372. Pixel 380 lies
    // in tile row (380 - 372) / 3 = 2, which is empty.
    EXPECT_EQ(Pixel(sf::Vector2u(512, 380)), sf::Color::Black);
    // The 36 pixels of width start at 512 - 18 = 494, so 480 is left of the level.
    EXPECT_EQ(Pixel(sf::Vector2u(480, 372)), sf::Color::Black);
}

TEST_F(WorldDrawingTest, InterfaceIsDrawnOnlyWhenShown)
{
    const Player::PlayerState state;
    manager.ShowInterface(false);
    manager.DrawInterface(&state);
    // The hidden run leaves this pixel black, so the second run needs no clearing in between.
    EXPECT_EQ(Pixel(sf::Vector2u(12, 45)), sf::Color::Black);
    manager.ShowInterface(true);
    manager.DrawInterface(&state);
    EXPECT_TRUE(SameColor(Pixel(sf::Vector2u(12, 45)), MenuColor));
}
