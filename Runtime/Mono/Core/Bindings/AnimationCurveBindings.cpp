/*
 * Backs the managed curve with a native AnimationCurve held as the wrapper's native peer. Init
 * replaces any earlier peer and fills the new curve, Cleanup detaches and deletes it, and the
 * remaining calls reach it through CurveOf, which raises when there is none. Keys cross the
 * boundary as raw Keyframe memory in both directions, so the managed and native layouts of
 * Keyframe must stay identical.
 */
#include "Runtime/Mono/Core/Bindings/AnimationCurveBindings.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Bindings/NativePeers.h"
#include "Runtime/Mono/Core/Bindings/ScriptingObjectArg.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/Mono/Core/ScriptingExceptions.h"
#include "Runtime/Mono/Core/ScriptingManager/CommonScriptingClasses.h"

namespace
{
AnimationCurve& CurveOf(ScriptingObjectPtr self) { return *ScriptingPointerArg<AnimationCurve>{self}.GetRefOrThrow(); }

void SetKeys(AnimationCurve& curve, ScriptingArrayPtr keys)
{
    const int count = GetScriptingArrayLength(keys);
    // Element 0 of an empty array does not exist, so its address is taken only when there are
    // keys; otherwise the copy below gets an empty range.
    const auto* first = count > 0 ? static_cast<const Keyframe*>(GetScriptingArrayElementPtr(keys, 0, sizeof(Keyframe))) : nullptr;
    dynamic_array<Keyframe> sorted(kMemTempAlloc);
    sorted.assign(first, first + count);
    // Sorts a native copy, so the script's own array keeps its order. std::sort is not stable:
    // keys with equal times may end up in either order.
    std::sort(sorted.begin(), sorted.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    curve.Assign(sorted.data(), sorted.data() + sorted.size());
}

// Takes void* to fit the peer's delete callback. The memory label must match the one Init
// allocates with.
void DeleteCurve(void* curve) { ORLEN_DELETE(static_cast<AnimationCurve*>(curve), kMemAnimation); }
} // namespace

void AnimationCurve_CUSTOM_Init(ScriptingObjectPtr self, ScriptingArrayPtr keys)
{
    // A second Init (by reflection) must not leak the first curve.
    DeleteCurve(DetachNativePeer(self));
    auto* curve = ORLEN_NEW(AnimationCurve, kMemAnimation)();
    curve->SetPreInfinity(kWrapClamp);
    curve->SetPostInfinity(kWrapClamp);
    AttachNativePeer(self, curve, &DeleteCurve);
    if (keys != nullptr)
        SetKeys(*curve, keys);
}

void AnimationCurve_CUSTOM_Cleanup(ScriptingObjectPtr self)
{
    DeleteCurve(DetachNativePeer(self));
}

float AnimationCurve_CUSTOM_Evaluate(ScriptingObjectPtr self, float time) { return CurveOf(self).Evaluate(time); }

int32_t AnimationCurve_Get_Custom_PropLength(ScriptingObjectPtr self) { return CurveOf(self).GetKeyCount(); }

Keyframe AnimationCurve_CUSTOM_GetKey_Internal(ScriptingObjectPtr self, int32_t index)
{
    const AnimationCurve& curve = CurveOf(self);
    // With 3 keys, indices 0 to 2 pass, while -1 and 3 raise.
    if (index < 0 || index >= curve.GetKeyCount())
        RaiseIndexOutOfRangeException("GetKey");
    return curve.GetKey(index);
}

ScriptingArrayPtr AnimationCurve_CUSTOM_GetKeys(ScriptingObjectPtr self)
{
    const AnimationCurve& curve = CurveOf(self);
    ScriptingArrayPtr keys = NewScriptingArray(GetCommonScriptingClasses().keyframe, int(sizeof(Keyframe)), curve.GetKeyCount());
    // A curve without keys returns an array of length 0, not null, and has no element 0 to copy
    // to.
    if (curve.GetKeyCount() > 0)
        std::memcpy(GetScriptingArrayElementPtr(keys, 0, sizeof(Keyframe)), curve.GetKeys().data(), curve.GetKeyCount() * sizeof(Keyframe));
    return keys;
}
