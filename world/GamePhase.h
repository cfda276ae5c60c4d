#pragma once

// The phases of the level-play screen, in a small base struct like the object
// kinds, so that the screen and its rules both name them as Game::Running.
struct GamePhaseKind
{
    enum Phase : int
    {
        Running = 0,
        // The level behind the menus: no player, no input.
        Demo = 1,
        // Black screen with the level title and a small map, before the first spawn.
        LevelIntro = 2,
        // Fade to black after the level-end flag, the level-completed dialog fading in.
        LevelOutro = 3,
        // The fade-in after a spawn.
        Respawning = 4,
        Paused = 5,
        GameOver = 6,
        LevelCompleted = 7,
        // The one step after the level-end flag: final score and profile progress.
        LevelEnd = 8,
        // Fade to black after the last level, then the victory screen.
        Victory = 9
    };
};
