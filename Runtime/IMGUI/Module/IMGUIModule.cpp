/*
 * Ties the immediate-mode GUI to the engine's module callbacks and player loop. Setup creates the
 * dispatcher and the GUI state; from then on the two hooks drive the dispatcher, and callers of
 * the published interface reach the same dispatcher through the module object.
 */
#include "Runtime/IMGUI/Module/IMGUIModule.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Registration/PlayerLoopHooks.h"
#include "Runtime/Core/Foundation/Registration/StaticModuleCallbacks.h"
#include "Runtime/IMGUI/Module/GUIState.h"
#include "Runtime/IMGUI/Module/IMGUIScripting.h"
#include "Runtime/IMGUI/Module/OnGUIDispatcher.h"

namespace
{
IMGUIModule* gModule = nullptr;

void SendQueuedInputEventsHook()
{
    // Without a dispatcher the hook does nothing.
    if (OnGUIDispatcher* dispatcher = GetOnGUIDispatcherPtr())
        dispatcher->SendQueuedInputEvents();
}

void SendRepaintHook()
{
    if (OnGUIDispatcher* dispatcher = GetOnGUIDispatcherPtr())
        dispatcher->SendRepaint();
}

void IMGUIModulePerModule() {}
} // namespace

bool IMGUIModule::DoGUI(ControlIDList& ids, int layoutKind, int skinMode, ScriptingMethod onGUI, int instanceID)
{
    return RunGUICallback(ids, layoutKind, skinMode, onGUI, instanceID);
}

void IMGUIModule::AddGUIBehaviour(BehaviourListNode& node)
{
    if (OnGUIDispatcher* dispatcher = GetOnGUIDispatcherPtr())
        dispatcher->AddBehaviour(node);
}

void InitializeIMGUIModule()
{
    if (gModule != nullptr)
        return;
    gModule = ORLEN_NEW(IMGUIModule, kMemUtility)();
    SetIIMGUI(gModule);
    CreateOnGUIDispatcher();
    CreateGUIState();
    // The hooks are filled last, when the dispatcher and the GUI state they lead to exist.
    SetPlayerLoopHook(kGUIRepaintHook, &SendRepaintHook);
    SetPlayerLoopHook(kGUIInputEventsHook, &SendQueuedInputEventsHook);
}

void CleanupIMGUIModule()
{
    if (gModule == nullptr)
        return;
    // The hooks are emptied first, so the player loop cannot call into the objects destroyed
    // below.
    SetPlayerLoopHook(kGUIRepaintHook, nullptr);
    SetPlayerLoopHook(kGUIInputEventsHook, nullptr);
    DestroyGUIState();
    DestroyOnGUIDispatcher();
    SetIIMGUI(nullptr);
    ORLEN_DELETE(gModule, kMemUtility);
    gModule = nullptr;
}

void RegisterIMGUIModule()
{
    StaticModuleCallbacks& callbacks = GetStaticModuleCallbacks();
    callbacks.initialize.Register(&InitializeIMGUIModule);
    callbacks.perModule.Register(&IMGUIModulePerModule);
    callbacks.cleanup.Register(&CleanupIMGUIModule);
}
