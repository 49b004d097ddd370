#include "Runtime/Mono/ScriptBindings/PhysicsBindings.h"
#include <cstring>
#include "Runtime/Core/Foundation/Registration/IRaycast.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Mono/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/ScriptingManager/CommonScriptingClasses.h"

namespace
{
// Shorter directions give no ray.
constexpr float kMinimumDirectionLength = 0.00001f;

static_assert(sizeof(RaycastHit) == sizeof(ScriptingRaycastHit), "the managed RaycastHit is the native one with a managed collider");

// The hit as scripts see it: the native record with the collider's managed object in its place.
void CopyToScript(const RaycastHit& hit, ScriptingRaycastHit& result)
{
    std::memcpy(&result, &hit, sizeof(hit));
    result.collider = GetOrCreateScriptingWrapper(hit.collider);
}

// A managed RaycastHit array of the hits, in order.
ScriptingArrayPtr ConvertRaycastHitsToScriptArray(const dynamic_array<RaycastHit>& hits)
{
    ScriptingArrayPtr array = NewScriptingArray(GetCommonScriptingClasses().raycastHit, sizeof(ScriptingRaycastHit), int(hits.size()));
    for (size_t i = 0; i < hits.size(); ++i)
        CopyToScript(hits[i], *static_cast<ScriptingRaycastHit*>(GetScriptingArrayElementPtr(array, int(i), sizeof(ScriptingRaycastHit))));
    return array;
}
} // namespace

bool Physics_CUSTOM_INTERNAL_CALL_Internal_Raycast(const Vector3f& origin, const Vector3f& direction, ScriptingRaycastHit& hit,
                                                   float maxDistance, int32_t layerMask, int32_t queryTriggerInteraction)
{
    hit.collider = nullptr;
    const float length = Magnitude(direction);
    IRaycast* raycast = GetIRaycast();
    if (!(length > kMinimumDirectionLength) || raycast == nullptr)
        return false;
    RaycastHit found;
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
    if (length > kMinimumDirectionLength && raycast != nullptr)
        raycast->RaycastAll(Ray(origin, direction / length), static_cast<uint32_t>(layerMask), queryTriggerInteraction, hits, maxDistance);
    return ConvertRaycastHitsToScriptArray(hits);
}

int32_t Physics2D_CUSTOM_INTERNAL_CALL_Internal_Raycast(const Vector2f&, const Vector2f&, float, int32_t, float, float, ScriptingRaycastHit2D& hit)
{
    hit = ScriptingRaycastHit2D();
    return 0;
}

ScriptingArrayPtr Physics2D_CUSTOM_INTERNAL_CALL_RaycastAll(const Vector2f&, const Vector2f&, float, int32_t, float, float)
{
    return NewScriptingArray(GetCommonScriptingClasses().raycastHit2D, sizeof(ScriptingRaycastHit2D), 0);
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
