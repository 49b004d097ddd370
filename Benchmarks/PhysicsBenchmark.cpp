// The engine's physics. Settling: 1,000 game objects with a rigid body and a box collider falling
// on a box-collider ground, 60 fixed steps of the physics manager (the kit's step on the worker
// pool with this thread helping, the write-back of every awake body to its transform, the event
// dispatch), against the same world on Bullet directly at the manager's six solver iterations
// (Benchmarks/Common/BulletSettlingPeer.h). Rays: 2,000 short segments (as many particles'
// moves) answered by one IRaycast::BatchQuery over 200 box colliders, against 2,000 closest-hit
// ray tests of a Bullet collision world of the same boxes, each stopping at its segment's end.
#include "Benchmarks/Common/RatioReporter.h"
#include "Benchmarks/Common/BulletSettlingPeer.h"
#include <random>
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/GameObjects/ComponentRules.h"
#include "Runtime/Core/ObjectModel/GameObjects/Destruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/ObjectCreation.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Physics/Bodies/Rigidbody.h"
#include "Runtime/Physics/Colliders/BoxCollider.h"
#include "Runtime/Physics/Colliders/MeshCollider.h"
#include "Runtime/Physics/PhysicsClasses.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Queries/PhysXRaycast.h"
#include "Runtime/Testing/Foundation/WorkerPoolScope.h"
#include "Runtime/Testing/ObjectModel/ObjectModelTestEnvironment.h"
#include "Runtime/Testing/ObjectModel/SceneBuilder.h"
#include "Runtime/Testing/ObjectModel/SteppedTimeManager.h"

namespace
{
constexpr int kSegments = 2000;
constexpr int kObstacles = 200;

// The physics classes, the dispatch table with the colliders' handlers, the kit, a manager in its
// slot and the ray queries, once for the process.
struct PhysicsBench
{
    PhysicsBench()
    {
        RegisterPhysicsClasses();
        RegisterRigidbodyClassCallbacks();
        EnsureObjectModelTestEnvironment();
        SceneTestEnvironment::BuildDispatchTable({}, [] {
            Collider::InitializeClass();
            MeshCollider::InitializeClass();
        });
        PhysicsManager::InitializeClass();
        manager = static_cast<PhysicsManager*>(CreateObjectOfClass(kClassPhysicsManager, 0, kMemDefault, kCreateObjectDefault));
        SetManagerInSlot(kPhysicsManagerSlot, manager);
        manager->AwakeAfterLoad(0);
        SetIRaycast(GetPhysXRaycast());
        time = std::make_unique<SteppedTimeManager>();
    }

    GameObject& MakeBox(const Vector3f& position, const Vector3f& size, bool body)
    {
        GameObject* gameObject = CreateGameObject("Box", "Transform", nullptr);
        gameObject->GetTransformComponent()->SetPosition(position);
        if (body)
            AddComponentWithRequirements(*gameObject, kClassRigidbody, nullptr, nullptr);
        auto* box = static_cast<BoxCollider*>(AddComponentWithRequirements(*gameObject, kClassBoxCollider, nullptr, nullptr));
        box->SetSize(size);
        return *gameObject;
    }

