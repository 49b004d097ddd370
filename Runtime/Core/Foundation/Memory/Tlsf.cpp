/*
 * Carves one caller-supplied memory area into blocks and finds a free block of a fitting size
 * through two levels of bitmaps, without walking a list. Control sits at the start of the area;
 * the rest is a chain of blocks, each reached from the one before by its size. Allocation unlinks
 * a block and returns its surplus to the lists. Freeing merges a block with its free neighbours
 * before listing it, so free blocks are not left side by side. Nothing here takes a lock, so calls
 * on one handle must not overlap.
 */
#include "Runtime/Core/Foundation/Memory/Tlsf.h"
#include "Runtime/Core/Foundation/Memory/Alignment.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include <algorithm>
#include <cstdint>
#include <cstring>

// Written from the published description of Two-Level Segregated Fit (Masmano, Ripoll, Crespo,
// Real) in the shape of its widely used public implementation.
namespace
{
// Sizes below 256 share first level 0 in steps of 8 bytes. Each higher first level covers one
// power of two, split into 32 lists, and the 25 levels reach up to 4 GiB.
constexpr int kSecondLevelLog2 = 5;
constexpr int kAlignLog2 = 3;
constexpr size_t kAlignSize = size_t(1) << kAlignLog2;
constexpr int kFirstLevelMax = 32;
constexpr int kSecondLevelCount = 1 << kSecondLevelLog2;
constexpr int kFirstLevelShift = kSecondLevelLog2 + kAlignLog2;
constexpr int kFirstLevelCount = kFirstLevelMax - kFirstLevelShift + 1;
constexpr size_t kSmallBlockSize = size_t(1) << kFirstLevelShift;

// The previous-physical link is only valid while the previous block is free; it then lives in the
// last word of that free block, which is why a used block costs only the size word.
struct BlockHeader
{
    BlockHeader* prevPhysical;
    size_t size; // low bits: kFreeBit, kPrevFreeBit
    BlockHeader* nextFree;
    BlockHeader* prevFree;
};

constexpr size_t kFreeBit = 1;
constexpr size_t kPrevFreeBit = 2;
constexpr size_t kBlockOverhead = sizeof(size_t);
constexpr size_t kBlockStartOffset = offsetof(BlockHeader, size) + sizeof(size_t);
constexpr size_t kBlockSizeMin = sizeof(BlockHeader) - sizeof(BlockHeader*);
constexpr size_t kBlockSizeMax = size_t(1) << kFirstLevelMax;
constexpr size_t kPoolOverhead = 2 * kBlockOverhead;

struct Control
{
    BlockHeader nullBlock; // every empty free list points here
    unsigned int firstLevelBitmap;
    unsigned int secondLevelBitmap[kFirstLevelCount];
    BlockHeader* blocks[kFirstLevelCount][kSecondLevelCount];
};
static_assert(sizeof(Control) == 6536, "control structure layout");

int FindLastSet(size_t word) { return word == 0 ? -1 : 63 - __builtin_clzll(word); }
int FindFirstSet(unsigned int word) { return word == 0 ? -1 : __builtin_ctz(word); }

size_t BlockSize(const BlockHeader* block) { return block->size & ~(kFreeBit | kPrevFreeBit); }
void SetBlockSize(BlockHeader* block, size_t size) { block->size = size | (block->size & (kFreeBit | kPrevFreeBit)); }
bool IsLast(const BlockHeader* block) { return BlockSize(block) == 0; }
bool IsFree(const BlockHeader* block) { return (block->size & kFreeBit) != 0; }
void SetFree(BlockHeader* block) { block->size |= kFreeBit; }
void SetUsed(BlockHeader* block) { block->size &= ~kFreeBit; }
bool IsPrevFree(const BlockHeader* block) { return (block->size & kPrevFreeBit) != 0; }
void SetPrevFree(BlockHeader* block) { block->size |= kPrevFreeBit; }
void SetPrevUsed(BlockHeader* block) { block->size &= ~kPrevFreeBit; }

BlockHeader* BlockFromPtr(const void* ptr)
{
    return reinterpret_cast<BlockHeader*>(const_cast<char*>(static_cast<const char*>(ptr)) - kBlockStartOffset);
}
void* BlockToPtr(const BlockHeader* block)
{
    return const_cast<char*>(reinterpret_cast<const char*>(block)) + kBlockStartOffset;
}
BlockHeader* OffsetToBlock(const void* ptr, ptrdiff_t offset)
{
    return reinterpret_cast<BlockHeader*>(const_cast<char*>(static_cast<const char*>(ptr)) + offset);
}
// The next header overlaps this block's last word. With a header at 0x1000 and size 64, user
// memory starts at 0x1010 and the next header at 0x1048, so its size word sits at 0x1050, just
// past the user bytes.
BlockHeader* NextBlock(const BlockHeader* block)
{
    return OffsetToBlock(BlockToPtr(block), static_cast<ptrdiff_t>(BlockSize(block) - kBlockOverhead));
}
// Writes into the last word of this block, so it may only be called when that word holds no user
// data.
BlockHeader* LinkNext(BlockHeader* block)
{
    BlockHeader* next = NextBlock(block);
    next->prevPhysical = block;
    return next;
}
void MarkAsFree(BlockHeader* block)
{
    BlockHeader* next = LinkNext(block);
    SetPrevFree(next);
    SetFree(block);
}
// The next block's flag must be cleared along with this block's own, or freeing that neighbour
// would make MergePrev follow a link that now holds user data.
void MarkAsUsed(BlockHeader* block)
{
    BlockHeader* next = NextBlock(block);
    SetPrevUsed(next);
    SetUsed(block);
}


// 0 for requests that cannot be served at all.
size_t AdjustRequestSize(size_t size, size_t align)
{
    if (size == 0 || size >= kBlockSizeMax)
        return 0;
    // A request of 10 bytes becomes 16 and then the minimum of 24; 30 becomes 32.
    return std::max(AlignUp(size, align), kBlockSizeMin);
}

// Gives the list that a block of this size belongs in. For 40 that is first level 0, list 5. For
// 1000 the highest bit is 9, 1000 >> 4 is 62, and clearing its top bit gives list 30 at first
// level 2, which holds sizes 992 to 1007.
void MappingInsert(size_t size, int& firstLevel, int& secondLevel)
{
    if (size < kSmallBlockSize)
    {
        firstLevel = 0;
        secondLevel = static_cast<int>(size / (kSmallBlockSize / kSecondLevelCount));
        return;
    }
    const int last = FindLastSet(size);
    secondLevel = static_cast<int>((size >> (last - kSecondLevelLog2)) ^ (size_t(1) << kSecondLevelLog2));
    firstLevel = last - (kFirstLevelShift - 1);
}

// Rounds the size up to the next list so that any block found there is large enough.
void MappingSearch(size_t size, int& firstLevel, int& secondLevel)
{
    // 1000 becomes 1015 and maps to list 31, which starts at 1008, because list 30 could yield a
    // block of only 992. The small lists hold one size each and need no rounding.
    if (size >= kSmallBlockSize)
        size += (size_t(1) << (FindLastSet(size) - kSecondLevelLog2)) - 1;
    MappingInsert(size, firstLevel, secondLevel);
}

BlockHeader* SearchSuitableBlock(Control* control, int& firstLevel, int& secondLevel)
{
    unsigned int secondMap = control->secondLevelBitmap[firstLevel] & (~0u << secondLevel);
    if (secondMap == 0)
    {
        if (firstLevel + 1 >= kFirstLevelCount)
            return nullptr;
        const unsigned int firstMap = control->firstLevelBitmap & (~0u << (firstLevel + 1));
        if (firstMap == 0)
            return nullptr;
        firstLevel = FindFirstSet(firstMap);
        secondMap = control->secondLevelBitmap[firstLevel];
    }
    secondLevel = FindFirstSet(secondMap);
    return control->blocks[firstLevel][secondLevel];
}

// The null block stands in for a missing neighbour at either end, so the links are written without
// tests. The bits must be cleared once a list is empty, since a stale bit would make a search
// return the null block.
void RemoveFreeBlock(Control* control, BlockHeader* block, int firstLevel, int secondLevel)
{
    BlockHeader* prev = block->prevFree;
    BlockHeader* next = block->nextFree;
    next->prevFree = prev;
    prev->nextFree = next;
    if (control->blocks[firstLevel][secondLevel] == block)
    {
        control->blocks[firstLevel][secondLevel] = next;
        if (next == &control->nullBlock)
        {
            control->secondLevelBitmap[firstLevel] &= ~(1u << secondLevel);
            if (control->secondLevelBitmap[firstLevel] == 0)
                control->firstLevelBitmap &= ~(1u << firstLevel);
        }
    }
}

void InsertFreeBlock(Control* control, BlockHeader* block, int firstLevel, int secondLevel)
{
    BlockHeader* current = control->blocks[firstLevel][secondLevel];
    block->nextFree = current;
    block->prevFree = &control->nullBlock;
    current->prevFree = block;
    control->blocks[firstLevel][secondLevel] = block;
    control->firstLevelBitmap |= 1u << firstLevel;
    control->secondLevelBitmap[firstLevel] |= 1u << secondLevel;
}

// Finds the list from the block's present size, so it must run before that size changes; the
// merges therefore call it ahead of Absorb.
void RemoveBlock(Control* control, BlockHeader* block)
{
    int firstLevel, secondLevel;
    MappingInsert(BlockSize(block), firstLevel, secondLevel);
    RemoveFreeBlock(control, block, firstLevel, secondLevel);
}

void InsertBlock(Control* control, BlockHeader* block)
{
    int firstLevel, secondLevel;
    MappingInsert(BlockSize(block), firstLevel, secondLevel);
    InsertFreeBlock(control, block, firstLevel, secondLevel);
}

// The remainder loses 8 bytes to its own size word, so 32 spare bytes leave 24, the smallest
// allowed block.
bool CanSplit(const BlockHeader* block, size_t size) { return BlockSize(block) >= sizeof(BlockHeader) + size; }

// Cuts the block after size bytes: 200 split at 64 leaves 200 - 72 = 128. The remainder's
// previous-free flag still comes from whatever bytes lay there, so each caller must set it.
BlockHeader* Split(BlockHeader* block, size_t size)
{
    BlockHeader* remaining = OffsetToBlock(BlockToPtr(block), static_cast<ptrdiff_t>(size - kBlockOverhead));
    const size_t remainingSize = BlockSize(block) - (size + kBlockOverhead);
    SetBlockSize(remaining, remainingSize);
    SetBlockSize(block, size);
    MarkAsFree(remaining);
    return remaining;
}

// The absorbed size word becomes payload too, so 64 and 128 make 200. Adding to the raw size word
// keeps prev's flags, as block sizes leave the low bits zero.
BlockHeader* Absorb(BlockHeader* prev, BlockHeader* block)
{
    prev->size += BlockSize(block) + kBlockOverhead;
    LinkNext(prev);
    return prev;
}

BlockHeader* MergePrev(Control* control, BlockHeader* block)
{
    if (IsPrevFree(block))
    {
        BlockHeader* prev = block->prevPhysical;
        RemoveBlock(control, prev);
        block = Absorb(prev, block);
    }
    return block;
}

BlockHeader* MergeNext(Control* control, BlockHeader* block)
{
    BlockHeader* next = NextBlock(block);
    if (IsFree(next))
    {
        RemoveBlock(control, next);
        block = Absorb(block, next);
    }
    return block;
}

// The block is still marked free here, so the remainder is linked back to it and flagged to match;
// MarkAsUsed in PrepareUsed clears that flag. No merge is needed, because the block after a free
// one is in use.
void TrimFree(Control* control, BlockHeader* block, size_t size)
{
    if (CanSplit(block, size))
    {
        BlockHeader* remaining = Split(block, size);
        LinkNext(block);
        SetPrevFree(remaining);
        InsertBlock(control, remaining);
    }
}

// The block after a used block may be free, so unlike in TrimFree the remainder has to be merged
// before it is listed.
void TrimUsed(Control* control, BlockHeader* block, size_t size)
{
    if (CanSplit(block, size))
    {
        BlockHeader* remaining = Split(block, size);
        SetPrevUsed(remaining);
        remaining = MergeNext(control, remaining);
        InsertBlock(control, remaining);
    }
}

// Here size is the distance to the wanted user pointer. Splitting at size - 8 leaves room for the
// remainder's size word: a gap of 48 gives a free block of 40 bytes and a user pointer exactly 48
// bytes further on.
BlockHeader* TrimFreeLeading(Control* control, BlockHeader* block, size_t size)
{
    BlockHeader* remaining = block;
    if (CanSplit(block, size))
    {
        remaining = Split(block, size - kBlockOverhead);
        SetPrevFree(remaining);
        LinkNext(block);
        InsertBlock(control, block);
    }
    return remaining;
}

BlockHeader* LocateFree(Control* control, size_t size)
{
    if (size == 0)
        return nullptr;
    int firstLevel = 0, secondLevel = 0;
    MappingSearch(size, firstLevel, secondLevel);
    // Rounding up a size just below 4 GiB can give first level 25, one past the table.
    if (firstLevel >= kFirstLevelCount)
        return nullptr;
    BlockHeader* block = SearchSuitableBlock(control, firstLevel, secondLevel);
    if (block == nullptr || block == &control->nullBlock)
        return nullptr;
    RemoveFreeBlock(control, block, firstLevel, secondLevel);
    return block;
}

void* PrepareUsed(Control* control, BlockHeader* block, size_t size)
{
    if (block == nullptr)
        return nullptr;
    TrimFree(control, block, size);
    MarkAsUsed(block);
    return BlockToPtr(block);
}

void PrintBlock(void* ptr, size_t size, bool used, void*)
{
    PrintfConsole("\t%p %s size: %x (%p)\n", ptr, used ? "used" : "free", static_cast<unsigned int>(size),
                  static_cast<void*>(BlockFromPtr(ptr)));
}

void* PoolStart(TlsfHandle tlsf) { return static_cast<char*>(tlsf) + sizeof(Control); }
}

