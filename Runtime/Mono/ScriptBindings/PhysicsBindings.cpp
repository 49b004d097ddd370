/*
 * Runs script ray queries against the 3-D module interface and the 2-D query functions, then hands
 * the hits back as managed records. A native hit is copied bytewise and its collider pointer is
 * then replaced by the collider's managed object, which ties the native and managed layouts
 * together. Single queries fill the caller's record, while the RaycastAll forms gather hits in a
 * temporary array first because the managed array needs its length up front. The remaining calls
 * forward collider properties.
 */
#include "Runtime/Mono/ScriptBindings/PhysicsBindings.h"
#include <cstring>
#include "Runtime/Core/Foundation/Registration/IRaycast.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Physics2D/Physics2DQueries.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/ScriptingManager/CommonScriptingClasses.h"

namespace
{
// Shorter directions give no ray.
constexpr float kMinimumDirectionLength = 0.00001f;

// CopyToScript copies the whole record in one go. Equal sizes do not prove equal field order, so a
// field moved or added in one struct needs the same change in the other.
static_assert(sizeof(RaycastHit) == sizeof(ScriptingRaycastHit), "the managed RaycastHit is the native one with a managed collider");

// The hit as scripts see it: the native record with the collider's managed object in its place.
void CopyToScript(const RaycastHit& hit, ScriptingRaycastHit& result)
{
    std::memcpy(static_cast<void*>(&result), &hit, sizeof(hit));
    // Has to follow the copy, which puts the native pointer's bytes into this slot.
    result.collider = GetOrCreateScriptingWrapper(hit.collider);
}

// A managed RaycastHit array of the hits, in order.
ScriptingArrayPtr ConvertRaycastHitsToScriptArray(const dynamic_array<RaycastHit>& hits)
{
    ScriptingArrayPtr array = NewScriptingArray(GetCommonScriptingClasses().raycastHit, sizeof(ScriptingRaycastHit), int(hits.size()));
    // The elements are structs stored inline, so each is filled through its address, found from
    // the index and the element size.
    for (size_t i = 0; i < hits.size(); ++i)
        CopyToScript(hits[i], *static_cast<ScriptingRaycastHit*>(GetScriptingArrayElementPtr(array, int(i), sizeof(ScriptingRaycastHit))));
    return array;
}
} // namespace

bool Physics_CUSTOM_INTERNAL_CALL_Internal_Raycast(const Vector3f& origin, const Vector3f& direction, ScriptingRaycastHit& hit,
                                                   float maxDistance, int32_t layerMask, int32_t queryTriggerInteraction)
{
    // Cleared before the early returns so that a miss leaves no old collider behind; the other
    // fields keep the caller's values on a miss.
    hit.collider = nullptr;
    const float length = Magnitude(direction);
    IRaycast* raycast = GetIRaycast();
    // Written as a negated comparison so that a NaN length is refused too. Past this test the
    // division is by a non-zero length: (0, 0, 2) has length 2 and gives the ray (0, 0, 1).
    if (!(length > kMinimumDirectionLength) || raycast == nullptr)
        return false;
    RaycastHit found;
    // The cast keeps the mask's bits: -1 becomes 0xFFFFFFFF, with every layer bit set.
    if (!raycast->Raycast(Ray(origin, direction / length), static_cast<uint32_t>(layerMask), queryTriggerInteraction, found, maxDistance))
        return false;
    CopyToScript(found, hit);
    return true;
}

ScriptingArrayPtr Physics_CUSTOM_INTERNAL_CALL_RaycastAll(const Vector3f& origin, const Vector3f& direction, float maxDistance,
                                                          int32_t layerMask, int32_t queryTriggerInteraction)
{
    dynamic_array<RaycastHit> hits(kMemTempAlloc);
    const float length = Magnitude(direction);
    IRaycast* raycast = GetIRaycast();
    // A direction that is too short or a missing module skips the query, and the script gets an
    // array of length 0 rather than null.
    if (length > kMinimumDirectionLength && raycast != nullptr)
        raycast->RaycastAll(Ray(origin, direction / length), static_cast<uint32_t>(layerMask), queryTriggerInteraction, hits, maxDistance);
    return ConvertRaycastHitsToScriptArray(hits);
}

int32_t Physics2D_CUSTOM_INTERNAL_CALL_Internal_Raycast(const Vector2f& origin, const Vector2f& direction, float distance, int32_t layerMask,
                                                        float minDepth, float maxDepth, ScriptingRaycastHit2D& hit)
{
    RaycastHit2D found;
    // There is room for one hit, hence the capacity of 1. The direction is passed on as given, not
    // divided by its length as in the 3-D calls.
    const int count = Physics2DQueries::Raycast(origin, direction, distance, static_cast<uint32_t>(layerMask), 0, &found, 1, minDepth, maxDepth);
    // Resets the whole record, so a miss leaves zero distance and fraction and a null collider,
    // where the 3-D call clears the collider alone.
    hit = ScriptingRaycastHit2D();
    if (count == 0)
        return 0;
    std::memcpy(static_cast<void*>(&hit), &found, sizeof(found));
    hit.collider = GetOrCreateScriptingWrapper(found.collider);
    return count;
}

ScriptingArrayPtr Physics2D_CUSTOM_INTERNAL_CALL_RaycastAll(const Vector2f& origin, const Vector2f& direction, float distance, int32_t layerMask,
                                                            float minDepth, float maxDepth)
{
    dynamic_array<RaycastHit2D> hits(kMemTempAlloc);
    Physics2DQueries::RaycastAll(origin, direction, distance, static_cast<uint32_t>(layerMask), 0, hits, minDepth, maxDepth);
    ScriptingArrayPtr array = NewScriptingArray(GetCommonScriptingClasses().raycastHit2D, sizeof(ScriptingRaycastHit2D), int(hits.size()));
    for (size_t i = 0; i < hits.size(); ++i)
    {
        auto& element = *static_cast<ScriptingRaycastHit2D*>(GetScriptingArrayElementPtr(array, int(i), sizeof(ScriptingRaycastHit2D)));
        std::memcpy(static_cast<void*>(&element), &hits[i], sizeof(RaycastHit2D));
        // Replaces the native pointer just copied, as CopyToScript does for 3-D hits.
        element.collider = GetOrCreateScriptingWrapper(hits[i].collider);
    }
    return array;
}

void Collider_Set_Custom_PropEnabled(ScriptingObjectArg<Collider> self, bool enabled) { self.GetNativeOrThrow()->SetEnabled(enabled); }

void MeshCollider_Set_Custom_PropSharedMesh(ScriptingObjectArg<MeshCollider> self, ScriptingObjectPtr mesh)
{
    self.GetNativeOrThrow()->SetSharedMesh(PPtr<Mesh>(GetInstanceIDFromScriptingWrapper(mesh)));
}

ScriptingObjectPtr Collider2D_Get_Custom_PropAttachedRigidbody(ScriptingObjectArg<Collider2D> self)
{
    return GetOrCreateScriptingWrapper(self.GetNativeOrThrow()->GetAttachedRigidbody());
}
