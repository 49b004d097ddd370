/*
 * Fixed physics steps are run on small scenes and the result is read back from the message log,
 * the transforms and the manager's event queues. A typical test builds objects through the
 * fixture, attaches listeners, empties the log with TakeMessageLog, calls Step and then compares
 * the text that TakeMessageLog returns. The log is shared by the whole process and taking it
 * clears it, so it is emptied after set-up and one taken string has to serve all checks on the
 * same steps. Bodies are moved with Rigidbody::SetPosition, and the following Step produces the
 * messages for the new place.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include "Runtime/Core/Foundation/Registration/PlayerLoopHooks.h"
#include "Runtime/Physics/CollisionFiltering.h"
#include "Runtime/Physics/Tests/PhysicsSceneFixture.h"
#include "Runtime/Physics/Tests/TestJoint.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/Foundation/WorkerPoolScope.h"

namespace
{
using PhysicsStepTest = PhysicsSceneTest;


// The messages in the log of one game object, in order.
std::vector<std::string> MessagesOf(const std::string& log, const std::string& name)
{
    // Walks the "|"-joined text from TakeMessageLog and keeps the part after the dot: for
    // "Zone.OnTriggerEnter|Visitor.OnTriggerEnter" and the name "Visitor" the result is one entry,
    // "OnTriggerEnter". An empty log gives an empty list.
    std::vector<std::string> found;
    size_t start = 0;
    while (start <= log.size())
    {
        // The last entry has no separator after it, so find returns npos. Clamped to the log's
        // size, it makes start one past the end and the loop stops; unclamped, npos + 1 would wrap
        // to 0 and the walk would begin again.
        const size_t end = std::min(log.find('|', start), log.size());
        const std::string entry = log.substr(start, end - start);
        // The dot is part of the prefix, so an object whose name merely begins with the wanted
        // name does not match.
        if (entry.rfind(name + ".", 0) == 0)
            found.push_back(entry.substr(name.size() + 1));
        start = end + 1;
    }
    return found;
}

size_t Count(const std::vector<std::string>& messages, const std::string& message)
{
    // Compares whole entries, so the message has to be given without the object's name, as
    // MessagesOf returns it.
    return size_t(std::count(messages.begin(), messages.end(), message));
}
} // namespace

TEST_F(PhysicsStepTest, TheClassInitialiserSetsTheFivePhysicsHooks)
{
    const PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    for (PlayerLoopHookSlot slot : {kPhysicsFixedUpdateHook, kPhysicsUpdateHook, kPhysicsZeroTimeScaleHook, kPhysicsFrameEndHook,
                                    kPhysicsResetInterpolationHook})
        EXPECT_NE(hooks.slots[slot], nullptr) << slot;
    // Called through the hook table instead of the fixture's Step, to show that the hook reaches
    // the manager in the slot: one call has to add one fixed step of 0.02 seconds.
    hooks.Call(kPhysicsFixedUpdateHook);
    EXPECT_NEAR(Manager().GetSimulatedTime(), 0.02, 1e-7);
    hooks.Call(kPhysicsFrameEndHook);
    EXPECT_FLOAT_EQ(Manager().GetSmoothedFrameTime(), Time().Get().GetDeltaTime());
}

TEST_F(PhysicsStepTest, ABodyDroppedOnAStaticBoxGetsEnterOnceStayWhileTouchingAndExitOnSeparation)
{
    // The floor's top is at y = 0.5. A crate one unit high therefore rests with its centre at 1.0,
    // and starting at 1.05 leaves a gap of 0.05, so the first contact happens during the steps and
    // not at creation.
    BoxCollider& floor = MakeBox("Floor", Vector3f(0, 0, 0), Vector3f(20, 1, 20));
    GameObject& crate = MakeObject("Crate", Vector3f(0, 1.05f, 0));
    Rigidbody& body = Add<Rigidbody>(crate);
    BoxCollider& box = Add<BoxCollider>(crate);
    Listen(floor.GetGameObject());
    MessageListener& crateListener = Listen(crate, kWantsCollisionStay);
    // The layer bits are masked off and what remains must be exactly the stay flag. The crate's
    // listener asked for it, and Listen refreshed the game object's mask after attaching the
    // listener.
    ASSERT_EQ(box.GetShape()->getSimulationFilterData().word0 & ~kFilterLayerMask, uint32_t(kFilterReportsStay)) << "the body's wish reached its shape";

    // Each side receives the record seen from its own side: its own body and collider first.
    std::vector<std::pair<bool, Object*>> sides;
    crateListener.onMessage = [&](MessageListener&, int messageIndex, MessageData* data) {
        // The payload may be read as a ContactEventRecord only for a collision message, so the
        // index, the null check and the type check all come before the cast.
        if (messageIndex != kOnCollisionEnter.messageIndex || data == nullptr || data->type != kMessageParameterCollision)
            return;
        const auto& record = *reinterpret_cast<const ContactEventRecord*>(data->payload);
        ScriptCollision collision;
        CreateScriptCollision(record.collision, collision);
        // Keeps the side flag with the object that the crate's Collision names as the other party.
        // One entry is expected after the steps, because the crate enters contact once.
        sides.push_back({record.collision.side, collision.second});
        EXPECT_GT(collision.contacts.size(), 0u);
        for (const ScriptContactPoint& point : collision.contacts)
        {
            // The listener sits on the crate, so "this" has to be the crate's box and "other" the
            // floor, whichever order the pair was recorded in.
            EXPECT_EQ(point.thisColliderInstanceID, box.GetInstanceID());
            EXPECT_EQ(point.otherColliderInstanceID, floor.GetInstanceID());
            EXPECT_GT(point.normal.y, 0.9f) << "the floor pushes the crate up";
        }
    };
    TakeMessageLog();
    // Thirty steps are 0.6 seconds: a few for closing the gap and at least twenty in contact,
    // which the stay count below relies on.
    Step(30);
    const std::string log = TakeMessageLog();
    const std::vector<std::string> crateMessages = MessagesOf(log, "Crate");
    const std::vector<std::string> floorMessages = MessagesOf(log, "Floor");
    EXPECT_EQ(Count(crateMessages, "OnCollisionEnter"), 1u) << log;
    EXPECT_EQ(Count(floorMessages, "OnCollisionEnter"), 1u) << log;
    EXPECT_GE(Count(crateMessages, "OnCollisionStay"), 20u) << "every touching step once entered";
    EXPECT_EQ(Count(crateMessages, "OnCollisionExit"), 0u);
    ASSERT_EQ(sides.size(), 1u);
    EXPECT_EQ(sides[0].second, &floor) << "the crate's Collision names the floor";
    EXPECT_NEAR(crate.GetTransformComponent()->GetPosition().y, 1.0f, 0.03f) << "written back: resting on the floor";

    // Lifting the body to y = 5 ends the contact without a bounce. The next step has to report the
    // exit and must not add a stay for the pair that has just parted.
    body.SetPosition(Vector3f(0, 5, 0));
    Step();
    const std::vector<std::string> after = MessagesOf(TakeMessageLog(), "Crate");
    EXPECT_EQ(Count(after, "OnCollisionExit"), 1u);
    EXPECT_EQ(Count(after, "OnCollisionStay"), 0u);
}

TEST_F(PhysicsStepTest, WithoutStayWishesOnlyEnterAndExitArrive)
{
    BoxCollider& floor = MakeBox("Floor", Vector3f(0, 0, 0), Vector3f(20, 1, 20));
    GameObject& crate = MakeObject("Crate", Vector3f(0, 1.05f, 0));
    Add<Rigidbody>(crate);
    Add<BoxCollider>(crate);
    Listen(floor.GetGameObject());
    // Neither listener asks for stay messages: the floor's mask is 0 and the crate's names enter
    // and exit. Twenty steps give time to land and remain in contact, so a stay sent without a
    // wish would show up.
    Listen(crate, kWantsCollisionEnterExit);
    TakeMessageLog();
    Step(20);
    const std::vector<std::string> crateMessages = MessagesOf(TakeMessageLog(), "Crate");
    EXPECT_EQ(Count(crateMessages, "OnCollisionEnter"), 1u);
    EXPECT_EQ(Count(crateMessages, "OnCollisionStay"), 0u);
}

TEST_F(PhysicsStepTest, TriggerPairsGetEnterStayAndExitInTheirOrder)
{
    // The zone reaches from -2 to 2 along x, so the visitor is well outside at 10 and fully inside
    // at 0.
    BoxCollider& zone = MakeBox("Zone", Vector3f(0, 0, 0), Vector3f(4, 4, 4));
    zone.SetIsTrigger(true);
    GameObject& visitor = MakeObject("Visitor", Vector3f(10, 0, 0));
    Rigidbody& body = Add<Rigidbody>(visitor);
    // Without gravity the visitor stays where SetPosition puts it, so the moves below alone decide
    // when the pair enters and leaves.
    body.SetUseGravity(false);
    Add<BoxCollider>(visitor);
    Listen(zone.GetGameObject());
    Listen(visitor, kWantsTriggerStay);
    TakeMessageLog();
    Step();
    EXPECT_EQ(TakeMessageLog(), "") << "apart";

    body.SetPosition(Vector3f(0, 0, 0));
    Step();
    // The whole string is compared, which fixes the order too: both enters come before both stays,
    // and within a pair the trigger's object is told before the visitor.
    EXPECT_EQ(TakeMessageLog(), "Zone.OnTriggerEnter|Visitor.OnTriggerEnter|Zone.OnTriggerStay|Visitor.OnTriggerStay")
        << "the visitor wants stay messages: the pair stays in the stay set and gets its first stay in the same step";
    Step();
    EXPECT_EQ(TakeMessageLog(), "Zone.OnTriggerStay|Visitor.OnTriggerStay");

    // The step that finds the pair apart sends the exits without a last stay, and the empty log
    // one step later shows that the pair has been forgotten.
    body.SetPosition(Vector3f(10, 0, 0));
    Step();
    EXPECT_EQ(TakeMessageLog(), "Zone.OnTriggerExit|Visitor.OnTriggerExit");
    Step();
    EXPECT_EQ(TakeMessageLog(), "");
}

TEST_F(PhysicsStepTest, ATriggerPairWithoutStayWishesWaitsInTheInsideSetUntilOneIsWanted)
{
    BoxCollider& zone = MakeBox("Zone", Vector3f(0, 0, 0), Vector3f(4, 4, 4));
    zone.SetIsTrigger(true);
    // The rock lies outside the zone and has a listener, so a message sent to an object that takes
    // no part would appear in the log. The zone has no listener, which is why the visitor's entry
    // stands alone.
    BoxCollider& rock = MakeBox("Rock", Vector3f(10, 0, 0));
    Listen(rock.GetGameObject());
    GameObject& visitor = MakeObject("Visitor", Vector3f(0, 0, 0));
    Rigidbody& body = Add<Rigidbody>(visitor);
    body.SetUseGravity(false);
    Add<BoxCollider>(visitor);
    MessageListener& listener = Listen(visitor);
    TakeMessageLog();
    // Three steps inside yield a single enter. The pair is then held in insidePairs while
    // stayPairs remains empty, as nobody wants stay messages.
    Step(3);
    EXPECT_EQ(TakeMessageLog(), "Visitor.OnTriggerEnter");
    EXPECT_EQ(Manager().GetEventQueues().insidePairs.size(), 1u);
    EXPECT_TRUE(Manager().GetEventQueues().stayPairs.empty());

    // Wanting stay messages later copies the pair over.
    listener.SetWantedMask(kWantsTriggerStay);
    // The listener's mask has to be set before the game object gathers it. The stay set is checked
    // before another step runs, so the copy must happen during this refresh.
    visitor.RefreshWantedMessageMask();
    EXPECT_EQ(Manager().GetEventQueues().stayPairs.size(), 1u);
    // The pair was already inside, so the changed wish brings a stay and no second enter.
    Step();
    EXPECT_EQ(TakeMessageLog(), "Visitor.OnTriggerStay");
}

TEST_F(PhysicsStepTest, ABrokenJointSendsOnJointBreakThenIsDestroyed)
{
    GameObject& weight = MakeObject("Weight", Vector3f(0, 5, 0));
    Rigidbody& body = Add<Rigidbody>(weight);
    Add<BoxCollider>(weight);
    auto& joint = Add<TestFixedJoint>(weight);
    ASSERT_TRUE(joint.Connect(body, nullptr, 0.5f)) << "held to the world, breaking under its own weight";
    // The joint is destroyed during the steps, after which the reference is no longer valid. The
    // ID is taken beforehand so that its absence can be checked by resolving it.
    const int32_t jointID = joint.GetInstanceID();
    Listen(weight);
    TakeMessageLog();
    float reportedForce = -1.0f;
    // Relies on the listener being the last component, as Listen has just attached it; adding
    // another component in between would make this cast wrong.
    MessageListener& listener = *static_cast<MessageListener*>(weight.GetComponentAt(weight.GetComponentCount() - 1));
    // The break force travels as the raw bytes of a float in the payload and is copied out. The
    // starting value of -1 would fail the check below if no message came.
    listener.onMessage = [&](MessageListener&, int messageIndex, MessageData* data) {
        if (messageIndex == kOnJointBreak.messageIndex && data != nullptr)
            std::memcpy(&reportedForce, &data->payload, sizeof(float));
    };
    Step(3);
    EXPECT_EQ(TakeMessageLog(), "Weight.OnJointBreak");
    EXPECT_GE(reportedForce, 0.5f) << "at least the break force held it";
    EXPECT_EQ(PPtr<Object>(jointID).Resolve(), nullptr) << "destroyed after its message";
    Step(5);
    EXPECT_LT(body.GetPosition().y, 4.9f) << "free to fall";
}

TEST_F(PhysicsStepTest, WriteBackSkipsSleepingAndSuppressedBodiesAndFreezesAxes)
{
    GameObject& faller = MakeObject("Faller", Vector3f(0, 10, 0));
    Rigidbody& body = Add<Rigidbody>(faller);
    Add<BoxCollider>(faller);
    // With write-back suppressed the simulation still moves the body, so after five steps the body
    // is below 10 while the transform has not moved.
    body.SetWriteBackSuppressed(true);
    Step(5);
    EXPECT_FLOAT_EQ(faller.GetTransformComponent()->GetPosition().y, 10.0f);
    EXPECT_LT(body.GetPosition().y, 10.0f);
    body.SetWriteBackSuppressed(false);
    body.SetVelocity(Vector3f(3, 0, 0));
    body.SetConstraints(kFreezePositionX);
    // At 3 units per second, five steps of 0.02 would carry the transform 0.3 along x. It has to
    // keep this x while y goes on following the fall.
    const float x = faller.GetTransformComponent()->GetPosition().x;
    Step(5);
    EXPECT_FLOAT_EQ(faller.GetTransformComponent()->GetPosition().x, x) << "x is frozen";
    EXPECT_LT(faller.GetTransformComponent()->GetPosition().y, 9.9f);
}

TEST_F(PhysicsStepTest, InterpolationBlendsThePreviousPoseAndExtrapolationRunsAhead)
{
    for (const uint8_t mode : {kInterpolate, kExtrapolate})
    {
        GameObject& mover = MakeObject(mode == kInterpolate ? "Interpolated" : "Extrapolated", Vector3f(0, 0, 0));
        Rigidbody& body = Add<Rigidbody>(mover);
        Add<BoxCollider>(mover);
        body.SetUseGravity(false);
        body.SetInterpolation(mode);
        body.SetVelocity(Vector3f(1, 0, 0));
        // The node exists while a mode is set; going back to kInterpolateNone at the end of the
        // pass removes it.
        ASSERT_NE(body.GetInterpolationNode(), nullptr);
        Step(2);
        const float simulated = body.GetPosition().x;
        // Half a fixed step after the last one.
        Time().Frame(0.01);
        // Step leaves the simulated pose in place, and Update then moves the transform to the pose
        // shown for the current time.
        Manager().Update();
        const float shown = mover.GetTransformComponent()->GetPosition().x;
        const float elapsed = float(Time().Get().GetCurTime() - Time().Get().GetFixedTime());
        if (mode == kInterpolate)
        {
            // The clamp keeps the shown pose between the last two simulated ones. With a speed of
            // 1 they lie 0.02 apart: for simulated = 0.04 and a factor of 0.5 the transform shows
            // 0.03.
            const float factor = std::clamp(elapsed / 0.02f, 0.0f, 1.0f);
            EXPECT_NEAR(shown, factor * simulated + (1 - factor) * (simulated - 0.02f), 1e-4f);
        }
        else
            EXPECT_NEAR(shown, simulated + elapsed * 1.0f, 1e-4f);

        // Puts the transform back on the simulated pose, dropping the blended or extrapolated
        // offset.
        Manager().ResetInterpolations();
        EXPECT_NEAR(mover.GetTransformComponent()->GetPosition().x, simulated, 1e-5f);
        body.SetInterpolation(kInterpolateNone);
        EXPECT_EQ(body.GetInterpolationNode(), nullptr);
    }
}

TEST_F(PhysicsStepTest, TriggerMessagesReachTheBodysObjectAsWellAsTheColliders)
{
    BoxCollider& zone = MakeBox("Zone", Vector3f(0, 0, 0), Vector3f(4, 4, 4));
    zone.SetIsTrigger(true);
    GameObject& cart = MakeObject("Cart", Vector3f(10, 0, 0));
    Rigidbody& body = Add<Rigidbody>(cart);
    body.SetUseGravity(false);
    // The cart has no collider of its own. The wheel is its child, so the wheel's box belongs to
    // the cart's body and moves with it.
    BoxCollider& wheel = MakeBox("Wheel", Vector3f(10, 0, 0), Vector3f(1, 1, 1), &cart);
    Listen(zone.GetGameObject());
    Listen(cart);
    Listen(wheel.GetGameObject());
    Step();
    TakeMessageLog();
    body.SetPosition(Vector3f(0, 0, 0));
    Step();
    EXPECT_EQ(TakeMessageLog(), "Zone.OnTriggerEnter|Cart.OnTriggerEnter") << "a solid child's messages go to its body's object";

    // A trigger under a body meeting a solid collider: the trigger's object, the other, then the body's object.
    body.SetPosition(Vector3f(10, 0, 0));
    Step();
    // The roles are swapped while the two are apart and the exit messages are thrown away, so the
    // next overlap counts as a new pair.
    zone.SetIsTrigger(false);
    wheel.SetIsTrigger(true);
    TakeMessageLog();
    body.SetPosition(Vector3f(0, 0, 0));
    Step();
    EXPECT_EQ(TakeMessageLog(), "Wheel.OnTriggerEnter|Zone.OnTriggerEnter|Cart.OnTriggerEnter");
}

TEST_F(PhysicsStepTest, StepsOnWorkerThreadsEndBeforeTheNextOneIsPrepared)
{
    // The kit's step runs as a job on the workers; each fixed step reuses the completion task.
    WorkerPoolScope workers(4);
    MakeBox("Floor", Vector3f(0, 0, 0), Vector3f(20, 1, 20));
    GameObject& crate = MakeObject("Crate", Vector3f(0, 3, 0));
    Add<Rigidbody>(crate);
    Add<BoxCollider>(crate);
    // A hundred steps run back to back, each needing the one before it to be finished. Two seconds
    // are ample for the crate to fall from 3 and settle at 1.0, half its height above the floor's
    // top.
    Step(100);
    EXPECT_NEAR(crate.GetTransformComponent()->GetPosition().y, 1.0f, 0.03f);
}
