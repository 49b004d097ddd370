/*
 * Routes labelled allocation, resizing and release to one allocator per label, and searches by
 * address when a released block does not belong to its label's allocator. Requests look at
 * m_Active first: while it is false the fallback heap serves them, and while it is true the label
 * table picks the allocator. Start-up fills the table and the list of registered allocators before
 * it sets the flag, and shutdown clears the flag before it destroys them. The thread-stack
 * allocator and the fallback heap are not in that list, so a loop over it does not reach them. A
 * failed allocation ends in a report whose text is built without using any allocator.
 */
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#if defined(ORLEN_ADDRESS_SANITIZER)
#include <sanitizer/lsan_interface.h>
#endif
#include "Platform/Shell/HeapPolicy.h"
#include "Platform/Shell/StandardError.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/BuiltInAllocators.h"
#include "Runtime/Core/Foundation/Memory/StackAllocator.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/Foundation/Threads/Thread.h"
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <cstring>

namespace
{
constexpr size_t kMainThreadStackSize = 1024 * 1024;
constexpr size_t kWorkerThreadStackSize = 64 * 1024;
constexpr uint32_t kFallbackPoolBlockSize = 1024 * 1024;
// 0x40000 is 256 KiB, so at the limit of 64 blocks the temporary job allocator holds 16 MiB.
constexpr int kTempJobBlockSize = 0x40000;
constexpr int kTempJobMaxBlocks = 64;
constexpr size_t kOutOfMemoryTextCapacity = 30720;
constexpr int kOutOfMemoryLogLine = 980;

// Powers of two are kept (at least 16); anything else becomes the next power of two, so that every
// allocator can rely on a power-of-two alignment.
int RoundedAlignment(int align)
{
    // Zero and negative values leave here too, so the bit arithmetic below starts from at least
    // 17.
    if (align <= 16)
        return 16;
    // Rounds up to a multiple of 16: 17 becomes 32, a power of two that is returned as it is,
    // while 40 becomes 48, which is not one and goes on.
    const int rounded = ((align - 1) | 15) + 1;
    if ((rounded & (rounded - 1)) == 0)
        return rounded;
    // Takes the power of two above the highest set bit: 48 has 26 leading zero bits, so 1 << 6
    // gives 64.
    return 1 << (32 - __builtin_clz(static_cast<unsigned>(rounded)));
}

// Shared by the std::string overview and the one in the out-of-memory report, so both print the
// same line. The three numbers must be passed as size_t.
const char* const kOverviewLineFormat = "[ %s ] used: %zuB | peak: %zuB | reserved: %zuB \n";

// Static storage, so a report needs neither a heap nor 30 KiB of the failing thread's stack. The
// flag below says who may write to it.
char s_OutOfMemoryText[kOutOfMemoryTextCapacity];
std::atomic_flag s_OutOfMemoryTextInUse = ATOMIC_FLAG_INIT;
thread_local bool t_ReportingOutOfMemory = false;
thread_local uint32_t t_OutOfMemoryReports = 0;
}

MemoryManager::MemoryManager(MemoryArena& arena, LowLevelAllocator& lowLevel) : m_Arena(arena), m_LowLevel(lowLevel)
{
    // The fallback heap comes first because every label entry points to it until the real
    // allocators exist.
    m_FallbackAllocator = new (m_Arena.Take(sizeof(DynamicHeapAllocator)))
        DynamicHeapAllocator(kFallbackPoolBlockSize, 0, true, "ALLOC_FALLBACK", m_LowLevel);
    // Free slots form a linked list inside the array: each holds the index of the next free one,
    // and the last holds 512, the end mark. A slot in use holds an allocator's address instead, so
    // any word above 512 is read as a pointer.
    for (int i = 0; i < kCustomLabelSlots; ++i)
        m_CustomLabelSlots[i] = static_cast<uintptr_t>(i + 1);
    m_CustomLabelFreeHead = 0;
    // The third member stays null, which keeps the inline thread-cache path away from the fallback
    // heap.
    for (LabelEntry& entry : m_Labels)
        entry = LabelEntry{m_FallbackAllocator, 0};
}

