#pragma once
#include <cstdint>
#include "Runtime/IMGUI/Core/RectOffset.h"
#include "Runtime/Mono/Core/Bindings/ScriptingObjectArg.h"

// The internal calls of the managed RectOffset. Its m_Ptr points either to a record it owns (made
// by Init, freed by Cleanup) or to one inside a GUI style, which the style frees. A missing wrapper
// or record raises NullReferenceException "GetRef".

// An owned record of four zeros in m_Ptr.
void RectOffset_CUSTOM_Init(ScriptingObjectPtr self);
// From the finaliser, possibly on the finaliser thread: frees the owned record and clears m_Ptr.
void RectOffset_CUSTOM_Cleanup(ScriptingObjectPtr self);

int32_t RectOffset_Get_Custom_PropLeft(ScriptingPointerArg<RectOffset> self);
void RectOffset_Set_Custom_PropLeft(ScriptingPointerArg<RectOffset> self, int32_t value);
int32_t RectOffset_Get_Custom_PropRight(ScriptingPointerArg<RectOffset> self);
void RectOffset_Set_Custom_PropRight(ScriptingPointerArg<RectOffset> self, int32_t value);
int32_t RectOffset_Get_Custom_PropTop(ScriptingPointerArg<RectOffset> self);
void RectOffset_Set_Custom_PropTop(ScriptingPointerArg<RectOffset> self, int32_t value);
int32_t RectOffset_Get_Custom_PropBottom(ScriptingPointerArg<RectOffset> self);
void RectOffset_Set_Custom_PropBottom(ScriptingPointerArg<RectOffset> self, int32_t value);
// left + right and top + bottom.
int32_t RectOffset_Get_Custom_PropHorizontal(ScriptingPointerArg<RectOffset> self);
int32_t RectOffset_Get_Custom_PropVertical(ScriptingPointerArg<RectOffset> self);
