#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"
#include "Runtime/Core/Foundation/Math/Rect.h"
#include "Runtime/IMGUI/Core/GUIStyle.h"
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"
#include "Runtime/Mono/Core/Bindings/ScriptingObjectArg.h"

class Font;
struct GUIContent;

// Fills the GUI's content record from a script's GUIContent (text, image, tooltip); a null one is
// warned about and gives an empty content.
void FillGUIContentFromScript(ScriptingObjectPtr content, GUIContent& out);

// The internal calls of the managed GUIStyle, GUIStyleState and GUI's native controls. A receiver
// without a record raises NullReferenceException "GetRef"; the Cleanup calls do nothing then.
void GUIStyleState_CUSTOM_Init(ScriptingObjectPtr self);
void GUIStyleState_CUSTOM_Cleanup(ScriptingObjectPtr self);
ScriptingObjectPtr GUIStyleState_CUSTOM_GetBackgroundInternal(ScriptingPointerArg<GUIStyleState> self);
void GUIStyleState_CUSTOM_INTERNAL_set_textColor(ScriptingPointerArg<GUIStyleState> self, const ColorRGBAf& color);
void GUIStyle_CUSTOM_Init(ScriptingObjectPtr self);
void GUIStyle_CUSTOM_Cleanup(ScriptingObjectPtr self);
ScriptingStringPtr GUIStyle_Get_Custom_PropName(ScriptingPointerArg<GUIStyle> self);
void GUIStyle_Set_Custom_PropName(ScriptingPointerArg<GUIStyle> self, ScriptingStringPtr name);
void* GUIStyle_CUSTOM_GetStyleStatePtr(ScriptingPointerArg<GUIStyle> self, int32_t index);
void* GUIStyle_CUSTOM_GetRectOffsetPtr(ScriptingPointerArg<GUIStyle> self, int32_t index);
float GUIStyle_Get_Custom_PropFixedWidth(ScriptingPointerArg<GUIStyle> self);
float GUIStyle_Get_Custom_PropFixedHeight(ScriptingPointerArg<GUIStyle> self);
bool GUIStyle_Get_Custom_PropStretchWidth(ScriptingPointerArg<GUIStyle> self);
void GUIStyle_Set_Custom_PropStretchWidth(ScriptingPointerArg<GUIStyle> self, bool stretch);
bool GUIStyle_Get_Custom_PropStretchHeight(ScriptingPointerArg<GUIStyle> self);
void GUIStyle_Set_Custom_PropStretchHeight(ScriptingPointerArg<GUIStyle> self, bool stretch);
void GUIStyle_CUSTOM_SetDefaultFont(ScriptingObjectArg<Font> font);
void GUI_CUSTOM_INTERNAL_CALL_DoLabel(const Rectf& position, ScriptingObjectPtr content, void* style);
bool GUI_CUSTOM_INTERNAL_CALL_DoButton(const Rectf& position, ScriptingObjectPtr content, void* style);
// The built-in skin whatever the skin mode; null while the data has none.
ScriptingObjectPtr GUIUtility_CUSTOM_Internal_GetDefaultSkin(int32_t skinMode);
