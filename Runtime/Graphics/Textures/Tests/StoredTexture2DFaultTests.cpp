/*
 * Checks that a texture whose stored description disagrees with its stored bytes is reported in
 * one message and left empty, while a sound one reads in silence. The fixture writes a good
 * texture to a byte stream, Put overwrites chosen fields in a copy of it, and ReadObjectStream
 * loads the result into another texture. The patches go to computed offsets, so the name, the
 * image size and the field order must agree with what the writer lays down.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/Textures/Cubemap.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Graphics/Textures/Tests/TextureTestSupport.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/ObjectModel/StoredFormTestSupport.h"

namespace
{
// A 256 x 256 RGBA32 texture with its nine mips: one image of 349524 bytes.
constexpr int kSide = 256;
// The chain has 65536 + 16384 + 4096 + 1024 + 256 + 64 + 16 + 4 + 1 = 87381 pixels of 4 bytes
// each.
constexpr int32_t kImageBytes = 349524;

// Where the stored description lies in a Texture2D stream: after the name, one int each; the
// image bytes come last, after their count.
enum StoredField
{
    kWidth,
    kHeight,
    kCompleteImageSize,
    kFormat,
    kMipCount,
    // Slot 5 has no name: the flags and their padding fill those four bytes.
    kImageCount = 6, // after the two readability flags and their alignment
    kDataSize,       // counted from the end of the stream
};

class StoredTexture2DFaultTest : public testing::Test
{
protected:
    // Runs before the members are destroyed, so the textures go while m_Fixture still exists.
    void TearDown() override
    {
        for (Object* texture : m_Textures)
            DestroyTexture(texture);
        ClearLogMessagesOnce();
    }
    // Hands its argument back, so a texture is listed for destruction as it is created, even if an
    // ASSERT later leaves the test early.
    Texture2D* Keep(Texture2D* texture)
    {
        m_Textures.push_back(texture);
        return texture;
    }
    std::vector<uint8_t> FigureStream()
    {
        Texture2D* figure = Keep(CreateTestTexture2D(kSide, kSide, kTextureFormatRGBA32, true));
        figure->SetName("Figure");
        // Put counts back from the end by kImageBytes, so another image size would send the data
        // size patch to the wrong place.
        EXPECT_EQ(figure->GetTextureData()->GetImageSize(), kImageBytes);
        return WriteObjectStream(*figure);
    }
    // The name takes a 4-byte length and its 6 letters padded to 8, so nameBytes is 12: kWidth
    // lies at 12 and kImageCount at 12 + 4 * 6 = 36. The data size is the 4 bytes just before the
    // image, found from the end.
    static void Put(std::vector<uint8_t>& bytes, StoredField field, int32_t value)
    {
        const size_t nameBytes = 4 + ((std::strlen("Figure") + 3) & ~size_t(3));
        const size_t at = field == kDataSize ? bytes.size() - kImageBytes - 4 : nameBytes + 4 * size_t(field);
        std::memcpy(bytes.data() + at, &value, 4);
    }

    TextureDeviceFixture m_Fixture;
    std::vector<Object*> m_Textures;
};
} // namespace

// Each damage is said once, naming the texture and the fault; the texture keeps no pixels and no
// size, as before.
TEST_F(StoredTexture2DFaultTest, ADescriptionThatDoesNotFitItsBytesIsReportedOnceAndDropped)
{
    const std::vector<uint8_t> live = FigureStream();
    // Width 0 is within the range, so its fault is the image size beside it. Six images are
    // allowed too, and fail only against the data: 6 * 349524 = 2097144. Sixteen mips add seven
    // levels of one pixel to the nine, 7 * 4 = 28 bytes, which gives 349552.
    const struct
    {
        const char* what;
        std::vector<std::pair<StoredField, int32_t>> changes;
        const char* reason;
    } cases[] = {
        {"a huge size on small bytes", {{kWidth, 65536}, {kHeight, 65536}}, "a size of 65536x65536 outside 0 to 16384"},
        {"a negative width", {{kWidth, -256}}, "a size of -256x256 outside 0 to 16384"},
        {"a huge height", {{kHeight, 1 << 20}}, "a size of 256x1048576 outside 0 to 16384"},
        {"width 0", {{kWidth, 0}}, "a size of 0x256 with an image size of 349524 bytes"},
        {"height 0", {{kHeight, 0}}, "a size of 256x0 with an image size of 349524 bytes"},
        {"image count 0", {{kImageCount, 0}}, "an image count of 0 outside 1 to 6"},
        {"image count 6", {{kImageCount, 6}}, "its image data holds 349524 bytes where 6 images of 349524 bytes need 2097144"},
        {"image count 7", {{kImageCount, 7}}, "an image count of 7 outside 1 to 6"},
        {"a huge mip count", {{kMipCount, 1000}}, "a mip count of 1000 above 16"},
        {"more mips than the image holds", {{kMipCount, 16}},
         "an image size of 349524 bytes where its size, format and mip count need 349552"},
        {"an unknown format", {{kFormat, 99}}, "an unknown texture format 99"},
        {"no format", {{kFormat, 0}}, "an unknown texture format 0"},
        {"an image size below its chain", {{kCompleteImageSize, 8}},
         "an image size of 8 bytes where its size, format and mip count need 349524"},
        {"a data size of half the bytes", {{kDataSize, kImageBytes / 2}},
         "its image data holds 174762 bytes where 1 image of 349524 bytes needs 349524"},
        // The read refuses a count past the stream and holds none.
        {"a data size past the bytes", {{kDataSize, 2 * kImageBytes}},
         "its image data holds 0 bytes where 1 image of 349524 bytes needs 349524"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so that damage does not add up.
        std::vector<uint8_t> bytes = live;
        for (const auto& [field, value] : c.changes)
            Put(bytes, field, value);
        // The target starts as a 1 x 1 texture, so the zero size and null data checked below are
        // the work of the read.
        Texture2D* texture = Keep(CreateTestTexture2D(1, 1, kTextureFormatAlpha8, false));
        LogCapture log;
        ReadObjectStream<LinearRead>(*texture, bytes);
        // Counts reports with whatever reason, so a second one with another reason fails here; the
        // next check fixes the full text. The name in it comes from the stream.
        EXPECT_EQ(log.CountContaining("has corrupt stored data"), 1);
        EXPECT_EQ(log.Count(std::string("Texture2D 'Figure' has corrupt stored data (") + c.reason + "); it is left without pixels."), 1);
        EXPECT_EQ(texture->GetTextureData(), nullptr);
        EXPECT_EQ(texture->GetDataWidth(), 0);
        EXPECT_EQ(texture->GetDataHeight(), 0);
    }
}

TEST_F(StoredTexture2DFaultTest, SoundTexturesAndOnesStoredWithoutPixelsReadWithoutAWord)
{
    const std::vector<uint8_t> live = FigureStream();
    Texture2D* figure = Keep(CreateTestTexture2D(1, 1, kTextureFormatAlpha8, false));
    Texture2D* blank = Keep(CreateTestTexture2D(1, 1, kTextureFormatAlpha8, false));
    // Made without a size or pixels, so its stream describes an empty texture, which is no fault.
    Texture2D* neverFilled = static_cast<Texture2D*>(CreateObjectOfClass(Texture2D::kClassID, 0, kMemTexture, kCreateObjectDefault));
    m_Textures.push_back(neverFilled);
    LogCapture log;
    ReadObjectStream<LinearRead>(*figure, live);
    ReadObjectStream<LinearRead>(*blank, WriteObjectStream(*neverFilled));
    EXPECT_TRUE(log.Entries().empty());
    ASSERT_NE(figure->GetTextureData(), nullptr);
    EXPECT_EQ(figure->GetDataWidth(), kSide);
    EXPECT_EQ(blank->GetTextureData(), nullptr);
}

// A cube map reads its faces through the same routine and is named by its own class.
TEST_F(StoredTexture2DFaultTest, ACubemapIsReportedUnderItsOwnClass)
{
    Cubemap* sky = static_cast<Cubemap*>(CreateObjectOfClass(Cubemap::kClassID, 0, kMemTexture, kCreateObjectDefault));
    m_Textures.push_back(sky);
    sky->SetName("Sky");
    // Six faces of 4 x 4 pixels at 4 bytes, without mips: 64 bytes each, 384 in all.
    ASSERT_TRUE(sky->InitTexture(4, 4, kTextureFormatRGBA32, 0, 6, 1, 0));
    std::vector<uint8_t> bytes = WriteObjectStream(*sky);
    // The length, then "Sky" padded from 3 to 4 bytes; the image count is therefore at 8 + 24 =
    // 32.
    const size_t nameBytes = 4 + 4;
    const int32_t oneFace = 1;
    std::memcpy(bytes.data() + nameBytes + 4 * kImageCount, &oneFace, 4);
    LogCapture log;
    // Reads back into the cube map that already holds faces, so the null data below shows they
    // were dropped. Too many bytes are refused just as too few are.
    ReadObjectStream<LinearRead>(*sky, bytes);
    EXPECT_EQ(log.Count("Cubemap 'Sky' has corrupt stored data (its image data holds 384 bytes where 1 image of 64 bytes needs 64); it "
                        "is left without pixels."),
              1);
    EXPECT_EQ(sky->GetTextureData(), nullptr);
}
