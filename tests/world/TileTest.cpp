/*
 * Pins down the tile catalogue and how a single tile behaves from frame to frame. The catalogue
 * tests compare category bits, texture cells and palette indexes with tables written out by hand.
 * The frame tests build a tile, step it with PrepareRendering and then read its counter, alpha,
 * solidity or texture rectangle. How a tile is set up matters: TileInit::Runtime starts one-shot
 * tiles such as switches at counter 1, so they run, while the constructor leaves them at rest on
 * 0. The final tests check that copied tiles and copied pointers own separate properties.
 */
#include "world/AnimationData.h"
#include "world/Tile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>

namespace
{
Tile::TileType T(int type)
{
    return static_cast<Tile::TileType>(type);
}

// The category bits of the whole catalogue, by ranges of types.
std::map<int, unsigned> ExpectedCategories()
{
    std::map<int, unsigned> bits;
    // Later calls overwrite earlier ones: 100 to 125 first get 0x1002, then 110, 111 and 113 are
    // replaced with 0x5002, so the order of the calls matters. Numbers that are never set, such as
    // 126 or 141, get no entry, which the category test takes as no flags and not in the
    // catalogue.
    auto set = [&bits](int first, int last, unsigned flags) {
        for (int type = first; type <= last; ++type)
            bits[type] = flags;
    };
    set(0, 0, 0x10001), set(22, 22, 0x10001), set(1, 1, 0x2401), set(2, 4, 0xC01);
    set(5, 5, 0x1), set(7, 7, 0x1), set(14, 21, 0x1), set(23, 23, 0x1);
    set(6, 6, 0x201), set(12, 12, 0x201), set(8, 8, 0x8001), set(9, 9, 0xA201), set(10, 10, 0x8201);
    set(11, 11, 0x2201), set(13, 13, 0x2201), set(24, 24, 0x13001);
    set(100, 125, 0x1002), set(110, 111, 0x5002), set(113, 113, 0x5002);
    set(128, 140, 0x4), set(142, 154, 0x8), set(156, 158, 0x10), set(164, 169, 0x20);
    for (int crumbling : {170, 177, 184})
        bits[crumbling] = 0x240;
    bits[198] = bits[226] = 0x5080;
    bits[212] = bits[240] = 0x5180;
    return bits;
}

// A tile whose frame property has been started and advanced to the counter.
Tile Started(Tile::TileType type, std::int64_t counter)
{
    Tile tile(type);
    // A tile at 0 does not move, so the counter is set to 1 first and counter - 1 steps follow: 28
    // takes 27 steps. Stepping, unlike setting the counter directly, also carries the animation
    // frame along. The counter asked for must be at least 1 and lie before the wrap to 0, or the
    // check below fails.
    tile.SetFrameCounter(1);
    for (std::int64_t p = 1; p < counter; ++p)
        tile.PrepareRendering();
    EXPECT_EQ(tile.GetFrameCounter(), counter);
    return tile;
}

// The text of the std::logic_error that the call throws.
template <typename Call>
std::string LogicErrorText(Call call)
{
    // Classes derived from std::logic_error, such as std::out_of_range, are caught too, while any
    // other exception passes through to the test. If nothing is thrown, the fixed text is
    // returned, so the comparison with the expected message fails and shows why.
    try
    {
        call();
    }
    catch (const std::logic_error& error)
    {
        return error.what();
    }
    return "no std::logic_error";
}
} // namespace

TEST(TileCategories, EveryTypeHasItsBits)
{
    const std::map<int, unsigned> expected = ExpectedCategories();
    // The range goes beyond both ends of the catalogue, 0 and 240, so the gaps and the numbers
    // outside are checked along with the listed types.
    for (int type = -2; type <= 260; ++type)
    {
        const auto found = expected.find(type);
        const unsigned bits = found != expected.end() ? found->second : 0;
        EXPECT_EQ(TileDetail::GetCategoryFlags(T(type)), bits) << type;
        EXPECT_EQ(TileDetail::IsCatalogueType(type), found != expected.end()) << type;
    }
    EXPECT_EQ(TileDetail::GetCategoryFlags(T(-1)), 0u);
    // The smallest 32-bit value has to be refused as well; a range check that subtracts from the
    // number could overflow here.
    EXPECT_FALSE(TileDetail::IsCatalogueType(-2147483648L));
    EXPECT_TRUE(Tile(Tile::Bomb).Matches(TileCategory::Special));
    EXPECT_TRUE(MatchesTileCategory(T(212), TileCategory::Lava | TileCategory::Rope));
    EXPECT_FALSE(MatchesTileCategory(T(198), TileCategory::Lava));
}

