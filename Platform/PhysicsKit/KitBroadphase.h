#pragma once
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <cstdint>
#include <unordered_map>

namespace physicskit
{
// Bullet's two-tree broadphase, except that an object of a static actor, when moved, looks for its
// pairs only among the objects that are not static actors'. Two static actors never pair (the
// scene's overlap filter refuses them), yet the plain broadphase asked about every static object a
// moved one overlaps: moving content that holds n overlapping static colliders cost n² a step. The
// pairs found are the same: every mover whose current volume meets the moved object's.
class KitBroadphase : public btDbvtBroadphase
{
public:
    using StaticTest = bool (*)(const btBroadphaseProxy& proxy);
    explicit KitBroadphase(StaticTest isStatic) : m_isStatic(isStatic) {}
    ~KitBroadphase() override;
    KitBroadphase(const KitBroadphase&) = delete;
    KitBroadphase& operator=(const KitBroadphase&) = delete;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax, btDispatcher* dispatcher) override;

private:
    StaticTest m_isStatic;
    // A leaf for each proxy that is not a static actor's, holding its proxy's current volume or
    // one enclosing it (the main trees shrink a volume when a proxy settles; this one keeps the
    // larger), so a moved static object finds every mover that may meet it.
    btDbvt m_movers;
    std::unordered_map<const btBroadphaseProxy*, btDbvtNode*> m_moverLeaves;
};
} // namespace physicskit
