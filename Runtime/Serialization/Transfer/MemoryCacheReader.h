#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Serialization/Transfer/CacheReader.h"

// Reads one memory buffer in 256-byte blocks. Does not own the bytes; they must outlive it.
class MemoryCacheReader : public CacheReaderBase
{
public:
    static constexpr uint64_t kBlockSize = 256;

    explicit MemoryCacheReader(const dynamic_array<uint8_t>& source) : MemoryCacheReader(source.data(), source.size()) {}
    MemoryCacheReader(const void* data, uint64_t size) : m_Data(static_cast<const uint8_t*>(data)), m_Size(size) {}

    void DirectRead(void* destination, uint64_t position, uint64_t size) override;
    void LockCacheBlock(int32_t block, uint8_t** begin, uint8_t** end) override;
    void UnlockCacheBlock(int32_t) override { --m_LockCount; }
    uint64_t GetCacheBlockSize() const override { return kBlockSize; }
    const char* GetPathName() const override { return "MemoryStream"; }
    uint64_t GetFileLength() const override { return m_Size; }
    void* GetAddressOfMemory() override { return const_cast<uint8_t*>(m_Data); }

    int32_t GetLockCount() const { return m_LockCount; }

private:
    const uint8_t* m_Data;
    uint64_t m_Size;
    int32_t m_LockCount = 0;
};

// Reads a list of equally sized memory blocks (object cloning writes them). Owns neither the list
// nor the blocks.
class MemoryCacherReadBlocks : public CacheReaderBase
{
public:
    MemoryCacherReadBlocks(uint8_t* const* blocks, uint64_t length, uint64_t blockSize)
        : m_Blocks(blocks), m_Length(length), m_BlockSize(blockSize) {}

    void DirectRead(void* destination, uint64_t position, uint64_t size) override;
    void LockCacheBlock(int32_t block, uint8_t** begin, uint8_t** end) override;
    void UnlockCacheBlock(int32_t) override {}
    uint64_t GetCacheBlockSize() const override { return m_BlockSize; }
    const char* GetPathName() const override { return "none"; }
    uint64_t GetFileLength() const override { return m_Length; }
    void* GetAddressOfMemory() override { return m_Blocks[0]; }

private:
    uint8_t* const* m_Blocks;
    uint64_t m_Length;
    uint64_t m_BlockSize;
};
