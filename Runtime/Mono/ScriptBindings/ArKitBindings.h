#pragma once
#include <cstdint>
#include "Runtime/Mono/Core/Backend/ScriptingStringArg.h"
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"

// The internal calls of the AR kit's managed side (ArKit.PluginLayer): the kit's plug-in
// functions with managed strings and arrays turned into what they take. The calls that pass only
// numbers are the plug-in functions themselves. Main thread.

int32_t ArKitPluginLayer_ConfigureFeed(ScriptingStringArg spec);
ScriptingStringPtr ArKitPluginLayer_GetLastError();
int32_t ArKitPluginLayer_LoadDataSet(ScriptingStringArg descriptionPath);
// The target's name, or null for an unknown id.
ScriptingStringPtr ArKitPluginLayer_GetTargetName(int32_t targetId);
// Writes width and height into the array's first two entries; false for an unknown id or a short array.
bool ArKitPluginLayer_GetTargetSize(int32_t targetId, ScriptingArrayPtr widthAndHeight);
// One frame: the active targets' ids, statuses and poses (twelve floats each, [R | t] row-major)
// into the three arrays, as many as the shortest holds; the number of active targets. Asked again
// with the same frame number, that frame's states (arUpdateQueryState).
int32_t ArKitPluginLayer_UpdateQueryState(int32_t frame, ScriptingArrayPtr ids, ScriptingArrayPtr statuses, ScriptingArrayPtr poses);
// Sixteen floats, column-major.
void ArKitPluginLayer_GetProjectionMatrix(float nearPlane, float farPlane, ScriptingArrayPtr matrix);
