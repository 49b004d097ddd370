// 1,000 boxes settling on a static ground box, 60 steps of 0.02 s from the same start: the physics
// kit's scene (its filter shader asking for solved contacts only, as for colliders whose scripts
// want no collision messages) against the same world built on Bullet directly, at the kit's
// default four solver iterations (Benchmarks/Common/BulletSettlingPeer.h).
#include "Benchmarks/Common/RatioReporter.h"
#include "Benchmarks/Common/BulletSettlingPeer.h"
#include "Platform/PhysicsKit/DefaultCallbacks.h"

namespace
{
using bullet_peer::kHalf;
using bullet_peer::kStep;
using bullet_peer::kSteps;

// Reuses the Bullet peer's layout, changing only the vector type, so both worlds start from
// identical positions.
physx::PxVec3 BoxPosition(int i)
{
    const btVector3 p = bullet_peer::BoxPosition(i);
    return physx::PxVec3(p.x(), p.y(), p.z());
}

physx::PxFilterFlags SolveOnly(physx::PxFilterObjectAttributes, physx::PxFilterData, physx::PxFilterObjectAttributes, physx::PxFilterData,
                               physx::PxPairFlags& flags, const void*, uint32_t)
{
    // Solving needs contacts to exist, so discrete detection is set with it. No notify flag is
    // set, so no contact reports are requested for the pair.
    flags = physx::PxPairFlag::eSOLVE_CONTACT | physx::PxPairFlag::eDETECT_DISCRETE_CONTACT;
    // Zero is the default filter result: the pair is neither killed nor suppressed, and the flags
    // written above take effect.
    return 0;
}

void SettleBoxesKit(benchmark::State& state)
{
    // Allocator, error callback and dispatcher are handed over by reference or pointer, so they
    // have to outlive the foundation and every scene made below.
    physx::PxDefaultAllocator allocator;
    physx::PxQuietErrorCallback errors;
    physx::PxInlineCpuDispatcher dispatcher;
    physx::PxFoundation* foundation = physx::PxCreateFoundation(physx::PX_PHYSICS_VERSION, allocator, errors);
    physx::PxPhysics* physics = physx::PxCreateBasePhysics(physx::PX_PHYSICS_VERSION, *foundation, physx::PxTolerancesScale(), false, nullptr);
    physx::PxMaterial* material = physics->createMaterial(0.6f, 0.6f, 0.0f);
    for (auto _ : state)
    {
        // Building the world is kept out of the measured time; only the 60 steps count.
        state.PauseTiming();
        physx::PxSceneDesc desc(physics->getTolerancesScale());
        desc.gravity = physx::PxVec3(0.0f, -9.81f, 0.0f);
        desc.cpuDispatcher = &dispatcher;
        desc.filterShader = SolveOnly;
        physx::PxScene* scene = physics->createScene(desc);
        // Centre at y = -0.5 with a half height of 0.5 puts the top face at y = 0.
        physx::PxRigidStatic* ground = physics->createRigidStatic(physx::PxTransform(physx::PxVec3(0.0f, -0.5f, 0.0f)));
        ground->createShape(physx::PxBoxGeometry(physx::PxVec3(50.0f, 0.5f, 50.0f)), *material);
        scene->addActor(*ground);
        for (int i = 0; i < bullet_peer::kBoxCount; ++i)
        {
            physx::PxRigidDynamic* box = physics->createRigidDynamic(physx::PxTransform(BoxPosition(i)));
            box->createShape(physx::PxBoxGeometry(physx::PxVec3(kHalf)), *material);
            // Must follow createShape, since the inertia is computed from the attached shapes for
            // a mass of 1.
            physx::PxRigidBodyExt::setMassAndUpdateInertia(*box, 1.0f);
            scene->addActor(*box);
        }
        state.ResumeTiming();
        for (int step = 0; step < kSteps; ++step)
        {
            scene->simulate(kStep);
            // Blocks until the step is finished; the next simulate may not start before its
            // results are fetched.
            scene->fetchResults(true);
        }
        state.PauseTiming();
        scene->release();
        state.ResumeTiming();
    }
    // The foundation goes last, because the physics object was created from it.
    physics->release();
    foundation->release();
}

void SettleBoxesBullet(benchmark::State& state) { bullet_peer::SettleBoxes(state, 4); }
} // namespace

BENCHMARK(SettleBoxesKit)->Name("SettleBoxes1000x60/Orlen")->Unit(benchmark::kMillisecond);
BENCHMARK(SettleBoxesBullet)->Name("SettleBoxes1000x60/Peer:Bullet world, same shapes and step")->Unit(benchmark::kMillisecond);
ORLEN_BENCHMARK_MAIN()
