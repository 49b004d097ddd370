#pragma once
#include <cstddef>

// A bump-pointer arena over a fixed buffer: the memory manager and its built-in allocators live in
// one, so none of them needs the heap they implement. Blocks are 16-byte aligned and never freed.
// A request past the end stops the process at once: the arena is sized for exactly its objects.
class MemoryArena
{
public:
    constexpr MemoryArena(unsigned char* buffer, size_t size) : m_Cursor(buffer), m_End(buffer + size) {}
    MemoryArena(const MemoryArena&) = delete;
    MemoryArena& operator=(const MemoryArena&) = delete;

    void* Take(size_t size)
    {
        const size_t rounded = RoundedSize(size);
        if (rounded > static_cast<size_t>(m_End - m_Cursor))
            __builtin_trap();
        void* block = m_Cursor;
        m_Cursor += rounded;
        return block;
    }

    static constexpr size_t RoundedSize(size_t size) { return (size + 15) & ~size_t(15); }

private:
    unsigned char* m_Cursor;
    unsigned char* m_End;
};
