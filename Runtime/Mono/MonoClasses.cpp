/*
 * Registers the scripting classes and the asset bundle classes they come with, once per process
 * however often it is called.
 */
#include "Runtime/Mono/MonoClasses.h"
#include <utility>
#include "Runtime/Files/Bundles/AssetBundlesClasses.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript/MonoScript.h"
#include "Runtime/Mono/RuntimeInitializeOnLoad/RuntimeInitializeOnLoadManager.h"
#include "Runtime/Mono/ScriptingManager/MonoManager.h"

void RegisterMonoClasses()
{
    static bool s_Registered = false;
    // exchange returns the old value, so only the first call sees false and goes on.
    if (std::exchange(s_Registered, true))
        return;
    RegisterAssetBundlesClasses();
    RegisterClassCallbacks_MonoManager();
    RegisterClassCallbacks_MonoScript();
    RegisterClassCallbacks_MonoBehaviour();
    RegisterClassCallbacks_RuntimeInitializeOnLoadManager();
}
