#include "Platform/PhysicsKit/KitBroadphase.h"

namespace physicskit
{
namespace
{
// Pairs a moved static object with the movers whose current volume meets its own, as the plain
// broadphase's tree walk does (the other proxy first, the moved one second).
struct MoverPairs : btDbvt::ICollide
{
    btDbvtBroadphase& broadphase;
    btDbvtProxy& moved;
    MoverPairs(btDbvtBroadphase& broadphase_, btDbvtProxy& moved_) : broadphase(broadphase_), moved(moved_) {}
    void Process(const btDbvtNode* leaf) override
    {
        btDbvtProxy* other = static_cast<btDbvtProxy*>(leaf->data);
        if (!Intersect(other->leaf->volume, moved.leaf->volume))
            return;
        broadphase.m_paircache->addOverlappingPair(other, &moved);
        ++broadphase.m_newpairs;
    }
};
} // namespace

KitBroadphase::~KitBroadphase() = default;

btBroadphaseProxy* KitBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                              int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher)
{
    btBroadphaseProxy* proxy =
        btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup, collisionFilterMask, dispatcher);
    if (!m_isStatic(*proxy))
        m_moverLeaves[proxy] = m_movers.insert(static_cast<btDbvtProxy*>(proxy)->leaf->volume, proxy);
    return proxy;
}

void KitBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher)
{
    if (auto found = m_moverLeaves.find(proxy); found != m_moverLeaves.end())
    {
        m_movers.remove(found->second);
        m_moverLeaves.erase(found);
    }
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void KitBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax, btDispatcher* dispatcher)
{
    btDbvtProxy& moved = *static_cast<btDbvtProxy*>(proxy);
    if (auto found = m_moverLeaves.find(proxy); found != m_moverLeaves.end())
    {
        btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
        btDbvtVolume volume = moved.leaf->volume;
        m_movers.update(found->second, volume);
        return;
    }
    // The trees take the new volume without their walk for pairs; the movers' tree gives them.
    const bool deferred = m_deferedcollide;
    m_deferedcollide = true;
    btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
    m_deferedcollide = deferred;
    MoverPairs pairs(*this, moved);
    m_movers.collideTV(m_movers.m_root, moved.leaf->volume, pairs);
}
} // namespace physicskit
