#pragma once
#include <cstdint>
#include "Platform/PhysicsKit/PhysicsKit.h"

// The bytes cooking writes and mesh creation reads: either the caller's bytes, read only and not
// owned, or a buffer of its own that grows as it is written (physics label).
class MemoryStream : public physx::PxOutputStream, public physx::PxInputStream
{
public:
    // Over the caller's bytes: they can be read, up to their size.
    MemoryStream(const uint8_t* data, uint32_t size);
    // An owned buffer of that capacity (0: an empty one), written from the start.
    explicit MemoryStream(uint32_t capacity);
    ~MemoryStream() override;
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    // Appends count bytes; the buffer grows by 4096 bytes for small writes and by twice the write
    // for larger ones.
    uint32_t write(const void* source, uint32_t count) override;
    // Reads what is left of the written bytes, at most count.
    uint32_t read(void* destination, uint32_t count) override;

    const uint8_t* GetData() const { return m_Buffer; }
    uint32_t GetWrittenLength() const { return m_WrittenLength; }
    uint32_t GetCapacity() const { return m_Capacity; }

private:
    bool m_OwnsBuffer;
    uint32_t m_ReadPosition = 0;
    uint32_t m_WrittenLength = 0;
    uint32_t m_Capacity = 0;
    uint8_t* m_Buffer = nullptr;
};
