/*
 * Casts rays through the physics scene and turns the kit's hits into RaycastHit values. Raycast
 * keeps the nearest blocking hit, while RaycastAll gathers touches batch by batch into a vector
 * the manager owns. Both build a CastFilter from the layer mask and trigger setting and convert
 * through ConvertKitRaycastHit. The vector RaycastAll returns is reused, so its contents last only
 * until the next call.
 */
#include <limits>
#include "Runtime/Physics/Colliders/Collider.h"
#include "Runtime/Physics/KitCallbacks.h"
#include "Runtime/Physics/KitConversions.h"
#include "Runtime/Physics/PhysicsKitSetup.h"
#include "Runtime/Physics/PhysicsManager.h"

namespace
{
constexpr physx::PxQueryFlags kRayQueryFlags =
    physx::PxQueryFlag::eSTATIC | physx::PxQueryFlag::eDYNAMIC | physx::PxQueryFlag::ePREFILTER | physx::PxQueryFlag::ePOSTFILTER;
constexpr physx::PxHitFlags kRayHitFlags = physx::PxHitFlag::ePOSITION | physx::PxHitFlag::eNORMAL | physx::PxHitFlag::eDISTANCE | physx::PxHitFlag::eUV;

// The kit takes no infinite distance: the largest float stands for it.
float KitDistance(float distance) { return distance == std::numeric_limits<float>::infinity() ? std::numeric_limits<float>::max() : distance; }

// Appends every touch the kit delivers, converted, to the manager's hit vector.
struct RaycastCallback final : physx::PxRaycastCallback
{
    RaycastCallback(physx::PxRaycastHit* buffer, uint32_t size, dynamic_array<RaycastHit>& out) : physx::PxRaycastCallback(buffer, size), hits(out) {}

    bool processTouches(const physx::PxRaycastHit* buffer, uint32_t count) override
    {
        hits.reserve(hits.size() + count);
        for (uint32_t i = 0; i < count; ++i)
            ConvertKitRaycastHit(buffer[i], hits.push_back(RaycastHit()));
        // True lets the kit go on and refill the buffer; false would end the query after this
        // batch.
        return true;
    }

    dynamic_array<RaycastHit>& hits;
};
} // namespace

void ConvertKitRaycastHit(const physx::PxRaycastHit& kitHit, RaycastHit& hit)
{
    hit.point = FromKit(kitHit.position);
    hit.normal = FromKit(kitHit.normal);
    hit.distance = kitHit.distance;
    hit.collider = GetColliderOfShape(kitHit.shape);
    // -1 stays for anything but a triangle mesh, and for a face index outside the mesh. Otherwise
    // the remap table turns the kit's index, which follows its own cooked triangle order, into the
    // index in the source mesh.
    hit.faceIndex = -1;
    physx::PxTriangleMeshGeometry mesh;
    if (kitHit.shape != nullptr && kitHit.shape->getTriangleMeshGeometry(mesh) && mesh.triangleMesh != nullptr &&
        kitHit.faceIndex < mesh.triangleMesh->getNbTriangles())
        hit.faceIndex = static_cast<int32_t>(mesh.triangleMesh->getTrianglesRemap()[kitHit.faceIndex]);
    hit.barycentricUV = Vector2f(kitHit.u, kitHit.v);
}

bool PhysicsManager::Raycast(const Ray& ray, RaycastHit& hit, int32_t layerMask, int triggerInteraction, float distance)
{
    physx::PxScene* scene = GetPhysicsScene();
    if (scene == nullptr)
        return false;
    physx::PxRaycastBuffer nearest;
    CastFilter filter(nullptr, true, static_cast<uint32_t>(layerMask), triggerInteraction);
    scene->raycast(ToKit(ray.m_Origin), ToKit(ray.m_Direction), KitDistance(distance), nearest, kRayHitFlags, physx::PxQueryFilterData(kRayQueryFlags),
                   &filter);
    // On a miss the caller's hit is left untouched, so only a true result makes it worth reading.
    if (!nearest.hasBlock)
        return false;
    ConvertKitRaycastHit(nearest.block, hit);
    return true;
}

const dynamic_array<RaycastHit>& PhysicsManager::RaycastAll(const Ray& ray, int32_t layerMask, int triggerInteraction, float distance)
{
    // Cleared before the scene is checked, so a call without a scene returns an empty vector and
    // not the last call's hits.
    m_RaycastHits.clear();
    physx::PxScene* scene = GetPhysicsScene();
    if (scene == nullptr)
        return m_RaycastHits;
    // The buffer size caps one batch, not the result: each full buffer is emptied into the vector
    // through processTouches.
    RaycastCallback callback(m_TouchBuffer, kRaycastTouchBufferSize, m_RaycastHits);
    CastFilter filter(nullptr, false, static_cast<uint32_t>(layerMask), triggerInteraction);
    scene->raycast(ToKit(ray.m_Origin), ToKit(ray.m_Direction), KitDistance(distance), callback, kRayHitFlags,
                   physx::PxQueryFilterData(kRayQueryFlags), &filter);
    // The kit leaves the last, partly filled buffer to the caller.
    if (callback.nbTouches != 0)
        callback.processTouches(callback.touches, callback.nbTouches);
    return m_RaycastHits;
}
