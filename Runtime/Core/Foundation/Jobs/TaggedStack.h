#pragma once
#include <atomic>
#include "Runtime/Core/Foundation/Jobs/AtomicTaggedWord.h"

// A node of a lock-free list: its first word is the link to the next node. The link is atomic
// because a popping thread may read it while the node's new owner rewrites it; the tag check then
// discards what it read.
struct TaggedStackNode
{
    std::atomic<TaggedStackNode*> next{nullptr};
};

// A lock-free LIFO of intrusive nodes behind one (top, tag) word; every successful update raises
// the tag. Nodes must stay allocated while the stack may still see them (the engine recycles them
// through free lists and frees them only at shutdown).
class TaggedStack
{
public:
    TaggedStack() : m_Top{nullptr, 0} {}
    TaggedStack(const TaggedStack&) = delete;
    TaggedStack& operator=(const TaggedStack&) = delete;

    bool IsEmpty();
    void Push(TaggedStackNode* node);
    // Pushes the chain first ... last (linked through next); last gets the old top as its link.
    void PushList(TaggedStackNode* first, TaggedStackNode* last);
    TaggedStackNode* Pop();
    // Takes up to `maximum` nodes from the top in one operation: the chain from the returned node
    // to *last (linked through next, *last's link left as it was), `*count` of them. Null when empty.
    TaggedStackNode* PopUpTo(int maximum, TaggedStackNode** last, int* count);
    // Takes the whole chain at once.
    TaggedStackNode* PopAll();

private:
    TaggedWord m_Top;
};

// The stack record in its own 16-byte aligned allocation under label Thread.
TaggedStack* CreateTaggedStack();
void DestroyTaggedStack(TaggedStack* stack);
