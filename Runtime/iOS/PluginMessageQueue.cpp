#include "Runtime/iOS/PluginMessageQueue.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Core/ObjectModel/Transform/TransformPaths.h"

namespace
{
IPluginMessageReceiver* g_PluginMessageReceiver = nullptr;

PluginMessageArgument CutPluginArgumentAtDepth(const PluginMessageArgument& argument, int depth)
{
    if (depth > kPluginMessageMaxArgumentDepth)
        return PluginMessageArgument();
    switch (argument.kind)
    {
        case PluginMessageArgument::kInt:
        case PluginMessageArgument::kFloat:
        case PluginMessageArgument::kString: return argument;
        case PluginMessageArgument::kArray:
        {
            PluginMessageArgument array;
            array.kind = PluginMessageArgument::kArray;
            array.elements.reserve(argument.elements.size());
            for (const PluginMessageArgument& element : argument.elements)
                array.elements.push_back(CutPluginArgumentAtDepth(element, depth + 1));
            return array;
        }
        default: return PluginMessageArgument();
    }
}

bool SendPluginMessageToGameObject(GameObject& target, const std::string& methodName, const PluginMessageArgument& argument)
{
    if (!target.IsActive() || target.GetComponentCount() == 0 || g_PluginMessageReceiver == nullptr)
        return false;
    return g_PluginMessageReceiver->SendToScripts(target, methodName, argument);
}
}

void PluginMessageQueue::Add(PluginMessage message)
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    m_Messages.push_back(std::move(message));
}

size_t PluginMessageQueue::GetCount()
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    return m_Messages.size();
}

PluginMessageQueue& GetPluginMessageQueue()
{
    static PluginMessageQueue* queue = new PluginMessageQueue(); // outlives every producer thread
    return *queue;
}

void SetIPluginMessageReceiver(IPluginMessageReceiver* receiver) { g_PluginMessageReceiver = receiver; }

PluginMessageArgument LimitPluginMessageArgumentDepth(const PluginMessageArgument& argument)
{
    return CutPluginArgumentAtDepth(argument, 1);
}

void DeliverPluginMessages(PluginMessageQueue& queue)
{
    std::lock_guard<std::recursive_mutex> lock(queue.m_Lock);
    // By index: a receiver on this thread may add messages, which belong to this pass too.
    for (size_t i = 0; i < queue.m_Messages.size(); ++i)
    {
        const std::string path = queue.m_Messages[i].objectPath;
        const std::string method = queue.m_Messages[i].methodName;
        const PluginMessageArgument argument = LimitPluginMessageArgumentDepth(queue.m_Messages[i].argument);
        Transform* transform = FindActiveTransformByPath(path.c_str());
        if (transform == nullptr)
        {
            PrintfConsole("SendMessage: object %s not found!\n", path.c_str());
            continue;
        }
        if (!SendPluginMessageToGameObject(transform->GetGameObject(), method, argument))
            PrintfConsole("SendMessage: object %s does not have receiver for function %s!\n", path.c_str(), method.c_str());
    }
    queue.m_Messages.clear();
}
