/*
 * Tests script behaviours from creation to destruction: life-cycle callbacks, coroutines, messages
 * and the script-object services. Test scripts append a word to a managed log at each callback,
 * and TakeLog returns the words joined by bars and empties the log, so each expectation covers
 * what happened since the previous TakeLog. Time moves only when a test calls Frame or runs a
 * delayed-call pass by hand, which makes the resume points of coroutines exact. Objects made
 * through MakeGameObject are destroyed in TearDown.
 */
#include <gtest/gtest.h>
#include <string>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/DelayedCalls/DelayedCallManager.h"
#include "Runtime/Core/ObjectModel/GameObjects/BehaviourManager.h"
#include "Runtime/Core/ObjectModel/GameObjects/ComponentRules.h"
#include "Runtime/Core/ObjectModel/GameObjects/Destruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/ObjectCreation.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDefinition.h"
#include "Runtime/Core/ObjectModel/Time/TimeManager.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Mono/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Bindings/ScriptingWrapper.h"
#include "Runtime/Mono/MonoBehaviour/Coroutine.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/MonoBehaviour/SendMessage.h"
#include "Runtime/Mono/ScriptObjects/ScriptObjectServices.h"
#include "Runtime/Mono/Tests/ScriptManagerTestSupport.h"
#include "Runtime/Mono/Tests/ScriptingRuntimeFixture.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
// Stands in for the player loop: the time manager's clocks and the delayed-call passes 4, 1, 2, 32
// around the behaviour managers, as one frame runs them.
class BehaviourLifeCycleTest : public ScriptingBackendTest
{
protected:
    void SetUp() override
    {
        ScriptingBackendTest::SetUp();
        EnsureMessageDispatchTableForScripts();
        // The managers in the slots are remembered so that TearDown can put them back after the
        // test has run on its own pair.
        m_PreviousTime = GetManagerFromSlot(kTimeManagerSlot);
        m_PreviousCalls = GetManagerFromSlot(kDelayedCallManagerSlot);
        m_Time = ObjectCast<TimeManager>(CreateObjectOfClass(TimeManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Calls = ObjectCast<DelayedCallManager>(
            CreateObjectOfClass(DelayedCallManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerInSlot(kTimeManagerSlot, m_Time);
        SetManagerInSlot(kDelayedCallManagerSlot, m_Calls);
        // Drops whatever earlier activity logged, so the first TakeLog of a test reports that test
        // alone.
        TakeLog();
    }

    void TearDown() override
    {
        // IDs are kept instead of pointers because a test may already have destroyed the object,
        // directly or together with its parent; the lookup then gives null and the entry is
        // skipped.
        for (int instanceID : m_Made)
        {
            if (Object* object = FindInstanceIDInMap(instanceID))
                DestroyObjectImmediate(object, true);
        }
        DestroyObject(m_Calls);
        DestroyObject(m_Time);
        SetManagerInSlot(kTimeManagerSlot, m_PreviousTime);
        SetManagerInSlot(kDelayedCallManagerSlot, m_PreviousCalls);
        // Destroying the objects above runs script callbacks that log, so the log is emptied once
        // more.
        TakeLog();
    }

    GameObject& MakeGameObject(bool active = true)
    {
        GameObject* gameObject = CreateGameObjectWithHideFlags("Hero", active, 0, "Transform", nullptr);
        m_Made.push_back(gameObject->GetInstanceID());
        return *gameObject;
    }

    MonoBehaviour* AddScript(GameObject& gameObject, const char* className)
    {
        // The cast relies on the class requested being kClassMonoBehaviour. The error text is not
        // looked at; tests that need the behaviour assert that the result is not null.
        LabelledString error;
        return static_cast<MonoBehaviour*>(
            AddComponentWithRequirements(gameObject, kClassMonoBehaviour, TestClass(className), &error));
    }

    // One frame: time advances by `delta`, then the passes in player-loop order.
    void Frame(double delta = 0.02)
    {
        // The clock starts at 1.0, so with the default delta the first frame runs at 1.02 with
        // frame count 1. Count and time are set before any pass, since waiting coroutines are
        // judged against them.
        m_FrameTime += delta;
        m_Time->SetFrameCount(++m_FrameCount);
        m_Time->SetFrameTime(m_FrameTime);
        m_Calls->Update(DelayedCallManager::kRunFrameStart);
        // Each frame holds exactly one fixed step, at the same time as the frame itself. The
        // inside-step flag covers both the fixed behaviours and the fixed-step pass of delayed
        // calls.
        m_Time->SetFixedTime(m_FrameTime);
        m_Time->SetInsideFixedStep(true);
        GetFixedBehaviourManager().Update();
        m_Calls->Update(DelayedCallManager::kRunFixedStep);
        m_Time->SetInsideFixedStep(false);
        GetBehaviourManager().Update();
        m_Calls->Update(DelayedCallManager::kRunUpdate);
        GetLateBehaviourManager().Update();
        m_Calls->Update(DelayedCallManager::kRunEndOfFrame);
    }

    // Returns the words logged since the last call and clears them, so calling it without using
    // the result is a way to reset the log.
    static std::string TakeLog() { return CallStaticForUtf8("BehaviourLog", "Take"); }

    // Calls an instance method of the behaviour's script with the arguments.
    static ScriptingObjectPtr CallOn(MonoBehaviour& behaviour, const char* method, ScriptingArguments arguments = {})
    {
        // The argument count is part of the lookup, so a method is found only with as many
        // parameters as were passed.
        ScriptingMethod found = FindScriptingMethod(behaviour.GetClass(), method, arguments.argumentCount);
        EXPECT_FALSE(found.IsNull()) << method;
        // EXPECT records the failure but carries on, and ASSERT cannot be used in a function that
        // returns a value, so the null method is caught here before it is invoked.
        if (found.IsNull())
            return nullptr;
        ScriptingExceptionPtr exception = nullptr;
        ScriptingObjectPtr result = InvokeScriptingMethod(found, behaviour.GetInstance(), arguments, &exception, 0);
        // A coroutine that throws in its first step does not end up here; StartThrowing passes
        // this check and its error is looked for in the log.
        EXPECT_EQ(exception, nullptr) << method;
        return result;
    }

    static ScriptingArguments StringArgument(const char* text)
    {
        ScriptingArguments arguments;
        arguments.AddString(text);
        return arguments;
    }

    TimeManager* m_Time = nullptr;
    DelayedCallManager* m_Calls = nullptr;
    GameManager* m_PreviousTime = nullptr;
    GameManager* m_PreviousCalls = nullptr;
    // Instance IDs of the objects from MakeGameObject, in creation order.
    std::vector<int> m_Made;
    double m_FrameTime = 1.0;
    int m_FrameCount = 0;
};

// --- Life cycle ---------------------------------------------------------------------------------

TEST_F(BehaviourLifeCycleTest, AddedToAnActiveObjectItAwakesEnablesAndStartsBeforeItsFirstUpdate)
{
    GameObject& hero = MakeGameObject();
    MonoBehaviour* behaviour = AddScript(hero, "LifeCycleScript");
    ASSERT_NE(behaviour, nullptr);
    ASSERT_NE(behaviour->GetInstance(), nullptr);
    // Awake and OnEnable run inside AddScript, before any frame; Start waits for the first frame
    // and comes ahead of even FixedUpdate.
    EXPECT_EQ(TakeLog(), "Awake|OnEnable");
    Frame();
    EXPECT_EQ(TakeLog(), "Start|FixedUpdate|Update|LateUpdate");
    Frame();
    EXPECT_EQ(TakeLog(), "FixedUpdate|Update|LateUpdate");

    hero.SetActive(false);
    EXPECT_EQ(TakeLog(), "OnDisable");
    hero.SetActive(true);
    EXPECT_EQ(TakeLog(), "OnEnable") << "Awake and Start run once per instance";
    // Destroying an active object disables its behaviour first, so OnDisable comes before
    // OnDestroy.
    DestroyObjectImmediate(&hero, false);
    EXPECT_EQ(TakeLog(), "OnDisable|OnDestroy");
}

TEST_F(BehaviourLifeCycleTest, ADisabledBehaviourAwakesButEnablesAndStartsOnlyWhenEnabled)
{
    GameObject& hero = MakeGameObject(false);
    MonoBehaviour* behaviour = AddScript(hero, "LifeCycleScript");
    ASSERT_NE(behaviour, nullptr);
    EXPECT_EQ(TakeLog(), "") << "nothing on an inactive object";
    // Disabled while the object is still inactive, so that activation finds it disabled and runs
    // Awake alone.
    behaviour->SetEnabled(false);
    hero.SetActive(true);
    EXPECT_EQ(TakeLog(), "Awake");
    Frame();
    EXPECT_EQ(TakeLog(), "");
    behaviour->SetEnabled(true);
    EXPECT_EQ(TakeLog(), "OnEnable");
    // Start was held back until the behaviour was enabled, and it still precedes the first
    // FixedUpdate.
    Frame();
    EXPECT_EQ(TakeLog(), "Start|FixedUpdate|Update|LateUpdate");
}

TEST_F(BehaviourLifeCycleTest, DisablingBeforeStartAndEnablingLaterStartsExactlyOnce)
{
    GameObject& hero = MakeGameObject();
    MonoBehaviour* behaviour = AddScript(hero, "LifeCycleScript");
    behaviour->SetEnabled(false);
    // This frame adds nothing to the log: the behaviour was disabled before its Start could run.
    Frame();
    behaviour->SetEnabled(true);
    Frame();
    Frame();
    // The log is read once at the end, so the single Start among two frames of updates shows that
    // the second enabling did not queue another.
    EXPECT_EQ(TakeLog(), "Awake|OnEnable|OnDisable|OnEnable|Start|FixedUpdate|Update|LateUpdate|FixedUpdate|Update|LateUpdate");
}

TEST_F(BehaviourLifeCycleTest, AnAwakeThatThrowsDisablesTheBehaviourAndCancelsItsStart)
{
    // Opened before the script is added, because Awake throws inside AddScript.
    LogCapture capture;
    GameObject& hero = MakeGameObject();
    MonoBehaviour* behaviour = AddScript(hero, "ThrowingAwakeScript");
    ASSERT_NE(behaviour, nullptr);
    EXPECT_FALSE(behaviour->GetEnabled());
    Frame();
    // OnEnable is missing, and the frame adds no Start or Update. OnDisable still runs, as the
    // behaviour is switched off after the failed Awake.
    EXPECT_EQ(TakeLog(), "Awake|OnDisable");
    EXPECT_EQ(capture.CountContaining("awake failed"), 1);
}

TEST_F(BehaviourLifeCycleTest, ABehaviourThatDestroysItselfInAwakeIsNotEnabled)
{
    GameObject& hero = MakeGameObject();
    MonoBehaviour* behaviour = AddScript(hero, "SelfDestroyingAwakeScript");
    // The ID is taken now because the frame below destroys the behaviour, after which the pointer
    // may no longer be used.
    const int instanceID = behaviour != nullptr ? behaviour->GetInstanceID() : 0;
    EXPECT_EQ(TakeLog(), "Awake") << "disabled at once by the destroy request";
    Frame();
    EXPECT_EQ(FindInstanceIDInMap(instanceID), nullptr);
    // The request made in Awake is carried out during the next frame, so OnDestroy is logged there
    // and not with Awake.
    EXPECT_EQ(TakeLog(), "OnDestroy");
}

TEST_F(BehaviourLifeCycleTest, MissingAndUninstantiableScriptsAreReported)
{
    LogCapture capture;
    GameObject& hero = MakeGameObject();
    auto* missing = static_cast<MonoBehaviour*>(AddSingleComponent(hero, kClassMonoBehaviour, nullptr, nullptr));
    ASSERT_NE(missing, nullptr);
    // Script ID 0 stands for no script: the component stays, without an instance, and the log gets
    // one message.
    missing->SetScript(0);
    EXPECT_EQ(capture.Count("The referenced script on this Behaviour is missing!"), 1);
    EXPECT_EQ(missing->GetInstance(), nullptr);

    // A class that cannot be instantiated is bound without instance, after its warning.
    MonoBehaviour* abstractOne = AddScript(hero, "AbstractScript");
    ASSERT_NE(abstractOne, nullptr);
    EXPECT_EQ(abstractOne->GetInstance(), nullptr);
    EXPECT_EQ(capture.CountContaining("AbstractScript"), 1);
    Frame();
    // Neither behaviour has an instance, so a whole frame passes without a callback.
    EXPECT_EQ(TakeLog(), "");
}

TEST_F(BehaviourLifeCycleTest, SettingTheSameScriptKeepsTheInstance)
{
    GameObject& hero = MakeGameObject();
    MonoBehaviour* behaviour = AddScript(hero, "LifeCycleScript");
    ScriptingObjectPtr instance = behaviour->GetInstance();
    // Compared by object identity: a rebuilt instance would have lost the field values of the old
    // one.
    behaviour->SetScript(behaviour->GetScriptInstanceID());
    EXPECT_EQ(behaviour->GetInstance(), instance);
}

// --- Coroutines ---------------------------------------------------------------------------------

TEST_F(BehaviourLifeCycleTest, YieldNullResumesInTheNextFramesUpdatePass)
{
    GameObject& hero = MakeGameObject();
    MonoBehaviour* behaviour = AddScript(hero, "CoroutineScript");
    CallOn(*behaviour, "StartNamed", StringArgument("a"));
    // The coroutine runs to its first yield inside the starting call, so step 0 is logged before
    // any frame.
    EXPECT_EQ(TakeLog(), "a:0");
    Frame();
    EXPECT_EQ(TakeLog(), "a:1");
    Frame();
    EXPECT_EQ(TakeLog(), "a:2");
    // The third frame resumes after the last yield and finds the end, which logs nothing and
    // removes the coroutine from the behaviour's list.
    Frame();
    EXPECT_EQ(TakeLog(), "");
    EXPECT_EQ(behaviour->GetFirstCoroutine(), nullptr);
}

TEST_F(BehaviourLifeCycleTest, WaitForSecondsResumesOnceTheFrameClockPassedTheDelay)
{
    GameObject& hero = MakeGameObject();
    MonoBehaviour* behaviour = AddScript(hero, "CoroutineScript");
    // Moves the clock to 1.02. A wait of 0.05 started now is due at about 1.07, so the frames at
    // 1.04 and 1.06 must stay silent and the one at 1.08 resumes it.
    Frame();
    ScriptingArguments seconds;
    seconds.AddFloat(0.05f);
    CallOn(*behaviour, "StartSeconds", seconds);
    EXPECT_EQ(TakeLog(), "wait");
    Frame(0.02);
    Frame(0.02);
    EXPECT_EQ(TakeLog(), "");
    Frame(0.02);
    EXPECT_EQ(TakeLog(), "waited");

    ScriptingArguments none;
    none.AddFloat(0.0f);
    CallOn(*behaviour, "StartSeconds", none);
    // Runs the update pass without advancing the frame count or the clock, so the wait must not
    // end although its delay is already over.
    m_Calls->Update(DelayedCallManager::kRunUpdate);
    EXPECT_EQ(TakeLog(), "wait") << "a wait of 0 seconds ends in a later frame";
    Frame();
    EXPECT_EQ(TakeLog(), "waited");
}

TEST_F(BehaviourLifeCycleTest, FixedStepAndEndOfFrameWaitsResumeInTheirPasses)
{
    GameObject& hero = MakeGameObject();
    MonoBehaviour* behaviour = AddScript(hero, "CoroutineScript");
    CallOn(*behaviour, "StartFixedAndEnd");
    // The passes are run by hand, each wrong one before the right one: the update pass must resume
    // neither the fixed-step wait nor the end-of-frame wait.
    m_Calls->Update(DelayedCallManager::kRunUpdate);
    EXPECT_EQ(TakeLog(), "");
    m_Calls->Update(DelayedCallManager::kRunFixedStep);
    EXPECT_EQ(TakeLog(), "fixed");
    m_Calls->Update(DelayedCallManager::kRunUpdate);
    EXPECT_EQ(TakeLog(), "");
    m_Calls->Update(DelayedCallManager::kRunEndOfFrame);
    EXPECT_EQ(TakeLog(), "end");
}

TEST_F(BehaviourLifeCycleTest, ACoroutineThatEndsInItsFirstStepGivesNoHandle)
{
    GameObject& hero = MakeGameObject();
    MonoBehaviour* behaviour = AddScript(hero, "CoroutineScript");
    LogCapture capture;
    // The script method itself returns whether it was given no handle, so true is the expected
    // answer for both the finishing and the throwing coroutine.
    EXPECT_TRUE(UnboxBool(CallOn(*behaviour, "StartFinishing")));
    EXPECT_TRUE(UnboxBool(CallOn(*behaviour, "StartThrowing")));
    EXPECT_EQ(capture.CountContaining("coroutine failed"), 1);
    // Neither coroutine may stay in the behaviour's list once its first step has ended it.
    EXPECT_EQ(behaviour->GetFirstCoroutine(), nullptr);
}

TEST_F(BehaviourLifeCycleTest, AWaiterResumesInsideTheAwaitedCoroutinesLastStepAndASecondWaiterIsRefused)
{
    GameObject& hero = MakeGameObject();
    MonoBehaviour* behaviour = AddScript(hero, "CoroutineScript");
    ScriptingArguments normal;
    normal.AddBoolean(false);
    CallOn(*behaviour, "StartAwaited", normal);
    // The refusal is logged when the second waiter yields the coroutine that already has one, so
    // the capture is opened before both waiters start.
    LogCapture capture;
    CallOn(*behaviour, "StartWaiter", StringArgument("first"));
    CallOn(*behaviour, "StartWaiter", StringArgument("second"));
    EXPECT_EQ(capture.Count("Another coroutine is already waiting for this coroutine!\nCurrently only one coroutine can "
                            "wait for another coroutine!"),
              1);
    // The refused waiter still runs up to its yield; it is stopped only because of what it
    // yielded.
    EXPECT_EQ(TakeLog(), "awaited:0|first:waits|second:waits");
    Frame();
    Frame();
    // The awaited coroutine takes its last step in the second frame, and the first waiter resumes
    // in that same frame, right after it.
    EXPECT_EQ(TakeLog(), "awaited:1|awaited:2|first:resumed");
    Frame();
    EXPECT_EQ(TakeLog(), "") << "the refused waiter ended";
}

TEST_F(BehaviourLifeCycleTest, AWaiterOfAThrowingCoroutineNeverResumes)
{
    GameObject& hero = MakeGameObject();
    MonoBehaviour* behaviour = AddScript(hero, "CoroutineScript");
    ScriptingArguments throwing;
    throwing.AddBoolean(true);
    LogCapture capture;
    CallOn(*behaviour, "StartAwaited", throwing);
    CallOn(*behaviour, "StartWaiter", StringArgument("w"));
    // The awaited coroutine fails at its next step. The waiter depends on that coroutine finishing
    // normally, so the second frame shows that it is not resumed late either.
    Frame();
    Frame();
    EXPECT_EQ(TakeLog(), "w:waits");
    EXPECT_EQ(capture.CountContaining("coroutine failed"), 1);
}

TEST_F(BehaviourLifeCycleTest, YieldingAStoppedCoroutineContinuesWithinTheSameStep)
{
    GameObject& hero = MakeGameObject();
    MonoBehaviour* behaviour = AddScript(hero, "CoroutineScript");
    CallOn(*behaviour, "StartWaiterOnFinished");
    // No frame is run here: yielding a coroutine that is already over does not suspend, so "after"
    // follows "before" within the starting call.
    EXPECT_EQ(TakeLog(), "inner:0|before|after");
}

TEST_F(BehaviourLifeCycleTest, DisablingKeepsCoroutinesRunningAndDeactivatingStopsThem)
{
    GameObject& hero = MakeGameObject();
    MonoBehaviour* behaviour = AddScript(hero, "CoroutineScript");
    CallOn(*behaviour, "StartNamed", StringArgument("a"));
    // Disabling the behaviour does not touch its coroutines, so the frame below still logs a:1.
    behaviour->SetEnabled(false);
    Frame();
    EXPECT_EQ(TakeLog(), "a:0|a:1");
    behaviour->SetEnabled(true);
    // Deactivating the object ends the coroutine before its step 2. Activating it again does not
    // bring it back, and the two frames stay silent.
    hero.SetActive(false);
    hero.SetActive(true);
    Frame();
    Frame();
    EXPECT_EQ(TakeLog(), "") << "not restarted by activation";
    EXPECT_EQ(behaviour->GetFirstCoroutine(), nullptr);

    hero.SetActive(false);
    LogCapture capture;
    // Starting on an inactive object is refused with a message and without an exception, since
    // CallOn expects none.
    CallOn(*behaviour, "StartNamed", StringArgument("b"));
    EXPECT_EQ(capture.Count("Coroutine couldn't be started because the the game object 'Hero' is inactive!"), 1);
}

TEST_F(BehaviourLifeCycleTest, StopCoroutineByEnumeratorEndsIt)
{
    GameObject& hero = MakeGameObject();
    MonoBehaviour* behaviour = AddScript(hero, "CoroutineScript");
    CallOn(*behaviour, "StartSharedTwice");
    // Stops by the same enumerator that was started. The single "shared:0" shows that the frame
    // after the stop does not take another step.
    CallOn(*behaviour, "StopShared");
    Frame();
    EXPECT_EQ(TakeLog(), "shared:0");
    EXPECT_EQ(behaviour->GetFirstCoroutine(), nullptr);
}

// --- Messages -----------------------------------------------------------------------------------

TEST_F(BehaviourLifeCycleTest, SendMessageConvertsItsArgumentToTheParameter)
{
    GameObject& hero = MakeGameObject();
    AddScript(hero, "MessageTargetScript");
    ScriptingClassPtr int32 = CorlibClass("System", "Int32");
    ScriptingClassPtr single = CorlibClass("System", "Single");
    const int32_t seven = 7;
    const float twoPointNine = 2.9f;
    const float minusTwoPointNine = -2.9f;
    const struct
    {
        const char* method;
        ScriptingObjectPtr argument;
        const char* expected;
    } cases[] = {
        {"TakeFloat", BoxScriptingValue(int32, &seven), "float:7"},
        {"TakeInt", BoxScriptingValue(single, &twoPointNine), "int:2"},
        {"TakeInt", BoxScriptingValue(single, &minusTwoPointNine), "int:-2"},
        {"TakeDouble", BoxScriptingValue(int32, &seven), "double:7"},
        {"TakeString", NewScriptingString("text"), "string:text"},
        {"TakeObject", BoxScriptingValue(int32, &seven), "object:7"},
        {"TakeNothing", NewScriptingString("ignored"), "nothing"},
        {"TakeLong", BoxScriptingValue(int32, &seven), "long:7"}, // by the reflective call
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.method);
        // True tells that a script had a method of that name; the log then shows the value as the
        // method received it.
        EXPECT_TRUE(SendMessageToScripts(hero, test.method, test.argument));
        EXPECT_EQ(TakeLog(), test.expected);
    }
}

TEST_F(BehaviourLifeCycleTest, SendMessageFailuresAreReportedAndNothingIsCalled)
{
    GameObject& hero = MakeGameObject();
    AddScript(hero, "MessageTargetScript");
    LogCapture capture;
    const int32_t one = 1;
    // The result is true although nothing ran: the method was found and the mismatch in parameter
    // count goes to the log. False is left for cases without any receiver, as with NoSuchMethod
    // below.
    EXPECT_TRUE(SendMessageToScripts(hero, "TakeTwo", BoxScriptingValue(CorlibClass("System", "Int32"), &one)));
    EXPECT_EQ(capture.Count("Failed to call function TakeTwo of class MessageTargetScript\nCalling function TakeTwo with 1 "
                            "parameter but the function requires 2."),
              1);
    // A null argument counts as no argument, so a method with one parameter is refused instead of
    // being called with a default value.
    EXPECT_TRUE(SendMessageToScripts(hero, "TakeInt", nullptr));
    EXPECT_EQ(capture.Count("Failed to call function TakeInt of class MessageTargetScript\nCalling function TakeInt with no "
                            "parameters but the function requires 1."),
              1);
    EXPECT_FALSE(SendMessageToScripts(hero, "NoSuchMethod", nullptr));
    EXPECT_EQ(TakeLog(), "");
    // Scripts on an inactive object are not reached, so even a method that exists gives false.
    hero.SetActive(false);
    EXPECT_FALSE(SendMessageToScripts(hero, "TakeNothing", nullptr));
    EXPECT_EQ(TakeLog(), "");
}

TEST_F(BehaviourLifeCycleTest, AMessageReturningAnEnumeratorStartsACoroutine)
{
    GameObject& hero = MakeGameObject();
    AddScript(hero, "MessageTargetScript");
    EXPECT_TRUE(SendMessageToScripts(hero, "TakeRoutine", nullptr));
    // The returned enumerator takes its first step inside the send, and the next frame takes the
    // second.
    EXPECT_EQ(TakeLog(), "routine:0");
    Frame();
    EXPECT_EQ(TakeLog(), "routine:1");
}

TEST_F(BehaviourLifeCycleTest, EngineMessagesSkipDisabledBehavioursOnlyWhenTheyAskToAndCanStartCoroutines)
{
    GameObject& hero = MakeGameObject();
    MonoBehaviour* behaviour = AddScript(hero, "MessageTargetScript");
    // Switched off on purpose: the pause and collision messages below still arrive, while the
    // render message is skipped for a disabled behaviour and leaves no trace in the log.
    behaviour->SetEnabled(false);
    MessageData paused;
    paused.type = kMessageParameterBool;
    paused.payload = 1;
    hero.DispatchMessage(kOnApplicationPause, &paused);
    hero.DispatchMessage(kOnWillRenderObject);
    MessageData collision;
    collision.type = kMessageParameterCollision;
    hero.DispatchMessage(kOnCollisionEnter, &collision);
    EXPECT_EQ(TakeLog(), "pause:True|collision:0");
    Frame();
    // The collision handler is a coroutine, and it goes on in the next frame although the
    // behaviour is disabled.
    EXPECT_EQ(TakeLog(), "collision:1");
    // Masking with 0x12 (binary 10010) tests bits 1 and 4 and ignores the others, so further
    // handled messages do not break the check.
    EXPECT_EQ(behaviour->GetHandledMessageMask() & 0x12u, 0x12u);
}

// --- Script-object services ---------------------------------------------------------------------

TEST_F(BehaviourLifeCycleTest, ScriptObjectsAreCreatedByNameAndTypeAndWarnedAboutWhenMadeWithNew)
{
    LogCapture capture;
    EXPECT_TRUE(UnboxBool(CallStatic("DataAsset", "CreatedByType")));
    EXPECT_EQ(TakeLog(), "asset:Awake|asset:OnEnable");
    // Creation by type must not warn; the warning counted below therefore belongs to the object
    // made with new.
    EXPECT_TRUE(capture.Entries().empty());
    EXPECT_TRUE(UnboxBool(CallStatic("DataAsset", "CreatedWithNew")));
    EXPECT_EQ(capture.Count("OrlenTests.DataAsset must be instantiated using the ScriptableObject.CreateInstance method "
                            "instead of new DataAsset."),
              1);
    // The object made with new still gets both callbacks, so the warning does not stop its set-up.
    EXPECT_EQ(TakeLog(), "asset:Awake|asset:OnEnable");
    ScriptingArguments name = StringArgument("NoSuchAsset");
    EXPECT_TRUE(UnboxBool(CallStatic("DataAsset", "Missing", name)));
    EXPECT_EQ(capture.Count("Instance of NoSuchAsset couldn't be created because there is no script with that name."), 1);
    // A lower bound, so that other assets of the type still alive do not fail the test.
    EXPECT_GE(UnboxInt(CallStatic("DataAsset", "CountFound")), 2);
}

TEST_F(BehaviourLifeCycleTest, FindObjectsOfTypeSkipsBehavioursOfInactiveObjects)
{
    GameObject& active = MakeGameObject();
    GameObject& inactive = MakeGameObject(false);
    AddScript(active, "LifeCycleScript");
    AddScript(inactive, "LifeCycleScript");
    // Two behaviours exist but the one on the inactive object is left out, which gives 1.
    EXPECT_EQ(UnboxInt(CallStatic("DataAsset", "CountBehaviours")), 1);
    LogCapture capture;
    EXPECT_EQ(FindObjectsOfTypeFromScript(nullptr), nullptr);
    EXPECT_EQ(capture.Count("FindAllObjectsOfType: Invalid Type"), 1);
}

TEST_F(BehaviourLifeCycleTest, DelayedDestructionDisablesBehavioursAtOnceAndDestroysLater)
{
    GameObject& father = MakeGameObject();
    GameObject& child = MakeGameObject();
    child.GetTransformComponent()->SetParent(father.GetTransformComponent(), 0);
    MonoBehaviour* own = AddScript(father, "LifeCycleScript");
    MonoBehaviour* childs = AddScript(child, "LifeCycleScript");
    // Clears the Awake and OnEnable entries of both scripts, so only the effects of the
    // destruction are compared.
    TakeLog();
    const int fatherID = father.GetInstanceID();
    // A delay of 0 still postpones the destruction to the next frame. The behaviours of the object
    // and its child are disabled within this call.
    DestroyObjectFromScript(fatherID, 0.0f);
    EXPECT_FALSE(own->GetEnabled());
    EXPECT_FALSE(childs->GetEnabled());
    EXPECT_EQ(TakeLog(), "OnDisable|OnDisable");
    // The object must still be found by its ID here, which tells the disabling apart from the
    // destruction itself.
    EXPECT_NE(FindInstanceIDInMap(fatherID), nullptr);
    Frame();
    // From here on the pointers and references to both objects may not be used; the check goes
    // through the saved ID.
    EXPECT_EQ(FindInstanceIDInMap(fatherID), nullptr);
    // One OnDestroy for each script: the child goes with its parent, and OnDisable is not
    // repeated.
    EXPECT_EQ(TakeLog(), "OnDestroy|OnDestroy");
}
} // namespace
