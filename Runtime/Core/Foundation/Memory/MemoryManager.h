#pragma once
#include <cstddef>
#include <cstdint>
#include <atomic>
#include <new>
#include <string>
#include "Runtime/Core/Foundation/Memory/MemoryLabel.h"
#include "Runtime/Core/Foundation/Memory/OrlenDefaultAllocator.h"
#include "Runtime/Core/Foundation/Memory/StackAllocator.h"
#include "Runtime/Core/Foundation/Memory/TLSAllocator.h"
#include "Runtime/Core/Foundation/Threads/Mutex.h"

// The engine's labelled allocation entry points. Every block names the label it is for; the memory
// manager routes it to that label's allocator. Alignment is rounded up to at least 16.

enum AllocateOptions : uint32_t
{
    kAllocateOptionNone = 0,
    kAllocateOptionReturnNullIfOutOfMemory = 1 << 0, // fail silently: no report, no log
};

// Inline (below): a TempAlloc block that the calling thread's stack can hold is served without a
// call; everything else goes through the manager.
inline void* MallocWithLabel(uint64_t size, int align, MemoryLabel label, uint32_t options, const char* file, int line);
void* ReallocWithLabel(void* ptr, uint64_t size, int align, MemoryLabel label, uint32_t options, const char* file, int line);
inline void FreeWithLabel(void* ptr, MemoryLabel label);
// The manager's path of the two above, for every label and every case. A small block of a general
// heap that the thread's cache serves takes no further call (MemoryManager::AllocateFromThreadCache).
void* MallocWithLabelThroughManager(uint64_t size, int align, MemoryLabel label, uint32_t options, const char* file, int line);
void FreeWithLabelThroughManager(void* ptr, MemoryLabel label);

// After a reported allocation failure, the process-wide entry points (the labelled functions with
// options 0, ORLEN_NEW and the throwing global operators new) do not return: no caller of theirs
// checks for null. The process ends as a fatal error does, with SIGABRT after the report.
[[noreturn]] void EndAfterOutOfMemory();

// The pair behind ORLEN_NEW / ORLEN_DELETE.
void* AllocateForNew(size_t size, MemoryLabel label, int align, const char* file, int line);
void FreeForDelete(void* ptr, MemoryLabel label) noexcept;

#define ORLEN_MALLOC(label, size) MallocWithLabel((size), 16, (label), kAllocateOptionNone, __FILE__, __LINE__)
#define ORLEN_MALLOC_ALIGNED(label, size, align) MallocWithLabel((size), (align), (label), kAllocateOptionNone, __FILE__, __LINE__)
#define ORLEN_MALLOC_NULL(label, size) MallocWithLabel((size), 16, (label), kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__)
#define ORLEN_REALLOC(label, ptr, size) ReallocWithLabel((ptr), (size), 16, (label), kAllocateOptionNone, __FILE__, __LINE__)
#define ORLEN_FREE(label, ptr) FreeWithLabel((ptr), (label))

// ORLEN_NEW(Type, label)(constructor arguments) creates an object in labelled memory;
// ORLEN_DELETE(pointer, label) destroys it and releases the memory under the same label.
#define ORLEN_NEW(type, label) new (AllocateForNew(sizeof(type), (label), alignof(type), __FILE__, __LINE__)) type

template<class T>
inline void OrlenDelete(T* object, MemoryLabel label)
{
    if (object == nullptr)
        return;
    object->~T();
    FreeForDelete(const_cast<void*>(static_cast<const void*>(object)), label);
}
#define ORLEN_DELETE(ptr, label) OrlenDelete((ptr), (label))

class BaseAllocator;
class DynamicHeapAllocator;
class LowLevelAllocator;
class MemoryArena;
class TLSAllocator;

