/*
 * Carries plug-in messages through the player loop's queue to a game object's scripts. Add copies
 * a message into the queue's own layout and posts it; in a delivery pass PluginMessageDelivery
 * finds the object by its path, converts the argument back and hands it to the installed
 * IPluginMessageReceiver. The nesting limit is applied on the way out of the queue, not when a
 * message is added. Scripts are reached only while a receiver is installed.
 */
#include "Runtime/iOS/PluginMessageQueue.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"
#include <algorithm>
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Core/ObjectModel/Transform/TransformPaths.h"
#include "Runtime/Player/Loop/Messages/SendMessageQueue.h"

ORLEN_DEFINE_INTERFACE_SLOT(IPluginMessageReceiver)

namespace
{

void AssignPluginText(QueuedMessageText& text, const std::string& value)
{
    text.Assign(value.data(), static_cast<int32_t>(value.size()));
}

// The queue owns its arguments in its own layout: kinds and values carry over one to one.
void CopyPluginArgumentIntoQueue(const PluginMessageArgument& argument, QueuedMessageArgument& queued)
{
    queued.type = argument.kind;
    queued.integerValue = argument.intValue;
    queued.floatValue = argument.floatValue;
    if (argument.kind == PluginMessageArgument::kString)
        AssignPluginText(queued.string, argument.text);
    if (argument.kind == PluginMessageArgument::kArray)
    {
        const size_t count = argument.elements.size();
        // An empty array still gets an allocation of zero elements and keeps its kind, so it
        // arrives as an empty array and not as no argument.
        queued.elements.elements = new QueuedMessageArgument[count];
        queued.elements.count = static_cast<int32_t>(count);
        for (size_t i = 0; i < count; ++i)
            CopyPluginArgumentIntoQueue(argument.elements[i], queued.elements.elements[i]);
    }
}

// Levels past the nesting limit become no argument.
PluginMessageArgument PluginArgumentFromQueue(const QueuedMessageArgument& queued, int depth)
{
    PluginMessageArgument argument;
    // The outermost argument is depth 1, so ten levels survive. An array at level 10 keeps its
    // element count, but each of its elements, at depth 11, becomes no argument.
    if (depth > kPluginMessageMaxArgumentDepth)
        return argument;
    switch (queued.type)
    {
        case PluginMessageArgument::kInt: argument.intValue = queued.integerValue; break;
        case PluginMessageArgument::kFloat: argument.floatValue = queued.floatValue; break;
        case PluginMessageArgument::kString:
            // A string without characters stays a string argument with empty text.
            if (queued.string.characters != nullptr)
                argument.text.assign(queued.string.characters, static_cast<size_t>(queued.string.length));
            break;
        case PluginMessageArgument::kArray:
            // Clamped because a negative count cast to size_t would ask for an enormous
            // reservation; the loop below then runs zero times.
            argument.elements.reserve(static_cast<size_t>(std::max(queued.elements.count, 0)));
            for (int32_t i = 0; i < queued.elements.count; ++i)
                argument.elements.push_back(PluginArgumentFromQueue(queued.elements.elements[i], depth + 1));
            break;
        // Returns before the kind is set, so an unknown kind arrives as kNone and not with its
        // foreign number.
        default: return argument;
    }
    argument.kind = queued.type;
    return argument;
}

// Answers false without asking the scripts when the object is inactive, has no components, or no
// receiver is installed. The delivery reports each of these as a missing receiver, not as a
// missing object.
bool SendPluginMessageToGameObject(GameObject& target, const std::string& methodName, const PluginMessageArgument& argument)
{
    if (!target.IsActive() || target.GetComponentCount() == 0 || GetIPluginMessageReceiver() == nullptr)
        return false;
    return GetIPluginMessageReceiver()->SendToScripts(target, methodName, argument);
}

// The player loop queue's receiver while a plug-in receiver is installed.
class PluginMessageDelivery : public IQueuedMessageReceiver
{
public:
    Result Deliver(const char* objectPath, const char* methodName, const QueuedMessageArgument& argument) override
    {
        // Looked up at delivery and not when the message is added, so the path is resolved against
        // the scene as it is during the pass.
        Transform* transform = FindActiveTransformByPath(objectPath);
        if (transform == nullptr)
            return kObjectNotFound;
        const bool received =
            SendPluginMessageToGameObject(transform->GetGameObject(), methodName, PluginArgumentFromQueue(argument, 1));
        return received ? kDelivered : kNoReceiver;
    }
};
PluginMessageDelivery g_PluginMessageDelivery;
}

// The message is completed before it is posted, because a delivery pass on another thread may pick
// it up from then on. Ownership passes to the queue with the post, so the pointer must not be used
// afterwards.
void PluginMessageQueue::Add(const PluginMessage& message)
{
    QueuedMessage* queued = new QueuedMessage();
    AssignPluginText(queued->objectPath, message.objectPath);
    AssignPluginText(queued->methodName, message.methodName);
    CopyPluginArgumentIntoQueue(message.argument, queued->argument);
    PostQueuedMessage(m_Queue, queued);
}

size_t PluginMessageQueue::GetCount()
{
    // The lock is needed because producers on other threads may be changing the list. The count
    // can be out of date as soon as it is returned.
    m_Queue.lock.Lock();
    const size_t count = m_Queue.pending.size();
    m_Queue.lock.Unlock();
    return count;
}

PluginMessageQueue& GetPluginMessageQueue()
{
    static PluginMessageQueue* queue = new PluginMessageQueue(*GetSendMessageQueue()); // outlives every producer thread
    return *queue;
}

IQueuedMessageReceiver& GetPluginMessageDelivery() { return g_PluginMessageDelivery; }

// Sets both slots together: the queue's receiver finds the object, and the plug-in receiver
// reaches its scripts. Null clears both, so the queue no longer calls into plug-in delivery.
void InstallPluginMessageReceiver(IPluginMessageReceiver* receiver)
{
    SetIPluginMessageReceiver(receiver);
    SetIQueuedMessageReceiver(receiver != nullptr ? &g_PluginMessageDelivery : nullptr);
}

// Sends the argument through the same two conversions as a posted message, so the result is what a
// receiver would get, with unknown kinds turned into kNone too.
PluginMessageArgument LimitPluginMessageArgumentDepth(const PluginMessageArgument& argument)
{
    QueuedMessageArgument queued;
    CopyPluginArgumentIntoQueue(argument, queued);
    return PluginArgumentFromQueue(queued, 1);
}

void DeliverPluginMessages(PluginMessageQueue& queue)
{
    DeliverQueuedMessages(queue.GetQueue());
}
