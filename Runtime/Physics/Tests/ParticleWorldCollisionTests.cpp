/*
 * Places particles by hand just below the top of a box collider and applies the collision module
 * for one step. The particles must end up on the surface, and each must leave an event naming the
 * collider it hit. A trigger overlapping half of them checks that triggers neither stop particles
 * nor appear in the events. The fixture adds the particle manager and the particle classes to the
 * physics scene fixture it builds on.
 */
#include <gtest/gtest.h>
#include "Runtime/Core/Foundation/Containers/LabelledString.h"
#include "Runtime/Particles/Modules/CollisionModule.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemManager.h"
#include "Runtime/Particles/Rendering/ParticleSystemRenderer.h"
#include "Runtime/Physics/Tests/PhysicsSceneFixture.h"

namespace
{
// Particle systems colliding with the world: their segments go to the physics module's batch
// query over the scene's colliders.
class ParticleWorldCollisionTest : public PhysicsSceneTest
{
protected:
    void SetUp() override
    {
        PhysicsSceneTest::SetUp();
        CreateParticleSystemManager();
    }
    void TearDown() override
    {
        // The base fixture is torn down first, while the particle manager still exists, the
        // reverse of SetUp.
        PhysicsSceneTest::TearDown();
        DestroyParticleSystemManager();
    }
    void RegisterMoreMessageHandlers() override
    {
        Renderer::InitializeClass();
        ParticleSystem::RegisterMessageHandlers();
        ParticleSystemRenderer::InitializeClass();
    }
};

TEST_F(ParticleWorldCollisionTest, ParticlesFallingOnABoxColliderRestOnItAndNameIt)
{
    // Centred at y = -1 and 2 high, so the top face lies at y = 0.
    BoxCollider& floor = MakeBox("Floor", Vector3f(0.0f, -1.0f, 0.0f), Vector3f(40.0f, 2.0f, 20.0f));
    // Covers x from 3 to 7. The particles stand at x = -2 to 7, so the last five of the ten are in
    // its range.
    BoxCollider& zone = MakeBox("Zone", Vector3f(5.0f, 0.0f, 0.0f), Vector3f(4.0f, 4.0f, 4.0f));
    zone.SetIsTrigger(true);
    GameObject& emitter = MakeObject("Rain");
    LabelledString error;
    auto* system = static_cast<ParticleSystem*>(AddComponentWithRequirements(emitter, kClassParticleSystem, nullptr, &error));
    ASSERT_NE(system, nullptr) << error.c_str();
    // With no emission, the ten particles added below are the only ones.
    system->GetEmissionModule().rate.scalar = 0.0f;
    system->GetShapeModule().enabled = false;
    system->GetSettings().moveWithTransform = false;
    CollisionModule& collision = system->GetCollisionModule();
    collision.enabled = true;
    collision.type = CollisionModule::kCollideWorld;
    collision.bounce = 0.0f;
    collision.collisionMessages = true;
    ParticleStorage& particles = system->GetParticles();
    for (int i = 0; i < 10; ++i)
    {
        const uint64_t p = system->AddParticles(particles, 1);
        // Half of them fall through the trigger, which particles pass.
        particles.position[p] = Vector3f(float(i) - 2.0f, -0.05f, 0.0f);
        // The position set above is where the step's move ends: -5 * 0.02 = -0.1, so the particle
        // came from y = 0.05 and crossed the floor's face at 0 on the way to -0.05.
        particles.velocity[p] = Vector3f(0.0f, -5.0f, 0.0f);
        particles.animatedVelocity[p] = Vector3f();
        particles.age[p] = 0.1f;
        particles.invStartLifetime[p] = 0.1f;
        particles.randomSeed[p] = uint32_t(p + 1);
    }
    system->PrepareUpdate(false, 0.02f);
    collision.Apply(*system, system->GetSettings(), system->GetState(), particles, 0, 0.02f);

    for (uint64_t i = 0; i < particles.GetCount(); ++i)
        EXPECT_NEAR(particles.position[i].y, 0.0f, 1e-3f) << "resting on the floor's top face, particle " << i;
    const auto& events = particles.GetCollisionEvents(particles.GetCurrentCollisionEventBuffer());
    ASSERT_EQ(events.size(), 10u);
    for (const auto& event : events)
    {
        // One event for each particle, all with the floor's ID, so the trigger caused none even
        // for the five that passed through it.
        EXPECT_EQ(event.colliderInstanceID, floor.GetInstanceID());
        EXPECT_EQ(event.rigidBodyInstanceID, floor.GetInstanceID()) << "no body: the collider's own";
        EXPECT_NEAR(event.normal.y, 1.0f, 1e-4f);
    }
}
} // namespace
