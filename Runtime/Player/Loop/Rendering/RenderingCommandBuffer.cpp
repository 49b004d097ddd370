/*
 * Ends a command buffer's life and hands its temporary textures back to their pool.
 */
#include "Runtime/Player/Loop/Rendering/RenderingCommandBuffer.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Graphics/Textures/TempTexturePool.h"

RenderingCommandBuffer::~RenderingCommandBuffer()
{
    if (m_CommandData != nullptr)
        FreeWithLabel(m_CommandData, kMemUtility);
}

void RenderingCommandBuffer::Release(RenderingCommandBuffer* buffer)
{
    // fetch_sub returns the count before the subtraction, so 1 means this call dropped the last
    // reference. Acquire-release ordering makes the other holders' earlier writes visible before
    // destruction.
    if (buffer->m_RefCount.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    // Destructor and deallocation are separate steps, so the buffer's memory must come from the
    // global operator new.
    buffer->~RenderingCommandBuffer();
    ::operator delete(buffer);
}

void RenderingCommandBuffer::ReleaseTemporaryTextures()
{
    if (m_TempTextures.empty())
        return;
    TempTexturePool* pool = GetTempTexturePool();
    const size_t count = m_TempTextures.size();
    for (size_t i = 0; i < count && pool != nullptr; ++i)
        pool->ReleaseTemporary(m_TempTextures[i].texture);
    m_TempTextures.clear_dealloc();
}

void RenderingCommandBuffer::AddTemporaryTexture(int32_t propertyNameID, RenderTexture* texture)
{
    m_TempTextures.push_back(CommandBufferTempTexture{propertyNameID, texture});
}
