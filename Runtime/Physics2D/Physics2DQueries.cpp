/*
 * Answers point, segment and ray queries against the 2-D world, filtered by layer, depth and
 * trigger setting. Linecast is the core: it joins the colliders that contain the start with those
 * Box2D's ray cast meets, one hit per collider in the cast, sorted by fraction. RaycastAll turns a
 * direction and range into such a segment, and Raycast copies the first hits into a caller's
 * array. RaycastFrom3DRay casts the ray's shadow on the XY plane, then tests each candidate at its
 * own depth. Queries that fill a result array clear it first.
 */
#include "Runtime/Physics2D/Physics2DQueries.h"
#include <algorithm>
#include <box2d/box2d.h>
#include <cmath>
#include <limits>
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DWorld.h"

namespace
{
// Compared with squared lengths, so segments up to about 1.19e-7 long count as points.
constexpr float kTinySquaredLength = 1.4210855e-14f;
constexpr float kInfiniteRange = 100000.0f;

// An inclusive z range that accepts its ends in either order. Infinite ends become the largest
// finite floats, so (5, -infinity) holds everything from the lowest float up to 5.
struct DepthRange
{
    float minimum, maximum;
    DepthRange(float a, float b)
    {
        const float largest = std::numeric_limits<float>::max();
        a = std::isinf(a) ? (a < 0 ? -largest : largest) : a;
        b = std::isinf(b) ? (b < 0 ? -largest : largest) : b;
        if (!(a < b))
            std::swap(a, b);
        minimum = a;
        maximum = b;
    }
    bool Holds(float z) const { return z >= minimum && z <= maximum; }
};

float DepthOf(const Collider2D& collider) { return collider.GetGameObject().GetTransformComponent()->GetPosition().z; }

bool QueriesHitTriggers()
{
    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    // Triggers are reported when there are no settings to say otherwise.
    return settings == nullptr || settings->GetQueriesHitTriggers();
}

// The collider of a fixture the query may report: not a sensor unless triggers count, in the
// mask and the depth range.
Collider2D* Reportable(b2Fixture* fixture, uint32_t layerMask, const DepthRange& depth, bool hitTriggers)
{
    if (fixture->IsSensor() && !hitTriggers)
        return nullptr;
    // The fixture's user data holds its Collider2D; a fixture without one is skipped.
    auto* collider = reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
    if (collider == nullptr || !(layerMask & collider->GetGameObject().GetLayerMask()) || !depth.Holds(DepthOf(*collider)))
        return nullptr;
    return collider;
}

struct OverlapPointQuery2D final : b2QueryCallback
{
    OverlapPointQuery2D(const b2Vec2& p, uint32_t mask, const DepthRange& range, dynamic_array<Collider2D*>& out)
        : point(p), layerMask(mask), depth(range), results(out), hitTriggers(QueriesHitTriggers())
    {
    }
    bool ReportFixture(b2Fixture* fixture) override
    {
        Collider2D* collider = Reportable(fixture, layerMask, depth, hitTriggers);
        // Box2D reports fixtures by bounding box, so TestPoint makes the exact check. A collider
        // may own several fixtures and is listed once.
        if (collider != nullptr && std::find(results.begin(), results.end(), collider) == results.end() && fixture->TestPoint(point))
            results.push_back(collider);
        return true;
    }
    b2Vec2 point;
    uint32_t layerMask;
    DepthRange depth;
    dynamic_array<Collider2D*>& results;
    bool hitTriggers;
};

struct Raycast2DQuery final : b2RayCastCallback
{
    Raycast2DQuery(const b2Vec2& from, const b2Vec2& to, uint32_t mask, const DepthRange& range, dynamic_array<RaycastHit2D>& out)
        : start(from), end(to), layerMask(mask), depth(range), results(out), hitTriggers(QueriesHitTriggers())
    {
    }
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override
    {
        Collider2D* collider = Reportable(fixture, layerMask, depth, hitTriggers);
        // Returning 1 leaves the ray at full length, so a filtered fixture hides nothing behind
        // it.
        if (collider == nullptr)
            return 1.0f;
        RaycastHit2D hit;
        hit.centroid = hit.point = Vector2f(point.x, point.y);
        hit.normal = Vector2f(normal.x, normal.y);
        hit.distance = fraction > 0.0f ? (point - start).Length() : 0.0f;
        hit.fraction = fraction;
        hit.collider = collider;
        // Box2D reports fixtures in no fixed order, and one collider can be met through several of
        // them, so the smallest fraction replaces a larger one.
        for (RaycastHit2D& earlier : results)
        {
            if (earlier.collider != collider)
                continue;
            if (fraction < earlier.fraction)
                earlier = hit;
            return 1.0f;
        }
        results.push_back(hit);
        return 1.0f; // the whole segment: every collider along it
    }
    b2Vec2 start, end;
    uint32_t layerMask;
    DepthRange depth;
    dynamic_array<RaycastHit2D>& results;
    bool hitTriggers;
};

// The sort is stable, so hits with equal fractions stay in the order they were added.
void SortByFraction(dynamic_array<RaycastHit2D>& hits)
{
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.fraction < b.fraction; });
}

