#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Foundation/Memory/HeapBlockHeader.h"
#include "Runtime/Core/Foundation/Memory/PeakCounter.h"
#include "Runtime/Core/Foundation/Threads/LightweightMutex.h"

class LowLevelAllocator;

// 16-byte steps of slot size: 16 (requests up to 8 bytes) ... 272 (256 bytes).
inline constexpr int kSmallBlockClassCount = 17;

// One thread's free blocks of one heap, per size class. Plain storage of the thread (constant
// initialised, so reaching it costs no guard); the heap links it while the thread lives.
struct ThreadBlockCache
{
    std::atomic<uint64_t> serial{0}; // the heap it serves; 0 none
    void* free[kSmallBlockClassCount] = {};
    uint32_t count[kSmallBlockClassCount] = {};
    std::atomic<int64_t> bytes{0};
    std::atomic<int64_t> blocks{0};
    ThreadBlockCache* next = nullptr;
    ThreadBlockCache* previous = nullptr;

    // Only the owning thread (or the heap under its mutex) writes the counts; others only read.
    void AddUsage(int64_t byteChange, int64_t blockChange)
    {
        bytes.store(bytes.load(std::memory_order_relaxed) + byteChange, std::memory_order_relaxed);
        blocks.store(blocks.load(std::memory_order_relaxed) + blockChange, std::memory_order_relaxed);
    }
};

// Each thread's caches, one per heap slot, and whether they have gone back as the thread ends.
inline constexpr int kSmallBlockHeapSlots = 16;
extern constinit thread_local ThreadBlockCache t_SmallBlockCaches[kSmallBlockHeapSlots];
extern constinit thread_local bool t_SmallBlockCachesRetired;

// The small blocks of a general heap: requests of up to 256 bytes at an alignment of at most 16,
// carved from spans of 32 KiB the heap owns (one size class a span) and handed out through a cache
// of free blocks per thread and class. An allocation or release that its thread's cache can serve
// takes no lock and makes no atomic read-modify-write; the heap's mutex is taken when a cache runs
// dry or overflows (every few dozen blocks) and when a span is added.
//
// A block keeps the general heap's header word, (requested size * 2) with no padding, so sizes and
// reallocation read the same for every block. A released block's header holds a word no request
// can produce; that is how ownership tests and a second release tell it from a live one. Spans are
// found from an address through a radix map of their 4 KiB pages, read without the lock.
//
// Usage (bytes and blocks in use) is counted per thread and summed when asked for: exact whenever
// the threads are quiet, as the overview reads it. A thread's cache goes back to the heap when the
// thread ends. Under AddressSanitizer every block stays a system block, so that it is checked.
class SmallBlockHeap
{
public:
#if defined(ORLEN_ADDRESS_SANITIZER)
    static constexpr bool kEnabled = false;
#else
    static constexpr bool kEnabled = true;
#endif
    static constexpr size_t kLargestBlock = 256;

    explicit SmallBlockHeap(LowLevelAllocator& lowLevel);
    ~SmallBlockHeap();
    SmallBlockHeap(const SmallBlockHeap&) = delete;
    SmallBlockHeap& operator=(const SmallBlockHeap&) = delete;

    // Whether a request goes to this heap: small enough, and a cache slot was free for the heap.
    bool Serves(size_t size, int align) const { return kEnabled && m_Slot >= 0 && size <= kLargestBlock && align <= 16; }

