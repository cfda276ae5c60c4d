#pragma once

// What a screen asks the master to do after one of its logic steps.
namespace SurfaceAction
{
enum Type
{
    ShowProfileSelection = 0,
    ShowCredits = 1,
    ShowOptions = 2,
    ShowGameOptions = 3,
    ShowHighscore = 4,
    QuitApplication = 5,
    ShowMainMenu = 6,
    ShowLevelSelection = 7,
    StartGame = 8,
    PauseGame = 9,
    ReturnToPause = 10,
    ResumeGame = 11,
    ShowVictory = 12,
    ShowError = 13,
    None = 14
};

// Number of actions, for tables indexed by them.
constexpr int Count = 15;
}