MemoryManager::~MemoryManager()
{
    if (m_Active.load())
    {
        // The calling thread's stack goes while the heaps still exist, since its StackAllocator
        // object was allocated from one of them. ShutDownAllocators also forgets the pointer used
        // here.
        if (m_ThreadTempAllocator != nullptr)
            m_ThreadTempAllocator->ThreadCleanup();
        ShutDownAllocators();
    }
    if (m_ThreadTempAllocatorObject != nullptr)
        m_ThreadTempAllocatorObject->~TLSAllocator();
    // Destructors are called by hand because these objects sit in the arena, which takes no memory
    // back. The fallback heap goes last, as it serves requests once the others are shut down.
    m_FallbackAllocator->~DynamicHeapAllocator();
}

BaseAllocator* MemoryManager::GetFallbackAllocator() const { return m_FallbackAllocator; }

// The position in the list matters: owner searches walk it from the front, and shutdown destroys
// it from the back.
void MemoryManager::RegisterAllocator(BaseAllocator* allocator)
{
    if (m_NumAllocators >= kMaxAllocators)
        __builtin_trap(); // only the built-in allocators register
    m_Allocators[m_NumAllocators++] = allocator;
}

void MemoryManager::InitializeDefaultAllocators()
{
    auto place = [this](size_t size) { return m_Arena.Take(size); };
    plat::KeepFreedHeapMemoryForReuse();

    // Builds a general heap in the arena and registers it. Labels using one store it twice in
    // their entry, and the second pointer is what switches on the inline thread cache.
    auto generalHeap = [this, &place](const char* name) {
        OrlenDefaultAllocator* heap = new (place(sizeof(OrlenDefaultAllocator))) OrlenDefaultAllocator(name, m_LowLevel);
        RegisterAllocator(heap);
        return heap;
    };
    OrlenDefaultAllocator* defaultAllocator = generalHeap("ALLOC_DEFAULT");
    // Every label gets the default heap first, so those not named below already have a working
    // entry.
    for (LabelEntry& entry : m_Labels)
        entry = LabelEntry{defaultAllocator, 0, defaultAllocator};

    // Not registered, so the loops over m_Allocators skip it; cleanup, frame steps, owner search
    // and totals each call it separately.
    TLSAllocator* threadTemp = new (place(sizeof(TLSAllocator))) TLSAllocator("ALLOC_TEMP_THREAD", *this);
    m_ThreadTempAllocator = threadTemp;
    m_ThreadTempAllocatorObject = threadTemp;
    m_Labels[kMemTempAlloc] = LabelEntry{threadTemp, kLabelExclusive};

    BaseAllocator* tempJob = new (place(sizeof(ThreadsafeLinearAllocator)))
        ThreadsafeLinearAllocator(kTempJobBlockSize, kTempJobMaxBlocks, "ALLOC_TEMP_JOB", *this, m_LowLevel);
    RegisterAllocator(tempJob);
    m_Labels[kMemTempJobAlloc] = LabelEntry{tempJob, kLabelExclusive};
    // Only the flag is added: the label keeps the default heap, and its releases go straight there
    // without an ownership test.
    m_Labels[kMemTempOverflow].flags |= kLabelExclusive;

    BaseAllocator* newDelete = new (place(sizeof(IphoneNewLabelAllocator))) IphoneNewLabelAllocator("IOS new_delete", m_LowLevel);
    RegisterAllocator(newDelete);
    // The general-heap pointer is left null although the class derives from OrlenDefaultAllocator,
    // so blocks of this label take the full path through Allocate and Deallocate.
    m_Labels[kMemNewDelete] = LabelEntry{newDelete, 0};

    OrlenDefaultAllocator* gameObject = generalHeap("ALLOC_GAMEOBJECT");
    OrlenDefaultAllocator* gfx = generalHeap("ALLOC_GFX");
    OrlenDefaultAllocator* profiler = generalHeap("ALLOC_PROFILER");
    for (MemoryLabel label : {kMemDynamicGeometry, kMemVertexData, kMemImmediateGeometry, kMemGeometry, kMemBatchedGeometry, kMemTexture})
        m_Labels[label] = LabelEntry{gfx, 0, gfx};
    m_Labels[kMemBaseObject] = LabelEntry{gameObject, 0, gameObject};
    for (MemoryLabel label : {kMemProfiler, kMemMemoryProfiler, kMemMemoryProfilerString})
        m_Labels[label] = LabelEntry{profiler, 0, profiler};

    // Stays true after shutdown, so a later ThreadInitialize on the main thread does not build the
    // allocators a second time.
    m_AllocatorsCreated = true;
    // Must come last: the release store makes the table and allocators written above visible to a
    // thread that reads the flag with acquire.
    m_Active.store(true, std::memory_order_release);
}

