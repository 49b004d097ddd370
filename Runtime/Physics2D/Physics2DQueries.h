#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Math/Ray.h"
#include "Runtime/Core/Foundation/Math/Vector2.h"

class Collider2D;

// What a 2-D query found: 40 bytes, the managed RaycastHit2D's layout (the collider then replaced
// by its managed object).
struct RaycastHit2D
{
    Vector2f centroid;
    Vector2f point;
    Vector2f normal;
    float distance = 0.0f;
    float fraction = 0.0f; // along the cast segment, 0 at its start
    Collider2D* collider = nullptr;
};
static_assert(sizeof(RaycastHit2D) == 40, "the managed RaycastHit2D is 40 bytes");

// Flags of the casts.
enum Physics2DQueryFlags : uint32_t
{
    kQueryStartInColliders = 1, // report colliders containing the start whatever the settings say
};

// Which 2-D colliders lie along a segment or contain a point, by layer mask and by the depth range
// of their Transforms' z (infinite ends become the largest floats; a reversed range is swapped).
// Main thread; every collider is reported once, hits sorted by fraction.
namespace Physics2DQueries
{
int Linecast(const Vector2f& start, const Vector2f& end, uint32_t layerMask, uint32_t flags, dynamic_array<RaycastHit2D>& results,
             float minDepth, float maxDepth);
// At most maxCount hits into results; an infinite distance casts 100000 and reads fractions as
// distances along it.
int Raycast(const Vector2f& origin, const Vector2f& direction, float distance, uint32_t layerMask, uint32_t flags, RaycastHit2D* results,
            int maxCount, float minDepth, float maxDepth);
int RaycastAll(const Vector2f& origin, const Vector2f& direction, float distance, uint32_t layerMask, uint32_t flags,
               dynamic_array<RaycastHit2D>& results, float minDepth, float maxDepth);
// The colliders containing the point, sorted by Transform z.
int OverlapPoint(const Vector2f& point, uint32_t layerMask, dynamic_array<Collider2D*>& results, float minDepth, float maxDepth);
// A 3-D ray (a camera's) against the 2-D world: the colliders whose plane z = their Transform's z
// the ray meets inside them, nearest plane first.
int RaycastFrom3DRay(const Ray& ray, uint32_t layerMask, dynamic_array<RaycastHit2D>& results, float distance);
} // namespace Physics2DQueries
