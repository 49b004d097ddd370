/*
 * Carries a script's window calls to the native window code. DoWindow needs the current GUI state
 * and first reads the title into the shared temporary content; the two layout calls pass straight
 * through.
 */
#include "Runtime/Mono/ScriptBindings/GUIWindowBindings.h"
#include "Runtime/IMGUI/Module/GUIState.h"
#include "Runtime/IMGUI/Module/GUIWindows.h"
#include "Runtime/Mono/ScriptBindings/GUIStyleBindings.h"

Rectf GUI_CUSTOM_INTERNAL_CALL_DoWindow(int32_t id, const Rectf& clientRect, ScriptingObjectPtr function, ScriptingObjectPtr title,
                                       ScriptingObjectPtr style, ScriptingObjectPtr skin, bool forceRectOnLayout)
{
    GUIState* state = GetGUIStatePtr();
    if (state == nullptr)
        return Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    GUIContent& content = GetTemporaryGUIContent();
    // A null title only causes a warning: it becomes empty content and the window call goes on.
    FillGUIContentFromScript(title, content);
    return DoWindow(*state, id, clientRect, function, content, style, skin, forceRectOnLayout);
}

Rectf GUILayoutUtility_CUSTOM_Internal_GetWindowRect(int32_t id) { return GetWindowRect(id); }

void GUILayoutUtility_CUSTOM_INTERNAL_CALL_Internal_MoveWindow(int32_t id, const Rectf& rect) { MoveWindow(id, rect); }
