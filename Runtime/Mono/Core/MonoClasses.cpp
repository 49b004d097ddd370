#include "Runtime/Mono/Core/MonoClasses.h"
#include <utility>
#include "Runtime/Files/Bundles/AssetBundlesClasses.h"
#include "Runtime/Mono/Core/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/Core/MonoScript/MonoScript.h"
#include "Runtime/Mono/Core/RuntimeInitializeOnLoad/RuntimeInitializeOnLoadManager.h"
#include "Runtime/Mono/Core/ScriptingManager/MonoManager.h"

void RegisterMonoClasses()
{
    static bool s_Registered = false;
    if (std::exchange(s_Registered, true))
        return;
    RegisterAssetBundlesClasses();
    RegisterClassCallbacks_MonoManager();
    RegisterClassCallbacks_MonoScript();
    RegisterClassCallbacks_MonoBehaviour();
    RegisterClassCallbacks_RuntimeInitializeOnLoadManager();
}
