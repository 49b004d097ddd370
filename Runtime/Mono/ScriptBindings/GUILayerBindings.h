#pragma once
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"
#include "Runtime/Mono/Core/Bindings/ScriptingObjectArg.h"
#include "Runtime/Camera/Core/GUILayer.h"

// The internal call of the managed GUILayer. Main thread.

// The GUI element under the screen point (z is ignored) for the layer's camera, or null; a null or
// destroyed layer raises NullReferenceException. No component class of this program registers
// itself as a GUI element, so in the player no element lies under any point.
ScriptingObjectPtr GUILayer_CUSTOM_INTERNAL_CALL_HitTest(ScriptingObjectArg<GUILayer> self, const Vector3f& screenPosition);
