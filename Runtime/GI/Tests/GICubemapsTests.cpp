/*
 * Checks how the GI texture allocator makes a cube map for the kit and what becomes of it. A
 * recording device stands in as the graphics device during each test. The kit's texture leads to
 * an updater, the updater to the engine's cube map by instance ID, and the test compares the
 * updater's face pointers with the cube map's own pixels before releasing the texture.
 */
#include <gtest/gtest.h>
#include <memory>
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/GI/GICubemaps.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/Graphics/Textures/Cubemap.h"
#include "Runtime/Graphics/Textures/SharedTextureData.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/GfxDevice/RecordingGfxDevice.h"

namespace
{
class GICubemapTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Previous = GetGfxDeviceUnchecked();
        m_Device = std::make_unique<RecordingGfxDevice>(kGfxRendererNull, 64, 64);
        SetGfxDevice(m_Device.get());
    }
    void TearDown() override
    {
        // The earlier device goes back first, so the global never points at a destroyed recording
        // device.
        SetGfxDevice(m_Previous);
        m_Device.reset();
    }
    std::unique_ptr<RecordingGfxDevice> m_Device;
    GfxDevice* m_Previous = nullptr;
};
} // namespace

TEST_F(GICubemapTest, TheAllocatorGivesTheKitACubeMapItWritesInPlace)
{
    OrlenGPUTextureAllocator allocator;
    EXPECT_EQ(allocator.CreateTexture2D(4, 4, 0), nullptr);
    EXPECT_EQ(allocator.CreateVolumeTexture(4, 4, 4, 0), nullptr);
    EXPECT_EQ(allocator.CreateSharedTexture(nullptr), nullptr);

    Enlighten::IGpuTexture* texture = allocator.CreateDynamicCubeMapTexture(16, 77);
    ASSERT_NE(texture, nullptr);
    auto* updater = static_cast<OrlenGPUCubeMapTextureUpdater*>(texture->GetUpdater());
    ASSERT_NE(updater, nullptr);
    // Kept as a number because the updater is gone once the texture is released, and the last
    // check still needs to look the cube map up.
    const int32_t instanceID = updater->GetCubemapInstanceID();
    auto* cubemap = static_cast<Cubemap*>(FindInstanceIDInMap(instanceID));
    ASSERT_NE(cubemap, nullptr);
    EXPECT_STREQ(cubemap->GetName(), "Orlen GI cubemap");
    EXPECT_EQ(cubemap->GetLightmapFormat(), 2);
    EXPECT_EQ(cubemap->GetHideFlags(), 61u);
    EXPECT_EQ(cubemap->GetFilterMode(), 2);
    // A 16 texel edge halves through 16, 8, 4, 2 and 1, which makes 5 levels.
    EXPECT_EQ(updater->GetMipCount(), 5);
    EXPECT_EQ(updater->GetRowBytes(), 16 * 4);
    EXPECT_EQ(updater->GetSlicePitch(), -1);
    EXPECT_TRUE(updater->HasIdentifier(77));
    EXPECT_FALSE(updater->HasIdentifier(78));

    // One pointer per face, a face's image apart, into the cube map's own cleared pixels.
    const SharedTextureData* data = cubemap->GetTextureData();
    ASSERT_NE(data, nullptr);
    for (int face = 0; face < 6; ++face)
        EXPECT_EQ(updater->GetFaceData(face), data->GetData() + size_t(data->GetImageSize()) * size_t(face)) << face;
    EXPECT_EQ(updater->GetFaceData(6), nullptr);
    // Must be read before the write below; byte 5 belongs to the second texel, which the write to
    // byte 0 leaves alone.
    EXPECT_EQ(static_cast<const uint8_t*>(updater->GetFaceData(3))[5], 0);
    static_cast<uint8_t*>(updater->GetFaceData(3))[0] = 200;
    EXPECT_EQ(data->GetData()[size_t(data->GetImageSize()) * 3], 200);
    updater->Commit();

    // Releasing the texture releases its updater, which destroys the cube map.
    texture->Release();
    EXPECT_EQ(FindInstanceIDInMap(instanceID), nullptr);
}

TEST_F(GICubemapTest, AFailedCubeMapIsReportedAndGivesNoTexture)
{
    LogCapture log;
    OrlenGPUTextureAllocator allocator;
    // An edge of 0 is the failing input: the caller gets null and one logged error.
    EXPECT_EQ(allocator.CreateDynamicCubeMapTexture(0, 1), nullptr);
    EXPECT_EQ(log.Count("Error allocating texture for dynamic cubemap."), 1);
}
