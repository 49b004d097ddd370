/*
 * Moves layout values between managed callers and the native transform, and carries one kind of
 * call the other way. Getters write the result through the caller's reference, and setters take a
 * local copy and hand that to the native setter. For the opposite direction a single static object
 * implements the transform's call interface, and the install and remove functions at the end
 * switch it on and off.
 */
#include "Runtime/Mono/Core/Bindings/RectTransformBindings.h"
#include "Runtime/Core/ObjectModel/Transform/RectTransformManagedCall.h"
#include "Runtime/Mono/Core/Invocation/ScriptingInvocation.h"

// The native lookup runs before the assignment, so the caller's rectangle keeps its old contents
// when the lookup raises.
void RectTransform_CUSTOM_INTERNAL_get_rect(ScriptingObjectArg<RectTransform> self, Rectf& value)
{
    value = self.GetNativeOrThrow()->GetRect();
}

void RectTransform_CUSTOM_INTERNAL_get_anchorMin(ScriptingObjectArg<RectTransform> self, Vector2f& value)
{
    value = self.GetNativeOrThrow()->GetAnchorMin();
}

void RectTransform_CUSTOM_INTERNAL_set_anchorMin(ScriptingObjectArg<RectTransform> self, const Vector2f& value)
{
    // The reference points at the caller's storage, which code run by the dimension-change message
    // could overwrite; the copy stays fixed for the whole native call. The other setters do the
    // same.
    const Vector2f copy = value;
    self.GetNativeOrThrow()->SetAnchorMin(copy);
}

void RectTransform_CUSTOM_INTERNAL_get_anchorMax(ScriptingObjectArg<RectTransform> self, Vector2f& value)
{
    value = self.GetNativeOrThrow()->GetAnchorMax();
}

void RectTransform_CUSTOM_INTERNAL_set_anchorMax(ScriptingObjectArg<RectTransform> self, const Vector2f& value)
{
    const Vector2f copy = value;
    self.GetNativeOrThrow()->SetAnchorMax(copy);
}

void RectTransform_CUSTOM_INTERNAL_get_anchoredPosition(ScriptingObjectArg<RectTransform> self, Vector2f& value)
{
    value = self.GetNativeOrThrow()->GetAnchoredPosition();
}

void RectTransform_CUSTOM_INTERNAL_set_anchoredPosition(ScriptingObjectArg<RectTransform> self, const Vector2f& value)
{
    const Vector2f copy = value;
    self.GetNativeOrThrow()->SetAnchoredPosition(copy);
}

void RectTransform_CUSTOM_INTERNAL_get_sizeDelta(ScriptingObjectArg<RectTransform> self, Vector2f& value)
{
    value = self.GetNativeOrThrow()->GetSizeDelta();
}

void RectTransform_CUSTOM_INTERNAL_set_sizeDelta(ScriptingObjectArg<RectTransform> self, const Vector2f& value)
{
    const Vector2f copy = value;
    self.GetNativeOrThrow()->SetSizeDelta(copy);
}

void RectTransform_CUSTOM_INTERNAL_get_pivot(ScriptingObjectArg<RectTransform> self, Vector2f& value)
{
    value = self.GetNativeOrThrow()->GetPivot();
}

void RectTransform_CUSTOM_INTERNAL_set_pivot(ScriptingObjectArg<RectTransform> self, const Vector2f& value)
{
    const Vector2f copy = value;
    self.GetNativeOrThrow()->SetPivot(copy);
}

namespace
{
class ManagedRectTransformCall final : public IRectTransformManagedCall
{
public:
    void CallStaticWithObject(const char* assemblyName, const char* namespaceName, const char* className, const char* methodName,
                              Object& argument) override
    {
        // The method is looked up by its names on each call, so no method pointer is kept here
        // between calls.
        ScriptingInvocation invocation(assemblyName, namespaceName, className, methodName);
        // A method that was not found makes the call do nothing.
        if (!invocation.method.IsNull())
            InvokeStaticWithObjectArgument(invocation.method, &argument);
    }
};

// Static storage, because the transform code keeps the bare pointer for as long as it is
// installed.
ManagedRectTransformCall s_ManagedRectTransformCall;
} // namespace

void InstallRectTransformManagedCall() { SetIRectTransformManagedCall(&s_ManagedRectTransformCall); }
// Must run before the runtime stops, or the transform could still call into it.
void RemoveRectTransformManagedCall() { SetIRectTransformManagedCall(nullptr); }