TEST(TileCategories, TextureCellsOfEveryType)
{
    // Both tables are indexed by type number. Entry 0 only fills the place of the empty tile,
    // which has no cell, so the loop starts at 1. A cell is given as column, then row.
    const int specialCells[25][2] = {{-1, -1}, {0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 6}, {1, 0},  {2, 0},  {2, 8},
                                     {3, 7},   {3, 0}, {4, 0}, {4, 8}, {0, 6}, {1, 7}, {6, 0},  {6, 7},  {7, 0},
                                     {8, 0},   {9, 0}, {10, 0}, {11, 0}, {3, 8}, {0, 4}, {3, 8}};
    // Rows to add to the cell for the still picture. Type 14 has cell (1, 7) and step 2, so its
    // rectangle starts at x = 36 * 1 = 36 and y = 36 * 9 = 324.
    const int staticSteps[25] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 1, 0, 2};
    for (int type = 1; type <= 24; ++type)
    {
        EXPECT_EQ(GetSourcePosition(T(type)), sf::Vector2i(specialCells[type][0], specialCells[type][1])) << type;
        const sf::IntRect rect(36 * specialCells[type][0], 36 * (specialCells[type][1] + staticSteps[type]), 36, 36);
        EXPECT_EQ(GetUnanimatedSubRect(T(type)), rect) << type;
    }
    // Type 100 has a still picture but no entry in GetSourcePosition: from 100 on the cell is
    // worked out from the number, as the last loop of this test does.
    for (int type : {0, 25, 100, -1})
        EXPECT_EQ(LogicErrorText([type] { GetSourcePosition(T(type)); }), "switch: default impossible") << type;
    EXPECT_THROW(GetUnanimatedSubRect(Tile::Empty), std::logic_error);

    for (const auto& entry : ExpectedCategories())
    {
        if (entry.first < 100)
            continue;
        // From 100 on the texture is filled column by column with 14 types in each. Type 133 has
        // index 33, so column 33 / 14 = 2 and row 33 % 14 = 5. Volatile types show the cell three
        // rows further down as their still picture.
        const int index = entry.first - 100;
        const int step = MatchesTileCategory(T(entry.first), TileCategory::Volatile) ? 3 : 0;
        EXPECT_EQ(GetUnanimatedSubRect(T(entry.first)), sf::IntRect(36 * (index / 14), 36 * (index % 14 + step), 36, 36))
            << entry.first;
    }
}

TEST(TileCategories, UnslopifyAndPalette)
{
    // The two slope ranges lie 28 and 42 above their blocks, so 128 - 28 and 142 - 42 both give
    // 100. Types that are not slopes come back unchanged.
    EXPECT_EQ(Unslopify(T(128)), 100);
    EXPECT_EQ(Unslopify(T(142)), 100);
    EXPECT_EQ(Unslopify(T(140)), 112);
    EXPECT_EQ(Unslopify(T(154)), 112);
    EXPECT_EQ(Unslopify(T(110)), 110);
    EXPECT_EQ(Unslopify(Tile::Coin), Tile::Coin);

    EXPECT_EQ(GetNbTileTypes(true), 68u);
    EXPECT_EQ(GetNbTileTypes(false), 24u);
    EXPECT_EQ(GetTileTypeFromIndex(15, true), 105);
    EXPECT_EQ(GetTileTypeFromIndex(30, true), 110);
    EXPECT_EQ(GetTileTypeFromIndex(35, true), 138);
    EXPECT_EQ(GetTileTypeFromIndex(38, true), 115);
    EXPECT_EQ(GetTileTypeFromIndex(67, true), 240);
    EXPECT_EQ(GetTileTypeFromIndex(0, false), Tile::ItemBlock);
    EXPECT_THROW(GetTileTypeFromIndex(68, true), std::out_of_range);
    EXPECT_EQ(GetIndexFromTileType(T(153), true), 41u);
    // A type missing from the palette gives the size of the palette, 68 here, which is also the
    // first index that GetTileTypeFromIndex refuses. Callers have to compare the result with the
    // size before using it.
    EXPECT_EQ(GetIndexFromTileType(T(126), true), 68u);
    EXPECT_EQ(GetIndexFromTileType(Tile::Border, false), 23u);
    // Going from index to type and back must give the same index for the whole palette. A type
    // listed twice would fail this, because only one of its two indexes could come back.
    for (unsigned index = 0; index < 68; ++index)
        EXPECT_EQ(GetIndexFromTileType(GetTileTypeFromIndex(index, true), true), index);
}

