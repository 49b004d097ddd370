/*
 * Drives Box2D contacts through fixed steps and checks the messages that colliders receive and the
 * map that holds their pairs. Each scene test puts crates on a static floor without gravity, steps
 * the manager and reads the listener log, which reading also clears. Box2D reports contacts per
 * fixture, while messages and map entries are per collider pair, so most checks are about how the
 * first turn into the second. ContactMap2D is also tested by itself, without a world.
 */
#include <gtest/gtest.h>
#include <box2d/box2d.h>
#include <unordered_map>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Physics2D/Contacts/CollisionListener2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/Tests/Physics2DSceneFixture.h"
#include "Runtime/Testing/ObjectModel/SteppedTimeManager.h"

namespace
{
// A static floor (top at y = 0) and a body of its own above or on it; settings in their slot.
class Contacts2DTest : public Physics2DSceneTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first: it builds the dispatch table and asks for a fresh world
        // before components are added.
        Physics2DSceneTest::SetUp();
        m_Settings = static_cast<Physics2DSettings*>(CreateObjectOfClass(kClassPhysics2DSettings, 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerInSlot(kPhysics2DSettingsSlot, m_Settings);
        // Without gravity a crate stays where a test puts it, so contacts begin and end only
        // through the test's own moves.
        m_Settings->SetGravity(Vector2f(0.0f, 0.0f));
        m_Floor = &Add<TestBoxCollider2D>(MakeObject("Floor", Vector3f(0.0f, -0.5f, 0.0f)));
        m_Floor->size = Vector2f(20.0f, 1.0f);
        // Adding the component built a box of the default size; the new size reaches Box2D only
        // through a rebuild.
        m_Floor->Recreate();
        Listen(m_Floor->GetGameObject());
    }
    void TearDown() override
    {
        // Game objects go first, while the settings are still in their slot. The slot is then
        // emptied before the settings are destroyed, so it never points at a dead object.
        Physics2DSceneTest::TearDown();
        SetManagerInSlot(kPhysics2DSettingsSlot, nullptr);
        // SetGravity writes through to the Box2D world, which outlives this fixture, so the
        // default is put back for later tests.
        m_Settings->SetGravity(Vector2f(0.0f, -9.81f));
        DestroyObject(m_Settings);
    }

    // A body with a box collider on its game object (copies boxes along x).
    TestBoxCollider2D& MakeCrate(const char* name, const Vector3f& position, int copies = 1)
    {
        GameObject& crate = MakeObject(name, position);
        // The body is added before the collider, so the box is built on it and not on the ground
        // body.
        Add<Rigidbody2D>(crate);
        auto& box = Add<TestBoxCollider2D>(crate);
        box.copies = copies;
        box.Recreate();
        // The listener is attached last, and the sensor test finds it as the last component of the
        // crate.
        Listen(crate);
        return box;
    }
    // Moves the Box2D body directly, without going through the Transform. The box needs an
    // attached Rigidbody2D, so this does not work for the floor.
    static void MoveTo(TestBoxCollider2D& box, float x, float y)
    {
        box.GetAttachedRigidbody()->GetBody()->SetTransform(b2Vec2(x, y), 0.0f);
    }
    static void Step(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            GetPhysics2DManager()->FixedUpdate();
    }

    SteppedTimeManager m_Time;
    Physics2DSettings* m_Settings = nullptr;
    // Owned by its game object, which the base TearDown destroys.
    TestBoxCollider2D* m_Floor = nullptr;
};

TEST_F(Contacts2DTest, TwoFixturesOfOneColliderMakeOnePairWithOneEnterAndOneExit)
{
    // A one-unit box centred at y = 0.45 reaches down to -0.05, so it overlaps the floor's top at
    // 0 from the first step on.
    TestBoxCollider2D& bar = MakeCrate("Bar", Vector3f(0.0f, 0.45f, 0.0f), 2);
    TakeContactMessages();
    Step();
    // The exact order, floor first, depends on which fixture Box2D names A, hence the fresh world
    // in the base set-up.
    EXPECT_EQ(TakeContactMessages(), "Floor.OnCollisionEnter2D|Bar.OnCollisionEnter2D") << "a body and its collider on one object: one message";
    CollisionEvent2D* event = GetCollisionListener2D()->GetContacts().Find(ContactMap2D::MakePair(bar, *m_Floor));
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->touchCount, 2) << "both boxes touch the floor";
    Step();
    EXPECT_EQ(TakeContactMessages(), "Floor.OnCollisionStay2D|Bar.OnCollisionStay2D");
    // Both boxes leave the floor in the same step, yet the pair ends once and its map entry is
    // gone afterwards.
    MoveTo(bar, 0.0f, 10.0f);
    Step();
    EXPECT_EQ(TakeContactMessages(), "Floor.OnCollisionExit2D|Bar.OnCollisionExit2D");
    EXPECT_EQ(GetCollisionListener2D()->GetContacts().size(), 0u);
}

