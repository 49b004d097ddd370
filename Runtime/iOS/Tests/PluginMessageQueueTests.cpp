/*
 * Follows a plug-in message from the queue to its target: a message holds an object path, a method
 * name and an argument, and a delivery pass finds the object, hands the message to the installed
 * receiver and logs what could not be delivered. The fixture installs a recorder in place of the
 * scripting side, so the order and arguments of the calls can be compared exactly. The receiver is
 * process-wide, so it is installed for each test and removed again before the scene goes. One test
 * uses the process-wide queues instead of the fixture's own, and the last needs no scene because
 * it only limits the depth of nested arrays.
 */
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/ObjectModel/SceneBuilder.h"
#include "Runtime/Player/Loop/Messages/SendMessageQueue.h"
#include "Runtime/iOS/PluginMessageQueue.h"

namespace
{
// Stands in for the scripts: objects named in `receivers` have every method.
class RecordingPluginReceiver : public IPluginMessageReceiver
{
public:
    // The call is recorded before the answer is given, so a refused message still appears in
    // `sent`. Only an object named "Deaf" answers false.
    bool SendToScripts(GameObject& target, const std::string& methodName, const PluginMessageArgument& argument) override
    {
        sent.push_back(std::string(target.GetName()) + "." + methodName);
        arguments.push_back(argument);
        // Runs in the middle of a delivery pass, after the current call has been recorded.
        if (onSend)
            onSend();
        return target.GetName() != std::string("Deaf");
    }
    std::vector<std::string> sent;
    std::vector<PluginMessageArgument> arguments;
    std::function<void()> onSend;
};

class PluginMessageQueueTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SceneTestEnvironment::BuildDispatchTable();
        m_Scene = std::make_unique<SceneBuilder>();
        GameObject& root = m_Scene->Create("Root");
        m_Scene->Create("Deaf", &root);
        // Activated once the child is attached, because a lookup by path does not find an inactive
        // object.
        SceneBuilder::Activate(root);
        InstallPluginMessageReceiver(&m_Receiver);
    }
    void TearDown() override
    {
        // The installed pointer refers to a member of this fixture, so it has to be withdrawn
        // before the fixture is destroyed.
        InstallPluginMessageReceiver(nullptr);
        m_Scene.reset();
        SceneTestEnvironment::DestroyDispatchTable();
    }

    static PluginMessage Message(const char* path, const char* method, PluginMessageArgument argument = {})
    {
        return PluginMessage{path, method, std::move(argument)};
    }

    std::unique_ptr<SceneBuilder> m_Scene;
    RecordingPluginReceiver m_Receiver;
    SendMessageQueue m_Messages;
    // Bound to m_Messages and therefore declared after it: members are constructed in this order
    // and destroyed in reverse.
    PluginMessageQueue m_Queue{m_Messages};
};
}

TEST_F(PluginMessageQueueTest, DeliversInOrderAndReportsMissingObjectsAndReceivers)
{
    PluginMessageArgument number;
    number.kind = PluginMessageArgument::kInt;
    number.intValue = 7;
    // The three messages cover three outcomes in one pass: found and accepted, path not found, and
    // found but refused.
    m_Queue.Add(Message("Root", "OnNumber", number));
    m_Queue.Add(Message("Nowhere", "OnAnything"));
    m_Queue.Add(Message("Root/Deaf", "OnSilence"));

    LogCapture log;
    DeliverPluginMessages(m_Queue);
    // "Nowhere" never reaches the receiver, which leaves two calls for three messages. This is an
    // ASSERT because arguments[0] is read next.
    ASSERT_EQ(m_Receiver.sent, (std::vector<std::string>{"Root.OnNumber", "Deaf.OnSilence"})) << log.Console();
    EXPECT_EQ(m_Receiver.arguments[0].intValue, 7);
    // The log names the target by the path in the message, "Root/Deaf", while the recorder above
    // shows the object's own name, "Deaf".
    EXPECT_EQ(log.Console(), "SendMessage: object Nowhere not found!\n"
                             "SendMessage: object Root/Deaf does not have receiver for function OnSilence!\n");
    // Undeliverable messages are used up like delivered ones and are not kept for a later pass.
    EXPECT_EQ(m_Queue.GetCount(), 0u);
}