    // Null when no span could be had (the system refused, or the address is beyond the map).
    // peak is raised to what the calling thread sees in use: otherBytes (the owner's other blocks)
    // with this heap's bytes as the thread sees them.
    void* Allocate(size_t size, const std::atomic<uint64_t>& otherBytes, std::atomic<uint64_t>& peak)
    {
        if (void* block = AllocateFromCache(size, otherBytes, peak))
            return block;
        return AllocateSlow(size, otherBytes, peak);
    }
    // The part of Allocate that the calling thread's cache serves, with no call: null when it
    // cannot (the cache is empty or not attached yet), and the caller takes Allocate.
    void* AllocateFromCache(size_t size, const std::atomic<uint64_t>& otherBytes, std::atomic<uint64_t>& peak)
    {
        ThreadBlockCache* cache = AttachedCacheOfThisThread();
        if (cache == nullptr)
            return nullptr;
        const int sizeClass = ClassOf(size);
        void* block = cache->free[sizeClass];
        if (block == nullptr)
            return nullptr;
        cache->free[sizeClass] = NextFree(block);
        --cache->count[sizeClass];
        HeapBlockHeader::WriteWord(block, static_cast<uint64_t>(size) * 2);
        cache->AddUsage(static_cast<int64_t>(size), 1);
        RaisePeak(peak, otherBytes.load(std::memory_order_relaxed) + static_cast<uint64_t>(BytesSeenWith(cache->bytes)));
        return block;
    }
    // Whether ptr is a live block of this heap; lock-free.
    bool OwnsLiveBlock(const void* ptr) const;
    // Whether ptr lies in one of this heap's spans, live block or not; lock-free.
    bool InSpan(const void* ptr) const { return SpanOf(ptr) != nullptr; }
    // Releases ptr when it is a live block of this heap; false (nothing done) otherwise.
    bool TryRelease(void* ptr)
    {
        const Span* span = SpanOfLiveBlock(ptr);
        if (span == nullptr)
            return false;
        if (!PushToCache(ptr, span->sizeClass))
            ReleaseSlow(ptr, span->sizeClass);
        return true;
    }
    // The part of TryRelease that the calling thread's cache serves, with no call: false when ptr
    // is no live block of this heap or the cache cannot take it (full, or not attached yet), and
    // the caller takes TryRelease.
    bool ReleaseToCache(void* ptr)
    {
        const Span* span = SpanOfLiveBlock(ptr);
        return span != nullptr && PushToCache(ptr, span->sizeClass);
    }
    // Gives a live block a new requested size when that keeps its class; false (nothing changed)
    // otherwise.
    bool Resize(void* ptr, size_t size);

    struct Usage
    {
        int64_t bytes = 0;
        int64_t blocks = 0;
    };
    // Every thread's blocks in use.
    Usage TotalUsage() const;
    // What the calling thread can see without a lock: its own cache's and the ended threads'
    // counts. The peak is taken from it on each allocation.
    int64_t BytesSeenByThisThread() const;

    // Called once per thread as it ends, for each heap whose cache it has: the cache's blocks and
    // counts go back to the heap.
    void RetireCache(ThreadBlockCache& cache);

    static constexpr int kClassCount = kSmallBlockClassCount;
    static constexpr size_t kPageShift = 12;
    static constexpr size_t kMapBits = 12;
    using MapEntry = std::atomic<void*>;
    struct Span
    {
        void* systemBlock;
        Span* next; // in the heap's list of every span
        int sizeClass;
        uint32_t slotBytes;
        uint64_t slotDivisor; // 2^64 / slotBytes rounded up: whether an offset is whole slots is one multiply
        char* firstSlot;
        char* end;
        std::atomic<char*> carved; // slots below this have been handed out at least once
    };

private:
    static constexpr uint32_t kRefillBlocks = 32;
    static constexpr uint32_t kCacheLimit = 64;
    // No request of at most 256 bytes writes this header word.
    static constexpr uint64_t kReleasedWord = ~uint64_t(0);

    static int ClassOf(size_t size) { return static_cast<int>((size + 8 + 15) / 16) - 1; }
    static size_t SlotBytes(int sizeClass) { return static_cast<size_t>(sizeClass + 1) * 16; }
    static void*& NextFree(void* block) { return *static_cast<void**>(block); }
    // This heap's bytes in use as a thread whose own cache counts cacheBytes sees them, lock-free.
    int64_t BytesSeenWith(const std::atomic<int64_t>& cacheBytes) const
    {
        return m_RetiredBytes.load(std::memory_order_relaxed) + m_EndingThreadsCache.bytes.load(std::memory_order_relaxed) +
               cacheBytes.load(std::memory_order_relaxed);
    }

