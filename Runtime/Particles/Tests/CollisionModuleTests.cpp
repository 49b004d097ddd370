/*
 * Checks particle collision from the voxel cache up to the messages sent to scripts. The fixture
 * places particles by hand in systems that emit nothing, runs a collision step, and reads the
 * result back from the particle storage, the event buffers or the shared message log. Planes are
 * scene transforms, while world collision goes through a raycast interface that the tests replace
 * with simple analytic or purpose-made worlds. Steps are short and the numbers small, so the
 * expected values can be worked out by hand.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Camera/Core/QualitySettings.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/GameObjects/Destruction.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Particles/Modules/CollisionVoxelCache.h"
#include "Runtime/Particles/Tests/ParticleTestSupport.h"
#include "Runtime/Testing/Foundation/AnalyticRaycastWorld.h"
#include "Runtime/Testing/ObjectModel/MessageListener.h"

namespace
{
// Systems whose particles are placed by hand, with listeners on the objects that get messages.
class ParticleCollisionTest : public ParticleSystemTest
{
protected:
    void SetUp() override
    {
        SceneTestEnvironment::BuildDispatchTable({kClassMeshFilter}, &RegisterParticleMessageHandlers);
        CreateParticleSystemManager();
        m_Scene = std::make_unique<SceneBuilder>();
        // The log is reached through a free function and not held by the fixture, so entries of an
        // earlier test would otherwise be counted by MessagesOf.
        ClearMessageListenerLog();
    }

    // A system that emits nothing and collides as configured.
    ParticleSystem& MakeCollider(const char* name, int type)
    {
        ParticleSystem& system = MakeSystem(name);
        // With no emission, the particle count in a test is what was placed less what collisions
        // killed.
        system.GetEmissionModule().rate.scalar = 0.0f;
        system.GetShapeModule().enabled = false;
        CollisionModule& collision = system.GetCollisionModule();
        collision.enabled = true;
        collision.type = type;
        return system;
    }
    // One more particle, young, with a long life.
    static uint64_t Place(ParticleSystem& system, const Vector3f& position, const Vector3f& velocity)
    {
        ParticleStorage& particles = system.GetParticles();
        // Returns the index of the new particle, and the fields below are written at that index in
        // each of the parallel arrays.
        const uint64_t i = system.AddParticles(particles, 1);
        particles.position[i] = position;
        particles.velocity[i] = velocity;
        particles.animatedVelocity[i] = Vector3f();
        particles.age[i] = 0.1f;
        // The inverse of a life of 10, long against the steps of 0.02 and 0.1 used here, so a
        // particle that disappears was killed by a collision and not by its age.
        particles.invStartLifetime[i] = 0.1f;
        particles.randomSeed[i] = uint32_t(i + 1);
        return i;
    }
    // A transform whose local y is the plane's normal.
    Transform& MakePlane(const char* name, const Vector3f& position, const Quaternionf& rotation = Quaternionf::identity)
    {
        // With the default identity rotation, local y is world up, so the plane is a floor at the
        // height of position.
        Transform& transform = *m_Scene->Create(name).GetTransformComponent();
        transform.SetPosition(position);
        transform.SetRotation(rotation);
        return transform;
    }
    static void Collide(ParticleSystem& system, float dt)
    {
        // Runs the collision step alone and not a whole system update, so a test decides exactly
        // where the particles are when it starts.
        system.PrepareUpdate(false, dt);
        system.GetCollisionModule().Apply(system, system.GetSettings(), system.GetState(), system.GetParticles(), 0, dt);
    }
};

std::vector<std::string> MessagesOf(const char* message)
{
    // Matches any part of an entry: a bare message name finds it for all receivers, while
    // "Left.OnParticleCollision" narrows it to one object.
    std::vector<std::string> found;
    for (const std::string& entry : MessageListenerLog())
        if (entry.find(message) != std::string::npos)
            found.push_back(entry);
    return found;
}
} // namespace

TEST(CollisionVoxelCache, CellsDirectionsAndKeys)
{
    int32_t cell[3];
    // With size 0.5, x gives 1.2 / 0.5 = 2.4, cell 2. The height is 4 × 0.5 = 2, so y gives 1.5,
    // cell 1. For z, -0.2 must round down to -1; cutting towards zero would merge the cells on
    // both sides of the origin.
    CollisionVoxelCache::ComputeCell(Vector3f(1.2f, 3.0f, -0.1f), 0.5f, cell);
    EXPECT_EQ(cell[0], 2);
    EXPECT_EQ(cell[1], 1) << "cells are four times taller";
    EXPECT_EQ(cell[2], -1);

    struct Case
    {
        Vector3f direction;
        uint32_t code;
    };
    // The codes run +x, -x, +y, -y, +z, -z from 0 to 5, chosen by the largest component. On a tie
    // the earlier axis wins, so (1, 1, 0) is 0 and (0, 1, 1) is 2. The zero vector ties on x
    // without being positive and gets 1.
    for (const Case& c : {Case{Vector3f(1.0f, 1.0f, 0.0f), 0u}, Case{Vector3f(0.0f, 1.0f, 1.0f), 2u}, Case{Vector3f(0.0f, 0.0f, -1.0f), 5u},
                          Case{Vector3f(), 1u}, Case{Vector3f(-2.0f, 1.0f, 1.0f), 1u}, Case{Vector3f(0.0f, -3.0f, 1.0f), 3u},
                          Case{Vector3f(0.1f, 0.0f, 0.5f), 4u}})
        EXPECT_EQ(CollisionVoxelCache::DirectionCode(c.direction), c.code)
            << c.direction.x << "," << c.direction.y << "," << c.direction.z;

    // Far positions and a size of 0 or below stay inside the int32 range, NaN at 0.
    CollisionVoxelCache::ComputeCell(Vector3f(1e30f, -1e30f, 0.0f), 0.5f, cell);
    EXPECT_EQ(cell[0], 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so the lowest value cannot
    // be spelled as one negated int literal.
    EXPECT_EQ(cell[1], -2147483647 - 1);
    // Division by a size of 0 gives plus and minus infinity for x and y, which must end at the two
    // limits of the range, and NaN for z.
    CollisionVoxelCache::ComputeCell(Vector3f(1.0f, -1.0f, 0.0f), 0.0f, cell);
    EXPECT_EQ(cell[0], 2147483647);
    EXPECT_EQ(cell[1], -2147483647 - 1);
    EXPECT_EQ(cell[2], 0) << "0 / 0";
}

TEST(CollisionVoxelCache, TheLastWriterWinsAndEveryKeyIsStoredIncludingTheTablesOwn)
{
    CollisionVoxelCache cache;
    CollisionPlane plane;
    int32_t collider = 0, body = 0;
    EXPECT_FALSE(cache.Lookup(Vector3f(0.3f, 0.3f, 0.3f), Vector3f(1.0f, 0.0f, 0.0f), plane, collider, body, 0.5f));
    EXPECT_TRUE(cache.Insert(Vector3f(0.6f, 0.0f, 0.0f), Vector3f(0.0f, -1.0f, 0.0f), {Vector3f(0.0f, 1.0f, 0.0f), 1.0f}, 5, 6, 0.5f));
    EXPECT_TRUE(cache.Insert(Vector3f(0.9f, 0.1f, 0.2f), Vector3f(0.0f, -2.0f, 0.5f), {Vector3f(0.0f, 1.0f, 0.0f), 2.0f}, 7, 8, 0.5f));
    // x is 0.6, 0.9 and 0.7 in the two inserts and this lookup, which all fall in cell (1, 0, 0),
    // and the three directions all point mainly down, code 3. One key is therefore written twice
    // and then read.
    ASSERT_TRUE(cache.Lookup(Vector3f(0.7f, 0.5f, 0.4f), Vector3f(0.1f, -1.0f, 0.0f), plane, collider, body, 0.5f));
    EXPECT_EQ(plane.distance, 2.0f) << "same cell, same code: the second plane";
    EXPECT_EQ(collider, 7);
    EXPECT_EQ(body, 8);
    EXPECT_FALSE(cache.Lookup(Vector3f(0.7f, 0.5f, 0.4f), Vector3f(0.0f, 1.0f, 0.0f), plane, collider, body, 0.5f))
        << "the opposite direction is another entry";

    // Cell (0, 0, 0) heading +x is the table's deleted key, the far corner its empty key: both are
    // real keys here and are kept like any other.
    const Vector3f origin(0.1f, 0.1f, 0.1f), far(1e30f, 1e30f, 1e30f), plusX(1.0f, 0.0f, 0.0f);
    EXPECT_TRUE(cache.Insert(origin, plusX, {Vector3f(1.0f, 0.0f, 0.0f), 3.0f}, 9, 10, 0.5f));
    EXPECT_TRUE(cache.Insert(far, plusX, {Vector3f(1.0f, 0.0f, 0.0f), 4.0f}, 11, 12, 0.5f));
    ASSERT_TRUE(cache.Lookup(origin, plusX, plane, collider, body, 0.5f));
    EXPECT_EQ(plane.distance, 3.0f);
    ASSERT_TRUE(cache.Lookup(far, plusX, plane, collider, body, 0.5f));
    EXPECT_EQ(plane.distance, 4.0f);
    // Three keys from four inserts, as the second insert replaced the first.
    EXPECT_EQ(cache.GetEntryCount(), 3u);
    // Many cells: the table grows and keeps them all.
    for (int i = 0; i < 2000; ++i)
        cache.Insert(Vector3f(float(i), 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 1.0f), {Vector3f(0.0f, 0.0f, 1.0f), float(i)}, i, i, 1.0f);
    // Samples every 97th entry. Each lookup uses another point of the cell than the insert did: y
    // = 1 is still in the first layer, which is 4 high at size 1. Heading +z keeps these keys
    // apart from the ones above, which head down or along +x.
    for (int i = 0; i < 2000; i += 97)
    {
        ASSERT_TRUE(cache.Lookup(Vector3f(float(i) + 0.5f, 1.0f, 0.5f), Vector3f(0.0f, 0.0f, 1.0f), plane, collider, body, 1.0f));
        EXPECT_EQ(collider, i);
    }
}

TEST_F(ParticleCollisionTest, PlaneHitsReflectSlideOrStopByBounceAndDampen)
{
    struct Case
    {
        float bounce, dampen;
        Vector3f velocity, expectedVelocity;
        const char* what;
    };
    // In the last case the tangent speed is 2 × (1 - 0.5) = 1 and the normal speed 2 × 0.5 × 0.5 =
    // 0.5, now pointing up.
    const Case cases[] = {
        {1.0f, 0.0f, Vector3f(0.0f, -1.0f, 0.0f), Vector3f(0.0f, 1.0f, 0.0f), "full reflection"},
        {0.0f, 0.0f, Vector3f(1.0f, -1.0f, 0.0f), Vector3f(1.0f, 0.0f, 0.0f), "bounce 0 slides along the plane"},
        {1.0f, 1.0f, Vector3f(1.0f, -1.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f), "dampen 1 stops it"},
        {0.5f, 0.5f, Vector3f(2.0f, -2.0f, 0.0f), Vector3f(1.0f, 0.5f, 0.0f), "tangent × (1 - dampen), normal × that × bounce"},
    };
    Transform& floor = MakePlane("Floor", Vector3f());
    for (const Case& c : cases)
    {
        // A new system for each case, so that no particle or setting carries over; only the floor
        // is shared.
        ParticleSystem& system = MakeCollider("Planes", CollisionModule::kCollidePlanes);
        // Simulated in world space, so the hand-placed positions and the floor's transform can be
        // compared directly.
        system.GetSettings().moveWithTransform = false;
        CollisionModule& collision = system.GetCollisionModule();
        collision.planes[0] = PPtr<Transform>(&floor);
        collision.bounce = c.bounce;
        collision.dampen = c.dampen;
        // Starts 0.1 below the floor and moving down, so the step has both a position to correct
        // and a velocity to answer.
        Place(system, Vector3f(0.0f, -0.1f, 0.0f), c.velocity);
        Collide(system, 0.1f);
        ASSERT_EQ(system.GetParticleCount(), 1u) << c.what;
        const Vector3f v = system.GetParticles().velocity[0];
        EXPECT_NEAR(v.x, c.expectedVelocity.x, 1e-5f) << c.what;
        EXPECT_NEAR(v.y, c.expectedVelocity.y, 1e-5f) << c.what;
        EXPECT_GE(system.GetParticles().position[0].y, collision.particleRadius - 1e-5f) << c.what << ": back above the plane";
    }
}

TEST_F(ParticleCollisionTest, EnergyLossMinimumKillSpeedAndTheFirstPlaneSlot)
{
    Transform& floor = MakePlane("Floor", Vector3f());
    ParticleSystem& system = MakeCollider("Lossy", CollisionModule::kCollidePlanes);
    system.GetSettings().moveWithTransform = false;
    CollisionModule& collision = system.GetCollisionModule();
    collision.planes[0] = PPtr<Transform>(&floor);
    collision.energyLossOnCollision = 0.25f;
    Place(system, Vector3f(), Vector3f());
    for (int hit = 1; hit <= 4; ++hit)
    {
        ParticleStorage& particles = system.GetParticles();
        // The response to the last hit lifted the particle and turned its velocity, so both are
        // set back before the next one.
        particles.position[0] = Vector3f(0.0f, -0.1f, 0.0f);
        particles.velocity[0] = Vector3f(0.0f, -1.0f, 0.0f);
        Collide(system, 0.1f);
        // Four losses of 0.25 use up the whole life, so hits 1 to 3 leave the particle and the
        // fourth removes it.
        EXPECT_EQ(system.GetParticleCount(), hit < 4 ? 1u : 0u) << "hit " << hit << ": a quarter of the life each";
    }

    collision.energyLossOnCollision = 0.0f;
    collision.minKillSpeed = 2.0f;
    // Two speeds on either side of the minimum of 2, so that the one survivor shows which way the
    // comparison goes.
    Place(system, Vector3f(0.0f, -0.1f, 0.0f), Vector3f(0.0f, -1.9f, 0.0f));
    Place(system, Vector3f(0.0f, -0.1f, 0.0f), Vector3f(0.0f, -2.1f, 0.0f));
    Collide(system, 0.1f);
    ASSERT_EQ(system.GetParticleCount(), 1u) << "1.9 dies, 2.1 survives";
    // The survivor is read at index 0 although it was placed second, as the dead particle no
    // longer takes up a place. Its speed is kept and only its direction reversed.
    EXPECT_NEAR(system.GetParticles().velocity[0].y, 2.1f, 1e-5f);

    // Slot 0 empty, slots 1 and 2 both touched: slot 1's plane alone answers.
    Transform& wall = MakePlane("Wall", Vector3f(), AxisAngleToQuaternion(Vector3f(0.0f, 0.0f, 1.0f), -1.5707964f)); // normal +x
    // Has to go back to 0: the diagonal velocity below has a speed of about 1.41 and would be
    // killed by the minimum of 2.
    collision.minKillSpeed = 0.0f;
    collision.planes[0] = PPtr<Transform>();
    collision.planes[1] = PPtr<Transform>(&floor);
    collision.planes[2] = PPtr<Transform>(&wall);
    system.GetParticles().position[0] = Vector3f(-0.1f, -0.1f, 0.0f);
    system.GetParticles().velocity[0] = Vector3f(-1.0f, -1.0f, 0.0f);
    Collide(system, 0.1f);
    // The empty slot leaves no gap in the resolved planes: the floor is at index 0 and the wall,
    // from slot 2, at index 1.
    ASSERT_EQ(system.GetState().collisionPlanes.size(), 2u);
    EXPECT_NEAR(system.GetState().collisionPlanes[1].normal.x, 1.0f, 1e-5f);
    // The floor turns only y, so an x still at -1 shows that the wall, which would have made it
    // positive, took no part.
    EXPECT_NEAR(system.GetParticles().velocity[0].x, -1.0f, 1e-5f) << "the wall was not used";
    EXPECT_NEAR(system.GetParticles().velocity[0].y, 1.0f, 1e-5f);

    // A plane hit with a velocity along the plane is no collision (no NaN), and never an event.
    system.GetParticles().position[0] = Vector3f(0.0f, -0.5f, 0.0f);
    system.GetParticles().velocity[0] = Vector3f(1.0f, 0.0f, 0.0f);
    collision.collisionMessages = true;
    Collide(system, 0.1f);
    // Still 0.5 below the floor: without an approach to the plane the position is not corrected
    // either.
    EXPECT_EQ(system.GetParticles().position[0].y, -0.5f);
    EXPECT_TRUE(system.GetParticles().UsesCollisionEvents());
    // Now a real hit, with messages on. Event recording is active, as checked above, yet a plane
    // leaves both buffers empty.
    system.GetParticles().velocity[0] = Vector3f(0.0f, -1.0f, 0.0f);
    Collide(system, 0.1f);
    EXPECT_TRUE(system.GetParticles().GetCollisionEvents(0).empty());
    EXPECT_TRUE(system.GetParticles().GetCollisionEvents(1).empty());
}

TEST_F(ParticleCollisionTest, WorldRaysHitCollidersEventsSortByBodyAndEachBodyIsMessagedOnce)
{
    // The world counts batches and segments and notes the last query's flags, which the checks
    // below read.
    AnalyticRaycastWorld world;
    GameObject& left = m_Scene->Create("Left");
    GameObject& right = m_Scene->Create("Right");
    const int leftID = m_Scene->AddListener(left).GetInstanceID();
    const int rightID = m_Scene->AddListener(right).GetInstanceID();
    // Two floors at y = 0, the right one with the smaller body ID.
    world.AddBox(Vector3f(-10.0f, -1.0f, 0.0f), Vector3f(10.0f, 1.0f, 10.0f), std::max(leftID, rightID), std::max(leftID, rightID));
    // Centre and half size: x runs from 0 to 20 and the top is at -1 + 1 = 0. Giving this floor
    // the smaller ID means that sorting by ID has to move its contacts to the front, since the
    // left floor's particle is placed first.
    world.AddBox(Vector3f(10.0f, -1.0f, 0.0f), Vector3f(10.0f, 1.0f, 10.0f), std::min(leftID, rightID), std::min(leftID, rightID));
    // The object whose ID the right floor carries. Which one that is depends on the IDs handed
    // out, so it is worked out here and not assumed.
    GameObject& rightOwner = leftID < rightID ? left : right;

    ParticleSystem& system = MakeCollider("Rain", CollisionModule::kCollideWorld);
    m_Scene->AddListener(system.GetGameObject());
    system.GetSettings().moveWithTransform = false;
    system.GetCollisionModule().collisionMessages = true;
    system.GetCollisionModule().bounce = 0.0f;
    // Even particles go left and odd ones right, 20 to a floor, so the contacts arise in
    // alternation and are sorted only if the code sorts them. In a step of 0.02 a speed of 5
    // covers 0.1, so each path runs from y = 0.05 to -0.05 and crosses the floor.
    for (int i = 0; i < 40; ++i)
        Place(system, Vector3f(i % 2 == 0 ? -1.0f - float(i) * 0.1f : 1.0f + float(i) * 0.1f, -0.05f, 0.0f), Vector3f(0.0f, -5.0f, 0.0f));
    system.PrepareUpdate(false, 0.02f);
    system.GetCollisionModule().Apply(system, system.GetSettings(), system.GetState(), system.GetParticles(), 0, 0.02f);
    EXPECT_EQ(world.batches, 1) << "one batch for the step";
    EXPECT_EQ(world.segmentsQueried, 40);
    EXPECT_FALSE(world.lastStaticOnly) << "high quality takes every collider";
    const ParticleStorage& particles = system.GetParticles();
    for (uint64_t i = 0; i < particles.GetCount(); ++i)
        EXPECT_NEAR(particles.position[i].y, 1e-5f, 1e-4f) << "resting on the floor";
    // Read before the messages are sent, because sending swaps the buffers and the current one is
    // then empty.
    const auto& events = particles.GetCollisionEvents(particles.GetCurrentCollisionEventBuffer());
    ASSERT_EQ(events.size(), 40u);
    EXPECT_TRUE(std::is_sorted(events.begin(), events.end(),
                               [](const auto& a, const auto& b) { return a.rigidBodyInstanceID < b.rigidBodyInstanceID; }));
    EXPECT_EQ(events[0].rigidBodyInstanceID, std::min(leftID, rightID));
    EXPECT_GT(events[0].intersection.x, 0.0f) << "the right floor's contacts first";
    EXPECT_NEAR(events[0].velocity.y, -5.0f, 1e-5f) << "the velocity before the response";

    SendCollisionMessages(system);
    // One message to each of the two bodies and two to the system's own object, although 40
    // contacts were recorded.
    EXPECT_EQ(MessagesOf("OnParticleCollision").size(), 4u) << "two bodies: each and the system's object once per body";
    EXPECT_EQ(MessagesOf((std::string(rightOwner.GetName()) + ".OnParticleCollision").c_str()).size(), 1u);
    EXPECT_EQ(MessagesOf("Rain.OnParticleCollision").size(), 2u);
    // The sent buffer is kept until the next swap; the next frame fills the other one.
    EXPECT_NE(particles.GetCurrentCollisionEventBuffer(), 0);
    EXPECT_TRUE(particles.GetCollisionEvents(particles.GetCurrentCollisionEventBuffer()).empty());

    // Without the physics module world collision is silently off.
    SetIRaycast(nullptr);
    ParticleStorage& storage = system.GetParticles();
    storage.position[0] = Vector3f(-1.0f, -0.05f, 0.0f);
    storage.velocity[0] = Vector3f(0.0f, -5.0f, 0.0f);
    // Called without preparing again, so only the raycast interface has changed since the step
    // that did collide. The particle has to stay 0.05 below the floor.
    system.GetCollisionModule().Apply(system, system.GetSettings(), system.GetState(), storage, 0, 0.02f);
    EXPECT_EQ(storage.position[0].y, -0.05f);
    SetIRaycast(&world);
}

TEST_F(ParticleCollisionTest, ADirectHitAlongTheSurfaceIsNoCollisionAndNeverANaN)
{
    // A hit reported for a step that runs parallel to the surface has no approach at all.
    class GrazingWorld final : public IRaycast
    {
    public:
        int BatchQuery(const BatchQuerySegment* segments, int count, BatchQueryHit* hits, uint32_t, bool, QueryTriggerInteraction) override
        {
            // Every segment hits exactly at its end on a surface facing up, whatever its
            // direction, which a geometric world would hardly report for a parallel path.
            for (int s = 0; s < count; ++s)
                hits[s] = {s, segments[s].end, Vector3f(0.0f, 1.0f, 0.0f), 1, 1};
            return count;
        }
        // The remaining queries of the interface find nothing; the collision step under test uses
        // the batch query.
        bool Raycast(const Ray&, uint32_t, int, RaycastHit&, float) override { return false; }
        void RaycastAll(const Ray&, uint32_t, int, dynamic_array<RaycastHit>&, float) override {}
        Object* GetHitGameObject(const RaycastHit&) override { return nullptr; }
    } grazing;
    SetIRaycast(&grazing);
    ParticleSystem& system = MakeCollider("Grazing", CollisionModule::kCollideWorld);
    system.GetSettings().moveWithTransform = false;
    Place(system, Vector3f(1.0f, 0.0f, 0.0f), Vector3f(5.0f, 0.0f, 0.0f));
    Collide(system, 0.02f);
    const Vector3f p = system.GetParticles().position[0], v = system.GetParticles().velocity[0];
    // Taken out before grazing goes out of scope, or the interface would point at a destroyed
    // object. The results were copied just before.
    SetIRaycast(nullptr);
    // Compared exactly: a NaN would fail here, as it equals nothing, and so would the smallest
    // push away from the surface.
    EXPECT_EQ(p, Vector3f(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(v, Vector3f(5.0f, 0.0f, 0.0f));
}

TEST_F(ParticleCollisionTest, BudgetsShareTheQualityLevelsRaysAndLowQualityCastsOnEveryFifthFrame)
{
    auto* quality = static_cast<QualitySettings*>(CreateObjectOfClass(kClassQualitySettings, 0, kMemBaseObject, kCreateObjectDefault));
    quality->Reset(); // Fantastic: 4096 rays
    SetManagerInSlot(kQualitySettingsSlot, quality);

    ParticleSystem& low = MakeCollider("Low", CollisionModule::kCollideWorld);
    // In these tests 2 is low quality, 1 medium, and the default casts for all particles.
    low.GetCollisionModule().quality = 2;
    for (int i = 0; i < 10; ++i)
        Place(low, Vector3f(), Vector3f());
    ParticleSystem* systems[] = {&low};
    std::vector<int64_t> budgets;
    for (int frame = 0; frame < 10; ++frame)
    {
        // Only the assignment runs, with no collision step in between, so each entry is what that
        // frame was granted and nothing has been spent.
        AssignRaycastBudgets(systems, 1);
        budgets.push_back(low.GetCollisionBudget().rayBudget);
    }
    // The ten particles get their ten rays on the fifth and tenth calls and none on the others.
    EXPECT_EQ(budgets, (std::vector<int64_t>{0, 0, 0, 0, 10, 0, 0, 0, 0, 10})) << "none for four frames after the switch";

    // Medium systems share the level's rays; a high one takes all its particles.
    quality->GetCurrent().particleRaycastBudget = 100;
    ParticleSystem& a = MakeCollider("A", CollisionModule::kCollideWorld);
    ParticleSystem& b = MakeCollider("B", CollisionModule::kCollideWorld);
    ParticleSystem& high = MakeCollider("High", CollisionModule::kCollideWorld);
    // High is left at its default, so it stands outside the sharing between A and B.
    a.GetCollisionModule().quality = b.GetCollisionModule().quality = 1;
    for (int i = 0; i < 20; ++i)
        Place(a, Vector3f(), Vector3f());
    for (int i = 0; i < 200; ++i)
    {
        Place(b, Vector3f(), Vector3f());
        Place(high, Vector3f(), Vector3f());
    }
    ParticleSystem* shared[] = {&a, &b, &high};
    // The 100 rays make 50 for each of the two medium systems. A has only 20 particles and leaves
    // 30, which raises B to 80 of its 200. The 200 rays of High do not come out of the 100.
    AssignRaycastBudgets(shared, 3);
    EXPECT_EQ(a.GetCollisionBudget().rayBudget, 20) << "all it has, under its share of 50";
    EXPECT_EQ(b.GetCollisionBudget().rayBudget, 80) << "its share and then what A left";
    EXPECT_EQ(high.GetCollisionBudget().rayBudget, 200);

    // Medium quality: the budgeted rays go to the cache, the others read it.
    AnalyticRaycastWorld world;
    world.AddPlane(Vector3f(), Vector3f(0.0f, 1.0f, 0.0f), 7, 7);
    a.GetSettings().moveWithTransform = false;
    ParticleStorage& particles = a.GetParticles();
    // All 20 particles get the same position and velocity, hence the same cell and direction, so a
    // single cached plane can serve every one of them.
    for (uint64_t i = 0; i < particles.GetCount(); ++i)
    {
        particles.position[i] = Vector3f(0.1f, -0.01f, 0.1f);
        particles.velocity[i] = Vector3f(0.0f, -1.0f, 0.0f);
    }
    a.PrepareUpdate(false, 0.02f);
    // One ray for 20 particles: the other 19 can only bounce if they find the plane in the cache.
    a.GetState().rayBudget = 1;
    a.GetCollisionModule().Apply(a, a.GetSettings(), a.GetState(), particles, 0, 0.02f);
    EXPECT_EQ(world.segmentsQueried, 1);
    EXPECT_TRUE(world.lastStaticOnly) << "only static colliders can be cached";
    EXPECT_EQ(a.GetCollisionModule().GetVoxelCache().GetEntryCount(), 1u);
    EXPECT_EQ(a.GetState().rayBudget, 0);
    // The cursor has moved past the one particle that cast.
    EXPECT_EQ(a.GetState().rayCursor, 1);
    // Starts at 1 because particle 0 cast the ray itself and says nothing about reading the cache.
    for (uint64_t i = 1; i < particles.GetCount(); ++i)
        EXPECT_GT(particles.velocity[i].y, 0.0f) << "particle " << i << " bounced off the cached plane";

    // The slot is emptied before the object is destroyed, so the manager table does not keep a
    // pointer to it.
    SetManagerInSlot(kQualitySettingsSlot, nullptr);
    DestroyObject(quality);
}

TEST_F(ParticleCollisionTest, ScriptsThatStopClearOrDestroySystemsDuringTheMessagesCannotBreakTheWalk)
{
    // This test drives whole updates through the manager, so it needs a clock it can step; the
    // others call the collision step directly.
    SteppedTimeManager time;
    AnalyticRaycastWorld world;
    GameObject& left = m_Scene->Create("Left");
    GameObject& right = m_Scene->Create("Right");
    const int leftID = m_Scene->AddListener(left).GetInstanceID();
    const int rightID = m_Scene->AddListener(right).GetInstanceID();
    world.AddBox(Vector3f(-10.0f, -1.0f, 0.0f), Vector3f(10.0f, 1.0f, 10.0f), leftID, leftID);
    world.AddBox(Vector3f(10.0f, -1.0f, 0.0f), Vector3f(10.0f, 1.0f, 10.0f), rightID, rightID);

    // Two raining systems; the first collided object's script clears the first system's events
    // and stops it, and destroys the second system outright.
    ParticleSystem* systems[2];
    for (int s = 0; s < 2; ++s)
    {
        ParticleSystem& system = MakeCollider(s == 0 ? "RainA" : "RainB", CollisionModule::kCollideWorld);
        system.GetSettings().moveWithTransform = false;
        system.GetCollisionModule().collisionMessages = true;
        // Placed above the floor this time, as the full update moves the particles itself: 5 ×
        // 0.02 = 0.1 takes them from 0.05 to -0.05. Five fall on each side, so both bodies are
        // hit.
        for (int i = 0; i < 10; ++i)
            Place(system, Vector3f(i % 2 == 0 ? -1.0f : 1.0f, 0.05f, 0.0f), Vector3f(0.0f, -5.0f, 0.0f));
        systems[s] = &system;
    }
    // Kept as a number, since the object itself is gone when the check at the end needs it.
    const int secondID = systems[1]->GetInstanceID();
    // The listener was the last component added to Left, so it is found at the end of the list.
    MessageListener& script = *static_cast<MessageListener*>(left.GetComponentAt(left.GetComponentCount() - 1));
    bool acted = false;
    script.onMessage = [&](MessageListener&, int, MessageData*) {
        // The listener runs for each message it gets; without this a second one would destroy the
        // second system again through a dangling pointer.
        if (acted)
            return;
        acted = true;
        // Runs while the first system is still sending, so the events it is sending from are freed
        // under it.
        systems[0]->GetParticles().SetUsesCollisionEvents(false); // frees both event buffers
        systems[0]->Stop();
        systems[0]->Clear(false);
        DestroyObjectImmediate(systems[1], true);
    };
    time.Frame(0.02);
    Manager().BeginUpdate();
    Manager().EndUpdate();
    // Without this the checks below could pass although the handler never ran and nothing was
    // disturbed.
    EXPECT_TRUE(acted);
    EXPECT_EQ(FindInstanceIDInMap(secondID), nullptr);
    // The first system finished its walk from the copy: both bodies and its object twice each.
    EXPECT_EQ(MessagesOf("Left.OnParticleCollision").size(), 1u);
    // The second system has hit the same floor, so had it sent its messages, this count would be
    // 2.
    EXPECT_EQ(MessagesOf("Right.OnParticleCollision").size(), 1u) << "the second system never sent";
}
