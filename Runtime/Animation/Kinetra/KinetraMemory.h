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
