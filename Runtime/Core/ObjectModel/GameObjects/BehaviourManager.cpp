#include "Runtime/Core/ObjectModel/GameObjects/BehaviourManager.h"
#include "Runtime/Core/ObjectModel/GameObjects/Behaviour.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"

namespace
{
// Moves every node of `from` (a head) to the end of `to` (a head), in order.
void SpliceAll(BehaviourListNode& from, BehaviourListNode& to)
{
    if (from.IsEmptyHead())
        return;
    BehaviourListNode* first = from.next;
    BehaviourListNode* last = from.prev;
    from.MakeEmptyHead();
    BehaviourListNode* tail = to.prev;
    tail->next = first;
    first->prev = tail;
    last->next = &to;
    to.prev = last;
}
} // namespace

BaseBehaviourManager::~BaseBehaviourManager()
{
    for (auto& [index, lists] : m_Lists)
    {
        // Behaviours that outlive the manager must not point into freed heads.
        while (!lists->active.IsEmptyHead())
            lists->active.next->Unlink();
        while (!lists->pending.IsEmptyHead())
            lists->pending.next->Unlink();
        // The heads themselves are unlinked-looking sentinels; clear them so their destructors
        // do not try to unlink.
        lists->active.prev = lists->active.next = nullptr;
        lists->pending.prev = lists->pending.next = nullptr;
        ORLEN_DELETE(lists, kMemBaseObject);
    }
}

void BaseBehaviourManager::QueueBehaviour(BehaviourListNode& node, int queueIndex)
{
    auto found = m_Lists.find(queueIndex);
    if (found == m_Lists.end())
        found = m_Lists.emplace(queueIndex, ORLEN_NEW(Lists, kMemBaseObject)()).first;
    node.Unlink();
    node.InsertBefore(found->second->pending);
}

void BaseBehaviourManager::SpliceAddedLists()
{
    for (auto& [index, lists] : m_Lists)
        SpliceAll(lists->pending, lists->active);
}

bool BaseBehaviourManager::IsEmpty() const
{
    for (const auto& [index, lists] : m_Lists)
    {
        if (!lists->active.IsEmptyHead() || !lists->pending.IsEmptyHead())
            return false;
    }
    return true;
}

void BaseBehaviourManager::UpdateAllBehaviours(PhaseCall call)
{
    SpliceAddedLists();
    for (auto& [index, lists] : m_Lists)
    {
        // The run owns the nodes still to be called: a behaviour that leaves during the run is
        // unlinked from here and never reached; one that is called goes back to the active list.
        BehaviourListNode toCall;
        toCall.MakeEmptyHead();
        SpliceAll(lists->active, toCall);
        while (!toCall.IsEmptyHead())
        {
            BehaviourListNode* node = toCall.next;
            node->Unlink();
            node->InsertBefore(lists->active);
            call(*node->owner);
        }
        toCall.prev = toCall.next = nullptr;
    }
}

void BehaviourManager::Update()
{
    UpdateAllBehaviours([](Behaviour& behaviour) { behaviour.Update(); });
}

void FixedBehaviourManager::Update()
{
    UpdateAllBehaviours([](Behaviour& behaviour) { behaviour.FixedUpdate(); });
}

void LateBehaviourManager::Update()
{
    UpdateAllBehaviours([](Behaviour& behaviour) { behaviour.LateUpdate(); });
}

void UpdateManager::Update()
{
    UpdateAllBehaviours([](Behaviour& behaviour) { behaviour.Update(); });
}

namespace
{
BaseBehaviourManager* gManagers[4] = {nullptr, nullptr, nullptr, nullptr};
}

void CreateBehaviourManagers()
{
    if (gManagers[0] != nullptr)
        return;
    gManagers[0] = ORLEN_NEW(BehaviourManager, kMemBaseObject)();
    gManagers[1] = ORLEN_NEW(FixedBehaviourManager, kMemBaseObject)();
    gManagers[2] = ORLEN_NEW(LateBehaviourManager, kMemBaseObject)();
    gManagers[3] = ORLEN_NEW(UpdateManager, kMemBaseObject)();
}

void DestroyBehaviourManagers()
{
    for (BaseBehaviourManager*& manager : gManagers)
    {
        if (manager != nullptr)
            ORLEN_DELETE(manager, kMemBaseObject);
        manager = nullptr;
    }
}

BaseBehaviourManager& GetBehaviourManager()
{
    return *gManagers[0];
}

BaseBehaviourManager& GetFixedBehaviourManager()
{
    return *gManagers[1];
}

BaseBehaviourManager& GetLateBehaviourManager()
{
    return *gManagers[2];
}

BaseBehaviourManager& GetUpdateManager()
{
    return *gManagers[3];
}
