#include "Runtime/Core/Foundation/Memory/SmallBlockHeap.h"
#include <cstring>
#include <mutex>
#include "Runtime/Core/Foundation/Memory/HeapBlockHeader.h"
#include "Runtime/Core/Foundation/Memory/LowLevelAllocator.h"

namespace
{
constexpr size_t kPageBytes = size_t(1) << SmallBlockHeap::kPageShift;
constexpr size_t kSpanDataBytes = 32 * 1024;
// The span's pages must be its own: the system block has room to start it on a page.
constexpr size_t kSpanSystemBytes = kSpanDataBytes + kPageBytes;
constexpr size_t kMapBits = SmallBlockHeap::kMapBits;
constexpr size_t kMapEntries = size_t(1) << kMapBits;
constexpr size_t kPageShift = SmallBlockHeap::kPageShift;
constexpr int kCacheSlots = kSmallBlockHeapSlots;

using MapEntry = SmallBlockHeap::MapEntry;

std::mutex g_HeapSlotsMutex;
SmallBlockHeap* g_HeapsBySlot[kCacheSlots];
uint64_t g_LastSerial = 0;

// Returns every cache of the ending thread to its heap (when that heap still lives).
struct ThreadCacheReaper
{
    void Arm() {}
    ~ThreadCacheReaper();
};

thread_local ThreadCacheReaper t_Reaper;

ThreadCacheReaper::~ThreadCacheReaper()
{
    std::lock_guard<std::mutex> slots(g_HeapSlotsMutex);
    for (int slot = 0; slot < kCacheSlots; ++slot)
    {
        const uint64_t serial = t_SmallBlockCaches[slot].serial.load(std::memory_order_relaxed);
        SmallBlockHeap* heap = g_HeapsBySlot[slot];
        if (serial != 0 && heap != nullptr)
            heap->RetireCache(t_SmallBlockCaches[slot]);
    }
    t_SmallBlockCachesRetired = true;
}
} // namespace

constinit thread_local ThreadBlockCache t_SmallBlockCaches[kSmallBlockHeapSlots];
constinit thread_local bool t_SmallBlockCachesRetired = false;

SmallBlockHeap::SmallBlockHeap(LowLevelAllocator& lowLevel) : m_LowLevel(lowLevel)
{
    if (!kEnabled)
        return;
    std::lock_guard<std::mutex> slots(g_HeapSlotsMutex);
    for (int slot = 0; slot < kCacheSlots; ++slot)
        if (g_HeapsBySlot[slot] == nullptr)
        {
            g_HeapsBySlot[slot] = this;
            m_Slot = slot;
            m_Serial = ++g_LastSerial;
            break;
        }
}

SmallBlockHeap::~SmallBlockHeap()
{
    if (m_Slot >= 0)
    {
        std::lock_guard<std::mutex> slots(g_HeapSlotsMutex);
        g_HeapsBySlot[m_Slot] = nullptr;
        LightweightMutexGuard guard(m_Mutex);
        // The threads keep their caches; marked unused, they start afresh with the slot's next heap.
        for (ThreadBlockCache* cache = m_Caches; cache != nullptr; cache = cache->next)
            cache->serial.store(0, std::memory_order_relaxed);
    }
    for (FreeChains& chains : m_FreeChains)
        if (chains.chains != nullptr)
            m_LowLevel.Free(chains.chains, chains.capacity * sizeof(FreeChain));
    // Blocks still live when the heap goes (at exit, its owner shuts down before static objects
    // release theirs) stay valid, as system blocks would: the spans and their map then go with
    // the process.
    if (TotalUsage().blocks != 0)
        return;
    for (Span* span = m_Spans; span != nullptr;)
    {
        Span* next = span->next;
        m_LowLevel.Free(span->systemBlock, kSpanSystemBytes);
        span = next;
    }
    if (MapEntry* root = m_Map.load(std::memory_order_relaxed))
    {
        for (size_t i = 0; i < kMapEntries; ++i)
            if (MapEntry* middle = static_cast<MapEntry*>(root[i].load(std::memory_order_relaxed)))
            {
                for (size_t j = 0; j < kMapEntries; ++j)
                    if (void* leaf = middle[j].load(std::memory_order_relaxed))
                        m_LowLevel.Free(leaf, kMapEntries * sizeof(MapEntry));
                m_LowLevel.Free(middle, kMapEntries * sizeof(MapEntry));
            }
        m_LowLevel.Free(root, kMapEntries * sizeof(MapEntry));
    }
}

