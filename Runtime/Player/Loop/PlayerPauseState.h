#pragma once

// The player's pause state, as the player keeps it and the app shell sets it.
enum PlayerPauseState : int
{
    kPlayerRunning = 0,
    kPlayerPaused = 1,
    kPlayerPausedByApplication = 2,
};
