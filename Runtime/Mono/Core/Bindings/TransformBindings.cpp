/*
 * Answers the managed Transform's internal calls by turning the wrapper in self into its native
 * Transform and forwarding to it. The lookup through GetNativeOrThrow comes before any result is
 * written or any pose or parent is changed, so a call that raises leaves the out value and the
 * hierarchy as they were. Transforms handed back to scripts pass through
 * GetOrCreateScriptingWrapper. No state is kept here; all of it lives in the native transforms.
 */
#include "Runtime/Mono/Core/Bindings/TransformBindings.h"
#include <string>
#include "Runtime/Core/ObjectModel/Transform/TransformPaths.h"
#include "Runtime/Mono/Core/ScriptingExceptions.h"

void Transform_CUSTOM_INTERNAL_get_position(ScriptingObjectArg<Transform> self, Vector3f& value)
{
    value = self.GetNativeOrThrow()->GetPosition();
}

void Transform_CUSTOM_INTERNAL_set_position(ScriptingObjectArg<Transform> self, const Vector3f& value)
{
    self.GetNativeOrThrow()->SetPosition(value);
}

void Transform_CUSTOM_INTERNAL_get_localPosition(ScriptingObjectArg<Transform> self, Vector3f& value)
{
    value = self.GetNativeOrThrow()->GetLocalPosition();
}

void Transform_CUSTOM_INTERNAL_set_localPosition(ScriptingObjectArg<Transform> self, const Vector3f& value)
{
    self.GetNativeOrThrow()->SetLocalPosition(value);
}

void Transform_CUSTOM_INTERNAL_get_rotation(ScriptingObjectArg<Transform> self, Quaternionf& value)
{
    value = self.GetNativeOrThrow()->GetRotation();
}

void Transform_CUSTOM_INTERNAL_set_rotation(ScriptingObjectArg<Transform> self, const Quaternionf& value)
{
    // A script can pass any four floats, so the normalising setter is used: (0, 0, 0, 2) is stored
    // as (0, 0, 0, 1), and a default-constructed quaternion of zeros ends up as the identity.
    self.GetNativeOrThrow()->SetRotationSafe(value);
}

void Transform_CUSTOM_INTERNAL_get_localRotation(ScriptingObjectArg<Transform> self, Quaternionf& value)
{
    value = self.GetNativeOrThrow()->GetLocalRotation();
}

void Transform_CUSTOM_INTERNAL_set_localRotation(ScriptingObjectArg<Transform> self, const Quaternionf& value)
{
    self.GetNativeOrThrow()->SetLocalRotationSafe(value);
}

void Transform_CUSTOM_INTERNAL_get_localScale(ScriptingObjectArg<Transform> self, Vector3f& value)
{
    value = self.GetNativeOrThrow()->GetLocalScale();
}

void Transform_CUSTOM_INTERNAL_set_localScale(ScriptingObjectArg<Transform> self, const Vector3f& value)
{
    self.GetNativeOrThrow()->SetLocalScale(value);
}

ScriptingObjectPtr Transform_Get_Custom_PropParentInternal(ScriptingObjectArg<Transform> self)
{
    return GetOrCreateScriptingWrapper(self.GetNativeOrThrow()->GetParent());
}

void Transform_Set_Custom_PropParentInternal(ScriptingObjectArg<Transform> self, ScriptingObjectArg<Transform> parent)
{
    // Only self must be alive. The parent goes through GetNative, which does not raise, because a
    // null parent is a valid request here.
    self.GetNativeOrThrow()->SetParent(parent.GetNative(), Transform::kKeepWorldPose);
}

void Transform_CUSTOM_SetParent(ScriptingObjectArg<Transform> self, ScriptingObjectArg<Transform> parent,
                                bool worldPositionStays)
{
    // The flag picks what survives the move. Take a root at (1, 0, 0) put under an unrotated,
    // unscaled parent at (5, 0, 0): keeping the world pose makes its local position (-4, 0, 0),
    // keeping the local values moves it to (6, 0, 0) in the world.
    self.GetNativeOrThrow()->SetParent(parent.GetNative(), worldPositionStays ? Transform::kKeepWorldPose
                                                                              : Transform::kKeepLocalValues);
}

