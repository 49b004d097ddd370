/*
 * Runs playables written in the test scripts and compares the calls they receive with the log the
 * scripts keep. TakeDirectorLog fetches what was logged since its last call, so each comparison
 * covers one step only. The first test looks at how the manager finds a class's methods, and the
 * second follows one script node from binding to deletion.
 */
#include <gtest/gtest.h>
#include <string>
#include "Runtime/Animation/Director/Playable.h"
#include "Runtime/Animation/Director/Tests/DirectorTestFixture.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Invocation/ScriptingInvocation.h"
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"

namespace
{
ScriptingClassPtr TestClass(const char* name)
{
    ScriptingClassPtr klass = GetScriptingClassFromName(GetTestScriptImage(), "OrlenTests", name);
    // An ASSERT macro returns without a value and so cannot stand in a function with a result; a
    // missing class is reported here and the null is passed on.
    EXPECT_NE(klass, nullptr) << name;
    return klass;
}

// What the test scripts logged since the last call, entries joined by "|".
std::string TakeDirectorLog()
{
    ScriptingInvocation take(TestClass("DirectorLog"), "Take");
    return ScriptingStringToUtf8(static_cast<ScriptingStringPtr>(take.Invoke()));
}

class DirectorScriptTest : public DirectorTest
{
protected:
    void SetUp() override
    {
        DirectorTest::SetUp();
        ASSERT_NE(GetTestScriptImage(), nullptr);
        // Drops what an earlier test logged, so that the first comparison starts from an empty
        // log.
        TakeDirectorLog();
    }
};
} // namespace

TEST_F(DirectorScriptTest, MethodsAreFoundOncePerClassBelowTheEnginePlayable)
{
    DirectorManager& manager = GetDirectorManager();
    const int16_t logging = manager.GetScriptMethodsIndex(TestClass("LoggingPlayable"));
    ASSERT_GE(logging, 1);
    EXPECT_EQ(manager.GetScriptMethodsIndex(TestClass("LoggingPlayable")), logging);
    for (int which = 0; which < ScriptPlayableMethods::kCount; ++which)
        EXPECT_FALSE(manager.GetScriptMethods(logging).methods[which].IsNull()) << ScriptPlayableMethods::kNames[which];

    const int16_t derived = manager.GetScriptMethodsIndex(TestClass("DerivedLoggingPlayable"));
    ASSERT_GE(derived, 1);
    EXPECT_FALSE(manager.GetScriptMethods(derived).methods[ScriptPlayableMethods::kProcessFrame].IsNull()) << "from its parent";

    const int16_t timeOnly = manager.GetScriptMethodsIndex(TestClass("TimeOnlyPlayable"));
    ASSERT_GE(timeOnly, 1);
    EXPECT_TRUE(manager.GetScriptMethods(timeOnly).methods[ScriptPlayableMethods::kPrepareFrame].IsNull());
    EXPECT_FALSE(manager.GetScriptMethods(timeOnly).methods[ScriptPlayableMethods::kOnSetTime].IsNull());
    // A class without any of the methods gets -1, whereas the classes above get 1 or more.
    EXPECT_EQ(manager.GetScriptMethodsIndex(TestClass("SilentPlayable")), -1);
}

TEST_F(DirectorScriptTest, ScriptNodesAreCalledWithTheFrameAndTheUserData)
{
    Playable root;
    Playable* script = new Playable(TestClass("LoggingPlayable"));
    ASSERT_NE(Playable::GetManagedObject(script), nullptr);
    EXPECT_FALSE(script->AllowsWorkerPrepare());
    ASSERT_TRUE(Playable::Connect(script, &root, -1, -1));

    RecordingPlayer* player = MakePlayer();
    player->Play(&root, NewScriptingString("hello"));
    EXPECT_EQ(TakeDirectorLog(), "PrepareFrame 0 0") << "binding prepares once";
    DirectorManager& manager = GetDirectorManager();
    EXPECT_EQ(manager.GetMainThreadJobs(2).size(), 1u) << "a script node keeps its graph on the main thread";
    EXPECT_TRUE(manager.GetWorkerJobs(2).empty());

    player->GetPlayState()->Advance(0.5f);
    manager.RunStage(2);
    // One Advance of 0.5 takes the logged pair from "0 0" to "1 0.5"; "hello" is the user data
    // given to Play.
    EXPECT_EQ(TakeDirectorLog(), "PrepareFrame 1 0.5|ProcessFrame 1 hello");
    EXPECT_EQ(manager.GetScriptedPlayables().size(), 1u) << "registered at the stage's start";

    // Both calls are made on root, a native node, and reach the script node because it is root's
    // input.
    root.SetTime(2.0);
    root.SetPlayState(0);
    EXPECT_EQ(TakeDirectorLog(), "OnSetTime 2|OnSetPlayState 0");

    // Deleting goes through the manager: the managed object loses its node at once.
    const ScriptingGCHandle keep = NewScriptingGCHandle(Playable::GetManagedObject(script));
    ScriptingInvocation isValid(TestClass("LoggingPlayable"), "IsValid");
    // The handle keeps the managed object alive past its node, so IsValid can still be called on
    // it after the deletion.
    isValid.target = GetScriptingGCHandleTarget(keep);
    EXPECT_TRUE(isValid.InvokeBool());
    // Taken out of root first, so that root holds no pointer to a node about to be deleted.
    root.DisconnectInput(0);
    manager.QueuePlayableDeletion(script);
    EXPECT_FALSE(isValid.InvokeBool());
    manager.RunStage(2);
    EXPECT_TRUE(manager.GetScriptedPlayables().empty());
    FreeScriptingGCHandle(keep);
    DestroyObject(player);
}
