#pragma once
#include <cstdint>
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Mono/Core/Backend/ScriptingStringArg.h"
#include "Runtime/Mono/Core/Bindings/ScriptingObjectArg.h"

// The Animator's internal calls: its controller, the name hash and triggers by name. A trigger
// name that is no trigger parameter is reported in the log; without a controller nothing is.
ScriptingObjectPtr Animator_Get_Custom_PropRuntimeAnimatorController(ScriptingObjectArg<Animator> self);
int32_t Animator_CUSTOM_StringToHash(ScriptingStringArg name);
void Animator_CUSTOM_SetTriggerString(ScriptingObjectArg<Animator> self, ScriptingStringArg name);
void Animator_CUSTOM_ResetTriggerString(ScriptingObjectArg<Animator> self, ScriptingStringArg name);
