/*
 * Draws into render textures on a running GLES device and reads the pixels back. The fixture
 * starts the device and then the temporary texture pool, and takes them down in the opposite
 * order. The suite runs once for each parameter, 2 and 3, which SetUp hands to StartDevice.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/GfxDevice/opengles/Tests/GLESDeviceTestContext.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/TempTexturePool.h"

namespace
{
constexpr uint32_t kClearColorBit = 1;
constexpr uint32_t kClearDepthBit = 2;

class RenderTexturesOnMesa : public GLESDeviceTest, public testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        StartDevice(GetParam());
        CreateTempTexturePool();
    }
    void TearDown() override
    {
        // Unbinding comes first so that no pooled texture is still active when it is released, and
        // the pool goes while the device is still there.
        RenderTexture::SetActive(nullptr);
        GetTempTexturePool()->ReleaseAll();
        DestroyTempTexturePool();
        GLESDeviceTest::TearDown();
    }
    // The fixture keeps no list of these textures: the test that makes one destroys it.
    static RenderTexture* Make(int width, int height)
    {
        RenderTexture* texture = ObjectCast<RenderTexture>(CreateObjectOfClass(kClassRenderTexture, 0, kMemBaseObject, kCreateObjectDefault));
        texture->Reset();
        texture->AwakeAfterLoad(kAwakeCreatedFromCode);
        texture->SetWidth(width);
        texture->SetHeight(height);
        return texture;
    }
    std::vector<uint8_t> Read(int x, int y)
    {
        std::vector<uint8_t> pixel(4);
        EXPECT_TRUE(m_Device->ReadPixelsRGBA32(x, y, 1, 1, pixel.data()));
        return pixel;
    }
};
} // namespace

TEST_P(RenderTexturesOnMesa, TexturesClearedWhileActiveReadBackTheirOwnColours)
{
    ASSERT_TRUE(RenderTexturesSupported());
    RenderTexture* red = Make(32, 16);
    RenderTexture* blue = Make(8, 8);
    ASSERT_TRUE(RenderTexture::SetActive(red));
    EXPECT_TRUE(red->IsCreated());
    EXPECT_EQ(m_Device->GetViewport(), RectInt(0, 0, 32, 16));
    m_Device->Clear(kClearColorBit | kClearDepthBit, ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0);
    ASSERT_TRUE(RenderTexture::SetActive(blue));
    m_Device->Clear(kClearColorBit, ColorRGBAf(0.0f, 0.0f, 1.0f, 1.0f), 1.0f, 0);
    // Eight bytes a pixel, colour and depth together: 32×16×8 = 4096 and 8×8×8 = 512, 4608 in all.
    EXPECT_EQ(m_Device->GetFrameStats().GetRenderTextureBytes(), uint64_t(32 * 16 * 8 + 8 * 8 * 8));

    ASSERT_TRUE(RenderTexture::SetActive(red));
    EXPECT_EQ(Read(0, 0), (std::vector<uint8_t>{255, 0, 0, 255}));
    // The far corner shows that the clear reached the whole 32×16 surface.
    EXPECT_EQ(Read(31, 15), (std::vector<uint8_t>{255, 0, 0, 255}));
    ASSERT_TRUE(RenderTexture::SetActive(blue));
    // Blue was cleared before red was bound again, so this also shows that switching targets keeps
    // the contents.
    EXPECT_EQ(Read(7, 7), (std::vector<uint8_t>{0, 0, 255, 255}));

    // Released, then made again at the next use: the contents are gone, the texture works.
    RenderTexture::SetActive(nullptr);
    red->Release();
    EXPECT_FALSE(red->IsCreated());
    ASSERT_TRUE(RenderTexture::SetActive(red));
    m_Device->Clear(kClearColorBit, ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f), 1.0f, 0);
    EXPECT_EQ(Read(3, 3), (std::vector<uint8_t>{0, 255, 0, 255}));
    RenderTexture::SetActive(nullptr);
    DestroyObject(red);
    DestroyObject(blue);
    EXPECT_EQ(m_Device->GetFrameStats().GetRenderTextureBytes(), 0u);
}

TEST_P(RenderTexturesOnMesa, APooledTextureIsDrawnIntoAndReused)
{
    TempTexturePool& pool = *GetTempTexturePool();
    RenderTexture* texture = pool.GetTemporary(16, 16, kDepthFormat16, kRTFormatARGB32, 0, kRTReadWriteLinear, 1);
    ASSERT_NE(texture, nullptr);
    ASSERT_TRUE(texture->IsCreated());
    ASSERT_TRUE(RenderTexture::SetActive(texture));
    m_Device->Clear(kClearColorBit, ColorRGBAf(1.0f, 1.0f, 0.0f, 1.0f), 1.0f, 0);
    EXPECT_EQ(Read(8, 8), (std::vector<uint8_t>{255, 255, 0, 255}));
    RenderTexture::SetActive(nullptr);
    pool.ReleaseTemporary(texture);
    // The request repeats the first one argument for argument, which is what lets the pool hand
    // back the same object.
    EXPECT_EQ(pool.GetTemporary(16, 16, kDepthFormat16, kRTFormatARGB32, 0, kRTReadWriteLinear, 1), texture);
    ASSERT_TRUE(RenderTexture::SetActive(texture));
    // Nothing has cleared the texture since it was released, so the yellow must come from its
    // first use: the pool kept the surface and its contents.
    EXPECT_EQ(Read(1, 1), (std::vector<uint8_t>{255, 255, 0, 255}));
}

INSTANTIATE_TEST_SUITE_P(GLES, RenderTexturesOnMesa, testing::Values(2, 3));
