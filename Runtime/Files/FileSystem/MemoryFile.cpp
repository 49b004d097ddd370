/*
 * Gives an open memory file its own position and mode over reference-counted bytes. Read and Write
 * go through ReadAt and WriteAt at the current position, and those leave it after the bytes they
 * moved, so a positioned call also shifts the next sequential one. Once Close has dropped the
 * reference, reads, writes, seeks and length changes are refused.
 */
#include "Runtime/Files/FileSystem/MemoryFile.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Files/FileSystem/FileTypes.h"
#include "Runtime/Files/FileSystem/MemoryFileData.h"

MemoryFile::MemoryFile(MemoryLabel label, MemoryFileData* data, uint32_t mode)
    : m_Data(data)
    , m_Mode(mode)
    , m_Label(label)
{
    if (m_Data != nullptr)
        m_Data->AddReference();
    else
        m_Data = ORLEN_NEW(MultiBlocksMemoryFileData, label)(label);
}

MemoryFile::~MemoryFile()
{
    Close();
}

bool MemoryFile::Close()
{
    if (m_Data != nullptr)
        m_Data->ReleaseReference();
    // Cleared so that the destructor's Close after an explicit one does not release the reference
    // twice.
    m_Data = nullptr;
    return true;
}

bool MemoryFile::ReadAt(uint64_t position, uint64_t size, void* buffer, uint64_t* readCount)
{
    if (m_Data == nullptr || (m_Mode != kFileOpenRead && m_Mode != kFileOpenReadWrite))
        return false;
    if (readCount != nullptr)
        *readCount = 0;
    // Reading at or past the end succeeds with a count of 0 and keeps the position: in a 10-byte
    // file, position 10 does this.
    if (position >= m_Data->GetSize())
        return true;
    const uint64_t count = m_Data->Read(position, size, buffer);
    m_Position = position + count;
    if (readCount != nullptr)
        *readCount = count;
    return true;
}

bool MemoryFile::Read(uint64_t size, void* buffer, uint64_t* readCount)
{
    return ReadAt(m_Position, size, buffer, readCount);
}

bool MemoryFile::WriteAt(uint64_t position, uint64_t size, const void* data, uint64_t* writtenCount)
{
    if (writtenCount != nullptr)
        *writtenCount = 0;
    // Checked before anything changes, so a refused write reports 0 and keeps the position.
    if (m_Data == nullptr || m_Mode == kFileOpenRead || !FitsInMemoryFile(position, size))
        return false;
    const uint64_t count = m_Data->Write(position, size, data);
    m_Position = position + count;
    if (writtenCount != nullptr)
        *writtenCount = count;
    return true;
}

bool MemoryFile::Write(uint64_t size, const void* data, uint64_t* writtenCount)
{
    return WriteAt(m_Position, size, data, writtenCount);
}

bool MemoryFile::Seek(int64_t offset, int origin)
{
    if (m_Data == nullptr)
        return false;
    // Both fit in 63 bits: a memory file is at most 4 GiB, and writes keep the position inside it.
    const int64_t length = static_cast<int64_t>(m_Data->GetSize());
    // With length 100 and position 40, offset -10 from the current position gives 30; from the
    // end, 10 gives 90, while -10 gives 110 and is refused.
    int64_t target = offset;
    if (origin == kFileSeekCurrent && __builtin_add_overflow(static_cast<int64_t>(m_Position), offset, &target))
        return false;
    if (origin == kFileSeekEnd && __builtin_sub_overflow(length, offset, &target))
        return false;
    // A position before the start would make the next read copy from before the buffer.
    if (target < 0 || target > length)
        return false;
    m_Position = static_cast<uint64_t>(target);
    return true;
}

bool MemoryFile::SetLength(uint64_t size)
{
    if (m_Data == nullptr || m_Mode == kFileOpenRead)
        return false;
    return m_Data->SetSize(size);
}

uint64_t MemoryFile::Length() const
{
    return m_Data != nullptr ? m_Data->GetSize() : 0;
}
