/*
 * Reads a file in blocks through two slots: one serves the block being locked while the other
 * reads the next block ahead. LockCacheBlock finds or starts the read, waits for it and hands out
 * the buffer; DirectRead bypasses the slots with a command of its own. Both turn a failed read
 * into a logged error and zeros through ReplaceFailedRead.
 */
#include "Runtime/Serialization/Persistence/SerializedFile/FileCacherRead.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Strings/Format.h"

FileCacherRead::FileCacherRead(const char* path, uint64_t blockSize, IBlockFileReadService& service)
    : m_BlockSize(blockSize), m_Service(&service)
{
    m_Path = service.ToAbsolutePath(path);
    // With size 0 no block read is ever requested, as each start lies at or past the end.
    if (!service.GetFileSize(m_Path.c_str(), m_FileSize))
        m_FileSize = 0;
    for (int slot = 0; slot < kSlotCount; ++slot)
    {
        m_Slots[slot].buffer = static_cast<uint8_t*>(
            MallocWithLabel(blockSize, 16, kMemFile, kAllocateOptionNone, __FILE__, __LINE__));
        m_Commands[slot].path = m_Path;
    }
    m_DirectCommand.path = m_Path;
}

FileCacherRead::~FileCacherRead()
{
    for (int slot = 0; slot < kSlotCount; ++slot)
    {
        // A queued read may still write into the buffer, so it must finish before the buffer is
        // freed; the file is closed only after both slots are done.
        m_Service->WaitForCompletion(m_Commands[slot]);
        FreeWithLabel(m_Slots[slot].buffer, kMemFile);
    }
    m_Service->CloseCachedFile(m_Path.c_str());
}

void FileCacherRead::StartReading(int slot, int32_t block)
{
    const uint64_t start = static_cast<uint64_t>(block) * m_BlockSize;
    if (start >= m_FileSize)
        return; // past the end: the slot keeps what it holds
    AsyncReadCommand& command = m_Commands[slot];
    command.buffer = m_Slots[slot].buffer;
    // The last block may be short: with 10000 bytes and blocks of 4096, block 2 starts at 8192 and
    // reads 1808.
    command.size = m_FileSize - start < m_BlockSize ? m_FileSize - start : m_BlockSize;
    command.offset = start;
    // Set before the read completes, so that a lock of this block finds the slot and waits instead
    // of requesting it twice.
    m_Slots[slot].block = block;
    m_Service->Request(command);
}

void FileCacherRead::LockCacheBlock(int32_t block, uint8_t** begin, uint8_t** end)
{
    int chosen = -1;
    for (int slot = 0; slot < kSlotCount; ++slot)
    {
        if (m_Slots[slot].block == block)
            chosen = slot;
    }
    if (chosen == -1)
    {
        // On a new cacher, locking block 0 takes slot 1 and reads block 1 ahead into slot 0.
        // Locking block 1 then finds it there and refills slot 1 with block 2.
        for (int slot = kSlotCount - 1; slot >= 0 && chosen == -1; --slot)
        {
            if (!IsQueued(slot))
                chosen = slot;
        }
        if (chosen == -1)
        {
            m_Service->WaitForCompletion(m_Commands[0]);
            chosen = 0;
        }
        StartReading(chosen, block);
    }

    // This relies on there being exactly two slots. The other slot is left alone while queued,
    // since its command and buffer are in use.
    const int other = 1 - chosen;
    if (!IsQueued(other) && m_Slots[other].block != block + 1)
        StartReading(other, block + 1);

    // Only the chosen slot is waited for; the read-ahead goes on, and its failure is noticed when
    // its block is locked.
    m_Service->WaitForCompletion(m_Commands[chosen]);
    m_Slots[chosen].locked = 1;
    *begin = m_Slots[chosen].buffer;
    // A slot that never read anything holds no bytes.
    *end = *begin + (m_Slots[chosen].block == -1 ? 0 : m_Commands[chosen].size);
    if (m_Slots[chosen].block != -1 && ReplaceFailedRead(m_Commands[chosen]))
    {
        // The zeros stand in for this lock only: the next use of the block reads it again.
        m_Slots[chosen].block = -1;
        m_Commands[chosen].status.store(AsyncReadCommand::kStatusNotRequested, std::memory_order_release);
    }
}

bool FileCacherRead::ReplaceFailedRead(AsyncReadCommand& command)
{
    if (command.status.load(std::memory_order_acquire) != AsyncReadCommand::kStatusFailed)
        return false;
    ErrorString(Format("Could not read %llu bytes at position %llu of the file '%s'.",
                       static_cast<unsigned long long>(command.size), static_cast<unsigned long long>(command.offset),
                       m_Path.c_str()));
    std::memset(command.buffer, 0, command.size);
    return true;
}

void FileCacherRead::UnlockCacheBlock(int32_t block)
{
    for (Slot& slot : m_Slots)
    {
        if (slot.block == block)
            slot.locked = 0;
    }
}

void FileCacherRead::DirectRead(void* destination, uint64_t position, uint64_t size)
{
    // The position is tested first so that the subtraction cannot wrap, and no sum is formed that
    // could overflow.
    if (position > m_FileSize || m_FileSize - position < size)
        LogMessageSink("m_FileSize - position < size", 0, __FILE__, __LINE__, kLogModeFatal, 0, 0, 0);
    m_DirectCommand.buffer = destination;
    m_DirectCommand.size = size;
    m_DirectCommand.offset = position;
    m_Service->Request(m_DirectCommand);
    // Waiting here makes the read synchronous and leaves the single direct command free for the
    // next call.
    m_Service->WaitForCompletion(m_DirectCommand);
    ReplaceFailedRead(m_DirectCommand);
}