    // The calling thread's cache of this heap, attached on first use; null once the thread's
    // caches have gone back (it is ending), when the heap is worked under its mutex instead.
    ThreadBlockCache* CacheOfThisThread()
    {
        if (t_SmallBlockCachesRetired)
            return nullptr;
        ThreadBlockCache& cache = t_SmallBlockCaches[m_Slot];
        if (cache.serial.load(std::memory_order_relaxed) != m_Serial)
            AttachCache(cache);
        return &cache;
    }
    // The same without attaching: null also before the thread's first use of this heap.
    ThreadBlockCache* AttachedCacheOfThisThread() const
    {
        if (t_SmallBlockCachesRetired)
            return nullptr;
        ThreadBlockCache& cache = t_SmallBlockCaches[m_Slot];
        return cache.serial.load(std::memory_order_relaxed) == m_Serial ? &cache : nullptr;
    }
    // Puts a live block of the class into the calling thread's cache; false (nothing done) when
    // the cache is full or not attached.
    bool PushToCache(void* ptr, int sizeClass)
    {
        ThreadBlockCache* cache = AttachedCacheOfThisThread();
        if (cache == nullptr || cache->count[sizeClass] >= kCacheLimit)
            return false;
        cache->AddUsage(-static_cast<int64_t>(HeapBlockHeader::RequestedSize(ptr)), -1);
        HeapBlockHeader::WriteWord(ptr, kReleasedWord);
        NextFree(ptr) = cache->free[sizeClass];
        cache->free[sizeClass] = ptr;
        ++cache->count[sizeClass];
        return true;
    }
    Span* SpanOf(const void* ptr) const
    {
        const uintptr_t page = reinterpret_cast<uintptr_t>(ptr) >> kPageShift;
        constexpr uintptr_t kLast = (uintptr_t(1) << kMapBits) - 1;
        if ((page >> (3 * kMapBits)) != 0)
            return nullptr;
        MapEntry* root = m_Map.load(std::memory_order_acquire);
        if (root == nullptr)
            return nullptr;
        MapEntry* middle = static_cast<MapEntry*>(root[page >> (2 * kMapBits)].load(std::memory_order_acquire));
        if (middle == nullptr)
            return nullptr;
        MapEntry* leaf = static_cast<MapEntry*>(middle[(page >> kMapBits) & kLast].load(std::memory_order_acquire));
        if (leaf == nullptr)
            return nullptr;
        return static_cast<Span*>(leaf[page & kLast].load(std::memory_order_acquire));
    }
    // The span of a live block, or null.
    const Span* SpanOfLiveBlock(const void* ptr) const
    {
        const Span* span = SpanOf(ptr);
        if (span == nullptr)
            return nullptr;
        const char* slot = static_cast<const char*>(ptr) - 8;
        if (slot < span->firstSlot || slot + span->slotBytes > span->carved.load(std::memory_order_acquire))
            return nullptr;
        // A block starts a slot: the offset is a whole number of slots. For a 32-bit offset n and
        // c = ceil(2^64 / d), d divides n exactly when n * c (mod 2^64) is below c.
        const uint64_t offset = static_cast<uint32_t>(slot - span->firstSlot);
        if (offset * span->slotDivisor >= span->slotDivisor)
            return nullptr;
        return HeapBlockHeader::Word(ptr) != kReleasedWord ? span : nullptr;
    }
    [[gnu::cold, gnu::noinline]] void AttachCache(ThreadBlockCache& cache);
    [[gnu::noinline]] void* AllocateSlow(size_t size, const std::atomic<uint64_t>& otherBytes, std::atomic<uint64_t>& peak);
    [[gnu::noinline]] void ReleaseSlow(void* ptr, int sizeClass);
    // Under the mutex, into a cache whose list of the class is empty: a chain the caches gave
    // back, else newly carved slots. False when there are none.
    bool RefillLocked(ThreadBlockCache& cache, int sizeClass);
    // Under the mutex: all but keep of the cache's blocks of the class go back as one chain.
    void DrainLocked(ThreadBlockCache& cache, int sizeClass, uint32_t keep);
    Span* NewSpanLocked(int sizeClass);
    bool MapSpanLocked(Span& span);

    LowLevelAllocator& m_LowLevel;
    mutable LightweightMutex m_Mutex;
    int m_Slot = -1;          // index of this heap's cache in every thread's cache table
    uint64_t m_Serial = 0;    // tells this heap's caches from those of a heap that had the slot before
    // Blocks the threads' caches gave back, per class, kept as the chains they came in (linked
    // through the blocks' first word, null-ended): a cache refills with a whole chain without
    // reading its blocks, which have mostly left the processor's caches by then. The chains'
    // table comes from the system; when it cannot grow, a chain joins the one spill chain.
    struct FreeChain
    {
        void* head = nullptr;
        void* tail = nullptr;
        uint32_t count = 0;
    };
    struct FreeChains
    {
        FreeChain* chains = nullptr;
        uint32_t count = 0;
        uint32_t capacity = 0;
        FreeChain spill;
    };
    bool GrowFreeChainsLocked(int sizeClass);
    void PushFreeChainLocked(int sizeClass, const FreeChain& chain);
    bool PopFreeChainLocked(int sizeClass, FreeChain& chain);
    FreeChains m_FreeChains[kClassCount];
    Span* m_CarvingSpan[kClassCount] = {};
    Span* m_Spans = nullptr; // every span, for the destructor
    ThreadBlockCache* m_Caches = nullptr; // the live threads' caches of this heap
    ThreadBlockCache m_EndingThreadsCache; // for threads past their cache's retirement; under the mutex
    std::atomic<int64_t> m_RetiredBytes{0};
    std::atomic<int64_t> m_RetiredBlocks{0};
    // Page number (address >> 12) to span, three levels of 4,096 entries: the 48-bit user space.
    // Tables are added under the mutex and kept for the heap's life, so readers take no lock.
    std::atomic<std::atomic<void*>*> m_Map{nullptr};
};
