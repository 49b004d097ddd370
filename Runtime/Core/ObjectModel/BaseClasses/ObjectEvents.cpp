/*
 * Keeps the listeners of each object in a singly linked list whose entries come from one shared
 * pool. Adding pushes at the head, removing matches callback and user data together, and invoking
 * walks from the newest entry to the oldest. ReleaseEventList returns the entries to the pool
 * without calling them.
 */
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectEvents.h"
#include "Runtime/Core/Foundation/Containers/StaticObjectHolder.h"

namespace
{
StaticObjectHolder<EventManager> s_EventManager("EventManager", "BaseObject", kMemManager, 16,
                                                kStaticObjectCreateAtInitialization, 0);
}

EventManager& GetEventManager()
{
    return *s_EventManager.Create();
}

void Object::AddEvent(ObjectEventCallback callback, void* userData)
{
    ObjectEventEntry* entry = static_cast<ObjectEventEntry*>(GetEventManager().pool.Allocate());
    entry->userData = userData;
    entry->callback = callback;
    // A listener added from inside a callback becomes the new head, behind the walk of
    // InvokeEvent, so it is first called at the next event.
    entry->next = m_EventList;
    m_EventList = entry;
}

void Object::RemoveEvent(ObjectEventCallback callback, void* userData)
{
    // The loop holds the address of the pointer that leads to the entry, so unlinking the head
    // works like unlinking any other.
    for (ObjectEventEntry** link = &m_EventList; *link != nullptr; link = &(*link)->next)
    {
        ObjectEventEntry* entry = *link;
        if (entry->callback == callback && entry->userData == userData)
        {
            *link = entry->next;
            GetEventManager().pool.Deallocate(entry);
            // One call removes one entry: a pair added twice needs two removals, and the newer
            // goes first.
            return;
        }
    }
}

bool Object::HasEvent(ObjectEventCallback callback, void* userData) const
{
    for (const ObjectEventEntry* entry = m_EventList; entry != nullptr; entry = entry->next)
    {
        if (entry->callback == callback && entry->userData == userData)
            return true;
    }
    return false;
}

void Object::InvokeEvent(int eventKind)
{
    // The next entry is read before each call, so a callback may remove its own entry.
    for (ObjectEventEntry* entry = m_EventList; entry != nullptr;)
    {
        ObjectEventEntry* next = entry->next;
        entry->callback(entry->userData, this, eventKind);
        entry = next;
    }
}

void Object::ReleaseEventList()
{
    for (ObjectEventEntry* entry = m_EventList; entry != nullptr;)
    {
        ObjectEventEntry* next = entry->next;
        GetEventManager().pool.Deallocate(entry);
        entry = next;
    }
    m_EventList = nullptr;
}
