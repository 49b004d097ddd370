/*
 * Exercises what happens when queued or borrowed things are given back: temporary textures listed
 * in a command buffer, the reference-counted buffer itself, and messages with nested arguments.
 * The command buffer tests get a texture pool of their own from the fixture. The message queue is
 * shared by the whole process, so each test that posts also delivers and leaves it empty, which
 * the first-use test relies on. The last test covers the stable IDs of property names.
 */
#include <gtest/gtest.h>
#include <string>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/Destruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/GameObjects/ObjectCreation.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/TempTexturePool.h"
#include "Runtime/Player/Loop/Messages/SendMessageQueue.h"
#include "Runtime/Camera/Core/RenderingCommandBuffer.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
// Gives each test a new pool, so the free counts can be compared with exact numbers.
class CommandBufferTest : public ::testing::Test
{
protected:
    void SetUp() override { CreateTempTexturePool(); }
    void TearDown() override { DestroyTempTexturePool(); }
    static TempTexturePool& Pool() { return *GetTempTexturePool(); }
    // Distinct pooled textures without device surfaces.
    static RenderTexture* NewTemporary() { return Pool().GetTemporary(16, 16, 0, 0, kTempTextureCreateLazily, 0, 1); }
};

// Makes a message on the heap with a default argument. The tests never delete one after posting
// it: from then on it belongs to the queue.
QueuedMessage* NewMessage(const char* path, const char* method)
{
    QueuedMessage* message = new QueuedMessage();
    message->objectPath.Assign(path, static_cast<int32_t>(std::strlen(path)));
    message->methodName.Assign(method, static_cast<int32_t>(std::strlen(method)));
    return message;
}

// Arguments nested depth levels deep, each level one string and one array element.
void FillNested(QueuedMessageArgument& argument, int depth)
{
    argument.type = kQueuedMessageArray;
    // The string is filled in although the type is array, so that destroying an argument has both
    // a string and an array to free.
    argument.string.Assign("level", 5);
    // The count is set by hand and has to match the array allocated next. With a depth of 3, the
    // outer argument and two nested ones are arrays, and the innermost second element keeps its
    // default type.
    argument.elements.count = 2;
    argument.elements.elements = new QueuedMessageArgument[2];
    argument.elements.elements[0].type = kQueuedMessageString;
    argument.elements.elements[0].string.Assign("text", 4);
    if (depth > 1)
        FillNested(argument.elements.elements[1], depth - 1);
}

// Records each delivery as "path.method:type" and answers from results. An empty results list
// means everything is delivered; otherwise it needs one entry per delivery, including a message
// posted from inside Deliver.
class RecordingReceiver : public IQueuedMessageReceiver
{
public:
    Result Deliver(const char* objectPath, const char* methodName, const QueuedMessageArgument& argument) override
    {
        delivered.push_back(std::string(objectPath) + "." + methodName + ":" + std::to_string(argument.type));
        if (appendWhileDelivering)
        {
            // Cleared before posting, because the posted message comes through here too and would
            // otherwise post another.
            appendWhileDelivering = false;
            PostQueuedMessage(*GetSendMessageQueue(), NewMessage("Late", "Arrived"));
        }
        return results.empty() ? kDelivered : results[delivered.size() - 1];
    }
    std::vector<std::string> delivered;
    std::vector<Result> results;
    bool appendWhileDelivering = false;
};
} // namespace

TEST_F(CommandBufferTest, AnEmptyListIsLeftAloneCapacityIncluded)
{
    RenderingCommandBuffer* buffer = new RenderingCommandBuffer("empty");
    RenderTexture* texture = NewTemporary();
    buffer->AddTemporaryTexture(1, texture);
    // Handed back by hand, so the texture is already in the pool when the list is cleared.
    Pool().ReleaseTemporary(texture);
    // Emptied by execution, storage kept.
    const_cast<dynamic_array<CommandBufferTempTexture>&>(buffer->GetTemporaryTextures()).clear();
    const size_t capacity = buffer->GetTemporaryTextures().capacity();
    const size_t freeBefore = Pool().GetFreeCount();
    buffer->ReleaseTemporaryTextures();
    // An empty list returns early and keeps its storage. A list with entries ends with a capacity
    // of 0, as the next test shows.
    EXPECT_EQ(buffer->GetTemporaryTextures().capacity(), capacity);
    EXPECT_EQ(Pool().GetFreeCount(), freeBefore);
    RenderingCommandBuffer::Release(buffer);
}

