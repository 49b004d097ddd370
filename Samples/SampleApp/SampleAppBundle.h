#pragma once
#include <string>
#include <vector>
#include "Samples/SampleApp/SampleBundle.h"

// Writes the sample AR app under bundlePath's "Data" (SampleApp.h): the assemblies (the engine's
// scripting API, the UI library, the AR kit's and the app's scripts, by file) into "Managed";
// "mainData" with the global managers and the menu scene; "sharedassets0.assets" with the click;
// "level0" with the AR scene and "sharedassets1.assets" with its model, sounds and materials; the
// built-in resources; with a soak, the soak's own scene and resource (SampleAppSoakContent.h); the
// dataset, the feed and its ground truth; and beside "Data" the touch script "touches.txt" and
// "run.args", the player options of the scripted run. Starts the managed runtime over the copied
// assemblies to store the scripts' fields. Main thread, engine classes initialised; false after
// printing why.
bool WriteSampleAppBundle(const std::string& bundlePath, const SampleBundleOptions& options);

// The first player frame of the AR scene in the scripted run (the touches after it count from it).
int SampleAppArSceneFirstFrame();
// The scripted run's frame count and the frames it keeps as screenshots, with their file names.
struct SampleAppShot
{
    int frame;
    const char* name;
};
int SampleAppRunFrames();
std::vector<SampleAppShot> SampleAppShots();