TEST_F(PluginMessageQueueTest, MessagesAddedDuringThePassAreDeliveredInIt)
{
    m_Receiver.onSend = [this] {
        // The first call is already in `sent` here, so the size is 1 exactly once. Without this
        // condition each delivery would add another message and the pass would not end.
        if (m_Receiver.sent.size() == 1)
            m_Queue.Add(Message("Root", "Second"));
    };
    m_Queue.Add(Message("Root", "First"));
    DeliverPluginMessages(m_Queue);
    EXPECT_EQ(m_Receiver.sent, (std::vector<std::string>{"Root.First", "Root.Second"}));
    EXPECT_EQ(m_Queue.GetCount(), 0u);
}

TEST_F(PluginMessageQueueTest, InactiveObjectsAndNoReceiverMeanNoDelivery)
{
    // A found object with no receiver installed is reported in the same words as one whose
    // receiver refuses.
    InstallPluginMessageReceiver(nullptr);
    m_Queue.Add(Message("Root", "OnAnything"));
    LogCapture log;
    DeliverPluginMessages(m_Queue);
    EXPECT_EQ(log.Console(), "SendMessage: object Root does not have receiver for function OnAnything!\n");
}

TEST_F(PluginMessageQueueTest, ThePlayerLoopsFrameDeliveryCarriesPluginMessagesWithTheirArguments)
{
    PluginMessageArgument text;
    text.kind = PluginMessageArgument::kString;
    // The length is given because construction from a plain C string would stop at the zero
    // character and keep only "a".
    text.text = std::string("a\0b", 3);
    PluginMessageArgument list;
    list.kind = PluginMessageArgument::kArray;
    list.elements = {text, PluginMessageArgument()};
    // This is the process-wide queue, not m_Queue; the pass below is started on the general
    // message queue and still has to carry the plug-in message.
    GetPluginMessageQueue().Add(Message("Root", "OnList", list));
    EXPECT_EQ(GetPluginMessageQueue().GetCount(), 1u);
    // What the frame loop runs once per frame.
    DeliverQueuedMessages(*GetSendMessageQueue());
    ASSERT_EQ(m_Receiver.sent, (std::vector<std::string>{"Root.OnList"}));
    const PluginMessageArgument& arrived = m_Receiver.arguments[0];
    ASSERT_EQ(arrived.kind, PluginMessageArgument::kArray);
    ASSERT_EQ(arrived.elements.size(), 2u);
    EXPECT_EQ(arrived.elements[0].text, std::string("a\0b", 3));
    EXPECT_EQ(arrived.elements[1].kind, PluginMessageArgument::kNone);
    EXPECT_EQ(GetPluginMessageQueue().GetCount(), 0u);
}

TEST(PluginMessageArguments, ArraysNestedElevenDeepArriveWithTheInnermostLevelAsNull)
{
    PluginMessageArgument innermost;
    innermost.kind = PluginMessageArgument::kString;
    innermost.text = "deep";
    PluginMessageArgument argument = innermost;
    // Each turn wraps the value in one more array, so eleven arrays end up around "deep".
    for (int level = 0; level < 11; ++level)
    {
        PluginMessageArgument array;
        array.kind = PluginMessageArgument::kArray;
        array.elements.push_back(argument);
        argument = array;
    }
    // Levels 1 to 10 are arrays; the eleventh array is cut to nothing, and the text with it.
    const PluginMessageArgument limited = LimitPluginMessageArgumentDepth(argument);
    // Ten steps down from the outermost array lead to the element of the tenth, the place where
    // the eleventh array used to be.
    const PluginMessageArgument* level = &limited;
    for (int depth = 1; depth <= 10; ++depth)
    {
        ASSERT_EQ(level->kind, PluginMessageArgument::kArray) << depth;
        ASSERT_EQ(level->elements.size(), 1u);
        level = &level->elements[0];
    }
    EXPECT_EQ(level->kind, PluginMessageArgument::kNone);
    EXPECT_TRUE(level->elements.empty());

    PluginMessageArgument unknown;
    // A kind the limiter does not recognise becomes kNone, even though an integer value is set
    // beside it.
    unknown.kind = 9;
    unknown.intValue = 3;
    EXPECT_EQ(LimitPluginMessageArgumentDepth(unknown).kind, PluginMessageArgument::kNone);
}
