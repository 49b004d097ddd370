#pragma once
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"

// The internal calls of the managed Gizmos. The player draws no gizmos: every call does nothing.
void Gizmos_CUSTOM_INTERNAL_CALL_DrawLine(const Vector3f& from, const Vector3f& to);
void Gizmos_CUSTOM_INTERNAL_CALL_DrawWireCube(const Vector3f& center, const Vector3f& size);
void Gizmos_CUSTOM_INTERNAL_CALL_DrawCube(const Vector3f& center, const Vector3f& size);
void Gizmos_CUSTOM_INTERNAL_set_color(const ColorRGBAf& value);
void Gizmos_CUSTOM_INTERNAL_set_matrix(const Matrix4x4f& value);
