#pragma once
#include <cstdint>

// A pointer and a tag updated together by one 16-byte compare-and-swap (cmpxchg16b). The tag grows
// on every successful update, so a node that was popped and pushed again between a thread's read
// and its compare-and-swap (the ABA case) cannot be mistaken for the one it read.
//
// Updates go through the __sync builtins on unsigned __int128, which the compiler inlines as lock
// cmpxchg16b when built with -mcx16. A plain 16-byte load is not atomic on x86-64, and a
// compare-and-swap as a load would take the cache line away from every other thread on each poll,
// so a load reads the two halves as two atomic 8-byte reads: pointer first, then tag.
#if !defined(__GCC_HAVE_SYNC_COMPARE_AND_SWAP_16)
#error "The job queue needs a lock-free 16-byte compare-and-swap: build with -mcx16"
#endif

struct alignas(16) TaggedWord
{
    void* pointer;
    uint64_t tag;
};
static_assert(sizeof(TaggedWord) == 16, "a tagged word is exactly one 16-byte atomic");

namespace AtomicTagged
{
inline unsigned __int128 Pack(TaggedWord word)
{
    return static_cast<unsigned __int128>(reinterpret_cast<uintptr_t>(word.pointer)) |
           static_cast<unsigned __int128>(word.tag) << 64;
}

inline TaggedWord Unpack(unsigned __int128 bits)
{
    return TaggedWord{reinterpret_cast<void*>(static_cast<uintptr_t>(static_cast<uint64_t>(bits))),
                      static_cast<uint64_t>(bits >> 64)};
}

inline unsigned __int128* Bits(TaggedWord* word) { return reinterpret_cast<unsigned __int128*>(word); }

// Acquire. The halves may come from two moments, the tag from the later one: every update is a
// compare-and-swap that checks both (a mixed pair only makes it fail and retry with the current
// value), and since tags only grow, a decision on the tag alone is as good as a joint read. Reading
// the pointer first means a pointer seen cleared always comes with a tag at least as new as the
// clearing update's, never with the tag from before it.
inline TaggedWord Load(TaggedWord* word)
{
    void* pointer = __atomic_load_n(&word->pointer, __ATOMIC_ACQUIRE);
    const uint64_t tag = __atomic_load_n(&word->tag, __ATOMIC_ACQUIRE);
#if defined(__SANITIZE_THREAD__)
    // The race detector ties a 16-byte compare-and-swap to reads at its first address only, so a
    // caller that decides on a newer tag would not be ordered after the update that wrote it. The
    // update happened before that tag was read; one more read at the first address orders it.
    (void)__atomic_load_n(&word->pointer, __ATOMIC_ACQUIRE);
#endif
    return TaggedWord{pointer, tag};
}

// The pointer half alone, by a plain (unlocked) 8-byte acquire read. Polling threads use it to see
// that a list is empty without taking the cache line away from the threads that update it; a
// thread that finds a node still takes it by compare-and-swap.
inline void* LoadPointer(TaggedWord* word) { return __atomic_load_n(&word->pointer, __ATOMIC_ACQUIRE); }

// On failure `expected` receives the current value.
inline bool CompareExchange(TaggedWord* word, TaggedWord& expected, TaggedWord desired)
{
    const unsigned __int128 wanted = Pack(expected);
    const unsigned __int128 found = __sync_val_compare_and_swap(Bits(word), wanted, Pack(desired));
    if (found == wanted)
        return true;
    expected = Unpack(found);
    return false;
}

inline TaggedWord Exchange(TaggedWord* word, TaggedWord desired)
{
    TaggedWord current = Load(word);
    while (!CompareExchange(word, current, desired))
    {
    }
    return current;
}

inline void Store(TaggedWord* word, TaggedWord desired) { Exchange(word, desired); }
}