size_t TlsfMinimumAreaSize() { return sizeof(Control) + kPoolOverhead + kBlockSizeMin; }

TlsfHandle TlsfCreate(void* memory, size_t bytes)
{
    if (bytes < TlsfMinimumAreaSize() || (reinterpret_cast<uintptr_t>(memory) % kAlignSize) != 0)
    {
        PrintfConsole("tlsf_create: Pool size must be at least %d bytes.\n", static_cast<int>(TlsfMinimumAreaSize()));
        return nullptr;
    }
    Control* control = static_cast<Control*>(memory);
    control->nullBlock.nextFree = &control->nullBlock;
    control->nullBlock.prevFree = &control->nullBlock;
    control->firstLevelBitmap = 0;
    for (int i = 0; i < kFirstLevelCount; ++i)
    {
        control->secondLevelBitmap[i] = 0;
        for (int j = 0; j < kSecondLevelCount; ++j)
            control->blocks[i][j] = &control->nullBlock;
    }

    // One free block spanning the area, then a zero-sized used sentinel at its end. The first
    // block's header starts one word before the area: its previous-physical link is never read.
    const size_t poolBytes = std::min(AlignDown(bytes - sizeof(Control) - kPoolOverhead, kAlignSize), kBlockSizeMax);
    void* pool = PoolStart(control);
    BlockHeader* block = OffsetToBlock(pool, -static_cast<ptrdiff_t>(kBlockOverhead));
    block->size = poolBytes;
    SetFree(block);
    // Keeps MergePrev from running past the start of the pool; the link it would follow overlaps
    // the last entry of control->blocks.
    SetPrevUsed(block);
    InsertBlock(control, block);
    // The sentinel is located through the block's size, so that size has to be set first. Its own
    // size of 0 ends TlsfWalkPool, and its used state stops MergeNext.
    BlockHeader* sentinel = LinkNext(block);
    sentinel->size = 0;
    SetUsed(sentinel);
    SetPrevFree(sentinel);
    return control;
}