bool SmallBlockHeap::OwnsLiveBlock(const void* ptr) const { return SpanOfLiveBlock(ptr) != nullptr; }

bool SmallBlockHeap::MapSpanLocked(Span& span)
{
    MapEntry* root = m_Map.load(std::memory_order_relaxed);
    if (root == nullptr)
    {
        root = static_cast<MapEntry*>(m_LowLevel.Calloc(kMapEntries, sizeof(MapEntry)));
        if (root == nullptr)
            return false;
        m_Map.store(root, std::memory_order_release);
    }
    const uintptr_t first = reinterpret_cast<uintptr_t>(span.firstSlot) >> kPageShift;
    const uintptr_t last = (reinterpret_cast<uintptr_t>(span.end) - 1) >> kPageShift;
    if ((last >> (3 * kMapBits)) != 0)
        return false;
    for (uintptr_t page = first; page <= last; ++page)
    {
        MapEntry* table = root;
        for (int level = 2; level > 0; --level)
        {
            MapEntry& entry = table[(page >> (level * kMapBits)) & (kMapEntries - 1)];
            MapEntry* child = static_cast<MapEntry*>(entry.load(std::memory_order_relaxed));
            if (child == nullptr)
            {
                child = static_cast<MapEntry*>(m_LowLevel.Calloc(kMapEntries, sizeof(MapEntry)));
                if (child == nullptr)
                    return false; // the pages mapped so far point at a span that is never handed out
                entry.store(child, std::memory_order_release);
            }
            table = child;
        }
        table[page & (kMapEntries - 1)].store(&span, std::memory_order_release);
    }
    return true;
}

SmallBlockHeap::Span* SmallBlockHeap::NewSpanLocked(int sizeClass)
{
    void* system = m_LowLevel.Malloc(kSpanSystemBytes);
    if (system == nullptr)
        return nullptr;
    char* start = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(system) + kPageBytes - 1) & ~(kPageBytes - 1));
    const uint32_t slotBytes = static_cast<uint32_t>(SlotBytes(sizeClass));
    const uint64_t divisor = ~uint64_t(0) / slotBytes + 1; // ceil(2^64 / slotBytes)
    Span* span = new (start) Span{system, m_Spans, sizeClass, slotBytes, divisor, nullptr, start + kSpanDataBytes, {}};
    // Slots start 8 bytes past a 16-byte boundary: the header fills those 8, the block is aligned.
    span->firstSlot = start + ((sizeof(Span) + 15) & ~size_t(15)) + HeapBlockHeader::kHeaderSize;
    span->carved.store(span->firstSlot, std::memory_order_relaxed);
    if (!MapSpanLocked(*span))
    {
        // Pages already mapped keep pointing here: the span stays (never carved) so they stay valid.
        span->end = span->firstSlot;
        m_Spans = span;
        return nullptr;
    }
    m_Spans = span;
    // The class's table of free chains comes with its first span rather than with its first
    // release; without it, chains spill (see PushFreeChainLocked).
    if (m_FreeChains[sizeClass].capacity == 0)
        GrowFreeChainsLocked(sizeClass);
    return span;
}

bool SmallBlockHeap::GrowFreeChainsLocked(int sizeClass)
{
    FreeChains& chains = m_FreeChains[sizeClass];
    const uint32_t capacity = chains.capacity != 0 ? chains.capacity * 2 : 64;
    auto* grown = static_cast<FreeChain*>(
        m_LowLevel.Realloc(chains.chains, capacity * sizeof(FreeChain), chains.capacity * sizeof(FreeChain)));
    if (grown == nullptr)
        return false;
    chains.chains = grown;
    chains.capacity = capacity;
    return true;
}

void SmallBlockHeap::PushFreeChainLocked(int sizeClass, const FreeChain& chain)
{
    FreeChains& chains = m_FreeChains[sizeClass];
    if (chains.count == chains.capacity)
    {
        if (!GrowFreeChainsLocked(sizeClass))
        {
            // No room for another entry: the chain goes in front of the spill chain.
            NextFree(chain.tail) = chains.spill.head;
            if (chains.spill.head == nullptr)
                chains.spill.tail = chain.tail;
            chains.spill.head = chain.head;
            chains.spill.count += chain.count;
            return;
        }
    }
    chains.chains[chains.count++] = chain;
}

