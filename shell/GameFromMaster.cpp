#include "shell/Game.h"

#include "shell/Master.h"

namespace
{
Game::Services MasterServices()
{
    MasterClass& master = MasterClass::GetMasterInstance();
    return Game::Services{master.GetInputMgr(), master.GetGraphicMgr(), master.GetAudioMgr(), master.GetProfileMgr()};
}
} // namespace

// Kept apart from the rest of the screen, so that tests build games over
// managers of their own without the master.
Game::Game(const Configurator& config, bool demo) : Game(config, demo, MasterServices())
{
}
