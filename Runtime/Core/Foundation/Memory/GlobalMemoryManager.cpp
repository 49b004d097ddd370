// The process-wide memory manager in its static arena, the labelled allocation functions, and the
// global allocation operators of the whole program (label NewDelete). They live in one file so that
// linking any of them links the operators too, ahead of the C++ runtime's (and a sanitizer's) own.
#include "Runtime/Core/Foundation/Memory/BuiltInAllocators.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include <atomic>
#include <new>

namespace
{
// Must cover everything taken from the static arena: the manager itself plus the built-in
// allocators. An allocator added to the arena has to be added to this sum.
constexpr size_t kStaticArenaBytes = MemoryArena::RoundedSize(sizeof(MemoryManager)) + kBuiltInAllocatorArenaBytes;

// Zero-initialised and constant-initialised: usable by the very first static constructor, whatever
// the order in which translation units are initialised.
alignas(64) unsigned char s_StaticArenaBuffer[kStaticArenaBytes];
// With constinit the build fails if the arena would need a run-time initialiser, which could
// otherwise run after its first use.
constinit MemoryArena s_StaticArena(s_StaticArenaBuffer, kStaticArenaBytes);
// A bare flag serves as a spin lock because it needs no construction and no allocation.
std::atomic_flag s_MemoryManagerConstruction = ATOMIC_FLAG_INIT;

constexpr int kOperatorNewAlignment = 16;
}

// Null until CreateProcessMemoryManager publishes the manager. Constant initialisation also means
// that no later start-up code can reset a pointer already published.
constinit std::atomic<MemoryManager*> g_ProcessMemoryManager{nullptr};

// Threads racing to make the first allocation spin on the flag; the winner builds the manager and
// the others find the pointer set when they get their turn. The manager's constructor must not
// reach this function again, since the flag is already held and the nested call would spin
// forever.
MemoryManager& CreateProcessMemoryManager()
{
    while (s_MemoryManagerConstruction.test_and_set(std::memory_order_acquire))
    {
    }
    MemoryManager* manager = g_ProcessMemoryManager.load(std::memory_order_acquire);
    if (manager == nullptr)
    {
        manager = new (s_StaticArena.Take(sizeof(MemoryManager))) MemoryManager(s_StaticArena, LowLevelAllocator::System());
        // The release store pairs with the acquire loads elsewhere, so a thread that sees the
        // pointer also sees the fully constructed manager.
        g_ProcessMemoryManager.store(manager, std::memory_order_release);
    }
    s_MemoryManagerConstruction.clear(std::memory_order_release);
    return *manager;
}

namespace
{
// The whole way of the two below, out of line so that their thread-cache path makes no call and
// saves no register.
[[gnu::noinline]] void* AllocateThroughManager(uint64_t size, int align, MemoryLabel label, uint32_t options, const char* file, int line)
{
    // A null result alone does not end the process: only a null together with a changed report
    // count does. Null without a new report is passed on to the caller.
    const uint32_t reports = MemoryManager::OutOfMemoryReportCount();
    void* block = GetMemoryManager().Allocate(size, align, label, options, file, line);
    if (block == nullptr && MemoryManager::OutOfMemoryReportCount() != reports)
        EndAfterOutOfMemory();
    return block;
}

[[gnu::noinline]] void DeallocateThroughManager(void* ptr, MemoryLabel label) { GetMemoryManager().Deallocate(ptr, label); }
} // namespace

void* MallocWithLabelThroughManager(uint64_t size, int align, MemoryLabel label, uint32_t options, const char* file, int line)
{
    // Before the manager exists the cache is skipped, and the slower path obtains the manager
    // through GetMemoryManager. A null from the cache just means the full path must serve the
    // request.
    if (MemoryManager* manager = g_ProcessMemoryManager.load(std::memory_order_acquire))
        if (void* block = manager->AllocateFromThreadCache(size, align, label))
            return block;
    return AllocateThroughManager(size, align, label, options, file, line);
}

void* ReallocWithLabel(void* ptr, uint64_t size, int align, MemoryLabel label, uint32_t options, const char* file, int line)
{
    // The same rule as in AllocateThroughManager: null ends the process only if a report was made
    // during the call.
    const uint32_t reports = MemoryManager::OutOfMemoryReportCount();
    void* block = GetMemoryManager().Reallocate(ptr, size, align, label, options, file, line);
    if (block == nullptr && MemoryManager::OutOfMemoryReportCount() != reports)
        EndAfterOutOfMemory();
    return block;
}

void FreeWithLabelThroughManager(void* ptr, MemoryLabel label)
{
    // Freeing null ends here, before any manager is looked up.
    if (ptr == nullptr)
        return;
    // When the cache does not accept the block, nothing has been released yet and the manager has
    // to do it.
    if (MemoryManager* manager = g_ProcessMemoryManager.load(std::memory_order_acquire))
        if (manager->ReleaseToThreadCache(ptr, label))
            return;
    DeallocateThroughManager(ptr, label);
}