TEST_F(CommandBufferTest, ListedTexturesReturnToThePoolInOrderStampedWithItsFrame)
{
    RenderingCommandBuffer* buffer = new RenderingCommandBuffer("two");
    RenderTexture* first = NewTemporary();
    RenderTexture* second = NewTemporary();
    // Moves the pool past its first frame, so the release stamp checked below is not just an
    // initial value.
    Pool().GarbageCollect(15);
    buffer->AddTemporaryTexture(7, first);
    buffer->AddTemporaryTexture(8, second);
    buffer->ReleaseTemporaryTextures();
    ASSERT_EQ(Pool().GetFreeCount(), 2u);
    EXPECT_EQ(Pool().GetFreeTexture(0).instanceID, first->GetInstanceID());
    EXPECT_EQ(Pool().GetFreeTexture(1).instanceID, second->GetInstanceID());
    EXPECT_EQ(Pool().GetFreeTexture(0).releaseFrame, Pool().GetFrameNumber());
    EXPECT_TRUE(buffer->GetTemporaryTextures().empty());
    EXPECT_EQ(buffer->GetTemporaryTextures().capacity(), 0u);
    buffer->ReleaseTemporaryTextures(); // nothing left to do
    EXPECT_EQ(Pool().GetFreeCount(), 2u);
    RenderingCommandBuffer::Release(buffer);

    // Free for more than 15 frames, they are destroyed.
    const int firstID = first->GetInstanceID();
    // Each collection ages the free textures by one frame. After 15 calls the age is 15, which is
    // not yet more than the limit; the sixteenth call destroys them.
    for (int frame = 0; frame < 15; ++frame)
        Pool().GarbageCollect(15);
    EXPECT_NE(FindInstanceIDInMap(firstID), nullptr);
    Pool().GarbageCollect(15);
    EXPECT_EQ(FindInstanceIDInMap(firstID), nullptr);
    EXPECT_EQ(Pool().GetFreeCount(), 0u);
}

TEST_F(CommandBufferTest, NullAndForeignTexturesDoNotStopTheOthersReturning)
{
    RenderingCommandBuffer* buffer = new RenderingCommandBuffer("mixed");
    RenderTexture* foreign = ObjectCast<RenderTexture>(CreateObjectOfClass(kClassRenderTexture, 0, kMemBaseObject, kCreateObjectDefault));
    RenderTexture* pooled = NewTemporary();
    buffer->AddTemporaryTexture(1, nullptr);
    buffer->AddTemporaryTexture(2, foreign);
    buffer->AddTemporaryTexture(3, pooled);
    {
        LogCapture capture;
        buffer->ReleaseTemporaryTextures();
        // One message in total: the foreign texture is reported, while the null entry is passed
        // over silently.
        ASSERT_EQ(capture.Count("Attempting to release RenderTexture that were not gotten as a temp buffer"), 1);
        EXPECT_EQ(capture.Entries()[0].instanceID, foreign->GetInstanceID());
    }
    ASSERT_EQ(Pool().GetFreeCount(), 1u);
    EXPECT_EQ(Pool().GetFreeTexture(0).instanceID, pooled->GetInstanceID());
    EXPECT_TRUE(buffer->GetTemporaryTextures().empty());
    RenderingCommandBuffer::Release(buffer);
    // The pool did not take the foreign texture, so it still belongs to the test.
    DestroyObject(foreign);
}

TEST_F(CommandBufferTest, TheLastReleaseDestroysTheBufferWithItsCommandData)
{
    RenderingCommandBuffer* buffer = new RenderingCommandBuffer("a name long enough to live on the heap of the engine");
    const uint8_t commands[64] = {};
    buffer->SetCommands(commands, sizeof(commands));
    EXPECT_EQ(64u, buffer->GetCommandSize());
    // A new buffer starts with one reference. Retain makes it two, the first Release leaves one
    // and the second destroys the buffer.
    buffer->Retain();
    RenderingCommandBuffer::Release(buffer);
    EXPECT_EQ(buffer->GetName(), "a name long enough to live on the heap of the engine"); // still referenced
    RenderingCommandBuffer::Release(buffer); // frees it; the sanitizers see a leak or a double free otherwise
}

