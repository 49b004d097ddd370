/*
 * Recycles render textures by instance ID between an in-use list and a free list. A request takes
 * from the free list or creates a texture, a release stamps the ID with the current frame number,
 * and each collection advances that number and destroys what has been free too long.
 */
#include "Runtime/Files/Scenes/TempTexturePool.h"
#include <algorithm>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "common/runtime/ClassIDs.gen.h"

namespace
{
TempTexturePool* gTempTexturePool = nullptr;

void DestroyPooledTexture(int32_t instanceID)
{
    if (Object* texture = FindInstanceIDInMap(instanceID))
        DestroyObject(texture);
}
} // namespace

TempTexturePool::~TempTexturePool()
{
    ReleaseAll();
}

Object* TempTexturePool::GetTemporary()
{
    Object* texture = nullptr;
    // IDs whose texture was destroyed elsewhere are dropped on the way: with 11 and 12 free and 12
    // gone, 12 is discarded and 11 handed out.
    while (texture == nullptr && !m_Free.empty())
    {
        texture = FindInstanceIDInMap(m_Free.back().instanceID);
        m_Free.pop_back();
    }
    if (texture == nullptr)
        texture = CreateObjectOfClass(kClassRenderTexture, 0, kMemRenderer, kCreateObjectDefault);
    // If creation yields null, nothing is recorded and the caller receives null.
    if (texture != nullptr)
        m_InUse.push_back(texture->GetInstanceID());
    return texture;
}

void TempTexturePool::ReleaseTemporary(Object* texture)
{
    if (texture == nullptr)
        return;
    const int32_t instanceID = texture->GetInstanceID();
    auto found = std::find(m_InUse.begin(), m_InUse.end(), instanceID);
    // A second release of the same texture also ends here, since the first one took its ID off the
    // in-use list.
    if (found == m_InUse.end())
    {
        ErrorStringObject("Attempting to release RenderTexture that were not gotten as a temp buffer", instanceID);
        return;
    }
    *found = m_InUse.back();
    m_InUse.pop_back();
    m_Free.push_back(FreeTexture{instanceID, m_FrameNumber});
}

void TempTexturePool::GarbageCollect(int maxUnusedFrames)
{
    // Advancing first gives every free texture an age of at least 1, so a limit of 0 empties the
    // free list. With a limit of 2, a texture stamped 4 survives frames 5 and 6 and goes at 7.
    ++m_FrameNumber;
    m_LastMaxUnusedFrames = maxUnusedFrames;
    size_t kept = 0;
    for (size_t i = 0; i < m_Free.size(); ++i)
    {
        // The unsigned subtraction stays right when the counter wraps. Widening to a signed type
        // keeps a negative limit from being converted to a huge unsigned one.
        if (static_cast<int64_t>(m_FrameNumber - m_Free[i].frameNumber) > maxUnusedFrames)
            DestroyPooledTexture(m_Free[i].instanceID);
        else
            m_Free[kept++] = m_Free[i];
    }
    // Survivors were moved to the front in order, so this just shrinks the list and exposes no
    // uninitialised element.
    m_Free.resize_uninitialized(kept);
}

void TempTexturePool::ReleaseAll()
{
    for (const FreeTexture& texture : m_Free)
        DestroyPooledTexture(texture.instanceID);
    for (int32_t instanceID : m_InUse)
        DestroyPooledTexture(instanceID);
    m_Free.clear();
    m_InUse.clear();
}

void CreateTempTexturePool()
{
    if (gTempTexturePool == nullptr)
        gTempTexturePool = ORLEN_NEW(TempTexturePool, kMemRenderer)();
}

TempTexturePool* GetTempTexturePool()
{
    return gTempTexturePool;
}

void DestroyTempTexturePool()
{
    if (gTempTexturePool == nullptr)
        return;
    ORLEN_DELETE(gTempTexturePool, kMemRenderer);
    gTempTexturePool = nullptr;
}