    PhysicsManager* manager = nullptr;
    std::unique_ptr<SteppedTimeManager> time;
};

PhysicsBench& Bench()
{
    static PhysicsBench bench;
    return bench;
}

void SettleBoxesEngine(benchmark::State& state)
{
    PhysicsBench& bench = Bench();
    WorkerPoolScope workers(1); // the step is one task: it runs on this thread, as the peer does
    for (auto _ : state)
    {
        state.PauseTiming();
        std::vector<GameObject*> objects;
        objects.push_back(&bench.MakeBox(Vector3f(0.0f, -0.5f, 0.0f), Vector3f(100.0f, 1.0f, 100.0f), false));
        for (int i = 0; i < bullet_peer::kBoxCount; ++i)
        {
            const btVector3 p = bullet_peer::BoxPosition(i);
            objects.push_back(&bench.MakeBox(Vector3f(p.x(), p.y(), p.z()), Vector3f(1.0f, 1.0f, 1.0f), true));
        }
        state.ResumeTiming();
        for (int step = 0; step < bullet_peer::kSteps; ++step)
            bench.manager->FixedUpdate();
        state.PauseTiming();
        for (GameObject* gameObject : objects)
            DestroyObjectImmediate(gameObject, true);
        state.ResumeTiming();
    }
}

void SettleBoxesBullet(benchmark::State& state) { bullet_peer::SettleBoxes(state, 6); }

// Obstacles scattered over a 40 m square, and segments of 0.3 m starting in the same square.
struct RayWorld
{
    RayWorld()
    {
        std::mt19937 random(5);
        std::uniform_real_distribution<float> across(-20.0f, 20.0f), height(0.0f, 4.0f), step(-0.3f, 0.3f);
        for (int i = 0; i < kObstacles; ++i)
            obstacles.push_back(Vector3f(across(random), height(random), across(random)));
        for (int i = 0; i < kSegments; ++i)
        {
            const Vector3f start(across(random), height(random), across(random));
            segments.push_back({i, start, start + Vector3f(step(random), step(random), step(random))});
        }
    }
    std::vector<Vector3f> obstacles;
    std::vector<BatchQuerySegment> segments;
};

const RayWorld& Rays()
{
    static RayWorld world;
    return world;
}

void BatchSegmentsEngine(benchmark::State& state)
{
    PhysicsBench& bench = Bench();
    const RayWorld& world = Rays();
    std::vector<GameObject*> objects;
    for (const Vector3f& position : world.obstacles)
        objects.push_back(&bench.MakeBox(position, Vector3f(1.0f, 1.0f, 1.0f), false));
    std::vector<BatchQueryHit> hits(kSegments);
    int found = 0;
    for (auto _ : state)
    {
        found = GetIRaycast()->BatchQuery(world.segments.data(), kSegments, hits.data(), 0xFFFFFFFFu, false, kQueryTriggerIgnore);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits"] = found;
    for (GameObject* gameObject : objects)
        DestroyObjectImmediate(gameObject, true);
}

void SingleRaysBullet(benchmark::State& state)
{
    const RayWorld& world = Rays();
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btCollisionWorld collisionWorld(&dispatcher, &broadphase, &configuration);
    btBoxShape boxShape(btVector3(0.5f, 0.5f, 0.5f));
    std::vector<std::unique_ptr<btCollisionObject>> boxes;
    for (const Vector3f& position : world.obstacles)
    {
        boxes.push_back(std::make_unique<btCollisionObject>());
        boxes.back()->setCollisionShape(&boxShape);
        boxes.back()->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(position.x, position.y, position.z)));
        collisionWorld.addCollisionObject(boxes.back().get());
    }
    collisionWorld.updateAabbs();
    int found = 0;
    for (auto _ : state)
    {
        found = 0;
        for (const BatchQuerySegment& segment : world.segments)
        {
            const btVector3 from(segment.start.x, segment.start.y, segment.start.z), to(segment.end.x, segment.end.y, segment.end.z);
            btCollisionWorld::ClosestRayResultCallback result(from, to);
            collisionWorld.rayTest(from, to, result);
            found += result.hasHit() ? 1 : 0;
            benchmark::DoNotOptimize(result.m_hitPointWorld);
        }
    }
    state.counters["hits"] = found;
    for (auto& box : boxes)
        collisionWorld.removeCollisionObject(box.get());
}
} // namespace

BENCHMARK(SettleBoxesEngine)->Name("EngineSettleBoxes1000x60/Orlen")->Unit(benchmark::kMillisecond);
BENCHMARK(SettleBoxesBullet)->Name("EngineSettleBoxes1000x60/Peer:Bullet world, same shapes, iterations and step")->Unit(benchmark::kMillisecond);
BENCHMARK(BatchSegmentsEngine)->Name("BatchSegments2000/Orlen")->Unit(benchmark::kMicrosecond);
BENCHMARK(SingleRaysBullet)->Name("BatchSegments2000/Peer:Bullet closest-hit ray tests")->Unit(benchmark::kMicrosecond);
ORLEN_BENCHMARK_MAIN()
