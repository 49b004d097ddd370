/*
 * Implements the process-wide GUI event queue: events are copied in at the back, taken from the
 * front or erased by position, and one static holder creates the shared instance at
 * initialisation.
 */
#include "Runtime/Player/Input/GUIEventManager.h"
#include "Runtime/Core/Foundation/Containers/StaticObjectHolder.h"

namespace
{
StaticObjectHolder<GUIEventManager> s_GUIEventManager("GUIEventManager", "Input", kMemInput, 16,
                                                     kStaticObjectCreateAtInitialization, 0);
} // namespace

void GUIEventManager::QueueEvent(const InputEvent& event)
{
    if (event.type == InputEvent::kIgnore || event.type == InputEvent::kNeverQueued)
        return;
    m_Events.push_back(event);
}

bool GUIEventManager::GetNextEvent(InputEvent& out)
{
    if (m_Events.empty())
        return false;
    out = m_Events.front();
    m_Events.pop_front();
    return true;
}

void GUIEventManager::RemoveEventAt(int32_t index)
{
    // The index must lie in 0 to count - 1, since erase needs an iterator to an existing element.
    m_Events.erase(m_Events.begin() + index);
}

GUIEventManager& GetGUIEventManager()
{
    return *s_GUIEventManager;
}
