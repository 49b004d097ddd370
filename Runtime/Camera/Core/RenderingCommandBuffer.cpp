/*
 * Owns a copied command stream and the list of pooled textures taken during playback, and frees
 * itself with the last reference. Textures are listed under a property name while commands run and
 * are either taken out one by one or handed back to the pool together.
 */
#include "Runtime/Camera/Core/RenderingCommandBuffer.h"
#include <cstring>
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Graphics/Textures/TempTexturePool.h"

RenderingCommandBuffer::~RenderingCommandBuffer()
{
    if (m_CommandData != nullptr)
        FreeWithLabel(m_CommandData, kMemUtility);
}

void RenderingCommandBuffer::Release(RenderingCommandBuffer* buffer)
{
    // fetch_sub returns the count before the decrement, so 1 means this was the last reference.
    // Acquire-release ordering makes the other holders' writes visible before the destructor runs.
    if (buffer->m_RefCount.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    buffer->~RenderingCommandBuffer();
    ::operator delete(buffer);
}

void RenderingCommandBuffer::ReleaseTemporaryTextures()
{
    if (m_TempTextures.empty())
        return;
    TempTexturePool* pool = GetTempTexturePool();
    const size_t count = m_TempTextures.size();
    // Without a pool nothing is handed back, yet the list is still emptied below.
    for (size_t i = 0; i < count && pool != nullptr; ++i)
        pool->ReleaseTemporary(m_TempTextures[i].texture);
    m_TempTextures.clear_dealloc();
}

void RenderingCommandBuffer::AddTemporaryTexture(int32_t propertyNameID, RenderTexture* texture)
{
    m_TempTextures.push_back(CommandBufferTempTexture{propertyNameID, texture});
}

RenderTexture* RenderingCommandBuffer::FindTemporaryTexture(int32_t propertyNameID, bool* found) const
{
    for (const CommandBufferTempTexture& entry : m_TempTextures)
    {
        if (entry.propertyNameID == propertyNameID)
        {
            *found = true;
            return entry.texture;
        }
    }
    *found = false;
    return nullptr;
}

RenderTexture* RenderingCommandBuffer::RemoveTemporaryTexture(int32_t propertyNameID, bool* found)
{
    for (size_t i = 0; i < m_TempTextures.size(); ++i)
    {
        if (m_TempTextures[i].propertyNameID != propertyNameID)
            continue;
        RenderTexture* texture = m_TempTextures[i].texture;
        // Fills the gap without shifting, so order is not kept: removing A from A, B, C leaves C,
        // B.
        m_TempTextures[i] = m_TempTextures[m_TempTextures.size() - 1];
        m_TempTextures.resize_uninitialized(m_TempTextures.size() - 1);
        *found = true;
        return texture;
    }
    *found = false;
    return nullptr;
}

void RenderingCommandBuffer::SetCommands(const void* data, size_t size)
{
    if (m_CommandData != nullptr)
        FreeWithLabel(m_CommandData, kMemUtility);
    // Cleared before the size test so that a size of 0 leaves an empty buffer, not a dangling
    // pointer. The old stream is already freed, so data must not point into it.
    m_CommandData = nullptr;
    m_CommandSize = 0;
    if (size == 0)
        return;
    m_CommandData = static_cast<uint8_t*>(ORLEN_MALLOC(kMemUtility, size));
    std::memcpy(m_CommandData, data, size);
    m_CommandSize = size;
}
