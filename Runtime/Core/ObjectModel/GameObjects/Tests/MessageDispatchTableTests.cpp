/*
 * Checks how message definitions get their indices and how handlers are wired to classes. The
 * order of calls matters: CreateMessageDispatchTable numbers the registered definitions and
 * reports conflicts among them, handlers are registered next, and BuildMessageDispatchTable then
 * works out which handler serves which class. Definitions, table and log are global, so whatever a
 * test adds has to be removed again before the next one runs.
 */
#include <gtest/gtest.h>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDispatchTable.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/ObjectModel/MessageListener.h"
#include "Runtime/Testing/ObjectModel/SceneBuilder.h"

namespace
{
// Registered classes with a real hierarchy: MeshRenderer and SpriteRenderer derive from Renderer;
// BoxCollider from Collider; MeshFilter is a plain component.
constexpr int kPlainComponent = kClassMeshFilter;

// Its "other:" prefix tells its entries apart from those of the recording handler. It looks the
// name up in the global table, so it can only run while a table exists.
void OtherHandler(Component* receiver, int messageIndex, MessageData*)
{
    MessageListenerLog().push_back(Format("other:%s", GetMessageDispatchTable()->GetMessageName(messageIndex)));
}

// The check is registered as a plain function pointer and can carry no state, so its answer and
// its call count are kept in globals.
bool gCanHandleAnswer = true;
int gCanHandleCalls = 0;
bool CanHandleCheck(Component*, int, MessageData* data)
{
    ++gCanHandleCalls;
    // Reading the type requires the caller to pass real message data even when it only asks
    // whether a message would be handled.
    EXPECT_EQ(data->type, 0);
    return gCanHandleAnswer;
}

class MessageDispatchTableTest : public testing::Test
{
protected:
    void SetUp() override { ClearMessageListenerLog(); }
    void TearDown() override
    {
        // Also runs after tests that have destroyed the table themselves or never created one, so
        // the call must accept that there is none.
        DestroyMessageDispatchTable();
        ClearMessageListenerLog();
    }
};

TEST_F(MessageDispatchTableTest, MessagesAreIndexedInNameOrderExceptNoIndexOnes)
{
    CreateMessageDispatchTable();
    MessageDispatchTable& table = *GetMessageDispatchTable();
    // Of the 69 registered definitions OnDestroyedComponent takes no index, which leaves 68,
    // numbered 0 to 67.
    EXPECT_EQ(table.GetMessageCount(), 68);
    EXPECT_EQ(GetRegisteredMessageCount(), 69);

    struct Row
    {
        const MessageDefinition* message;
        int index;
    };
    // Samples both ends of the numbering: the first three names, the last one, and the definition
    // that keeps -1.
    const Row rows[] = {
        {&kForceRecreateCollider, 0}, {&kOnAnimatorIK, 1}, {&kOnAnimatorMove, 2},
        {&kOnWillRenderObject, 67},   {&kOnDestroyedComponent, -1},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.message->messageIndex, row.index) << row.message->name;
    EXPECT_STREQ(table.GetMessageName(67), "OnWillRenderObject");
    EXPECT_EQ(table.FindMessageIndex("OnDestroyedComponent"), -1);

    // Every index names the message that carries it, and names ascend byte-wise.
    for (int index = 0; index < table.GetMessageCount(); ++index)
    {
        // Looking up the name of an index must lead back to that index, which would fail if two
        // indices shared a name.
        EXPECT_EQ(table.FindMessageIndex(table.GetMessageName(index)), index);
        if (index > 0)
        {
            // The strings are built because < on the raw char pointers would compare addresses
            // instead of text.
            EXPECT_LT(std::string(table.GetMessageName(index - 1)), std::string(table.GetMessageName(index)));
        }
    }
    EXPECT_EQ(table.GetMessageParameterType(kOnTransformChanged.messageIndex), 100000);
    EXPECT_STREQ(table.GetMessageByIndex(kOnPlayerConnected.messageIndex).scriptParameterTypeName, "NetworkPlayer");

    DestroyMessageDispatchTable();
    // Destroying the table also resets the index stored in the definition, so an index read
    // earlier must not be used afterwards.
    EXPECT_EQ(kForceRecreateCollider.messageIndex, -1);
}

TEST_F(MessageDispatchTableTest, ConflictingDefinitionsKeepTheFirstAndAreReported)
{
    // Each of the three repeats a registered name and differs from it in one respect: parameter
    // type 100000 instead of 0, options 5 instead of 1, and another script type name. They must be
    // registered before the table is created, as that is when definitions are compared.
    MessageDefinition otherParameter = {"OnLayersChanged", nullptr, -1, 100000, 0};
    MessageDefinition otherOptions = {"OnApplicationQuit", nullptr, -1, 0, 5};
    MessageDefinition otherScriptType = {"OnPlayerConnected", "NetworkPlayer2", -1, 100000, 1};
    RegisterMessageDefinition(otherParameter);
    RegisterMessageDefinition(otherOptions);
    RegisterMessageDefinition(otherScriptType);
    {
        LogCapture capture;
        CreateMessageDispatchTable();
        const std::string parameterText = ". The parameter of one message has to be the same across all definitions of that message.";
        EXPECT_EQ(capture.Count("There are conflicting definitions of the message: OnLayersChanged" + parameterText), 1);
        EXPECT_EQ(capture.Count("There are conflicting definitions of the message: OnPlayerConnected" + parameterText), 1);
        EXPECT_EQ(capture.Count("There are conflicting options of the message: OnApplicationQuit"), 1);
        // Together with the three counts of one, this rules out any further report.
        EXPECT_EQ(capture.Entries().size(), 3u);
        for (const CapturedLogEntry& entry : capture.Entries())
        {
            EXPECT_EQ(entry.mode, kLogModeError);
            EXPECT_EQ(entry.instanceID, 0);
        }
    }
    MessageDispatchTable& table = *GetMessageDispatchTable();
    // Still 68, because the added definitions reuse existing names and take no index of their own.
    EXPECT_EQ(table.GetMessageCount(), 68);
    // The values of the first definition survive: options 1 rather than 5, and below it parameter
    // type 0 rather than 100000.
    EXPECT_EQ(table.GetMessageByIndex(kOnApplicationQuit.messageIndex).options, 1);
    EXPECT_EQ(table.GetMessageParameterType(kOnLayersChanged.messageIndex), 0);
    // The later definitions share the index of their name.
    EXPECT_EQ(otherOptions.messageIndex, kOnApplicationQuit.messageIndex);
    // The registry refers to these local objects, as the index written into one of them shows, so
    // they must be taken out before the function returns and they cease to exist. The final count
    // of 69 confirms it.
    UnregisterMessageDefinition(otherParameter);
    UnregisterMessageDefinition(otherOptions);
    UnregisterMessageDefinition(otherScriptType);
    EXPECT_EQ(GetRegisteredMessageCount(), 69);
}

TEST_F(MessageDispatchTableTest, HandlerWithOtherParameterTypeIsNotWired)
{
    CreateMessageDispatchTable();
    // A handler registered with parameter type 0 is wired to this message of type 100000 without
    // complaint, whereas 100001 on the next line is a real mismatch and is refused.
    RegisterMessageListenerHandler(kPlainComponent, kOnTransformChanged, 0);
    RegisterMessageListenerHandler(kClassBoxCollider, kOnTransformChanged, 100001);
    // Opened after the registrations, so the report it catches comes from building the table.
    LogCapture capture;
    BuildMessageDispatchTable();
    const MessageDispatchTable& table = *GetMessageDispatchTable();
    EXPECT_TRUE(table.HasMessageCallback(kOnTransformChanged.messageIndex, kPlainComponent));
    EXPECT_FALSE(table.HasMessageCallback(kOnTransformChanged.messageIndex, kClassBoxCollider));
    EXPECT_EQ(capture.Count("The message: OnTransformChanged in the class with classID: 65 uses a parameter type that "
                            "is different from the message's parameter type: 100001 != 100000."),
              1);
    EXPECT_EQ(capture.Entries().size(), 1u);
}

TEST_F(MessageDispatchTableTest, NearestBaseHandlerWinsAndOwnHandlerBeatsBase)
{
    CreateMessageDispatchTable();
    // MeshRenderer registers nothing itself and inherits this handler from Renderer.
    // SpriteRenderer has the same base, but its own handler on the next line takes precedence.
    RegisterMessageListenerHandler(kClassRenderer, kOnBecameVisible);
    RegisterClassMessageHandler(kClassSpriteRenderer, kOnBecameVisible, &OtherHandler, 0);
    BuildMessageDispatchTable();
    const MessageDispatchTable& table = *GetMessageDispatchTable();
    const int index = kOnBecameVisible.messageIndex;
    EXPECT_TRUE(table.HasMessageCallback(index, kClassRenderer));
    EXPECT_TRUE(table.HasMessageCallback(index, kClassMeshRenderer));
    EXPECT_TRUE(table.HasMessageCallback(index, kClassSpriteRenderer));
    EXPECT_FALSE(table.HasMessageCallback(index, kPlainComponent));
    // Inheritance works per message: a handler for OnBecameVisible does not make the class answer
    // OnBecameInvisible.
    EXPECT_FALSE(table.HasMessageCallback(kOnBecameInvisible.messageIndex, kClassMeshRenderer));

    MessageListener* meshRenderer = CreateMessageListener(kClassMeshRenderer);
    MessageListener* spriteRenderer = CreateMessageListener(kClassSpriteRenderer);
    MessageData data;
    // The class ID selects the handler and is passed separately from the receiver, so the two must
    // agree.
    table.Invoke(kClassMeshRenderer, meshRenderer, index, &data);
    table.Invoke(kClassSpriteRenderer, spriteRenderer, index, &data);
    EXPECT_EQ(MessageListenerLog(), (std::vector<std::string>{"<detached>.OnBecameVisible", "other:OnBecameVisible"}));
    DestroyObject(meshRenderer);
    DestroyObject(spriteRenderer);
}

TEST_F(MessageDispatchTableTest, CatchAllReceivesOnlyScriptMessagesAndAsksItsCheck)
{
    CreateMessageDispatchTable();
    RegisterCatchAllMessageHandler(kPlainComponent, &RecordMessageHandler, &CanHandleCheck);
    BuildMessageDispatchTable();
    const MessageDispatchTable& table = *GetMessageDispatchTable();
    // This only tells that a handler is wired; whether the component accepts the message is asked
    // of the check, through HandlesMessage below.
    EXPECT_TRUE(table.HasMessageCallback(kOnApplicationQuit.messageIndex, kPlainComponent));
    EXPECT_FALSE(table.HasMessageCallback(kOnTransformChanged.messageIndex, kPlainComponent));

    SceneBuilder builder;
    GameObject& gameObject = builder.Create("go");
    builder.AddListener(gameObject, kPlainComponent);
    ClearMessageListenerLog();
    gCanHandleCalls = 0;
    // With the same table and component the result follows the check: false first, then true, one
    // call for each query, hence the count of 2.
    gCanHandleAnswer = false;
    EXPECT_FALSE(gameObject.HandlesMessage(kOnApplicationQuit));
    gCanHandleAnswer = true;
    EXPECT_TRUE(gameObject.HandlesMessage(kOnApplicationQuit));
    EXPECT_EQ(gCanHandleCalls, 2);
    EXPECT_FALSE(gameObject.HandlesMessage(kOnTransformChanged));

    gameObject.DispatchMessage(kOnApplicationQuit);
    // Not a script message, so the catch-all never sees it and the log holds only
    // OnApplicationQuit.
    gameObject.DispatchMessage(kOnTransformChanged);
    EXPECT_EQ(MessageListenerLog(), (std::vector<std::string>{"go.OnApplicationQuit"}));
}

TEST_F(MessageDispatchTableTest, LaterRegistrationReplacesEarlierOne)
{
    CreateMessageDispatchTable();
    RegisterClassMessageHandler(kPlainComponent, kOnLayersChanged, &OtherHandler, 0);
    // Replaces the handler registered just before for the same class and message. Had the first
    // one won, the log would read "other:OnLayersChanged"; had both been kept, it would hold two
    // entries.
    RegisterMessageListenerHandler(kPlainComponent, kOnLayersChanged);
    BuildMessageDispatchTable();
    MessageListener* listener = CreateMessageListener(kPlainComponent);
    listener->DispatchMessageToSelf(kOnLayersChanged);
    EXPECT_EQ(MessageListenerLog(), (std::vector<std::string>{"<detached>.OnLayersChanged"}));
    DestroyObject(listener);
}

TEST_F(MessageDispatchTableTest, NothingIsDeliveredBeforeTheTableIsBuilt)
{
    CreateMessageDispatchTable();
    RegisterMessageListenerHandlers(kPlainComponent);
    MessageListener* listener = CreateMessageListener(kPlainComponent);
    // The message already has its index, but no handler is wired yet, so it is dropped without an
    // error.
    listener->DispatchMessageToSelf(kOnLayersChanged);
    EXPECT_TRUE(MessageListenerLog().empty());
    BuildMessageDispatchTable();
    listener->DispatchMessageToSelf(kOnLayersChanged);
    // Exactly one entry: the message sent before the build was not stored for later delivery.
    EXPECT_EQ(MessageListenerLog().size(), 1u);
    DestroyObject(listener);
}

TEST_F(MessageDispatchTableTest, HighestComponentClassIDIsTheLargestComponentSubclass)
{
    // DirectorPlayer (320, a Behaviour) is the largest registered class ID derived from Component.
    EXPECT_EQ(GetHighestComponentClassID(), 320);
}
} // namespace
