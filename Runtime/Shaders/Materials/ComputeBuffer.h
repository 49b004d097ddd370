#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/GfxDevice/Core/GfxDeviceTypes.h"

// A GPU buffer a script made: its elements' count and stride, the kind the script asked for and
// the device buffer behind it. Scripts own it through the managed ComputeBuffer, which holds a
// pointer to it. Main thread.
class ComputeBuffer
{
public:
    // The kinds that carry a hidden counter (append and counter buffers).
    static constexpr int32_t kAppendType = 2;
    static constexpr int32_t kCounterType = 4;

    // Takes a buffer ID from the real device and has the current device create its storage.
    ComputeBuffer(size_t count, size_t stride, int32_t type);
    // Destroys the storage on the current device and frees the ID on the real one.
    ~ComputeBuffer();
    ComputeBuffer(const ComputeBuffer&) = delete;
    ComputeBuffer& operator=(const ComputeBuffer&) = delete;

    // Sends whole elements only, never more than the buffer holds (0 bytes for stride 0); nothing
    // for null data, size 0 or no device buffer.
    void SetData(const void* data, size_t byteSize);
    // The source's hidden counter into the destination at a byte offset; nothing unless both exist
    // with device buffers and the source is an append or counter buffer.
    static void CopyCount(const ComputeBuffer* source, const ComputeBuffer* destination, uint32_t destinationOffset);

    size_t GetCount() const { return m_Count; }
    size_t GetStride() const { return m_Stride; }
    int32_t GetType() const { return m_Type; }
    ComputeBufferID GetBufferID() const { return m_BufferID; }

    // The number of buffers alive, for the leak checks of tests and the memory report.
    static size_t GetLiveCount();

private:
    size_t m_Count;
    size_t m_Stride;
    int32_t m_Type;
    ComputeBufferID m_BufferID = 0;
};
