/*
 * Covers the life of textures and render surfaces on the Metal device: upload and format
 * conversion, sampler sharing, resolves, read-back and grabs. Most checks reach the native texture
 * through its TextureID and compare stored bytes, formats or object identity, because a reused or
 * shared texture shows up as the same pointer. Binding, read-back and grab tests need a frame, and
 * those that record into a pass call Clear first to open one. Read-back and grabs end that pass,
 * so later steps must open another.
 */
#include <cstring>
#include <vector>
#include "Runtime/GfxDevice/metal/Tests/MetalDeviceTestContext.h"

namespace
{
// Gives null once the texture has been deleted, which the tests use to check that an ID no longer
// maps to anything.
mtl::Texture* NativeOf(GfxDeviceMetal& device, TextureID texture) { return static_cast<mtl::Texture*>(device.GetNativeTexturePointer(texture)); }
}

TEST_F(MetalDeviceTest, UploadsPickTheMetalFormatConvertWhereNeededAndTrimSmallMipLevels)
{
    // Three-byte colour is uploaded as four-byte colour.
    const TextureID rgb = m_Device->CreateTextureID();
    const uint8_t pixels[2 * 2 * 3] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
    m_Device->UploadTexture2D(rgb, kTexDim2D, pixels, sizeof(pixels), 2, 2, 3, 1, 0, 0, 0);
    ASSERT_NE(NativeOf(*m_Device, rgb), nullptr);
    EXPECT_EQ(NativeOf(*m_Device, rgb)->GetPixelFormat(), mtl::PixelFormatRGBA8Unorm);
    uint8_t texel[4];
    // Texel (1, 0) is the second source triple, 40, 50, 60. The source has no alpha, so conversion
    // fills in 255.
    ASSERT_TRUE(NativeOf(*m_Device, rgb)->GetBytes(texel, 4, mtl::Region::Make2D(1, 0, 1, 1), 0));
    EXPECT_EQ(texel[0], 40);
    EXPECT_EQ(texel[2], 60);
    EXPECT_EQ(texel[3], 255);
    const TextureID srgb = m_Device->CreateTextureID();
    // The same pixels with the last argument set to 1 select the sRGB variant of the format.
    m_Device->UploadTexture2D(srgb, kTexDim2D, pixels, sizeof(pixels), 2, 2, 3, 1, 0, 0, 1);
    EXPECT_EQ(NativeOf(*m_Device, srgb)->GetPixelFormat(), mtl::PixelFormatRGBA8Unorm_sRGB);

    // A 256 × 256 two-bit PVRTC texture of 9 levels keeps 5 (block size 16).
    const TextureID pvrtc = m_Device->CreateTextureID();
    std::vector<uint8_t> compressed(256 * 256, 0);
    // The nine levels run from 256 down to 1. Those at least 16 wide are 256, 128, 64, 32 and 16,
    // hence 5; the smaller ones are dropped.
    m_Device->UploadTexture2D(pvrtc, kTexDim2D, compressed.data(), compressed.size(), 256, 256, 30, 9, 0, 0, 0);
    EXPECT_EQ(NativeOf(*m_Device, pvrtc)->GetMipmapLevelCount(), 5u);
    EXPECT_EQ(NativeOf(*m_Device, pvrtc)->GetPixelFormat(), mtl::PixelFormatPVRTC_RGB_2BPP);

    // A cube of four-bit PVRTC uses block size 16 too.
    const TextureID cube = m_Device->CreateTextureID();
    std::vector<uint8_t> faces(6 * 64 * 64, 0);
    // A face of 64 has seven levels, and 64, 32 and 16 are the three that reach the block size.
    m_Device->UploadTextureCube(cube, faces.data(), faces.size(), 64, 7, 32, 0, 0);
    EXPECT_EQ(NativeOf(*m_Device, cube)->GetMipmapLevelCount(), 3u);
    EXPECT_EQ(NativeOf(*m_Device, cube)->GetTextureType(), mtl::TextureTypeCube);
    for (TextureID texture : {rgb, srgb, pvrtc, cube})
        m_Device->DeleteTexture(texture);
    // Deleting a texture must also clear its ID, or a later lookup would return a dead object.
    EXPECT_EQ(NativeOf(*m_Device, rgb), nullptr);
}