void MemoryManager::ShutDownAllocators()
{
    // Both are cleared before anything is destroyed, so requests made from the allocators' own
    // destructors go to the fallback heap.
    m_ThreadTempAllocator = nullptr;
    m_Active.store(false, std::memory_order_release);
    // Runs in reverse order of registration, so the default heap, registered first, is destroyed
    // last.
    for (int i = m_NumAllocators - 1; i >= 0; --i)
    {
        m_Allocators[i]->~BaseAllocator();
        m_Allocators[i] = nullptr;
    }
    m_NumAllocators = 0;
    for (LabelEntry& entry : m_Labels)
        entry = LabelEntry{m_FallbackAllocator, 0};
}

BaseAllocator* MemoryManager::CustomSlotAllocator(MemoryLabel label)
{
    // For a label below kMemLabelCount the unsigned subtraction wraps to a huge number, so the
    // range test below rejects it as well.
    const uint64_t slot = static_cast<uint64_t>(label) - kMemLabelCount;
    if (slot >= kCustomLabelSlots)
        return nullptr;
    MutexGuard guard(m_CustomLabelMutex);
    const uintptr_t word = m_CustomLabelSlots[slot];
    return word > static_cast<uintptr_t>(kCustomLabelSlots) ? reinterpret_cast<BaseAllocator*>(word) : nullptr;
}

BaseAllocator* MemoryManager::GetAllocatorForLabel(MemoryLabel label)
{
    if (label < kMemLabelCount)
        return m_Labels[label].allocator;
    return CustomSlotAllocator(label);
}

bool MemoryManager::IsLabelExclusive(MemoryLabel label) const
{
    return label < kMemLabelCount && (m_Labels[label].flags & kLabelExclusive) != 0;
}

void* MemoryManager::Allocate(size_t size, int align, MemoryLabel label, uint32_t options, const char* file, int line)
{
    // A request for no bytes still gets a block that can be released like any other.
    if (size == 0)
        size = 1;
    align = RoundedAlignment(align);
    // The label plays no part here; the block is later found again by its address, not by its
    // label.
    if (!m_Active.load(std::memory_order_acquire))
        return m_FallbackAllocator->Allocate(size, align);

    if (label == kMemTempAlloc)
    {
        if (TLSAllocator* threadTemp = m_ThreadTempAllocator)
            if (void* ptr = threadTemp->Allocate(size, align))
                return ptr;
        label = kMemDefault; // no stack allocator on this thread, or it and its overflow are exhausted
    }
    BaseAllocator* allocator = GetAllocatorForLabel(label);
    if (allocator == nullptr)
    {
        // Reached only by custom labels, since every named one has an allocator. It is logged even
        // when the options ask for silence, and it does not count as an out-of-memory report.
        ErrorString(Format("Allocation of %zuB under memory label %u, which has no allocator (at Line:%d in %s)", size,
                           label, line, file != nullptr ? file : ""));
        return nullptr;
    }
    void* ptr = allocator->Allocate(size, align);
    if (ptr == nullptr && (options & kAllocateOptionReturnNullIfOutOfMemory) == 0)
        ReportOutOfMemory(size, align, label, line, file);
    return ptr;
}

void MemoryManager::Deallocate(void* ptr, MemoryLabel label)
{
    if (ptr == nullptr)
        return;
    // While inactive, the block may come from the fallback heap or from an allocator already shut
    // down, so the label says nothing about its owner.
    if (!m_Active.load(std::memory_order_acquire))
    {
        DeallocateByOwner(ptr, label);
        return;
    }
    if (label == kMemTempAlloc)
    {
        TLSAllocator* threadTemp = m_ThreadTempAllocator;
        if (threadTemp != nullptr && threadTemp->TryDeallocate(ptr))
            return;
        label = kMemDefault; // it was served under Default (or belongs to another thread's stack)
    }
    else if (IsLabelExclusive(label))
    {
        // The allocator must own the pointer, as nothing checks it on this path.
        m_Labels[label].allocator->Deallocate(ptr);
        return;
    }
    BaseAllocator* allocator = GetAllocatorForLabel(label);
    // The label's own allocator is asked first because that is the usual case; a block allocated
    // under a different label is refused and goes to the slower owner search.
    if (allocator != nullptr && allocator->TryDeallocate(ptr))
        return;
    DeallocateByOwner(ptr, label);
}

