/*
 * Drives Texture2D on a recording device and checks what it keeps in memory, what it sends to the
 * device and what it logs. The fixture makes the textures and destroys them after each test.
 * Uploads are looked up in the device's records by texture identifier or counted by call name, and
 * refusals are recognised by the text and number of messages in a LogCapture. The stored-form
 * tests write a texture to bytes, alter chosen fields and read the result into a fresh texture. A
 * record of the version-1 layout supplies older data for the same reading path.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Image/ImageFormatConvert.h"
#include "Runtime/Graphics/Textures/Image/OwnedImage.h"
#include "Runtime/Graphics/Textures/Image/TextureImageBlitter.h"
#include "Runtime/Graphics/Textures/Image/TextureImageOperations.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Graphics/Textures/Tests/TextureTestSupport.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/ObjectModel/StoredFormTestSupport.h"

namespace
{
class Texture2DTest : public testing::Test
{
protected:
    // GoogleTest calls this before the fixture object is destroyed, so the device inside `fixture`
    // still exists while the textures are being destroyed.
    void TearDown() override
    {
        for (Texture2D* texture : textures)
            DestroyTexture(texture);
        ClearLogMessagesOnce();
    }
    // The fixture keeps the pointer and destroys the texture in TearDown. A test that destroys one
    // itself must also take it out of `textures`, or it would be destroyed twice.
    Texture2D* Make(int width, int height, TextureFormat format, bool mipmaps)
    {
        textures.push_back(CreateTestTexture2D(width, height, format, mipmaps));
        return textures.back();
    }

    TextureDeviceFixture fixture;
    std::vector<Texture2D*> textures;
};
} // namespace

TEST_F(Texture2DTest, InitialisationChecksSizeAndFormat)
{
    LogCapture log;
    Texture2D* texture = Make(4, 4, kTextureFormatRGBA32, false);
    // 16384 is the largest width accepted, and the next line goes one past it.
    EXPECT_TRUE(texture->InitTexture(16384, 1, kTextureFormatAlpha8, 0, 1, -1, 0));
    EXPECT_FALSE(texture->InitTexture(16385, 1, kTextureFormatAlpha8, 0, 1, -1, 0));
    EXPECT_EQ(log.Count("Texture has out of range width / height"), 1);
    EXPECT_EQ(texture->GetDataWidth(), 16384) << "a refusal leaves the texture as it was";
    for (int code : {23, 24})
        EXPECT_FALSE(texture->InitTexture(4, 4, static_cast<TextureFormat>(code), 0, 1, -1, 0));
    EXPECT_EQ(log.Count("TextureFormat is invalid!"), 2);
    // ARGBFloat takes 16 bytes a pixel, so one image of 16384 x 16384 already needs 2^32 bytes,
    // more than a 32-bit size can hold, before the six images are counted.
    EXPECT_FALSE(texture->InitTexture(16384, 16384, kTextureFormatARGBFloat, 0, 6, -1, 0)) << "overflow, no message";
    // One message for the size and two for the formats. The overflow must add none.
    EXPECT_EQ(log.Entries().size(), 3u);

    ASSERT_TRUE(texture->InitTexture(64, 32, kTextureFormatRGBA32, kTextureInitMipMaps, 1, -1, 0));
    // The longer side sets the count: 64, 32, 16, 8, 4, 2 and 1 make seven levels, the height
    // staying at 1 once it gets there.
    EXPECT_EQ(texture->CountMipmaps(), 7);
    EXPECT_EQ(texture->GetTextureData()->GetImageSize(), CalculateFullMipChainSize(64, 32, kTextureFormatRGBA32));
    EXPECT_EQ(texture->GetTextureData()->GetData()[0], 0xCD);
    // The store is larger than the image by one pixel, here the 4 bytes of RGBA32.
    // GetTextureAllocationPadding follows the same rule.
    EXPECT_EQ(texture->GetTextureData()->GetDataSize(), size_t(texture->GetTextureData()->GetImageSize() + 4));
    EXPECT_EQ(texture->GetTexelSizeX(), 1.0f / 64.0f);
}

TEST_F(Texture2DTest, RestrictedDevicesPadToPowersOfTwoUnderTheAlternateIdentifier)
{
    // At support level 1 a size that is no power of two is accepted only without mipmaps, so the
    // two textures below take different paths from the same 100 x 100.
    gGraphicsCaps.npotSupport = 1;
    Texture2D* mipmapped = Make(100, 100, kTextureFormatRGBA32, true);
    EXPECT_EQ(mipmapped->GetGLWidth(), 128);
    mipmapped->UploadTexture(false);
    EXPECT_TRUE(mipmapped->IsAlternateUploaded());
    // The qualified call reads the base class's identifier. The override must give the alternate
    // one once the padded copy has been uploaded under it.
    EXPECT_NE(mipmapped->GetTextureID(), mipmapped->Texture::GetTextureID());
    // Bound by reference because the second texture's upload, further down, is looked up through
    // it as well.
    const auto& uploaded = fixture.device.GetUploadedTextures();
    EXPECT_EQ(uploaded.at(mipmapped->GetTextureID()).width, 128);
    // The map has to know the alternate identifier too, so that it leads back to the owning
    // texture.
    EXPECT_EQ(TextureIDMap::Find(mipmapped->GetTextureID()), mipmapped);

    Texture2D* plain = Make(100, 100, kTextureFormatRGBA32, false);
    EXPECT_EQ(plain->GetGLWidth(), 100);
    EXPECT_EQ(plain->GetWrapMode(), kTexWrapClamp);
    plain->UploadTexture(false);
    EXPECT_FALSE(plain->IsAlternateUploaded());
    EXPECT_EQ(uploaded.at(plain->GetTextureID()).width, 100);
}

TEST_F(Texture2DTest, UnalignedBlockTexturesUploadConvertedCopies)
{
    // 6 is not a multiple of DXT1's 4-pixel block, which is what brings about the converted copy.
    Texture2D* texture = Make(6, 6, kTextureFormatDXT1, false);
    texture->UploadTexture(false);
    // Two uploads exist now: the base identifier holds the decoded RGBA32 copy, widened from 6 to
    // 8, and the identifier from the override holds the blocks still in DXT1.
    const auto& main = fixture.device.GetUploadedTextures().at(texture->Texture::GetTextureID());
    EXPECT_EQ(main.format, kTextureFormatRGBA32);
    EXPECT_EQ(main.width, 8);
    EXPECT_EQ(fixture.device.GetUploadedTextures().at(texture->GetTextureID()).format, kTextureFormatDXT1);
}

TEST_F(Texture2DTest, WritesCopyAStoreThatAnUploadStillHolds)
{
    Texture2D* texture = Make(2, 2, kTextureFormatRGBA32, false);
    // The extra reference stands in for an upload in progress. It makes the store shared, so the
    // write below must go to a new copy.
    SharedTextureData* held = texture->AcquireTextureData();
    // 2 x 2 pixels of 4 bytes are 16 bytes, the whole image without the padding behind it.
    const std::vector<uint8_t> before(held->GetData(), held->GetData() + 16);
    const ColorRGBAf red[4] = {{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}};
    texture->SetPixels(0, 0, 2, 2, red, 4, 0, 0);
    EXPECT_EQ(std::vector<uint8_t>(held->GetData(), held->GetData() + 16), before);
    EXPECT_NE(texture->GetTextureData(), held);
    EXPECT_EQ(texture->GetTextureData()->GetData()[0], 255);
    // The texture gave up its own reference when it moved to the copy, which leaves only the one
    // taken here. Releasing it ends the old store's life.
    EXPECT_EQ(held->GetRefCount(), 1);
    held->ReleaseReference();
}

TEST_F(Texture2DTest, ApplyWithoutReadabilityDropsThePixelsForGood)
{
    LogCapture log;
    Texture2D* texture = Make(4, 4, kTextureFormatRGBA32, false);
    texture->SetName("Sky");
    // The second argument gives up readability: the pixels are uploaded first and the store is
    // dropped afterwards, hence both a null store and an uploaded texture.
    texture->Apply(false, true);
    EXPECT_FALSE(texture->IsReadable());
    EXPECT_TRUE(texture->IsScriptUnreadable());
    EXPECT_EQ(texture->GetTextureData(), nullptr);
    EXPECT_TRUE(texture->IsUploaded());
    // With the store gone nothing could be uploaded again, so an unforced unload must leave the
    // device's copy alone.
    texture->UnloadFromGfxDevice(false);
    EXPECT_TRUE(texture->IsUploaded()) << "only a forced unload";
    // Forgets the upload made by Apply, so that the count below covers UploadToGfxDevice alone.
    fixture.device.ClearCalls();
    texture->UploadToGfxDevice();
    EXPECT_EQ(fixture.device.Count("UploadTexture2D"), 0);

    texture->SetPixel(0, 0, 0, ColorRGBAf(1, 1, 1, 1));
    // A second refused write on the same texture, there to show that it adds no second message.
    texture->SetPixel(0, 1, 0, ColorRGBAf(1, 1, 1, 1));
    EXPECT_EQ(log.Count("Texture 'Sky' is not readable, the texture memory can not be accessed from scripts. You can make "
                        "the texture readable in the Texture Import Settings."),
              1)
        << "logged once per texture";
    texture->UnloadFromGfxDevice(true);
    EXPECT_FALSE(texture->IsUploaded());
}

TEST_F(Texture2DTest, LoadedTexturesWaitForTheMainThread)
{
    Texture2D* texture = Make(8, 8, kTextureFormatRGBA32, false);
    Texture2D* destroyed = Make(8, 8, kTextureFormatRGBA32, false);
    // Only queues the texture. Nothing reaches the device until UploadPendingTextures runs.
    texture->AwakeAfterLoadThreaded();
    destroyed->AwakeAfterLoadThreaded();
    EXPECT_EQ(GetPendingTextureUploadCount(), 2u);
    // Destroying a queued texture must also take it off the queue, otherwise the upload below
    // would follow a dangling pointer.
    DestroyTexture(destroyed);
    // `destroyed` was made last, so it is the back element. Removing it keeps TearDown from
    // destroying it again.
    textures.pop_back();
    UploadPendingTextures();
    EXPECT_EQ(GetPendingTextureUploadCount(), 0u);
    EXPECT_TRUE(texture->IsUploaded());
    EXPECT_EQ(fixture.device.Count("UploadTexture2D"), 1);
}

TEST_F(Texture2DTest, PixelAccessRefusalsAndTheirTexts)
{
    LogCapture log;
    Texture2D* texture = Make(8, 8, kTextureFormatDXT5, false);
    texture->SetPixel(0, 1, 1, ColorRGBAf(1, 1, 1, 1));
    EXPECT_EQ(log.Count(kUnsupportedWriteFormatMessage), 1);
    // Image 1 does not exist on a 2D texture, whose only index is 0. The answer is then opaque
    // white, along with the message.
    const ColorRGBAf sample = texture->GetPixelBilinear(1, 0.5f, 0.5f);
    EXPECT_EQ(sample, ColorRGBAf(1, 1, 1, 1));
    EXPECT_EQ(log.Count("GetPixelBilinear called on an undefined image (valid values are 0 - 0"), 1);
    // A recognisable fill, so that a refused read which still wrote to the buffer would show.
    std::vector<ColorRGBA32> buffer(64, ColorRGBA32(1, 2, 3, 4));
    EXPECT_FALSE(texture->GetPixels32(0, buffer.data(), 64)) << "a format that cannot be decoded answers false";
    EXPECT_EQ(buffer[0], ColorRGBA32(1, 2, 3, 4));
    // 10 entries are fewer than the 64 that 8 x 8 needs. The size complaint has its own message,
    // unlike the undecodable format above.
    EXPECT_FALSE(texture->GetPixels32(0, buffer.data(), 10));
    EXPECT_EQ(log.Count("GetPixels32 failed: insufficent pixel buffer size (10), must be at least 8 x 8"), 1);

    Texture2D* plain = Make(4, 4, kTextureFormatRGBA32, true);
    // A 4 x 4 chain has levels 0 to 2, so level 5 is out of range.
    plain->SetPixels(0, 0, 1, 1, &sample, 1, 5, 0);
    EXPECT_EQ(log.Count("Invalid mip level"), 1);
    // The image index comes first, then x 1 and y 2.
    plain->SetPixel(0, 1, 2, ColorRGBAf(0, 1, 0, 1));
    ColorRGBA32 read;
    ASSERT_TRUE(plain->GetPixels32Block(1, 2, 1, 1, 0, &read, 0));
    EXPECT_EQ(read, ColorRGBA32(0, 255, 0, 255));
    std::vector<ColorRGBA32> all(16);
    ASSERT_TRUE(plain->GetPixels32(0, all.data(), 16));
    // Rows are packed without gaps, so row 2, column 1 of a 4-wide level is entry 9.
    EXPECT_EQ(all[2 * 4 + 1], ColorRGBA32(0, 255, 0, 255));
    // Level 1 is 2 x 2 and takes exactly 4 colours. One too many is refused as well, whereas
    // GetPixels32 treats its size as a minimum.
    EXPECT_TRUE(plain->SetAllPixels32(1, all.data(), 4));
    EXPECT_FALSE(plain->SetAllPixels32(1, all.data(), 5));
    plain->SetWrapMode(kTexWrapRepeat);
    plain->SetPixel(0, -1, 0, ColorRGBAf(1, 0, 0, 1));
    ASSERT_TRUE(plain->GetPixels32Block(3, 0, 1, 1, 0, &read, 0));
    EXPECT_EQ(read, ColorRGBA32(255, 0, 0, 255)) << "repeat wraps -1 to the last column";
}

TEST_F(Texture2DTest, CompressedTexturesRefuseMipRebuildsAndResize)
{
    LogCapture log;
    Texture2D* texture = Make(8, 8, kTextureFormatDXT1, true);
    texture->RebuildMipMap();
    EXPECT_EQ(log.Count("Rebuilding mipmaps of compressed textures is not supported"), 1);
    // The target format decides: DXT5 is refused, while the same DXT1 texture may become RGB24
    // below.
    EXPECT_FALSE(texture->Resize(4, 4, kTextureFormatDXT5, false));
    EXPECT_EQ(log.Count("Can't resize to a compressed texture format"), 1);
    EXPECT_TRUE(texture->Resize(4, 4, kTextureFormatRGB24, false));
    EXPECT_EQ(texture->GetTextureFormat(), kTextureFormatRGB24);
}

TEST_F(Texture2DTest, StoredFormRoundTripsAndRefusesInconsistentData)
{
    Texture2D* texture = Make(4, 2, kTextureFormatRGBA32, true);
    // Fills the 44 bytes of the chain (32 + 8 + 4) with a rising count. Beyond the comparison, it
    // gives the pixel data a start that can be searched for in the stream.
    for (int i = 0; i < texture->GetTextureData()->GetImageSize(); ++i)
        texture->GetTextureDataForWriting()->GetData()[i] = uint8_t(i);
    texture->SetFilterMode(kTexFilterTrilinear);
    const std::vector<uint8_t> bytes = WriteObjectStream(*texture);

    // Differs from the source in size, format and mip count, so each value checked below must have
    // come from the stream.
    Texture2D* copy = Make(1, 1, kTextureFormatAlpha8, false);
    ReadObjectStream<LinearRead>(*copy, bytes);
    ASSERT_NE(copy->GetTextureData(), nullptr);
    EXPECT_EQ(copy->GetDataWidth(), 4);
    EXPECT_EQ(copy->GetTextureFormat(), kTextureFormatRGBA32);
    EXPECT_EQ(copy->CountMipmaps(), 3);
    EXPECT_EQ(copy->GetFilterMode(), kTexFilterTrilinear);
    EXPECT_EQ(0, std::memcmp(copy->GetTextureData()->GetData(), texture->GetTextureData()->GetData(), 44));

    // A stored image size below its mip chain would let reads run past the store.
    std::vector<uint8_t> broken = bytes;
    // The name is stored as a 4-byte length and its characters, padded to a multiple of 4. Width,
    // height and complete image size follow at offsets 0, 4 and 8 from there.
    const size_t nameBytes = 4 + ((std::strlen(texture->GetName()) + 3) & ~size_t(3));
    const int32_t smallImage = 8;
    // Says 8 bytes where the 4 x 2 chain of three levels needs 44.
    std::memcpy(broken.data() + nameBytes + 8, &smallImage, 4);
    Texture2D* refused = Make(1, 1, kTextureFormatAlpha8, false);
    ReadObjectStream<LinearRead>(*refused, broken);
    EXPECT_EQ(refused->GetTextureData(), nullptr);
    EXPECT_EQ(refused->GetDataWidth(), 0);

    // A short store that claims a 16384 x 16384 image with its bytes: the claim is checked against
    // what the store holds before anything is allocated, and the texture keeps no size.
    std::vector<uint8_t> claiming = bytes;
    const int32_t huge = 16384;
    // Three levels, because the stream still carries the mip count of the 4 x 2 source. They come
    // to 2^30 + 2^28 + 2^26 = 1409286144 bytes, which fits an int32_t, so the refusal cannot come
    // from an overflow.
    const int64_t chain = CalculateMipChainSize64(huge, huge, kTextureFormatRGBA32, 3);
    ASSERT_LT(chain, int64_t(INT32_MAX));
    const int32_t claimed = int32_t(chain);
    std::memcpy(claiming.data() + nameBytes, &huge, 4);
    std::memcpy(claiming.data() + nameBytes + 4, &huge, 4);
    std::memcpy(claiming.data() + nameBytes + 8, &claimed, 4);
    // The pixel length, 44 in little-endian order, together with the first four pixel bytes. The
    // bytes behind the length tell it apart from another field holding 44.
    const uint8_t sizeThenPixels[8] = {44, 0, 0, 0, 0, 1, 2, 3};
    auto at = std::search(claiming.begin(), claiming.end(), std::begin(sizeThenPixels), std::end(sizeThenPixels));
    ASSERT_NE(at, claiming.end());
    // Now the dimensions, the image size and the pixel length agree with one another, and only the
    // bytes really left in the stream contradict them.
    std::memcpy(&*at, &claimed, 4);
    Texture2D* claimer = Make(1, 1, kTextureFormatAlpha8, false);
    ReadObjectStream<LinearRead>(*claimer, claiming);
    EXPECT_EQ(claimer->GetTextureData(), nullptr);
    EXPECT_EQ(claimer->GetDataWidth(), 0);
    EXPECT_EQ(claimer->GetDataHeight(), 0);
}

namespace
{
// The version-1 stored form: whether there are mips instead of their count.
struct Texture2DVersion1Record
{
    TempString name;
    int32_t width = 0;
    int32_t height = 0;
    int32_t completeImageSize = 0;
    int32_t format = 0;
    bool mipMap = false;
    bool readable = true;
    bool readAllowed = true;
    int32_t imageCount = 1;
    int32_t dimension = 2;
    GLTextureSettings settings;
    int32_t lightmapFormat = 0;
    int32_t colorSpace = 0;
    std::vector<uint8_t> pixels;

    static const char* GetTypeString() { return "Texture2D"; }
    // The order of the calls is the layout of the data, so moving one changes what the reader
    // sees. The same function serves to build the type tree and to write the bytes.
    template<class Kind>
    void Transfer(Kind& transfer)
    {
        // Marks the tree as version 1, which the test checks before it reads the data back.
        transfer.SetVersion(1);
        transfer.Transfer(name, "m_Name");
        transfer.Transfer(width, "m_Width");
        transfer.Transfer(height, "m_Height");
        transfer.Transfer(completeImageSize, "m_CompleteImageSize");
        transfer.Transfer(format, "m_TextureFormat");
        transfer.Transfer(mipMap, "m_MipMap");
        transfer.Transfer(readable, "m_IsReadable");
        transfer.Transfer(readAllowed, "m_ReadAllowed");
        // Three one-byte flags came before, so padding is needed to bring the next int32_t to a
        // 4-byte boundary.
        transfer.Align();
        transfer.Transfer(imageCount, "m_ImageCount");
        transfer.Transfer(dimension, "m_TextureDimension");
        transfer.Transfer(settings, "m_TextureSettings");
        transfer.Transfer(lightmapFormat, "m_LightmapFormat");
        transfer.Transfer(colorSpace, "m_ColorSpace");
        uint32_t size = uint32_t(pixels.size());
        // Building the tree needs only the description of the pixel field, while the other kinds
        // write its length and then its bytes. With `if constexpr` a Kind must supply only the
        // calls of its own branch.
        if constexpr (Kind::IsTreeBuild())
            transfer.TransferTypelessData(&size, "image data", 0);
        else
        {
            transfer.WriteTypelessDataSize(size, "image data");
            transfer.WriteTypelessData(size, pixels.data());
        }
    }
};
} // namespace

TEST_F(Texture2DTest, VersionOneDataTellsWhetherThereAreMipsAndGetsTheFullChain)
{
    for (const bool mipMap : {true, false})
    {
        Texture2DVersion1Record old;
        old.name = "old";
        old.width = 8;
        old.height = 4;
        old.format = kTextureFormatRGBA32;
        old.mipMap = mipMap;
        // With mips 128 + 32 + 8 + 4 = 172 bytes, without them the 128 of the base level.
        old.completeImageSize = mipMap ? CalculateFullMipChainSize(8, 4, kTextureFormatRGBA32) : 8 * 4 * 4;
        for (int i = 0; i < old.completeImageSize; ++i)
            old.pixels.push_back(uint8_t(i * 3));
        const StoredData stored = StoreValue(old);
        // Guards the test's premise: if the tree did not say version 1, the old layout would not
        // be what is being read.
        ASSERT_EQ(stored.tree.NodeAt(0).version, 1);

        Texture2D* texture = Make(1, 1, kTextureFormatAlpha8, false);
        ReadStoredObject(*texture, stored.tree, std::vector<uint8_t>(stored.bytes.begin(), stored.bytes.end()));
        ASSERT_NE(texture->GetTextureData(), nullptr) << mipMap;
        // Version 1 holds no count, so it has to be worked out from the size: 8, 4, 2 and 1 make
        // four levels.
        EXPECT_EQ(texture->CountMipmaps(), mipMap ? 4 : 1);
        EXPECT_EQ(texture->GetDataWidth(), 8);
        EXPECT_EQ(0, std::memcmp(texture->GetTextureData()->GetData(), old.pixels.data(), old.pixels.size())) << mipMap;
    }
}

TEST_F(Texture2DTest, DegenerateStoresOfferNoViews)
{
    // Width 0 with a mip chain: every level would still be a pixel wide.
    Texture2D* texture = Make(0, 143, kTextureFormatARGB4444, true);
    // The store does exist, so the refusals below come from its zero width and not from missing
    // data.
    ASSERT_NE(texture->GetTextureData(), nullptr);
    OwnedImage view(5, 3, kTextureFormatRGBA32);
    EXPECT_FALSE(texture->ExtractImage(view, 0));
    ImageReference level;
    EXPECT_FALSE(texture->GetWriteImageReference(level, 0, 1));
    // No expectation follows. The call only has to return without touching memory outside the
    // store.
    texture->RebuildMipMap();
    std::vector<ColorRGBA32> pixels(16);
    EXPECT_FALSE(texture->GetPixels32(0, pixels.data(), 16));
}

TEST_F(Texture2DTest, ReadPixelsChecksAndClipsBeforeTheDeviceReads)
{
    LogCapture log;
    Texture2D* texture = Make(8, 8, kTextureFormatRGB24, false);
    // Destination column 8 is one past the last column of an 8-wide texture.
    texture->ReadPixels(0, RectInt(0, 0, 4, 4), 8, 0, 0);
    EXPECT_EQ(log.Count("Trying to read pixels out of bounds"), 1);
    texture->ReadPixels(0, RectInt(0, 0, -1, 4), 0, 0, 0);
    EXPECT_EQ(log.Count("Negative read pixels rectangle width"), 1);
    texture->ReadPixels(1, RectInt(0, 0, 4, 4), 0, 0, 0);
    EXPECT_EQ(log.Count("ReadPixels called on undefined image 1 (valid values are 0 - 0"), 1);

    fixture.device.ClearCalls();
    log.Clear();
    // The height stays 4, since rows 1 to 4 fit the texture. The message about the drawing frame
    // does not stop the read.
    texture->ReadPixels(0, RectInt(-2, 0, 10, 4), 1, 1, 0);
    EXPECT_EQ(log.Count("ReadPixels was called to read pixels from system frame buffer, while not inside drawing frame."), 1);
    // Has to be an ASSERT, because the next line takes the last call and there must be one.
    ASSERT_EQ(fixture.device.Count("ReadbackImage"), 1);
    EXPECT_EQ(fixture.device.Calls().back().arguments, "{...}, 0, 0, 7, 4, 1, 1") << "x −2 takes 2 off the width, then the room right of x 1";

    Texture2D* rgba = Make(4, 4, kTextureFormatRGBA32, false);
    rgba->ReadPixels(0, RectInt(0, 0, 4, 4), 0, 0, 0);
    EXPECT_EQ(log.Count("Unsupported texture format for ReadPixels - needs to be ARGB32, RGB24, RGBAFloat or RGBAHalf"), 1);
    Texture2D* alpha = Make(4, 4, kTextureFormatAlpha8, false);
    alpha->ReadPixels(0, RectInt(0, 0, 4, 4), 0, 0, 0);
    EXPECT_EQ(log.Count("Unsupported texture format for ReadPixels - needs to be ARGB32, RGB24, RGBAFloat or RGBAHalf"), 2)
        << "Alpha8 only on OpenGL ES and Metal devices";
    RecordingGfxDevice gles(kGfxRendererOpenGLES20);
    SetGfxDevice(&gles);
    alpha->ReadPixels(0, RectInt(0, 0, 4, 4), 0, 0, 0);
    // `gles` is a local object, so the fixture's device must be current again before it goes out
    // of scope and before TearDown destroys the textures.
    SetGfxDevice(&fixture.device);
    EXPECT_EQ(gles.Count("ReadbackImage"), 1);
}

// A small view of a large compressed level decodes only the pixels its filter samples and comes
// out as the whole level decoded and scaled would.
TEST_F(Texture2DTest, ASmallViewOfACompressedLevelDecodesOnlyWhatItSamples)
{
    constexpr int kSize = 256;
    Texture2D* texture = Make(kSize, kSize, kTextureFormatPVRTC_RGBA_4BPP, false);
    ASSERT_NE(texture->GetTextureData(), nullptr);
    uint8_t* blocks = texture->GetTextureDataForWriting()->GetData();
    const int dataSize = CalculateStoredImageSize(kSize, kSize, kTextureFormatPVRTC_RGBA_4BPP);
    // The product alone repeats every 256 bytes. The shifted term changes every 128 bytes, so
    // distant blocks differ and a decode from the wrong place would show.
    for (int i = 0; i < dataSize; ++i)
        blocks[i] = uint8_t(i * 131 + (i >> 7));

    OwnedImage whole(kSize, kSize, kTextureFormatRGBA32);
    // The reference result: decode everything, then scale, which is the costly way that
    // ExtractImage must match byte for byte.
    ASSERT_TRUE(DecompressImage(blocks, dataSize, kSize, kSize, kTextureFormatPVRTC_RGBA_4BPP, whole.GetImageData(), kSize));
    // A strong reduction, a single output row, and a view nearly as large as the level.
    for (const auto& [width, height] : {std::pair{5, 3}, std::pair{64, 1}, std::pair{200, 200}})
    {
        OwnedImage expected(width, height, kTextureFormatRGBA32), view(width, height, kTextureFormatRGBA32);
        BlitTextureImage(expected, whole, kImageBlitBilinearScale);
        ASSERT_TRUE(texture->ExtractImage(view, 0));
        EXPECT_EQ(0, std::memcmp(view.GetImageData(), expected.GetImageData(), size_t(width) * height * 4)) << width << "x" << height;
    }

    // The fill marks pixels that the partial decode never writes.
    std::vector<uint8_t> sampled(size_t(kSize) * kSize * 4, 0xCD);
    ASSERT_TRUE(DecompressImageForBlit(blocks, dataSize, kSize, kSize, kTextureFormatPVRTC_RGBA_4BPP, 5, 3, kImageBlitBilinearScale,
                                       sampled.data(), kSize));
    const size_t untouched = size_t(std::count(sampled.begin(), sampled.end(), uint8_t(0xCD)));
    // Bilinear scaling samples two columns and two rows for each output pixel, so 5 x 3 needs at
    // most 10 x 6 pixels, or 240 of the 262144 bytes. A decoded byte that happens to equal the
    // fill only raises the count and cannot fail the check.
    EXPECT_GE(untouched, sampled.size() - 10 * 6 * 4) << "ten columns by six rows decoded";
}
