/*
 * Creates, fills and destroys a GPU buffer through two device accessors: IDs are taken from and
 * given back to GetRealGfxDevice, while storage, data and counter copies go through GetGfxDevice.
 * A buffer ID of 0 turns uploads and counter copies into no-ops. A process-wide count rises in the
 * constructor and falls in the destructor.
 */
#include "Runtime/Shaders/Materials/ComputeBuffer.h"
#include <algorithm>
#include <cstdint>
#include "Runtime/GfxDevice/Core/GfxDevice.h"

namespace
{
size_t gLiveComputeBuffers = 0;
} // namespace

ComputeBuffer::ComputeBuffer(size_t count, size_t stride, int32_t type) : m_Count(count), m_Stride(stride), m_Type(type)
{
    m_BufferID = GetRealGfxDevice().CreateComputeBufferID();
    GetGfxDevice().CreateComputeBuffer(m_BufferID, count, stride, static_cast<uint32_t>(type));
    ++gLiveComputeBuffers;
}

ComputeBuffer::~ComputeBuffer()
{
    if (m_BufferID != 0)
    {
        // The storage goes while its ID is still held; freed first, the ID could be given out
        // again with the old storage behind it.
        GetGfxDevice().DestroyComputeBuffer(m_BufferID);
        GetRealGfxDevice().FreeComputeBufferID(m_BufferID);
        m_BufferID = 0;
    }
    --gLiveComputeBuffers;
}

void ComputeBuffer::SetData(const void* data, size_t byteSize)
{
    if (data == nullptr || byteSize == 0 || m_BufferID == 0)
        return;
    size_t sent = 0;
    if (m_Stride != 0)
    {
        // The capacity saturates instead of wrapping for absurd counts.
        const size_t capacity = m_Count > SIZE_MAX / m_Stride ? SIZE_MAX : m_Count * m_Stride;
        // Integer division drops a partial element: 100 bytes at stride 16 into 10 elements give
        // min(160, 100) / 16 * 16 = 96.
        sent = std::min(capacity, byteSize) / m_Stride * m_Stride;
    }
    GetGfxDevice().SetComputeBufferData(m_BufferID, data, sent);
}

void ComputeBuffer::CopyCount(const ComputeBuffer* source, const ComputeBuffer* destination, uint32_t destinationOffset)
{
    if (source == nullptr || destination == nullptr || source->m_BufferID == 0 || destination->m_BufferID == 0)
        return;
    if ((source->m_Type & (kAppendType | kCounterType)) == 0)
        return;
    GetGfxDevice().CopyComputeBufferCount(source->m_BufferID, destination->m_BufferID, destinationOffset);
}

size_t ComputeBuffer::GetLiveCount() { return gLiveComputeBuffers; }