TEST_F(MetalDeviceTest, AnUploadOfAnotherSizeOrFormatRemakesTheTextureAndSubUploadsStayInside)
{
    const TextureID texture = m_Device->CreateTextureID();
    // Room for an 8 × 8 level followed by a 4 × 4 one, 80 texels of four bytes, which is also more
    // than the 4 × 4 chain of 16 + 4 + 1 texels needs.
    std::vector<uint8_t> pixels((8 * 8 + 4 * 4) * 4, 0x11);
    m_Device->UploadTexture2D(texture, kTexDim2D, pixels.data(), pixels.size(), 4, 4, 4, 3, 0, 0, 0);
    mtl::Texture* first = NativeOf(*m_Device, texture);
    m_Device->UploadTexture2D(texture, kTexDim2D, pixels.data(), pixels.size(), 4, 4, 4, 3, 0, 0, 0);
    EXPECT_EQ(NativeOf(*m_Device, texture), first) << "the same size, format and levels reuse the texture";
    m_Device->UploadTexture2D(texture, kTexDim2D, pixels.data(), pixels.size(), 8, 8, 4, 1, 0, 0, 0);
    ASSERT_NE(NativeOf(*m_Device, texture), first);
    EXPECT_EQ(NativeOf(*m_Device, texture)->GetWidth(), 8u);

    const uint8_t patch[2 * 2 * 4] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    // Two levels instead of one remake the texture again, giving a 4 × 4 level 1 for the patch.
    m_Device->UploadTexture2D(texture, kTexDim2D, pixels.data(), pixels.size(), 8, 8, 4, 2, 0, 0, 0);
    // The patch covers texels (2, 2) to (3, 3) of level 1. Its last texel, bytes 13 to 16, lands
    // on (3, 3), which is the one read back.
    m_Device->UploadTextureSubData2D(texture, patch, sizeof(patch), 1, 2, 2, 2, 2, 4, 0);
    uint8_t texel[4];
    ASSERT_TRUE(NativeOf(*m_Device, texture)->GetBytes(texel, 4, mtl::Region::Make2D(3, 3, 1, 1), 1));
    EXPECT_EQ(texel[0], 13) << "written into level 1";
    // Outside the level, or with less data than the rectangle needs: nothing is written.
    m_Device->UploadTextureSubData2D(texture, patch, sizeof(patch), 1, 3, 3, 2, 2, 4, 0);
    m_Device->UploadTextureSubData2D(texture, patch, 4, 0, 0, 0, 2, 2, 4, 0);
    ASSERT_TRUE(NativeOf(*m_Device, texture)->GetBytes(texel, 4, mtl::Region::Make2D(0, 0, 1, 1), 0));
    EXPECT_EQ(texel[0], 0x11);
    // Data for the first level only: the second is left as it was, nothing is read past the data.
    std::vector<uint8_t> oneLevel(8 * 8 * 4, 0x22);
    // The 256 bytes are used up by level 0. Size, format and level count match, so the texture is
    // kept, and level 1 with it.
    m_Device->UploadTexture2D(texture, kTexDim2D, oneLevel.data(), oneLevel.size(), 8, 8, 4, 2, 0, 0, 0);
    ASSERT_TRUE(NativeOf(*m_Device, texture)->GetBytes(texel, 4, mtl::Region::Make2D(0, 0, 1, 1), 0));
    EXPECT_EQ(texel[0], 0x22);
    // Still 13 here also shows that the patch rejected at (3, 3) wrote nothing, as it would have
    // left 1.
    ASSERT_TRUE(NativeOf(*m_Device, texture)->GetBytes(texel, 4, mtl::Region::Make2D(3, 3, 1, 1), 1));
    EXPECT_EQ(texel[0], 13);
    // An ID without a texture must be ignored rather than looked up and written through.
    m_Device->UploadTextureSubData2D(texture + 50, patch, sizeof(patch), 0, 0, 0, 2, 2, 4, 0);
    m_Device->DeleteTexture(texture);
}

