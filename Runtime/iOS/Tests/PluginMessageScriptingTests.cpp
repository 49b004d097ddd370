/*
 * Sends plug-in messages through the real scripting side to a managed script on a game object. A
 * message goes into the fixture's queue, the delivery pass finds "Hero" by path, the argument is
 * converted to a managed value, and the script logs what it got. Results are read from two places:
 * the script's own log shows what arrived, and the console shows what could not be delivered. The
 * scripting runtime and the test script image must be up before the fixture starts.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/GameObjects/Destruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/ComponentRules.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/GameObjects/ObjectCreation.h"
#include "Runtime/Mono/Core/Backend/ScriptingArguments.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Invocation/ScriptingInvocation.h"
#include "Runtime/Mono/Core/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Player/Loop/Messages/SendMessageQueue.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/ObjectModel/SceneBuilder.h"
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"
#include "Runtime/iOS/PluginMessageScripting.h"

namespace
{
// A game object "Hero" with the test script that logs what its plug-in messages carry.
class PluginMessageScriptingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A failed ASSERT here skips the test body, but TearDown still runs, which is why it
        // checks m_Hero for null.
        ASSERT_TRUE(IsScriptingRuntimeRunning());
        ASSERT_NE(GetTestScriptImage(), nullptr);
        // Built before the object and its script component are created, with the MonoBehaviour
        // handlers registered as well.
        SceneTestEnvironment::BuildDispatchTable({}, &MonoBehaviour::RegisterEngineMessageHandler);
        m_Hero = CreateGameObjectWithHideFlags("Hero", true, 0, "Transform", nullptr);
        LabelledString error;
        ScriptingClassPtr script = GetScriptingClassFromName(GetTestScriptImage(), "OrlenTests", "PluginMessageTargetScript");
        ASSERT_NE(script, nullptr);
        ASSERT_NE(AddComponentWithRequirements(*m_Hero, kClassMonoBehaviour, script, &error), nullptr) << error.c_str();
        InstallPluginMessageScripting();
        // Drops anything logged so far, so that a test's first read returns only its own entries.
        TakeLog();
    }
    void TearDown() override
    {
        // Undone in reverse of SetUp: first the scripting receiver, then the object, and the
        // dispatch table last.
        RemovePluginMessageScripting();
        if (m_Hero != nullptr)
            DestroyObjectImmediate(m_Hero, true);
        SceneTestEnvironment::DestroyDispatchTable();
    }
    // Calls the managed "Take" method without arguments and converts the returned string to UTF-8.
    // The fixture counts on a read also emptying the log.
    static std::string TakeLog()
    {
        ScriptingClassPtr log = GetScriptingClassFromName(GetTestScriptImage(), "OrlenTests", "BehaviourLog");
        ScriptingMethod take = FindScriptingMethod(log, "Take", 0);
        ScriptingInvocation invocation(take);
        return ScriptingStringToUtf8(static_cast<ScriptingStringPtr>(invocation.Invoke()));
    }
    static PluginMessageArgument Int(int value)
    {
        PluginMessageArgument argument;
        argument.kind = PluginMessageArgument::kInt;
        argument.intValue = value;
        return argument;
    }
    static PluginMessageArgument Text(const std::string& value)
    {
        PluginMessageArgument argument;
        argument.kind = PluginMessageArgument::kString;
        argument.text = value;
        return argument;
    }
    // Takes the elements by value and moves them in, so nested lists can be written inline in the
    // cases.
    static PluginMessageArgument Array(std::vector<PluginMessageArgument> elements)
    {
        PluginMessageArgument argument;
        argument.kind = PluginMessageArgument::kArray;
        argument.elements = std::move(elements);
        return argument;
    }

    GameObject* m_Hero = nullptr;
    SendMessageQueue m_Messages;
    PluginMessageQueue m_Queue{m_Messages};
};
}

TEST_F(PluginMessageScriptingTest, EachKindArrivesAsItsManagedValue)
{
    PluginMessageArgument real;
    real.kind = PluginMessageArgument::kFloat;
    // 1.5 is exact in binary, so its logged text does not depend on rounding.
    real.floatValue = 1.5f;
    PluginMessageArgument unknown;
    unknown.kind = 9;
    struct Case
    {
        PluginMessageArgument argument;
        const char* logged;
    };
    // The prefixes i, f and s show which managed type arrived. The text holds a two-byte UTF-8
    // character to prove that the conversion to a managed string and back keeps it. Inside the
    // array, an empty array stays an empty array, while the unknown kind becomes null.
    const Case cases[] = {
        {Int(-7), "i:-7"},
        {real, "f:1.5"},
        {Text("h\xC3\xA9llo"), "s:h\xC3\xA9llo"},
        {Array({Int(1), Text("two"), Array({}), unknown}), "[i:1,s:two,[],null]"},
    };
    for (const Case& c : cases)
        m_Queue.Add(PluginMessage{"Hero", "OnPluginValue", c.argument});
    // A message without a value goes to a different method, which logs "nothing".
    m_Queue.Add(PluginMessage{"Hero", "OnPluginNothing", PluginMessageArgument()});
    LogCapture log;
    DeliverPluginMessages(m_Queue);
    // An empty console means that all five messages found both their object and their method.
    EXPECT_EQ(log.Console(), "");
    // Entries are joined with "|" in the order of delivery, so one comparison checks values and
    // order together.
    EXPECT_EQ(TakeLog(), "i:-7|f:1.5|s:h\xC3\xA9llo|[i:1,s:two,[],null]|nothing");
}

TEST_F(PluginMessageScriptingTest, ArraysElevenDeepArriveWithTheirInnermostLevelsNull)
{
    PluginMessageArgument nested = Int(5);
    // Builds eleven arrays around 5. Counted from the outside, the eleventh is replaced by null,
    // and the 5 is lost with it.
    for (int level = 0; level < 11; ++level)
        nested = Array({nested});
    m_Queue.Add(PluginMessage{"Hero", "OnPluginValue", nested});
    DeliverPluginMessages(m_Queue);
    // Ten levels convert: nine arrays around one array whose element is past the limit.
    EXPECT_EQ(TakeLog(), "[[[[[[[[[[null]]]]]]]]]]");
}

TEST_F(PluginMessageScriptingTest, AMethodNoScriptHasIsReportedAndAnInactiveObjectIsNotFound)
{
    // The object exists and is active, so only the method lookup can fail.
    m_Queue.Add(PluginMessage{"Hero", "NoSuchMethod", Int(1)});
    LogCapture log;
    DeliverPluginMessages(m_Queue);
    EXPECT_EQ(log.Console(), "SendMessage: object Hero does not have receiver for function NoSuchMethod!\n");

    // An inactive object is not found by its path.
    m_Hero->SetActive(false);
    m_Queue.Add(PluginMessage{"Hero", "OnPluginNothing", PluginMessageArgument()});
    // A new capture for each delivery holds only that pass's output, so the expected text need not
    // repeat earlier lines.
    LogCapture inactive;
    DeliverPluginMessages(m_Queue);
    EXPECT_EQ(inactive.Console(), "SendMessage: object Hero not found!\n");
    // Active again, so the next failure can only come from the removed scripting side; an inactive
    // object would be logged as "not found" instead.
    m_Hero->SetActive(true);

    // Without the scripting side nothing receives the message.
    RemovePluginMessageScripting();
    m_Queue.Add(PluginMessage{"Hero", "OnPluginNothing", PluginMessageArgument()});
    LogCapture second;
    DeliverPluginMessages(m_Queue);
    EXPECT_EQ(second.Console(), "SendMessage: object Hero does not have receiver for function OnPluginNothing!\n");
    // None of the three deliveries reached the script.
    EXPECT_EQ(TakeLog(), "");
}
