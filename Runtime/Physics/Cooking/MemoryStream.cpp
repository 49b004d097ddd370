#include "Runtime/Physics/Cooking/MemoryStream.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"

MemoryStream::MemoryStream(const uint8_t* data, uint32_t size)
    : m_OwnsBuffer(false), m_WrittenLength(size), m_Capacity(size), m_Buffer(const_cast<uint8_t*>(data))
{
}

MemoryStream::MemoryStream(uint32_t capacity) : m_OwnsBuffer(true), m_Capacity(capacity)
{
    m_Buffer = static_cast<uint8_t*>(MallocWithLabel(std::max<uint32_t>(capacity, 1), 16, kMemPhysics, kAllocateOptionNone, __FILE__, __LINE__));
}

MemoryStream::~MemoryStream()
{
    if (m_OwnsBuffer)
        FreeWithLabel(m_Buffer, kMemPhysics);
}

uint32_t MemoryStream::write(const void* source, uint32_t count)
{
    if (!m_OwnsBuffer)
        return 0;
    if (uint64_t(m_WrittenLength) + count >= m_Capacity)
    {
        const uint64_t grown = uint64_t(m_Capacity) + (count <= 4096 ? 4096u : 2ull * count);
        if (grown > UINT32_MAX)
            return 0;
        uint8_t* buffer = static_cast<uint8_t*>(MallocWithLabel(grown, 16, kMemPhysics, kAllocateOptionNone, __FILE__, __LINE__));
        if (m_WrittenLength != 0)
            std::memcpy(buffer, m_Buffer, m_WrittenLength);
        FreeWithLabel(m_Buffer, kMemPhysics);
        m_Buffer = buffer;
        m_Capacity = static_cast<uint32_t>(grown);
    }
    if (count != 0)
        std::memcpy(m_Buffer + m_WrittenLength, source, count);
    m_WrittenLength += count;
    return count;
}

uint32_t MemoryStream::read(void* destination, uint32_t count)
{
    // Only written bytes are data: past them lies whatever the grown buffer held.
    count = std::min(count, m_WrittenLength - m_ReadPosition);
    if (count != 0)
        std::memcpy(destination, m_Buffer + m_ReadPosition, count);
    m_ReadPosition += count;
    return count;
}
