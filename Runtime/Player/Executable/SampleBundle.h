#pragma once
#include <string>

// Writes the sample bundle the player runs on until content comes from the real tools: under
// bundlePath, "Data/mainData" (the global managers and a first scene of a camera, a light and a
// quad with their components, and the scene's level managers) and "Data/sharedassets0.assets"
// (its preload data). Needs the engine's classes (InitializeEngine); main thread. False, after
// printing why, when a file could not be written. A global manager's class name in
// omittedManager leaves that manager out (a bundle the player must refuse or make it from code).
bool WriteSampleBundle(const std::string& bundlePath, const std::string& omittedManager = std::string());
