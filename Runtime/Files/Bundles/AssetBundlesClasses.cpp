/*
 * Registers the AssetBundle class callbacks once; std::exchange makes repeated calls return
 * without registering again.
 */
#include "Runtime/Files/Bundles/AssetBundlesClasses.h"
#include <utility>
#include "Runtime/Files/Bundles/AssetBundle.h"

void RegisterAssetBundlesClasses()
{
    static bool s_Registered = false;
    if (std::exchange(s_Registered, true))
        return;
    RegisterClassCallbacks_AssetBundle();
}
