/*
 * Answers ray, overlap and sweep queries against a scene in two stages: Bullet's broadphase
 * collects candidate shapes by their bounds, then each candidate that passes the filter gets an
 * exact test. All three queries first bring stale bounds up to date, filter again after the exact
 * test, and sort what is left into one block and a list of touches. Rays and sweeps shorten their
 * reach at a block and finally drop the touches beyond it, while an overlap ends at its first
 * block. Touches go out through the callback's own buffer, and finalizeQuery closes a query that
 * got past its argument checks.
 */
#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <algorithm>
#include <memory>
#include "Platform/PhysicsKit/BulletShapes.h"
#include "Platform/PhysicsKit/KitAccess.h"
#include "Platform/PhysicsKit/SceneState.h"

namespace physx
{
using namespace physicskit;

namespace
{
// The broadphase's ray walk wants a finite segment.
constexpr float kLongestBroadphaseRay = 1e7f;

// Every kit shape that sits in one of the Bullet objects.
void AppendShapes(const btCollisionObject& object, std::vector<PxShape*>& shapes)
{
    // The user index tells what the untyped user pointer holds: a single shape, or else a
    // PxRigidDynamic. Casting without this check would read the wrong type. A dynamic actor with
    // three shapes yields three candidates, even if the query's bounds reach only one of them; the
    // exact test sorts that out.
    if (object.getUserIndex() == kShapeObject)
    {
        shapes.push_back(static_cast<PxShape*>(object.getUserPointer()));
        return;
    }
    const std::vector<PxShape*>& parts = PxActorAccess::Parts(*static_cast<const PxRigidDynamic*>(object.getUserPointer()));
    shapes.insert(shapes.end(), parts.begin(), parts.end());
}

// Only gathers shapes during the broadphase walk, so filters and exact tests run after it has
// ended. The caller must fill the inherited inverse direction, signs and length before rayTest,
// which reads them.
struct RayCandidates : btBroadphaseRayCallback
{
    bool process(const btBroadphaseProxy* proxy) override
    {
        AppendShapes(*static_cast<const btCollisionObject*>(proxy->m_clientObject), shapes);
        return true;
    }
    std::vector<PxShape*> shapes;
};

struct BoxCandidates : btBroadphaseAabbCallback
{
    bool process(const btBroadphaseProxy* proxy) override
    {
        AppendShapes(*static_cast<const btCollisionObject*>(proxy->m_clientObject), shapes);
        return true;
    }
    std::vector<PxShape*> shapes;
};

// The query's say on a shape before any geometry test: none, touch or block.
PxQueryHitType::Enum Prefilter(const PxShape& shape, const PxQueryFilterData& filterData, PxQueryFilterCallback* filterCall, PxHitFlags& hitFlags)
{
    if (!(shape.getFlags() & PxShapeFlag::eSCENE_QUERY_SHAPE))
        return PxQueryHitType::eNONE;
    // Whatever is not a static actor counts as dynamic here, so the two query flags together let
    // every actor type through.
    const bool isStatic = shape.getActor()->getType() == PxActorType::eRIGID_STATIC;
    if (!(filterData.flags & (isStatic ? PxQueryFlag::eSTATIC : PxQueryFlag::eDYNAMIC)))
        return PxQueryHitType::eNONE;
    // Without a prefilter callback a shape blocks by default. The callback also gets hitFlags, the
    // caller's per-shape copy, so a change made for one shape does not carry over to the next.
    PxQueryHitType::Enum type = PxQueryHitType::eBLOCK;
    if ((filterData.flags & PxQueryFlag::ePREFILTER) && filterCall != nullptr)
        type = filterCall->preFilter(filterData.data, &shape, shape.getActor(), hitFlags);
    return type;
}

// The callback's verdict replaces the earlier one, and eNO_BLOCK is applied last, so neither the
// blocking default nor a callback can bring a block past that flag. A hit refused by the callback
// stays refused.
PxQueryHitType::Enum Postfilter(const PxQueryHit& hit, PxQueryHitType::Enum type, const PxQueryFilterData& filterData,
                                PxQueryFilterCallback* filterCall)
{
    if ((filterData.flags & PxQueryFlag::ePOSTFILTER) && filterCall != nullptr)
        type = filterCall->postFilter(filterData.data, hit);
    if (type == PxQueryHitType::eBLOCK && (filterData.flags & PxQueryFlag::eNO_BLOCK))
        type = PxQueryHitType::eTOUCH;
    return type;
}

// Hands the touches to the callback a buffer at a time; the last part stays in the buffer.
template <typename HitType>
void DeliverTouches(PxHitCallback<HitType>& callback, const std::vector<HitType>& touches)
{
    callback.nbTouches = 0;
    // With no touch buffer nothing is delivered, yet the queries still return true for touches
    // they found, because they look at their own list.
    if (callback.maxNbTouches == 0 || callback.touches == nullptr)
        return;
    for (const HitType& touch : touches)
    {
        // The buffer is flushed only when another touch needs room. Five touches with room for two
        // go out as two calls of two, and the fifth stays in the buffer; with four touches there
        // is one call and the last two stay.
        if (callback.nbTouches == callback.maxNbTouches)
        {
            // When the callback answers false, the remaining touches are dropped and the count
            // stays at zero.
            const bool again = callback.processTouches(callback.touches, callback.nbTouches);
            callback.nbTouches = 0;
            if (!again)
                return;
        }
        callback.touches[callback.nbTouches++] = touch;
    }
}

// Must run before any broadphase test, or moved objects would be looked up at their old bounds.
// The flag makes a run of queries pay for the update once.
void RefreshBounds(PxSceneState& state)
{
    if (!state.aabbsStale)
        return;
    state.world->updateAabbs();
    state.aabbsStale = false;
}
} // namespace

bool PxScene::raycast(const PxVec3& origin, const PxVec3& unitDir, float distance, PxRaycastCallback& hitCall, PxHitFlags hitFlags,
                      const PxQueryFilterData& filterData, PxQueryFilterCallback* filterCall) const
{
    static const char* const kCall = "PxScene::raycast";
    // Cleared before the argument checks, so a refused call does not leave the hits of an earlier
    // query in a reused callback.
    hitCall.hasBlock = false;
    hitCall.nbTouches = 0;
    if (!CheckFinite(origin, kCall) || !CheckFinite(unitDir, kCall) || !CheckFinite(distance, kCall))
        return false;
    // The length may be off by a thousandth to allow for rounding: 1.0005 passes, 1.002 is
    // refused.
    if (std::fabs(unitDir.magnitude() - 1.0f) > 1e-3f || distance < 0.0f)
    {
        PHYSICSKIT_REPORT(PxErrorCode::eINVALID_PARAMETER, "%s: the direction must be a unit vector and the distance not negative", kCall);
        return false;
    }
    RefreshBounds(*m_state);
    RayCandidates candidates;
    const btVector3 from = ToBullet(origin);
    // The clamp shortens only the segment for the broadphase; the exact test below works with the
    // unclamped distance.
    const btVector3 to = ToBullet(origin + unitDir * std::min(distance, kLongestBroadphaseRay));
    const btVector3 direction = (to - from).normalized();
    // A zero component gets a huge inverse instead of a division by zero. For the direction (0,
    // -1, 0) the inverse is (large, -1, large) and the signs are 0, 1, 0, which tell the box test
    // which side of each axis the ray enters first.
    candidates.m_rayDirectionInverse = btVector3(direction.x() == 0.0f ? BT_LARGE_FLOAT : 1.0f / direction.x(),
                                                 direction.y() == 0.0f ? BT_LARGE_FLOAT : 1.0f / direction.y(),
                                                 direction.z() == 0.0f ? BT_LARGE_FLOAT : 1.0f / direction.z());
    candidates.m_signs[0] = candidates.m_rayDirectionInverse.x() < 0.0f;
    candidates.m_signs[1] = candidates.m_rayDirectionInverse.y() < 0.0f;
    candidates.m_signs[2] = candidates.m_rayDirectionInverse.z() < 0.0f;
    // As direction has unit length, this is the length of the segment, where the walk stops.
    candidates.m_lambda_max = direction.dot(to - from);
    m_state->broadphase->rayTest(from, to, candidates);

    // Shrinks to the distance of each new block, so later shapes are tested only up to there and
    // the last block accepted is the one kept. Candidates come in no distance order.
    float reach = distance;
    std::vector<PxRaycastHit> touches;
    for (PxShape* shape : candidates.shapes)
    {
        PxHitFlags flags = hitFlags;
        PxQueryHitType::Enum type = Prefilter(*shape, filterData, filterCall, flags);
        if (type == PxQueryHitType::eNONE)
            continue;
        PxRaycastHit hit;
        const PxTransform pose = PxShapeExt::getGlobalPose(*shape, *shape->getActor());
        if (PxGeometryQuery::raycast(origin, unitDir, shape->getGeometry().any(), pose, reach, flags, 1, &hit) == 0)
            continue;
        hit.actor = shape->getActor();
        hit.shape = shape;
        type = Postfilter(hit, type, filterData, filterCall);
        if (type == PxQueryHitType::eBLOCK)
        {
            hitCall.block = hit;
            hitCall.hasBlock = true;
            reach = hit.distance;
            // Any block will do for this flag, so the one reported need not be the nearest.
            if (filterData.flags & PxQueryFlag::eANY_HIT)
                break;
        }
        else if (type == PxQueryHitType::eTOUCH)
            touches.push_back(hit);
    }
    // Touches found before the final block may lie behind it. With a touch at 8 and then a block
    // at 5, the touch is removed; a touch at exactly 5 stays.
    if (hitCall.hasBlock)
        touches.erase(std::remove_if(touches.begin(), touches.end(), [reach](const PxRaycastHit& hit) { return hit.distance > reach; }),
                      touches.end());
    DeliverTouches(hitCall, touches);
    hitCall.finalizeQuery();
    return hitCall.hasBlock || !touches.empty();
}

bool PxScene::overlap(const PxGeometry& geometry, const PxTransform& pose, PxOverlapCallback& hitCall, const PxQueryFilterData& filterData,
                      PxQueryFilterCallback* filterCall) const
{
    hitCall.hasBlock = false;
    hitCall.nbTouches = 0;
    if (!CheckPose(pose, "PxScene::overlap") || !IsUsableGeometry(geometry))
        return false;
    RefreshBounds(*m_state);
    const PxBounds3 bounds = PxGeometryQuery::getWorldBounds(geometry, pose, 1.0f);
    BoxCandidates candidates;
    m_state->broadphase->aabbTest(ToBullet(bounds.minimum), ToBullet(bounds.maximum), candidates);
    std::vector<PxOverlapHit> touches;
    for (PxShape* shape : candidates.shapes)
    {
        // An overlap has no hit details to ask for; the variable only gives Prefilter something to
        // refer to.
        PxHitFlags flags = 0;
        PxQueryHitType::Enum type = Prefilter(*shape, filterData, filterCall, flags);
        if (type == PxQueryHitType::eNONE)
            continue;
        if (!PxGeometryQuery::overlap(geometry, pose, shape->getGeometry().any(), PxShapeExt::getGlobalPose(*shape, *shape->getActor())))
            continue;
        PxOverlapHit hit;
        hit.actor = shape->getActor();
        hit.shape = shape;
        type = Postfilter(hit, type, filterData, filterCall);
        // Overlaps have no distance to compare, so the first block is as good as any other.
        // Touches gathered before it are still delivered, and later candidates are not looked at.
        if (type == PxQueryHitType::eBLOCK)
        {
            hitCall.block = hit;
            hitCall.hasBlock = true;
            break;
        }
        if (type == PxQueryHitType::eTOUCH)
            touches.push_back(hit);
    }
    DeliverTouches(hitCall, touches);
    hitCall.finalizeQuery();
    return hitCall.hasBlock || !touches.empty();
}
bool PxScene::sweep(const PxGeometry& geometry, const PxTransform& pose, const PxVec3& unitDir, float distance, PxSweepCallback& hitCall,
                    PxHitFlags, const PxQueryFilterData& filterData, PxQueryFilterCallback* filterCall) const
{
    static const char* const kCall = "PxScene::sweep";
    hitCall.hasBlock = false;
    hitCall.nbTouches = 0;
    if (!CheckPose(pose, kCall) || !CheckFinite(unitDir, kCall) || !CheckFinite(distance, kCall))
        return false;
    if (std::fabs(unitDir.magnitude() - 1.0f) > 1e-3f || distance <= 0.0f)
    {
        PHYSICSKIT_REPORT(PxErrorCode::eINVALID_PARAMETER, "%s: the direction must be a unit vector and the distance positive", kCall);
        return false;
    }
    // Owned by this call and used for every candidate. Geometry without a convex Bullet shape
    // gives null and is refused before any candidate is gathered.
    const std::unique_ptr<btConvexShape> cast(CreateBulletConvexShape(geometry));
    if (cast == nullptr)
    {
        PHYSICSKIT_REPORT(PxErrorCode::eINVALID_PARAMETER, "%s: only convex geometries sweep", kCall);
        return false;
    }
    RefreshBounds(*m_state);
    PxBounds3 bounds = PxGeometryQuery::getWorldBounds(geometry, pose, 1.0f);
    // The geometry moves without turning, so a box around its start and end bounds covers the
    // whole path. A diagonal sweep also picks up shapes beside the path, which the cast rejects.
    const PxBounds3 end = PxGeometryQuery::getWorldBounds(geometry, PxTransform(pose.p + unitDir * distance, pose.q), 1.0f);
    bounds.include(end.minimum);
    bounds.include(end.maximum);
    BoxCandidates candidates;
    m_state->broadphase->aabbTest(ToBullet(bounds.minimum), ToBullet(bounds.maximum), candidates);

    const btTransform from = ToBullet(pose);
    const btTransform to(from.getRotation(), from.getOrigin() + ToBullet(unitDir * distance));
    float reach = distance;
    std::vector<PxSweepHit> touches;
    for (PxShape* shape : candidates.shapes)
    {
        PxHitFlags flags = 0;
        PxQueryHitType::Enum type = Prefilter(*shape, filterData, filterCall, flags);
        btCollisionShape* target = PxShapeAccess::BulletShape(*shape);
        if (type == PxQueryHitType::eNONE || target == nullptr)
            continue;
        // A temporary object carries the one shape at its own world pose, so the cast tests this
        // shape alone and the hit belongs to it, not to a whole compound actor.
        btCollisionObject object;
        object.setCollisionShape(target);
        object.setWorldTransform(ToBullet(PxShapeExt::getGlobalPose(*shape, *shape->getActor())));
        btCollisionWorld::ClosestConvexResultCallback result(from.getOrigin(), to.getOrigin());
        btCollisionWorld::objectQuerySingle(cast.get(), from, to, &object, target, object.getWorldTransform(), result, 0.0f);
        // A fraction of zero means the two already touch or overlap at the start; such shapes are
        // not reported as sweep hits.
        if (!result.hasHit() || !(result.m_closestHitFraction > 0.0f))
            continue;
        PxSweepHit hit;
        hit.actor = shape->getActor();
        hit.shape = shape;
        hit.flags = PxHitFlag::ePOSITION | PxHitFlag::eNORMAL | PxHitFlag::eDISTANCE;
        // The fraction is relative to the full sweep, not to the shortened reach: 0.25 of a sweep
        // of 8 gives 2.
        hit.distance = result.m_closestHitFraction * distance;
        hit.position = FromBullet(result.m_hitPointWorld);
        hit.normal = FromBullet(result.m_hitNormalWorld).getNormalized();
        // Makes the reported normal face against the motion, whichever way round the cast returned
        // it.
        if (hit.normal.dot(unitDir) > 0.0f)
            hit.normal = -hit.normal;
        // Each cast runs the full distance, so hits behind the current block are discarded here,
        // before the postfilter is asked about them.
        if (hit.distance > reach)
            continue;
        type = Postfilter(hit, type, filterData, filterCall);
        if (type == PxQueryHitType::eBLOCK)
        {
            hitCall.block = hit;
            hitCall.hasBlock = true;
            reach = hit.distance;
        }
        else if (type == PxQueryHitType::eTOUCH)
            touches.push_back(hit);
    }
    if (hitCall.hasBlock)
        touches.erase(std::remove_if(touches.begin(), touches.end(), [reach](const PxSweepHit& hit) { return hit.distance > reach; }), touches.end());
    DeliverTouches(hitCall, touches);
    hitCall.finalizeQuery();
    return hitCall.hasBlock || !touches.empty();
}
} // namespace physx
