#pragma once
#include <cstdint>
#include "Runtime/Core/Containers/LabelledString.h"
#include "Runtime/Serialization/BlockFileReadService.h"
#include "Runtime/Serialization/CacheReader.h"

// Reads a file in fixed-size blocks through a BlockFileReadService, with two cache slots: while
// the caller copies from one block, the next one is being read into the other slot. Serialised
// files use 7168-byte blocks. One thread at a time; the service may complete reads on another.
class FileCacherRead : public CacheReaderBase
{
public:
    static constexpr int kSlotCount = 2;

    FileCacherRead(const char* path, uint64_t blockSize, BlockFileReadService& service = GetBlockFileReadService());
    ~FileCacherRead() override;
    FileCacherRead(const FileCacherRead&) = delete;
    FileCacherRead& operator=(const FileCacherRead&) = delete;

    void DirectRead(void* destination, uint64_t position, uint64_t size) override;
    void LockCacheBlock(int32_t block, uint8_t** begin, uint8_t** end) override;
    void UnlockCacheBlock(int32_t block) override;
    uint64_t GetCacheBlockSize() const override { return m_BlockSize; }
    const char* GetPathName() const override { return m_Path.c_str(); }
    uint64_t GetFileLength() const override { return m_FileSize; }

    // The block a slot holds, -1 when empty (for tests of the read-ahead).
    int32_t GetSlotBlock(int slot) const { return m_Slots[slot].block; }

private:
    struct Slot
    {
        uint8_t* buffer = nullptr;
        int32_t block = -1;
        int32_t locked = 0;
    };

    void StartReading(int slot, int32_t block);
    bool IsQueued(int slot) const { return m_Commands[slot].status == BlockReadCommand::kStatusQueued; }

    uint64_t m_BlockSize;
    uint64_t m_FileSize = 0;
    LabelledString m_Path;
    Slot m_Slots[kSlotCount];
    BlockReadCommand m_Commands[kSlotCount];
    BlockReadCommand m_DirectCommand;
    BlockFileReadService* m_Service;
};
