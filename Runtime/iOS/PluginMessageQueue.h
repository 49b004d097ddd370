#pragma once
#include <cstdint>
#include <string>
#include <vector>

class GameObject;
struct SendMessageQueue;

// The argument of a plug-in message: kind 2 an int32, 3 a float32, 4 a string, 5 an array of
// arguments; any other kind is no argument.
struct PluginMessageArgument
{
    enum Kind : int32_t
    {
        kNone = 0,
        kInt = 2,
        kFloat = 3,
        kString = 4,
        kArray = 5,
    };
    int32_t kind = kNone;
    int32_t intValue = 0;
    float floatValue = 0.0f;
    std::string text;
    std::vector<PluginMessageArgument> elements;
};

struct PluginMessage
{
    std::string objectPath;
    std::string methodName;
    PluginMessageArgument argument;
};

// Messages from native code to scene objects: the producers' side of the player loop's queue of
// messages for scene objects, which the frame loop delivers once per frame. Adding is safe on any
// thread; a producer waits while a delivery pass runs.
class PluginMessageQueue
{
public:
    explicit PluginMessageQueue(SendMessageQueue& queue) : m_Queue(queue) {}
    void Add(const PluginMessage& message);
    size_t GetCount();
    SendMessageQueue& GetQueue() { return m_Queue; }

private:
    SendMessageQueue& m_Queue;
};

// Over the player loop's process-wide queue.
PluginMessageQueue& GetPluginMessageQueue();

// The scripting layer's side of delivery: sends the method with the argument (already cut to the
// nesting limit) to the game object's scripts, which boxes it for the managed side. Answers
// whether at least one script had the method. Without one installed, no object has a receiver.
// The player loop queue's receiver is then plug-in delivery (GetPluginMessageDelivery);
// InstallPluginMessageReceiver sets (or clears) both.
class IPluginMessageReceiver
{
public:
    virtual ~IPluginMessageReceiver() = default;
    virtual bool SendToScripts(GameObject& target, const std::string& methodName, const PluginMessageArgument& argument) = 0;
};
void SetIPluginMessageReceiver(IPluginMessageReceiver* receiver);
IPluginMessageReceiver* GetIPluginMessageReceiver();
class IQueuedMessageReceiver;
IQueuedMessageReceiver& GetPluginMessageDelivery();
void InstallPluginMessageReceiver(IPluginMessageReceiver* receiver);

// Arguments nest at most this deep; deeper levels arrive as no argument (null).
inline constexpr int kPluginMessageMaxArgumentDepth = 10;
PluginMessageArgument LimitPluginMessageArgumentDepth(const PluginMessageArgument& argument);

// One delivery pass of the player loop's queue (what the frame loop runs), messages added during
// the pass included; the queue is empty afterwards. A missing object prints "SendMessage: object
// %s not found!\n", an object none of whose scripts has the method "SendMessage: object %s does not
// have receiver for function %s!\n".
void DeliverPluginMessages(PluginMessageQueue& queue);
