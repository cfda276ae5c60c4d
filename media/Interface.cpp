/*
 * Draws the head-up display in two stages. ComputeLayout turns the player's state into a list of
 * elements and offsets without touching the window, and the drawing methods then place sprites and
 * texts at those offsets inside the current view. One plate sprite, one energy unit sprite and a
 * few texts are reused for several elements, so each must be filled in and drawn before the next
 * use changes it. The constructor prepares the tables that drawing indexes by symbol.
 */
#include "media/Interface.h"

#include "gwix/DrawableMetrics.h"
#include "world/Globals.h"

#include <string>

namespace InterfaceDetail
{
namespace
{
const sf::Color Coins(255, 210, 0);
const sf::Color Lives(255, 0, 130);
const sf::Color Score(0, 130, 240);
const sf::Color Counters(230, 230, 220);

// Where the symbol and the number sit on a plate, for the left and right side.
const sf::Vector2f LeftSymbolOffset(3.f, 3.f);
// Negative because a right plate extends to the left of its position: a 33 pixel symbol at -35
// ends 2 pixels inside the plate's right edge.
const sf::Vector2f RightSymbolOffset(-35.f, 3.f);
const sf::Vector2f LeftTextOffset(44.f, 4.f);
const sf::Vector2f RightTextOffset(-42.f, 4.f);

const sf::Vector2f EnergySymbolOffset(71.f, 3.f);
// Units run leftwards from here. With a width of 14 and a step of 16 they stand 2 pixels apart, at
// 47, 31, 15 and so on.
constexpr float FirstEnergyUnitOffset = 47.f;
constexpr float EnergyUnitStep = 16.f;
constexpr float EnergyUnitTop = 3.f;
}

// The symbols lie side by side in one row of the texture, in the order of their enum values, so
// renumbering a symbol changes its picture. Mines, value 5, starts at x = 5 * 33 = 165.
sf::IntRect SymbolRect(Interface::Symbol::Type symbol)
{
    const int size = static_cast<int>(SymbolSize);
    return sf::IntRect(size * static_cast<int>(symbol), 104, size, size);
}

sf::Color NumberColor(Interface::Symbol::Type symbol)
{
    switch (symbol)
    {
    case Interface::Symbol::Coins:
        return Coins;
    case Interface::Symbol::Lives:
        return Lives;
    case Interface::Symbol::Score:
        return Score;
    default:
        return Counters;
    }
}

// The fraction is cut off before one is added: 2.4 seconds left show as 3, and 0 frames show as 1.
int SuitSeconds(long frames)
{
    return static_cast<int>(static_cast<float>(frames) * FrameInterval.asSeconds()) + 1;
}

// On false the output argument is left as it was, so a caller must test the result before reading
// it.
bool SuitSymbol(Player::SpecialSkill skill, Interface::Symbol::Type& symbol)
{
    switch (skill)
    {
    case Player::Titan:
        symbol = Interface::Symbol::TitanSuit;
        return true;
    case Player::TimeDistortion:
        symbol = Interface::Symbol::TimeDistortionSuit;
        return true;
    case Player::Jetpack:
        symbol = Interface::Symbol::JetpackSuit;
        return true;
    default:
        return false;
    }
}

Layout ComputeLayout(const Player::PlayerState& state, float screenWidth)
{
    Layout layout;
    // Starts one step too high because add moves down before it stores. The first element lands at
    // y = -40 + 50 = 10, the next ones at 60 and 110.
    sf::Vector2f cursor(DistanceToSideEdge, DistanceToUpperEdge - VerticalOffset);
    auto add = [&](Interface::Symbol::Type symbol, int value, bool leftSide) {
        cursor.y += VerticalOffset;
        layout.elements.push_back(Element{symbol, value, leftSide, cursor});
    };

    add(Interface::Symbol::Score, static_cast<int>(state.score), true);
    add(Interface::Symbol::Lives, state.lives, true);
    add(Interface::Symbol::Coins, state.coins, true);

    // Truncated to whole pixels, as the plate is placed on them.
    const float plateWidth = static_cast<float>(EnergyPlateRect.width);
    // For a width of 1024 the plate starts at x = 1024 - 106 - 10 = 908.
    layout.energyPlatePosition =
        sf::Vector2f(static_cast<float>(static_cast<int>(screenWidth - plateWidth - DistanceToSideEdge)),
                     DistanceToUpperEdge);
    // Energy of 3 gives the offsets 47, 31 and 15; zero or less gives none, and the plate is then
    // drawn without units.
    for (short i = 0; i < state.energy; ++i)
        layout.energyUnitOffsets.push_back(FirstEnergyUnitOffset - EnergyUnitStep * i);

    // The right column ends where the energy plate ends.
    cursor = layout.energyPlatePosition + sf::Vector2f(static_cast<float>(PlateRect.width), 0.f);
    // Must stay in the order of the slots in state.ammo and have an entry for each, as both are
    // read with the same index.
    const Interface::Symbol::Type ammo[] = {Interface::Symbol::Rockets, Interface::Symbol::RollingBombs,
                                            Interface::Symbol::Mines};
    // An empty slot does not move the cursor, so the column has no gaps: counts of 0, 4 and 2 put
    // the bombs at y = 60 and the mines at 110.
    for (std::size_t i = 0; i < state.ammo.size(); ++i)
        if (state.ammo[i] != 0)
            add(ammo[i], state.ammo[i], false);
    Interface::Symbol::Type suit;
    if (SuitSymbol(state.skill, suit))
        add(suit, SuitSeconds(state.skillTime), false);
    return layout;
}
}

