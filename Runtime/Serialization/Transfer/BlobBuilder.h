#pragma once
#include <cstdint>
#include <cstring>
#include <type_traits>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Serialization/Transfer/BlobSize.h"
#include "Runtime/Serialization/Transfer/ByteSwap.h"
#include "Runtime/Serialization/Transfer/TransferOptions.h"

// The filled-in place of one offset slot, for patching it later.
struct BlobOffsetRecord
{
    uint64_t slotOffset;   // the slot's offset in the blob
    uint64_t targetOffset; // where the pointed-to block starts
    uint64_t sizeBefore;   // the blob's size before that block was appended
};

// Every field of the record of a null pointer.
inline constexpr uint64_t kBlobNullOffsetRecord = 0xFFFFF;
// The target platform of a blob used in memory by this process.
inline constexpr int32_t kBlobInMemoryTarget = -2;

// Writes a value tree as one relocatable block of memory: values at aligned positions, every
// pointed-to value appended as a block of its own at the blob's aligned end, and each pointer
// slot holding the distance from the slot to that block. The blob only grows; new bytes are zero.
//
// A value's routine calls Transfer for records and basic values, TransferOffsetPointer for a
// pointer to one value and TransferOffsetArray for a pointer to count values; the record routine
// is the same `template<class K> void Transfer(K&)` that the size pass (BlobSize) runs.
// The builder does not own the target array. One build, one root value, one thread.
class BlobBuilder
{
public:
    BlobBuilder(dynamic_array<uint8_t>& target, uint32_t options, int32_t targetPlatform);

    // Opens a block of size bytes for the next value at the blob's end raised to alignment.
    void ReserveBlock(uint64_t size, const void* source, uint64_t alignment);
    // Raises the write offset until the absolute write position is a multiple of mask + 1.
    void AlignWrite(uint64_t mask);
    // Writes an offset slot at the write position: the distance to where the next block (aligned
    // to alignment) will start, or 0 without a target. out, when given, receives the record.
    void WriteOffsetPointer(bool hasTarget, BlobOffsetRecord* out, uint64_t alignment);
    // value at blobOffset in the offset width, swapped when the blob is.
    void PatchOffset(uint64_t blobOffset, uint64_t value);
    bool IsInMemoryTarget() const { return m_TargetPlatform == kBlobInMemoryTarget; }
    void EmptyValueHook() {}
    // Closes the block of the value that reserved it.
    void PopBlock();

    // Stores a basic value at the write position and moves past it.
    template<class T>
    void StoreBasicValue(T value);

    template<class T>
    void Transfer(T& value, const char* name = nullptr);
    template<class T>
    void TransferOffsetPointer(T* target, const char* name = nullptr);
    template<class T>
    void TransferOffsetArray(T* elements, uint32_t count, const char* name = nullptr);

    uint32_t GetOptions() const { return m_Options; }
    bool HasWideOffsets() const { return m_WideOffsets != 0; }
    bool IsSwapped() const { return m_Swap != 0; }
    bool IsBeginningBlock() const { return m_BeginBlock != 0; }
    bool IsDeduplicating() const { return m_Deduplicate != 0; }
    uint64_t GetOpenBlockCount() const { return m_Contexts.size(); }
    uint64_t GetOffsetSlotSize() const { return BlobOffsetSlotSize(HasWideOffsets(), IsInMemoryTarget()); }

private:
    struct WriteContext
    {
        uint64_t blockStart;
        uint64_t writeOffset;
        const void* source;
        uint64_t size;
    };
    static_assert(sizeof(WriteContext) == 32, "write contexts are 32 bytes");

    uint64_t WritePosition() const { return m_Contexts.back().blockStart + m_Contexts.back().writeOffset; }
    // False (a size pass that disagrees with the routine) when size bytes do not fit the block.
    bool FitsInBlock(uint64_t size) const;

    uint32_t m_Options;
    dynamic_array<uint8_t>* m_Target;
    int32_t m_TargetPlatform;
    uint8_t m_BeginBlock = 1;
    // Merging identical pointed-to blocks is a switch no user turns on; it stays off.
    uint8_t m_Deduplicate = 0;
    uint8_t m_WideOffsets;
    uint8_t m_Swap;
    dynamic_array<WriteContext> m_Contexts;
};

template<class T>
void BlobBuilder::StoreBasicValue(T value)
{
    static_assert(std::is_arithmetic_v<T>, "only basic values are stored directly");
    if (!FitsInBlock(sizeof(T)))
        return;
    if constexpr (std::is_same_v<T, bool>)
    {
        (*m_Target)[WritePosition()] = value ? 1 : 0;
    }
    else
    {
        if (m_Swap)
            value = SwapBytes(value);
        std::memcpy(m_Target->data() + WritePosition(), &value, sizeof(T));
    }
    m_Contexts.back().writeOffset += sizeof(T);
}

template<class T>
void BlobBuilder::Transfer(T& value, const char*)
{
    const bool reservesBlock = m_BeginBlock != 0;
    if (reservesBlock)
        ReserveBlock(ComputeBlobSize(value, HasWideOffsets(), IsInMemoryTarget()), &value, BlobAlignmentOf<T>());
    AlignWrite(BlobAlignmentOf<T>() - 1);
    EmptyValueHook();
    if constexpr (std::is_arithmetic_v<T>)
        StoreBasicValue(value);
    else
        value.Transfer(*this);
    if (reservesBlock)
        PopBlock();
}

template<class T>
void BlobBuilder::TransferOffsetPointer(T* target, const char*)
{
    const uint64_t slotAlignment = BlobOffsetSlotAlignment(HasWideOffsets());
    const bool reservesBlock = m_BeginBlock != 0;
    if (reservesBlock)
        ReserveBlock(GetOffsetSlotSize(), &target, slotAlignment);
    AlignWrite(slotAlignment - 1);
    EmptyValueHook();
    WriteOffsetPointer(target != nullptr, nullptr, BlobAlignmentOf<T>());
    if (target != nullptr)
        Transfer(*target);
    if (reservesBlock)
        PopBlock();
}

template<class T>
void BlobBuilder::TransferOffsetArray(T* elements, uint32_t count, const char*)
{
    const uint64_t slotAlignment = BlobOffsetSlotAlignment(HasWideOffsets());
    const bool reservesBlock = m_BeginBlock != 0;
    if (reservesBlock)
        ReserveBlock(GetOffsetSlotSize(), &elements, slotAlignment);
    AlignWrite(slotAlignment - 1);
    EmptyValueHook();
    const bool hasTarget = elements != nullptr && count != 0;
    WriteOffsetPointer(hasTarget, nullptr, BlobAlignmentOf<T>());
    if (hasTarget)
    {
        // The elements share one block, laid out as the size pass lays them out.
        ReserveBlock(ComputeBlobArraySize(elements, count, HasWideOffsets(), IsInMemoryTarget()), elements,
                     BlobAlignmentOf<T>());
        for (uint32_t i = 0; i < count; ++i)
            Transfer(elements[i]);
        PopBlock();
    }
    if (reservesBlock)
        PopBlock();
}
