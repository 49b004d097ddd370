/*
 * Stores each record under the light's integer ID and hands back pointers into the map's own
 * nodes. Clear has to run before Destroy while textures are still held, because Destroy frees the
 * records without returning them to the pool.
 */
#include "Runtime/Lighting/ShadowMapCache.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/TempTexturePool.h"
#include "Runtime/Lighting/Light.h"

namespace
{
int32_t ShadowMapCacheKey(const Light* light)
{
    return light != nullptr ? light->GetInstanceID() : 0;
}
} // namespace

ShadowMapCache* ShadowMapCache::Create()
{
    return ORLEN_NEW(ShadowMapCache, kMemShadow)();
}

void ShadowMapCache::Destroy(ShadowMapCache* cache)
{
    ORLEN_DELETE(cache, kMemShadow);
}

void ShadowMapCache::Clear()
{
    ORLEN_ASSERT_MAIN_THREAD();
    for (auto& [key, record] : m_Maps)
    {
        // The maps come from the temporary render-texture pool; without one they are only forgotten.
        TempTexturePool* pool = GetTempTexturePool();
        if (record.texture != nullptr && pool != nullptr)
            pool->ReleaseTemporary(dynamic_cast<RenderTexture*>(record.texture));
    }
    m_Maps.clear();
}

const CachedShadowMap* ShadowMapCache::Find(const Light* light) const
{
    const auto found = m_Maps.find(ShadowMapCacheKey(light));
    // A map node stays in place when others are added, so the pointer holds until Clear or
    // Destroy.
    return found != m_Maps.end() ? &found->second : nullptr;
}

void ShadowMapCache::Insert(const CachedShadowMap& record, const Light* light)
{
    ORLEN_ASSERT_MAIN_THREAD();
    // An existing key is left alone, so replacing a light's record takes a Clear first.
    m_Maps.emplace(ShadowMapCacheKey(light), record);
}
