#pragma once
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace physicskit
{
// Bullet's two-tree broadphase, with the objects of static actors handled apart. Two static actors
// never pair (the scene's overlap filter refuses them), yet the plain broadphase asked about every
// static object a moved or added one overlaps, and moved a static object by taking its leaf out of
// its tree and putting it back, a walk as long as the tree when many volumes are equal (colliders
// stacked in one place): moving content with n such colliders cost n² a step. Here a static
// object looks for its pairs only among the objects that are not static actors' (the movers), and
// its leaf takes a new volume where it is, its ancestors grown to hold it; the step tightens the
// grown volumes again in one pass. The pairs found are the same: every mover whose current volume
// meets the static object's.
class KitBroadphase : public btDbvtBroadphase
{
public:
    // Whether the collision object (a proxy's client) is a static actor's.
    using StaticTest = bool (*)(const void* clientObject);
    explicit KitBroadphase(StaticTest isStatic) : m_isStatic(isStatic) {}
    ~KitBroadphase() override;
    KitBroadphase(const KitBroadphase&) = delete;
    KitBroadphase& operator=(const KitBroadphase&) = delete;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax, btDispatcher* dispatcher) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    // The tree nodes passed by static objects' moves so far: tests hold moving a pile of them to a
    // count linear in the pile.
    uint64_t GetStaticMoveSteps() const { return m_staticMoveSteps; }

private:
    // Pairs a static object with the movers whose current volume meets its own.
    void PairWithMovers(btDbvtProxy& proxy);
    // Every inner node's volume made its children's union again, bottom up.
    void TightenVolumes(btDbvt& tree);

    StaticTest m_isStatic;
    // A leaf for each mover, holding its proxy's current volume or one enclosing it (the main trees
    // shrink a volume when a proxy settles; this one keeps the larger), so a static object finds
    // every mover that may meet it.
    btDbvt m_movers;
    std::unordered_map<const btBroadphaseProxy*, btDbvtNode*> m_moverLeaves;
    // A static object moved since the last step: inner volumes may be larger than they need be.
    bool m_staticsMoved = false;
    uint64_t m_staticMoveSteps = 0;
    std::vector<std::pair<btDbvtNode*, bool>> m_walk;
};
} // namespace physicskit
