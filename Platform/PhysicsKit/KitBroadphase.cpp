/*
 * Sends movers through Bullet's own code and mirrors them into a separate tree, while static
 * objects skip Bullet's pair walk and search that mirror. Moving a static object only enlarges its
 * ancestors' volumes; the next calculateOverlappingPairs shrinks them before Bullet's step reads
 * the trees. The static test runs only at creation, and later calls go by whether the proxy has an
 * entry in the leaf map.
 */
#include "Platform/PhysicsKit/KitBroadphase.h"

namespace physicskit
{
namespace
{
// As the plain broadphase's tree walk pairs them: the other proxy first, the static one second.
struct MoverPairs : btDbvt::ICollide
{
    btDbvtBroadphase& broadphase;
    btDbvtProxy& proxy;
    MoverPairs(btDbvtBroadphase& broadphase_, btDbvtProxy& proxy_) : broadphase(broadphase_), proxy(proxy_) {}
    void Process(const btDbvtNode* leaf) override
    {
        btDbvtProxy* other = static_cast<btDbvtProxy*>(leaf->data);
        // The movers' tree may hold an older, larger volume. If its leaf spans x 0 to 2 while the
        // main leaf has shrunk to 0 to 1, a static object at 1.5 is offered here and dropped.
        if (!Intersect(other->leaf->volume, proxy.leaf->volume))
            return;
        broadphase.m_paircache->addOverlappingPair(other, &proxy);
        ++broadphase.m_newpairs;
    }
};
} // namespace

KitBroadphase::~KitBroadphase() = default;

void KitBroadphase::PairWithMovers(btDbvtProxy& proxy)
{
    MoverPairs pairs(*this, proxy);
    m_movers.collideTV(m_movers.m_root, proxy.leaf->volume, pairs);
}

btBroadphaseProxy* KitBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                              int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher)
{
    if (!m_isStatic(userPtr))
    {
        btBroadphaseProxy* proxy =
            btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup, collisionFilterMask, dispatcher);
        m_moverLeaves[proxy] = m_movers.insert(static_cast<btDbvtProxy*>(proxy)->leaf->volume, proxy);
        return proxy;
    }
    // Entered in the trees without their walk for pairs; the movers' tree gives them.
    const bool deferred = m_deferedcollide;
    // Makes Bullet's createProxy skip its own pair search; the old value goes back afterwards so
    // that movers still get theirs.
    m_deferedcollide = true;
    btBroadphaseProxy* proxy =
        btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup, collisionFilterMask, dispatcher);
    m_deferedcollide = deferred;
    PairWithMovers(*static_cast<btDbvtProxy*>(proxy));
    return proxy;
}

void KitBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher)
{
    if (auto found = m_moverLeaves.find(proxy); found != m_moverLeaves.end())
    {
        // The leaf points at the proxy, so it goes before Bullet frees the proxy.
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
        // Read after Bullet's update, which may keep or store a larger box than the one asked for.
        btDbvtVolume volume = moved.leaf->volume;
        m_movers.update(found->second, volume);
        return;
    }
    moved.m_aabbMin = aabbMin;
    moved.m_aabbMax = aabbMax;
    moved.leaf->volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
    // Content moved as a whole moves its colliders alike: after the first, an ancestor soon holds
    // the new volume already.
    for (btDbvtNode* node = moved.leaf->parent; node != nullptr && !node->volume.Contain(moved.leaf->volume); node = node->parent)
    {
        ++m_staticMoveSteps;
        Merge(node->volume, moved.leaf->volume, node->volume);
    }
    m_staticsMoved = true;
    // Has Bullet's next step look for pairs that no longer overlap, since PairWithMovers only
    // adds.
    m_needcleanup = true;
    PairWithMovers(moved);
}

void KitBroadphase::TightenVolumes(btDbvt& tree)
{
    if (tree.m_root == nullptr)
        return;
    m_walk.clear();
    m_walk.emplace_back(tree.m_root, false);
    while (!m_walk.empty())
    {
        // Copied out because the entry is popped next. For a root with two leaves, the root is
        // visited first, both leaves are skipped, then the root returns with the flag set, when
        // its children are final and can be merged.
        auto [node, childrenDone] = m_walk.back();
        m_walk.pop_back();
        if (node->isleaf())
            continue;
        if (childrenDone)
        {
            Merge(node->childs[0]->volume, node->childs[1]->volume, node->volume);
            continue;
        }
        m_walk.emplace_back(node, true);
        m_walk.emplace_back(node->childs[0], false);
        m_walk.emplace_back(node->childs[1], false);
    }
}

void KitBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher)
{
    if (m_staticsMoved)
    {
        // Both trees, since Bullet moves settled proxies from the first to the second.
        TightenVolumes(m_sets[0]);
        TightenVolumes(m_sets[1]);
        m_staticsMoved = false;
    }
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
}
} // namespace physicskit
