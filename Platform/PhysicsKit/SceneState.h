#pragma once
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>
#include "Platform/PhysicsKit/KitInternal.h"

class btBroadphaseInterface;
class btCollisionShape;
class btRigidBody;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btPersistentManifold;
class btSequentialImpulseConstraintSolver;

namespace physx
{
// One shape pair the scene has filtered: the filter's verdict and, across steps, whether the two
// touch. shapes[] is the pair's reporting order (a trigger first).
struct PairRecord
{
    PxShape* shapes[2] = {nullptr, nullptr};
    PxFilterFlags filterResult = 0;
    PxPairFlags pairFlags = 0;
    PxPairFlags touchFlags = 0; // the flags while the pair last touched
    bool filterValid = false;
    bool trigger = false;
    bool touching = false;
    bool seen = false;
    uint64_t lastUsedStep = 0;
    std::vector<PxContactPairPoint> points;

    bool passes() const { return (filterResult & (PxFilterFlag::eKILL | PxFilterFlag::eSUPPRESS)) == 0; }
};

struct PairKey
{
    const PxShape* a;
    const PxShape* b;
    bool operator==(const PairKey& other) const { return a == other.a && b == other.b; }
};

struct PairKeyHash
{
    size_t operator()(const PairKey& key) const
    {
        const uintptr_t a = reinterpret_cast<uintptr_t>(key.a), b = reinterpret_cast<uintptr_t>(key.b);
        return static_cast<size_t>((a * 0x9E3779B97F4A7C15ull) ^ (b + 0x7F4A7C159E3779B9ull + (a << 6) + (a >> 2)));
    }
};

// The events of one step, or of removals between steps, as the fetch hands them on.
struct EventBuffers
{
    struct ContactReport
    {
        PxContactPairHeader header;
        PxContactPair pair;
        std::vector<PxContactPairPoint> points;
    };
    std::vector<ContactReport> contacts;
    std::vector<PxTriggerPair> triggers;
    std::vector<PxConstraintInfo> brokenConstraints;
    std::vector<PxActor*> woken;
    std::vector<PxActor*> slept;

    bool empty() const { return contacts.empty() && triggers.empty() && brokenConstraints.empty() && woken.empty() && slept.empty(); }
    void clear();
};

// Keeps the broadphase from pairing an actor's objects with each other or with a body of no parts.
struct KitOverlapFilter : btOverlapFilterCallback
{
    PxSceneState* scene = nullptr;
    // The pairs the broadphase asked about so far: tests hold its pair search to a count linear in
    // the objects moved.
    mutable uint64_t pairsAsked = 0;
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

// Bullet's dispatcher with the scene's say on which pairs are solved.
class KitDispatcher : public btCollisionDispatcher
{
public:
    KitDispatcher(btCollisionConfiguration* configuration, PxSceneState& scene) : btCollisionDispatcher(configuration), m_scene(scene) {}
    bool needsResponse(const btCollisionObject* body0, const btCollisionObject* body1) override;
    // Runs the narrow phase only for pairs the scene's filter keeps.
    static void FilteredNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

private:
    PxSceneState& m_scene;
};

class SimulationTask : public PxLightCpuTask
{
public:
    explicit SimulationTask(PxSceneState& scene) : m_scene(scene) {}
    void run() override;
    // Hands the step on to the continuation, then lets the fetch see it done: the task is not
    // touched again once the fetch can return (and a next simulate prepare it anew).
    void release() override;
    const char* getName() const override { return "PhysicsKit.simulate"; }

private:
    PxSceneState& m_scene;
};

struct PxSceneState
{
    PxSceneState(PxScene& owner, const PxSceneDesc& desc);
    ~PxSceneState();

    // The pair's record, filtered (again) when its verdict is not current.
    PairRecord& Filter(PxShape& shape0, PxShape& shape1);
    // Keeps the two counts above as a record's verdict comes and goes.
    void CountVerdict(const PairRecord& record, int delta);
    void ErasePair(std::unordered_map<PairKey, PairRecord, PairKeyHash>::iterator& it);
    // The keys of the shape's pairs (a copy: erasing changes the index).
    std::vector<PairKey> PairsOf(const PxShape& shape) const;
    void ClearPairs();
    // The kit shape a Bullet object stands for in a contact (point index into the manifold side).
    static PxShape* ShapeOf(const btCollisionObject& object, int childIndex);
    void Step();
    void CollectEvents();
    void ForgetShape(PxShape& shape, bool actorRemoved);
    void UpdateSolverIterations();
    void RemoveJoint(PxJoint& joint);

    PxScene& owner;
    PxSceneDesc desc;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<KitDispatcher> dispatcher;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    // What joints to the world or to a static actor hold on to (Bullet's shared fixed body would
    // keep memory of ours past the foundation).
    std::unique_ptr<btCollisionShape> worldBodyShape;
    std::unique_ptr<btRigidBody> worldBody;
    KitOverlapFilter overlapFilter;
    PxTaskManager taskManager;
    SimulationTask simulationTask;

    std::vector<PxActor*> actors;
    std::vector<PxRigidDynamic*> dynamics;
    std::vector<PxCloth*> cloths;
    std::vector<PxJoint*> joints;
    std::unordered_map<PairKey, PairRecord, PairKeyHash> pairs;
    // Each shape's pairs, so that forgetting or refiltering one shape visits its own pairs only.
    std::unordered_map<const PxShape*, std::vector<PairKey>> pairsOfShape;
    // How many filtered pairs ask for reports, and how many collide without being solved: while
    // none does, the step neither tracks touches nor asks about responses pair by pair.
    int reportingPairs = 0;
    int unsolvedPairs = 0;
    uint64_t step = 0;

    EventBuffers stepEvents;    // filled by the simulation task
    EventBuffers pendingEvents; // removals since the last fetch
    EventBuffers deliveredEvents;

    float elapsedTime = 0.0f;
    bool simulating = false;
    bool aabbsStale = false;
    std::mutex doneMutex;
    std::condition_variable doneSignal;
    bool done = false;
};
} // namespace physx
