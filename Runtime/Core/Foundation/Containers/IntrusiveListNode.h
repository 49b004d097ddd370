#pragma once

// A node of a circular, doubly linked list embedded in its owner. Node is the derived node type
// (so prev/next need no casts), Owner the object that embeds it. prev/next are null while the
// node is unlinked; a head is a node whose owner is null and which, when empty, points at itself.
template <class Node, class Owner>
struct IntrusiveListNode
{
    Node* prev = nullptr;
    Node* next = nullptr;
    Owner* owner = nullptr;

    IntrusiveListNode() = default;
    explicit IntrusiveListNode(Owner* nodeOwner) : owner(nodeOwner) {}
    IntrusiveListNode(const IntrusiveListNode&) = delete;
    IntrusiveListNode& operator=(const IntrusiveListNode&) = delete;

    bool IsLinked() const { return prev != nullptr; }

    void Unlink()
    {
        if (prev == nullptr)
            return;
        prev->next = next;
        next->prev = prev;
        prev = next = nullptr;
    }

    void InsertBefore(Node& position)
    {
        prev = position.prev;
        next = &position;
        position.prev->next = Self();
        position.prev = Self();
    }

    // Makes this node the head of an empty list.
    void MakeEmptyHead() { prev = next = Self(); }
    bool IsEmptyHead() const { return next == Self(); }

private:
    Node* Self() { return static_cast<Node*>(this); }
    const Node* Self() const { return static_cast<const Node*>(this); }
};

// Calls handle(owner) for the owner of every node after the head, in order. The next node is taken
// before the handler runs, so the handler may unlink (or destroy) the owner it is given.
template <class Node, class Handler>
void ForEachInList(Node& head, Handler&& handle)
{
    for (Node* node = head.next; node != &head;)
    {
        Node* next = node->next;
        handle(*node->owner);
        node = next;
    }
}

template <class Node>
int CountInList(const Node& head)
{
    int count = 0;
    for (const Node* node = head.next; node != &head; node = node->next)
        ++count;
    return count;
}

// Unlinks every node after the head; the head is left empty.
template <class Node>
void UnlinkAllInList(Node& head)
{
    while (head.next != &head)
        head.next->Unlink();
}