// The one memory manager of the process: maps every label to its allocator, routes allocation,
// reallocation and release, finds the owner of a pointer released under a label that does not own
// it, and keeps a temporary stack allocator for every engine thread.
//
// It exists before any static constructor allocates (GetMemoryManager creates it on first use) and
// serves everything from its fallback heap until the main thread's first ThreadInitialize creates
// the real allocators; after the main thread's ThreadCleanup the fallback heap serves again.
//
// Only construction, that initialisation and the main thread's cleanup change the manager's own
// state, all on the main thread; every other operation just reads it and leaves locking to the
// allocators. TempAlloc blocks belong to the thread that allocated them and must be released there.
class MemoryManager
{
public:
    struct LabelEntry
    {
        BaseAllocator* allocator;
        uint32_t flags;
        // The allocator again when it is a general heap: its small blocks are served inline.
        OrlenDefaultAllocator* generalHeap = nullptr;
    };
    // Every block of the label comes from its allocator, so a release needs no ownership test.
    static constexpr uint32_t kLabelExclusive = 2;
    static constexpr int kMaxAllocators = 16;
    static constexpr int kCustomLabelSlots = 512;

    // The built-in allocators are placed in arena; lowLevel is where all of them get system memory.
    // The process-wide manager uses the static arena and the C library; tests build their own.
    explicit MemoryManager(MemoryArena& arena, LowLevelAllocator& lowLevel);
    // Only separately built managers are ever destroyed: it shuts down like the main thread's
    // cleanup (if still active) and then runs the remaining built-in allocators' destructors.
    ~MemoryManager();
    MemoryManager(const MemoryManager&) = delete;
    MemoryManager& operator=(const MemoryManager&) = delete;

    // size 0 becomes 1; the alignment is raised to at least 16. Options bit 0 set: a failure
    // returns null silently; clear: it is reported (ReportOutOfMemory) and returns null.
    void* Allocate(size_t size, int align, MemoryLabel label, uint32_t options, const char* file, int line);
    void Deallocate(void* ptr, MemoryLabel label);
    // Null pointer: Allocate. Size 0: Deallocate and null. On failure null, the old block untouched.
    void* Reallocate(void* ptr, size_t size, int align, MemoryLabel label, uint32_t options, const char* file, int line);
    // Releases a block whose label is unknown through whichever allocator owns it. A pointer that
    // no allocator owns is logged with the label of the release and left alone.
    void DeallocateByOwner(void* ptr, MemoryLabel label = kMemDefault);
    BaseAllocator* GetAllocatorContainingPtr(const void* ptr);
    // The label entry's allocator for named labels, the custom slot's (or null) above them.
    BaseAllocator* GetAllocatorForLabel(MemoryLabel label);
    bool IsLabelExclusive(MemoryLabel label) const;

    // Called by every engine thread at its start and end, and by the main thread at start-up (which
    // creates the allocators) and shutdown (which destroys them). stackSize 0: 1 MiB for the main
    // thread's first call, 64 KiB otherwise.
    void ThreadInitialize(size_t stackSize = 0);
    void ThreadCleanup();
    // Once per frame (false) and once at shutdown (true): every allocator's frame step.
    void FrameMaintenance(bool cleanup = false);
    // The frame step of the calling thread's stack allocator alone.
    void ThreadFrameMaintenance();
    // Resizes the calling thread's stack buffer to exactly size bytes; only while it holds no block.
    void SetThreadTempAllocatorSize(size_t size);

    void PrintMemoryOverview(std::string& text);
    // The bytes in use in every allocator it routes to (the built-in ones, the threads' stacks and
    // the fallback heap): what the engine holds of its own, not what the allocators reserved. The
    // heap behind operator new keeps no statistics: its blocks are not in the total.
    size_t GetTotalAllocatedMemorySize() const;
    // The text "Could not allocate memory: ..." with the memory overview, formatted without any
    // allocation and written straight to standard error, then dispatched to the log's listeners
    // and console (mode kLogModeFatal, line 980) without a managed stack trace. Does not stop:
    // the process-wide entry points below end the process after it (EndAfterOutOfMemory).
    void ReportOutOfMemory(size_t size, int align, MemoryLabel label, int line, const char* file);
    // True on a thread while its report is dispatched: a log listener that would allocate (the
    // scripts' log callback) stays out, since every allocation may fail now.
    static bool IsReportingOutOfMemory();
    // How many reports the calling thread has made: an entry point tells a failure that was
    // reported from one that was not (a label without an allocator).
    static uint32_t OutOfMemoryReportCount();

