#pragma once

#include "world/Player.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/NonCopyable.hpp>

#include <array>
#include <boost/ptr_container/ptr_vector.hpp>
#include <vector>

namespace InterfaceDetail
{
struct Element;
struct Layout;
}

// The head-up display of a level: score, lives and coins at the top left; the
// energy bar at the top right with the ammunition counts and the suit's time
// below it. It is laid out afresh for every frame from the player's state and
// placed relative to the current view, so it stays fixed on the screen.
class Interface : private sf::NonCopyable
{
public:
    struct Symbol
    {
        enum Type
        {
            Coins = 0,
            Lives = 1,
            Score = 2,
            Rockets = 3,
            RollingBombs = 4,
            Mines = 5,
            TitanSuit = 6,
            TimeDistortionSuit = 7,
            JetpackSuit = 8,
            Energy = 9
        };
    };
    static constexpr std::size_t NbSymbols = 10;

    // The menu texture holds the symbols and the plates; it and the font must
    // outlive the display.
    Interface(sf::RenderWindow& window, const sf::Texture& menuTexture, const sf::Font& font);

    void Render(const Player::PlayerState& state);

    const sf::Sprite& GetSymbol(Symbol::Type symbol) const;
    // Null for the energy symbol, which has no number.
    const sf::Text* GetText(Symbol::Type symbol) const;

private:
    void SetPosition(sf::Sprite& sprite, int x, int y);
    void DrawElement(const InterfaceDetail::Element& element);
    void DrawEnergyElement(const InterfaceDetail::Layout& layout);

    sf::RenderWindow& window;
    const sf::Texture& texture;
    const sf::Font& font;
    std::array<sf::Sprite, NbSymbols> symbols;
    // Five distinct texts; the ammunition slots share one, the suit slots another.
    boost::ptr_vector<sf::Text> ownedTexts;
    std::array<sf::Text*, NbSymbols> texts;
    // The plate behind one element; it is also the layout cursor.
    sf::Sprite plate;
    sf::Sprite energyPlate;
    sf::Sprite energyUnit;
};

// The display's layout, apart from its drawing.
namespace InterfaceDetail
{
constexpr float DistanceToUpperEdge = 10.f;
constexpr float DistanceToSideEdge = 10.f;
constexpr float VerticalOffset = 50.f;
constexpr unsigned CharacterSize = 20;
constexpr unsigned SymbolSize = 33;

const sf::IntRect PlateRect(0, 137, 106, 39);
const sf::IntRect EnergyPlateRect(96, 137, 106, 39);
const sf::IntRect EnergyUnitRect(202, 137, 14, 27);

sf::IntRect SymbolRect(Interface::Symbol::Type symbol);
sf::Color NumberColor(Interface::Symbol::Type symbol);

// Seconds a suit still lasts as shown: whole seconds left plus one.
int SuitSeconds(long frames);
// The symbol of a suit; false for no suit.
bool SuitSymbol(Player::SpecialSkill skill, Interface::Symbol::Type& symbol);

// One element of the display, relative to the view's top-left corner. A left
// element's plate starts at platePosition, a right one's ends there.
struct Element
{
    Interface::Symbol::Type symbol;
    int value;
    bool leftSide;
    sf::Vector2f platePosition;
};

struct Layout
{
    std::vector<Element> elements;
    sf::Vector2f energyPlatePosition;
    // x offsets of the energy units from the energy plate, right to left.
    std::vector<float> energyUnitOffsets;
};

// What Render draws for the state, on a screen of the given width.
Layout ComputeLayout(const Player::PlayerState& state, float screenWidth);
}
