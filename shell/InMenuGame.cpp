#include "shell/InMenuGame.h"

#include "shell/Game.h"

InMenuGame::InMenuGame(const Configurator& config) : game(new Game(config, true)), enabled(false) {}

InMenuGame::~InMenuGame() = default;

void InMenuGame::Enable(short level, sf::Vector2f& centre)
{
    enabled = true;
    try
    {
        game->LoadLevel(0, level, &centre);
        game->SetupGraphicsAndAudio(true);
        game->TriggerAllEnemies();
    }
    catch (...)
    {
        // A partly loaded level is never run.
        enabled = false;
        throw;
    }
}

void InMenuGame::Disable()
{
    enabled = false;
}

bool InMenuGame::IsEnabled() const
{
    return enabled;
}

void InMenuGame::HandleGameLogics()
{
    // A demo game reads no events; what it returns means nothing here.
    if (enabled)
        game->Input();
}

void InMenuGame::Output()
{
    if (enabled)
        game->Output();
}