TEST(Tile, TypesGetTheirProperties)
{
    // A counter of 0 means at rest. These types rest after either kind of set-up, whereas those in
    // the next loop start at 1 with Runtime and rest only when built by the constructor.
    for (int type : {2, 3, 4, 13, 170, 177, 184})
        for (TileInit::Type init : {TileInit::Runtime, TileInit::Initial})
        {
            Tile tile;
            tile.SetType(T(type), init);
            EXPECT_EQ(tile.GetFrameCounter(), 0) << type;
        }
    for (int type : {6, 9, 10, 11, 12})
    {
        Tile tile;
        tile.SetType(T(type), TileInit::Runtime);
        EXPECT_EQ(tile.GetFrameCounter(), 1) << type;
        EXPECT_EQ(Tile(T(type)).GetFrameCounter(), 0) << type;
    }
    EXPECT_EQ(Tile(Tile::ItemBlock).GetProperty<ItemProperty>().item, ItemKind::Coin);
    EXPECT_TRUE(Tile(Tile::Teleporter).GetProperty<TargetProperty>().targets.empty());
    EXPECT_TRUE(Tile(Tile::Switch).GetProperty<TargetProperty>().targets.empty());
    EXPECT_TRUE(Tile(Tile::Signpost).GetProperty<TextProperty>().text.empty());
    // A type without a property gives a null pointer and no exception, even for 999, which is
    // outside the catalogue.
    for (int type : {0, 5, 14, 21, 24, 100, 164, 212, 999})
        EXPECT_EQ(Tile(T(type)).GetAbstractProperty(), nullptr) << type;
}

TEST(Tile, AskingForAKindTheTileLacksThrows)
{
    EXPECT_THROW(Tile(Tile::Empty).GetProperty<FrameProperty>(), std::logic_error);
    // A teleporter does have a property, but a target list and not a counter, so the wrong kind is
    // refused just like a missing one.
    EXPECT_THROW(Tile(Tile::Teleporter).GetProperty<FrameProperty>(), std::logic_error);
    EXPECT_EQ(LogicErrorText([] { Tile(Tile::Switch).GetProperty<TextProperty>(); }), "unreachable");
    // Reading the counter of a tile that has none throws, so code that handles arbitrary tiles has
    // to ask HasFrameCounter first.
    EXPECT_THROW(Tile(Tile::Bomb).GetFrameCounter(), std::logic_error);
    EXPECT_FALSE(Tile(Tile::Bomb).HasFrameCounter());
    EXPECT_TRUE(Tile(Tile::PressedSwitch).HasFrameCounter());

    // Empty parts are skipped; a kind held by no part is refused.
    MultiProperty multi(3);
    multi.parts[1].reset(new TextProperty());
    multi.parts[2].reset(new TextProperty());
    // Two parts hold a text, and the one that comes first in the list is returned, so the
    // assignment must land in parts[1].
    multi.GetProperty<TextProperty>().text = "first";
    EXPECT_EQ(static_cast<TextProperty&>(*multi.parts[1]).text, "first");
    EXPECT_EQ(LogicErrorText([&multi] { multi.GetProperty<ItemProperty>(); }), "unreachable");
}