void* TlsfAllocateAligned(TlsfHandle tlsf, size_t align, size_t size)
{
    Control* control = static_cast<Control*>(tlsf);
    const size_t adjusted = AdjustRequestSize(size, kAlignSize);
    // Room for the largest gap a stricter alignment can need, plus a whole free block for the gap
    // so that it can go back to the free lists.
    const size_t gapMinimum = sizeof(BlockHeader);
    // For size 100 and alignment 64 this is 104 + 64 + 32 = 200, rounded up to 256.
    const size_t sizeWithGap = AdjustRequestSize(adjusted + align + gapMinimum, align);
    const size_t alignedSize = (adjusted != 0 && align > kAlignSize) ? sizeWithGap : adjusted;

    BlockHeader* block = LocateFree(control, alignedSize);
    if (block != nullptr)
    {
        void* ptr = BlockToPtr(block);
        void* aligned = AlignPointerUp(ptr, align);
        size_t gap = static_cast<size_t>(static_cast<char*>(aligned) - static_cast<char*>(ptr));
        // A gap under 32 bytes cannot form a free block, so the pointer moves on to a later
        // boundary. With alignment 64 a gap of 16 becomes 80, and 80 + 104 still fits in the 256
        // bytes searched for.
        if (gap != 0 && gap < gapMinimum)
        {
            const size_t offset = std::max(gapMinimum - gap, align);
            aligned = AlignPointerUp(static_cast<char*>(aligned) + offset, align);
            gap = static_cast<size_t>(static_cast<char*>(aligned) - static_cast<char*>(ptr));
        }
        if (gap != 0)
            block = TrimFreeLeading(control, block, gap);
    }
    return PrepareUsed(control, block, adjusted);
}

