#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Mono/Bindings/ScriptingObjectArg.h"

// The drawing internal calls of the managed Graphics and GL classes, over the current device.
// Main thread.

// DrawMeshNow with the channels of the pass the last script SetPass applied (none: an empty map).
// A null or destroyed mesh raises NullReferenceException.
void Graphics_CUSTOM_INTERNAL_CALL_Internal_DrawMeshNow2(ScriptingObjectArg<Mesh> mesh, int32_t subsetIndex, const Matrix4x4f& matrix);
// ClearCurrentTarget with colour bit 1 and depth bit 2, stencil 0 and no property sheet.
void GL_CUSTOM_INTERNAL_CALL_Internal_Clear(bool clearDepth, bool clearColor, const ColorRGBAf& color, float depth);