TEST(Tile, OneShotRunComesToRest)
{
    Tile checkpoint;
    checkpoint.SetType(Tile::ActiveCheckpoint, TileInit::Runtime);
    // Runtime starts the counter at 1 and PrepareRendering advances it before it is read, so the
    // first frame seen is 2. The run ends with frame 19; the next call goes back to 0, and further
    // calls stay there.
    for (std::int64_t expected = 2; expected <= 19; ++expected)
    {
        checkpoint.PrepareRendering();
        EXPECT_EQ(checkpoint.GetAnimationFrame(), expected);
    }
    checkpoint.PrepareRendering();
    EXPECT_EQ(checkpoint.GetAnimationFrame(), 0);
    EXPECT_EQ(checkpoint.GetFrameCounter(), 0);
    checkpoint.PrepareRendering();
    EXPECT_EQ(checkpoint.GetAnimationFrame(), 0);

    // Built by the constructor, the same type starts at 0, so a call to PrepareRendering does not
    // set off the run.
    Tile resting(Tile::ActiveCheckpoint);
    resting.PrepareRendering();
    EXPECT_EQ(resting.GetAnimationFrame(), 0);

    // A counter beyond the cycle still comes to rest at once.
    Tile trampoline(Tile::Trampoline);
    trampoline.SetFrameCounter(500);
    trampoline.PrepareRendering();
    EXPECT_EQ(trampoline.GetFrameCounter(), 0);
}

TEST(Tile, SwitchesAnimateFromTheirCellsDuringARun)
{
    // A switch toggled during play runs its animation upwards from (3, 7), a
    // pressed switch downwards from (3, 0).
    struct Case
    {
        Tile::TileType type;
        int row;
        int direction;
    };
    for (const Case& c : {Case{Tile::Switch, 7, -1}, Case{Tile::PressedSwitch, 0, 1}})
    {
        Tile tile;
        tile.SetType(c.type, TileInit::Runtime);
        const Animation& animation = TileDetail::GetAnimation(c.type);
        int highest = 0;
        // The loop starts at 2 because the tile begins at 1 and is advanced before each check. It
        // stops before the frame count, since the call after the last frame brings the tile back
        // to its resting cell.
        for (unsigned frame = 2; frame < animation.GetNbFrames(); ++frame)
        {
            tile.PrepareRendering();
            ASSERT_EQ(tile.GetAnimationFrame(), frame);
            const int step = animation.GetStep(frame);
            // The highest step is recorded to prove that the strip really moved; if every step
            // were 0, the rectangle checks alone would still pass.
            highest = std::max(highest, step);
            // The step is added for a pressed switch and subtracted for a plain one. At step 6
            // that gives row 0 + 6 = 6 and row 7 - 6 = 1, both in column 3, which is x = 108.
            EXPECT_EQ(GetTextureRect(tile, true, false), sf::IntRect(108, 36 * (c.row + c.direction * step), 36, 36))
                << c.type << " frame " << frame;
        }
        tile.PrepareRendering();
        EXPECT_EQ(highest, 6) << c.type;
        EXPECT_EQ(GetTextureRect(tile, true, false), sf::IntRect(108, 36 * c.row, 36, 36)) << c.type;
    }
}

TEST(Tile, PlainTilesCountWithoutEnd)
{
    Tile teleporter(Tile::Teleporter);
    // A teleporter stores no counter, yet its animation frame grows by one with each call and does
    // not return to 0, so 30 calls give frame 30.
    for (int i = 0; i < 30; ++i)
        teleporter.PrepareRendering();
    EXPECT_EQ(teleporter.GetAnimationFrame(), 30);
    EXPECT_EQ(GetTextureRect(teleporter, true, false), sf::IntRect(72, 396, 36, 36));

    // Type 212 has index 112, which is column 8, row 0. After seven calls the step is 2, so the
    // rectangle starts at x = 36 * 8 = 288 and y = 36 * 2 = 72.
    Tile acid(T(212));
    for (int i = 0; i < 7; ++i)
        acid.PrepareRendering();
    EXPECT_EQ(acid.GetAnimationStep(), 2);
    EXPECT_EQ(GetTextureRect(acid, true, false), sf::IntRect(288, 72, 36, 36));

    // Type 157 has index 57, which is column 4, row 1. The rectangle is still that cell after five
    // calls.
    Tile fence(T(157));
    for (int i = 0; i < 5; ++i)
        fence.PrepareRendering();
    EXPECT_EQ(GetTextureRect(fence, true, false), sf::IntRect(144, 36, 36, 36));
    EXPECT_EQ(GetTextureRect(Tile(Tile::Bomb), false, false), sf::IntRect(36, 324, 36, 36));
    // With the last argument true, a slope is drawn with the cell of its block: 133 becomes 105,
    // which is column 0, row 5. With false it keeps its own cell in column 2, row 5.
    EXPECT_EQ(GetTextureRect(Tile(T(133)), false, true), sf::IntRect(0, 180, 36, 36));
    EXPECT_EQ(GetTextureRect(Tile(T(133)), false, false), sf::IntRect(72, 180, 36, 36));
}

