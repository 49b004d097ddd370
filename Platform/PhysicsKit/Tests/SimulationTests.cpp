/*
 * Steps scenes and checks what comes back: contact and trigger events, filtering, tasks on the
 * dispatcher, and the work done in the broadphase. Reports pile up in the fixture's event recorder
 * until clear is called, so a test clears it before the step it wants to read. Starting heights
 * and step counts are chosen so that touches fall inside the observed steps. Some tests also read
 * pair counts and counters from the scene's internal state, because the public events do not show
 * that cost.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <set>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include "Platform/PhysicsKit/KitBroadphase.h"
#include "Platform/PhysicsKit/SceneState.h"
#include "Platform/PhysicsKit/Tests/KitFixture.h"

namespace physicskit_test
{
namespace
{
using SceneSimulation = KitTest;

// Which events of the pair (a, b) arrived, in order.
std::vector<PxPairFlags> EventsOf(const RecordingEvents& events, const PxShape* a, const PxShape* b)
{
    // The shapes of a pair may come in either order, so both are matched.
    std::vector<PxPairFlags> seen;
    for (const RecordingEvents::Contact& contact : events.contacts)
        if ((contact.shapes[0] == a && contact.shapes[1] == b) || (contact.shapes[0] == b && contact.shapes[1] == a))
            seen.push_back(contact.events);
    return seen;
}

TEST_F(SceneSimulation, ABoxDroppedOnAStaticBoxTouchesOnceThenPersistsAndIsLostWhenLifted)
{
    // The ground's top face is at y = 0. The box starts with its underside at 0.5 and needs
    // roughly 16 of the 100 steps to land, which leaves ample room for more than 50 persisting
    // reports.
    PxRigidStatic* ground = AddStaticBox(PxVec3(0.0f, -0.5f, 0.0f), PxVec3(5.0f, 0.5f, 5.0f));
    PxRigidDynamic* box = AddDynamic(PxVec3(0.0f, 1.0f, 0.0f), PxBoxGeometry(PxVec3(0.5f)));
    int found = 0, persisting = 0;
    for (int i = 0; i < 100; ++i)
    {
        // Cleared before each step, so no report is counted twice.
        events.clear();
        Step();
        for (PxPairFlags e : EventsOf(events, OnlyShape(*ground), OnlyShape(*box)))
        {
            // Comparing with 0 turns the flag into 0 or 1, which can be summed.
            found += (e & PxPairFlag::eNOTIFY_TOUCH_FOUND) != 0;
            persisting += (e & PxPairFlag::eNOTIFY_TOUCH_PERSISTS) != 0;
            EXPECT_FALSE(e & PxPairFlag::eNOTIFY_TOUCH_LOST);
        }
    }
    EXPECT_EQ(found, 1);
    EXPECT_GT(persisting, 50);
    EXPECT_NEAR(box->getGlobalPose().p.y, 0.5f, 0.02f) << "the box rests on the ground";

    // The points of the last report: on the ground's top face, the normal pointing up from the ground.
    events.clear();
    Step();
    // One pair of shapes exists, so one report is expected, with all its points inside it.
    ASSERT_EQ(events.contacts.size(), 1u);
    const RecordingEvents::Contact& contact = events.contacts[0];
    ASSERT_FALSE(contact.points.empty());
    // The normal points from the second shape towards the first, so its sign depends on which
    // place the box took.
    const float up = contact.shapes[0] == OnlyShape(*box) ? 1.0f : -1.0f;
    for (const PxContactPairPoint& point : contact.points)
    {
        EXPECT_NEAR(point.normal.y, up, 1e-3f);
        EXPECT_NEAR(point.position.y, 0.0f, 0.02f);
    }
    EXPECT_TRUE(contact.flags & PxContactPairFlag::eINTERNAL_HAS_IMPULSES);

    // Moved well clear of the ground, the box cannot fall back within one step, so the lost event
    // has to come alone.
    box->setGlobalPose(PxTransform(PxVec3(0.0f, 3.0f, 0.0f)));
    events.clear();
    Step();
    EXPECT_EQ(EventsOf(events, OnlyShape(*ground), OnlyShape(*box)), std::vector<PxPairFlags>{PxPairFlag::eNOTIFY_TOUCH_LOST});
}

TEST_F(SceneSimulation, RemovingATouchingActorReportsItsPairsLostWithTheRemovedSideNamed)
{
    PxRigidStatic* ground = AddStaticBox(PxVec3(0.0f, -0.5f, 0.0f), PxVec3(5.0f, 0.5f, 5.0f));
    // The boxes cover x from -1.5 to -0.5 and from 0.5 to 1.5, so each touches the ground and
    // neither touches the other.
    PxRigidDynamic* left = AddDynamic(PxVec3(-1.0f, 0.5f, 0.0f), PxBoxGeometry(PxVec3(0.5f)));
    PxRigidDynamic* right = AddDynamic(PxVec3(1.0f, 0.5f, 0.0f), PxBoxGeometry(PxVec3(0.5f)));
    Step(5);
    PxShape* groundShape = OnlyShape(*ground);
    PxShape* leftShape = OnlyShape(*left);
    // Cleared before the removal, so the later list holds only what the removal and the next step
    // report.
    events.clear();
    scene->removeActor(*left);
    Step();
    std::vector<RecordingEvents::Contact> lost;
    for (const RecordingEvents::Contact& contact : events.contacts)
        if (contact.events & PxPairFlag::eNOTIFY_TOUCH_LOST)
            lost.push_back(contact);
    ASSERT_EQ(lost.size(), 1u) << "only the removed box's pair is lost; the other box keeps touching";
    // The order within the pair is open, so the removed side is looked up first. The other side is
    // then 1 minus it.
    const int removedSide = lost[0].shapes[0] == leftShape ? 0 : 1;
    EXPECT_EQ(lost[0].shapes[1 - removedSide], groundShape);
    // Masking with both flags proves that one is set and the other is not; a check of a single
    // flag would let both pass.
    EXPECT_EQ(lost[0].flags & (PxContactPairFlag::eREMOVED_SHAPE_0 | PxContactPairFlag::eREMOVED_SHAPE_1),
              removedSide == 0 ? PxContactPairFlag::eREMOVED_SHAPE_0 : PxContactPairFlag::eREMOVED_SHAPE_1);
    EXPECT_EQ(lost[0].headerFlags, removedSide == 0 ? PxContactPairHeaderFlag::eREMOVED_ACTOR_0 : PxContactPairHeaderFlag::eREMOVED_ACTOR_1);
    events.clear();
    // A second step shows that the loss is not reported again and that the remaining pair did not
    // start anew.
    Step();
    for (const RecordingEvents::Contact& contact : events.contacts)
        EXPECT_EQ(contact.events, PxPairFlag::eNOTIFY_TOUCH_PERSISTS) << "the other box's pair goes on";
    EXPECT_FALSE(events.contacts.empty());
    // Removing an actor from the scene does not destroy it, so it is released here.
    left->release();
    (void)right;
}

TEST_F(SceneSimulation, EachPartOfABodyOfSeveralShapesReportsItsOwnPairs)
{
    // The ground's top is at y = 0 and the post fills x from 2.5 to 3.5 up to y = 2, beyond the
    // reach of the solid parts, which end at x = 1.5.
    PxRigidStatic* ground = AddStaticBox(PxVec3(0.0f, -0.5f, 0.0f), PxVec3(5.0f, 0.5f, 5.0f));
    PxRigidStatic* post = AddStaticBox(PxVec3(3.0f, 1.0f, 0.0f), PxVec3(0.5f, 1.0f, 0.5f));
    // A bar of two boxes resting on the ground, with a sensor box beside it.
    PxRigidDynamic* bar = physics->createRigidDynamic(PxTransform(PxVec3(0.0f, 0.6f, 0.0f)));
    PxShape* low = bar->createShape(PxBoxGeometry(PxVec3(0.5f)), *material);
    PxShape* sensor = bar->createShape(PxBoxGeometry(PxVec3(0.5f)), *material, PxShapeFlag::eTRIGGER_SHAPE | PxShapeFlag::eSCENE_QUERY_SHAPE);
    PxShape* high = bar->createShape(PxBoxGeometry(PxVec3(0.5f)), *material);
    // The parts are moved off the centre before the mass is set below, since the inertia depends
    // on where they sit.
    low->setLocalPose(PxTransform(PxVec3(-1.0f, 0.0f, 0.0f)));
    high->setLocalPose(PxTransform(PxVec3(1.0f, 0.0f, 0.0f)));
    // The sensor hangs over the post, overlapping it.
    sensor->setLocalPose(PxTransform(PxVec3(3.0f, 1.0f, 0.0f)));
    PxRigidBodyExt::setMassAndUpdateInertia(*bar, 1.0f);
    scene->addActor(*bar);
    // Pairs are stored with the smaller pointer first, so the two possible orders become one
    // entry.
    std::set<std::pair<PxShape*, PxShape*>> touching;
    bool sensorFound = false;
    for (int i = 0; i < 30; ++i)
    {
        // The events are gathered over 30 steps because the bar first has to fall 0.1 before its
        // parts land.
        events.clear();
        Step();
        for (const RecordingEvents::Contact& contact : events.contacts)
            if (contact.events & (PxPairFlag::eNOTIFY_TOUCH_FOUND | PxPairFlag::eNOTIFY_TOUCH_PERSISTS))
                touching.insert(std::minmax(contact.shapes[0], contact.shapes[1]));
        for (const PxTriggerPair& pair : events.triggers)
        {
            EXPECT_EQ(pair.triggerShape, sensor);
            EXPECT_EQ(pair.otherShape, OnlyShape(*post));
            // Only the entering event counts, and once seen it stays noted for the rest of the
            // loop.
            sensorFound |= pair.status == PxPairFlag::eNOTIFY_TOUCH_FOUND;
        }
    }
    EXPECT_TRUE(touching.count(std::minmax(low, OnlyShape(*ground))));
    EXPECT_TRUE(touching.count(std::minmax(high, OnlyShape(*ground))));
    // The sensor stays at least 1 above the ground but inside the post, so a solid part in its
    // place would show up here.
    for (const auto& pair : touching)
        EXPECT_TRUE(pair.first != sensor && pair.second != sensor) << "the sensor never makes a contact";
    EXPECT_TRUE(sensorFound);
    EXPECT_NEAR(bar->getGlobalPose().p.y, 0.5f, 0.05f) << "the two solid parts rest on the ground";
}

TEST_F(SceneSimulation, AFilterThatSuppressesAPairLetsTheBoxFallThrough)
{
    // Two shapes collide only if their first words share a bit. The pair flags are filled in
    // either way, so an unsuppressed pair would be reported and the empty contact list below means
    // something.
    filterShader = [](PxFilterObjectAttributes, PxFilterData d0, PxFilterObjectAttributes, PxFilterData d1, PxPairFlags& flags, const void*,
                      uint32_t) -> PxFilterFlags {
        flags = PxPairFlag::eSOLVE_CONTACT | PxPairFlag::eDETECT_DISCRETE_CONTACT | PxPairFlag::eNOTIFY_TOUCH_FOUND;
        return (d0.word0 & d1.word0) ? PxFilterFlags(0) : PxFilterFlags(PxFilterFlag::eSUPPRESS);
    };
    // The fixture has already built its scene with the default filter. The kit is taken down and
    // built again so that the new scene takes the filter assigned above.
    TearDown();
    allocator.live = 0;
    SetUp();
    PxRigidStatic* ground = AddStaticBox(PxVec3(0.0f, -0.5f, 0.0f), PxVec3(5.0f, 0.5f, 5.0f));
    PxRigidDynamic* box = AddDynamic(PxVec3(0.0f, 1.0f, 0.0f), PxBoxGeometry(PxVec3(0.5f)));
    // Words 1 and 2 have no bit in common, so the pair is suppressed. They are set before the
    // first step, when the pair is first filtered.
    OnlyShape(*ground)->setSimulationFilterData(PxFilterData(1, 0, 0, 0));
    OnlyShape(*box)->setSimulationFilterData(PxFilterData(2, 0, 0, 0));
    // 60 steps are 1.2 s, about 7 m of free fall, which takes the box far below the ground's
    // underside at -1.
    Step(60);
    EXPECT_LT(box->getGlobalPose().p.y, -1.0f);
    EXPECT_TRUE(events.contacts.empty());
}

TEST_F(SceneSimulation, TriggersReportFoundAndLostAndARemovedShapeIsLostWithItsFlag)
{
    PxRigidStatic* trigger = AddStaticBox(PxVec3(0.0f, 0.0f, 0.0f), PxVec3(1.0f), PxShapeFlag::eTRIGGER_SHAPE | PxShapeFlag::eSCENE_QUERY_SHAPE);
    PxRigidDynamic* ball = AddDynamic(PxVec3(0.0f, 2.0f, 0.0f), PxSphereGeometry(0.25f));
    // Without gravity the ball moves 0.1 per step. It meets the trigger near y = 1.25, leaves it
    // near -1.25 and ends near -4, so both events fall within the 60 steps.
    ball->setActorFlag(PxActorFlag::eDISABLE_GRAVITY, true);
    ball->setLinearVelocity(PxVec3(0.0f, -5.0f, 0.0f));
    // Collected over all steps, so a repeated found or lost event would break the exact comparison
    // below.
    std::vector<PxPairFlag::Enum> statuses;
    for (int i = 0; i < 60; ++i)
    {
        events.clear();
        Step();
        for (const PxTriggerPair& pair : events.triggers)
        {
            EXPECT_EQ(pair.triggerShape, OnlyShape(*trigger));
            EXPECT_EQ(pair.otherShape, OnlyShape(*ball));
            statuses.push_back(pair.status);
        }
    }
    EXPECT_EQ(statuses, (std::vector<PxPairFlag::Enum>{PxPairFlag::eNOTIFY_TOUCH_FOUND, PxPairFlag::eNOTIFY_TOUCH_LOST}));
    EXPECT_TRUE(events.contacts.empty()) << "a trigger pair is never a contact";
    EXPECT_LT(ball->getGlobalPose().p.y, -2.0f) << "the trigger does not stop the ball";

    // A ball sitting in the trigger, removed: the pair is reported lost, with the removed side named.
    ball->setGlobalPose(PxTransform(PxVec3(0.0f)));
    ball->setLinearVelocity(PxVec3(0.0f));
    // This step creates the pair. Its found event is cleared afterwards, leaving only the effect
    // of the detach to be read.
    Step();
    events.clear();
    PxShape* ballShape = OnlyShape(*ball);
    // The shape leaves while its actor stays in the scene, so this loss comes from the shape and
    // not from removing an actor.
    ball->detachShape(*ballShape);
    Step();
    ASSERT_EQ(events.triggers.size(), 1u);
    EXPECT_EQ(events.triggers[0].status, PxPairFlag::eNOTIFY_TOUCH_LOST);
    EXPECT_EQ(events.triggers[0].flags, PxTriggerPairFlag::eREMOVED_SHAPE_OTHER);
}

// A dispatcher with a thread of its own: the step runs there, the fetch waits for it.
struct ThreadDispatcher : PxCpuDispatcher
{
    void submitTask(PxBaseTask& task) override
    {
        // The task is captured by reference, so it has to stay alive until release returns.
        // Release follows run because it is what tells the task system that the work has ended.
        threads.emplace_back([&task] {
            task.run();
            task.release();
        });
    }
    uint32_t getWorkerCount() const override { return 1; }
    ~ThreadDispatcher() override
    {
        // Destroying a thread that can still be joined ends the program. A test that has already
        // joined and cleared the list leaves nothing to do here.
        for (std::thread& thread : threads)
            thread.join();
    }
    std::vector<std::thread> threads;
};

// The flag is atomic because a dispatcher may run the task on a different thread from the one that
// reads it.
struct FlagTask : PxLightCpuTask
{
    void run() override { done = true; }
    const char* getName() const override { return "done flag"; }
    std::atomic<bool> done{false};
};

TEST_F(SceneSimulation, TheStepIsOneTaskOnTheDispatcherAndTheCompletionTaskRunsWhenItEnds)
{
    AddDynamic(PxVec3(0.0f, 1.0f, 0.0f), PxBoxGeometry(PxVec3(0.5f)));
    FlagTask completion;
    // Gives the task one reference, held by this test, and no task to follow it. It cannot be
    // submitted until the count reaches zero.
    completion.setContinuation(*scene->getTaskManager(), nullptr);
    const int before = dispatcher.submitted;
    // The inline dispatcher runs the step within this call. On return the step has given up its
    // reference and only the test's own still holds the completion task back.
    scene->simulate(0.02f, &completion);
    EXPECT_FALSE(completion.done) << "the caller still holds its reference";
    // Dropping the last reference submits the task, and the inline dispatcher runs it before this
    // call returns.
    completion.removeReference();
    EXPECT_TRUE(completion.done);
    EXPECT_EQ(dispatcher.submitted - before, 2) << "the step and the completion task";
    EXPECT_TRUE(scene->fetchResults(true));
    EXPECT_FALSE(scene->fetchResults(true)) << "nothing to fetch without a step";

    // No fetch lies between these two calls. The second is reported as an error, while the first
    // one's results can still be fetched.
    scene->simulate(0.02f);
    scene->simulate(0.02f);
    EXPECT_TRUE(errors.has(PxErrorCode::eINVALID_OPERATION)) << "a second simulate before the fetch is refused";
    EXPECT_TRUE(scene->fetchResults(true));
}

// Built without the fixture, whose dispatcher runs tasks on the calling thread. Here the step runs
// on a thread of its own, and the body may be read only after the blocking fetch has returned.
TEST(SceneSimulationThreads, AStepOnAnotherThreadEndsInTheBlockingFetch)
{
    CountingAllocator allocator;
    RecordingErrors errors;
    // Declared after the allocator and the error stream, so it is destroyed before them and its
    // threads are joined while both still exist.
    ThreadDispatcher dispatcher;
    PxFoundation* foundation = PxCreateFoundation(PX_PHYSICS_VERSION, allocator, errors);
    PxPhysics* physics = PxCreateBasePhysics(PX_PHYSICS_VERSION, *foundation, PxTolerancesScale(), false, nullptr);
    PxSceneDesc desc(physics->getTolerancesScale());
    desc.gravity = PxVec3(0.0f, -9.81f, 0.0f);
    desc.cpuDispatcher = &dispatcher;
    PxScene* scene = physics->createScene(desc);
    PxRigidDynamic* body = physics->createRigidDynamic(PxTransform(PxVec3(0.0f)));
    body->createShape(PxSphereGeometry(0.5f), *physics->createMaterial(0.5f, 0.5f, 0.0f));
    scene->addActor(*body);
    for (int i = 0; i < 10; ++i)
    {
        scene->simulate(0.02f);
        ASSERT_TRUE(scene->fetchResults(true));
    }
    // Ten steps are 0.2 s, a fall of about 0.2 m, so the limit leaves a wide margin.
    EXPECT_LT(body->getGlobalPose().p.y, -0.05f);
    EXPECT_TRUE(errors.reports.empty());
    physics->release();
    foundation->release();
    // The threads are joined before the live count is read, so none can still change it.
    for (std::thread& thread : dispatcher.threads)
        thread.join();
    dispatcher.threads.clear();
    EXPECT_EQ(allocator.live, 0);
}
} // namespace
} // namespace physicskit_test

namespace physicskit_test
{
namespace
{
// Reports a pair only when one of its shapes asks for it in word 0.
PxFilterFlags ReportWhenAsked(PxFilterObjectAttributes, PxFilterData data0, PxFilterObjectAttributes, PxFilterData data1, PxPairFlags& flags,
                              const void*, uint32_t)
{
    // The pair always collides; the words decide only whether it is reported, so the events are
    // the only thing a new word changes.
    flags = PxPairFlag::eSOLVE_CONTACT | PxPairFlag::eDETECT_DISCRETE_CONTACT;
    if ((data0.word0 | data1.word0) != 0)
        flags |= PxPairFlag::eNOTIFY_TOUCH_FOUND | PxPairFlag::eNOTIFY_TOUCH_PERSISTS | PxPairFlag::eNOTIFY_TOUCH_LOST;
    return 0;
}

// The filter is set in the constructor, which runs before SetUp, so the first scene already uses
// it.
class RefilteredSimulation : public KitTest
{
protected:
    RefilteredSimulation() { filterShader = ReportWhenAsked; }
};

TEST_F(RefilteredSimulation, NewFilterWordsReachAPairThatWasNearLongBeforeItTouched)
{
    PxRigidStatic* ground = AddStaticBox(PxVec3(0.0f, -0.5f, 0.0f), PxVec3(5.0f, 0.5f, 5.0f));
    // Close enough for the broadphase to pair them from the start; some steps pass before they touch.
    PxRigidDynamic* box = AddDynamic(PxVec3(0.0f, 0.56f, 0.0f), PxBoxGeometry(PxVec3(0.5f)));
    // The pair is filtered here while both words are still 0, so it starts without any
    // notifications.
    Step();
    PxFilterData asks;
    asks.word0 = 1;
    // The box's underside is 0.06 above the ground, about five steps of fall. The new word
    // therefore has to reach a pair that already exists and has not touched yet.
    OnlyShape(*box)->setSimulationFilterData(asks);
    int found = 0;
    for (int i = 0; i < 30; ++i)
    {
        events.clear();
        Step();
        for (PxPairFlags e : EventsOf(events, OnlyShape(*ground), OnlyShape(*box)))
            found += (e & PxPairFlag::eNOTIFY_TOUCH_FOUND) != 0;
    }
    EXPECT_EQ(found, 1);
}

int OverlappingPairsInTheBroadphase(const PxScene& scene)
{
    // Counts pairs whose bounds overlap, whether or not the shapes themselves touch.
    return scene.state().world->getPairCache()->getNumOverlappingPairs();
}

TEST_F(SceneSimulation, TouchingStaticActorsKeepNoBroadphasePairsWhileABodyAmongThemHasIts)
{
    // Ten overlapping static boxes in a row, one of them a trigger, each reshaped as a loader
    // does: pairs between them would have to be walked whenever any static collider changes.
    const PxShapeFlags triggerFlags = PxShapeFlag::eTRIGGER_SHAPE | PxShapeFlag::eSCENE_QUERY_SHAPE;
    // The boxes sit 1 apart. Growing the half size from 0.5 to 0.75 makes neighbours overlap by
    // 0.5, so pairs would appear if static actors were allowed to form them.
    std::vector<PxRigidStatic*> row;
    for (int i = 0; i < 10; ++i)
    {
        row.push_back(AddStaticBox(PxVec3(float(i), 0.0f, 0.0f), PxVec3(0.5f), i == 0 ? triggerFlags : kDefaultFlags));
        OnlyShape(*row.back())->setGeometry(PxBoxGeometry(PxVec3(0.75f)));
    }
    Step();
    EXPECT_EQ(OverlappingPairsInTheBroadphase(*scene), 0);

    // A body falling into the trigger and onto the next box meets both.
    PxRigidDynamic* body = AddDynamic(PxVec3(0.5f, 1.0f, 0.0f), PxBoxGeometry(PxVec3(0.25f)));
    bool entered = false;
    for (int i = 0; i < 5; ++i)
    {
        events.clear();
        Step();
        for (const PxTriggerPair& pair : events.triggers)
        {
            EXPECT_EQ(pair.otherShape, OnlyShape(*body)) << "no static collider is reported inside the static trigger";
            // Noted over several steps, because the found event arrives only in the step that
            // enters the trigger.
            entered |= pair.triggerShape == OnlyShape(*row[0]);
        }
    }
    EXPECT_TRUE(entered);
    EXPECT_EQ(OverlappingPairsInTheBroadphase(*scene), 2);
}

TEST_F(SceneSimulation, DetachingAShapeWithItsOwnObjectTakesThatObjectOutOfTheWorld)
{
    PxRigidDynamic* body = AddDynamic(PxVec3(0.0f, 2.0f, 0.0f), PxBoxGeometry(PxVec3(0.5f)));
    // A query-only shape is not a part of the body: it has a collision object of its own.
    PxShape* probe = body->createShape(PxBoxGeometry(PxVec3(1.0f)), *material, PxShapeFlag::eSCENE_QUERY_SHAPE);
    ASSERT_NE(probe, nullptr);
    AddStaticBox(PxVec3(0.0f, -0.5f, 0.0f), PxVec3(5.0f, 0.5f, 5.0f));
    Step();
    // The body stays in the scene while the probe leaves it, so only the probe's own object has to
    // go.
    body->detachShape(*probe);
    // Further steps make the world walk its objects again, which is when a leftover one would be
    // used.
    Step(20);
    EXPECT_LT(body->getGlobalPose().p.y, 2.0f) << "the body still falls; the world holds no freed object";
    EXPECT_TRUE(errors.reports.empty());
}
} // namespace
} // namespace physicskit_test

namespace physicskit_test
{
// Two static actors never pair, so a moved static box is paired only against what is not static,
// and it keeps its place in the broadphase's tree: moving every box of a pile stacked in one place
// (content with a collider on every level) costs the pile's size, not its square, and a static box
// moved under a falling body still catches it.
TEST_F(SceneSimulation, MovingAPileOfStaticBoxesAsksAboutPairsLinearInThePile)
{
    // Runs the whole measurement for one pile size and clears its actors away, so that two sizes
    // can be compared in the same scene.
    const auto pairsAskedMovingAPile = [this](int boxes) {
        // A kinematic body where the pile ends up: each moved box still finds it.
        PxRigidDynamic* body = AddDynamic(PxVec3(0.1f, 3.0f, 0.0f), PxBoxGeometry(PxVec3(0.25f)));
        // A kinematic body is not pulled down by gravity, so it stays at y = 3 for the last of the
        // three moves.
        body->setRigidBodyFlag(PxRigidBodyFlag::eKINEMATIC, true);
        std::vector<PxRigidStatic*> pile;
        for (int i = 0; i < boxes; ++i)
            pile.push_back(AddStaticBox(PxVec3(0.0f, 0.0f, 0.0f), PxVec3(0.5f)));
        // Lets the new actors settle into the broadphase before the counters are read, which keeps
        // the cost of adding them out of the result.
        Step();
        const auto& broadphase = static_cast<const physicskit::KitBroadphase&>(*scene->state().broadphase);
        // The counters are running totals, so only the differences from here on belong to the
        // moves.
        const uint64_t movesBefore = broadphase.GetStaticMoveSteps();
        const uint64_t before = scene->state().overlapFilter.pairsAsked;
        for (int move = 1; move <= 3; ++move)
        {
            for (PxRigidStatic* box : pile)
            {
                PxTransform pose = box->getGlobalPose();
                // The pile rises to 1, 2 and then 3. At 3 the boxes cover y from 2.5 to 3.5 and
                // enclose the body, which gives one pair for each box.
                pose.p.y = float(move);
                box->setGlobalPose(pose);
            }
            Step();
        }
        const uint64_t asked = scene->state().overlapFilter.pairsAsked - before;
        const uint64_t moveSteps = broadphase.GetStaticMoveSteps() - movesBefore;
        // Allows four tree steps per box and move: 2400 for 200 boxes. A search through the pile
        // for each box would go far beyond that.
        EXPECT_LE(moveSteps, uint64_t(3 * 4 * boxes)) << boxes << " boxes stacked in one place";
        EXPECT_EQ(OverlappingPairsInTheBroadphase(*scene), boxes) << "the body with each box, no box with another";
        for (PxRigidStatic* box : pile)
        {
            // Taken out of the scene and released, so the next pile size starts without these
            // boxes.
            scene->removeActor(*box);
            box->release();
        }
        scene->removeActor(*body);
        body->release();
        return asked;
    };
    const uint64_t asked = pairsAskedMovingAPile(200);
    const uint64_t askedAtTwice = pairsAskedMovingAPile(400);
    // Linear work doubles with the pile and square work grows fourfold. The limit lies between
    // them at two and a half times, plus 16 to allow for small fixed costs: 1000 pairs asked would
    // permit 2516.
    EXPECT_LE(askedAtTwice, 5 * asked / 2 + 16) << "200 boxes: " << asked << " pairs asked, 400 boxes: " << askedAtTwice;

    // The ground starts at x from 95 to 105, far from the body, so no pair can exist before the
    // move.
    PxRigidStatic* ground = AddStaticBox(PxVec3(100.0f, -0.5f, 0.0f), PxVec3(5.0f, 0.5f, 5.0f));
    PxRigidDynamic* body = AddDynamic(PxVec3(0.0f, 1.0f, 0.0f), PxBoxGeometry(PxVec3(0.25f)));
    Step();
    // Moved after a step, so the broadphase has to find the pair from the static side's change.
    // The top is now at y = 0, and the body's underside at about 0.75 takes roughly 20 of the 60
    // steps to reach it.
    ground->setGlobalPose(PxTransform(PxVec3(0.0f, -0.5f, 0.0f)));
    int found = 0;
    for (int i = 0; i < 60; ++i)
    {
        events.clear();
        Step();
        for (PxPairFlags e : EventsOf(events, OnlyShape(*ground), OnlyShape(*body)))
            found += (e & PxPairFlag::eNOTIFY_TOUCH_FOUND) != 0;
    }
    EXPECT_EQ(found, 1);
    EXPECT_GT(body->getGlobalPose().p.y, 0.0f) << "the body rests on the moved box";
}
} // namespace physicskit_test
