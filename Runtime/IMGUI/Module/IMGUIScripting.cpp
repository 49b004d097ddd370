/*
 * Carries GUI passes between native code and the managed GUI methods, which are looked up in the
 * scripting manager's common classes. RunGUICallback is the core: it opens the clip and ID state,
 * runs the managed begin, the behaviour's callback and the managed end, then closes what it
 * opened. The other calls are single notifications the dispatcher makes around it.
 */
#include "Runtime/IMGUI/Module/IMGUIScripting.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/IMGUI/Module/GUIState.h"
#include "Runtime/Mono/Core/Invocation/ScriptingInvocation.h"
#include "Runtime/Mono/Core/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/Core/ScriptingExceptionLog.h"
#include "Runtime/Mono/Core/ScriptingManager/ScriptingManager.h"

namespace
{
const CommonScriptingClasses* GUIScriptingClasses()
{
    const ScriptingManager* manager = GetScriptingManager();
    return manager != nullptr ? &manager->GetCommonClasses() : nullptr;
}

ScriptingMethod CommonMethod(ScriptingMethod CommonScriptingClasses::*method)
{
    const CommonScriptingClasses* classes = GUIScriptingClasses();
    return classes != nullptr ? classes->*method : ScriptingMethod();
}
} // namespace

void MakeMasterEventCurrent(const InputEvent& event)
{
    const ScriptingMethod makeCurrent = CommonMethod(&CommonScriptingClasses::makeMasterEventCurrent);
    if (!makeCurrent.IsNull())
    {
        ScriptingInvocation invocation(makeCurrent);
        invocation.Invoke();
    }
    // Copied after the managed call, so the record holds this event whatever that call did to it.
    GetGUIState().GetCurrentEvent() = event;
}

void InvokeForgetLayoutCache(int instanceID)
{
    const ScriptingMethod forget = CommonMethod(&CommonScriptingClasses::forgetLayoutCache);
    if (forget.IsNull())
        return;
    ScriptingInvocation invocation(forget);
    invocation.arguments.AddInt(instanceID);
    invocation.Invoke();
}

void InvokeSetMouseMoved()
{
    const ScriptingMethod setMouseMoved = CommonMethod(&CommonScriptingClasses::setMouseMoved);
    if (setMouseMoved.IsNull())
        return;
    ScriptingInvocation invocation(setMouseMoved);
    invocation.Invoke();
}

bool RunGUICallback(ControlIDList& ids, int layoutKind, int skinMode, ScriptingMethod onGUI, int instanceID)
{
    MonoBehaviour* behaviour = dynamic_cast<MonoBehaviour*>(FindInstanceIDInMap(instanceID));
    ScriptingObjectPtr instance = behaviour != nullptr ? behaviour->GetInstance() : nullptr;
    // Tested before any state is opened, so this return needs no matching end calls. The ID may
    // belong to a behaviour that is already destroyed.
    if (instance == nullptr || onGUI.IsNull())
        return false;
    GUIState& state = GetGUIState();
    state.clip.BeginOnGUI(state.GetCurrentEvent());
    state.BeginOnGUI(ids);

    const ScriptingMethod beginGUI = CommonMethod(&CommonScriptingClasses::beginGUI);
    if (!beginGUI.IsNull())
    {
        ScriptingInvocation begin(beginGUI);
        // The managed method takes skin mode, instance ID and layout kind, an order unlike this
        // function's own parameters.
        begin.arguments.AddInt(skinMode);
        begin.arguments.AddInt(instanceID);
        begin.arguments.AddInt(layoutKind);
        begin.Invoke();
    }

    ScriptingInvocation callback(onGUI);
    callback.target = instance;
    // The exception stays out of the log until endGUIFromException has judged it. An accepted one
    // lets the pass finish like a normal return.
    callback.logExceptions = false;
    callback.Invoke();

    if (callback.exception != nullptr)
    {
        bool accepted = false;
        const ScriptingMethod fromException = CommonMethod(&CommonScriptingClasses::endGUIFromException);
        if (!fromException.IsNull())
        {
            ScriptingInvocation end(fromException);
            end.arguments.AddObject(callback.exception);
            accepted = end.InvokeBool();
        }
        // A throwing callback leaves its clips unbalanced: they all go.
        state.clip.EndThroughException();
        state.EndOnGUI();
        if (!accepted)
        {
            LogScriptingException(callback.exception, instanceID, "");
            // A failed callback answers false even if it had marked the event used before it
            // threw.
            return false;
        }
    }
    else
    {
        const ScriptingMethod endGUI = CommonMethod(&CommonScriptingClasses::endGUI);
        if (!endGUI.IsNull())
        {
            ScriptingInvocation end(endGUI);
            end.arguments.AddInt(layoutKind);
            end.Invoke();
        }
        // The ends mirror the beginnings: managed pass, ID state, then clip.
        state.EndOnGUI();
        state.clip.EndOnGUI(state.GetCurrentEvent());
    }
    return state.GetCurrentEvent().type == InputEvent::kUsed;
}
