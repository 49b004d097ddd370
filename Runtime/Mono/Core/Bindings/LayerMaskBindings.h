#pragma once
#include "Runtime/Mono/Core/Backend/ScriptingStringArg.h"
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"

// The layer-name lookups of the managed LayerMask, through the tag manager. Before the tag
// manager exists no layer has a name.

// The layer's name for 0 to 31 (empty when unnamed); any other value logs the error "Layer index
// out of bounds" and gives the empty string.
ScriptingStringPtr LayerMask_CUSTOM_LayerToName(int layer);
// The layer with that exact name, -1 when none has it.
int LayerMask_CUSTOM_NameToLayer(ScriptingStringArg layerName);
