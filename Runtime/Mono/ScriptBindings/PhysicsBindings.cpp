#include "Runtime/Mono/ScriptBindings/PhysicsBindings.h"
#include <cfloat>
#include <cmath>
#include "Runtime/Core/Foundation/Registration/IRaycast.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Mono/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/ScriptingManager/CommonScriptingClasses.h"

namespace
{
// Shorter directions give no ray.
constexpr float kMinimumDirectionLength = 0.00001f;

// The nearest hit of the ray, filled as scripts see it; false without a hit or a physics module.
bool QueryNearest(const Vector3f& origin, const Vector3f& direction, float maxDistance, int32_t layerMask, int32_t queryTriggerInteraction,
                  ScriptingRaycastHit& result)
{
    result.collider = nullptr;
    const float length = Magnitude(direction);
    if (!(length > kMinimumDirectionLength))
        return false;
    IRaycast* physics = GetIRaycast();
    if (physics == nullptr)
        return false;
    const float distance = std::isinf(maxDistance) ? FLT_MAX : maxDistance;
    RaycastHit hit;
    if (!physics->Raycast(Ray(origin, direction / length), static_cast<uint32_t>(layerMask), queryTriggerInteraction, hit, distance))
        return false;
    result.point = hit.point;
    result.normal = hit.normal;
    result.faceID = 0xFFFFFFFFu;
    result.distance = hit.distance;
    result.uv = Vector2f(0.0f, 0.0f);
    result.collider = GetOrCreateScriptingWrapper(hit.collider);
    return true;
}
} // namespace

bool Physics_CUSTOM_INTERNAL_CALL_Internal_Raycast(const Vector3f& origin, const Vector3f& direction, ScriptingRaycastHit& hit,
                                                   float maxDistance, int32_t layerMask, int32_t queryTriggerInteraction)
{
    return QueryNearest(origin, direction, maxDistance, layerMask, queryTriggerInteraction, hit);
}

ScriptingArrayPtr Physics_CUSTOM_INTERNAL_CALL_RaycastAll(const Vector3f& origin, const Vector3f& direction, float maxDistance,
                                                          int32_t layerMask, int32_t queryTriggerInteraction)
{
    ScriptingRaycastHit hit;
    const bool found = QueryNearest(origin, direction, maxDistance, layerMask, queryTriggerInteraction, hit);
    ScriptingArrayPtr hits = NewScriptingArray(GetCommonScriptingClasses().raycastHit, sizeof(ScriptingRaycastHit), found ? 1 : 0);
    if (found)
        *static_cast<ScriptingRaycastHit*>(GetScriptingArrayElementPtr(hits, 0, sizeof(ScriptingRaycastHit))) = hit;
    return hits;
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

// The colliders built so far collide with nothing, so their enabled state changes nothing yet.
void Collider_Set_Custom_PropEnabled(ScriptingObjectArg<Collider> self, bool) { self.GetNativeOrThrow(); }

void MeshCollider_Set_Custom_PropSharedMesh(ScriptingObjectArg<MeshCollider> self, ScriptingObjectPtr mesh)
{
    self.GetNativeOrThrow()->SetSharedMesh(PPtr<Mesh>(GetInstanceIDFromScriptingWrapper(mesh)));
}

ScriptingObjectPtr Collider2D_Get_Custom_PropAttachedRigidbody(ScriptingObjectArg<Collider2D> self)
{
    self.GetNativeOrThrow();
    return nullptr;
}
