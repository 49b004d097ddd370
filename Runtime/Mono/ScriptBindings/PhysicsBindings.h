#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Math/Vector2.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Mono/Core/Bindings/ScriptingObjectArg.h"
#include "Runtime/Physics/Colliders/MeshCollider.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

// The managed RaycastHit and RaycastHit2D, filled in place.
struct ScriptingRaycastHit
{
    Vector3f point;
    Vector3f normal;
    uint32_t faceID = 0xFFFFFFFFu; // none reported
    float distance = 0.0f;
    Vector2f uv;
    ScriptingObjectPtr collider = nullptr;
};
static_assert(sizeof(ScriptingRaycastHit) == 48, "the managed RaycastHit is 48 bytes");

struct ScriptingRaycastHit2D
{
    Vector2f centroid;
    Vector2f point;
    Vector2f normal;
    float distance = 0.0f;
    float fraction = 0.0f;
    ScriptingObjectPtr collider = nullptr;
};
static_assert(sizeof(ScriptingRaycastHit2D) == 40, "the managed RaycastHit2D is 40 bytes");

// The physics queries of scripts over the physics module's ray queries (IRaycast; none installed:
// nothing is hit): a direction of 1e-5 or less finds nothing, others are normalised; the hits'
// colliders become their managed objects. The 2-D
// queries ask the 2-D world's colliders; a 2-D collider answers its body. Main thread.
bool Physics_CUSTOM_INTERNAL_CALL_Internal_Raycast(const Vector3f& origin, const Vector3f& direction, ScriptingRaycastHit& hit,
                                                   float maxDistance, int32_t layerMask, int32_t queryTriggerInteraction);
ScriptingArrayPtr Physics_CUSTOM_INTERNAL_CALL_RaycastAll(const Vector3f& origin, const Vector3f& direction, float maxDistance,
                                                          int32_t layerMask, int32_t queryTriggerInteraction);
int32_t Physics2D_CUSTOM_INTERNAL_CALL_Internal_Raycast(const Vector2f& origin, const Vector2f& direction, float distance,
                                                        int32_t layerMask, float minDepth, float maxDepth, ScriptingRaycastHit2D& hit);
ScriptingArrayPtr Physics2D_CUSTOM_INTERNAL_CALL_RaycastAll(const Vector2f& origin, const Vector2f& direction, float distance,
                                                            int32_t layerMask, float minDepth, float maxDepth);
void Collider_Set_Custom_PropEnabled(ScriptingObjectArg<Collider> self, bool enabled);
void MeshCollider_Set_Custom_PropSharedMesh(ScriptingObjectArg<MeshCollider> self, ScriptingObjectPtr mesh);
ScriptingObjectPtr Collider2D_Get_Custom_PropAttachedRigidbody(ScriptingObjectArg<Collider2D> self);