TEST(Tile, CrumblingCycle)
{
    Tile rest(T(177));
    EXPECT_TRUE(rest.IsFull());
    EXPECT_EQ(rest.GetAlpha(), 255);
    EXPECT_EQ(rest.GetFloorAlpha(), 255);
    rest.PrepareRendering();
    EXPECT_EQ(rest.GetFrameCounter(), 0) << "at rest nothing moves";

    struct Case { std::int64_t p; bool full; int alpha; int floorAlpha; };
    // The cycle has three phases. Up to 27 the tile is full and only the floor fades, matching 255
    // - 255 * p / 28 in integer division: 27 gives 255 - 245 = 10. From 28 to 110 both values are
    // 0. Then both rise together, matching 255 - 255 * (120 - p) / 10: 111 gives 255 - 229 = 26.
    // The tile is not full again until the counter wraps.
    const Case cases[] = {
        {1, true, 255, 246}, {27, true, 255, 10}, {28, false, 0, 0},
        {109, false, 0, 0},  {110, false, 0, 0},  {111, false, 26, 26}, {119, false, 230, 230},
    };
    for (const Case& c : cases)
    {
        const Tile tile = Started(T(177), c.p);
        EXPECT_EQ(tile.IsFull(), c.full) << c.p;
        EXPECT_EQ(tile.GetAlpha(), c.alpha) << c.p;
        EXPECT_EQ(tile.GetFloorAlpha(), c.floorAlpha) << c.p;
    }

    // The animation frame follows the counter while standing, then rests on 0.
    Tile crumbling = Started(T(170), 28);
    EXPECT_EQ(crumbling.GetAnimationFrame(), 28);
    crumbling.PrepareRendering();
    EXPECT_EQ(crumbling.GetAnimationFrame(), 0);
    EXPECT_EQ(crumbling.GetFrameCounter(), 29);

    Tile wrapped = Started(T(184), 119);
    // Step 120 ends the cycle: the counter returns to 0 and the tile is full and opaque again at
    // once.
    wrapped.PrepareRendering();
    EXPECT_EQ(wrapped.GetFrameCounter(), 0);
    EXPECT_TRUE(wrapped.IsFull());
    EXPECT_EQ(wrapped.GetAlpha(), 255);
}

TEST(Tile, RestorableBlockCycle)
{
    struct Case { std::int64_t p; bool full; int alpha; };
    // Unlike a crumbling tile, this block is gone from count 1 on. It stays invisible up to 310
    // and fades in over the last ten counts, so 319 gives 255 - 25 = 230. It turns full only at
    // the wrap to 0, not while it fades in.
    for (const Case& c : {Case{1, false, 0}, Case{309, false, 0}, Case{310, false, 0}, Case{319, false, 230}})
    {
        const Tile tile = Started(Tile::TitanBlock, c.p);
        EXPECT_EQ(tile.IsFull(), c.full) << c.p;
        EXPECT_EQ(tile.GetAlpha(), c.alpha) << c.p;
        EXPECT_EQ(tile.GetAnimationFrame(), 0) << "a restorable block's own frame stays";
    }
    Tile back = Started(Tile::JetpackBlock, 319);
    back.PrepareRendering();
    EXPECT_EQ(back.GetFrameCounter(), 0);
    EXPECT_TRUE(back.IsFull());
    EXPECT_EQ(back.GetAlpha(), 255);
}