// The end of a cast of the range (100000 for an infinite one) from origin along the unit direction.
Vector2f CastEnd(const Vector2f& origin, const Vector2f& unit, float distance)
{
    const float range = std::isinf(distance) && distance > 0 ? kInfiniteRange : distance;
    Vector2f end = origin + unit * range;
    // A range too large for its length to come out finite is cut to 100000 as well.
    const float length = Magnitude(end - origin);
    if (std::isinf(length) || std::isnan(length))
        end = origin + unit * kInfiniteRange;
    return end;
}

// A zero vector comes back unchanged instead of being divided by zero. A cast along it ends where
// it starts and finds just the colliders at that point.
Vector2f Normalised(const Vector2f& v)
{
    const float length = Magnitude(v);
    return length > 0.0f ? v / length : v;
}
} // namespace

namespace Physics2DQueries
{
int Linecast(const Vector2f& start, const Vector2f& end, uint32_t layerMask, uint32_t flags, dynamic_array<RaycastHit2D>& results,
             float minDepth, float maxDepth)
{
    results.clear();
    b2World* world = GetPhysics2DWorld();
    if (world == nullptr)
        return 0;
    const DepthRange depth(minDepth, maxDepth);
    const Vector2f along = end - start;
    const float squared = SqrMagnitude(along);
    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    // Box2D's ray cast does not report a circle or polygon that contains the start, so these
    // colliders are gathered by a separate point query.
    if ((flags & kQueryStartInColliders) || settings == nullptr || settings->GetQueriesStartInColliders())
    {
        dynamic_array<Collider2D*> inside(kMemTempAlloc);
        OverlapPoint(start, layerMask, inside, depth.minimum, depth.maximum);
        // No surface is crossed at the start, so the normal points back along the cast: from (0,
        // 0) to (3, 4) it is (-0.6, -0.8).
        const Vector2f back = squared > kTinySquaredLength ? (start - end) / std::sqrt(squared) : Vector2f(0.0f, 0.0f);
        for (Collider2D* collider : inside)
        {
            RaycastHit2D hit;
            hit.centroid = hit.point = start;
            hit.normal = back;
            hit.collider = collider;
            results.push_back(hit);
        }
    }
    // Box2D asserts on a ray of zero length, so a point-like segment skips the cast.
    if (squared > kTinySquaredLength)
    {
        Raycast2DQuery query(b2Vec2(start.x, start.y), b2Vec2(end.x, end.y), layerMask, depth, results);
        world->RayCast(&query, query.start, query.end);
    }
    SortByFraction(results);
    return static_cast<int>(results.size());
}

int RaycastAll(const Vector2f& origin, const Vector2f& direction, float distance, uint32_t layerMask, uint32_t flags,
               dynamic_array<RaycastHit2D>& results, float minDepth, float maxDepth)
{
    const Vector2f end = CastEnd(origin, Normalised(direction), distance);
    const int count = Linecast(origin, end, layerMask, flags, results, minDepth, maxDepth);
    // An infinite cast really covers 100000 units, and its fractions are scaled back to distances:
    // 0.0005 becomes 50.
    if (std::isinf(distance) && distance > 0)
        for (RaycastHit2D& hit : results)
            hit.fraction *= kInfiniteRange;
    return count;
}

int Raycast(const Vector2f& origin, const Vector2f& direction, float distance, uint32_t layerMask, uint32_t flags, RaycastHit2D* results,
            int maxCount, float minDepth, float maxDepth)
{
    dynamic_array<RaycastHit2D> hits(kMemTempAlloc);
    RaycastAll(origin, direction, distance, layerMask, flags, hits, minDepth, maxDepth);
    // The hits are sorted, so those dropped are the farthest. A negative maxCount copies nothing;
    // otherwise results needs room for maxCount entries.
    const int copied = std::min(static_cast<int>(hits.size()), std::max(maxCount, 0));
    std::copy(hits.begin(), hits.begin() + copied, results);
    return copied;
}

int OverlapPoint(const Vector2f& point, uint32_t layerMask, dynamic_array<Collider2D*>& results, float minDepth, float maxDepth)
{
    results.clear();
    b2World* world = GetPhysics2DWorld();
    if (world == nullptr)
        return 0;
    const DepthRange depth(minDepth, maxDepth);
    OverlapPointQuery2D query(b2Vec2(point.x, point.y), layerMask, depth, results);
    b2AABB box;
    // A box of zero size at the point is enough, since ReportFixture does the exact test.
    box.lowerBound = box.upperBound = query.point;
    world->QueryAABB(&query, box);
    // Lowest z comes first.
    std::stable_sort(results.begin(), results.end(), [](const Collider2D* a, const Collider2D* b) { return DepthOf(*a) < DepthOf(*b); });
    return static_cast<int>(results.size());
}

int RaycastFrom3DRay(const Ray& ray, uint32_t layerMask, dynamic_array<RaycastHit2D>& results, float distance)
{
    results.clear();
    const float length = Magnitude(ray.m_Direction);
    const Vector3f direction = length > 0.0f ? ray.m_Direction / length : ray.m_Direction;
    const bool infinite = std::isinf(distance) && distance > 0;
    const float range = infinite ? kInfiniteRange : distance;
    const float startZ = ray.m_Origin.z, endZ = startZ + direction.z * range;
    // A ray that stays at one depth crosses no collider plane, and going on would divide by a
    // direction.z near zero.
    if (std::fabs(startZ - endZ) <= 1e-6f)
        return 0;
    const Vector2f start(ray.m_Origin.x, ray.m_Origin.y);
    dynamic_array<RaycastHit2D> crossed(kMemTempAlloc);
    // The start must count as a hit: a ray straight along z casts a shadow that is a single point,
    // which only the overlap part of Linecast can find. The ray's own z span serves as the depth
    // range.
    Linecast(start, start + Vector2f(direction.x, direction.y) * range, layerMask, kQueryStartInColliders, crossed, startZ, endZ);
    const bool forward = endZ > startZ;
    // Linecast orders by distance along the shadow; the ray meets planes in order of z, rising or
    // falling with its direction.
    std::stable_sort(crossed.begin(), crossed.end(), [forward](const RaycastHit2D& a, const RaycastHit2D& b) {
        return forward ? DepthOf(*a.collider) < DepthOf(*b.collider) : DepthOf(*a.collider) > DepthOf(*b.collider);
    });
    for (const RaycastHit2D& candidate : crossed)
    {
        // Where the ray meets the collider's plane.
        const float t = (DepthOf(*candidate.collider) - startZ) / direction.z;
        // From (0, 0, -10) along (0.6, 0, 0.8), a collider at z = -2 gives t = 8 / 0.8 = 10 and
        // the point (6, 0, -2).
        const Vector3f at = ray.m_Origin + direction * t;
        // The shadow touching a collider is not enough; the ray must pass through its shape at
        // that depth.
        if (!candidate.collider->OverlapPoint(Vector2f(at.x, at.y)))
            continue;
        RaycastHit2D hit;
        hit.centroid = hit.point = Vector2f(at.x, at.y);
        hit.distance = hit.fraction = infinite ? t : t / distance;
        hit.collider = candidate.collider;
        results.push_back(hit);
    }
    return static_cast<int>(results.size());
}
} // namespace Physics2DQueries
