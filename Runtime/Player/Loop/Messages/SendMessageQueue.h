#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Core/Foundation/Threads/Mutex.h"

// Messages that native code addresses to scene objects by object path and method name, delivered
// to the objects' scripts once per frame by the player loop. The texts' characters and every
// element array are allocated with array new and owned by the message that holds them.

// A text of known length; null characters stand for the empty text. Owns its characters.
struct QueuedMessageText
{
    int32_t length = 0;
    char* characters = nullptr;

    QueuedMessageText() = default;
    ~QueuedMessageText() { delete[] characters; }
    QueuedMessageText(const QueuedMessageText&) = delete;
    QueuedMessageText& operator=(const QueuedMessageText&) = delete;
    // A copy of the bytes, zero-terminated (length excludes the terminator).
    void Assign(const char* text, int32_t textLength);
};

struct QueuedMessageArgument;

// Elements may themselves be arrays, to any depth.
struct QueuedMessageArgumentArray
{
    int32_t count = 0;
    QueuedMessageArgument* elements = nullptr;

    QueuedMessageArgumentArray() = default;
    // Destroys the elements from the last to the first (as many as their array holds, not
    // count): each element's own array first, then its string's characters; then frees the
    // element array. The fields keep their values.
    ~QueuedMessageArgumentArray();
    QueuedMessageArgumentArray(const QueuedMessageArgumentArray&) = delete;
    QueuedMessageArgumentArray& operator=(const QueuedMessageArgumentArray&) = delete;
};

enum QueuedMessageArgumentType : int32_t
{
    kQueuedMessageInteger = 2,
    kQueuedMessageFloat = 3,
    kQueuedMessageString = 4,
    kQueuedMessageArray = 5, // any other type carries no argument
};

// Members go in reverse order: an element's nested array before its string's characters.
struct QueuedMessageArgument
{
    int32_t type = 0;
    int32_t integerValue = 0;
    float floatValue = 0.0f;
    QueuedMessageText string;
    QueuedMessageArgumentArray elements;
};

// Destroyed in reverse member order: the argument's arrays, its string, the method name, the path.
struct QueuedMessage
{
    QueuedMessageText objectPath; // read as a zero-terminated text
    QueuedMessageText methodName; // read as a zero-terminated text
    QueuedMessageArgument argument;
};

// The process-wide queue: a recursive lock and the pending messages in arrival order. An appender
// adds at the end while it holds the lock.
struct SendMessageQueue
{
    Mutex lock;
    std::vector<QueuedMessage*> pending;
};

// Created on first use (the first frame) and kept until the process ends; never null.
SendMessageQueue* GetSendMessageQueue();
void CreateSendMessageQueue();

// Appends a message (taking ownership) under the queue's lock. The app shell's plug-in messages
// come this way.
void PostQueuedMessage(SendMessageQueue& queue, QueuedMessage* message);

// Where delivery finds receivers: the scripting layer installs it. Without one, the object is
// still looked up (an active object by path) but nothing can receive the call.
class IQueuedMessageReceiver
{
public:
    virtual ~IQueuedMessageReceiver() = default;
    enum Result
    {
        kDelivered,
        kObjectNotFound,
        kNoReceiver,
    };
    virtual Result Deliver(const char* objectPath, const char* methodName, const QueuedMessageArgument& argument) = 0;
};
IQueuedMessageReceiver* GetIQueuedMessageReceiver();
void SetIQueuedMessageReceiver(IQueuedMessageReceiver* receiver);

// Under the queue's lock: delivers the pending messages from the front, re-reading the count
// before each so that messages appended meanwhile go in the same step, printing
// "SendMessage: object %s not found!\n" or "SendMessage: object %s does not have receiver for
// function %s!\n" on failure; then destroys them from the last to the first. The lock is released
// also when an exception passes.
void DeliverQueuedMessages(SendMessageQueue& queue);