TEST(Tile, SwitchBlocksFade)
{
    Tile on;
    on.SetType(Tile::SwitchBlockOn, TileInit::Runtime);
    Tile off;
    off.SetType(Tile::SwitchBlockOff, TileInit::Runtime);
    EXPECT_EQ(on.GetAlpha(), 255);
    EXPECT_EQ(off.GetAlpha(), 85);
    EXPECT_EQ(GetTextureRect(off, true, false), sf::IntRect(144, 288, 36, 36));
    for (int i = 0; i < 6; ++i)
        on.PrepareRendering(), off.PrepareRendering();
    // Six calls take the counter from 1 to 7. By then both alphas have moved by 86 towards each
    // other: 255 - 86 = 169 and 85 + 86 = 171.
    ASSERT_EQ(on.GetAnimationFrame(), 7);
    EXPECT_EQ(on.GetAlpha(), 169);
    EXPECT_EQ(off.GetAlpha(), 171);
    // The inverse strip counts upwards from the resting cell.
    EXPECT_EQ(off.GetAnimationStep(), -4);
    // The resting cell is column 4, row 8, and a step of -4 leads to row 4, so y goes from 288 to
    // 144.
    EXPECT_EQ(GetTextureRect(off, true, false), sf::IntRect(144, 144, 36, 36));
    // Solidity follows the type and not the alpha: the block that is on stays full at 169, while
    // the one that is off is not full at 171.
    EXPECT_TRUE(on.IsFull());
    EXPECT_FALSE(off.IsFull());
}

TEST(Tile, CopiesOwnTheirProperties)
{
    Tile original(Tile::Switch);
    original.GetProperty<TargetProperty>().targets.insert(TileCoord(4, 2));
    Tile copy = original;
    // Both changes go to the copy only. If the two tiles shared one property, the original would
    // show two targets and a counter of 9.
    copy.GetProperty<TargetProperty>().targets.insert(TileCoord(1, 1));
    copy.SetFrameCounter(9);
    EXPECT_EQ(original.GetProperty<TargetProperty>().targets.size(), 1u);
    EXPECT_EQ(original.GetFrameCounter(), 0);
    EXPECT_EQ(copy.GetProperty<TargetProperty>().targets.size(), 2u);

    Tile moved = std::move(copy);
    EXPECT_EQ(moved.GetFrameCounter(), 9);

    // Toggling keeps the targets through a copy; the counter restarts.
    TargetProperty kept = moved.GetProperty<TargetProperty>();
    moved.SetType(Tile::PressedSwitch, TileInit::Runtime);
    // Only the target list is assigned, so the counter of 1 that Runtime has just set is left
    // alone. The list has to be saved before SetType, which sets up the property for the new type.
    moved.GetProperty<TargetProperty>() = kept;
    EXPECT_EQ(moved.GetProperty<TargetProperty>().targets.size(), 2u);
    EXPECT_EQ(moved.GetFrameCounter(), 1);
}

TEST(CopiedPtr, CopiesTheConcreteClass)
{
    ambrel::CopiedPtr<TileProperty> empty;
    EXPECT_FALSE(empty);
    ambrel::CopiedPtr<TileProperty> emptyCopy(empty);
    EXPECT_FALSE(emptyCopy);

    ambrel::CopiedPtr<TileProperty> text(new TextProperty());
    static_cast<TextProperty&>(*text).text = "sign";
    ambrel::CopiedPtr<TileProperty> copy(text);
    // The pointer is declared for the base class, so the copy has to be made as the class that was
    // stored. A copy made as TileProperty would lose the text and fail this cast.
    ASSERT_NE(dynamic_cast<TextProperty*>(copy.get()), nullptr);
    EXPECT_NE(copy.get(), text.get());
    EXPECT_EQ(static_cast<TextProperty&>(*copy).text, "sign");

    copy = empty;
    EXPECT_FALSE(copy);
    // Moving hands the object over and leaves the source empty, while the copy made earlier left
    // its source as it was.
    copy = std::move(text);
    EXPECT_FALSE(text);
    EXPECT_EQ(static_cast<TextProperty&>(*copy).text, "sign");
    copy.reset(new FrameProperty(3));
    EXPECT_EQ(static_cast<FrameProperty&>(*copy).frame, 3);
    // A null pointer of a concrete class has to count as empty, the same as a pointer that was
    // never set.
    copy.reset(static_cast<FrameProperty*>(nullptr));
    EXPECT_FALSE(copy);
}
