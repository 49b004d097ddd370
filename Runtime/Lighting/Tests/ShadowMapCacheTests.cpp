/*
 * Checks how cached shadow maps are stored per light and how clearing the cache returns their
 * textures to the temporary pool. The cache is not handed a pool, so the second test creates the
 * global one before the clear that should give a texture back.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/TempTexturePool.h"
#include "Runtime/Lighting/ShadowMapCache.h"
#include "Runtime/Lighting/Tests/LightTestSupport.h"

TEST_F(LightTest, TheShadowMapCacheKeepsTheFirstRecordPerLight)
{
    Light& light = MakeLight("Shadowed");
    ShadowMapCache* cache = ShadowMapCache::Create();
    EXPECT_TRUE(cache->IsEmpty());
    EXPECT_EQ(cache->Find(&light), nullptr);
    EXPECT_EQ(cache->Find(nullptr), nullptr);

    CachedShadowMap first;
    first.splitDistances[1] = 1.0f;
    CachedShadowMap second;
    second.splitDistances[1] = 2.0f;
    cache->Insert(first, &light);
    cache->Insert(second, &light);
    cache->Insert(second, nullptr);  // a missing light is stored under 0
    // Two entries from three inserts: the second insert for the same light is ignored, and the
    // null light has its own entry.
    EXPECT_EQ(cache->GetCount(), 2u);
    ASSERT_NE(cache->Find(&light), nullptr);
    EXPECT_FLOAT_EQ(cache->Find(&light)->splitDistances[1], 1.0f);
    ASSERT_NE(cache->Find(nullptr), nullptr);
    EXPECT_FLOAT_EQ(cache->Find(nullptr)->splitDistances[1], 2.0f);
    ShadowMapCache::Destroy(cache);
}

TEST_F(LightTest, ClearingTheShadowMapCacheHandsItsTexturesBackToThePool)
{
    Light& a = MakeLight("A");
    Light& b = MakeLight("B");
    ShadowMapCache* cache = ShadowMapCache::Create();
    CachedShadowMap withTexture;
    cache->Insert(withTexture, &b);  // no texture: nothing to give back

    // Without a pool the textures are only forgotten.
    cache->Clear();
    EXPECT_TRUE(cache->IsEmpty());

    CreateTempTexturePool();
    TempTexturePool& pool = *GetTempTexturePool();
    RenderTexture* map = pool.GetTemporary(64, 64, 2, 0, 0, 0, 1);
    ASSERT_NE(map, nullptr);
    withTexture.texture = map;
    cache->Insert(withTexture, &a);
    cache->Insert(CachedShadowMap(), &b);
    ASSERT_TRUE(pool.IsTaken(map->GetInstanceID()));
    cache->Clear();
    EXPECT_TRUE(cache->IsEmpty());
    // The map can still be asked for its ID after the clear, because the pool keeps the texture on
    // its free list; the count of 1 confirms it.
    EXPECT_FALSE(pool.IsTaken(map->GetInstanceID()));
    EXPECT_EQ(pool.GetFreeCount(), 1u);
    // From here on the map pointer must not be used.
    pool.ReleaseAll();
    DestroyTempTexturePool();
    ShadowMapCache::Destroy(cache);
}