TEST(SendMessageQueue, IsCreatedEmptyOnFirstUseAndThenTheSame)
{
    SendMessageQueue* queue = GetSendMessageQueue();
    ASSERT_NE(queue, nullptr);
    EXPECT_TRUE(queue->pending.empty());
    EXPECT_EQ(GetSendMessageQueue(), queue);
}

TEST(SendMessageQueue, DeliveryReportsMissingObjectsAndReceiversThenEmptiesTheQueue)
{
    SendMessageQueue& queue = *GetSendMessageQueue();
    GameObject* target = CreateGameObject("Target", "Transform", nullptr);
    {
        // Without a receiver the object is looked up; nothing can receive the call.
        PostQueuedMessage(queue, NewMessage("Missing", "OnPing"));
        PostQueuedMessage(queue, NewMessage("Target", "OnPing"));
        LogCapture capture;
        DeliverQueuedMessages(queue);
        EXPECT_EQ(capture.Console(), "SendMessage: object Missing not found!\n"
                                     "SendMessage: object Target does not have receiver for function OnPing!\n");
    }
    EXPECT_TRUE(queue.pending.empty());

    RecordingReceiver receiver;
    receiver.appendWhileDelivering = true;
    // Answers in order of delivery: the first is for OnData, the second for the message posted
    // while OnData is being delivered.
    receiver.results = {IQueuedMessageReceiver::kDelivered, IQueuedMessageReceiver::kNoReceiver};
    SetIQueuedMessageReceiver(&receiver);
    QueuedMessage* nested = NewMessage("Target", "OnData");
    FillNested(nested->argument, 3);
    PostQueuedMessage(queue, nested);
    {
        LogCapture capture;
        DeliverQueuedMessages(queue);
        // The message appended during the step went in the same step.
        EXPECT_EQ(receiver.delivered, (std::vector<std::string>{"Target.OnData:5", "Late.Arrived:0"}));
        // No object named Late was created, yet it is not reported as missing: with a receiver
        // installed, the receiver's answer decides, not a lookup of the object.
        EXPECT_EQ(capture.Console(), "SendMessage: object Late does not have receiver for function Arrived!\n");
    }
    // The receiver is on the stack and has to be taken out before it goes away.
    SetIQueuedMessageReceiver(nullptr);
    EXPECT_TRUE(queue.pending.empty());
    DestroyObjectImmediate(target, false);
}

TEST(SendMessageQueue, ArgumentArraysWithoutOrWithNoElementsDestroyCleanly)
{
    {
        QueuedMessageArgumentArray none;
        // The elements pointer is still null here. The destructor goes by that pointer; going by
        // the count would walk three elements that do not exist.
        none.count = 3; // the count is not what is destroyed
    }
    QueuedMessageArgumentArray empty;
    // An array of length zero still has a non-null address that must be freed, so it is a
    // different case from no array at all.
    empty.elements = new QueuedMessageArgument[0];
    QueuedMessageArgument* const elements = empty.elements;
    empty.~QueuedMessageArgumentArray();
    EXPECT_EQ(empty.elements, elements); // left as it was
    // The destructor runs again at the end of the scope. Constructing a new value in place keeps
    // it from freeing the same array twice.
    new (&empty) QueuedMessageArgumentArray();
}

TEST(PropertyNames, ANullNameIsMinusOneAndANameKeepsItsID)
{
    EXPECT_EQ(PropertyNameToID(nullptr), -1);
    const int32_t main = PropertyNameToID("_MainTex");
    const int32_t color = PropertyNameToID("_Color");
    // IDs depend on which names were registered earlier in the process, so the test checks their
    // relations and not exact values.
    EXPECT_GE(main, 0);
    EXPECT_NE(main, color);
    EXPECT_EQ(PropertyNameToID("_MainTex"), main);
    EXPECT_STREQ(FastPropertyName::GetName(main), "_MainTex");
    // The ID given for a null name maps back to a fixed placeholder text instead of a null
    // pointer.
    EXPECT_STREQ(FastPropertyName::GetName(-1), "<noninit>");
}
