/*
 * Drives script behaviours from native code and checks what the C# side did: test scripts append
 * to a managed log, and tests compare the text TakeLog returns with the calls they expect, in
 * order. The base fixture installs the frame managers, and Frame runs the update and delayed-call
 * passes, so time and waiting coroutines move only as far as a test advances them. Objects are
 * remembered by instance ID and destroyed before the managers are removed. One derived fixture
 * adds a game-object tree for component search; another swaps in recording modules for camera,
 * audio, GUI and animation and restores the earlier ones.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <utility>
#include <vector>
#include "Runtime/Mono/Core/Tests/BindingTestNatives.h"
#include "Runtime/Testing/Foundation/RecordingModules.h"
#include "Runtime/Core/Foundation/Registration/IAnimation.h"
#include "Runtime/Core/Foundation/Registration/IAudio.h"
#include "Runtime/Core/Foundation/Registration/ICameraImageFilters.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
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
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/Mono/Core/MonoBehaviour/Coroutine.h"
#include "Runtime/Mono/Core/MonoBehaviour/IIMGUI.h"
#include "Runtime/Mono/Core/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/Core/MonoBehaviour/MonoBehaviourPropertyBinding.h"
#include "Runtime/Mono/Core/MonoBehaviour/SendMessage.h"
#include "Runtime/Mono/Core/MonoScriptCache/MonoScriptCache.h"
#include "Runtime/Files/Bundles/WWW.h"
#include "Runtime/Files/Loading/AsyncOperation.h"
#include "Runtime/Files/Loading/Unloading/UnloadUnusedAssets.h"
#include "Runtime/Mono/Core/ScriptObjects/ComponentSearch.h"
#include "Runtime/Mono/Core/ScriptObjects/ScriptObjectServices.h"
#include "Runtime/Mono/Core/ScriptingManager/CommonScriptingClasses.h"
#include "Runtime/Mono/Core/ScriptingManager/ScriptingManager.h"
#include "Runtime/Mono/Core/MonoScript/MonoScript.h"
#include "Runtime/Serialization/Transfer/TransferOptions.h"
#include "Runtime/Mono/Core/Tests/ScriptManagerTestSupport.h"
#include "Runtime/Mono/Core/Tests/ScriptingRuntimeFixture.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/ObjectModel/FrameManagersInSlots.h"

namespace
{
// The native side of OrlenTests.ComponentSearch::Find: the query as a binding fills it.
ScriptingObjectPtr TestFindComponents(ScriptingObjectPtr gameObject, ScriptingObjectPtr type, ScriptingObjectPtr list,
                                      bool recursive, bool singleResult, bool includeInactive, int searchParents,
                                      bool typedResult)
{
    // The game object's wrapper is resolved to its native object here, while the type and the list
    // stay managed objects and are passed on as they came.
    ComponentQuery query;
    query.gameObject = ObjectCast<GameObject>(GetCachedPtrFromScriptingWrapper(gameObject));
    query.type = type;
    query.resultList = list;
    query.recursive = recursive;
    query.singleResult = singleResult;
    query.includeInactive = includeInactive;
    query.searchParents = searchParents;
    query.typedResult = typedResult;
    return FindComponentsOfType(query);
}

// An operation the test finishes by hand.
class ManualOperation final : public AsyncOperation
{
public:
    bool IsDone() const override { return m_Done; }
    float GetProgress() const override { return m_Done ? 1.0f : 0.0f; }
    // Setting this changes only what the two methods above report. To wake a waiting coroutine the
    // test calls InvokeCoroutineCallback itself.
    bool m_Done = false;
};

// A download the test finishes by hand.
class ManualDownload final : public WWW
{
public:
    ManualDownload() : WWW(false, 0, 0, 0) {}
    // The data, size and lock members give empty answers: the download test looks only at whether
    // the download has finished and at who holds a reference to it.
    const uint8_t* GetData() override { return nullptr; }
    const uint8_t* GetPartialData() override { return nullptr; }
    int GetSize() override { return 0; }
    int GetPartialSize() override { return 0; }
    double GetETA() override { return 0.0; }
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    void Cancel() override {}
    float GetProgress() override { return m_Finished ? 1.0f : 0.0f; }
    float GetUploadProgress() override { return 1.0f; }
    const char* GetUrl() override { return "http://127.0.0.1/manual"; }
    bool IsDownloadFinished() override { return m_Finished; }
    // Unlike ManualOperation, no callback follows when a test sets this: the waiting coroutine
    // goes on in a later frame, whose pass finds the download done.
    bool m_Finished = false;
};

// Stands in for the player loop: the time manager's clocks and the delayed-call passes 4, 1, 2, 32
// around the behaviour managers, as one frame runs them.
class BehaviourLifeCycleTest : public ScriptingBackendTest
{
protected:
    void SetUp() override
    {
        ScriptingBackendTest::SetUp();
        EnsureMessageDispatchTableForScripts();
        ASSERT_TRUE(m_Managers.Install());
        m_Time = m_Managers.time;
        m_Calls = m_Managers.calls;
        // The managed log is static and shared by the tests, so it is emptied here; the first
        // TakeLog of a test then holds only its own calls.
        TakeLog();
    }

    void TearDown() override
    {
        // Many tests destroy their objects themselves, and a child goes with its parent. Such an
        // ID is no longer in the map and is skipped, where a stored pointer would dangle.
        for (int instanceID : m_Made)
        {
            if (Object* object = FindInstanceIDInMap(instanceID))
                DestroyObjectImmediate(object, true);
        }
        // The managers go after the objects, which leave their update lists while being destroyed.
        // The log is emptied last, since that destruction writes OnDisable and OnDestroy into it.
        m_Managers.Remove();
        TakeLog();
    }

    GameObject& MakeGameObject(bool active = true)
    {
        // Expected error texts in the tests below quote the name 'Hero'. The object starts with a
        // Transform, so with one script added its component count is 2.
        GameObject* gameObject = CreateGameObjectWithHideFlags("Hero", active, 0, "Transform", nullptr);
        m_Made.push_back(gameObject->GetInstanceID());
        return *gameObject;
    }

    MonoBehaviour* AddScript(GameObject& gameObject, const char* className)
    {
        // The error text is dropped here and a refusal shows only as a null result. Tests that
        // check the text call AddComponentWithRequirements themselves.
        LabelledString error;
        return static_cast<MonoBehaviour*>(
            AddComponentWithRequirements(gameObject, kClassMonoBehaviour, TestClass(className), &error));
    }

    // One frame: time advances by `delta`, then the passes in player-loop order.
    void Frame(double delta = 0.02)
    {
        // The clock and the frame number advance before any pass runs, so the passes of one frame
        // all see the same time and count.
        m_FrameTime += delta;
        m_Time->SetFrameCount(++m_FrameCount);
        m_Time->SetFrameTime(m_FrameTime);
        m_Calls->Update(DelayedCallManager::kRunFrameStart);
        // Fixed time is set straight to the frame time, which gives exactly one fixed step per
        // frame whatever the delta is.
        m_Time->SetFixedTime(m_FrameTime);
        // The flag covers the fixed behaviours and the fixed-step delayed calls alike, and is down
        // again before the ordinary update begins.
        m_Time->SetInsideFixedStep(true);
        GetFixedBehaviourManager().Update();
        m_Calls->Update(DelayedCallManager::kRunFixedStep);
        m_Time->SetInsideFixedStep(false);
        GetBehaviourManager().Update();
        m_Calls->Update(DelayedCallManager::kRunUpdate);
        GetLateBehaviourManager().Update();
        m_Calls->Update(DelayedCallManager::kRunEndOfFrame);
    }

    // Returns the entries joined by '|' and empties the log, so each comparison covers only what
    // happened since the last call.
    static std::string TakeLog() { return CallStaticForUtf8("BehaviourLog", "Take"); }

    // Calls an instance method of the behaviour's script with the arguments.
    static ScriptingObjectPtr CallOn(MonoBehaviour& behaviour, const char* method, ScriptingArguments arguments = {})
    {
        // The method is found by name and argument count, so passing too many or too few arguments
        // fails as a missing method. Nothing is invoked then, and the caller gets null.
        ScriptingMethod found = FindScriptingMethod(behaviour.GetClass(), method, arguments.argumentCount);
        EXPECT_FALSE(found.IsNull()) << method;
        if (found.IsNull())
            return nullptr;
        ScriptingExceptionPtr exception = nullptr;
        ScriptingObjectPtr result = InvokeScriptingMethod(found, behaviour.GetInstance(), arguments, &exception, 0);
        // This sees exceptions of the called method itself. One thrown inside a coroutine the
        // method starts does not arrive here; it is logged instead, as the StartThrowing case
        // shows.
        EXPECT_EQ(exception, nullptr) << method;
        return result;
    }

    static ScriptingArguments StringArgument(const char* text)
    {
        ScriptingArguments arguments;
        arguments.AddString(text);
        return arguments;
    }

    // Holds the time and delayed-call managers; the two pointers below are borrowed from it and
    // are valid between Install and Remove.
    FrameManagersInSlots m_Managers;
    TimeManager* m_Time = nullptr;
    DelayedCallManager* m_Calls = nullptr;
    std::vector<int> m_Made;
    // The clock starts at 1.0, so the first frame with the default delta is at 1.02.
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
    // Awake and OnEnable have already run when AddComponent returns. Start is still missing,
    // because it waits for the behaviour's first frame.
    EXPECT_EQ(TakeLog(), "Awake|OnEnable");
    Frame();
    // Start comes ahead of FixedUpdate, the first pass of the frame, and not just ahead of Update.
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
    // Disabled while the object is still inactive, so activation meets a disabled behaviour: it
    // awakes, but OnEnable and Start stay pending until it is enabled.
    behaviour->SetEnabled(false);
    hero.SetActive(true);
    EXPECT_EQ(TakeLog(), "Awake");
    Frame();
    EXPECT_EQ(TakeLog(), "");
    behaviour->SetEnabled(true);
    EXPECT_EQ(TakeLog(), "OnEnable");
    Frame();
    EXPECT_EQ(TakeLog(), "Start|FixedUpdate|Update|LateUpdate");
}

TEST_F(BehaviourLifeCycleTest, DisablingBeforeStartAndEnablingLaterStartsExactlyOnce)
{
    GameObject& hero = MakeGameObject();
    MonoBehaviour* behaviour = AddScript(hero, "LifeCycleScript");
    behaviour->SetEnabled(false);
    Frame();
    behaviour->SetEnabled(true);
    Frame();
    Frame();
    // The first frame adds nothing, as the behaviour is disabled. The second gives Start and three
    // updates, the third only the updates: the Start put off by disabling is neither lost nor
    // doubled.
    EXPECT_EQ(TakeLog(), "Awake|OnEnable|OnDisable|OnEnable|Start|FixedUpdate|Update|LateUpdate|FixedUpdate|Update|LateUpdate");
}

TEST_F(BehaviourLifeCycleTest, AnAwakeThatThrowsDisablesTheBehaviourAndCancelsItsStart)
{
    LogCapture capture;
    GameObject& hero = MakeGameObject();
    MonoBehaviour* behaviour = AddScript(hero, "ThrowingAwakeScript");
    ASSERT_NE(behaviour, nullptr);
    EXPECT_FALSE(behaviour->GetEnabled());
    Frame();
    // OnDisable is logged although OnEnable was not: the failed Awake switches the behaviour off
    // before it was ever enabled. The frame in between shows that no Start or update follows.
    EXPECT_EQ(TakeLog(), "Awake|OnDisable");
    EXPECT_EQ(capture.CountContaining("awake failed"), 1);
}

TEST_F(BehaviourLifeCycleTest, ABehaviourThatDestroysItselfInAwakeIsNotEnabled)
{
    GameObject& hero = MakeGameObject();
    MonoBehaviour* behaviour = AddScript(hero, "SelfDestroyingAwakeScript");
    // The ID is taken now because the next frame destroys the behaviour and leaves the pointer
    // dangling. A null result from AddScript is allowed for and gives ID 0.
    const int instanceID = behaviour != nullptr ? behaviour->GetInstanceID() : 0;
    EXPECT_EQ(TakeLog(), "Awake") << "disabled at once by the destroy request";
    // The script's own destroy request only disabled it; the object is really destroyed, and
    // OnDestroy called, during this frame.
    Frame();
    EXPECT_EQ(FindInstanceIDInMap(instanceID), nullptr);
    EXPECT_EQ(TakeLog(), "OnDestroy");
}

TEST_F(BehaviourLifeCycleTest, MissingAndUninstantiableScriptsAreReported)
{
    LogCapture capture;
    GameObject& hero = MakeGameObject();
    auto* missing = static_cast<MonoBehaviour*>(AddSingleComponent(hero, kClassMonoBehaviour, nullptr, nullptr));
    ASSERT_NE(missing, nullptr);
    // ID 0 names no script asset, so the behaviour stays without an instance and the missing
    // script is reported.
    missing->SetScript(0);
    EXPECT_EQ(capture.Count("The referenced script on this Behaviour is missing!"), 1);
    EXPECT_EQ(missing->GetInstance(), nullptr);

    // A class that cannot be instantiated is bound without instance, after its warning.
    MonoBehaviour* abstractOne = AddScript(hero, "AbstractScript");
    ASSERT_NE(abstractOne, nullptr);
    EXPECT_EQ(abstractOne->GetInstance(), nullptr);
    EXPECT_EQ(capture.CountContaining("AbstractScript"), 1);
    // None of the behaviours so far has an instance, so a whole frame must pass over them without
    // calling anything.
    Frame();
    EXPECT_EQ(TakeLog(), "");

    // A usable class the runtime cannot lay out is bound without instance, with its warning.
    MonoBehaviour* unlaidOut = AddScript(hero, "MisalignedFieldScript");
    ASSERT_NE(unlaidOut, nullptr);
    EXPECT_EQ(unlaidOut->GetInstance(), nullptr);
    EXPECT_EQ(capture.Count("The script behaviour 'OrlenTests.MisalignedFieldScript' could not be instantiated!"), 1)
        << capture.Console();

    // A script asset whose class is gone binds the not-found cache, which reports the missing script.
    auto* classless = static_cast<MonoScript*>(CreateObjectOfClass(MonoScript::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // The asset is created without being tied to any class, and is noted in m_Made like the game
    // objects so that TearDown destroys it.
    classless->Reset();
    m_Made.push_back(classless->GetInstanceID());
    auto* orphan = static_cast<MonoBehaviour*>(AddSingleComponent(hero, kClassMonoBehaviour, nullptr, nullptr));
    ASSERT_NE(orphan, nullptr);
    orphan->SetScript(classless->GetInstanceID());
    // The count is 2 because the same capture still holds the report from the behaviour with
    // script ID 0 above.
    EXPECT_EQ(capture.Count("The referenced script on this Behaviour is missing!"), 2);
    // The script type tells this case apart from ID 0: there is an asset, but no class behind it.
    EXPECT_EQ(orphan->GetScriptType(), kScriptTypeClassMissing);
    EXPECT_EQ(orphan->GetInstance(), nullptr);

    // A script asset found for a class of no usable kind refuses it before anything else.
    MonoScript* abstractScript = CreateMonoScriptForClass(TestClass("AbstractScript"));
    ASSERT_NE(abstractScript, nullptr);
    m_Made.push_back(abstractScript->GetInstanceID());
    // The asset is handed to the manager first, so that SetScriptClass can find a script for the
    // class and goes down the refusing path, not that of a class without an asset.
    GetScriptingManager()->AddScript(*abstractScript);
    auto* refused = static_cast<MonoBehaviour*>(AddSingleComponent(hero, kClassMonoBehaviour, nullptr, nullptr));
    refused->SetScriptClass(TestClass("AbstractScript"), nullptr);
    EXPECT_EQ(capture.Count("Instance of AbstractScript couldn't be created. The the script class needs to derive from ScriptableObject."), 1);
    EXPECT_EQ(refused->GetInstance(), nullptr);
}

TEST_F(BehaviourLifeCycleTest, SettingTheSameScriptKeepsTheInstance)
{
    GameObject& hero = MakeGameObject();
    MonoBehaviour* behaviour = AddScript(hero, "LifeCycleScript");
    ScriptingObjectPtr instance = behaviour->GetInstance();
    // Assigning the ID the behaviour already has must change nothing. A rebuilt instance would be
    // a different managed object with fresh fields, which the pointer comparison would reveal.
    behaviour->SetScript(behaviour->GetScriptInstanceID());
    EXPECT_EQ(behaviour->GetInstance(), instance);
}

// --- Unloading unused assets --------------------------------------------------------------------

TEST_F(BehaviourLifeCycleTest, AnAssetHeldOnlyByARunningCoroutineSurvivesUnloadingAndGetsOnDisableOnceWhenUnloaded)
{
    // The asset's class has its script asset, as every script class of a built player has.
    ScriptingManager* manager = GetScriptingManager();
    ASSERT_NE(manager, nullptr);
    MonoScript* assetScript = CreateMonoScriptForClass(TestClass("UnloadedAsset"));
    ASSERT_NE(assetScript, nullptr);
    m_Made.push_back(assetScript->GetInstanceID());
    manager->AddScript(*assetScript);

    GameObject& hero = MakeGameObject();
    MonoBehaviour* behaviour = AddScript(hero, "HoldingCoroutineScript");
    ASSERT_NE(behaviour, nullptr);
    // The asset is made on the C# side, and its ID is published through a static method, so the
    // test can follow it without holding a reference that would affect the outcome.
    CallOn(*behaviour, "StartHolding");
    const int heldID = UnboxInt(CallStatic("HoldingCoroutineScript", "HeldID"));
    ASSERT_NE(FindInstanceIDInMap(heldID), nullptr);
    TakeLog();

    {
        // Keeps the pass's own console output inside this scope.
        LogCapture capture;
        CollectAndUnloadUnusedAssets();
    }
    EXPECT_NE(FindInstanceIDInMap(heldID), nullptr) << "the coroutine's local keeps it";
    EXPECT_EQ(TakeLog(), "");
    Frame();
    EXPECT_EQ(TakeLog(), "") << "the coroutine is still waiting";

    // Release only lets the routine go on; it takes its next step in the frame that follows, finds
    // its asset alive and ends.
    CallStatic("HoldingCoroutineScript", "Release");
    Frame();
    EXPECT_EQ(TakeLog(), "released:True");
    EXPECT_EQ(behaviour->GetFirstCoroutine(), nullptr);
    {
        LogCapture capture;
        CollectAndUnloadUnusedAssets();
    }
    // With the coroutine finished, the local variable that held the asset is gone, so the same
    // pass that spared it before now deletes it.
    EXPECT_EQ(FindInstanceIDInMap(heldID), nullptr);
    EXPECT_EQ(TakeLog(), "asset:OnDisable") << "once, before the batch delete";
    EXPECT_NE(FindInstanceIDInMap(behaviour->GetInstanceID()), nullptr) << "an attached behaviour is a root";
}

// --- Script attributes on AddComponent ----------------------------------------------------------

TEST_F(BehaviourLifeCycleTest, RequiredComponentsAreAddedFirstAndASecondSingleInstanceIsRefused)
{
    // [NeedsComponents(typeof(Camera))] right below MonoBehaviour: the camera comes before the script.
    GameObject& needy = MakeGameObject();
    ASSERT_NE(AddScript(needy, "NeedsDirect"), nullptr);
    // Collected in component order, since the order is what matters: the required camera has to be
    // there before the script that needs it.
    std::vector<std::string> classes;
    for (const ComponentEntry& entry : needy.GetComponentEntries())
        classes.push_back(entry.component->GetClassName());
    EXPECT_EQ(classes, (std::vector<std::string>{"Transform", "Camera", "MonoBehaviour"}));
    // The derived class's needs (a camera, already there) and its base's non-component type add nothing more.
    ASSERT_NE(AddScript(needy, "NeedsDerived"), nullptr);
    // Four are Transform, Camera and the two scripts. A second camera or an attempt at the
    // non-component type would change the count.
    EXPECT_EQ(needy.GetComponentCount(), 4);

    struct Row
    {
        const char* first;
        const char* second;
        const char* error;
    };
    // In the first row the class already present is the marked one, and one sentence is enough. In
    // the second a leaf is present and a class derived from it is refused; the extra line then
    // names SingleBase, the class the limit comes from.
    const Row rows[] = {
        {"SingleBase", "SingleLeaf", "Can't add 'SingleLeaf' to Hero because a 'SingleBase' is already added to the game object!"},
        {"SingleLeaf", "SingleDerived",
         "Can't add 'SingleDerived' to Hero because a 'SingleLeaf' is already added to the game object!\n"
         "A GameObject can only contain one 'SingleBase' component"},
    };
    for (const Row& row : rows)
    {
        GameObject& hero = MakeGameObject();
        ASSERT_NE(AddScript(hero, row.first), nullptr) << row.first;
        LabelledString error;
        // Called directly instead of through AddScript, because the error text is checked next.
        EXPECT_EQ(AddComponentWithRequirements(hero, kClassMonoBehaviour, TestClass(row.second), &error), nullptr) << row.second;
        EXPECT_STREQ(error.c_str(), row.error);
        // Transform and the first script: the refused one leaves no half-added component behind.
        EXPECT_EQ(hero.GetComponentCount(), 2);
    }
    // A script outside the marked family goes on beside a single-instance one.
    GameObject& mixed = MakeGameObject();
    ASSERT_NE(AddScript(mixed, "SingleBase"), nullptr);
    EXPECT_NE(AddScript(mixed, "LifeCycleScript"), nullptr);
}

// --- Coroutines ---------------------------------------------------------------------------------

TEST_F(BehaviourLifeCycleTest, YieldNullResumesInTheNextFramesUpdatePass)
{
    GameObject& hero = MakeGameObject();
    MonoBehaviour* behaviour = AddScript(hero, "CoroutineScript");
    CallOn(*behaviour, "StartNamed", StringArgument("a"));
    // The first step runs inside the call that starts the coroutine, before any frame.
    EXPECT_EQ(TakeLog(), "a:0");
    Frame();
    EXPECT_EQ(TakeLog(), "a:1");
    Frame();
    EXPECT_EQ(TakeLog(), "a:2");
    // The step that logged a:2 was the last one with output, so this frame adds nothing and the
    // coroutine's record is gone from the behaviour.
    Frame();
    EXPECT_EQ(TakeLog(), "");
    EXPECT_EQ(behaviour->GetFirstCoroutine(), nullptr);
}

TEST_F(BehaviourLifeCycleTest, ACoroutineStoppedByItsOwnCurrentTakesNoFurtherStep)
{
    LogCapture capture;
    GameObject& hero = MakeGameObject();
    MonoBehaviour* behaviour = AddScript(hero, "CoroutineScript");
    CallOn(*behaviour, "StartSelfStopping");
    // Both routines take their first step at once. The second one is stopped while its current
    // value is being read, that is, in the middle of being advanced.
    EXPECT_EQ(TakeLog(), "awaited:0|stopping:0");
    for (int frame = 0; frame < 3; ++frame)
        Frame();
    EXPECT_EQ(TakeLog(), "awaited:1|awaited:2|waited");
    // One coroutine accepts a single waiter. Had the stopped routine still registered its wait, it
    // would have clashed with the one that logs 'waited'.
    EXPECT_EQ(capture.CountContaining("Another coroutine is already waiting"), 0) << "the stopped one yields nothing";
}

TEST_F(BehaviourLifeCycleTest, WaitForSecondsResumesOnceTheFrameClockPassedTheDelay)
{
    GameObject& hero = MakeGameObject();
    MonoBehaviour* behaviour = AddScript(hero, "CoroutineScript");
    // Moves the clock to 1.02 before the wait starts, so the wait of 0.05 is due at about 1.07.
    Frame();
    ScriptingArguments seconds;
    seconds.AddFloat(0.05f);
    CallOn(*behaviour, "StartSeconds", seconds);
    EXPECT_EQ(TakeLog(), "wait");
    // These two frames are at 1.04 and 1.06, both too early. The next one, at 1.08, is the first
    // past the due time.
    Frame(0.02);
    Frame(0.02);
    EXPECT_EQ(TakeLog(), "");
    Frame(0.02);
    EXPECT_EQ(TakeLog(), "waited");

    ScriptingArguments none;
    none.AddFloat(0.0f);
    CallOn(*behaviour, "StartSeconds", none);
    // Runs the update pass again without advancing the frame. A zero wait that resumed here could
    // loop within a single frame.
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
    // The passes are called one by one instead of through Frame, and each wait is first offered a
    // pass it must ignore: an update pass before the fixed step, and another before the end of the
    // frame.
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
    // The script returns true when the start gave it null. Running to its end and throwing in the
    // first step come out the same, except that only the throw is logged.
    EXPECT_TRUE(UnboxBool(CallOn(*behaviour, "StartFinishing")));
    EXPECT_TRUE(UnboxBool(CallOn(*behaviour, "StartThrowing")));
    EXPECT_EQ(capture.CountContaining("coroutine failed"), 1);
    EXPECT_EQ(behaviour->GetFirstCoroutine(), nullptr);
}

TEST_F(BehaviourLifeCycleTest, AKeptHandleHoldsAFinishedRecordUntilItIsFinalisedOnce)
{
    GameObject& hero = MakeGameObject();
    MonoBehaviour* behaviour = AddScript(hero, "CoroutineHandleScript");
    // Handles earlier tests dropped are finalised first: the finaliser thread would otherwise free
    // their records at any moment of this test and move the count under it.
    ScriptingArguments none;
    ScriptingExceptionPtr thrown = nullptr;
    CallBindingStatic("Operations", "CollectAndFinalize", none, &thrown);
    ASSERT_EQ(thrown, nullptr);
    // Records are counted for the whole process, so the checks compare with this number instead of
    // zero.
    const int before = GetLiveCoroutineRecordCount();
    // The script finalises its kept handle twice and returns a text, which is empty when all went
    // well. The 'no result' text makes a missing return fail the comparison too.
    const auto finaliseKept = [&] {
        ScriptingObjectPtr text = CallOn(*behaviour, "FinaliseKeptTwice");
        return text != nullptr ? ScriptingStringToUtf8(static_cast<ScriptingStringPtr>(text)) : std::string("no result");
    };

    // Finished first: the handle alone keeps the record, and letting go frees it.
    CallOn(*behaviour, "StartKept");
    Frame();
    Frame();
    EXPECT_EQ(TakeLog(), "stepped");
    // The coroutine has ended after two frames, yet its record remains, held by the script's
    // handle alone.
    EXPECT_EQ(GetLiveCoroutineRecordCount(), before + 1);
    EXPECT_EQ(finaliseKept(), "");
    // Exactly back to the start: the second finalise must not release the record once more.
    EXPECT_EQ(GetLiveCoroutineRecordCount(), before);

    // Let go of while running: the record lives on until its last step.
    CallOn(*behaviour, "StartKept");
    EXPECT_EQ(finaliseKept(), "");
    // The handle is gone but the running coroutine still holds the record, so finalising can't
    // free it under the scheduler.
    EXPECT_EQ(GetLiveCoroutineRecordCount(), before + 1);
    Frame();
    Frame();
    EXPECT_EQ(TakeLog(), "stepped");
    EXPECT_EQ(GetLiveCoroutineRecordCount(), before);
}

TEST_F(BehaviourLifeCycleTest, AWaiterResumesInsideTheAwaitedCoroutinesLastStepAndASecondWaiterIsRefused)
{
    GameObject& hero = MakeGameObject();
    MonoBehaviour* behaviour = AddScript(hero, "CoroutineScript");
    ScriptingArguments normal;
    // False lets the awaited routine run to its end; true, as in the next test, makes it throw.
    normal.AddBoolean(false);
    CallOn(*behaviour, "StartAwaited", normal);
    LogCapture capture;
    CallOn(*behaviour, "StartWaiter", StringArgument("first"));
    CallOn(*behaviour, "StartWaiter", StringArgument("second"));
    EXPECT_EQ(capture.Count("Another coroutine is already waiting for this coroutine!\nCurrently only one coroutine can "
                            "wait for another coroutine!"),
              1);
    // Both waiters log 'waits' because that step comes before their yield; the second is refused
    // only when the yielded coroutine is looked at.
    EXPECT_EQ(TakeLog(), "awaited:0|first:waits|second:waits");
    Frame();
    Frame();
    // 'first:resumed' belongs to the same frame as awaited:2. The waiter is woken by the end of
    // the awaited routine and needs no frame of its own.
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
    Frame();
    Frame();
    // Only the waiter's first step is in the log. A normal end wakes the waiter, but an exception
    // ends the awaited coroutine without doing so.
    EXPECT_EQ(TakeLog(), "w:waits");
    EXPECT_EQ(capture.CountContaining("coroutine failed"), 1);
}

TEST_F(BehaviourLifeCycleTest, YieldingAStoppedCoroutineContinuesWithinTheSameStep)
{
    GameObject& hero = MakeGameObject();
    MonoBehaviour* behaviour = AddScript(hero, "CoroutineScript");
    CallOn(*behaviour, "StartWaiterOnFinished");
    // No frame is run between 'before' and 'after': a coroutine that is already over gives nothing
    // to wait for, so the waiter goes straight on.
    EXPECT_EQ(TakeLog(), "inner:0|before|after");
}

TEST_F(BehaviourLifeCycleTest, DisablingKeepsCoroutinesRunningAndDeactivatingStopsThem)
{
    GameObject& hero = MakeGameObject();
    MonoBehaviour* behaviour = AddScript(hero, "CoroutineScript");
    CallOn(*behaviour, "StartNamed", StringArgument("a"));
    behaviour->SetEnabled(false);
    Frame();
    // a:0 comes from the start itself and a:1 from a frame in which the behaviour was disabled:
    // coroutines don't depend on the enabled flag.
    EXPECT_EQ(TakeLog(), "a:0|a:1");
    behaviour->SetEnabled(true);
    // Deactivating the object is different. The routine still had a:2 to log, and neither
    // reactivation nor two more frames bring it back.
    hero.SetActive(false);
    hero.SetActive(true);
    Frame();
    Frame();
    EXPECT_EQ(TakeLog(), "") << "not restarted by activation";
    EXPECT_EQ(behaviour->GetFirstCoroutine(), nullptr);

    hero.SetActive(false);
    LogCapture capture;
    // On an inactive object the start is refused with a log entry, not an exception: CallOn would
    // fail the test if the script had thrown.
    CallOn(*behaviour, "StartNamed", StringArgument("b"));
    EXPECT_EQ(capture.Count("Coroutine couldn't be started because the the game object 'Hero' is inactive!"), 1);
}

TEST_F(BehaviourLifeCycleTest, StopCoroutineByEnumeratorEndsIt)
{
    GameObject& hero = MakeGameObject();
    MonoBehaviour* behaviour = AddScript(hero, "CoroutineScript");
    CallOn(*behaviour, "StartSharedTwice");
    CallOn(*behaviour, "StopShared");
    // Runs the pass in which the routine would have continued; only the step made at the start may
    // be in the log.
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
    const float notANumber = std::nanf("");
    const float huge = 1e20f;
    const double minusHuge = -1e20;
    ScriptingClassPtr doubleClass = CorlibClass("System", "Double");
    // Conversions from floating point to int cut towards zero and stay in range: 2.9 gives 2, -2.9
    // gives -2 where rounding down would give -3, not-a-number gives 0, and 1e20 and -1e20 give
    // the largest and smallest int. A method without parameters is called even though an argument
    // was sent.
    const struct
    {
        const char* method;
        ScriptingObjectPtr argument;
        const char* expected;
    } cases[] = {
        {"TakeFloat", BoxScriptingValue(int32, &seven), "float:7"},
        {"TakeInt", BoxScriptingValue(single, &twoPointNine), "int:2"},
        {"TakeInt", BoxScriptingValue(single, &minusTwoPointNine), "int:-2"},
        {"TakeInt", BoxScriptingValue(single, &notANumber), "int:0"},
        {"TakeInt", BoxScriptingValue(single, &huge), "int:2147483647"},
        {"TakeInt", BoxScriptingValue(doubleClass, &minusHuge), "int:-2147483648"},
        {"TakeDouble", BoxScriptingValue(int32, &seven), "double:7"},
        {"TakeString", NewScriptingString("text"), "string:text"},
        {"TakeObject", BoxScriptingValue(int32, &seven), "object:7"},
        {"TakeNothing", NewScriptingString("ignored"), "nothing"},
        {"TakeLong", BoxScriptingValue(int32, &seven), "long:7"}, // by the reflective call
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.method);
        // True means a receiver was found; the log below shows that it got the converted value.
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
    // The result is still true, because the object has a method of that name. The mismatch in the
    // number of arguments is reported in the log and the method is not called.
    EXPECT_TRUE(SendMessageToScripts(hero, "TakeTwo", BoxScriptingValue(CorlibClass("System", "Int32"), &one)));
    EXPECT_EQ(capture.Count("Failed to call function TakeTwo of class MessageTargetScript\nCalling function TakeTwo with 1 "
                            "parameter but the function requires 2."),
              1);
    // A null argument counts as none, so the message says 'no parameters' instead of a number.
    EXPECT_TRUE(SendMessageToScripts(hero, "TakeInt", nullptr));
    EXPECT_EQ(capture.Count("Failed to call function TakeInt of class MessageTargetScript\nCalling function TakeInt with no "
                            "parameters but the function requires 1."),
              1);
    // No method of that name is an ordinary false, with nothing called.
    EXPECT_FALSE(SendMessageToScripts(hero, "NoSuchMethod", nullptr));
    EXPECT_EQ(TakeLog(), "");
    // TakeNothing exists and would accept the message, so the false comes from the inactive object
    // alone.
    hero.SetActive(false);
    EXPECT_FALSE(SendMessageToScripts(hero, "TakeNothing", nullptr));
    EXPECT_EQ(TakeLog(), "");
}

TEST_F(BehaviourLifeCycleTest, AMessageReturningAnEnumeratorStartsACoroutine)
{
    GameObject& hero = MakeGameObject();
    AddScript(hero, "MessageTargetScript");
    EXPECT_TRUE(SendMessageToScripts(hero, "TakeRoutine", nullptr));
    // The returned enumerator is started as a coroutine of the receiver: its first step runs while
    // the message is being sent, the next one in the following frame.
    EXPECT_EQ(TakeLog(), "routine:0");
    Frame();
    EXPECT_EQ(TakeLog(), "routine:1");
}

TEST_F(BehaviourLifeCycleTest, EngineMessagesSkipDisabledBehavioursOnlyWhenTheyAskToAndCanStartCoroutines)
{
    GameObject& hero = MakeGameObject();
    MonoBehaviour* behaviour = AddScript(hero, "MessageTargetScript");
    behaviour->SetEnabled(false);
    MessageData paused;
    paused.type = kMessageParameterBool;
    // The payload carries the bool as an integer; 1 reaches the script as True.
    paused.payload = 1;
    hero.DispatchMessage(kOnApplicationPause, &paused);
    // This message has no entry in the expected log: it passes over disabled behaviours, while the
    // pause before it and the collision after it are delivered all the same.
    hero.DispatchMessage(kOnWillRenderObject);
    MessageData collision;
    collision.type = kMessageParameterCollision;
    hero.DispatchMessage(kOnCollisionEnter, &collision);
    EXPECT_EQ(TakeLog(), "pause:True|collision:0");
    Frame();
    EXPECT_EQ(TakeLog(), "collision:1");
    // Compared with the whole mask, so both bits, 0x10 and 0x02, must be set; a plain test for
    // non-zero would accept either one.
    EXPECT_EQ(behaviour->GetHandledMessageMask() & 0x12u, 0x12u);
}

TEST_F(BehaviourLifeCycleTest, AManagedObjectMessageReachesOnlyAMethodWhoseParameterItMatches)
{
    LogCapture capture;
    GameObject& hero = MakeGameObject();
    MonoBehaviour* behaviour = AddScript(hero, "MessageTargetScript");
    MessageData hit;
    hit.type = kMessageParameterManagedObject;
    // The managed object travels in the message as a plain integer, and the receiver's parameter
    // type decides whether it may be passed on.
    hit.extra = reinterpret_cast<intptr_t>(GetOrCreateScriptingWrapper(&hero));
    hero.DispatchMessage(kOnControllerColliderHit, &hit);
    EXPECT_EQ(TakeLog(), "hit:Hero");

    // A string sent where the method expects a GameObject: the call is dropped and reported,
    // naming both types.
    hit.extra = reinterpret_cast<intptr_t>(NewScriptingString("not a game object"));
    hero.DispatchMessage(kOnControllerColliderHit, &hit);
    EXPECT_EQ(TakeLog(), "");
    EXPECT_EQ(capture.Count("OnControllerColliderHit couldn't be called because the expected parameter GameObject doesn't match String."), 1);
    ASSERT_EQ(capture.Entries().size(), 1u);
    // The entry carries the receiver's ID, so the report can be traced to the behaviour that
    // refused the message.
    EXPECT_EQ(capture.Entries()[0].instanceID, behaviour->GetInstanceID());
}

TEST_F(BehaviourLifeCycleTest, TheTransformOfAComponentWithoutGameObjectRaisesTheEngineException)
{
    // Created as a bare object and not through AddScript, which would attach it to a game object.
    // SetScriptClass still gives it an instance, so the script can ask for its transform.
    auto* detached = static_cast<MonoBehaviour*>(CreateObjectOfClass(kClassMonoBehaviour, 0, kMemBaseObject, kCreateObjectDefault));
    m_Made.push_back(detached->GetInstanceID());
    detached->SetScriptClass(TestClass("LifeCycleScript"), nullptr);
    ASSERT_NE(detached->GetInstance(), nullptr);
    ScriptingArguments arguments;
    arguments.AddObject(detached->GetInstance());
    // The script catches the exception and returns its type and message as one text, so the
    // invocation itself succeeds.
    const ScriptingObjectPtr failure = CallStatic("MessageTargetScript", "TransformFailure", arguments);
    EXPECT_EQ(ScriptingStringToUtf8(static_cast<ScriptingStringPtr>(failure)),
              "OrlenException: The component is not attached to any game object!");
}

// --- Script-object services ---------------------------------------------------------------------

TEST_F(BehaviourLifeCycleTest, ScriptObjectsAreCreatedByNameAndTypeAndWarnedAboutWhenMadeWithNew)
{
    LogCapture capture;
    EXPECT_TRUE(UnboxBool(CallStatic("DataAsset", "CreatedByType")));
    EXPECT_EQ(TakeLog(), "asset:Awake|asset:OnEnable");
    EXPECT_TRUE(capture.Entries().empty());
    // Creation with new still yields a working object: the warning is logged, and Awake and
    // OnEnable run as for the proper way.
    EXPECT_TRUE(UnboxBool(CallStatic("DataAsset", "CreatedWithNew")));
    EXPECT_EQ(capture.Count("OrlenTests.DataAsset must be instantiated using the ScriptableObject.CreateInstance method "
                            "instead of new DataAsset."),
              1);
    EXPECT_EQ(TakeLog(), "asset:Awake|asset:OnEnable");
    ScriptingArguments name = StringArgument("NoSuchAsset");
    // An unknown name is reported in the log, and the script answers true to confirm the result it
    // expected.
    EXPECT_TRUE(UnboxBool(CallStatic("DataAsset", "Missing", name)));
    EXPECT_EQ(capture.Count("Instance of NoSuchAsset couldn't be created because there is no script with that name."), 1);
    // At least the two made above. Objects from elsewhere may be counted too, so the number has no
    // upper bound here.
    EXPECT_GE(UnboxInt(CallStatic("DataAsset", "CountFound")), 2);
}

TEST_F(BehaviourLifeCycleTest, FindObjectsOfTypeSkipsBehavioursOfInactiveObjects)
{
    GameObject& active = MakeGameObject();
    GameObject& inactive = MakeGameObject(false);
    AddScript(active, "LifeCycleScript");
    AddScript(inactive, "LifeCycleScript");
    // Two objects carry the script, and only the active one is counted.
    EXPECT_EQ(UnboxInt(CallStatic("DataAsset", "CountBehaviours")), 1);
    LogCapture capture;
    // A missing type is logged and gives null instead of an empty array.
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
    TakeLog();
    // Taken before the destroy request, since the reference is of no use once the frame has run.
    const int fatherID = father.GetInstanceID();
    // Even with a delay of 0 the object isn't destroyed here. What happens at once is that the
    // behaviours of the whole tree are disabled, the child's included.
    DestroyObjectFromScript(fatherID, 0.0f);
    EXPECT_FALSE(own->GetEnabled());
    EXPECT_FALSE(childs->GetEnabled());
    EXPECT_EQ(TakeLog(), "OnDisable|OnDisable");
    EXPECT_NE(FindInstanceIDInMap(fatherID), nullptr);
    // The request is carried out in this frame; father and child go together, which gives one
    // OnDestroy each.
    Frame();
    EXPECT_EQ(FindInstanceIDInMap(fatherID), nullptr);
    EXPECT_EQ(TakeLog(), "OnDestroy|OnDestroy");
}

// --- Coroutine edge cases -----------------------------------------------------------------------

TEST_F(BehaviourLifeCycleTest, AnOperationYieldedFromTwoCoroutinesResumesTheSecondNextFrame)
{
    GameObject& hero = MakeGameObject();
    MonoBehaviour* behaviour = AddScript(hero, "CoroutineScript");
    auto* operation = new ManualOperation;
    // A new operation has one reference, the test's. With this one the count is 2, the number to
    // which it must return after the waiting is over.
    operation->Retain(); // the wrapper's
    ScriptingObjectPtr wrapper = NewScriptingObject(GetCommonScriptingClasses().asyncOperation);
    const ScriptingGCHandle keep = NewScriptingGCHandle(wrapper);
    // Links the managed wrapper to the operation, so a script that yields the wrapper reaches the
    // native object.
    SetNativePointerOnScriptingWrapper(wrapper, operation);
    const auto startWaiter = [&](const char* name) {
        ScriptingArguments arguments;
        arguments.AddString(name);
        arguments.AddObject(wrapper);
        CallOn(*behaviour, "StartOperationWaiter", arguments);
    };
    LogCapture capture;
    startWaiter("first");
    startWaiter("second");
    EXPECT_EQ(capture.Count("This asynchronous operation is already being yielded from another coroutine. An asynchronous "
                            "operation can only be yielded once."),
              1);
    EXPECT_EQ(TakeLog(), "first:waits|second:waits");
    // The refused second waiter is treated as if it had yielded nothing special and goes on in the
    // next frame, although the operation isn't done.
    Frame();
    EXPECT_EQ(TakeLog(), "second:resumed");
    Frame();
    EXPECT_EQ(TakeLog(), "") << "the first waits for the operation";
    operation->m_Done = true;
    // Resumes the first waiter inside this call, without a frame.
    operation->InvokeCoroutineCallback();
    EXPECT_EQ(TakeLog(), "first:resumed");
    EXPECT_EQ(behaviour->GetFirstCoroutine(), nullptr);
    EXPECT_EQ(operation->GetReferenceCount(), 2) << "the coroutine let go of the operation";

    // The wrapper is detached before the references go, so it isn't left pointing at a deleted
    // operation. The two releases below are the wrapper's and the test's own.
    SetNativePointerOnScriptingWrapper(wrapper, nullptr);
    FreeScriptingGCHandle(keep);
    operation->Release();
    operation->Release();
}

TEST_F(BehaviourLifeCycleTest, ACoroutineYieldingADownloadResumesAtTheFramePassThatFindsItDone)
{
    ASSERT_NE(GetCommonScriptingClasses().www, nullptr);
    // The same steps run for each row; the flags decide whether there is a download behind the
    // wrapper and whether the object is deactivated during the wait.
    const struct
    {
        const char* label;
        bool withDownload;
        bool deactivateWhileWaiting;
        const char* afterDone;
    } cases[] = {
        {"waits for the download", true, false, "download:resumed"},
        {"deactivation stops the wait", true, true, ""},
        // Nothing to wait for: the coroutine ends without resuming.
        {"wrapper without a download", false, false, ""},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.label);
        GameObject& hero = MakeGameObject();
        MonoBehaviour* behaviour = AddScript(hero, "CoroutineScript");
        auto* download = new ManualDownload;
        ScriptingObjectPtr wrapper = NewScriptingObject(GetCommonScriptingClasses().www);
        // The handle keeps the wrapper alive for the whole row, as the test uses it again after
        // the coroutine has ended.
        const ScriptingGCHandle keep = NewScriptingGCHandle(wrapper);
        if (test.withDownload)
            SetNativePointerOnScriptingWrapper(wrapper, download);
        TakeLog();
        LogCapture capture;
        ScriptingArguments arguments;
        arguments.AddString("download");
        arguments.AddObject(wrapper);
        CallOn(*behaviour, "StartDownloadWaiter", arguments);
        EXPECT_EQ(TakeLog(), "download:waits");
        // Without a download the coroutine is over as soon as it yields, so there is no record;
        // otherwise it is still waiting.
        EXPECT_EQ(behaviour->GetFirstCoroutine() != nullptr, test.withDownload);
        // One reference is the test's; a second one appears only while a coroutine waits. That
        // keeps a download from being deleted under its waiter.
        EXPECT_EQ(download->GetRefCount(), test.withDownload ? 2 : 1) << "the wait holds the download";
        Frame();
        Frame();
        EXPECT_EQ(TakeLog(), "") << "not done yet";
        if (test.deactivateWhileWaiting)
        {
            // Stopping has to give the reference back at once, while the download is still
            // unfinished, and not when it is done.
            hero.SetActive(false);
            EXPECT_EQ(download->GetRefCount(), 1) << "stopping the coroutines ends the wait";
        }
        download->m_Finished = true;
        // The download calls nobody when it finishes; the passes of this frame look at it and
        // resume the waiter.
        Frame();
        EXPECT_EQ(TakeLog(), test.afterDone);
        EXPECT_EQ(behaviour->GetFirstCoroutine(), nullptr);
        EXPECT_EQ(download->GetRefCount(), 1) << "the coroutine let go of the download";
        // The streamed text is evaluated only when the check fails, so front() isn't reached on an
        // empty list.
        EXPECT_TRUE(capture.Entries().empty()) << capture.Entries().front().message;

        // Detached before the release below, which drops the last reference and would leave the
        // wrapper pointing at freed memory.
        SetNativePointerOnScriptingWrapper(wrapper, nullptr);
        FreeScriptingGCHandle(keep);
        download->Release();
        // Each row gets a fresh hero, so no coroutine or script of one row can show up in the
        // next.
        DestroyObjectImmediate(&hero, false);
    }
}

TEST_F(BehaviourLifeCycleTest, StoppingAnEnumeratorThatRunsInTwoCoroutinesStopsOnlyTheEarlierExplicitly)
{
    const struct
    {
        bool secondWaitsForCoroutine;
        const char* afterStop;
    } cases[] = {
        // Both wait for delayed continuations: cancelling ends both.
        {false, "awaited:1|awaited:2"},
        // The later one waits for another coroutine: only the earlier is stopped; the later resumes
        // when the awaited one ends, and its next step comes a frame later.
        {true, "awaited:1|awaited:2|twice:2|twice:3"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.secondWaitsForCoroutine);
        GameObject& hero = MakeGameObject();
        MonoBehaviour* behaviour = AddScript(hero, "CoroutineScript");
        ScriptingArguments normal;
        normal.AddBoolean(false);
        CallOn(*behaviour, "StartAwaited", normal);
        ScriptingArguments waits;
        waits.AddBoolean(test.secondWaitsForCoroutine);
        CallOn(*behaviour, "StartOneEnumeratorTwice", waits);
        // The same enumerator is started twice and each start takes one step, so it has already
        // moved through 0 and 1 before any frame.
        EXPECT_EQ(TakeLog(), "awaited:0|twice:0|twice:1");
        // Stopping by enumerator leaves a later coroutine with the same enumerator alive when that
        // one hangs on another coroutine and not on a delayed call.
        CallOn(*behaviour, "StopTwice");
        // Three frames are needed to see the whole second row: awaited:1 in the first, awaited:2
        // and then twice:2 in the second, twice:3 in the third.
        Frame();
        Frame();
        Frame();
        EXPECT_EQ(TakeLog(), test.afterStop);
        EXPECT_EQ(behaviour->GetFirstCoroutine(), nullptr);
        DestroyObjectImmediate(&hero, false);
        TakeLog();
    }
}

// --- Component search ---------------------------------------------------------------------------

class ComponentSearchTest : public BehaviourLifeCycleTest
{
protected:
    void SetUp() override
    {
        BehaviourLifeCycleTest::SetUp();
        // Gives the C# method its native body. It comes after the base set-up, which brings up the
        // scripting runtime.
        RegisterScriptingInternalCall("OrlenTests.ComponentSearch::Find", reinterpret_cast<const void*>(&TestFindComponents));
        // Root [Base, Other] > Child [Derived] > Grandchild [Base]; Root > Hidden (inactive) [Base].
        m_Root = &MakeGameObject();
        m_Child = &MakeGameObject();
        m_Grandchild = &MakeGameObject();
        m_Hidden = &MakeGameObject(false);
        // The order of the calls fixes the order of the root's children: Child before Hidden,
        // which the depth-first results below depend on.
        m_Child->GetTransformComponent()->SetParent(m_Root->GetTransformComponent(), 0);
        m_Grandchild->GetTransformComponent()->SetParent(m_Child->GetTransformComponent(), 0);
        m_Hidden->GetTransformComponent()->SetParent(m_Root->GetTransformComponent(), 0);
        m_RootBase = AddScript(*m_Root, "SearchBaseScript");
        m_RootOther = AddScript(*m_Root, "SearchOtherScript");
        m_ChildDerived = AddScript(*m_Child, "SearchDerivedScript");
        m_GrandchildBase = AddScript(*m_Grandchild, "SearchBaseScript");
        m_HiddenBase = AddScript(*m_Hidden, "SearchBaseScript");
    }

    static ScriptingObjectPtr TypeOf(ScriptingClassPtr klass) { return GetScriptingSystemTypeObject(klass); }

    // Sets only where to look and for what; the other fields keep the query's defaults until a
    // test changes them.
    ComponentQuery Query(GameObject& from, ScriptingClassPtr klass) const
    {
        ComponentQuery query;
        query.gameObject = &from;
        query.type = TypeOf(klass);
        return query;
    }

    // The behaviours behind the array's wrappers, in order; null for anything else.
    static std::vector<MonoBehaviour*> Behaviours(ScriptingObjectPtr result)
    {
        std::vector<MonoBehaviour*> found;
        auto* array = reinterpret_cast<ScriptingArrayPtr>(result);
        // Works on the native object behind each wrapper, so results can be compared by pointer.
        // An element that isn't a behaviour stays in the list as null and so spoils the comparison
        // instead of vanishing.
        for (int i = 0; i < GetScriptingArrayLength(array); ++i)
            found.push_back(DynamicCastToMonoBehaviour(GetCachedPtrFromScriptingWrapper(*GetScriptingArrayObjectElementPtr(array, i))));
        return found;
    }

    GameObject* m_Root = nullptr;
    GameObject* m_Child = nullptr;
    GameObject* m_Grandchild = nullptr;
    GameObject* m_Hidden = nullptr;
    MonoBehaviour* m_RootBase = nullptr;
    MonoBehaviour* m_RootOther = nullptr;
    MonoBehaviour* m_ChildDerived = nullptr;
    MonoBehaviour* m_GrandchildBase = nullptr;
    MonoBehaviour* m_HiddenBase = nullptr;
};

TEST_F(ComponentSearchTest, AllResultsFollowTheHierarchyInDepthFirstOrder)
{
    ScriptingClassPtr base = TestClass("SearchBaseScript");
    ScriptingClassPtr marker = TestClass("ISearchMarker");
    ScriptingClassPtr anyBehaviour = GetCommonScriptingClasses().monoBehaviour;
    // The tree makes order visible: Child's whole branch comes before Hidden. A derived script
    // matches its base class, an interface matches the scripts that implement it, and the native
    // base class brings in the root's second script as well.
    const struct
    {
        const char* label;
        ScriptingClassPtr klass;
        bool recursive;
        bool includeInactive;
        std::vector<MonoBehaviour*> expected;
    } cases[] = {
        {"own only", base, false, false, {m_RootBase}},
        {"children", base, true, false, {m_RootBase, m_ChildDerived, m_GrandchildBase}},
        {"inactive too", base, true, true, {m_RootBase, m_ChildDerived, m_GrandchildBase, m_HiddenBase}},
        {"interface", marker, true, false, {m_RootBase, m_ChildDerived, m_GrandchildBase}},
        {"native class", anyBehaviour, true, false, {m_RootBase, m_RootOther, m_ChildDerived, m_GrandchildBase}},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.label);
        ComponentQuery query = Query(*m_Root, test.klass);
        query.recursive = test.recursive;
        query.includeInactive = test.includeInactive;
        query.typedResult = true;
        ScriptingObjectPtr result = FindComponentsOfType(query);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(Behaviours(result), test.expected);
        // A typed search returns an array of the very class asked for, so a script can cast it
        // without copying.
        EXPECT_EQ(GetScriptingObjectClass(result), GetScriptingArrayClass(test.klass, 1));
    }
    // Untyped results are arrays of Component.
    ComponentQuery untyped = Query(*m_Root, base);
    EXPECT_EQ(GetScriptingObjectClass(FindComponentsOfType(untyped)),
              GetScriptingArrayClass(GetCommonScriptingClasses().component, 1));
    // An inactive object yields nothing unless asked.
    EXPECT_EQ(GetScriptingArrayLength(reinterpret_cast<ScriptingArrayPtr>(FindComponentsOfType(Query(*m_Hidden, base)))), 0);
}

TEST_F(ComponentSearchTest, ASingleResultIsTheFirstMatchUpOrDown)
{
    ScriptingClassPtr base = TestClass("SearchBaseScript");
    ScriptingClassPtr derived = TestClass("SearchDerivedScript");
    // Seen from Grandchild, the derived script is found one level up, but only with the recursive
    // flag; from Root it is found one level down. In the last row Hidden carries a match itself,
    // but it is inactive, so the walk goes on to the root's.
    const struct
    {
        const char* label;
        GameObject* from;
        ScriptingClassPtr klass;
        int searchParents;
        bool recursive;
        MonoBehaviour* expected;
    } cases[] = {
        {"own", m_Grandchild, base, 1, false, m_GrandchildBase},
        {"parent", m_Grandchild, derived, 1, true, m_ChildDerived},
        {"no parent walk", m_Grandchild, derived, 1, false, nullptr},
        {"child", m_Root, derived, 0, true, m_ChildDerived},
        {"no child walk", m_Root, derived, 0, false, nullptr},
        {"skips the inactive", m_Hidden, base, 1, true, m_RootBase},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.label);
        ComponentQuery query = Query(*test.from, test.klass);
        // With this flag the result is the component's wrapper itself and not an array, so it is
        // compared directly below.
        query.singleResult = true;
        query.recursive = test.recursive;
        query.searchParents = test.searchParents;
        ScriptingObjectPtr result = FindComponentsOfType(query);
        EXPECT_EQ(DynamicCastToMonoBehaviour(GetCachedPtrFromScriptingWrapper(result)), test.expected);
    }
    // The one-object search includes inactive objects and takes native classes directly.
    EXPECT_EQ(FindComponentOfType(*m_Hidden, TypeOf(TestClass("ISearchMarker"))), m_HiddenBase->GetInstance());
    // The root has two behaviours, and the first in component order is the answer.
    EXPECT_EQ(FindComponentOfType(*m_Root, TypeOf(GetCommonScriptingClasses().monoBehaviour)), m_RootBase->GetInstance());
    EXPECT_EQ(FindComponentOfType(*m_Child, TypeOf(TestClass("SearchOtherScript"))), nullptr);
}

TEST_F(ComponentSearchTest, ScriptsFillListsAndANullTypeRaises)
{
    ScriptingArguments arguments;
    arguments.AddObject(GetOrCreateScriptingWrapper(m_Root));
    EXPECT_EQ(ScriptingStringToUtf8(static_cast<ScriptingStringPtr>(CallStatic("ComponentSearch", "NullTypeMessage", arguments))),
              "Type cannot be null.");
    // Three scripts match: Root, Child and Grandchild; the inactive one is left out. A list with
    // room for 8 keeps its array and has the unused tail cleared. One with room for 2 gets a new
    // array of exactly 3. The version rises by one either way, the sign to scripts that the list
    // changed.
    const struct
    {
        int capacity;
        const char* expected; // count:length:same array:tail cleared:filled:version step
    } cases[] = {
        {8, "3:8:True:True:True:1"},
        {2, "3:3:False:True:True:1"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.capacity);
        ScriptingArguments fill;
        fill.AddObject(GetOrCreateScriptingWrapper(m_Root));
        fill.AddObject(TypeOf(TestClass("SearchBaseScript")));
        fill.AddInt(test.capacity);
        fill.AddObject(m_RootOther->GetInstance());
        EXPECT_EQ(ScriptingStringToUtf8(static_cast<ScriptingStringPtr>(CallStatic("ComponentSearch", "FillList", fill))),
                  test.expected);
    }
}

TEST_F(ComponentSearchTest, AListOfAnInterfaceIsFilledWithTheScriptsThatImplementIt)
{
    // The root carries one SearchBaseScript among others; the interface list gets just that one.
    ScriptingArguments arguments;
    // The list is requested through the root's other script, which doesn't implement the interface
    // and so must not be in the result itself.
    arguments.AddObject(m_RootOther->GetInstance());
    EXPECT_EQ(ScriptingStringToUtf8(static_cast<ScriptingStringPtr>(CallStatic("ComponentSearch", "InterfaceList", arguments))),
              "1:True:ISearchMarker|1:True:ISearchMarker");
}

// --- Handle-cached objects ----------------------------------------------------------------------

TEST_F(BehaviourLifeCycleTest, AHandleSlotKeepsOneManagedObjectThatKnowsTheSlot)
{
    ScriptingClassPtr klass = TestClass("HandleCachedThing");
    // Without a slot there is nowhere to keep the handle, so nothing is created.
    EXPECT_EQ(GetOrCreateHandleCachedObject(nullptr, klass), nullptr);
    // Zero marks an empty slot. The first call creates the object and writes its handle here; the
    // later one finds the handle and returns the same object.
    ScriptingGCHandle slot = 0;
    ScriptingObjectPtr made = GetOrCreateHandleCachedObject(&slot, klass);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(slot, 0u);
    EXPECT_EQ(GetScriptingGCHandleTarget(slot), made);
    // The object stores the address of the slot and not the handle's value, so the slot must stay
    // where it is for as long as the object is used.
    EXPECT_EQ(GetNativePointerFromScriptingWrapper(made), &slot);
    ScriptingMethod address = FindScriptingMethod(klass, "SlotAddress", 0);
    ScriptingArguments none;
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr boxed = InvokeScriptingMethod(address, made, none, &exception, 0);
    ASSERT_NE(boxed, nullptr);
    // The script returns the address as a boxed 64-bit integer, which confirms that the managed
    // side sees the same slot.
    EXPECT_EQ(*static_cast<int64_t*>(GetScriptingObjectUnboxedData(boxed)), reinterpret_cast<int64_t>(&slot));
    EXPECT_EQ(GetOrCreateHandleCachedObject(&slot, klass), made) << "kept while its handle lives";
    // The slot is a local variable, so its handle has to be freed here; nothing else remembers it.
    FreeScriptingGCHandle(slot);
}

TEST_F(BehaviourLifeCycleTest, StoredReferencesTurnIntoWrappersWithAndWithoutTheLoadingThreadPath)
{
    GameObject& hero = MakeGameObject();
    const int heroID = hero.GetInstanceID();
    // Once without options and once with the loading-thread flag: the answers must be the same
    // either way.
    for (uint32_t options : {0u, static_cast<uint32_t>(kTransferReadOnLoadingThread)})
    {
        SCOPED_TRACE(options);
        EXPECT_EQ(InstanceIDToScriptingObject(0, options), nullptr);
        EXPECT_EQ(InstanceIDToScriptingObject(heroID, options), GetOrCreateScriptingWrapper(&hero));
        // An ID far from the hero's stands for a reference whose object doesn't exist; it becomes
        // null like ID 0.
        EXPECT_EQ(InstanceIDToScriptingObject(heroID + 1000000, options), nullptr) << "names nothing";
    }
}
// --- Hooks into the camera, audio, GUI and animation modules --------------------------------------

class RecordingImageFilters final : public ICameraImageFilters
{
public:
    void AddImageFilter(Object& camera, const ImageFilter& filter) override
    {
        // Comparisons are logged as 1 or 0, so an entry such as 'add:1:ldr0:opaque1;' also says
        // that the filter went to the expected camera.
        m_Log += "add:" + std::to_string(camera.GetInstanceID() == m_CameraID) + ":ldr" +
                 std::to_string(filter.transformsToLDR) + ":opaque" + std::to_string(filter.afterOpaque) + ";";
        // Kept so that a test can call the filter's function itself and so that the removal can be
        // compared with it.
        m_Filter = filter;
    }
    void RemoveImageFilter(Object& camera, const ImageFilter& filter) override
    {
        // The last digit is 1 only if component and function are those of the latest add; a filter
        // removed with other values would stay registered in a real list.
        m_Log += "remove:" + std::to_string(camera.GetInstanceID() == m_CameraID) + ":" +
                 std::to_string(filter.component == m_Filter.component && filter.renderFunc == m_Filter.renderFunc) + ";";
    }
    // Hands out the text and leaves an empty one, so each check covers only the calls since the
    // last.
    std::string TakeLog() { return std::exchange(m_Log, std::string()); }
    int m_CameraID = 0;
    ImageFilter m_Filter;
    std::string m_Log;
};

// A filter is a heap cell whose value is the bypass; the DSP is the same cell.
class RecordingCustomFilterAudio final : public SilentAudioModule
{
public:
    AudioCustomFilter* CreateAudioCustomFilter(Object& behaviour) override
    {
        m_Log += "create;";
        m_CreatedFor = behaviour.GetInstanceID();
        ++m_Live;
        // The cell starts at -1, which is neither bypassed nor playing, so a DSP whose state was
        // not set can be told from both.
        return reinterpret_cast<AudioCustomFilter*>(new int(-1));
    }
    void DestroyAudioCustomFilter(AudioCustomFilter* filter) override
    {
        m_Log += "destroy;";
        --m_Live;
        // Deleted as the int it was created as; the filter type is only a label on the pointer.
        delete reinterpret_cast<int*>(filter);
    }
    AudioDSP* GetCustomFilterDSP(AudioCustomFilter* filter) override { return reinterpret_cast<AudioDSP*>(filter); }
    AudioDSP* GetOrCreateCustomFilterDSP(AudioCustomFilter* filter) override
    {
        // Gives the same cell as GetCustomFilterDSP, so a test can compare both and read the
        // bypass state through either.
        return reinterpret_cast<AudioDSP*>(filter);
    }
    int SetDSPBypass(AudioDSP* dsp, bool bypass) override
    {
        *reinterpret_cast<int*>(dsp) = bypass ? 1 : 0;
        m_Log += bypass ? "bypass;" : "play;";
        return 0;
    }
    std::string TakeLog() { return std::exchange(m_Log, std::string()); }
    int m_CreatedFor = 0;
    // Goes up with each create and down with each destroy; TearDown expects 0, so a filter that
    // isn't handed back is noticed.
    int m_Live = 0;
    std::string m_Log;
};

class RecordingGUI final : public IIMGUI
{
public:
    bool DoGUI(ControlIDList& state, int mode, int skinMode, ScriptingMethod onGUI, int instanceID) override
    {
        // Only the address is kept, to check that a behaviour passes the same state each time.
        m_States.push_back(&state);
        m_Mode = mode;
        m_SkinMode = skinMode;
        m_Method = onGUI;
        m_InstanceID = instanceID;
        return m_Used;
    }
    void AddGUIBehaviour(BehaviourListNode& node) override
    {
        // The head is made on first use. It is circular: a node inserted before the head becomes
        // the last one, and in a list of one both point at each other.
        if (m_Behaviours.next == nullptr)
            m_Behaviours.MakeEmptyHead();
        node.InsertBefore(m_Behaviours);
    }
    BehaviourListNode m_Behaviours;
    std::vector<ControlIDList*> m_States;
    int m_Mode = 0;
    int m_SkinMode = 0;
    ScriptingMethod m_Method;
    int m_InstanceID = 0;
    // The answer DoGUI gives. A test flips it to see that the behaviour passes the module's result
    // on.
    bool m_Used = true;
};

class RecordingAnimation final : public IAnimation
{
public:
    bool GetSkeletonIndices(Object*, const uint32_t*, int32_t, uint16_t*) override { return false; }
    JobGroupHandle* GetEvaluationFence(Object*) override { return nullptr; }
    void RegisterBinding(int classID, int bindingType, IAnimationBinding* binding) override
    {
        // The registration is only recorded, so that the test can take the binding and use it as
        // the animation module would.
        m_ClassID = classID;
        m_BindingType = bindingType;
        m_Binding = binding;
    }
    int m_ClassID = 0;
    int m_BindingType = 0;
    IAnimationBinding* m_Binding = nullptr;
};

class BehaviourModuleHookTest : public BehaviourLifeCycleTest
{
protected:
    void SetUp() override
    {
        BehaviourLifeCycleTest::SetUp();
        // The modules are global and are remembered here, but none is replaced: each test installs
        // the recorder it needs, and can also check what happens before that.
        m_PreviousCameras = GetICameraImageFilters();
        m_PreviousAudio = GetIAudio();
        m_PreviousGUI = GetIIMGUI();
        m_PreviousAnimation = GetIAnimation();
    }

    void TearDown() override
    {
        // The behaviours hand their audio filters back to the module that made them.
        BehaviourLifeCycleTest::TearDown();
        // Checked once the base fixture has destroyed the objects, and while the recorder is still
        // the installed audio module.
        EXPECT_EQ(m_Audio.m_Live, 0);
        SetICameraImageFilters(m_PreviousCameras);
        SetIAudio(m_PreviousAudio);
        SetIIMGUI(m_PreviousGUI);
        SetIAnimation(m_PreviousAnimation);
    }

    Object* AddCamera(GameObject& gameObject)
    {
        LabelledString error;
        Component* camera = AddComponentWithRequirements(gameObject, kClassCamera, nullptr, &error);
        EXPECT_NE(camera, nullptr) << error.c_str();
        // The recorder compares cameras with this ID, so a camera has to be added before the
        // script whose filter is checked.
        m_Cameras.m_CameraID = camera != nullptr ? camera->GetInstanceID() : 0;
        return camera;
    }

    RecordingImageFilters m_Cameras;
    RecordingCustomFilterAudio m_Audio;
    RecordingGUI m_GUI;
    RecordingAnimation m_Animation;
    ICameraImageFilters* m_PreviousCameras = nullptr;
    IAudio* m_PreviousAudio = nullptr;
    IIMGUI* m_PreviousGUI = nullptr;
    IAnimation* m_PreviousAnimation = nullptr;
};

TEST_F(BehaviourModuleHookTest, OnRenderImageRegistersWithTheCameraWhileEnabledAndStartsFirst)
{
    SetICameraImageFilters(&m_Cameras);
    GameObject& hero = MakeGameObject();
    AddCamera(hero);
    MonoBehaviour* behaviour = AddScript(hero, "ImageEffectScript");
    ASSERT_NE(behaviour, nullptr);
    EXPECT_EQ(m_Cameras.TakeLog(), "add:1:ldr0:opaque1;");
    ASSERT_NE(m_Cameras.m_Filter.renderFunc, nullptr);
    EXPECT_EQ(m_Cameras.m_Filter.component, behaviour);

    // Calls the filter as a camera would, without any frame before it. The behaviour hasn't
    // started yet, so Start has to run ahead of the image method.
    m_Cameras.m_Filter.renderFunc(m_Cameras.m_Filter.component, nullptr, nullptr);
    EXPECT_EQ(TakeLog(), "Start|OnRenderImage:True:True") << "started before its first image";

    behaviour->SetEnabled(false);
    // Removed from the same camera with the same component and function as it was added.
    EXPECT_EQ(m_Cameras.TakeLog(), "remove:1:1;");
    behaviour->SetEnabled(true);
    EXPECT_EQ(m_Cameras.TakeLog(), "add:1:ldr0:opaque1;");
    // Deactivating the object takes the filter away just as disabling the behaviour does.
    hero.SetActive(false);
    EXPECT_EQ(m_Cameras.TakeLog(), "remove:1:1;");
}

TEST_F(BehaviourModuleHookTest, ImageFiltersNeedTheMethodACameraAndTheModule)
{
    // The first row has everything and differs from the test above in its flags. Each other row
    // lacks one condition and must leave the recorder untouched.
    struct Case
    {
        const char* name;
        const char* script;
        bool camera;
        bool module;
        const char* expected;
    };
    const Case cases[] = {
        {"flags from the attributes", "LdrImageEffectScript", true, true, "add:1:ldr1:opaque0;"},
        {"no OnRenderImage", "LifeCycleScript", true, true, ""},
        {"no camera", "ImageEffectScript", false, true, ""},
        {"no camera module", "ImageEffectScript", true, false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // In the last row the module is absent only while the components are added. The recorder
        // comes back right afterwards, so the row also shows that nothing is registered late.
        SetICameraImageFilters(c.module ? &m_Cameras : nullptr);
        GameObject& hero = MakeGameObject();
        if (c.camera)
            AddCamera(hero);
        ASSERT_NE(AddScript(hero, c.script), nullptr);
        SetICameraImageFilters(&m_Cameras);
        EXPECT_EQ(m_Cameras.TakeLog(), c.expected);
        DestroyObjectImmediate(&hero, false);
        // Drops what destroying the hero recorded, such as the first row's removal, before the
        // next row begins.
        m_Cameras.TakeLog();
    }
}

TEST_F(BehaviourModuleHookTest, TheAudioFilterIsBypassedOutsideTheListsAndDestroyedWithTheBehaviour)
{
    SetIAudio(&m_Audio);
    GameObject& hero = MakeGameObject();
    MonoBehaviour* behaviour = AddScript(hero, "AudioFilterScript");
    ASSERT_NE(behaviour, nullptr);
    // The filter is created and taken out of bypass as soon as the behaviour is enabled; no frame
    // is needed.
    EXPECT_EQ(m_Audio.TakeLog(), "create;play;") << "made on entering the lists";
    EXPECT_EQ(m_Audio.m_CreatedFor, behaviour->GetInstanceID());
    ASSERT_NE(behaviour->GetAudioCustomFilter(), nullptr);
    EXPECT_EQ(behaviour->GetAudioFilterDSP(), behaviour->GetOrCreateAudioFilterDSP());

    behaviour->SetEnabled(false);
    EXPECT_EQ(m_Audio.TakeLog(), "bypass;");
    // Read directly from the cell: 1 is bypassed. The filter object is kept while the behaviour is
    // disabled, which is why enabling logs no second create.
    EXPECT_EQ(*reinterpret_cast<int*>(behaviour->GetAudioFilterDSP()), 1);
    behaviour->SetEnabled(true);
    EXPECT_EQ(m_Audio.TakeLog(), "play;");
    DestroyObjectImmediate(behaviour, false);
    // Bypass has to come before destroy: it writes to the DSP, which here is the very cell that
    // destroy frees.
    EXPECT_EQ(m_Audio.TakeLog(), "bypass;destroy;");
    EXPECT_EQ(m_Audio.m_Live, 0);
}

TEST_F(BehaviourModuleHookTest, NoAudioFilterWithoutTheMethodTheModuleOrAnActiveObject)
{
    SetIAudio(&m_Audio);
    GameObject& hero = MakeGameObject();
    MonoBehaviour* plain = AddScript(hero, "LifeCycleScript");
    ASSERT_NE(plain, nullptr);
    // Asking explicitly doesn't help either: without the audio method in the script no filter is
    // made.
    EXPECT_EQ(plain->GetOrCreateAudioFilterDSP(), nullptr);

    GameObject& sleeper = MakeGameObject(false);
    MonoBehaviour* inactive = AddScript(sleeper, "AudioFilterScript");
    ASSERT_NE(inactive, nullptr);
    // The script has the method this time, but its object is inactive.
    EXPECT_EQ(inactive->GetOrCreateAudioFilterDSP(), nullptr);
    EXPECT_EQ(m_Audio.TakeLog(), "");

    SetIAudio(nullptr);
    GameObject& silent = MakeGameObject();
    MonoBehaviour* withoutModule = AddScript(silent, "AudioFilterScript");
    ASSERT_NE(withoutModule, nullptr);
    EXPECT_EQ(withoutModule->GetOrCreateAudioFilterDSP(), nullptr);
    EXPECT_EQ(withoutModule->GetAudioCustomFilter(), nullptr);
    // Put back before the last check, so that a filter created late for the third object would be
    // recorded. TearDown restores the earlier module afterwards.
    SetIAudio(&m_Audio);
    EXPECT_EQ(m_Audio.TakeLog(), "");
}

TEST_F(BehaviourModuleHookTest, DoGUIStartsTheBehaviourAndHandsItsStateToTheGUIModule)
{
    GameObject& hero = MakeGameObject();
    MonoBehaviour* behaviour = AddScript(hero, "GUIScript");
    ASSERT_NE(behaviour, nullptr);
    // The behaviour is started before the module is looked for, so this call returns false and has
    // still run Start.
    EXPECT_FALSE(behaviour->DoGUI(0, 0)) << "no GUI module";
    EXPECT_EQ(TakeLog(), "Start") << "started even so";

    SetIIMGUI(&m_GUI);
    EXPECT_TRUE(behaviour->DoGUI(3, 1));
    // The second call differs only in the module's answer, and the behaviour's result follows it.
    m_GUI.m_Used = false;
    EXPECT_FALSE(behaviour->DoGUI(3, 1));
    ASSERT_EQ(m_GUI.m_States.size(), 2u);
    // The same address twice: the state lives with the behaviour and isn't made anew for each
    // call, so what the GUI keeps in it carries over.
    EXPECT_EQ(m_GUI.m_States[0], m_GUI.m_States[1]) << "one state per behaviour";
    EXPECT_EQ(m_GUI.m_States[0], &behaviour->GetOrCreateGUIState());
    EXPECT_EQ(m_GUI.m_Mode, 3);
    EXPECT_EQ(m_GUI.m_SkinMode, 1);
    EXPECT_EQ(m_GUI.m_Method, behaviour->GetMethod(kScriptSlotGUI));
    EXPECT_EQ(m_GUI.m_InstanceID, behaviour->GetInstanceID());
    EXPECT_TRUE(behaviour->GetUseGUILayout());

    MonoBehaviour* without = AddScript(hero, "LifeCycleScript");
    TakeLog();
    // Without the GUI method the call ends before Start and before the module, so the number of
    // recorded states stays at 2.
    EXPECT_FALSE(without->DoGUI(3, 1));
    EXPECT_EQ(TakeLog(), "") << "no Start without OnGUI";
    EXPECT_EQ(m_GUI.m_States.size(), 2u);
}

TEST_F(BehaviourModuleHookTest, AnEnabledGUIBehaviourIsHandedToTheGUIModuleAndLeavesWhenDisabled)
{
    GameObject& hero = MakeGameObject();
    MonoBehaviour* unseen = AddScript(hero, "GUIScript");
    // The first behaviour was enabled while no module was there, so its node stays out of the
    // list. It isn't added later either, which the single-entry checks below confirm.
    EXPECT_FALSE(unseen->GetGUINode().IsLinked()) << "no GUI module to hand it to";

    SetIIMGUI(&m_GUI);
    MonoBehaviour* behaviour = AddScript(hero, "GUIScript");
    AddScript(hero, "LifeCycleScript");
    ASSERT_TRUE(behaviour->GetGUINode().IsLinked());
    EXPECT_EQ(m_GUI.m_Behaviours.next, &behaviour->GetGUINode()) << "only the behaviour with OnGUI";
    // Together with the check above this closes the ring: head to node and back to head, so the
    // list has exactly one entry.
    EXPECT_EQ(behaviour->GetGUINode().next, &m_GUI.m_Behaviours);
    behaviour->SetEnabled(false);
    // The node unlinks itself; the GUI interface here has a call for adding, and none for
    // removing.
    EXPECT_FALSE(behaviour->GetGUINode().IsLinked());
    behaviour->SetEnabled(true);
    EXPECT_TRUE(behaviour->GetGUINode().IsLinked());
    DestroyObjectImmediate(behaviour, false);
    // A head that points at itself is an empty list, so the destroyed behaviour has left no
    // dangling node.
    EXPECT_EQ(m_GUI.m_Behaviours.next, &m_GUI.m_Behaviours);
}

TEST_F(BehaviourModuleHookTest, TheEnabledBindingIsRegisteredWithTheAnimationModuleAndDrivesTheFlag)
{
    // The first call runs before the recorder is installed and must get by without it; the second
    // one registers the binding.
    RegisterMonoBehaviourPropertyBinding();
    SetIAnimation(&m_Animation);
    RegisterMonoBehaviourPropertyBinding();
    ASSERT_NE(m_Animation.m_Binding, nullptr);
    EXPECT_EQ(m_Animation.m_ClassID, kClassMonoBehaviour);
    EXPECT_EQ(m_Animation.m_BindingType, 24);
    const IAnimationBinding& binding = *m_Animation.m_Binding;
    // Starts with a value of its own, as does the index below, so the comparison of the two holds
    // only if the binding has written the index.
    uint32_t word = 7;
    EXPECT_TRUE(binding.GenerateBinding("m_Enabled", false, word));
    uint64_t index = 9;
    GenericBinding generic;
    generic.attribute = word;
    EXPECT_EQ(binding.GetValueType(nullptr, generic, index), 100001);
    EXPECT_EQ(index, word);
    // The same name is refused when the second argument is true, and so is any property such as
    // m_Name that this binding doesn't drive.
    EXPECT_FALSE(binding.GenerateBinding("m_Enabled", true, word));
    EXPECT_FALSE(binding.GenerateBinding("m_Name", false, word));

    GameObject& hero = MakeGameObject();
    MonoBehaviour* behaviour = AddScript(hero, "LifeCycleScript");
    ASSERT_NE(behaviour, nullptr);
    TakeLog();
    // Ties the index the binding gave to one behaviour, in the form in which the getters and
    // setters below expect it.
    const BoundCurve bound = BoundCurve::Custom(index, behaviour);
    EXPECT_EQ(binding.GetFloatValue(bound), 1.0f);
    // The size of the value decides and its sign doesn't: 0.0005 is off and -0.5 is on. The limit
    // itself, 0.001, still counts as off. The rows alternate, so each one flips the flag.
    const struct
    {
        float value;
        bool enabled;
    } values[] = {{0.0005f, false}, {-0.5f, true}, {0.001f, false}, {1.0f, true}};
    for (const auto& v : values)
    {
        binding.SetFloatValue(bound, v.value);
        EXPECT_EQ(behaviour->GetEnabled(), v.enabled) << v.value;
        // Whatever number was written, reading gives back only 1 or 0: the flag is stored, not the
        // curve's value.
        EXPECT_EQ(binding.GetFloatValue(bound), v.enabled ? 1.0f : 0.0f);
    }
    // One entry for each of the four changes: the binding goes through the ordinary enabling path
    // and the script is told.
    EXPECT_EQ(TakeLog(), "OnDisable|OnEnable|OnDisable|OnEnable");
    // The flag is no object reference, so the written 5 is ignored and reading gives 0.
    binding.SetPPtrValue(bound, 5);
    EXPECT_EQ(binding.GetPPtrValue(bound), 0);
    // Undone by hand, because TearDown restores the module pointer but knows nothing of the
    // binding.
    UnregisterMonoBehaviourPropertyBinding();
}

} // namespace
