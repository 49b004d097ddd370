/*
 * Passes Application calls to the player's input manager, scene registry, scene loading and
 * platform functions. Most are plain forwards; the asynchronous load also has to pair a managed
 * object with the native operation it stands for.
 */
#include "Runtime/Mono/ScriptBindings/PlayerApplicationBindings.h"
#include "Runtime/Files/Scenes/BuildSettings.h"
#include "Runtime/Files/Scenes/LoadSceneOperation.h"
#include "Runtime/Files/Scenes/SceneRegistry.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/Mono/Core/ScriptingManager/CommonScriptingClasses.h"
#include "Runtime/Player/Input/InputManager.h"
#include "Runtime/Player/Loop/PlayerStartup.h"
#include "Runtime/iOS/PlatformUtilities.h"

void Application_CUSTOM_Quit()
{
    // Only raises a flag and returns, so the calling script runs on. Without an input manager the
    // request is dropped.
    if (InputManager* input = GetInputManagerPtr())
        input->quitRequested = 1;
}

int32_t Application_Get_Custom_PropLoadedLevel() { return GetSceneRegistry().GetLoadedLevel(); }

ScriptingObjectPtr Application_CUSTOM_LoadLevelAsync(ScriptingStringArg name, int32_t index, bool additive,
                                                     bool mustCompleteNextFrame)
{
    // The managed object first: a raise or a missing class must not leave a queued load unowned.
    ScriptingClassPtr operationClass = GetCommonScriptingClasses().asyncOperation;
    if (operationClass == nullptr)
        return nullptr;
    ScriptingObjectPtr wrapper = NewScriptingObject(operationClass);
    LoadSceneOperation* operation = LoadLevelAsync(name.ToUtf8(), index, additive, mustCompleteNextFrame);
    // Nothing was queued, so the wrapper made above is simply left unreferenced for the garbage
    // collector.
    if (operation == nullptr)
        return nullptr;
    // Ties the two together last, once both exist; scripts then reach the load through this
    // object.
    SetNativePointerOnScriptingWrapper(wrapper, operation);
    return wrapper;
}

int32_t Application_Get_Custom_PropPlatform() { return GetRuntimePlatform(); }

void Application_Set_Custom_PropRunInBackground(bool value) { SetRunInBackground(value); }

int32_t Application_Get_Custom_PropSystemLanguage() { return GetSystemLanguage(); }
