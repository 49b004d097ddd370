/*
 * Answers single rays through the physics manager and batches of segments directly from the kit
 * scene. A batch gathers the shapes around all its segments with one box overlap, sorts their
 * bounds by centre x, and tests each segment exactly against the few shapes whose bounds it meets.
 * Each segment yields at most one hit, the nearest, and misses leave no entry, so a result carries
 * the index of its segment.
 */
#include "Runtime/Physics/Queries/PhysXRaycast.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include "Runtime/Core/Foundation/Containers/TempAllocation.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Physics/Bodies/Rigidbody.h"
#include "Runtime/Physics/Colliders/Collider.h"
#include "Runtime/Physics/KitCallbacks.h"
#include "Runtime/Physics/KitConversions.h"
#include "Runtime/Physics/PhysicsKitSetup.h"
#include "Runtime/Physics/PhysicsManager.h"

namespace
{
// Sizes the scratch arrays and also serves as the index meaning no hit, since real indices end at
// 255.
constexpr int kBatchShapeLimit = 256;
// Gives flat boxes some thickness: a segment along x would otherwise have zero extent in y and z.
constexpr float kBoxMargin = 1e-5f;
// Segments this short or shorter are skipped, which keeps the division by length away from zero.
constexpr float kShortestSegment = 1e-6f;

struct ShapeBox
{
    physx::PxVec3 center;
    physx::PxVec3 extents;
};

// The sort moves these small entries instead of the boxes; index leads back to the shape and its
// box.
struct ShapeOrder
{
    float centerX;
    uint16_t index;
};
static_assert(sizeof(ShapeBox) * kBatchShapeLimit == 6144, "the batch's box scratch is 6144 bytes");

bool BoxesOverlap(const ShapeBox& a, const ShapeBox& b)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        // A gap on one axis is enough to separate the boxes. Boxes that just touch count as
        // overlapping: centres 0 and 3 with extents 1 and 2 give 3 > 3, which is false.
        if (std::fabs(a.center[axis] - b.center[axis]) > a.extents[axis] + b.extents[axis])
            return false;
    }
    return true;
}

// Keeps the first full buffer: the batch considers at most that many shapes.
struct FirstShapesCallback final : physx::PxOverlapCallback
{
    FirstShapesCallback(physx::PxOverlapHit* buffer, uint32_t size) : physx::PxOverlapCallback(buffer, size) {}
    bool processTouches(const physx::PxOverlapHit*, uint32_t) override
    {
        full = true;
        return false;
    }
    bool full = false;
};

PhysXRaycast gRaycast;
} // namespace

bool PhysXRaycast::Raycast(const Ray& ray, uint32_t layerMask, int queryTriggerMode, RaycastHit& hit, float distance)
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    // Without a manager the call returns false and leaves hit untouched.
    return manager != nullptr && manager->Raycast(ray, hit, static_cast<int32_t>(layerMask), queryTriggerMode, distance);
}

void PhysXRaycast::RaycastAll(const Ray& ray, uint32_t layerMask, int queryTriggerMode, dynamic_array<RaycastHit>& hits, float distance)
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (manager == nullptr)
        return;
    const dynamic_array<RaycastHit>& found = manager->RaycastAll(ray, static_cast<int32_t>(layerMask), queryTriggerMode, distance);
    // Results are appended, so what the caller already had in hits stays in front. They are copied
    // out because found refers to an array owned by the manager.
    hits.reserve(hits.size() + found.size());
    for (const RaycastHit& hit : found)
        hits.push_back(hit);
}

Object* PhysXRaycast::GetHitGameObject(const RaycastHit& hit)
{
    auto* collider = static_cast<Collider*>(hit.collider);
    if (collider == nullptr)
        return nullptr;
    // A collider under a body reports the body's game object, which may be a parent of its own. A
    // hit without a collider gives null.
    if (Rigidbody* body = collider->GetAttachedBody())
        return body->GetGameObjectPtr();
    return collider->GetGameObjectPtr();
}