bool SmallBlockHeap::PopFreeChainLocked(int sizeClass, FreeChain& chain)
{
    FreeChains& chains = m_FreeChains[sizeClass];
    if (chains.count != 0)
    {
        chain = chains.chains[--chains.count];
        return true;
    }
    if (chains.spill.head == nullptr)
        return false;
    chain = chains.spill;
    chains.spill = FreeChain{};
    return true;
}

bool SmallBlockHeap::RefillLocked(ThreadBlockCache& cache, int sizeClass)
{
    // Released blocks are used up before new slots are carved.
    FreeChain chain;
    if (PopFreeChainLocked(sizeClass, chain))
    {
        cache.free[sizeClass] = chain.head;
        cache.count[sizeClass] += chain.count;
        return true;
    }
    uint32_t taken = 0;
    while (taken < kRefillBlocks)
    {
        Span* span = m_CarvingSpan[sizeClass];
        char* carved = span != nullptr ? span->carved.load(std::memory_order_relaxed) : nullptr;
        if (span == nullptr || carved + span->slotBytes > span->end)
        {
            if (taken > 0)
                break;
            span = NewSpanLocked(sizeClass);
            if (span == nullptr)
                return false;
            m_CarvingSpan[sizeClass] = span;
            carved = span->carved.load(std::memory_order_relaxed);
        }
        void* block = carved + HeapBlockHeader::kHeaderSize;
        HeapBlockHeader::WriteWord(block, kReleasedWord);
        NextFree(block) = cache.free[sizeClass];
        cache.free[sizeClass] = block;
        span->carved.store(carved + span->slotBytes, std::memory_order_release);
        ++taken;
    }
    cache.count[sizeClass] += taken;
    return true;
}

void SmallBlockHeap::DrainLocked(ThreadBlockCache& cache, int sizeClass, uint32_t keep)
{
    if (cache.count[sizeClass] <= keep)
        return;
    // The cache's newest blocks go (they were released last); its list is warm, so walking it to
    // the cut is cheap.
    FreeChain chain;
    chain.count = cache.count[sizeClass] - keep;
    chain.head = cache.free[sizeClass];
    chain.tail = chain.head;
    for (uint32_t i = 1; i < chain.count; ++i)
        chain.tail = NextFree(chain.tail);
    cache.free[sizeClass] = NextFree(chain.tail);
    NextFree(chain.tail) = nullptr;
    cache.count[sizeClass] = keep;
    PushFreeChainLocked(sizeClass, chain);
}

void SmallBlockHeap::AttachCache(ThreadBlockCache& cache)
{
    t_Reaper.Arm(); // the thread's caches go back when it ends
    // A cache of the slot's previous heap holds blocks of spans that are gone: they are dropped.
    std::memset(cache.free, 0, sizeof(cache.free));
    std::memset(cache.count, 0, sizeof(cache.count));
    cache.bytes.store(0, std::memory_order_relaxed);
    cache.blocks.store(0, std::memory_order_relaxed);
    LightweightMutexGuard guard(m_Mutex);
    cache.previous = nullptr;
    cache.next = m_Caches;
    if (m_Caches != nullptr)
        m_Caches->previous = &cache;
    m_Caches = &cache;
    cache.serial.store(m_Serial, std::memory_order_relaxed);
}

void SmallBlockHeap::RetireCache(ThreadBlockCache& cache)
{
    LightweightMutexGuard guard(m_Mutex);
    if (cache.serial.load(std::memory_order_relaxed) != m_Serial)
        return;
    for (int sizeClass = 0; sizeClass < kClassCount; ++sizeClass)
        DrainLocked(cache, sizeClass, 0);
    m_RetiredBytes.store(m_RetiredBytes.load(std::memory_order_relaxed) + cache.bytes.load(std::memory_order_relaxed), std::memory_order_relaxed);
    m_RetiredBlocks.store(m_RetiredBlocks.load(std::memory_order_relaxed) + cache.blocks.load(std::memory_order_relaxed),
                          std::memory_order_relaxed);
    if (cache.previous != nullptr)
        cache.previous->next = cache.next;
    else
        m_Caches = cache.next;
    if (cache.next != nullptr)
        cache.next->previous = cache.previous;
    cache.next = cache.previous = nullptr;
    cache.serial.store(0, std::memory_order_relaxed);
}