void Transform_CUSTOM_INTERNAL_get_worldToLocalMatrix(ScriptingObjectArg<Transform> self, Matrix4x4f& value)
{
    value = self.GetNativeOrThrow()->GetWorldToLocalMatrix();
}

void Transform_CUSTOM_INTERNAL_get_localToWorldMatrix(ScriptingObjectArg<Transform> self, Matrix4x4f& value)
{
    value = self.GetNativeOrThrow()->GetLocalToWorldMatrix();
}

void Transform_CUSTOM_INTERNAL_CALL_RotateAroundInternal(ScriptingObjectArg<Transform> self, const Vector3f& axis, float angle)
{
    // The angle is passed on unconverted, so a quarter turn must arrive as about 1.5708, not 90.
    self.GetNativeOrThrow()->RotateAround(axis, angle);
}

void Transform_CUSTOM_INTERNAL_CALL_TransformPoint(ScriptingObjectArg<Transform> self, const Vector3f& position, Vector3f& value)
{
    value = self.GetNativeOrThrow()->TransformPoint(position);
}

void Transform_CUSTOM_INTERNAL_CALL_InverseTransformPoint(ScriptingObjectArg<Transform> self, const Vector3f& position,
                                                          Vector3f& value)
{
    value = self.GetNativeOrThrow()->InverseTransformPoint(position);
}

ScriptingObjectPtr Transform_Get_Custom_PropRoot(ScriptingObjectArg<Transform> self)
{
    // GetRoot returns a reference, so unlike the parent there is always a transform to wrap.
    return GetOrCreateScriptingWrapper(&self.GetNativeOrThrow()->GetRoot());
}

int Transform_Get_Custom_PropChildCount(ScriptingObjectArg<Transform> self)
{
    return self.GetNativeOrThrow()->GetChildrenCount();
}

void Transform_CUSTOM_SetAsFirstSibling(ScriptingObjectArg<Transform> self)
{
    self.GetNativeOrThrow()->SetSiblingIndex(0, true);
}

ScriptingObjectPtr Transform_CUSTOM_Find(ScriptingObjectArg<Transform> self, ScriptingStringArg name)
{
    Transform* transform = self.GetNativeOrThrow();
    // The UTF-8 string is a temporary that lives until the end of this full expression, which
    // keeps the c_str() pointer valid for the whole search. Splitting the line would need a named
    // string.
    return GetOrCreateScriptingWrapper(FindRelativeTransformWithPath(*transform, name.ToUtf8().c_str(), false));
}

void Transform_CUSTOM_INTERNAL_get_lossyScale(ScriptingObjectArg<Transform> self, Vector3f& value)
{
    value = self.GetNativeOrThrow()->GetLossyScale();
}

bool Transform_CUSTOM_IsChildOf(ScriptingObjectArg<Transform> self, ScriptingObjectArg<Transform> parent)
{
    Transform* transform = self.GetNativeOrThrow();
    // Unlike in the parent setters, a null argument has no meaning here, so the candidate is
    // resolved with the raising lookup as well.
    return transform->IsChildOf(*parent.GetNativeOrThrow());
}

ScriptingObjectPtr Transform_CUSTOM_GetChild(ScriptingObjectArg<Transform> self, int index)
{
    // Resolved before the range check, so a dead transform raises its own exception and not the
    // bounds one.
    Transform* transform = self.GetNativeOrThrow();
    // Compared unsigned, so negative indices are refused with the rest.
    if (static_cast<unsigned>(index) >= static_cast<unsigned>(transform->GetChildrenCount()))
        RaiseOrlenException("Transform child out of bounds");
    // With three children only 0, 1 and 2 get here; 3 is refused, and so is -1, which compares as
    // 4294967295.
    return GetOrCreateScriptingWrapper(&transform->GetChild(index));
}
