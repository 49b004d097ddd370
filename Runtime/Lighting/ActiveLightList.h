#pragma once
#include "Runtime/Lighting/Light.h"

// The process-wide list of enabled lights on active objects: intrusive, circular and doubly
// linked through each light's list node; the head links to itself when empty. Insertion order
// (walking next from the head visits the oldest first). It owns nothing. Changed on the main
// thread only, never during a walk or while light culling runs.
class ActiveLightList
{
public:
    using Node = Light::ListNode;

    ActiveLightList() { m_Head.prev = m_Head.next = &m_Head; }
    ActiveLightList(const ActiveLightList&) = delete;
    ActiveLightList& operator=(const ActiveLightList&) = delete;

    // Unlinks a light already in the list, then appends it at the end.
    void AddLight(Light& light);
    // Unlinks the light when linked and clears both links.
    void RemoveLight(Light& light);

    bool IsEmpty() const { return m_Head.next == &m_Head; }
    int Count() const;

    // Iteration from the oldest light; the list must not change during a walk.
    class Iterator
    {
    public:
        explicit Iterator(const Node* node) : m_Node(node) {}
        Light& operator*() const { return *m_Node->owner; }
        Light* operator->() const { return m_Node->owner; }
        Iterator& operator++() { m_Node = m_Node->next; return *this; }
        bool operator!=(const Iterator& other) const { return m_Node != other.m_Node; }
        bool operator==(const Iterator& other) const { return m_Node == other.m_Node; }

    private:
        const Node* m_Node;
    };
    Iterator begin() const { return Iterator(m_Head.next); }
    Iterator end() const { return Iterator(&m_Head); }

    const Node& GetHead() const { return m_Head; }

private:
    Node m_Head;
};

// Created by the render settings' class start-up, destroyed by their clean-up.
void InitializeActiveLightList();
void CleanupActiveLightList();
// The list, or null before InitializeActiveLightList and after CleanupActiveLightList.
ActiveLightList* GetActiveLightList();