void* SmallBlockHeap::AllocateSlow(size_t size, const std::atomic<uint64_t>& otherBytes, std::atomic<uint64_t>& peak)
{
    const int sizeClass = ClassOf(size);
    ThreadBlockCache* own = CacheOfThisThread();
    LightweightMutexGuard guard(m_Mutex);
    // An ending thread works through the heap's shared cache, under the mutex throughout.
    ThreadBlockCache& cache = own != nullptr ? *own : m_EndingThreadsCache;
    if (cache.free[sizeClass] == nullptr && !RefillLocked(cache, sizeClass))
        return nullptr;
    void* block = cache.free[sizeClass];
    cache.free[sizeClass] = NextFree(block);
    --cache.count[sizeClass];
    HeapBlockHeader::WriteWord(block, static_cast<uint64_t>(size) * 2);
    cache.AddUsage(static_cast<int64_t>(size), 1);
    // The ending threads' cache is counted once, whichever cache served.
    static constexpr std::atomic<int64_t> kNone{0};
    RaisePeak(peak, otherBytes.load(std::memory_order_relaxed) + static_cast<uint64_t>(BytesSeenWith(own != nullptr ? cache.bytes : kNone)));
    return block;
}

void SmallBlockHeap::ReleaseSlow(void* ptr, int sizeClass)
{
    ThreadBlockCache* own = CacheOfThisThread();
    LightweightMutexGuard guard(m_Mutex);
    ThreadBlockCache& cache = own != nullptr ? *own : m_EndingThreadsCache;
    cache.AddUsage(-static_cast<int64_t>(HeapBlockHeader::RequestedSize(ptr)), -1);
    HeapBlockHeader::WriteWord(ptr, kReleasedWord);
    NextFree(ptr) = cache.free[sizeClass];
    cache.free[sizeClass] = ptr;
    ++cache.count[sizeClass];
    // Past what a thread's cache may hold, half goes back as one chain (the ending threads' cache,
    // which comes here for every block, likewise: chains of a few dozen, not of one).
    if (cache.count[sizeClass] > kCacheLimit)
        DrainLocked(cache, sizeClass, kCacheLimit / 2);
}

bool SmallBlockHeap::Resize(void* ptr, size_t size)
{
    const Span* span = SpanOfLiveBlock(ptr);
    if (span == nullptr || size > kLargestBlock || ClassOf(size) != span->sizeClass)
        return false;
    const int64_t grown = static_cast<int64_t>(size) - static_cast<int64_t>(HeapBlockHeader::RequestedSize(ptr));
    HeapBlockHeader::WriteWord(ptr, static_cast<uint64_t>(size) * 2);
    if (ThreadBlockCache* cache = CacheOfThisThread())
    {
        cache->AddUsage(grown, 0);
        return true;
    }
    LightweightMutexGuard guard(m_Mutex);
    m_EndingThreadsCache.AddUsage(grown, 0);
    return true;
}

SmallBlockHeap::Usage SmallBlockHeap::TotalUsage() const
{
    Usage usage;
    if (m_Slot < 0)
        return usage;
    LightweightMutexGuard guard(m_Mutex);
    usage.bytes = m_RetiredBytes.load(std::memory_order_relaxed) + m_EndingThreadsCache.bytes.load(std::memory_order_relaxed);
    usage.blocks = m_RetiredBlocks.load(std::memory_order_relaxed) + m_EndingThreadsCache.blocks.load(std::memory_order_relaxed);
    for (const ThreadBlockCache* cache = m_Caches; cache != nullptr; cache = cache->next)
    {
        usage.bytes += cache->bytes.load(std::memory_order_relaxed);
        usage.blocks += cache->blocks.load(std::memory_order_relaxed);
    }
    return usage;
}

int64_t SmallBlockHeap::BytesSeenByThisThread() const
{
    if (m_Slot < 0)
        return 0;
    static constexpr std::atomic<int64_t> kNone{0};
    const ThreadBlockCache& own = t_SmallBlockCaches[m_Slot];
    const bool attached = !t_SmallBlockCachesRetired && own.serial.load(std::memory_order_relaxed) == m_Serial;
    return BytesSeenWith(attached ? own.bytes : kNone);
}