using namespace InterfaceDetail;

// The value-initialised texts array starts with null pointers, and the energy slot keeps its null.
// The pointer container owns the texts and holds each on the heap, so the pointers in the array
// stay valid while it grows.
Interface::Interface(sf::RenderWindow& window, const sf::Texture& menuTexture, const sf::Font& font)
    : window(window), texture(menuTexture), font(font), texts()
{
    auto makeText = [&](Symbol::Type slot) {
        ownedTexts.push_back(new sf::Text("", font, CharacterSize));
        texts[slot] = &ownedTexts.back();
    };
    makeText(Symbol::Score);
    makeText(Symbol::Lives);
    makeText(Symbol::Coins);
    makeText(Symbol::Rockets);
    // Sharing works because these symbols have the same number colour and are drawn one after
    // another. GetText returns the same object for all three, holding the number set last.
    texts[Symbol::RollingBombs] = texts[Symbol::Mines] = texts[Symbol::Rockets];
    makeText(Symbol::TitanSuit);
    texts[Symbol::TimeDistortionSuit] = texts[Symbol::JetpackSuit] = texts[Symbol::TitanSuit];

    // A shared text is coloured once for each of its slots, each time with the same colour.
    for (std::size_t i = 0; i < NbSymbols; ++i)
        if (texts[i])
            texts[i]->setFillColor(NumberColor(static_cast<Symbol::Type>(i)));
    for (std::size_t i = 0; i < NbSymbols; ++i)
        symbols[i] = sf::Sprite(texture, SymbolRect(static_cast<Symbol::Type>(i)));

    plate = sf::Sprite(texture, PlateRect);
    energyPlate = sf::Sprite(texture, EnergyPlateRect);
    energyUnit = sf::Sprite(texture, EnergyUnitRect);
}

// An out-of-range value throws std::out_of_range, here and in GetText.
const sf::Sprite& Interface::GetSymbol(Symbol::Type symbol) const
{
    return symbols.at(symbol);
}

const sf::Text* Interface::GetText(Symbol::Type symbol) const
{
    return texts.at(symbol);
}

// Adds the view's top-left corner: with a centre of (1000, 500) and a size of 1024 by 768, the
// offset (10, 10) becomes (498, 126).
void Interface::SetPosition(sf::Sprite& sprite, int x, int y)
{
    const sf::View& view = window.getView();
    const sf::Vector2f topLeft = view.getCenter() - view.getSize() / 2.f;
    sprite.setPosition(topLeft + sf::Vector2f(static_cast<float>(x), static_cast<float>(y)));
}

// Not for the energy symbol: its text pointer is null and would be dereferenced here.
void Interface::DrawElement(const Element& element)
{
    const bool left = element.leftSide;
    // A mirrored plate extends to the left of its position.
    gwix::FlipX(plate, !left);
    SetPosition(plate, static_cast<int>(element.platePosition.x), static_cast<int>(element.platePosition.y));
    const sf::Vector2f at = plate.getPosition();

    sf::Sprite& picture = symbols[element.symbol];
    picture.setPosition(at + (left ? LeftSymbolOffset : RightSymbolOffset));

    sf::Text& number = *texts[element.symbol];
    // The string comes before the origin, which for a right-side number is measured from the width
    // of the new text.
    number.setString(std::to_string(element.value));
    number.setPosition(at + (left ? LeftTextOffset : RightTextOffset));
    // Right-side numbers end at their position.
    number.setOrigin(left ? 0.f : number.getGlobalBounds().width, 0.f);

    // The plate goes first, or it would cover the symbol and the number.
    window.draw(plate);
    window.draw(picture);
    window.draw(number);
}

void Interface::DrawEnergyElement(const Layout& layout)
{
    SetPosition(energyPlate, static_cast<int>(layout.energyPlatePosition.x),
                static_cast<int>(layout.energyPlatePosition.y));
    window.draw(energyPlate);

    const sf::Vector2f at = energyPlate.getPosition();
    sf::Sprite& symbol = symbols[Symbol::Energy];
    symbol.setPosition(at + EnergySymbolOffset);
    window.draw(symbol);

    for (float offset : layout.energyUnitOffsets)
    {
        energyUnit.setPosition(at + sf::Vector2f(offset, EnergyUnitTop));
        window.draw(energyUnit);
    }
}

void Interface::Render(const Player::PlayerState& state)
{
    // Takes the width from the view, not the window, since SetPosition places everything in that
    // same view.
    const Layout layout = ComputeLayout(state, window.getView().getSize().x);
    // The left column first, then the energy bar, then the column below it.
    for (const Element& element : layout.elements)
        if (element.leftSide)
            DrawElement(element);
    DrawEnergyElement(layout);
    for (const Element& element : layout.elements)
        if (!element.leftSide)
            DrawElement(element);
}
