#pragma once

#include "world/Enemy.h"
#include "world/Item.h"
#include "world/Lift.h"
#include "world/Tilemap.h"
#include "world/Weapon.h"

#include <list>
#include <vector>

// Everything of a level that changes during play and that a checkpoint brings
// back: the tile map with its properties, triggers and floors, the lifts, the
// enemies, the shots of both sides and the items. The player and the sceneries
// are not part of it.
//
// Invariant: every enemy pointer in the trigger table points into `enemies`
// of the same state, and every lift a collidable of the state rides is one of
// its `lifts`. Enemies live in a list so those pointers stay valid while
// others come and go.
class GameState
{
public:
    // 15 by 15 empty tiles and nothing else.
    GameState();
    // A deep copy whose triggers and lift pointers name its own objects.
    GameState(const GameState& other);
    GameState& operator=(const GameState&) = delete;

    // Takes the enemy out of the world; it leaves every trigger set first, so
    // no tile and no later copy keeps a pointer to it. Returns the next enemy.
    std::list<Enemy>::iterator RemoveEnemy(std::list<Enemy>::iterator enemy);

    Tilemap tilemap;
    std::vector<Lift> lifts;
    std::list<Enemy> enemies;
    std::list<Weapon> alliedWeapons;
    std::list<Weapon> enemyWeapons;
    std::list<Item> items;

private:
    void AdaptTriggers(const GameState& source);
    void AdaptLiftPointers(const GameState& source);
};

// Re-points one trigger entry from the source list to the enemy at the same
// position of the copy. False, leaving the pointer, when it names no enemy of
// the source.
bool AdaptTriggeredEnemies(Enemy*& pointer, std::list<Enemy>& copy, const std::list<Enemy>& source);