TEST_F(MetalDeviceTest, SamplersAreSharedBySettingsAndBindingsSkipTheSameID)
{
    BeginFrame();
    // Opens a pass, so that SetTextures has an encoder to record its commands into.
    m_Device->Clear(1, ColorRGBAf(), 1.0f, 0);
    const uint8_t pixels[4] = {};
    TextureID textures[3];
    for (TextureID& texture : textures)
    {
        texture = m_Device->CreateTextureID();
        m_Device->UploadTexture2D(texture, kTexDim2D, pixels, 4, 1, 1, 4, 1, 0, 0, 0);
    }
    // The first two textures have identical settings and share one sampler. The third differs in a
    // single flag, which is enough to need a second.
    m_Device->SetTextureParams(textures[0], kTexDim2D, 1, 1, 0, false, 0, 0.0f);
    m_Device->SetTextureParams(textures[1], kTexDim2D, 1, 1, 0, false, 0, 0.0f);
    m_Device->SetTextureParams(textures[2], kTexDim2D, 1, 1, 0, true, 0, 0.0f);
    GfxTextureBinding bindings[3];
    for (int i = 0; i < 3; ++i)
        bindings[i] = {i, i, textures[i]};
    m_Device->SetTextures(kShaderFragment, 3, bindings);
    EXPECT_EQ(m_Device->GetSamplerCount(), 2u) << "the flag bit is part of the key";
    EXPECT_EQ(CountOpen<mtl::command::SetFragmentTexture>(), 3);
    // The last command recorded is a sampler one, so it can be examined for how the wrap setting 1
    // is translated.
    const auto* sampler = std::get_if<mtl::command::SetFragmentSamplerState>(&OpenPassCommands().back());
    ASSERT_NE(sampler, nullptr);
    EXPECT_EQ(sampler->sampler->GetLabel(), "Sampler_flt1_wrap1");
    EXPECT_EQ(sampler->sampler->GetDescriptor().sAddressMode, mtl::SamplerAddressModeClampToEdge);

    // Submits just the first binding again. The count stays at 3 because the bound ID for that
    // slot has not changed.
    m_Device->SetTextures(kShaderFragment, 1, bindings);
    EXPECT_EQ(CountOpen<mtl::command::SetFragmentTexture>(), 3) << "already bound there";
    const GfxTextureBinding missing{4, 4, textures[2] + 100};
    // If the table recorded the ID despite the failure, a later bind of the same ID would be
    // skipped as already done.
    m_Device->SetTextures(kShaderFragment, 1, &missing);
    EXPECT_EQ(m_Device->GetBoundTexture(kShaderFragment, 4), 0u) << "a failed bind leaves the table alone";
    for (TextureID texture : textures)
        m_Device->DeleteTexture(texture);
    EndFrame();
}