void TlsfFree(TlsfHandle tlsf, void* ptr)
{
    if (ptr == nullptr)
        return;
    Control* control = static_cast<Control*>(tlsf);
    BlockHeader* block = BlockFromPtr(ptr);
    // Marking the block free writes its address into the last word of the released memory. It is
    // listed only after both merges, since the final size decides the list.
    MarkAsFree(block);
    block = MergePrev(control, block);
    block = MergeNext(control, block);
    InsertBlock(control, block);
}

// Resizes in place unless the pointer misses the alignment or the free space behind it is too
// small. When null comes back for a non-zero size, the old block is still valid and still belongs
// to the caller.
void* TlsfReallocateAligned(TlsfHandle tlsf, void* ptr, size_t align, size_t size)
{
    if (ptr != nullptr && size == 0)
    {
        TlsfFree(tlsf, ptr);
        return nullptr;
    }
    if (ptr == nullptr)
        return TlsfAllocateAligned(tlsf, align, size);

    Control* control = static_cast<Control*>(tlsf);
    BlockHeader* block = BlockFromPtr(ptr);
    BlockHeader* next = NextBlock(block);
    const size_t currentSize = BlockSize(block);
    const size_t combined = currentSize + BlockSize(next) + kBlockOverhead;
    const size_t adjusted = AdjustRequestSize(size, kAlignSize);
    const bool misaligned = (reinterpret_cast<uintptr_t>(ptr) & (align - 1)) != 0;

    if (adjusted == 0)
        return nullptr;
    if (misaligned || (adjusted > currentSize && (!IsFree(next) || adjusted > combined)))
    {
        void* moved = TlsfAllocateAligned(tlsf, align, size);
        if (moved != nullptr)
        {
            memcpy(moved, ptr, std::min(currentSize, size));
            TlsfFree(tlsf, ptr);
        }
        return moved;
    }
    if (adjusted > currentSize)
    {
        // With 64 bytes in use, 128 free behind and 150 requested, the merge gives 200. MarkAsUsed
        // then clears the following block's previous-free flag, and TrimUsed keeps 152 and lists a
        // free block of 40.
        MergeNext(control, block);
        MarkAsUsed(block);
    }
    TrimUsed(control, block, adjusted);
    return ptr;
}

