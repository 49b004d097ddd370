#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class GameObject;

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

// Messages from native code to scene objects, delivered once per frame by the player loop.
// Adding is safe on any thread; a producer waits while a delivery pass runs.
class PluginMessageQueue
{
public:
    void Add(PluginMessage message);
    size_t GetCount();

private:
    friend void DeliverPluginMessages(PluginMessageQueue& queue);
    std::recursive_mutex m_Lock;
    std::vector<PluginMessage> m_Messages;
};

// Created on first use.
PluginMessageQueue& GetPluginMessageQueue();

// The scripting layer's side of delivery: sends the method with the argument (already cut to the
// nesting limit) to the game object's scripts, which boxes it for the managed side. Answers
// whether at least one script had the method. Without one installed, no object has a receiver.
class IPluginMessageReceiver
{
public:
    virtual ~IPluginMessageReceiver() = default;
    virtual bool SendToScripts(GameObject& target, const std::string& methodName, const PluginMessageArgument& argument) = 0;
};
void SetIPluginMessageReceiver(IPluginMessageReceiver* receiver);

// Arguments nest at most this deep; deeper levels arrive as no argument (null).
inline constexpr int kPluginMessageMaxArgumentDepth = 10;
PluginMessageArgument LimitPluginMessageArgumentDepth(const PluginMessageArgument& argument);

// One pass over the queue under its lock, messages added during the pass included; the queue is
// empty afterwards. A missing object prints "SendMessage: object %s not found!\n", an object none
// of whose scripts has the method "SendMessage: object %s does not have receiver for function %s!\n".
void DeliverPluginMessages(PluginMessageQueue& queue);