    bool IsActive() const { return m_Active.load(std::memory_order_acquire); }
    int GetAllocatorCount() const { return m_NumAllocators; }
    BaseAllocator* GetRegisteredAllocator(int index) const { return m_Allocators[index]; }
    BaseAllocator* GetFallbackAllocator() const;
    TLSAllocator* GetThreadTempAllocator() const { return m_ThreadTempAllocator; }
    // A small block of a built-in label whose allocator is a general heap, served by the calling
    // thread's cache without a call. Null / false when that does not apply (the manager inactive,
    // another label or size, the cache empty or full), and the caller takes Allocate / Deallocate.
    void* AllocateFromThreadCache(size_t size, int align, MemoryLabel label)
    {
        if (label >= kMemLabelCount || size == 0 || !IsActive())
            return nullptr;
        OrlenDefaultAllocator* heap = m_Labels[label].generalHeap;
        return heap != nullptr ? heap->AllocateFromThreadCache(size, align) : nullptr;
    }
    bool ReleaseToThreadCache(void* ptr, MemoryLabel label)
    {
        if (label >= kMemLabelCount || !IsActive())
            return false;
        OrlenDefaultAllocator* heap = m_Labels[label].generalHeap;
        return heap != nullptr && heap->ReleaseToThreadCache(ptr);
    }
    // The calling thread's stack allocator while the manager is active; null otherwise (and on a
    // thread without one), when TempAlloc requests take the full path of Allocate.
    StackAllocator* GetActiveThreadStack() const
    {
        // Active first: its release store publishes the allocators, like in Allocate.
        if (!IsActive())
            return nullptr;
        const TLSAllocator* threadTemp = m_ThreadTempAllocator;
        return threadTemp != nullptr ? threadTemp->GetThreadStack() : nullptr;
    }

private:
    void InitializeDefaultAllocators();
    void RegisterAllocator(BaseAllocator* allocator);
    void ShutDownAllocators();
    BaseAllocator* CustomSlotAllocator(MemoryLabel label);
    size_t AppendOverviewText(char* text, size_t capacity, size_t length);

    int m_NumAllocators = 0;
    bool m_AllocatorsCreated = false;
    std::atomic<bool> m_Active{false};
    TLSAllocator* m_ThreadTempAllocator = nullptr;
    DynamicHeapAllocator* m_FallbackAllocator = nullptr;
    BaseAllocator* m_Allocators[kMaxAllocators] = {};
    Mutex m_CustomLabelMutex;
    uintptr_t m_CustomLabelSlots[kCustomLabelSlots];
    uintptr_t m_CustomLabelFreeHead = 0;
    LabelEntry m_Labels[kMemLabelCount];

    MemoryArena& m_Arena;
    LowLevelAllocator& m_LowLevel;
    // Kept after shutdown forgets m_ThreadTempAllocator, so a separately built manager can still
    // destroy it.
    TLSAllocator* m_ThreadTempAllocatorObject = nullptr;
};

// The process-wide manager, created in its static arena on first use (from any thread, any time).
inline MemoryManager& GetMemoryManager();

// Set once, when the process-wide manager is built; only GetMemoryManager reads it.
extern std::atomic<MemoryManager*> g_ProcessMemoryManager;
MemoryManager& CreateProcessMemoryManager();

inline MemoryManager& GetMemoryManager()
{
    // Never destroyed: it must outlive every static object that still releases memory at exit.
    MemoryManager* manager = g_ProcessMemoryManager.load(std::memory_order_acquire);
    return manager != nullptr ? *manager : CreateProcessMemoryManager();
}

// The manager's own TempAlloc path, minus its calls: size 0 is served as 1 and the alignment is at
// least 16 anyway, so only larger alignments and blocks the buffer cannot hold go the long way.
inline void* MallocWithLabel(uint64_t size, int align, MemoryLabel label, uint32_t options, const char* file, int line)
{
    if (label == kMemTempAlloc && align <= 16)
        if (StackAllocator* stack = GetMemoryManager().GetActiveThreadStack())
            if (void* ptr = stack->AllocateInBuffer(size != 0 ? size : 1, 16))
                return ptr;
    return MallocWithLabelThroughManager(size, align, label, options, file, line);
}

inline void FreeWithLabel(void* ptr, MemoryLabel label)
{
    if (label == kMemTempAlloc)
        if (StackAllocator* stack = GetMemoryManager().GetActiveThreadStack())
            if (stack->DeallocateInBuffer(ptr))
                return;
    FreeWithLabelThroughManager(ptr, label);
}