void MemoryManager::DeallocateByOwner(void* ptr, MemoryLabel label)
{
    if (ptr == nullptr)
        return;
    if (BaseAllocator* owner = GetAllocatorContainingPtr(ptr))
    {
        owner->Deallocate(ptr);
        return;
    }
    // Active: no allocator ever handed it out, so the C library cannot be trusted with it either.
    if (m_Active.load(std::memory_order_acquire))
    {
        ErrorString(Format("Releasing %p under memory label %s: no allocator owns this pointer, so it is left alone",
                           ptr, GetMemoryLabelName(label)));
        return;
    }
    // Inactive: the block belonged to an allocator that has shut down; it goes with the process.
    // It was released, so the leak check at exit does not count it (what is never released still is).
#if defined(ORLEN_ADDRESS_SANITIZER)
    __lsan_ignore_object(ptr);
#endif
}

// Asks the registered allocators, the fallback heap, the custom slots and then the thread stacks.
// The fallback heap has to be asked while the manager is active too, since blocks handed out
// before initialisation still belong to it.
BaseAllocator* MemoryManager::GetAllocatorContainingPtr(const void* ptr)
{
    for (int i = 0; i < m_NumAllocators; ++i)
    {
        BaseAllocator* allocator = m_Allocators[i];
        if (allocator->IsAssigned() && allocator->Contains(ptr))
            return allocator;
    }
    if (m_FallbackAllocator->Contains(ptr))
        return m_FallbackAllocator;
    {
        // The lock covers only the walk over the slots and is released before the thread stacks
        // are asked.
        MutexGuard guard(m_CustomLabelMutex);
        for (uintptr_t word : m_CustomLabelSlots)
        {
            if (word <= static_cast<uintptr_t>(kCustomLabelSlots))
                continue;
            BaseAllocator* allocator = reinterpret_cast<BaseAllocator*>(word);
            if (allocator->Contains(ptr))
                return allocator;
        }
    }
    if (TLSAllocator* threadTemp = m_ThreadTempAllocator)
        if (threadTemp->Contains(ptr))
            return threadTemp;
    return nullptr;
}

void* MemoryManager::Reallocate(void* ptr, size_t size, int align, MemoryLabel label, uint32_t options, const char* file,
                                int line)
{
    if (ptr == nullptr)
        return Allocate(size, align, label, options, file, line);
    if (size == 0)
    {
        Deallocate(ptr, label);
        return nullptr;
    }
    align = RoundedAlignment(align);
    if (!m_Active.load(std::memory_order_acquire))
    {
        if (m_FallbackAllocator->Contains(ptr))
            return m_FallbackAllocator->Reallocate(ptr, size, align);
        ErrorString(Format("Reallocating %p under memory label %s after shutdown: the block's allocator is gone",
                           ptr, GetMemoryLabelName(label)));
        return nullptr;
    }

    if (label == kMemTempAlloc || IsLabelExclusive(label))
    {
        // The thread-stack pointer is null once the manager has shut down, hence the test that
        // follows.
        BaseAllocator* allocator = label == kMemTempAlloc ? m_ThreadTempAllocator : m_Labels[label].allocator;
        if (allocator != nullptr)
            if (void* resized = allocator->Reallocate(ptr, size, align))
                return resized;
        // Recurses once at most, because kMemDefault is neither TempAlloc nor exclusive. A
        // TempAlloc block that its stack cannot grow is found by the owner search and moved to the
        // default heap, where a release under TempAlloc also looks.
        return Reallocate(ptr, size, align, kMemDefault, options, file, line);
    }

    BaseAllocator* allocator = GetAllocatorForLabel(label);
    if (allocator != nullptr && allocator->Contains(ptr))
    {
        void* resized = allocator->Reallocate(ptr, size, align);
        if (resized == nullptr && (options & kAllocateOptionReturnNullIfOutOfMemory) == 0)
            ReportOutOfMemory(size, align, label, line, file);
        return resized;
    }

    // Allocated under another label or before initialisation: move it into this label's allocator.
    BaseAllocator* owner = GetAllocatorContainingPtr(ptr);
    if (owner == nullptr)
    {
        ErrorString(Format("Reallocating %p under memory label %s: no allocator owns this pointer, so it is left alone",
                           ptr, GetMemoryLabelName(label)));
        return nullptr;
    }
    // The new block is obtained before the old one is touched, so a failure leaves the caller's
    // data in place. Allocate has then already made any report the options call for.
    void* moved = Allocate(size, align, label, options, file, line);
    if (moved == nullptr)
        return nullptr;
    // Copies the smaller of the two sizes: growing from 100 to 400 bytes copies 100, and so does
    // shrinking from 400 to 100. The size must be read before the owner releases the block.
    memcpy(moved, ptr, std::min(owner->GetPtrSize(ptr), size));
    owner->Deallocate(ptr);
    return moved;
}