size_t TlsfBlockSize(const void* ptr) { return ptr == nullptr ? 0 : BlockSize(BlockFromPtr(ptr)); }

// Returns the number of inconsistencies found, 0 for none. It walks the free lists only, so used
// blocks are looked at just where they follow a free one.
int TlsfCheck(TlsfHandle tlsf)
{
    const Control* control = static_cast<const Control*>(tlsf);
    int problems = 0;
    for (int i = 0; i < kFirstLevelCount; ++i)
    {
        for (int j = 0; j < kSecondLevelCount; ++j)
        {
            const bool firstBit = (control->firstLevelBitmap & (1u << i)) != 0;
            const bool secondBit = (control->secondLevelBitmap[i] & (1u << j)) != 0;
            const BlockHeader* block = control->blocks[i][j];
            if (!firstBit && control->secondLevelBitmap[i] != 0)
                ++problems; // second-level bits without their first-level bit
            if (!secondBit)
            {
                if (block != &control->nullBlock)
                    ++problems; // a list without its bit
                continue;
            }
            if (block == &control->nullBlock)
                ++problems; // a bit without a list
            for (; block != &control->nullBlock; block = block->nextFree)
            {
                int firstLevel, secondLevel;
                MappingInsert(BlockSize(block), firstLevel, secondLevel);
                if (!IsFree(block) || IsPrevFree(block) || IsFree(NextBlock(block)) || !IsPrevFree(NextBlock(block)) ||
                    BlockSize(block) < kBlockSizeMin || firstLevel != i || secondLevel != j)
                    ++problems;
            }
        }
    }
    return problems;
}

void TlsfWalkPool(TlsfHandle tlsf, TlsfWalker walker, void* user)
{
    if (walker == nullptr)
        walker = PrintBlock;
    BlockHeader* block = OffsetToBlock(PoolStart(tlsf), -static_cast<ptrdiff_t>(kBlockOverhead));
    while (block != nullptr && !IsLast(block))
    {
        // The block's size is read again after the callback to find the next block, so the walker
        // must leave the block as it is.
        walker(BlockToPtr(block), BlockSize(block), !IsFree(block), user);
        block = NextBlock(block);
    }
}
