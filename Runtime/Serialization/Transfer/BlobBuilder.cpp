/*
 * Keeps a stack of open blocks inside one growing byte array and turns pointers into distances
 * within it. Reserving a block appends zeroed space and pushes a context; writes move that
 * context's offset, and popping returns to the block that holds the pointer.
 */
#include "Runtime/Serialization/Transfer/BlobBuilder.h"

namespace
{
bool UsesWideOffsets(int32_t targetPlatform)
{
    return targetPlatform == kBlobInMemoryTarget || targetPlatform == 19 || targetPlatform == 24 || targetPlatform == 25;
}
} // namespace

BlobBuilder::BlobBuilder(dynamic_array<uint8_t>& target, uint32_t options, int32_t targetPlatform)
    : m_Options(options),
      m_Target(&target),
      m_TargetPlatform(targetPlatform),
      m_WideOffsets(UsesWideOffsets(targetPlatform) ? 1 : 0),
      m_Swap((options & kTransferSwapByteOrder) != 0 ? 1 : 0),
      m_Contexts(kMemTempAlloc)
{
}

void BlobBuilder::ReserveBlock(uint64_t size, const void* source, uint64_t alignment)
{
    // A blob of 13 bytes with alignment 8 gives a block start of 16.
    const uint64_t start = BlobAlignUp(m_Target->size(), alignment);
    m_Contexts.push_back(WriteContext{start, 0, source, size});
    m_Target->resize_initialized(start + size, 0, true);
    // Nested values now write into this block instead of reserving their own.
    m_BeginBlock = 0;
}

void BlobBuilder::AlignWrite(uint64_t mask)
{
    WriteContext& context = m_Contexts.back();
    const uint64_t position = context.blockStart + context.writeOffset;
    // Aligns the absolute position: block start 16, offset 5 and mask 3 give 21, raised to 24, so
    // the offset becomes 8.
    context.writeOffset += ((position + mask) & ~mask) - position;
}

void BlobBuilder::WriteOffsetPointer(bool hasTarget, BlobOffsetRecord* out, uint64_t alignment)
{
    // Makes the pointed-to value that is transferred next open its own block.
    m_BeginBlock = hasTarget ? 1 : 0;
    const uint64_t slot = WritePosition();
    // Must equal the start ReserveBlock computes next, so nothing may be appended in between.
    const uint64_t target = BlobAlignUp(m_Target->size(), alignment);
    if (FitsInBlock(GetOffsetSlotSize()))
        PatchOffset(slot, hasTarget ? target - slot : 0);
    if (out != nullptr)
    {
        if (hasTarget)
            *out = BlobOffsetRecord{slot, target, m_Target->size()};
        else
            *out = BlobOffsetRecord{kBlobNullOffsetRecord, kBlobNullOffsetRecord, kBlobNullOffsetRecord};
    }
    m_Contexts.back().writeOffset += GetOffsetSlotSize();
}

void BlobBuilder::PatchOffset(uint64_t blobOffset, uint64_t value)
{
    if (m_WideOffsets)
    {
        uint64_t stored = m_Swap ? SwapBytes(value) : value;
        std::memcpy(m_Target->data() + blobOffset, &stored, 8);
    }
    else
    {
        uint32_t stored = static_cast<uint32_t>(value);
        if (m_Swap)
            stored = SwapBytes(stored);
        std::memcpy(m_Target->data() + blobOffset, &stored, 4);
    }
}

void BlobBuilder::PopBlock()
{
    DebugAssert(!m_Contexts.empty());
    if (!m_Contexts.empty())
        m_Contexts.pop_back();
}

bool BlobBuilder::FitsInBlock(uint64_t size) const
{
    if (m_Contexts.empty())
        return false;
    const WriteContext& context = m_Contexts.back();
    // Subtracting after the first test avoids a sum that could wrap around.
    const bool fits = context.writeOffset <= context.size && size <= context.size - context.writeOffset;
    DebugAssert(fits);
    return fits;
}
