#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Math/Rect.h"
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"

// The internal calls of GUI.Window and of the layout's window rectangles. Main thread, inside a
// GUI pass (outside one a window is neither registered nor found).
Rectf GUI_CUSTOM_INTERNAL_CALL_DoWindow(int32_t id, const Rectf& clientRect, ScriptingObjectPtr function, ScriptingObjectPtr title,
                                       ScriptingObjectPtr style, ScriptingObjectPtr skin, bool forceRectOnLayout);
Rectf GUILayoutUtility_CUSTOM_Internal_GetWindowRect(int32_t id);
void GUILayoutUtility_CUSTOM_INTERNAL_CALL_Internal_MoveWindow(int32_t id, const Rectf& rect);
