#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/LabelledString.h"
#include "Runtime/Serialization/Persistence/SerializedFile/BlockFileReadService.h"
#include "Runtime/Serialization/Transfer/CacheReader.h"

// Reads a file in fixed-size blocks through an IBlockFileReadService (the asynchronous read
// manager's thread by default), with two cache slots: while the caller copies from one block, the
// next one is being read into the other slot. Serialised files use 7168-byte blocks. One thread
// at a time; the service completes reads on its own thread.
//
// A read that fails or comes back short is reported and never taken as data: the caller gets
// zero bytes in its place, and the block is read again on its next use.
class FileCacherRead : public CacheReaderBase
{
public:
    static constexpr int kSlotCount = 2;

    FileCacherRead(const char* path, uint64_t blockSize, IBlockFileReadService& service = GetActiveBlockFileReadService());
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
    bool IsQueued(int slot) const { return m_Commands[slot].status == AsyncReadCommand::kStatusInProgress; }
    // Zero-fills the command's buffer after logging a failed read; false for a good one.
    bool ReplaceFailedRead(AsyncReadCommand& command);

    uint64_t m_BlockSize;
    uint64_t m_FileSize = 0;
    LabelledString m_Path;
    Slot m_Slots[kSlotCount];
    AsyncReadCommand m_Commands[kSlotCount];
    AsyncReadCommand m_DirectCommand;
    IBlockFileReadService* m_Service;
};
