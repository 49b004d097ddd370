#pragma once
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Math/Quaternion.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Mono/Core/Backend/ScriptingStringArg.h"
#include "Runtime/Mono/Core/Bindings/ScriptingObjectArg.h"

// The internal calls of the managed Transform. Values cross by reference in the managed layouts
// (Vector3, Quaternion x y z w, Matrix4x4 column by column); the INTERNAL_CALL_ forms write their
// result through a trailing out reference, as the math calls do. A null or dead transform raises
// NullReferenceException from every call. Main thread.

void Transform_CUSTOM_INTERNAL_get_position(ScriptingObjectArg<Transform> self, Vector3f& value);
void Transform_CUSTOM_INTERNAL_set_position(ScriptingObjectArg<Transform> self, const Vector3f& value);
void Transform_CUSTOM_INTERNAL_get_localPosition(ScriptingObjectArg<Transform> self, Vector3f& value);
// An unchanged position announces nothing.
void Transform_CUSTOM_INTERNAL_set_localPosition(ScriptingObjectArg<Transform> self, const Vector3f& value);
void Transform_CUSTOM_INTERNAL_get_rotation(ScriptingObjectArg<Transform> self, Quaternionf& value);
// Rotations are normalised; one shorter than 1e-5 becomes the identity.
void Transform_CUSTOM_INTERNAL_set_rotation(ScriptingObjectArg<Transform> self, const Quaternionf& value);
void Transform_CUSTOM_INTERNAL_get_localRotation(ScriptingObjectArg<Transform> self, Quaternionf& value);
void Transform_CUSTOM_INTERNAL_set_localRotation(ScriptingObjectArg<Transform> self, const Quaternionf& value);
void Transform_CUSTOM_INTERNAL_get_localScale(ScriptingObjectArg<Transform> self, Vector3f& value);
void Transform_CUSTOM_INTERNAL_set_localScale(ScriptingObjectArg<Transform> self, const Vector3f& value);
ScriptingObjectPtr Transform_Get_Custom_PropParentInternal(ScriptingObjectArg<Transform> self);
// A null or dead parent makes the transform a root; the world pose stays.
void Transform_Set_Custom_PropParentInternal(ScriptingObjectArg<Transform> self, ScriptingObjectArg<Transform> parent);
void Transform_CUSTOM_SetParent(ScriptingObjectArg<Transform> self, ScriptingObjectArg<Transform> parent,
                                bool worldPositionStays);
void Transform_CUSTOM_INTERNAL_get_worldToLocalMatrix(ScriptingObjectArg<Transform> self, Matrix4x4f& value);
void Transform_CUSTOM_INTERNAL_get_localToWorldMatrix(ScriptingObjectArg<Transform> self, Matrix4x4f& value);
// World axis, angle in radians; an axis of squared local length up to 1e-5 changes nothing.
void Transform_CUSTOM_INTERNAL_CALL_RotateAroundInternal(ScriptingObjectArg<Transform> self, const Vector3f& axis, float angle);
void Transform_CUSTOM_INTERNAL_CALL_TransformPoint(ScriptingObjectArg<Transform> self, const Vector3f& position, Vector3f& value);
void Transform_CUSTOM_INTERNAL_CALL_InverseTransformPoint(ScriptingObjectArg<Transform> self, const Vector3f& position,
                                                          Vector3f& value);
ScriptingObjectPtr Transform_Get_Custom_PropRoot(ScriptingObjectArg<Transform> self);
int Transform_Get_Custom_PropChildCount(ScriptingObjectArg<Transform> self);
void Transform_CUSTOM_SetAsFirstSibling(ScriptingObjectArg<Transform> self);
// Inactive children are found too.
ScriptingObjectPtr Transform_CUSTOM_Find(ScriptingObjectArg<Transform> self, ScriptingStringArg name);
void Transform_CUSTOM_INTERNAL_get_lossyScale(ScriptingObjectArg<Transform> self, Vector3f& value);
// A null or dead candidate raises NullReferenceException too.
bool Transform_CUSTOM_IsChildOf(ScriptingObjectArg<Transform> self, ScriptingObjectArg<Transform> parent);
// An index outside the children raises OrlenException "Transform child out of bounds".
ScriptingObjectPtr Transform_CUSTOM_GetChild(ScriptingObjectArg<Transform> self, int index);
