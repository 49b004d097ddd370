/*
 * Follows encoded PNG and JPEG data into a texture, and images back into encoded bytes.
 * LoadImageIntoTexture replaces the size and format of the small texture that each test starts
 * with, and the tests read the result from its stored data. Rows are stored bottom first while the
 * files hold them top first, which decides the order of the expected bytes. Undecodable input
 * still counts as loaded and leaves a fixed 8×8 error picture.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/Graphics/Textures/Decoding/ImageDecoder.h"
#include "Runtime/Graphics/Textures/Decoding/LoadImageIntoTexture.h"
#include "Runtime/Graphics/Textures/Image/OwnedImage.h"
#include "Runtime/Graphics/Textures/Image/TextureImageBlitter.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Graphics/Textures/Tests/PngTestImages.h"
#include "Runtime/Graphics/Textures/Tests/TextureTestSupport.h"

namespace
{
class ImageDecodingTest : public testing::Test
{
protected:
    // The initial 2×2 RGBA32 texture is only a target; a load that left it alone would fail the
    // later checks on size, format or pixels.
    void SetUp() override { texture = CreateTestTexture2D(2, 2, kTextureFormatRGBA32, false); }
    void TearDown() override { DestroyTexture(texture); }

    // Returns the bytes of the first image in storage order, so the bottom row comes first.
    std::vector<uint8_t> Pixels() const
    {
        const SharedTextureData* store = texture->GetTextureData();
        return std::vector<uint8_t>(store->GetData(), store->GetData() + store->GetImageSize());
    }

    TextureDeviceFixture fixture;
    Texture2D* texture = nullptr;
};

// The error picture's rows, bottom row first as stored; 1 marks red.
constexpr uint8_t kErrorPictureBottomUp[8] = {0b00011000, 0b00011000, 0b00000000, 0b00011000,
                                              0b00001100, 0b01100110, 0b01100110, 0b00111100};

// The leftmost pixel is the highest bit of each row's byte, so 0b00011000 marks x = 3 and 4. Red
// and white both have 255 in the first channel; the second tells them apart. A failed ASSERT
// leaves only this helper, before pixels of an unexpected layout are read.
void ExpectErrorPicture(const Texture2D& texture)
{
    ASSERT_EQ(texture.GetDataWidth(), 8);
    ASSERT_EQ(texture.GetTextureFormat(), kTextureFormatRGB24);
    const uint8_t* pixels = texture.GetTextureData()->GetData();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
        {
            const bool red = (kErrorPictureBottomUp[y] >> (7 - x)) & 1;
            const uint8_t* pixel = pixels + (y * 8 + x) * 3;
            EXPECT_EQ(pixel[0], 255) << x << "," << y;
            EXPECT_EQ(pixel[1], red ? 0 : 255) << x << "," << y;
        }
}

} // namespace

TEST_F(ImageDecodingTest, PalettePngWithTransparencyLoadsItsAlpha)
{
    PngTestImage png;
    png.width = 2;
    png.height = 1;
    png.colorType = 3;
    png.palette = {255, 0, 0, 0, 0, 255};
    // One alpha value per palette entry, in the same order. Pixel 0 takes entry 0 and so becomes
    // 0x40, 255, 0, 0 in ARGB32 byte order.
    png.transparency = {0x40, 0xFF};
    png.rows = {{0, 1}};
    const std::vector<uint8_t> bytes = WritePngTestImage(png);
    ASSERT_TRUE(LoadImageIntoTexture(*texture, bytes.data(), bytes.size(), false, false));
    EXPECT_EQ(texture->GetTextureFormat(), kTextureFormatARGB32);
    EXPECT_EQ(Pixels(), (std::vector<uint8_t>{0x40, 255, 0, 0, 0xFF, 0, 0, 255}));
}

TEST_F(ImageDecodingTest, SixteenBitGreyLoadsAsOpaqueRGB)
{
    PngTestImage png;
    png.width = 1;
    png.height = 2;
    png.bitDepth = 16;
    png.colorType = 0;
    // Each sample is two bytes with the high one first, and the 8-bit result keeps the high byte:
    // 0x1234 becomes 0x12, repeated for red, green and blue behind an alpha of 255.
    png.rows = {{0x12, 0x34}, {0xAB, 0xCD}};
    const std::vector<uint8_t> bytes = WritePngTestImage(png);
    ASSERT_TRUE(LoadImageIntoTexture(*texture, bytes.data(), bytes.size(), false, false));
    // Bottom row first: the file's second row.
    EXPECT_EQ(Pixels(), (std::vector<uint8_t>{255, 0xAB, 0xAB, 0xAB, 255, 0x12, 0x12, 0x12}));
}

TEST_F(ImageDecodingTest, BadOrMissingDataGivesTheErrorPicture)
{
    // Begins like a PNG signature but breaks off at the fourth byte, so a check of the first bytes
    // alone must already tell it apart.
    const uint8_t garbage[] = {0x89, 'P', 'N', 'X', 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_TRUE(LoadImageIntoTexture(*texture, garbage, sizeof garbage, false, false));
    ExpectErrorPicture(*texture);
    // No data at all takes the same way out and also reports success.
    EXPECT_TRUE(LoadImageIntoTexture(*texture, nullptr, 0, false, false));
    ExpectErrorPicture(*texture);
    const uint8_t notJpeg[] = {0xFF, 0x00, 0x11};
    // This load passes true for the fourth argument, after which the texture is no longer
    // readable, even though the error picture was stored.
    EXPECT_TRUE(LoadImageIntoTexture(*texture, notJpeg, sizeof notJpeg, true, false));
    ExpectErrorPicture(*texture);
    EXPECT_FALSE(texture->IsReadable());
}

TEST_F(ImageDecodingTest, JpegDecodesAndATruncatedStreamKeepsWhatIsThere)
{
    // Large and busy enough that half of the file lies in the scan data, past the tables.
    OwnedImage rgb(128, 128, kTextureFormatRGB24);
    // Red is 200 everywhere. Green and blue are 40 in the first 16 stored rows and noisy above, so
    // the pixel checked below lies in a flat area where lossy compression changes little, while
    // the noise makes the file large.
    for (int i = 0; i < 128 * 128 * 3; ++i)
        rgb.GetImageData()[i] = uint8_t(i % 3 == 0 ? 200 : (i < 16 * 128 * 3 ? 40 : (i * 7919) % 251));
    dynamic_array<uint8_t> jpeg(kMemTempAlloc);
    ASSERT_TRUE(EncodeImageToJPEG(rgb, 90, jpeg));
    ASSERT_TRUE(LoadImageIntoTexture(*texture, jpeg.data(), jpeg.size(), false, false));
    EXPECT_EQ(texture->GetTextureFormat(), kTextureFormatRGB24);
    EXPECT_EQ(texture->GetDataWidth(), 128);
    // JPEG is lossy, so the values are compared within a tolerance.
    EXPECT_NEAR(Pixels()[0], 200, 12);
    EXPECT_NEAR(Pixels()[1], 40, 40);

    // Only the length is halved. Had decoding been given up, the texture would now be the error
    // picture with a width of 8.
    ASSERT_TRUE(LoadImageIntoTexture(*texture, jpeg.data(), jpeg.size() / 2, false, false));
    EXPECT_EQ(texture->GetDataWidth(), 128) << "the part present decodes; no error picture";

    // With DXT support reported, the compression requested by the last argument is not ruled out
    // by the device, and the load still returns false.
    gGraphicsCaps.hasS3TCCompression = true;
    EXPECT_FALSE(LoadImageIntoTexture(*texture, jpeg.data(), jpeg.size(), false, true)) << "no run-time compressor";
}

TEST_F(ImageDecodingTest, PngEncodingWritesRGBTopRowFirst)
{
    OwnedImage image(2, 2, kTextureFormatRGB565);
    const uint16_t words[4] = {0xF800, 0xF800, 0x001F, 0x07E0}; // row 0 red red, row 1 blue green
    std::memcpy(image.GetImageData(), words, sizeof words);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    ASSERT_TRUE(EncodeImageToPNG(image, bytes));
    // Byte 25 of a PNG is the colour type: 8 bytes of signature, 8 of chunk length and name, 4
    // each for width and height, and 1 for the bit depth come before it.
    EXPECT_EQ(bytes[25], 2) << "colour type RGB";

    PngDecoder decoder;
    decoder.SetMemorySource(bytes.data(), bytes.size());
    ASSERT_FALSE(decoder.IsFailed());
    EXPECT_EQ(decoder.GetStoredChannelCount(), 3);
    std::vector<uint8_t> topDown(2 * 2 * 4);
    // The row stride is 2 pixels × 4 bytes = 8. Rows come out in file order here, and the alpha
    // that the file lacks is filled with 255.
    decoder.Decode(topDown.data(), 8, false, kTextureFormatRGBA32);
    EXPECT_EQ(std::vector<uint8_t>(topDown.begin(), topDown.begin() + 8), (std::vector<uint8_t>{0, 0, 255, 255, 0, 255, 0, 255}))
        << "the file's first row is the image's row 1";

    OwnedImage withAlpha(1, 1, kTextureFormatARGB32);
    std::memset(withAlpha.GetImageData(), 0x80, 4);
    // Emptied first so that byte 25 belongs to the header of the new file.
    bytes.clear();
    ASSERT_TRUE(EncodeImageToPNG(withAlpha, bytes));
    EXPECT_EQ(bytes[25], 6) << "colour type RGBA";
}
