#pragma once
#include "Runtime/Core/Foundation/Memory/BaseAllocator.h"
#include "Runtime/Core/Foundation/Threads/Mutex.h"

class MemoryManager;
class StackAllocator;

// Routes label TempAlloc to the calling thread's own StackAllocator, held in a thread-local slot.
// A thread without one (it never called MemoryManager::ThreadInitialize) gets null for every
// request, and the manager serves it from the default heap instead.
//
// The engine has one instance. A further one (a separately built manager in a test) logs an error
// and still works: every instance has a thread-local slot of its own.
class TLSAllocator : public BaseAllocator
{
public:
    TLSAllocator(const char* name, MemoryManager& manager);
    ~TLSAllocator() override;

    void* Allocate(size_t size, int align) override;
    void* Reallocate(void* ptr, size_t size, int align) override;
    void Deallocate(void* ptr) override;
    bool TryDeallocate(void* ptr) override;
    bool Contains(const void* ptr) const override;
    size_t GetPtrSize(const void* ptr) const override;
    bool IsAssigned() const override { return GetThreadStack() != nullptr; }

    size_t GetAllocatedMemorySize() const override;
    size_t GetReservedMemorySize() const override;
    size_t GetBookKeepingMemorySize() const override;

    // Makes the stack allocator (a StackAllocator) the calling thread's own.
    void ThreadInitialize(BaseAllocator* stackAllocator) override;
    // Destroys the calling thread's stack allocator and frees it under label Manager.
    void ThreadCleanup() override;
    void FrameMaintenance(bool cleanup) override;

    // Inline: every temporary allocation and release passes here.
    StackAllocator* GetThreadStack() const { return t_ThreadStacks[m_Slot]; }

    static constexpr int kMaxRegisteredStacks = 128;
    static constexpr int kMaxInstances = 8;

private:
    // Plain zero-initialised thread-local storage: valid on every thread from its first instruction,
    // with no construction or destruction of its own (constinit: no initialisation guard on access).
    static constinit inline thread_local StackAllocator* t_ThreadStacks[kMaxInstances] = {};

    template<class Read> size_t SumOverStacks(Read read) const;

    MemoryManager& m_Manager;
    int m_Slot;
    mutable Mutex m_RegistryMutex;
    StackAllocator* m_Registry[kMaxRegisteredStacks] = {};
};
