#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Serialization/Transfer/CacheWriter.h"

// Writes into a byte array in 256-byte blocks. Locking block i grows the array to cover it (the
// capacity at least doubles); CompleteWriting cuts it to the written length. Does not own it.
class MemoryCacheWriter : public CacheWriterBase
{
public:
    static constexpr uint64_t kBlockSize = 256;

    explicit MemoryCacheWriter(dynamic_array<uint8_t>& target) : m_Target(&target) {}

    bool CompleteWriting(uint64_t size) override;
    void LockCacheBlock(int32_t block, uint8_t** begin, uint8_t** end) override;
    void UnlockCacheBlock(int32_t) override { --m_LockCount; }
    uint64_t GetCacheBlockSize() const override { return kBlockSize; }
    const char* GetPathName() const override { return "MemoryStream"; }
    uint64_t GetFileLength() const override { return m_Target->size(); }

    int32_t GetLockCount() const { return m_LockCount; }

private:
    dynamic_array<uint8_t>* m_Target;
    int32_t m_LockCount = 0;
};