TEST_F(MetalDeviceTest, RenderSurfacesHaveTheirFormatsSamplesAndResolveTextures)
{
    // Two samples create two textures: the multisampled one that is rendered to, and a plain 2D
    // one that receives the resolve. Before a resolve into another surface, this surface's ID
    // leads to the multisampled one.
    RenderSurfaceBase* multisampled = m_Device->CreateRenderColorSurface(m_Device->CreateTextureID(), 64, 32, 2, 1, kTexDim2D, 7, kSurfaceCreateSRGB);
    auto* metal = static_cast<RenderSurfaceMetal*>(multisampled);
    EXPECT_EQ(metal->texture->GetTextureType(), mtl::TextureType2DMultisample);
    EXPECT_EQ(metal->texture->GetPixelFormat(), mtl::PixelFormatRGBA8Unorm_sRGB);
    ASSERT_NE(metal->secondTexture, nullptr);
    EXPECT_EQ(metal->secondTexture->GetTextureType(), mtl::TextureType2D);
    EXPECT_EQ(NativeOf(*m_Device, multisampled->textureID), metal->texture.get());

    // Four samples are requested, but a cube is created as a plain cube texture. Its levels are
    // 16, 8, 4, 2 and 1.
    RenderSurfaceBase* cube = m_Device->CreateRenderColorSurface(0, 16, 16, 4, 1, kTexDimCube, 0, kSurfaceCreateMipmap);
    EXPECT_EQ(static_cast<RenderSurfaceMetal*>(cube)->texture->GetTextureType(), mtl::TextureTypeCube);
    EXPECT_EQ(static_cast<RenderSurfaceMetal*>(cube)->texture->GetMipmapLevelCount(), 5u);
    RenderSurfaceBase* depth = m_Device->CreateRenderDepthSurface(0, 64, 32, 1, kTexDim2D, 2, 0);
    // For a depth surface the colour format query returns the depth format; stencil is a separate
    // format with its own query.
    EXPECT_EQ(MetalSurfaceColorFormat(depth), mtl::PixelFormatDepth32Float);
    EXPECT_EQ(MetalSurfaceStencilFormat(depth), mtl::PixelFormatStencil8);
    EXPECT_EQ(MetalSurfaceStencilFormat(multisampled), mtl::PixelFormatInvalid) << "colour surfaces have no stencil";
    RenderSurfaceBase* none = m_Device->CreateRenderColorSurface(0, 64, 32, 1, 1, kTexDim2D, 0, kSurfaceCreateNeverUsed);
    EXPECT_EQ(MetalSurfaceColorFormat(none), mtl::PixelFormatInvalid);

    RenderSurfaceBase* resolved = m_Device->CreateRenderColorSurface(m_Device->CreateTextureID(), 64, 32, 1, 1, kTexDim2D, 7, 0);
    // The resolve hands over the texture instead of copying pixels: the destination's ID now leads
    // to the very object that is the source's second texture.
    m_Device->ResolveColorSurface(multisampled, resolved);
    EXPECT_EQ(NativeOf(*m_Device, resolved->textureID), metal->secondTexture.get());
    m_Device->DiscardContents(resolved);
    EXPECT_EQ(resolved->loadAction, kLoadActionDontCare);
    // The ID is saved because the surface object is gone by the time the mapping is checked.
    const TextureID multisampledID = multisampled->textureID;
    for (RenderSurfaceBase* surface : {multisampled, cube, depth, none, resolved})
        m_Device->DestroyRenderSurface(surface);
    EXPECT_EQ(NativeOf(*m_Device, multisampledID), nullptr);
    RenderSurfaceBase* backBuffer = m_Device->GetBackBufferColorSurface();
    m_Device->DestroyRenderSurface(backBuffer);
    EXPECT_NE(backBuffer, nullptr) << "back buffers are never destroyed here";
}

TEST_F(MetalDeviceTest, ReadBackCommitsWaitsAndReturnsRowsBottomFirst)
{
    BeginFrame();
    m_Device->Clear(1, ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0);
    // Paint the top two rows of the drawable (rows 0 and 1 from the top) in two colours.
    const mtl::TextureRef drawable = m_Glue->GetSurface().drawable->GetTexture();
    // Holding a reference keeps this command buffer available after the read-back has replaced it
    // in the context, so its status can still be checked.
    mtl::CommandBufferRef beforeClear = GetMetalContext().commandBuffer;
    std::vector<uint8_t> row0(kWidth * 4, 0), row1(kWidth * 4, 0);
    for (uint32_t x = 0; x < kWidth; ++x)
    {
        row0[x * 4 + 2] = 200; // red in BGRA
        row1[x * 4 + 1] = 100; // green
    }
    m_Device->SetViewport(RectInt(0, 0, int(kWidth), int(kHeight)));
    // The clear runs when the command buffer does: read back once so it has, then paint.
    uint8_t scratch[4];
    ASSERT_TRUE(m_Device->ReadPixelsRGBA32(0, 0, 1, 1, scratch));
    EXPECT_EQ(beforeClear->GetStatus(), mtl::CommandBufferStatusCompleted);
    drawable->ReplaceRegion(mtl::Region::Make2D(0, 0, kWidth, 1), 0, row0.data(), row0.size());
    drawable->ReplaceRegion(mtl::Region::Make2D(0, 1, kWidth, 1), 0, row1.data(), row1.size());
    uint8_t pixels[4 * 2 * 4];
    // Rows count from the bottom, so in a surface of height 100 row 98 is row 1 from the top and
    // row 99 is row 0. Four pixels take 16 bytes, so the second returned row starts at index 16.
    // The BGRA bytes come back as RGBA, moving red from byte 2 to byte 0.
    ASSERT_TRUE(m_Device->ReadPixelsRGBA32(0, 98, 4, 2, pixels));
    EXPECT_EQ(pixels[1], 100) << "row 98 from the bottom is the second row from the top, first";
    EXPECT_EQ(pixels[16 + 0], 200) << "then the top row";
    EXPECT_EQ(pixels[16 + 3], 0) << "alpha as stored";
    // A rectangle past the top reads what lies on the surface, the rest zero.
    std::memset(pixels, 0xAB, sizeof(pixels));
    ASSERT_TRUE(m_Device->ReadPixelsRGBA32(0, 99, 4, 2, pixels)) << "past the top";
    EXPECT_EQ(pixels[0], 200) << "row 99, the top row, comes first";
    EXPECT_EQ(pixels[16 + 0], 0) << "row 100 lies above the surface";
    EXPECT_EQ(pixels[16 + 1], 0);
    EXPECT_NE(GetMetalContext().commandBuffer, nullptr) << "a new command buffer for the rest of the frame";
    EXPECT_EQ(GetMetalContext().passState, kMetalPassTargetsSet);
    // The read-back ended the pass, so this clear starts a new one and becomes a load action.
    m_Device->Clear(1, ColorRGBAf(), 1.0f, 0);
    EXPECT_EQ(GetMetalContext().encoder->GetPass().descriptor.colorAttachments[0].loadAction, mtl::LoadActionClear);
    EndFrame();
}