// Goes to the manager directly, without trying the thread cache first, and with no options set, so
// file and line reach the manager for every block.
void* AllocateForNew(size_t size, MemoryLabel label, int align, const char* file, int line)
{
    const uint32_t reports = MemoryManager::OutOfMemoryReportCount();
    void* block = GetMemoryManager().Allocate(size, align, label, kAllocateOptionNone, file, line);
    if (block == nullptr && MemoryManager::OutOfMemoryReportCount() != reports)
        EndAfterOutOfMemory();
    return block;
}

void FreeForDelete(void* ptr, MemoryLabel label) noexcept { FreeWithLabel(ptr, label); }

// The global operators never throw: a failure is reported by the manager, and then the throwing
// forms end the process (MallocWithLabel does) while the nothrow forms give their caller null.
namespace
{
inline void* OperatorNew(size_t size, int align, const char* file)
{
    return MallocWithLabel(size == 0 ? 4 : size, align, kMemNewDelete, kAllocateOptionNone, file, 0);
}
inline void* OperatorNewNoThrow(size_t size, int align, const char* file)
{
    void* block = MallocWithLabel(size == 0 ? 4 : size, align, kMemNewDelete, kAllocateOptionReturnNullIfOutOfMemory, file, 0);
    // The report is made after MallocWithLabel has returned, outside its comparison of report
    // counts, so the caller receives null and the process goes on. It carries the original size, 0
    // for an empty request rather than 4.
    if (block == nullptr)
        GetMemoryManager().ReportOutOfMemory(size, align, kMemNewDelete, 0, file);
    return block;
}
inline int AlignmentOf(std::align_val_t align) { return static_cast<int>(align); }
}

// Every form below uses the label kMemNewDelete, and the delete forms must release with the same
// one. Forms without an alignment argument get 16 bytes.
void* operator new(size_t size) { return OperatorNew(size, kOperatorNewAlignment, "Overloaded New"); }
void* operator new[](size_t size) { return OperatorNew(size, kOperatorNewAlignment, "Overloaded New[]"); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return OperatorNewNoThrow(size, kOperatorNewAlignment, "Overloaded New"); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return OperatorNewNoThrow(size, kOperatorNewAlignment, "Overloaded New[]"); }
void* operator new(size_t size, std::align_val_t align) { return OperatorNew(size, AlignmentOf(align), "Overloaded New"); }
void* operator new[](size_t size, std::align_val_t align) { return OperatorNew(size, AlignmentOf(align), "Overloaded New[]"); }
void* operator new(size_t size, std::align_val_t align, const std::nothrow_t&) noexcept
{
    return OperatorNewNoThrow(size, AlignmentOf(align), "Overloaded New");
}
void* operator new[](size_t size, std::align_val_t align, const std::nothrow_t&) noexcept
{
    return OperatorNewNoThrow(size, AlignmentOf(align), "Overloaded New[]");
}

// The size and alignment arguments of the other delete forms are ignored: all of them release by
// pointer and label alone, so each form of new can be paired with its matching delete without
// further bookkeeping.
void operator delete(void* ptr) noexcept { FreeWithLabel(ptr, kMemNewDelete); }
void operator delete[](void* ptr) noexcept { FreeWithLabel(ptr, kMemNewDelete); }
void operator delete(void* ptr, const std::nothrow_t&) noexcept { FreeWithLabel(ptr, kMemNewDelete); }
void operator delete[](void* ptr, const std::nothrow_t&) noexcept { FreeWithLabel(ptr, kMemNewDelete); }
void operator delete(void* ptr, size_t) noexcept { FreeWithLabel(ptr, kMemNewDelete); }
void operator delete[](void* ptr, size_t) noexcept { FreeWithLabel(ptr, kMemNewDelete); }
void operator delete(void* ptr, std::align_val_t) noexcept { FreeWithLabel(ptr, kMemNewDelete); }
void operator delete[](void* ptr, std::align_val_t) noexcept { FreeWithLabel(ptr, kMemNewDelete); }
void operator delete(void* ptr, size_t, std::align_val_t) noexcept { FreeWithLabel(ptr, kMemNewDelete); }
void operator delete[](void* ptr, size_t, std::align_val_t) noexcept { FreeWithLabel(ptr, kMemNewDelete); }
void operator delete(void* ptr, std::align_val_t, const std::nothrow_t&) noexcept { FreeWithLabel(ptr, kMemNewDelete); }
void operator delete[](void* ptr, std::align_val_t, const std::nothrow_t&) noexcept { FreeWithLabel(ptr, kMemNewDelete); }
