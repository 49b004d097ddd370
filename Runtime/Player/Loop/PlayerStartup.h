#pragma once
#include <cstdint>
#include "Runtime/Player/Loop/PlayerPauseState.h"

// The engine side of the player's life, in the order the shell calls it: the runtime, the engine
// without graphics, the engine with graphics, the first scene, frames (PlayerLoop.h) with focus
// and pause changes, then the shutdown. Every step runs on the main thread; the start-up steps
// print their failure with PrintfConsole and answer false, which the shell turns into exit
// status 1.

// The engine version the start-up banner names.
inline constexpr const char* kEngineVersion = "5.2.2p3";

// Once per process: the main thread, its allocators, the file system and the start-up list.
void PlayerInitRuntime();
// Needs "mainData" in the data folder ("No mainData file was found, quitting player!"), then the
// persistent manager, the data folder as current directory, the built-in resource paths, the
// engine and the six key managers.
bool PlayerInitEngineNoGraphics(const char* dataFolder, const char* applicationPath);
// Threads, classes, the read manager, message table, temporary textures, static modules, the
// screen manager and the class initialisers. Always true.
bool InitializeEngine();
bool PlayerInitEngineGraphics();
// Once; always true.
bool InitializeEngineGraphics();
void PlayerLoadFirstScene();
void PlayerLoadFirstLevel();

void PlayerSetFocus(bool focused);
// A PlayerPauseState; a move from kPlayerPausedByApplication to kPlayerPaused is refused.
void SetPlayerPause(int state);
int GetPlayerPause();
void ApplyAudioPause(int state);
void SetRunInBackground(bool runInBackground);

bool NotifyPlayerQuit(bool force);
bool PlayerCleanup(bool force);
void CleanupEngine();
void CleanupAllObjects();
bool CleanupEngineGraphics();
void PlayerCleanupRuntime();

// Set from scripts; -1 until then.
int GetTargetFrameRate();
void SetTargetFrameRate(int frameRate);
void PlayerSleepTenMilliseconds();

// The main data file's name, "mainData".
const char* GetMainDataFileName();
