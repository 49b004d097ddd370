#pragma once
#include <map>
#include "Runtime/Core/Foundation/Containers/IntrusiveListNode.h"
#include "Runtime/Core/Foundation/Memory/StlAllocator.h"

class Behaviour;

// A behaviour's place in one manager's lists; embedded in the behaviour, one per manager it can
// join. prev/next are null while unlinked; a node is on at most one list at a time.
struct BehaviourListNode : IntrusiveListNode<BehaviourListNode, Behaviour>
{
    explicit BehaviourListNode(Behaviour* behaviour = nullptr) : IntrusiveListNode(behaviour) {}
    // A behaviour leaves every list when it dies.
    ~BehaviourListNode() { Unlink(); }
};

// The per-phase list of behaviours, ordered by queue index (the script execution order). A run
// tolerates the called behaviours entering and leaving lists: a behaviour queued during a run
// waits for the next run, one removed before its turn is not called.
class BaseBehaviourManager
{
public:
    BaseBehaviourManager() = default;
    BaseBehaviourManager(const BaseBehaviourManager&) = delete;
    BaseBehaviourManager& operator=(const BaseBehaviourManager&) = delete;
    virtual ~BaseBehaviourManager();

    virtual void Update() = 0;

    // Appends the node to the pending list of the index; it joins the active list at the next run.
    void QueueBehaviour(BehaviourListNode& node, int queueIndex);
    void SpliceAddedLists();
    bool IsEmpty() const;

protected:
    using PhaseCall = void (*)(Behaviour& behaviour);
    void UpdateAllBehaviours(PhaseCall call);

private:
    struct Lists
    {
        BehaviourListNode active;
        BehaviourListNode pending;
        Lists() { active.MakeEmptyHead(); pending.MakeEmptyHead(); }
    };
    // The heads must not move while nodes point at them: the map holds them by pointer.
    std::map<int, Lists*, std::less<int>, StlAllocator<std::pair<const int, Lists*>, kMemBaseObject>> m_Lists;
};

class BehaviourManager : public BaseBehaviourManager
{
public:
    void Update() override;
};
class FixedBehaviourManager : public BaseBehaviourManager
{
public:
    void Update() override;
};
class LateBehaviourManager : public BaseBehaviourManager
{
public:
    void Update() override;
};
class UpdateManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

void CreateBehaviourManagers();
void DestroyBehaviourManagers();
BaseBehaviourManager& GetBehaviourManager();
BaseBehaviourManager& GetFixedBehaviourManager();
BaseBehaviourManager& GetLateBehaviourManager();
BaseBehaviourManager& GetUpdateManager();
