/*
 * Gives the gizmo calls empty bodies, so no argument is read and neither colour nor matrix is
 * remembered between calls.
 */
#include "Runtime/Mono/Core/Bindings/GizmosBindings.h"

void Gizmos_CUSTOM_INTERNAL_CALL_DrawLine(const Vector3f&, const Vector3f&) {}
void Gizmos_CUSTOM_INTERNAL_CALL_DrawWireCube(const Vector3f&, const Vector3f&) {}
void Gizmos_CUSTOM_INTERNAL_CALL_DrawCube(const Vector3f&, const Vector3f&) {}
void Gizmos_CUSTOM_INTERNAL_set_color(const ColorRGBAf&) {}
void Gizmos_CUSTOM_INTERNAL_set_matrix(const Matrix4x4f&) {}
