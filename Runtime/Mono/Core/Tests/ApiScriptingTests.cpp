/*
 * Calls static methods of the test script assembly through the scripting backend and checks what
 * they return and log against native state. The fixture puts a delayed-call manager in its slot
 * and adds the scripts; its helpers find a method, invoke it and unwrap the result. Table tests
 * only read back a text of failed cases, while the random, time and coroutine tests change engine
 * state between calls and compare after each step. Managers reach the scripts through global
 * slots, so a slot is given another value before the manager it held is destroyed.
 */
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Math/Random.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/DelayedCalls/DelayedCallManager.h"
#include "Runtime/Core/ObjectModel/Time/TimeManager.h"
#include "Runtime/Mono/Core/Backend/ScriptingArguments.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Tests/ScriptManagerTestSupport.h"
#include "Runtime/Mono/Core/Tests/ScriptingRuntimeFixture.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/Scripting/ScriptsAddedScope.h"
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"

namespace
{
// Coroutines schedule their continuations with the delayed-call manager: without one, every
// coroutine would end in its first step and StartCoroutine would give no handle.
class ApiScripting : public ScriptingBackendTest
{
protected:
    void SetUp() override
    {
        ScriptingBackendTest::SetUp();
        EnsureMessageDispatchTableForScripts(); // engine messages reach the scripts' methods
        // Whatever held the slot is kept, not destroyed, and goes back in TearDown.
        m_PreviousCalls = GetManagerFromSlot(kDelayedCallManagerSlot);
        m_Calls = ObjectCast<DelayedCallManager>(
            CreateObjectOfClass(DelayedCallManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerInSlot(kDelayedCallManagerSlot, m_Calls);
        m_Scripts = std::make_unique<ScriptsAddedScope>();
    }
    void TearDown() override
    {
        // The slot gets its previous manager back first, so that it never points at a destroyed
        // object.
        SetManagerInSlot(kDelayedCallManagerSlot, m_PreviousCalls);
        DestroyObject(m_Calls);
        m_Scripts.reset();
    }

    // Invokes the static OrlenTests.Api.<className>::<method>; a throw fails the test.
    static ScriptingObjectPtr CallApi(const char* className, const char* method, ScriptingArguments& arguments)
    {
        ScriptingClassPtr klass = GetScriptingClassFromName(GetTestScriptImage(), "OrlenTests.Api", className);
        EXPECT_NE(klass, nullptr) << className;
        // A class that was not found gives an empty method, so a wrong class name and a wrong
        // method name both leave through the IsNull check below. The checks are EXPECT, not
        // ASSERT, because an ASSERT needs a function returning void.
        ScriptingMethod found = klass != nullptr ? FindScriptingMethod(klass, method, arguments.argumentCount) : ScriptingMethod{};
        EXPECT_FALSE(found.IsNull()) << className << "::" << method;
        if (found.IsNull())
            return nullptr;
        ScriptingExceptionPtr thrown = nullptr;
        ScriptingObjectPtr result = InvokeScriptingMethodNoConvert(found, nullptr, arguments, &thrown);
        // The streamed text is evaluated only when the check fails, so the exception's message is
        // asked for only when there is an exception.
        EXPECT_EQ(thrown, nullptr) << className << "::" << method << " threw " << GetScriptingExceptionMessage(thrown);
        return result;
    }
    static ScriptingObjectPtr CallApi(const char* className, const char* method)
    {
        ScriptingArguments none;
        return CallApi(className, method, none);
    }
    // A table of cases: the text of its failed cases, empty when all held.
    static std::string RunCases(const char* className, const char* method)
    {
        ScriptingObjectPtr report = CallApi(className, method);
        // The callers expect an empty text, so a missing report must not read as empty: "no
        // report" makes the table fail.
        return report != nullptr ? ScriptingStringToUtf8(static_cast<ScriptingStringPtr>(report)) : std::string("no report");
    }
    static float CallFloat(const char* method)
    {
        ScriptingObjectPtr boxed = CallApi("BehaviourCases", method);
        // Random draws lie between 0 and 1, so the -1 of a missing result cannot match one.
        return boxed != nullptr ? UnboxFloat(boxed) : -1.0f;
    }

    // Owned by the fixture through TearDown's DestroyObject, unlike m_PreviousCalls, which is only
    // borrowed and may be null.
    DelayedCallManager* m_Calls = nullptr;
    std::unique_ptr<ScriptsAddedScope> m_Scripts;
    GameManager* m_PreviousCalls = nullptr;
};

// One scripted table and the exact log it must leave. An empty `logged` is a check too: the table
// must log nothing.
struct CaseTable
{
    const char* className;
    const char* method;
    // The messages the table logs, in order.
    std::vector<std::string> logged;
};

TEST_F(ApiScripting, ObjectsComponentsTransformsBehavioursAndAttributes)
{
    // Messages are compared whole and in order, so wording and repeats both count: the three equal
    // lines of RefusalsInOrderDuringDeactivation stand for three separate refusals.
    const std::vector<CaseTable> tables = {
        {"ObjectCases", "NamesTextsAndCreation", {}},
        {"ObjectCases", "DestroyedWrappersActAsNull", {}},
        {"ObjectCases", "FindingObjectsOfType",
         {"FindAllObjectsOfType: The type has to be derived from OrlenEngine.Object. Type is String.",
          "AddComponent asking for \"String\" which is not a Orlen engine type."}},
        {"ObjectCases", "LayersAndActivity", {"A game object can only be in one layer. The layer needs to be in the range [0...31]"}},
        {"ObjectCases", "ComponentQueries", {}},
        {"ObjectCases", "ConstructorWithComponentTypes", {}},
        {"TransformCases", "PosesAndDirections", {}},
        {"TransformCases", "Rotations", {}},
        {"TransformCases", "HierarchyAndChildren", {}},
        {"ReparentCases", "RefusalsInOrderDuringDeactivation",
         {"Cannot change GameObject hierarchy while activating or deactivating the parent.",
          "Cannot change GameObject hierarchy while activating or deactivating the parent.",
          "Cannot change GameObject hierarchy while activating or deactivating the parent."}},
        {"ReparentCases", "DestructionAndActivation",
         {"Cannot change GameObject hierarchy while activating or deactivating the parent."}},
        {"BehaviourCases", "EnabledAndCoroutineEntries", {}},
        {"BehaviourCases", "RangesStayInsideTheirBounds", {}},
        {"AttributeCases", "DataAndEquality", {}},
        {"SmallTypeCases", "DelegatesAndStacks", {}},
        {"RectTransformCases", "OffsetsInsetsAndAxisSizes", {}},
        {"RectTransformCases", "SettersIgnoreTinyChangesAndTellTheDeepestFirst", {}},
        {"RectTransformCases", "CornersNeedFourDrivenPropertiesAreReappliedAndParentWarns",
         {"Calling GetWorldCorners with an array that is null or has less than 4 elements.",
          "Parent of RectTransform is being set with parent property. Consider using the SetParent method instead, with the "
          "worldPositionStays argument set to false. This will retain local orientation and scale rather than world orientation and "
          "scale, which can prevent common UI scaling issues."}},
        {"PersistentEventCases", "ListenersRunAfterStoredCallsAndChangesTakeEffectNextTime", {}},
        {"PersistentEventCases", "StoredCallsBindByModeStateAndType", {}},
        {"PersistentEventCases", "CallsCheckTheirArgumentsAndTargets", {}},
    };
    for (const CaseTable& table : tables)
    {
        // A new capture for each table keeps one table's messages out of the next one's
        // comparison. RunCases has to come before Messages(), which reads what the run logged.
        // Both checks are EXPECT, so a failed table does not stop the ones after it.
        LogCapture capture;
        EXPECT_EQ(RunCases(table.className, table.method), "") << table.className << "." << table.method;
        EXPECT_EQ(capture.Messages(), table.logged) << table.className << "." << table.method << "\n" << capture.Console();
    }
}

// An independent xorshift128 with the seeding rule, to check the scripts' draws against.
struct ReferenceRandom
{
    uint32_t x, y, z, w;

    explicit ReferenceRandom(uint32_t seed)
    {
        // Each word is derived from the one before, in wrapping 32-bit arithmetic. The added 1
        // matters for seed 0: x is 0 but y is 1 and z is 1812433254, so the state is never all
        // zero, which xorshift could not leave.
        x = seed;
        y = x * 1812433253u + 1u;
        z = y * 1812433253u + 1u;
        w = z * 1812433253u + 1u;
    }
    float Next()
    {
        // The words move down one place and only the new w is given out. With x = 1, t is 1 ^ 2048
        // = 2049, and t ^ (t >> 8) is 2049 ^ 8 = 2057, which is then mixed into w.
        const uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        // The low 23 bits, 0 to 8388607, are scaled to 0 to 1 with both ends included. The tests
        // compare floats exactly, so the arithmetic here must round as the engine's does.
        return static_cast<float>(w & 0x7FFFFFu) * (1.0f / 8388607.0f);
    }
};

TEST_F(ApiScripting, RandomDrawsFollowTheSeededXorshiftAndRangesTakeEitherOrder)
{
    // A copy, since the seeding below writes to the global state itself; the last line of the test
    // assigns it back for whatever draws next.
    const RandomState saved = GetGlobalRandomState();
    for (uint32_t seed : {0u, 1u, 1700000000u, 0xFFFFFFFFu})
    {
        SeedRandomState(GetGlobalRandomState(), seed);
        ReferenceRandom reference(seed);
        for (int i = 0; i < 40; ++i)
        {
            // One reference draw is taken per round, and the script call of that round must take
            // exactly one as well. A RandomRange that drew twice, or not at all, would put every
            // later round of the seed out of step.
            const float f = reference.Next();
            if (i % 2 == 0)
            {
                EXPECT_EQ(CallFloat("RandomValue"), f) << "seed " << seed << " draw " << i;
                continue;
            }
            // The first bound is the larger on purpose: the range has to accept its bounds in
            // falling order.
            float bounds[2] = {10.0f, -4.0f};
            ScriptingArguments arguments;
            arguments.AddFloat(bounds[0]);
            arguments.AddFloat(bounds[1]);
            ScriptingObjectPtr boxed = CallApi("BehaviourCases", "RandomRange", arguments);
            ASSERT_NE(boxed, nullptr);
            // The draw weights the first bound and its remainder the second: f = 0.25 gives 10 *
            // 0.25 + -4 * 0.75 = -0.5.
            EXPECT_EQ(UnboxFloat(boxed), bounds[0] * f + bounds[1] * (1.0f - f)) << "seed " << seed << " draw " << i;
        }
    }
    // A raw value of 0 gives the second bound, 0x7FFFFF the first: both ends are inclusive.
    EXPECT_EQ(RandomBitsToFloat01(0), 0.0f);
    EXPECT_EQ(RandomBitsToFloat01(0x7FFFFFu), 1.0f);
    GetGlobalRandomState() = saved;
}

// Time stands still until a test adds to `seconds`, so frame lengths are chosen by the test and
// not measured.
class SteppedApiClock final : public IRealtimeClock
{
public:
    double GetTimeSinceStartup() override { return seconds; }
    double seconds = 50.0;
};

// A time manager in its slot for the scripts to read, on a clock the test steps; out of the slot
// and destroyed with the scope.
struct SteppedTimeManager
{
    explicit SteppedTimeManager(bool firstFrameAfterReset)
        : time(ObjectCast<TimeManager>(CreateObjectOfClass(TimeManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault)))
    {
        if (time == nullptr)
            return;
        SetManagerInSlot(kTimeManagerSlot, time);
        time->Reset();
        // The stepped clock goes in before ResetTime, so that nothing from there on depends on the
        // real clock.
        time->SetRealtimeClock(&clock);
        time->ResetTime(firstFrameAfterReset);
    }
    ~SteppedTimeManager()
    {
        // Without a manager the constructor left the slot alone, so there is nothing to undo.
        // Tests check `time` themselves before using it.
        if (time == nullptr)
            return;
        SetManagerInSlot(kTimeManagerSlot, nullptr);
        DestroyObject(time);
    }
    // The manager is given this member's address. The destructor's body destroys the manager while
    // the clock still exists, since members end only after the body.
    SteppedApiClock clock;
    TimeManager* time;
};

TEST_F(ApiScripting, TimeReadsTheActiveClockAndTheFixedStepInsideIt)
{
    // This has to come before SteppedTimeManager fills the slot: it checks both that the test
    // starts without a time manager and what scripts read then.
    EXPECT_EQ(GetTimeManagerPtr(), nullptr);
    EXPECT_EQ(CallFloat("DeltaTime"), 0.0f) << "no time manager reads as 0";

    SteppedTimeManager stepped(false);
    TimeManager* time = stepped.time;
    ASSERT_NE(time, nullptr);
    SteppedApiClock& clock = stepped.clock;
    for (int frame = 0; frame < 3; ++frame)
    {
        clock.seconds += 0.05;
        time->Update();
    }
    EXPECT_EQ(CallFloat("DeltaTime"), time->GetDeltaTime());
    EXPECT_EQ(CallFloat("UnscaledTime"), static_cast<float>(time->GetFrameRealtimeSinceStartup()));
    // The clock adds 0.05 to 50 in binary floating point, so the difference between two frames is
    // only close to 0.05 and needs a tolerance. The comparisons above use the manager's own values
    // and can be exact.
    EXPECT_NEAR(CallFloat("UnscaledDeltaTime"), 0.05f, 1e-6f);
    ScriptingObjectPtr frames = CallApi("BehaviourCases", "FrameCount");
    ASSERT_NE(frames, nullptr);
    EXPECT_EQ(UnboxInt(frames), time->GetFrameCount());
    EXPECT_GT(time->GetFrameCount(), 0);

    int fixedSteps = 0;
    // Each true return leaves the manager inside a fixed step, where scripts must read the step's
    // length as their delta. The false that ends the loop also ends that state, which the last
    // check relies on: frames are 0.05 long, not 0.02.
    while (time->StepFixedTime())
    {
        EXPECT_EQ(CallFloat("DeltaTime"), 0.02f) << "inside a fixed step";
        ++fixedSteps;
    }
    EXPECT_GT(fixedSteps, 0);
    EXPECT_NE(CallFloat("DeltaTime"), 0.02f) << "the frame delta again after the fixed steps";
}

TEST_F(ApiScripting, ATimeScaleAScriptSetsPastEitherLimitIsClampedWithOneMessageAndFramesEnd)
{
    SteppedTimeManager stepped(true);
    TimeManager* time = stepped.time;
    ASSERT_NE(time, nullptr);
    SteppedApiClock& clock = stepped.clock;
    // One capture spans all rows, because the test is about how often a message appears: 1e30 is
    // reported once though it is set twice, and the later 1e10 and -1 add nothing.
    LogCapture capture;
    struct Row
    {
        float set;
        float read;
    };
    // A script that sets its scale every frame; the first past each limit is said once.
    const Row rows[] = {{10.0f, 10.0f}, {1e30f, 100.0f}, {1e30f, 100.0f}, {1e10f, 100.0f}, {100.0f, 100.0f},
                        {-5.0f, 0.0f},  {-1.0f, 0.0f},   {-100.0f, 0.0f}, {0.0f, 0.0f},   {2.0f, 2.0f}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.set);
        ScriptingArguments arguments;
        arguments.AddFloat(row.set);
        ScriptingObjectPtr taken = CallApi("BehaviourCases", "SetTimeScale", arguments);
        ASSERT_NE(taken, nullptr);
        EXPECT_EQ(UnboxFloat(taken), row.read);
        EXPECT_EQ(time->GetTimeScale(), row.read);
        // Both values are taken after the scale is set but before the update, so the checks below
        // see the effect of this one frame.
        const int frameCount = time->GetFrameCount();
        const double gameTime = time->GetDynamicTimeHolder().curFrameTime;
        clock.seconds += 1.0;
        time->Update();
        EXPECT_EQ(time->GetFrameCount(), frameCount + 1);
        // Equality is allowed because a scale of 0 holds game time still.
        EXPECT_GE(time->GetDynamicTimeHolder().curFrameTime, gameTime) << "game time never runs backwards";
        int steps = 0;
        // The count may reach one more than the maximum and no further. That is enough to fail the
        // check below, and a manager that never stops stepping cannot hang the test.
        while (steps <= TimeManager::kMaximumFixedStepsPerFrame && time->StepFixedTime())
            ++steps;
        EXPECT_LE(steps, TimeManager::kMaximumFixedStepsPerFrame);
    }
    EXPECT_EQ(capture.Messages(),
              (std::vector<std::string>{"Time scale 1e+30 is past the limit of 100; it is clamped to 100 (later ones past the limit are "
                                        "clamped without a message).",
                                        "Time scale -5 is below 0; it is clamped to 0 (later ones below 0 are clamped without a message)."}));
}

TEST_F(ApiScripting, CoroutinesStartedByScriptsStepOncePerFrameUntilTheyEndOrAreStopped)
{
    auto* time = ObjectCast<TimeManager>(CreateObjectOfClass(TimeManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_NE(time, nullptr);
    SetManagerInSlot(kTimeManagerSlot, time);
    int frameCount = 0;
    // The frame pass of the delayed calls, where a yielded null resumes.
    auto frame = [&] {
        // The count rises before the passes run, because a coroutine resumes only in a frame later
        // than the one it yielded in.
        time->SetFrameCount(++frameCount);
        m_Calls->Update(DelayedCallManager::kRunFrameStart);
        m_Calls->Update(DelayedCallManager::kRunUpdate);
    };
    auto steps = [] {
        ScriptingObjectPtr boxed = CallApi("CoroutineCases", "Steps");
        return boxed != nullptr ? UnboxInt(boxed) : -1;
    };
    {
        // The capture covers only the start of the coroutines, including the one refused on an
        // inactive object.
        LogCapture capture;
        EXPECT_EQ(RunCases("CoroutineCases", "Start"), "");
        EXPECT_EQ(capture.Messages(),
                  std::vector<std::string>{"Coroutine couldn't be started because the the game object 'Asleep' is inactive!"});
    }
    EXPECT_EQ(steps(), 103) << "three first steps and the one that ended at once";
    // Not in the frame of the yield: the coroutines went in with this frame's count.
    m_Calls->Update(DelayedCallManager::kRunUpdate);
    EXPECT_EQ(steps(), 103);
    frame();
    EXPECT_EQ(steps(), 106) << "each of the three took its second step";
    // Every step from here on adds 1: three running coroutines took 103 to 106, and with all but
    // one stopped the next frame gives 107.
    CallApi("CoroutineCases", "Stop");
    frame();
    EXPECT_EQ(steps(), 107) << "only the one that was not stopped took its last step";
    // One frame more than needed shows that no continuation is left waiting.
    frame();
    EXPECT_EQ(steps(), 107) << "every coroutine has ended";
    // The scripts clean up while the time manager is still in its slot; only then is the slot
    // emptied and the manager destroyed.
    CallApi("CoroutineCases", "End");
    SetManagerInSlot(kTimeManagerSlot, nullptr);
    DestroyObject(time);
}
} // namespace
