#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

#include <gtest/gtest.h>

// A writable region whose last byte is followed by an inaccessible page, so a kernel that stores
// even one byte past its output faults at once. Bytes before the region are filled with a marker
// that the test can check was left alone.
class GuardedBuffer
{
public:
    static constexpr unsigned char kMarker = 0xCD;

    explicit GuardedBuffer(size_t size) : m_Size(size)
    {
        m_PageSize = size_t(sysconf(_SC_PAGESIZE));
        m_Pages = 1 + (size + m_PageSize - 1) / m_PageSize;
        m_Mapping = static_cast<unsigned char*>(mmap(nullptr, (m_Pages + 1) * m_PageSize, PROT_READ | PROT_WRITE,
                                                     MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        EXPECT_NE(MAP_FAILED, static_cast<void*>(m_Mapping));
        std::memset(m_Mapping, kMarker, m_Pages * m_PageSize);
        EXPECT_EQ(0, mprotect(m_Mapping + m_Pages * m_PageSize, m_PageSize, PROT_NONE));
    }
    ~GuardedBuffer() { munmap(m_Mapping, (m_Pages + 1) * m_PageSize); }
    GuardedBuffer(const GuardedBuffer&) = delete;
    GuardedBuffer& operator=(const GuardedBuffer&) = delete;

    // The region's first byte; its end touches the guard page.
    unsigned char* Data() { return GuardPage() - m_Size; }
    unsigned char* GuardPage() { return m_Mapping + m_Pages * m_PageSize; }
    size_t Size() const { return m_Size; }

    // The bytes just before the region still hold the marker.
    bool BytesBeforeUntouched(size_t count = 64)
    {
        for (size_t i = 1; i <= count; ++i)
            if (Data()[-ptrdiff_t(i)] != kMarker)
                return false;
        return true;
    }

private:
    unsigned char* m_Mapping = nullptr;
    size_t m_Size = 0;
    size_t m_PageSize = 0;
    size_t m_Pages = 0;
};