int PhysXRaycast::BatchQuery(const BatchQuerySegment* segments, int segmentCount, BatchQueryHit* hits, uint32_t layerMask, bool staticOnly,
                             QueryTriggerInteraction triggerInteraction)
{
    physx::PxScene* scene = GetPhysicsScene();
    // The count must be checked here because the bounds below start from the first segment.
    if (scene == nullptr || segmentCount <= 0)
        return 0;
    physx::PxVec3 lower = ToKit(segments[0].start), upper = lower;
    for (int i = 0; i < segmentCount; ++i)
    {
        for (const Vector3f& point : {segments[i].start, segments[i].end})
        {
            for (int axis = 0; axis < 3; ++axis)
            {
                lower[axis] = std::min(lower[axis], point[axis]);
                upper[axis] = std::max(upper[axis], point[axis]);
            }
        }
    }
    lower -= physx::PxVec3(kBoxMargin);
    upper += physx::PxVec3(kBoxMargin);

    TempAllocation<physx::PxOverlapHit> overlaps(kBatchShapeLimit);
    TempAllocation<ShapeBox> boxes(kBatchShapeLimit);
    for (int i = 0; i < kBatchShapeLimit; ++i)
        new (&overlaps[i]) physx::PxOverlapHit();
    FirstShapesCallback found(overlaps, kBatchShapeLimit);
    CastFilter filter(nullptr, false, layerMask, triggerInteraction);
    // The prefilter flag is what makes the kit consult the filter; without it the layer mask and
    // trigger rule would not be applied.
    const physx::PxQueryFlags flags = staticOnly ? (physx::PxQueryFlag::eSTATIC | physx::PxQueryFlag::ePREFILTER)
                                                 : (physx::PxQueryFlag::eSTATIC | physx::PxQueryFlag::eDYNAMIC | physx::PxQueryFlag::ePREFILTER);
    // The kit's box takes half sizes around a centre: a range from 2 to 6 on one axis becomes a
    // half size of 2 at 4.
    scene->overlap(physx::PxBoxGeometry((upper - lower) * 0.5f), physx::PxTransform((lower + upper) * 0.5f), found,
                   physx::PxQueryFilterData(flags), &filter);
    uint32_t shapeCount = found.full ? uint32_t(kBatchShapeLimit) : found.nbTouches;
    // The touches, then the blocking hit (the touch filter reports none) while there is room.
    if (found.hasBlock && shapeCount < kBatchShapeLimit)
        overlaps[shapeCount++] = found.block;
    // The boxes sorted by centre x: a segment looks only at those whose x range can reach its own.
    ShapeOrder order[kBatchShapeLimit];
    float widestX = 0.0f;
    for (uint32_t s = 0; s < shapeCount; ++s)
    {
        const physx::PxShape& shape = *overlaps[s].shape;
        // The final 1.0 keeps the kit from enlarging the bounds, so kBoxMargin is the only slack
        // added.
        const physx::PxBounds3 bounds =
            physx::PxGeometryQuery::getWorldBounds(shape.getGeometry().any(), physx::PxShapeExt::getGlobalPose(shape, *shape.getActor()), 1.0f);
        boxes[s].center = (bounds.minimum + bounds.maximum) * 0.5f;
        boxes[s].extents = (bounds.maximum - bounds.minimum) * 0.5f + physx::PxVec3(kBoxMargin);
        order[s] = {boxes[s].center.x, static_cast<uint16_t>(s)};
        // The greatest half width in x among the shapes bounds how far a centre can lie from a
        // segment that its box still reaches.
        widestX = std::max(widestX, boxes[s].extents.x);
    }
    std::sort(order, order + shapeCount, [](const ShapeOrder& a, const ShapeOrder& b) { return a.centerX < b.centerX; });

    int written = 0;
    for (int i = 0; i < segmentCount; ++i)
    {
        const physx::PxVec3 start = ToKit(segments[i].start);
        const physx::PxVec3 delta = ToKit(segments[i].end) - start;
        const float length = delta.magnitude();
        if (length <= kShortestSegment)
            continue;
        const physx::PxVec3 direction = delta / length;
        const ShapeBox rayBox{start + direction * (length * 0.5f), (direction * (length * 0.5f)).abs() + physx::PxVec3(kBoxMargin)};
        // For a segment from x 0 to 4 and a widest half width of 3, the reach is 2 + 3 = 5 around
        // centre 2, so centres from -3 to 7 are looked at, margins aside. A box centred at 7 just
        // touches the end at 4.
        const float reach = rayBox.extents.x + widestX;
        const ShapeOrder* candidate = std::lower_bound(order, order + shapeCount, rayBox.center.x - reach,
                                                       [](const ShapeOrder& entry, float x) { return entry.centerX < x; });
        // The nearest hit; on equal distances the shape collected first, as in collection order.
        float best = std::numeric_limits<float>::max();
        uint32_t bestIndex = kBatchShapeLimit;
        physx::PxRaycastHit nearest;
        for (; candidate != order + shapeCount && candidate->centerX <= rayBox.center.x + reach; ++candidate)
        {
            const uint32_t s = candidate->index;
            if (!BoxesOverlap(rayBox, boxes[s]))
                continue;
            const physx::PxShape& shape = *overlaps[s].shape;
            physx::PxRaycastHit hit;
            if (physx::PxGeometryQuery::raycast(start, direction, shape.getGeometry().any(), physx::PxShapeExt::getGlobalPose(shape, *shape.getActor()),
                                                length, physx::PxHitFlag::ePOSITION | physx::PxHitFlag::eNORMAL | physx::PxHitFlag::eDISTANCE, 1,
                                                &hit) == 0)
                continue;
            const Collider* collider = GetColliderOfShape(&shape);
            const float squared = (hit.position - start).magnitudeSquared();
            // A distance of zero means that the segment starts inside the shape, and such hits are
            // dropped. Candidates arrive in x order, so the smaller index has to be chosen
            // explicitly on a tie to keep the result independent of the sort.
            if (!(hit.distance > 0.0f) || squared > best || (squared == best && s > bestIndex) || collider == nullptr)
                continue;
            // Particles pass through triggers whatever the query's trigger rule.
            if (collider->SupportsIsTrigger() && collider->GetIsTrigger())
                continue;
            best = squared;
            bestIndex = s;
            nearest = hit;
        }
        if (bestIndex == kBatchShapeLimit)
            continue;
        // Cannot be null, because shapes without a collider were rejected before they could become
        // the nearest.
        const Collider* nearestCollider = GetColliderOfShape(overlaps[bestIndex].shape);
        const Rigidbody* body = nearestCollider->GetAttachedBody();
        // hits needs room for one entry per segment. If the middle one of three segments misses,
        // two entries are written, with indices 0 and 2. A collider without a body gives its own
        // ID in the place of the body's.
        hits[written++] = {i, FromKit(nearest.position), FromKit(nearest.normal), nearestCollider->GetInstanceID(),
                           body != nullptr ? body->GetInstanceID() : nearestCollider->GetInstanceID()};
    }
    return written;
}

// Points to a static object, so the caller must not delete it.
IRaycast* GetPhysXRaycast() { return &gRaycast; }
