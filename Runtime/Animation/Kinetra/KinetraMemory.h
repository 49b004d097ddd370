#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include "Runtime/Core/Foundation/Memory/MemoryLabel.h"

namespace kinetra
{
// A self-relative pointer: the offset from this pointer's own address to the target (0: null),
// then a word mirroring the target's absolute address. The offset is authoritative: every access
// computes the target from it and refreshes the mirror, so a record and all it points to can be
// copied as one block and used where it lands.
template<class T>
class OffsetPtr
{
public:
    OffsetPtr() = default;
    // Copies take the target, not the offset: a copy elsewhere still points at the same object.
    OffsetPtr(const OffsetPtr& other) { Set(other.Get()); }
    OffsetPtr& operator=(const OffsetPtr& other)
    {
        Set(other.Get());
        return *this;
    }

    bool IsNull() const { return m_Offset == 0; }
    T* Get() const
    {
        if (m_Offset == 0)
            return nullptr;
        T* target = reinterpret_cast<T*>(reinterpret_cast<intptr_t>(this) + static_cast<intptr_t>(m_Offset));
        m_Mirror = reinterpret_cast<uint64_t>(target);
        return target;
    }
    void Set(T* target)
    {
        m_Offset = target != nullptr ? static_cast<int64_t>(reinterpret_cast<intptr_t>(target) - reinterpret_cast<intptr_t>(this)) : 0;
        m_Mirror = reinterpret_cast<uint64_t>(target);
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    T& operator[](size_t index) const { return Get()[index]; }
    int64_t GetOffset() const { return m_Offset; }

    static constexpr uint64_t kBlobAlignment = 8;
    // A slot in a blob pointing at one T (an array's slots are written by their owner, with the count).
    template<class K>
    void Transfer(K& transfer)
    {
        transfer.TransferOffsetPointer(Get());
    }

private:
    int64_t m_Offset = 0;
    mutable uint64_t m_Mirror = 0;
};
static_assert(sizeof(OffsetPtr<int>) == 16, "an OffsetPtr is an offset and a mirror word");

namespace memory
{
// Every kinetra record is made and released through an allocator the caller passes.
class Allocator
{
public:
    virtual ~Allocator() = default;
    virtual void* Allocate(size_t size, size_t alignment) = 0;
    virtual void Deallocate(void* pointer) = 0;

    // One record of T, value-initialised, at the alignment asked for (null when out of memory).
    template<class T>
    T* New(size_t alignment)
    {
        void* memory = Allocate(sizeof(T), alignment);
        return memory != nullptr ? new (memory) T() : nullptr;
    }
    // Destroys and frees a record made by New; null is ignored.
    template<class T>
    void Delete(T* record)
    {
        if (record == nullptr)
            return;
        record->~T();
        Deallocate(record);
    }

    // An array of count values of T, each copied from the fill; null for count 0.
    template<class T>
    T* AllocateArray(uint32_t count, size_t alignment, const T& fill)
    {
        if (count == 0)
            return nullptr;
        T* values = static_cast<T*>(Allocate(sizeof(T) * count, alignment));
        if (values == nullptr)
            return nullptr;
        for (uint32_t i = 0; i < count; ++i)
            new (values + i) T(fill);
        return values;
    }
};

// True when an array of count values was asked for and not given: its allocation failed.
template<class T>
bool Missing(const T* values, uint32_t count)
{
    return count > 0 && values == nullptr;
}

// Hands out consecutive, aligned pieces of one block it does not own; freeing does nothing. Null
// once the block is full.
class InPlaceAllocator final : public Allocator
{
public:
    InPlaceAllocator(void* start, size_t capacity) : m_Start(static_cast<uint8_t*>(start)), m_Cursor(m_Start), m_Capacity(capacity) {}
    void* Allocate(size_t size, size_t alignment) override
    {
        const uintptr_t address = reinterpret_cast<uintptr_t>(m_Cursor);
        uint8_t* aligned = m_Cursor + ((alignment - address % alignment) % alignment);
        if (m_Start + m_Capacity < aligned + size)
            return nullptr;
        m_Cursor = aligned + size;
        return aligned;
    }
    void Deallocate(void*) override {}
    size_t Used() const { return size_t(m_Cursor - m_Start); }

private:
    uint8_t* m_Start;
    uint8_t* m_Cursor;
    size_t m_Capacity;
};

// The engine's allocator under one memory label; made on the fly, by value.
class KinetraAllocator final : public Allocator
{
public:
    explicit KinetraAllocator(MemoryLabel label) : m_Label(label) {}
    void* Allocate(size_t size, size_t alignment) override;
    void Deallocate(void* pointer) override;

private:
    MemoryLabel m_Label;
};
} // namespace memory
} // namespace kinetra
