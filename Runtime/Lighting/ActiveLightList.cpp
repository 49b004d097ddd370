/*
 * Keeps lights in a circular list threaded through nodes inside the lights themselves, so linking
 * and unlinking take constant time and allocate nothing. The single instance exists between
 * InitializeActiveLightList and CleanupActiveLightList.
 */
#include "Runtime/Lighting/ActiveLightList.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"

namespace
{
ActiveLightList* gActiveLightList = nullptr;

void UnlinkActiveLightNode(ActiveLightList::Node& node)
{
    // Null links mark a node outside the list, so removing a light twice does nothing.
    if (!node.IsInList())
        return;
    node.prev->next = node.next;
    node.next->prev = node.prev;
    node.prev = node.next = nullptr;
}
} // namespace

void ActiveLightList::AddLight(Light& light)
{
    Node& node = light.GetListNode();
    // A light added twice must leave its old place first, or its old neighbours would still point
    // at it.
    UnlinkActiveLightNode(node);
    node.prev = m_Head.prev;
    node.next = &m_Head;
    m_Head.prev->next = &node;
    m_Head.prev = &node;
}

void ActiveLightList::RemoveLight(Light& light)
{
    UnlinkActiveLightNode(light.GetListNode());
}

int ActiveLightList::Count() const
{
    int count = 0;
    for (const Node* node = m_Head.next; node != &m_Head; node = node->next)
        ++count;
    return count;
}

void InitializeActiveLightList()
{
    if (gActiveLightList == nullptr)
        gActiveLightList = ORLEN_NEW(ActiveLightList, kMemDefault)();
}

void CleanupActiveLightList()
{
    if (gActiveLightList == nullptr)
        return;
    // Lights still linked must not point into freed memory.
    while (!gActiveLightList->IsEmpty())
        gActiveLightList->RemoveLight(*gActiveLightList->begin());
    ORLEN_DELETE(gActiveLightList, kMemDefault);
    gActiveLightList = nullptr;
}

ActiveLightList* GetActiveLightList()
{
    return gActiveLightList;
}