TEST_F(Contacts2DTest, DisablingAColliderEndsThePairWithoutExitAndARebuildStaysAStay)
{
    TestBoxCollider2D& crate = MakeCrate("Crate", Vector3f(0.0f, 0.45f, 0.0f));
    Step();
    TakeContactMessages();
    // A rebuild of an enabled collider while touching: the pair goes on, no new Enter.
    crate.Recreate();
    // The rebuild replaced the fixture and with it the Box2D contact. The pair's entry has to
    // outlast that gap, or this step would report an Exit or a second Enter.
    Step();
    EXPECT_EQ(TakeContactMessages(), "Floor.OnCollisionStay2D|Crate.OnCollisionStay2D");
    crate.SetEnabled(false);
    // Two steps, so that an Exit sent one step late would show as well.
    Step(2);
    EXPECT_EQ(TakeContactMessages(), "") << "no Exit for a disabled collider";
}

TEST_F(Contacts2DTest, TwoSleepingBodiesGetNoStayButStillTheirExit)
{
    TestBoxCollider2D& lower = MakeCrate("Lower", Vector3f(0.0f, 0.45f, 0.0f));
    // Lower reaches up to 0.95 and Upper down to 0.9, so Upper touches Lower but not the floor.
    TestBoxCollider2D& upper = MakeCrate("Upper", Vector3f(0.0f, 1.4f, 0.0f));
    Step();
    TakeContactMessages();
    lower.GetAttachedRigidbody()->GetBody()->SetAwake(false);
    upper.GetAttachedRigidbody()->GetBody()->SetAwake(false);
    Step();
    const std::string asleep = TakeContactMessages();
    // Searched rather than compared whole, because the floor's pair with Lower still logs its
    // messages in this step.
    EXPECT_EQ(asleep.find("Upper.OnCollisionStay2D"), std::string::npos) << asleep;
    EXPECT_NE(asleep.find("Floor.OnCollisionStay2D"), std::string::npos) << "the floor's pairs have a static side: " << asleep;
    // Box2D updates no contact between two sleeping bodies: the one that leaves is woken.
    MoveTo(upper, 0.0f, 10.0f);
    // b2Body::SetTransform does not wake a body, so the wake has to be explicit.
    upper.GetAttachedRigidbody()->GetBody()->SetAwake(true);
    Step();
    EXPECT_NE(TakeContactMessages().find("Upper.OnCollisionExit2D"), std::string::npos);
}

TEST_F(Contacts2DTest, ADestroyedColliderLeavesNoPairAndSendsNothing)
{
    TestBoxCollider2D& crate = MakeCrate("Crate", Vector3f(0.0f, 0.45f, 0.0f));
    Step();
    TakeContactMessages();
    ASSERT_EQ(GetCollisionListener2D()->GetContacts().size(), 1u);
    DestroyObjectImmediate(&crate, true);
    // Checked before the next step: destroying the collider itself removes the pair, so no entry
    // is left with a pointer to it.
    EXPECT_EQ(GetCollisionListener2D()->GetContacts().size(), 0u);
    Step();
    EXPECT_EQ(TakeContactMessages(), "");
}

TEST_F(Contacts2DTest, SensorsSendTriggerMessagesWithTheOtherCollider)
{
    TestBoxCollider2D& zone = MakeCrate("Zone", Vector3f(0.0f, 0.45f, 0.0f));
    zone.sensor = true;
    // No step has run yet, so the crate never touched the floor as a solid box and no collision
    // Enter gets into the log.
    zone.Recreate();
    Collider2D* argument = nullptr;
    // Relies on MakeCrate attaching the listener last; a component added after it would make this
    // cast wrong.
    auto& listener = *static_cast<MessageListener*>(zone.GetGameObject().GetComponentAt(zone.GetGameObject().GetComponentCount() - 1));
    listener.onMessage = [&](MessageListener&, int index, MessageData* data) {
        // The callback sees other messages too, so the index picks out the trigger Enter, whose
        // payload is the other collider's address.
        if (index == kOnTriggerEnter2D.messageIndex && data != nullptr)
            argument = reinterpret_cast<Collider2D*>(data->payload);
    };
    Step();
    EXPECT_EQ(TakeContactMessages(), "Floor.OnTriggerEnter2D|Zone.OnTriggerEnter2D");
    EXPECT_EQ(argument, m_Floor);
}

