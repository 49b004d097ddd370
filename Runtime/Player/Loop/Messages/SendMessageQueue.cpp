/*
 * Holds messages for scene objects until the player loop delivers them in one step.
 * PostQueuedMessage appends under the queue's lock; DeliverQueuedMessages takes the same lock,
 * hands each message to the installed receiver, reports failures to the console and then deletes
 * the messages. Ownership passes to the queue with the post, so a poster must not touch its
 * message afterwards.
 */
#include "Runtime/Player/Loop/Messages/SendMessageQueue.h"
#include <cstring>
#include <new>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"
#include "Runtime/Core/ObjectModel/Transform/TransformPaths.h"

namespace
{
SendMessageQueue* gSendMessageQueue = nullptr;

// Unlocks on every way out of the delivery, exceptions included.
class QueuedMessageQueueLock
{
public:
    explicit QueuedMessageQueueLock(Mutex& lock) : m_Lock(lock) { m_Lock.Lock(); }
    ~QueuedMessageQueueLock() { m_Lock.Unlock(); }
    QueuedMessageQueueLock(const QueuedMessageQueueLock&) = delete;
    QueuedMessageQueueLock& operator=(const QueuedMessageQueueLock&) = delete;

private:
    Mutex& m_Lock;
};

// Lets delivery and the console output work with a plain C string even when a text was never
// assigned.
const char* QueuedTextOrEmpty(const QueuedMessageText& text)
{
    return text.characters != nullptr ? text.characters : "";
}

// Never reports kDelivered: an active object at the path gives kNoReceiver, anything else
// kObjectNotFound, so the console still tells a wrong path from a missing receiver.
IQueuedMessageReceiver::Result DeliverWithoutReceiver(const char* objectPath)
{
    return FindActiveTransformByPath(objectPath) == nullptr ? IQueuedMessageReceiver::kObjectNotFound
                                                            : IQueuedMessageReceiver::kNoReceiver;
}
} // namespace

ORLEN_DEFINE_INTERFACE_SLOT(IQueuedMessageReceiver)

void QueuedMessageText::Assign(const char* text, int32_t textLength)
{
    // The old characters are freed before the copy, so text must not point into them. A length of
    // 0 still allocates one byte, for the terminator.
    delete[] characters;
    characters = new char[static_cast<size_t>(textLength) + 1];
    std::memcpy(characters, text, static_cast<size_t>(textLength));
    characters[textLength] = '\0';
    length = textLength;
}

QueuedMessageArgumentArray::~QueuedMessageArgumentArray()
{
    // Array delete destroys as many elements as the allocation holds, last first.
    delete[] elements;
}

void CreateSendMessageQueue()
{
    // The block is freed again when the construction throws; the pointer then stays null.
    void* memory = ::operator new(sizeof(SendMessageQueue));
    try
    {
        gSendMessageQueue = new (memory) SendMessageQueue();
    }
    catch (...)
    {
        ::operator delete(memory);
        throw;
    }
}

SendMessageQueue* GetSendMessageQueue()
{
    if (gSendMessageQueue == nullptr)
        CreateSendMessageQueue();
    return gSendMessageQueue;
}

void PostQueuedMessage(SendMessageQueue& queue, QueuedMessage* message)
{
    QueuedMessageQueueLock lock(queue.lock);
    queue.pending.push_back(message);
}

void DeliverQueuedMessages(SendMessageQueue& queue)
{
    // Held through the whole delivery, so other threads' posts wait until the queue is empty
    // again. The lock is recursive, which lets a receiver post from inside Deliver.
    QueuedMessageQueueLock lock(queue.lock);
    IQueuedMessageReceiver* receiver = GetIQueuedMessageReceiver();
    // The count is read again before each message: a receiver may append more.
    for (size_t i = 0; i < queue.pending.size(); ++i)
    {
        // A post during Deliver can move the vector's storage. The index and this reference to the
        // message itself stay valid, where an iterator would not.
        const QueuedMessage& message = *queue.pending[i];
        const char* objectPath = QueuedTextOrEmpty(message.objectPath);
        const char* methodName = QueuedTextOrEmpty(message.methodName);
        const IQueuedMessageReceiver::Result result = receiver != nullptr
                                                          ? receiver->Deliver(objectPath, methodName, message.argument)
                                                          : DeliverWithoutReceiver(objectPath);
        if (result == IQueuedMessageReceiver::kObjectNotFound)
            PrintfConsole("SendMessage: object %s not found!\n", objectPath);
        else if (result == IQueuedMessageReceiver::kNoReceiver)
            PrintfConsole("SendMessage: object %s does not have receiver for function %s!\n", objectPath, methodName);
    }
    while (!queue.pending.empty())
    {
        QueuedMessage* message = queue.pending.back();
        queue.pending.pop_back();
        delete message;
    }
}
