/*
 * Registers the classes scene files need, once per process: std::exchange sets the flag and
 * returns its old value, so repeat calls leave early.
 */
#include "Runtime/Files/Scenes/ScenesClasses.h"
#include <utility>
#include "Runtime/Files/Bundles/AssetBundlesClasses.h"
#include "Runtime/Files/Scenes/BuildSettings.h"
#include "Runtime/Files/Scenes/PreloadData.h"

void RegisterScenesClasses()
{
    static bool s_Registered = false;
    if (std::exchange(s_Registered, true))
        return;
    RegisterAssetBundlesClasses();
    RegisterClassCallbacks_BuildSettings();
    RegisterClassCallbacks_PreloadData();
}
