#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Curves/AnimationCurve.h"
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"

// The internal calls of the managed AnimationCurve, which owns one native curve through its m_Ptr
// (zero when it has none). A curve without storage raises NullReferenceException "GetRef".

// A new curve without keys (both wrap modes clamp), then the keys when given, sorted by time.
void AnimationCurve_CUSTOM_Init(ScriptingObjectPtr self, ScriptingArrayPtr keys);
// From the finaliser, possibly on the finaliser thread: frees the curve and clears m_Ptr.
void AnimationCurve_CUSTOM_Cleanup(ScriptingObjectPtr self);
float AnimationCurve_CUSTOM_Evaluate(ScriptingObjectPtr self, float time);
int32_t AnimationCurve_Get_Custom_PropLength(ScriptingObjectPtr self);
// An index below 0 or not below the key count raises IndexOutOfRangeException "GetKey".
Keyframe AnimationCurve_CUSTOM_GetKey_Internal(ScriptingObjectPtr self, int32_t index);
ScriptingArrayPtr AnimationCurve_CUSTOM_GetKeys(ScriptingObjectPtr self);
