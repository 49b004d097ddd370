#include "Runtime/Core/Foundation/Jobs/TaggedStack.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Threads/CpuRelax.h"

namespace
{
void BackOff(int failures)
{
    const int pauses = 1 << (failures < 6 ? failures : 6);
    for (int i = 0; i < pauses; ++i)
        CpuRelax();
}
}

bool TaggedStack::IsEmpty() { return AtomicTagged::LoadPointer(&m_Top) == nullptr; }

void TaggedStack::Push(TaggedStackNode* node) { PushList(node, node); }

void TaggedStack::PushList(TaggedStackNode* first, TaggedStackNode* last)
{
    TaggedWord current = AtomicTagged::Load(&m_Top);
    for (;;)
    {
        last->next.store(static_cast<TaggedStackNode*>(current.pointer), std::memory_order_relaxed);
        if (AtomicTagged::CompareExchange(&m_Top, current, TaggedWord{first, current.tag + 1}))
            return;
    }
}

TaggedStackNode* TaggedStack::Pop()
{
    TaggedStackNode* last;
    int count;
    return PopUpTo(1, &last, &count);
}

TaggedStackNode* TaggedStack::PopUpTo(int maximum, TaggedStackNode** last, int* count)
{
    // Idle workers poll an empty stack all the time: that must not cost a locked instruction.
    if (IsEmpty())
        return nullptr;
    TaggedWord current = AtomicTagged::Load(&m_Top);
    for (int failures = 0;; ++failures)
    {
        TaggedStackNode* top = static_cast<TaggedStackNode*>(current.pointer);
        if (top == nullptr)
            return nullptr;
        // May read the links of nodes another thread has just popped and reused: the tag makes the
        // compare-and-swap fail in that case. (Nodes stay allocated, so every link read points to
        // a node or is null.)
        TaggedStackNode* end = top;
        TaggedStackNode* next = top->next.load(std::memory_order_relaxed);
        int taken = 1;
        for (; taken < maximum && next != nullptr; ++taken)
        {
            end = next;
            next = end->next.load(std::memory_order_relaxed);
        }
        if (AtomicTagged::CompareExchange(&m_Top, current, TaggedWord{next, current.tag + 1}))
        {
            *last = end;
            *count = taken;
            return top;
        }
        // Lost the race to another thread: back off a little longer each time, so that threads
        // popping together take turns instead of all retrying on the same cache line.
        BackOff(failures);
        current = AtomicTagged::Load(&m_Top);
    }
}

TaggedStackNode* TaggedStack::PopAll()
{
    TaggedWord current = AtomicTagged::Load(&m_Top);
    while (current.pointer != nullptr && !AtomicTagged::CompareExchange(&m_Top, current, TaggedWord{nullptr, current.tag + 1}))
    {
    }
    return static_cast<TaggedStackNode*>(current.pointer);
}

TaggedStack* CreateTaggedStack()
{
    void* memory = ORLEN_MALLOC_ALIGNED(kMemThread, sizeof(TaggedStack), 16);
    return new (memory) TaggedStack();
}

void DestroyTaggedStack(TaggedStack* stack)
{
    if (stack == nullptr)
        return;
    stack->~TaggedStack();
    ORLEN_FREE(kMemThread, stack);
}
