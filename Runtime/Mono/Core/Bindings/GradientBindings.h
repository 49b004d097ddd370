#pragma once
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"

// The internal calls of the managed Gradient, which owns one GradientNEW through its m_Ptr (zero
// when it has none).

// A new gradient of two opaque white keys at times 0 and 1 in m_Ptr.
void Gradient_CUSTOM_Init(ScriptingObjectPtr self);
// From the finaliser, possibly on the finaliser thread: frees the gradient and clears m_Ptr, so a
// second call frees nothing.
void Gradient_CUSTOM_Cleanup(ScriptingObjectPtr self);