TEST_F(Contacts2DTest, LayersTheMatrixSeparatesNeverTouch)
{
    TestBoxCollider2D& crate = MakeCrate("Crate", Vector3f(0.0f, 0.45f, 0.0f));
    ContactFilter2D filter;
    b2Fixture* crateFixture = crate.GetFixtures()[0];
    b2Fixture* floorFixture = m_Floor->GetFixtures()[0];
    // The baseline: the same two fixtures may collide until the pair is ignored.
    EXPECT_TRUE(filter.ShouldCollide(crateFixture, floorFixture));
    GetPhysics2DManager()->IgnorePair(ContactMap2D::MakePair(crate, *m_Floor));
    EXPECT_FALSE(filter.ShouldCollide(crateFixture, floorFixture)) << "an ignored pair";
    crate.GetGameObject().SetLayer(3);
    m_Settings->SetLayerCollision(3, 0, false);
    EXPECT_FALSE(filter.ShouldCollide(crateFixture, floorFixture));
    // Two static colliders never touch.
    auto& wall = Add<TestBoxCollider2D>(MakeObject("Wall", Vector3f(0.0f, -0.5f, 0.0f)));
    // Neither object has a Rigidbody2D, so both fixtures sit on the static ground body.
    EXPECT_FALSE(filter.ShouldCollide(wall.GetFixtures()[0], floorFixture));
}

TEST(ContactMap2D, PairsFindTheirStateAcrossGrowthAndShrinkingAndHashAsSpecified)
{
    // With both IDs zero only the constants count, so the expected value is the mixing steps
    // written out; uint32_t arithmetic wraps modulo 2^32.
    EXPECT_EQ(ContactMap2D::Hash(0, 0), [] {
        uint32_t a = 0;
        a = (a + 0x7ed55d16u) + (a << 12);
        a = (a ^ 0xc761c23cu) ^ (a >> 19);
        a = (a + 0x165667b1u) + (a << 5);
        return (a + 0xd3a2646cu) ^ (a << 9);
    }());
    EXPECT_NE(ContactMap2D::Hash(1, 2), ContactMap2D::Hash(1, 3)) << "the second ID takes part";

    std::vector<Collider2D*> colliders;
    for (int i = 0; i < 41; ++i)
        colliders.push_back(static_cast<Collider2D*>(CreateObjectOfClass(TestBoxCollider2D::kClassID, 0, kMemBaseObject, kCreateObjectDefault)));
    ContactMap2D map;
    EXPECT_EQ(map.GetBucketCount(), 32u);
    // Neighbours form the pairs, so 41 colliders give 40. Here the higher index is named first and
    // the lookups below name the lower first.
    for (int i = 0; i < 40; ++i)
        map.FindOrInsert(ContactMap2D::MakePair(*colliders[size_t(i) + 1], *colliders[size_t(i)])).touchCount = i;
    EXPECT_EQ(map.size(), 40u);
    // 40 entries pass half of 32 (16) and half of 64 (32) but not half of 128 (64), so the table
    // doubles twice.
    EXPECT_EQ(map.GetBucketCount(), 128u) << "doubled before the elements passed half the buckets";
    for (int i = 0; i < 40; ++i)
    {
        const CollisionEvent2D* event = map.Find(ContactMap2D::MakePair(*colliders[size_t(i)], *colliders[size_t(i) + 1]));
        ASSERT_NE(event, nullptr) << i;
        EXPECT_EQ(event->touchCount, i) << "the pair is found whichever side is named first";
    }
    for (int i = 0; i < 36; ++i)
        EXPECT_TRUE(map.Erase(ContactMap2D::MakePair(*colliders[size_t(i)], *colliders[size_t(i) + 1])));
    EXPECT_FALSE(map.Erase(ContactMap2D::MakePair(*colliders[0], *colliders[1])));
    EXPECT_EQ(map.size(), 4u);
    // Four entries are under a fifth of 128 (25.6) and of 64 (12.8), so it halves twice. They are
    // under a fifth of 32 (6.4) too, where the lower limit stops it.
    EXPECT_EQ(map.GetBucketCount(), 32u) << "halved while under a fifth, not below 32";
    for (int i = 36; i < 40; ++i)
        EXPECT_NE(map.Find(ContactMap2D::MakePair(*colliders[size_t(i)], *colliders[size_t(i) + 1])), nullptr) << i;
    int walked = 0;
    // Returning true erases the visited entry. The second and fourth visits do so, and the walk
    // must still reach all four entries once.
    map.Walk([&](const ColliderPair2D&, CollisionEvent2D&) { return ++walked % 2 == 0; });
    EXPECT_EQ(walked, 4);
    EXPECT_EQ(map.size(), 2u) << "the walk erased every other pair";
    // These colliders were created without a game object, so nothing else destroys them.
    for (Collider2D* collider : colliders)
        DestroyObject(collider);
}
} // namespace
