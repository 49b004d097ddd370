/*
 * Checks the process-wide TextureIdMap directly and through a device's native-texture calls. The
 * map outlives a single test, so the first test clears it on entry and exit and the second works
 * on a newly created ID.
 */
#include <gtest/gtest.h>
#include "Runtime/GfxDevice/Core/TextureIdMap.h"
#include "Runtime/Testing/GfxDevice/RecordingGfxDevice.h"

TEST(TextureIdMap, StartsWithThirtyTwoBucketsAndGrowsToStayHalfFull)
{
    TextureIdMap::Initialize();
    TextureIdMap::Clear();
    EXPECT_EQ(TextureIdMap::BucketCount(), TextureIdMap::kInitialBuckets);
    for (TextureID id = 1; id <= 40; ++id)
        TextureIdMap::Update(id, static_cast<intptr_t>(id * 10));
    EXPECT_EQ(TextureIdMap::Size(), 40u);
    EXPECT_GE(TextureIdMap::BucketCount(), 80u);
    // n & (n − 1) is 0 for a power of two. With 40 entries at most half filling the table, that
    // means 128 buckets or more.
    EXPECT_EQ(TextureIdMap::BucketCount() & (TextureIdMap::BucketCount() - 1), 0u);
    TextureIdMap::Clear();
}

TEST(TextureIdMap, NativeTexturesAreInsertedReplacedAndErased)
{
    RecordingGfxDevice device;
    const TextureID id = device.CreateTextureID();
    EXPECT_EQ(TextureIdMap::Query(id), 0);
    device.RegisterNativeTexture(id, 0x1234);
    EXPECT_EQ(TextureIdMap::Query(id), 0x1234);
    device.RegisterNativeTexture(id, 0x5678);
    EXPECT_EQ(TextureIdMap::Query(id), 0x5678);
    device.UnregisterNativeTexture(id);
    EXPECT_EQ(TextureIdMap::Query(id), 0);
    EXPECT_EQ(TextureIDHash()(11), 0x31B1C14Bu); // the engine's integer hash
}
