/*
 * Keeps a CPU copy of each uniform buffer and sends it to GL only when its bytes changed.
 * AddBuffer creates an entry, FindBuffer finds its index and sets its binding, SetData writes the
 * copy, and UploadAndBind flushes and binds. Keys and entries are parallel arrays: position i in
 * one belongs to position i in the other.
 */
#include "Runtime/GfxDevice/opengles/UniformBufferPoolGLES.h"
#include <cstring>
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/opengles/ApiLayerGLES.h"

namespace
{
constexpr int kUniformBufferTargetIndex = 10;
constexpr int kCopyWriteTargetIndex = 2;
}

// A repeated name and size pair adds nothing. A new entry starts dirty, so its zeros reach the GL
// buffer, which is created without data.
void UniformBufferPoolGLES::AddBuffer(ApiLayerGLES& api, int nameID, int size)
{
    const uint32_t key = MakeKey(nameID, size);
    for (uint32_t existing : m_Keys)
        if (existing == key)
            return;
    Entry entry;
    entry.data = static_cast<uint8_t*>(ORLEN_MALLOC(kMemGfxDevice, static_cast<size_t>(size)));
    std::memset(entry.data, 0, static_cast<size_t>(size));
    entry.buffer = api.CreateBuffer(kUniformBufferTargetIndex, static_cast<size_t>(size), nullptr, GL_DYNAMIC_DRAW);
    entry.bindingIndex = -1;
    entry.dirty = true;
    m_Keys.push_back(key);
    m_Entries.push_back(entry);
}

int UniformBufferPoolGLES::FindBuffer(int nameID, int bindingIndex, int size)
{
    const uint32_t key = MakeKey(nameID, size);
    for (size_t i = 0; i < m_Keys.size(); ++i)
    {
        if (m_Keys[i] != key)
            continue;
        // A negative bindingIndex makes this a pure lookup that keeps the earlier binding.
        if (bindingIndex >= 0)
            m_Entries[i].bindingIndex = static_cast<int16_t>(bindingIndex);
        return static_cast<int>(i);
    }
    return -1;
}

// The index comes from FindBuffer and must not be -1; offset + byteCount must stay within the
// buffer's size.
void UniformBufferPoolGLES::SetData(int index, int offset, const void* source, int byteCount)
{
    Entry& entry = m_Entries[static_cast<size_t>(index)];
    uint8_t* destination = entry.data + offset;
    bool same = false;
    if (byteCount == 4)
    {
        // Copying through memcpy avoids reading a possibly misaligned pointer as an integer.
        uint32_t a = 0, b = 0;
        std::memcpy(&a, destination, 4);
        std::memcpy(&b, source, 4);
        same = a == b;
    }
    else
        same = std::memcmp(destination, source, static_cast<size_t>(byteCount)) == 0;
    if (same)
        return;
    std::memcpy(destination, source, static_cast<size_t>(byteCount));
    entry.dirty = true;
}

void UniformBufferPoolGLES::UploadAndBind(ApiLayerGLES& api)
{
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        Entry& entry = m_Entries[i];
        // The key's upper 16 bits serve as the byte size, so the whole buffer is sent even after a
        // 4-byte change.
        if (entry.dirty)
            api.BufferSubData(entry.buffer, kCopyWriteTargetIndex, 0, m_Keys[i] >> 16, entry.data);
        if (entry.bindingIndex >= 0)
            api.BindUniformBuffer(entry.bindingIndex, entry.buffer);
        entry.dirty = false;
    }
}

void UniformBufferPoolGLES::ForgetNamesAfterContextLoss(ApiLayerGLES& api)
{
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        Entry& entry = m_Entries[i];
        // The old names died with their context, so they are replaced without being deleted. The
        // CPU copies and bindings survive, and the dirty mark restores the contents at the next
        // UploadAndBind.
        entry.buffer = api.CreateBuffer(kUniformBufferTargetIndex, m_Keys[i] >> 16, nullptr, GL_DYNAMIC_DRAW);
        entry.dirty = true;
    }
}

// Both arrays are emptied together, so indices obtained from FindBuffer are no longer valid.
void UniformBufferPoolGLES::Clear(ApiLayerGLES& api)
{
    for (Entry& entry : m_Entries)
    {
        ORLEN_FREE(kMemGfxDevice, entry.data);
        if (entry.buffer != 0)
            api.DeleteBuffer(entry.buffer);
    }
    m_Entries.clear();
    m_Keys.clear();
    std::memset(m_Reserved, 0, sizeof(m_Reserved));
}
