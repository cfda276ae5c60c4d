/*
 * Checks how tile properties are turned into tokens and read back. Most tests set a value on a
 * tile, send it through a helper that serializes the property and loads the tokens into a new tile
 * of the same type, then compare both the raw tokens and the loaded value. The others hand
 * prepared token lists straight to Deserialize, to fix what is accepted, merged or refused with
 * ruk::io_exception.
 */
#include "world/Tile.h"
#include "world/TileProperties.h"

#include "ruk/io_exception.h"
#include "ruk/token_container.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<std::string> Tokens(const ruk::token_container& tokens)
{
    return std::vector<std::string>(tokens.begin(), tokens.end());
}

ruk::token_container Container(std::initializer_list<const char*> texts)
{
    ruk::token_container tokens;
    for (const char* text : texts)
        tokens << text;
    return tokens;
}

// Writes the tile's property tail and reads it into a fresh tile of the same
// type, as a level file does.
Tile RoundTrip(const Tile& tile, std::vector<std::string>* written = nullptr)
{
    ruk::token_container tokens;
    tile.GetAbstractProperty()->Serialize(tokens);
    // The copy has to be taken here, because the reading below uses up the tokens and the
    // container is expected to be empty afterwards.
    if (written)
        *written = Tokens(tokens);
    Tile loaded;
    // SetType sets up the property that the next step reads into, so it has to come before
    // Deserialize.
    loaded.SetType(tile.GetType(), TileInit::Initial);
    loaded.GetAbstractProperty()->Deserialize(tokens);
    EXPECT_TRUE(tokens.empty());
    return loaded;
}
} // namespace

TEST(TileProperties, SignpostTextTravelsAsOneToken)
{
    Tile sign(Tile::Signpost);
    // A line break is written as '^' and turned back on reading, so a text with spaces and several
    // lines still takes one token.
    sign.GetProperty<TextProperty>().text = "Watch out\nfor the spikes";
    std::vector<std::string> written;
    const Tile loaded = RoundTrip(sign, &written);
    EXPECT_EQ(written, std::vector<std::string>{"Watch out^for the spikes"});
    EXPECT_EQ(loaded.GetProperty<TextProperty>().text, "Watch out\nfor the spikes");
}

TEST(TileProperties, TargetsAreWrittenInCoordinateOrder)
{
    Tile teleporter(Tile::Teleporter);
    // The targets are given as (5, 2), (3, 9), but the set sorts by x first, so the tokens come
    // out as 3 9 5 2.
    teleporter.GetProperty<TargetProperty>().targets = {TileCoord(5, 2), TileCoord(3, 9)};
    std::vector<std::string> written;
    const Tile loaded = RoundTrip(teleporter, &written);
    EXPECT_EQ(written, (std::vector<std::string>{"3", "9", "5", "2"}));
    EXPECT_EQ(loaded.GetProperty<TargetProperty>().targets, teleporter.GetProperty<TargetProperty>().targets);

    // A repeated target is kept once.
    ruk::token_container tokens = Container({"4", "7", "4", "7"});
    Tile other(Tile::Teleporter);
    other.GetAbstractProperty()->Deserialize(tokens);
    EXPECT_EQ(other.GetProperty<TargetProperty>().targets.size(), 1u);
}

TEST(TileProperties, SwitchTailIsItsTargetList)
{
    Tile empty(Tile::Switch);
    ruk::token_container none;
    // No tokens at all is a valid tail for a switch, whereas an item block or a signpost refuses
    // it.
    empty.GetAbstractProperty()->Deserialize(none);
    EXPECT_TRUE(empty.GetProperty<TargetProperty>().targets.empty());

    Tile pressed(Tile::PressedSwitch);
    pressed.GetProperty<TargetProperty>().targets.insert(TileCoord(8, 1));
    // With the counter set to 5, a counter that was stored would show up as an extra token beside
    // 8 and 1.
    pressed.SetFrameCounter(5);
    std::vector<std::string> written;
    const Tile loaded = RoundTrip(pressed, &written);
    EXPECT_EQ(written, (std::vector<std::string>{"8", "1"}));
    EXPECT_EQ(loaded.GetFrameCounter(), 0) << "the counter is not stored";
    EXPECT_EQ(loaded.GetProperty<TargetProperty>().targets.count(TileCoord(8, 1)), 1u);
}

TEST(TileProperties, ItemBlockAndCountersRoundTrip)
{
    Tile block(Tile::ItemBlock);
    block.GetProperty<ItemProperty>().item = ItemKind::JetpackSuit;
    std::vector<std::string> written;
    EXPECT_EQ(RoundTrip(block, &written).GetProperty<ItemProperty>().item, ItemKind::JetpackSuit);
    EXPECT_EQ(written, std::vector<std::string>{"11"});

    Tile crumbling(static_cast<Tile::TileType>(170));
    crumbling.SetFrameCounter(40);
    // The helper replaces the old content of written, so the "11" from the block above cannot
    // remain and an empty list means that no token was produced.
    EXPECT_EQ(RoundTrip(crumbling, &written).GetFrameCounter(), 0);
    EXPECT_TRUE(written.empty());
}

TEST(TileProperties, DamagedTailsFail)
{
    ruk::token_container odd = Container({"1", "2", "3"});
    // Targets are read as pairs: 1 and 2 form one, and 3 is left without a y.
    EXPECT_THROW(Tile(Tile::Teleporter).GetAbstractProperty()->Deserialize(odd), ruk::io_exception);

    ruk::token_container text = Container({"x"});
    EXPECT_THROW(Tile(Tile::ItemBlock).GetAbstractProperty()->Deserialize(text), ruk::io_exception);

    ruk::token_container missing;
    EXPECT_THROW(Tile(Tile::ItemBlock).GetAbstractProperty()->Deserialize(missing), ruk::io_exception);
    EXPECT_THROW(Tile(Tile::Signpost).GetAbstractProperty()->Deserialize(missing), ruk::io_exception);

    // Any number is read; the range check tells the loader whether it is an item.
    ruk::token_container outOfRange = Container({"12"});
    Tile block(Tile::ItemBlock);
    block.GetAbstractProperty()->Deserialize(outOfRange);
    EXPECT_FALSE(block.GetProperty<ItemProperty>().IsValid());
    block.GetProperty<ItemProperty>().item = ItemKind::Coin;
    EXPECT_TRUE(block.GetProperty<ItemProperty>().IsValid());
    EXPECT_FALSE(IsValidItemType(-1));
}