void MemoryManager::ThreadInitialize(size_t stackSize)
{
    size_t size = kWorkerThreadStackSize;
    // A worker thread that arrives before the main thread creates nothing; it finds no
    // thread-stack allocator below and returns without a stack.
    if (CurrentThreadIsMainThread() && !m_AllocatorsCreated)
    {
        InitializeDefaultAllocators();
        size = kMainThreadStackSize;
    }
    if (stackSize != 0)
        size = stackSize;
    TLSAllocator* threadTemp = m_ThreadTempAllocator;
    if (threadTemp == nullptr || threadTemp->GetThreadStack() != nullptr)
        return; // nothing to attach to yet, or the thread already has its stack
    // The StackAllocator object itself comes from the default heap through kMemManager, so the
    // allocators must be active by now.
    void* memory = Allocate(sizeof(StackAllocator), 16, kMemManager, kAllocateOptionNone, __FILE__, __LINE__);
    // The thread then runs without a stack, and its TempAlloc requests are served under Default.
    if (memory == nullptr)
        return;
    threadTemp->ThreadInitialize(new (memory) StackAllocator(size, "ALLOC_TEMP_THREAD", *this, m_LowLevel));
}

void MemoryManager::ThreadCleanup()
{
    for (int i = 0; i < m_NumAllocators; ++i)
        m_Allocators[i]->ThreadCleanup();
    // Has to precede the shutdown below, which forgets this pointer.
    if (TLSAllocator* threadTemp = m_ThreadTempAllocator)
        threadTemp->ThreadCleanup();
    if (!CurrentThreadIsMainThread() || !m_Active.load())
        return;
    // Other threads must have finished with the manager: this destroys the heaps and rewrites the
    // label table without a lock. A second call on the main thread returns above, as the manager
    // is no longer active.
    ShutDownAllocators();
}

void MemoryManager::FrameMaintenance(bool cleanup)
{
    if (TLSAllocator* threadTemp = m_ThreadTempAllocator)
        threadTemp->FrameMaintenance(cleanup);
    for (int i = 0; i < m_NumAllocators; ++i)
        m_Allocators[i]->FrameMaintenance(cleanup);
}

void MemoryManager::ThreadFrameMaintenance()
{
    if (TLSAllocator* threadTemp = m_ThreadTempAllocator)
        threadTemp->FrameMaintenance(false);
}

void MemoryManager::SetThreadTempAllocatorSize(size_t size)
{
    TLSAllocator* threadTemp = m_ThreadTempAllocator;
    StackAllocator* stack = threadTemp != nullptr ? threadTemp->GetThreadStack() : nullptr;
    // A thread without a stack, or a manager that is not active, makes the call do nothing and log
    // nothing.
    if (stack == nullptr)
        return;
    if (!stack->SetBufferSize(size))
        ErrorString(Format("SetThreadTempAllocatorSize(%zu): the thread still holds temporary blocks (or the system "
                           "refused the memory); its buffer keeps %zu bytes",
                           size, stack->GetBufferSize()));
}

// Appends to the text and lists registered allocators only, so the fallback heap and thread stacks
// are missing here although GetTotalAllocatedMemorySize counts them.
void MemoryManager::PrintMemoryOverview(std::string& text)
{
    text += "Memory overview\n\n";
    for (int i = 0; i < m_NumAllocators; ++i)
    {
        const BaseAllocator* allocator = m_Allocators[i];
        text += Format(kOverviewLineFormat, allocator->GetName(), allocator->GetAllocatedMemorySize(),
                       allocator->GetPeakAllocatedMemorySize(), allocator->GetReservedMemorySize());
    }
}