TEST_F(MetalDeviceTest, GrabsCopyOnTheGPUBetweenEqualFormatsAndConvertOtherwise)
{
    BeginFrame();
    m_Device->Clear(1, ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f), 1.0f, 0);
    RenderSurfaceBase* same = m_Device->CreateRenderColorSurface(0, 16, 16, 1, 1, kTexDim2D, 0, 0);
    // The formats match, so the grab is recorded as a blit. Blits can't be encoded inside a render
    // pass, so the pass ends first and the work list holds the pass and then the blit.
    m_Device->GrabIntoRenderTexture(same, nullptr, 0, 0, 16, 16);
    const mtl::CommandBufferRef buffer = GetMetalContext().commandBuffer;
    ASSERT_GE(buffer->GetEncodedWork().size(), 2u);
    const mtl::CommandBuffer::Work& blit = buffer->GetEncodedWork().back();
    ASSERT_EQ(blit.blits.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<mtl::blit::CopyTexture>(blit.blits[0]));
    EXPECT_EQ(GetMetalContext().encoder, nullptr);

    RenderSurfaceBase* other = m_Device->CreateRenderColorSurface(0, 16, 16, 1, 1, kTexDim2D, 2, 0);
    // The previous grab closed the pass, and a grab needs one open, so it is opened again.
    m_Device->Clear(1, ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f), 1.0f, 0);
    m_Device->GrabIntoRenderTexture(other, nullptr, 0, 0, 16, 16);
    uint16_t half[4];
    // The texture is read without ending the frame, so the converting grab must have finished its
    // work before returning. White is 1.0, or 0x3C00 as a half float.
    ASSERT_TRUE(static_cast<RenderSurfaceMetal*>(other)->texture->GetBytes(half, 8, mtl::Region::Make2D(0, 0, 1, 1), 0));
    EXPECT_EQ(half[0], 0x3C00) << "converted to half floats";
    // Without an open pass, or outside the source, nothing happens.
    m_Device->GrabIntoRenderTexture(other, nullptr, 0, 0, 16, 16);
    m_Device->Clear(1, ColorRGBAf(), 1.0f, 0);
    // 190 + 16 = 206 runs past the width of 200. The encoder that is still open afterwards shows
    // that the request was turned down before the pass was ended.
    m_Device->GrabIntoRenderTexture(same, nullptr, 190, 0, 16, 16);
    EXPECT_NE(GetMetalContext().encoder, nullptr);
    m_Device->DestroyRenderSurface(same);
    m_Device->DestroyRenderSurface(other);
    EndFrame();
}
