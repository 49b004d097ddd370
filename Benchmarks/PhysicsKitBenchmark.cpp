// 1,000 boxes settling on a static ground box, 60 steps of 0.02 s from the same start: the physics
// kit's scene (its filter shader asking for solved contacts only, as for colliders whose scripts
// want no collision messages) against the same world built on Bullet directly — box shapes, one
// dynamics world, the same solver iterations, sleeping thresholds, friction and step (Bullet
// multiplies two objects' frictions, the kit averages two materials': sqrt(0.6) on each side gives
// the kit's 0.6).
#include "Benchmarks/Common/RatioReporter.h"
#include <btBulletDynamicsCommon.h>
#include <cmath>
#include <memory>
#include <vector>
#include "Platform/PhysicsKit/DefaultCallbacks.h"

namespace
{
constexpr int kSide = 10; // 10 x 10 x 10 boxes
constexpr int kSteps = 60;
constexpr float kStep = 0.02f;
constexpr float kHalf = 0.5f;
const float kPeerFriction = std::sqrt(0.6f);

physx::PxVec3 BoxPosition(int i)
{
    return physx::PxVec3(float(i % kSide) * 1.1f - 5.0f, 1.0f + float(i / (kSide * kSide)) * 1.1f, float((i / kSide) % kSide) * 1.1f - 5.0f);
}

physx::PxFilterFlags SolveOnly(physx::PxFilterObjectAttributes, physx::PxFilterData, physx::PxFilterObjectAttributes, physx::PxFilterData,
                               physx::PxPairFlags& flags, const void*, uint32_t)
{
    flags = physx::PxPairFlag::eSOLVE_CONTACT | physx::PxPairFlag::eDETECT_DISCRETE_CONTACT;
    return 0;
}

void SettleBoxesKit(benchmark::State& state)
{
    physx::PxDefaultAllocator allocator;
    physx::PxQuietErrorCallback errors;
    physx::PxInlineCpuDispatcher dispatcher;
    physx::PxFoundation* foundation = physx::PxCreateFoundation(physx::PX_PHYSICS_VERSION, allocator, errors);
    physx::PxPhysics* physics = physx::PxCreateBasePhysics(physx::PX_PHYSICS_VERSION, *foundation, physx::PxTolerancesScale(), false, nullptr);
    physx::PxMaterial* material = physics->createMaterial(0.6f, 0.6f, 0.0f);
    for (auto _ : state)
    {
        state.PauseTiming();
        physx::PxSceneDesc desc(physics->getTolerancesScale());
        desc.gravity = physx::PxVec3(0.0f, -9.81f, 0.0f);
        desc.cpuDispatcher = &dispatcher;
        desc.filterShader = SolveOnly;
        physx::PxScene* scene = physics->createScene(desc);
        physx::PxRigidStatic* ground = physics->createRigidStatic(physx::PxTransform(physx::PxVec3(0.0f, -0.5f, 0.0f)));
        ground->createShape(physx::PxBoxGeometry(physx::PxVec3(50.0f, 0.5f, 50.0f)), *material);
        scene->addActor(*ground);
        for (int i = 0; i < kSide * kSide * kSide; ++i)
        {
            physx::PxRigidDynamic* box = physics->createRigidDynamic(physx::PxTransform(BoxPosition(i)));
            box->createShape(physx::PxBoxGeometry(physx::PxVec3(kHalf)), *material);
            physx::PxRigidBodyExt::setMassAndUpdateInertia(*box, 1.0f);
            scene->addActor(*box);
        }
        state.ResumeTiming();
        for (int step = 0; step < kSteps; ++step)
        {
            scene->simulate(kStep);
            scene->fetchResults(true);
        }
        state.PauseTiming();
        scene->release();
        state.ResumeTiming();
    }
    physics->release();
    foundation->release();
}

void SettleBoxesBullet(benchmark::State& state)
{
    btBoxShape groundShape(btVector3(50.0f, 0.5f, 50.0f));
    btBoxShape boxShape(btVector3(kHalf, kHalf, kHalf));
    btVector3 inertia;
    boxShape.calculateLocalInertia(1.0f, inertia);
    for (auto _ : state)
    {
        state.PauseTiming();
        btDefaultCollisionConfiguration configuration;
        btCollisionDispatcher dispatcher(&configuration);
        btDbvtBroadphase broadphase;
        btSequentialImpulseConstraintSolver solver;
        btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
        world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        world.getSolverInfo().m_numIterations = 4;
        world.setForceUpdateAllAabbs(false);
        btCollisionObject ground;
        ground.setCollisionShape(&groundShape);
        ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0.0f, -0.5f, 0.0f)));
        ground.setFriction(kPeerFriction);
        world.addCollisionObject(&ground);
        std::vector<std::unique_ptr<btRigidBody>> boxes;
        for (int i = 0; i < kSide * kSide * kSide; ++i)
        {
            const physx::PxVec3 p = BoxPosition(i);
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &boxShape, inertia);
            info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
            info.m_angularDamping = 0.05f;
            boxes.push_back(std::make_unique<btRigidBody>(info));
            boxes.back()->setSleepingThresholds(0.1f, 0.1f);
            boxes.back()->setFriction(kPeerFriction);
            world.addRigidBody(boxes.back().get());
        }
        state.ResumeTiming();
        for (int step = 0; step < kSteps; ++step)
            world.stepSimulation(kStep, 0, kStep);
        state.PauseTiming();
        for (auto& box : boxes)
            world.removeRigidBody(box.get());
        world.removeCollisionObject(&ground);
        state.ResumeTiming();
    }
}
} // namespace

BENCHMARK(SettleBoxesKit)->Name("SettleBoxes1000x60/Orlen")->Unit(benchmark::kMillisecond);
BENCHMARK(SettleBoxesBullet)->Name("SettleBoxes1000x60/Peer:Bullet world, same shapes and step")->Unit(benchmark::kMillisecond);
ORLEN_BENCHMARK_MAIN()
