#pragma once

// Where the app's own folders are. On the device these come from the app bundle and the user's
// Library; on Linux:
//   bundle   - $ORLEN_BUNDLE_PATH when set, else the folder holding the executable
//   Library  - $XDG_DATA_HOME, else $HOME/.local/share; null when neither is known
//   Caches   - $XDG_CACHE_HOME, else $HOME/.cache; null when neither is known
// Each is taken once and kept for the process (the engine asks during start-up on the main thread).
// Nothing is created on disk.
const char* OrlenBundlePath();
const char* OrlenLibraryPath();
const char* OrlenCachesPath();

namespace plat
{
// Replaces the kept values (null: compute again from the environment on the next call). For the
// player's command line and for tests, which must never reach the user's real folders.
void SetAppPathsOverride(const char* bundlePath, const char* libraryPath, const char* cachesPath);
void ResetAppPaths();
}
