/*
 * Moves the kit's reads and writes through one shared window, described by its file offset and the
 * number of bytes it holds. A read tries the window, then a refill, then the file itself. Writes
 * that overlap or adjoin the held bytes gather there; others make FlushWindow write those out
 * first. A failure clears m_Ok, which stays cleared.
 */
#include "Runtime/GI/OrlenGeoStream.h"
#include <cstring>
#include <limits>
#include "Runtime/Files/FileSystem/FileAccessor.h"

namespace
{
// elementSize × elementCount, false when it does not fit 64 bits.
bool ByteCount(size_t elementSize, size_t elementCount, uint64_t& bytes)
{
    if (elementSize != 0 && elementCount > std::numeric_limits<uint64_t>::max() / elementSize)
        return false;
    bytes = uint64_t(elementSize) * uint64_t(elementCount);
    return true;
}
} // namespace

bool OrlenGeoStream::InWindow(uint64_t size) const
{
    // Compares by subtraction, so a huge size cannot wrap the sum and pass.
    return m_Position >= m_WindowStart && m_Position - m_WindowStart <= m_WindowLength &&
           size <= m_WindowLength - (m_Position - m_WindowStart);
}

size_t OrlenGeoStream::Read(void* destination, size_t elementSize, size_t elementCount)
{
    uint64_t n = 0;
    if (!ByteCount(elementSize, elementCount, n))
    {
        m_Ok = false;
        return 0;
    }
    if (n == 0)
        return 0;
    if (!InWindow(n))
    {
        const uint64_t aligned = m_Position - m_Position % kWindowSize;
        // Refills only if the request ends within the aligned block: 100 bytes at 5000 fit 4096 to
        // 8192, 100 at 8150 do not. The second test rejects a wrapped sum.
        if (m_Position + n <= aligned + kWindowSize && m_Position + n >= m_Position)
        {
            uint64_t read = 0;
            if (!m_Accessor->ReadAt(aligned, kWindowSize, m_Window, &read))
            {
                m_WindowStart = 0;
                m_WindowLength = 0;
                m_Ok = false;
                return 0;
            }
            m_WindowStart = aligned;
            m_WindowLength = read;
        }
    }
    // Tested again because a refill near the file's end may hold fewer bytes than asked for.
    if (InWindow(n))
    {
        std::memcpy(destination, m_Window + (m_Position - m_WindowStart), size_t(n));
    }
    else
    {
        // Larger than the window, or past what the window holds: straight from the file.
        uint64_t read = 0;
        if (!m_Accessor->ReadAt(m_Position, n, destination, &read) || read < n)
        {
            m_Ok = false;
            // Rounds down: 10 bytes of 4-byte elements count as 2.
            return elementSize != 0 ? size_t(read / elementSize) : 0;
        }
    }
    m_Position += n;
    return elementCount;
}

bool OrlenGeoStream::FlushWindow()
{
    if (m_WindowLength != 0)
    {
        uint64_t written = 0;
        if (!m_Accessor->WriteAt(m_WindowStart, m_WindowLength, m_Window, &written) || written != m_WindowLength)
        {
            m_Ok = false;
            return false;
        }
    }
    // The emptied window restarts at the current position, so the pending write lands at offset 0.
    m_WindowStart = m_Position;
    m_WindowLength = 0;
    return true;
}

size_t OrlenGeoStream::Write(const void* data, size_t elementSize, size_t elementCount)
{
    uint64_t n = 0;
    if (!ByteCount(elementSize, elementCount, n))
    {
        m_Ok = false;
        return 0;
    }
    // The write may leave no gap after the held bytes nor end past the window.
    const bool extends = m_Position >= m_WindowStart && m_Position - m_WindowStart <= m_WindowLength &&
                         m_Position - m_WindowStart + n <= kWindowSize;
    if (!extends && !FlushWindow())
        return 0;
    const uint64_t offset = m_Position - m_WindowStart;
    if (m_Position >= m_WindowStart && offset <= m_WindowLength && offset + n <= kWindowSize)
    {
        std::memcpy(m_Window + offset, data, size_t(n));
        // Overwriting the middle keeps the tail: 20 bytes at offset 30 of 100 leave 100.
        m_WindowLength = std::max(m_WindowLength, offset + n);
        m_Position += n;
        return elementCount;
    }
    // Reached when the data is larger than the whole window, already flushed above.
    uint64_t written = 0;
    if (!m_Accessor->WriteAt(m_Position, n, data, &written) || written != n)
    {
        m_Ok = false;
        return 0;
    }
    m_Position += n;
    return elementCount;
}

bool OrlenGeoStream::SetPosition(uint64_t position)
{
    // The window stays as it is; the next read or write decides whether it still serves.
    m_Position = position;
    return true;
}
