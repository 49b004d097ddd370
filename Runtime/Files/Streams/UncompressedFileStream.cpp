/*
 * Passes an uncompressed data stream on in windows and counts the bytes done. FeedData copies each
 * window into m_CopyBuffer, ProcessData hands it to WriteStreamData at the current count, and only
 * then does the count grow. FinishedFeeding runs the closing checks after the last feed.
 * PrepareDestination has to mount the memory file system before CreateMemoryFile can succeed.
 */
#include "Runtime/Files/Streams/UncompressedFileStream.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Files/FileSystem/FileSystem.h"
#include "Runtime/Files/FileSystem/MemoryFileSystem.h"

UncompressedFileStream::UncompressedFileStream(uint64_t expectedSize) : m_ExpectedSize(expectedSize) {}

UncompressedFileStream::~UncompressedFileStream()
{
    DeleteDestination();
}

uint64_t UncompressedFileStream::GetTotalBytes() const
{
    // With no known size this equals the available count, so a caller that compares the two finds
    // them equal however much arrived.
    return m_ExpectedSize == kUnknownSize ? GetAvailableBytes() : m_ExpectedSize;
}

void UncompressedFileStream::FeedData(const uint8_t* data, uint64_t size)
{
    if (IsCancelled())
        return;
    if (!m_CopyBuffer)
        m_CopyBuffer = AllocateFileStreamBuffer(kWindowSize);
    const uint64_t processed = m_Processed.load(std::memory_order_relaxed);
    if (m_ExpectedSize != kUnknownSize && processed > m_ExpectedSize)
    {
        ErrorString(Format("Processing more than expected, %d < %d", int(m_ExpectedSize), int(processed)));
        return;
    }
    while (size > 0)
    {
        const uint64_t piece = std::min(size, kWindowSize);
        std::memcpy(m_CopyBuffer.get(), data, size_t(piece));
        ProcessData(m_CopyBuffer.get(), piece);
        // The count grows after ProcessData because it is also the write offset there. The release
        // pairs with the acquire in GetAvailableBytes: a reader that sees the new count also sees
        // the window's writes.
        m_Processed.fetch_add(piece, std::memory_order_release);
        data += piece;
        size -= piece;
    }
}

void UncompressedFileStream::ProcessData(const uint8_t* data, uint64_t size)
{
    WriteStreamData(GetAvailableBytes(), data, size);
}

void UncompressedFileStream::FinishedFeeding()
{
    if (IsCancelled() || HasError())
        return;
    if (CheckDirectoryRead() && CheckCRC())
        FinishCaching();
}

bool UncompressedFileStream::PrepareDestination()
{
    m_MemoryFileSystem = GetFileSystem().MountMemoryFileSystem();
    const std::string folder = MakeMemoryFolderName("mem:/");
    if (folder.empty())
    {
        SetError("Couldn't create cache directory!");
        return false;
    }
    SetDestinationFolder(folder);
    return true;
}

bool UncompressedFileStream::CreateMemoryFile(const std::string& path, uint64_t size)
{
    return m_MemoryFileSystem != nullptr && m_MemoryFileSystem->CreateFileWithData(path.c_str(), nullptr, size, false);
}
