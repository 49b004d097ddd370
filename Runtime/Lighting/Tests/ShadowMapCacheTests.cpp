#include <gtest/gtest.h>
#include <vector>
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
    EXPECT_EQ(cache->GetCount(), 2u);
    ASSERT_NE(cache->Find(&light), nullptr);
    EXPECT_FLOAT_EQ(cache->Find(&light)->splitDistances[1], 1.0f);
    ASSERT_NE(cache->Find(nullptr), nullptr);
    EXPECT_FLOAT_EQ(cache->Find(nullptr)->splitDistances[1], 2.0f);
    ShadowMapCache::Destroy(cache);
}

namespace
{
std::vector<Object*> gShadowMapReleasedTextures;
void RecordShadowMapRelease(Object* texture)
{
    gShadowMapReleasedTextures.push_back(texture);
}
} // namespace

TEST_F(LightTest, ClearingTheShadowMapCacheHandsItsTexturesBack)
{
    Light& a = MakeLight("A");
    Light& b = MakeLight("B");
    ShadowMapCache* cache = ShadowMapCache::Create();
    CachedShadowMap withTexture;
    withTexture.texture = &a;  // any object stands for the pool's texture
    cache->Insert(withTexture, &a);
    cache->Insert(CachedShadowMap(), &b);  // no texture: nothing to give back

    // Without an installed release the textures are only forgotten.
    cache->Clear();
    EXPECT_TRUE(cache->IsEmpty());
    cache->Insert(withTexture, &a);
    cache->Insert(CachedShadowMap(), &b);
    gShadowMapReleasedTextures.clear();
    ShadowMapCache::SetTextureRelease(&RecordShadowMapRelease);
    cache->Clear();
    ShadowMapCache::SetTextureRelease(nullptr);
    EXPECT_TRUE(cache->IsEmpty());
    EXPECT_EQ(gShadowMapReleasedTextures, std::vector<Object*>{&a});
    ShadowMapCache::Destroy(cache);
}
