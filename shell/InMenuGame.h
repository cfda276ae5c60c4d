#pragma once

#include <SFML/System/NonCopyable.hpp>
#include <SFML/System/Vector2.hpp>

#include <boost/scoped_ptr.hpp>
#include <memory>

class Configurator;
class Game;

// The demo level behind the menus: one level-play screen in demo mode, into
// which the master loads a small level of area 0 whenever a menu is entered.
// The master steps and draws it before the current menu.
class InMenuGame : sf::NonCopyable
{
public:
    explicit InMenuGame(const Configurator& config);
    ~InMenuGame();

    // Loads demo level `level` of area 0 afresh, with every enemy awake, and
    // stores the level's centre in pixels. A level that fails to load leaves
    // the demo disabled, and the error passes on.
    void Enable(short level, sf::Vector2f& centre);
    // The level stays loaded but is neither stepped nor drawn.
    void Disable();
    bool IsEnabled() const;

    // One logic step of the demo level, when enabled.
    void HandleGameLogics();
    // Draws the demo level, when enabled.
    void Output();

private:
    boost::scoped_ptr<Game> game;
    bool enabled;
};
