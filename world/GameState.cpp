#include "world/GameState.h"

#include <functional>
#include <unordered_map>

namespace
{
// The lift at the same index in the copy, or null for a pointer outside the
// source's lifts (a lift of yet another world).
Lift* Repoint(Lift* lift, const std::vector<Lift>& source, std::vector<Lift>& copy)
{
    if (lift == nullptr || source.empty())
        return nullptr;
    const std::less<const Lift*> before;
    const Lift* first = source.data();
    const Lift* last = first + source.size();
    if (before(lift, first) || !before(lift, last))
        return nullptr;
    return &copy[static_cast<std::size_t>(lift - first)];
}

template <typename List>
void RepointRiders(List& riders, const std::vector<Lift>& source, std::vector<Lift>& copy)
{
    for (Collidable& rider : riders)
        rider.SetTransportingLift(Repoint(rider.GetTransportingLift(), source, copy));
}
} // namespace

GameState::GameState() = default;

GameState::GameState(const GameState& other)
    : tilemap(other.tilemap)
    , lifts(other.lifts)
    , enemies(other.enemies)
    , alliedWeapons(other.alliedWeapons)
    , enemyWeapons(other.enemyWeapons)
    , items(other.items)
{
    AdaptTriggers(other);
    AdaptLiftPointers(other);
}

void GameState::AdaptTriggers(const GameState& source)
{
    std::unordered_map<const Enemy*, Enemy*> counterparts;
    counterparts.reserve(enemies.size());
    auto copied = enemies.begin();
    for (const Enemy& enemy : source.enemies)
        counterparts.emplace(&enemy, &*copied++);

    // A set's elements cannot change in place, so the sets are rebuilt; a
    // pointer that names no enemy of the source becomes null and is dropped.
    tilemap.RepointTriggeredEnemies([&counterparts](Enemy* enemy) -> Enemy* {
        const auto found = counterparts.find(enemy);
        return found == counterparts.end() ? nullptr : found->second;
    });
    tilemap.RemoveEnemyFromTriggers(nullptr);
}

void GameState::AdaptLiftPointers(const GameState& source)
{
    RepointRiders(enemies, source.lifts, lifts);
    RepointRiders(alliedWeapons, source.lifts, lifts);
    RepointRiders(enemyWeapons, source.lifts, lifts);
    RepointRiders(items, source.lifts, lifts);
}

std::list<Enemy>::iterator GameState::RemoveEnemy(std::list<Enemy>::iterator enemy)
{
    tilemap.RemoveEnemyFromTriggers(&*enemy);
    return enemies.erase(enemy);
}

bool AdaptTriggeredEnemies(Enemy*& pointer, std::list<Enemy>& copy, const std::list<Enemy>& source)
{
    auto copied = copy.begin();
    for (auto original = source.begin(); original != source.end() && copied != copy.end();
         ++original, ++copied)
        if (&*original == pointer)
        {
            pointer = &*copied;
            return true;
        }
    return false;
}
