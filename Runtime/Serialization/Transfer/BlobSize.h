#pragma once
#include <cstdint>
#include <type_traits>

// The layout rules shared by the blob builder and its size pass: records align to 16, basic
// values to their own size, offset slots to their offset width. A slot holds 4 bytes, or 8 with
// wide offsets, plus 8 more (left zero) for a blob used in memory by this process.

// A record that names its own alignment (static kBlobAlignment) is laid out at it.
template<class T>
constexpr uint64_t BlobAlignmentOf()
{
    if constexpr (std::is_arithmetic_v<T>)
        return sizeof(T);
    else if constexpr (requires { T::kBlobAlignment; })
        return T::kBlobAlignment;
    else
        return 16;
}

constexpr uint64_t BlobOffsetSlotSize(bool wideOffsets, bool inMemoryTarget)
{
    return (wideOffsets ? 8 : 4) + (inMemoryTarget ? 8 : 0);
}

constexpr uint64_t BlobOffsetSlotAlignment(bool wideOffsets)
{
    return wideOffsets ? 8 : 4;
}

constexpr uint64_t BlobAlignUp(uint64_t value, uint64_t alignment)
{
    return (value + alignment - 1) / alignment * alignment;
}

// The size pass: runs a value's routine and adds up the bytes of its own block (pointed-to
// values are blocks of their own and do not count). The end of the last field is the size; the
// block is not padded at its end.
class BlobSize
{
public:
    BlobSize(bool wideOffsets, bool inMemoryTarget) : m_WideOffsets(wideOffsets), m_InMemoryTarget(inMemoryTarget) {}

    template<class T>
    void Transfer(T& value, const char* = nullptr)
    {
        m_Size = BlobAlignUp(m_Size, BlobAlignmentOf<T>());
        if constexpr (std::is_arithmetic_v<T>)
            m_Size += sizeof(T);
        else
            value.Transfer(*this);
    }

    template<class T>
    void TransferOffsetPointer(T*, const char* = nullptr) { AddOffsetSlot(); }
    template<class T>
    void TransferOffsetArray(T*, uint32_t, const char* = nullptr) { AddOffsetSlot(); }

    // Pads the size to a multiple of mask + 1, as the builder's AlignWrite pads the write position:
    // a record that ends padded to its alignment calls it after its last field.
    void AlignWrite(uint64_t mask) { m_Size = (m_Size + mask) & ~mask; }

    bool HasWideOffsets() const { return m_WideOffsets; }
    bool IsInMemoryTarget() const { return m_InMemoryTarget; }
    uint64_t GetSize() const { return m_Size; }

private:
    void AddOffsetSlot()
    {
        m_Size = BlobAlignUp(m_Size, BlobOffsetSlotAlignment(m_WideOffsets)) + BlobOffsetSlotSize(m_WideOffsets, m_InMemoryTarget);
    }

    bool m_WideOffsets;
    bool m_InMemoryTarget;
    uint64_t m_Size = 0;
};

template<class T>
uint64_t ComputeBlobSize(T& value, bool wideOffsets, bool inMemoryTarget)
{
    BlobSize size(wideOffsets, inMemoryTarget);
    size.Transfer(value);
    return size.GetSize();
}

// count values one after another, each at its alignment, as one block.
template<class T>
uint64_t ComputeBlobArraySize(T* elements, uint32_t count, bool wideOffsets, bool inMemoryTarget)
{
    BlobSize size(wideOffsets, inMemoryTarget);
    for (uint32_t i = 0; i < count; ++i)
        size.Transfer(elements[i]);
    return size.GetSize();
}
