#pragma once
// The plain-Bullet peer of the settling-boxes benchmarks: the same world built on Bullet directly
// (box shapes, one dynamics world, the caller's solver iterations, the kit's sleeping thresholds,
// friction and step). Bullet multiplies two objects' frictions, the kit averages two materials':
// sqrt(0.6) on each side gives the kit's 0.6. Header-only: the benchmarks that use it link Bullet
// through the physics kit.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <cmath>
#include <memory>
#include <vector>

namespace bullet_peer
{
constexpr int kSide = 10; // 10 x 10 x 10 boxes
constexpr int kBoxCount = kSide * kSide * kSide;
constexpr int kSteps = 60;
constexpr float kStep = 0.02f;
constexpr float kHalf = 0.5f;

inline btVector3 BoxPosition(int i)
{
    return btVector3(float(i % kSide) * 1.1f - 5.0f, 1.0f + float(i / (kSide * kSide)) * 1.1f, float((i / kSide) % kSide) * 1.1f - 5.0f);
}

// Times kSteps steps of kBoxCount boxes falling on a ground box; building and tearing the world
// down are not timed.
inline void SettleBoxes(benchmark::State& state, int solverIterations)
{
    const float friction = std::sqrt(0.6f);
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
        world.getSolverInfo().m_numIterations = solverIterations;
        world.setForceUpdateAllAabbs(false);
        btCollisionObject ground;
        ground.setCollisionShape(&groundShape);
        ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0.0f, -0.5f, 0.0f)));
        ground.setFriction(friction);
        world.addCollisionObject(&ground);
        std::vector<std::unique_ptr<btRigidBody>> boxes;
        for (int i = 0; i < kBoxCount; ++i)
        {
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &boxShape, inertia);
            info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), BoxPosition(i));
            info.m_angularDamping = 0.05f;
            boxes.push_back(std::make_unique<btRigidBody>(info));
            boxes.back()->setSleepingThresholds(0.1f, 0.1f);
            boxes.back()->setFriction(friction);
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
} // namespace bullet_peer
