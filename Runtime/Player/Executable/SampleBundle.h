#pragma once
#include <string>
#include <vector>

// A script behaviour of the first scene: its MonoScript names the class in the assembly.
struct SampleBundleScript
{
    std::string assemblyName; // the file name, "Scripts.dll"
    std::string nameSpace;
    std::string className;
};

struct SampleBundleOptions
{
    // A global manager's class name: that manager is left out (a bundle the player must refuse or
    // make it from code).
    std::string omittedManager;
    // Assembly files copied into "Data/Managed"; their file names are the script manager's
    // assemblies, in this order (the engine's scripting API first).
    std::vector<std::string> assemblies;
    // Each becomes a game object of the first scene, named after the class, with a transform and a
    // behaviour of the script.
    std::vector<SampleBundleScript> scripts;
};

// Writes the sample bundle the player runs on until content comes from the real tools: under
// bundlePath, "Data/mainData" (the global managers and a first scene of a camera, a light and a
// quad with their components, and the scene's level managers) and "Data/sharedassets0.assets"
// (its preload data). Needs the engine's classes (InitializeEngine); main thread. False, after
// printing why, when a file could not be written.
bool WriteSampleBundle(const std::string& bundlePath, const SampleBundleOptions& options = SampleBundleOptions());
