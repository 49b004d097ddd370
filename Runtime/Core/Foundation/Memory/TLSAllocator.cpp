/*
 * Forwards each allocation call to the calling thread's StackAllocator, found in the thread-local
 * array at this instance's slot. The same pointer can therefore get different answers on different
 * threads. A mutex-guarded registry lists the stacks as well, so that the memory totals can cover
 * all threads. A thread enters with ThreadInitialize and must leave through ThreadCleanup on that
 * same thread.
 */
#include "Runtime/Core/Foundation/Memory/TLSAllocator.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Memory/StackAllocator.h"
#include <atomic>

namespace
{
std::atomic<int> s_LiveInstances{0};
std::atomic<unsigned> s_UsedSlots{0};

int ClaimSlot()
{
    unsigned used = s_UsedSlots.load();
    while (true)
    {
        // Bits above kMaxInstances are masked off. With slots 0 and 2 in use, the lowest free bit
        // gives slot 1.
        const unsigned freeSlots = ~used & ((1u << TLSAllocator::kMaxInstances) - 1);
        if (freeSlots == 0)
            __builtin_trap(); // more live managers than the engine ever builds
        const int slot = __builtin_ctz(freeSlots);
        // A failed exchange reloads used, so the next round picks from the current set of free
        // slots.
        if (s_UsedSlots.compare_exchange_weak(used, used | (1u << slot)))
            return slot;
    }
}
}

TLSAllocator::TLSAllocator(const char* name, MemoryManager& manager)
    : BaseAllocator(name), m_Manager(manager), m_Slot(ClaimSlot())
{
    if (s_LiveInstances.fetch_add(1) != 0)
        ErrorString("Only one instance of the TLS allocator is allowed because of TLS implementation");
}

// Only the destroying thread's entry can be cleared from here, so other threads need their
// ThreadCleanup first.
TLSAllocator::~TLSAllocator()
{
    // The slot goes to the next instance: it must not find this instance's stack on this thread.
    t_ThreadStacks[m_Slot] = nullptr;
    s_LiveInstances.fetch_sub(1);
    s_UsedSlots.fetch_and(~(1u << m_Slot));
}

void* TLSAllocator::Allocate(size_t size, int align)
{
    StackAllocator* stack = GetThreadStack();
    return stack != nullptr ? stack->Allocate(size, align) : nullptr;
}

void* TLSAllocator::Reallocate(void* ptr, size_t size, int align)
{
    StackAllocator* stack = GetThreadStack();
    return stack != nullptr ? stack->Reallocate(ptr, size, align) : nullptr;
}

void TLSAllocator::Deallocate(void* ptr) { TryDeallocate(ptr); }

bool TLSAllocator::TryDeallocate(void* ptr)
{
    StackAllocator* stack = GetThreadStack();
    return stack != nullptr && stack->TryDeallocate(ptr);
}

bool TLSAllocator::Contains(const void* ptr) const
{
    StackAllocator* stack = GetThreadStack();
    return stack != nullptr && stack->Contains(ptr);
}

size_t TLSAllocator::GetPtrSize(const void* ptr) const
{
    StackAllocator* stack = GetThreadStack();
    return stack != nullptr ? stack->GetPtrSize(ptr) : 0;
}

template<class Read> size_t TLSAllocator::SumOverStacks(Read read) const
{
    // ThreadCleanup takes a stack out under this mutex before destroying it, so no stack in the
    // registry can die during the sum.
    MutexGuard guard(m_RegistryMutex);
    size_t total = 0;
    for (StackAllocator* stack : m_Registry)
        if (stack != nullptr)
            total += read(*stack);
    return total;
}

size_t TLSAllocator::GetAllocatedMemorySize() const
{
    return SumOverStacks([](const StackAllocator& stack) { return stack.GetAllocatedMemorySize(); });
}

size_t TLSAllocator::GetReservedMemorySize() const
{
    return SumOverStacks([](const StackAllocator& stack) { return stack.GetReservedMemorySize(); });
}

size_t TLSAllocator::GetBookKeepingMemorySize() const
{
    return SumOverStacks([](const StackAllocator& stack) { return stack.GetBookKeepingMemorySize(); });
}

void TLSAllocator::ThreadInitialize(BaseAllocator* stackAllocator)
{
    StackAllocator* stack = static_cast<StackAllocator*>(stackAllocator);
    t_ThreadStacks[m_Slot] = stack;
    MutexGuard guard(m_RegistryMutex);
    for (StackAllocator*& entry : m_Registry)
    {
        // Takes the first gap. With all 128 entries in use the thread still gets its stack, but
        // the totals leave it out.
        if (entry == nullptr)
        {
            entry = stack;
            break;
        }
    }
}

void TLSAllocator::ThreadCleanup()
{
    StackAllocator* stack = GetThreadStack();
    if (stack == nullptr)
        return;
    // Unhooked from the thread and the registry before destruction, so neither route can reach a
    // dying stack.
    t_ThreadStacks[m_Slot] = nullptr;
    {
        MutexGuard guard(m_RegistryMutex);
        for (StackAllocator*& entry : m_Registry)
            if (entry == stack)
                entry = nullptr;
    }
    // The object's storage belongs to the manager, so the destructor runs by hand and the memory
    // goes back separately.
    stack->~StackAllocator();
    m_Manager.Deallocate(stack, kMemManager);
}

void TLSAllocator::FrameMaintenance(bool cleanup)
{
    // Reaches the calling thread's stack only; each thread has to make this call for its own
    // buffer to regrow.
    if (StackAllocator* stack = GetThreadStack())
        stack->FrameMaintenance(cleanup);
}
