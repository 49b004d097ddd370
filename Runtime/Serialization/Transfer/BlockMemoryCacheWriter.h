#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Memory/MemoryLabel.h"
#include "Runtime/Serialization/Transfer/CacheWriter.h"

// Writes a stream into a list of separately allocated 256-byte blocks, so that a stream that grows
// never moves the bytes already written (object cloning writes every copied object through one
// writer). Read the result back with MemoryCacherReadBlocks over GetBlocks(). Owns the blocks.
class BlockMemoryCacheWriter : public CacheWriterBase
{
public:
    static constexpr uint64_t kBlockSize = 256;
    static constexpr uint64_t kBlockAlignment = 16;

    explicit BlockMemoryCacheWriter(MemoryLabel label);
    ~BlockMemoryCacheWriter() override;
    BlockMemoryCacheWriter(const BlockMemoryCacheWriter&) = delete;
    BlockMemoryCacheWriter& operator=(const BlockMemoryCacheWriter&) = delete;

    // Records the length and keeps exactly (length / 256) + 1 blocks, so the next object written
    // from position 0 reuses the ones it needs and the rest are not kept for the whole operation.
    bool CompleteWriting(uint64_t length) override;
    // Grows the list to cover the block (new blocks under the writer's label).
    void LockCacheBlock(int32_t block, uint8_t** begin, uint8_t** end) override;
    void UnlockCacheBlock(int32_t) override { --m_LockCount; }
    uint64_t GetCacheBlockSize() const override { return kBlockSize; }
    const char* GetPathName() const override { return "MemoryStream"; }
    uint64_t GetFileLength() const override { return m_Length; }

    uint8_t* const* GetBlocks() const { return m_Blocks.data(); }
    uint64_t GetBlockCount() const { return m_Blocks.size(); }
    int32_t GetLockCount() const { return m_LockCount; }

private:
    void ResizeBlockList(uint64_t count);

    MemoryLabel m_Label;
    dynamic_array<uint8_t*> m_Blocks;
    uint64_t m_Length = 0;
    int32_t m_LockCount = 0;
};
