#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Math/Ray.h"
#include "Runtime/Core/Foundation/Math/Vector2.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"

class Object;

// What a ray query found; the collider is the physics module's component. 48 bytes, the managed
// RaycastHit's layout (scripts get arrays of it copied byte for byte, the collider then replaced
// by its managed object).
struct RaycastHit
{
    Vector3f point = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f normal = Vector3f(0.0f, 0.0f, 0.0f);
    int32_t faceIndex = -1; // the source mesh's triangle for mesh colliders, else -1
    float distance = 0.0f;
    Vector2f barycentricUV = Vector2f(0.0f, 0.0f);
    Object* collider = nullptr;
};
static_assert(sizeof(RaycastHit) == 48, "the managed RaycastHit is 48 bytes");

// Which trigger colliders a query reports: the physics settings' choice, none, or all.
enum QueryTriggerInteraction : int32_t
{
    kQueryTriggerUseGlobal = 0,
    kQueryTriggerIgnore = 1,
    kQueryTriggerCollide = 2,
};

// One segment of a batched query, world space; the first field is the caller's and not read.
struct BatchQuerySegment
{
    int32_t userIndex;
    Vector3f start;
    Vector3f end;
};
static_assert(sizeof(BatchQuerySegment) == 28, "a batched segment is 28 bytes");

// The nearest hit along one segment of a batch.
struct BatchQueryHit
{
    int32_t segmentIndex; // its position in the input
    Vector3f point;
    Vector3f normal;
    int32_t colliderInstanceID;
    int32_t bodyInstanceID; // the attached body's, or the collider's own without one
};
static_assert(sizeof(BatchQueryHit) == 36, "a batched hit is 36 bytes");

// The physics module's ray query (GetIRaycast, ModuleInterfaces.h). Null without the module:
// callers then count nothing as hit.
class IRaycast
{
public:
    virtual ~IRaycast() = default;
    // The nearest non-trigger hit along each segment of at least 1e-6, tested against the colliders
    // (at most 256) that overlap the box of all segments; hits packed in input order into room for
    // one per segment. Returns how many were written.
    virtual int BatchQuery(const BatchQuerySegment* segments, int segmentCount, BatchQueryHit* hits, uint32_t layerMask, bool staticOnly,
                           QueryTriggerInteraction triggerInteraction) = 0;
    // The ray's direction is normalised; hits farther than distance do not count.
    virtual bool Raycast(const Ray& ray, uint32_t layerMask, int queryTriggerMode, RaycastHit& hit, float distance) = 0;
    // Every hit along the ray appended to hits, in the query's order (not sorted by distance).
    virtual void RaycastAll(const Ray& ray, uint32_t layerMask, int queryTriggerMode, dynamic_array<RaycastHit>& hits, float distance) = 0;
    // The game object of the hit's collider, or null.
    virtual Object* GetHitGameObject(const RaycastHit& hit) = 0;
};