size_t MemoryManager::GetTotalAllocatedMemorySize() const
{
    size_t bytes = m_FallbackAllocator->GetAllocatedMemorySize();
    if (const TLSAllocator* threadTemp = m_ThreadTempAllocator)
        bytes += threadTemp->GetAllocatedMemorySize();
    for (int i = 0; i < m_NumAllocators; ++i)
        bytes += m_Allocators[i]->GetAllocatedMemorySize();
    return bytes;
}

size_t MemoryManager::AppendOverviewText(char* text, size_t capacity, size_t length)
{
    auto append = [&](int written) {
        // snprintf returns the length it wanted, not what fitted, so the sum is capped at the
        // terminator. With capacity 1024 and length 1000, a line of 60 gives 1023; the next call
        // then has 1 byte and writes just the terminator. Without the cap, capacity - length would
        // wrap to a huge size.
        if (written > 0)
            length = std::min(capacity - 1, length + static_cast<size_t>(written));
    };
    append(snprintf(text + length, capacity - length, "Memory overview\n\n"));
    for (int i = 0; i < m_NumAllocators; ++i)
    {
        const BaseAllocator* allocator = m_Allocators[i];
        append(snprintf(text + length, capacity - length, kOverviewLineFormat, allocator->GetName(),
                        allocator->GetAllocatedMemorySize(), allocator->GetPeakAllocatedMemorySize(),
                        allocator->GetReservedMemorySize()));
    }
    return length;
}

void MemoryManager::ReportOutOfMemory(size_t size, int align, MemoryLabel label, int line, const char* file)
{
    // The text is formatted in memory of its own, never an allocator's: the one that failed may
    // be the only one left. A report made while another holds it (another thread's, or one from an
    // allocation that fails while this one is logged) says the shorter text its stack has room for.
    char fallbackText[1024];
    const bool ownsText = !s_OutOfMemoryTextInUse.test_and_set(std::memory_order_acquire);
    char* const buffer = ownsText ? s_OutOfMemoryText : fallbackText;
    // The size is taken from the arrays, as buffer is a plain pointer and sizeof would give the
    // pointer's size.
    const size_t capacity = ownsText ? sizeof(s_OutOfMemoryText) : sizeof(fallbackText);

    int written = snprintf(buffer, capacity,
                           "Could not allocate memory: System out of memory!\n"
                           "Trying to allocate: %zuB with %d alignment. MemoryLabel: %s\n"
                           "Allocation happend at: Line:%d in %s\n",
                           size, align, GetMemoryLabelName(label), line, file != nullptr ? file : "");
    // An encoding error gives a negative result and counts as empty text; a cut text counts up to
    // its terminator.
    size_t length = written > 0 ? std::min(capacity - 1, static_cast<size_t>(written)) : 0;
    length = AppendOverviewText(buffer, capacity, length);

    // Counted before the dispatch, so the count holds whatever the log's listeners do.
    ++t_OutOfMemoryReports;
    // Seen first, whatever the log then asks of the heap.
    plat::WriteToStandardError(buffer, length);
    // Then to the log's listeners and the console, without the log's preprocessing: the managed
    // stack trace it adds is built in the scripting runtime's heap, which aborts when it is out.
    // The dispatch itself allocates nothing.
    const bool outerReport = !t_ReportingOutOfMemory;
    // An allocation that fails during the dispatch reports again on this thread. That inner report
    // finds the flag set and leaves it set, so it stays true until the outermost dispatch ends.
    t_ReportingOutOfMemory = true;
    LogMessageFormatAndDispatch(buffer, "", "", 0, "", kOutOfMemoryLogLine, kLogModeFatal, 0, 0);
    if (outerReport)
        t_ReportingOutOfMemory = false;
    // The shared text is held until the dispatch has finished reading it, and a report that used
    // its own stack buffer must not release another's claim.
    if (ownsText)
        s_OutOfMemoryTextInUse.clear(std::memory_order_release);
}

bool MemoryManager::IsReportingOutOfMemory() { return t_ReportingOutOfMemory; }

uint32_t MemoryManager::OutOfMemoryReportCount() { return t_OutOfMemoryReports; }

void EndAfterOutOfMemory()
{
    static const char kEnding[] = "The allocation cannot be served: the process ends.\n";
    // The size without the closing zero byte, which is not part of the message.
    plat::WriteToStandardError(kEnding, sizeof(kEnding) - 1);
    // The scripting runtime takes SIGABRT for its own crash reports and may return from it.
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
}
