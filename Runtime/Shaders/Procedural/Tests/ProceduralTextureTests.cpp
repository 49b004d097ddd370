/*
 * Checks what a procedural texture gives the graphics device and what can be read back from it. A
 * texture shows baked pixels or a placeholder when it awakes, and a generated image replaces them
 * later. Most checks read the call log of a recording device, matching calls by name and by
 * fragments of their argument text. The readback test first runs a real generation through the
 * fixture, while the stored form test writes one texture to bytes and reads them into another.
 */
#include "Runtime/Shaders/Procedural/Tests/ProceduralTestSupport.h"
#include "Runtime/Testing/ObjectModel/StoredFormTestSupport.h"

namespace
{
// Keeps the bytes of the last 2D upload as well.
class UploadCapturingDevice : public RecordingGfxDevice
{
public:
    void UploadTexture2D(TextureID texture, int dimension, const uint8_t* data, size_t dataSize, int width, int height, int format, int mipCount,
                         uint32_t uploadFlags, int usageMode, int colorSpace) override
    {
        // Copied during the call, because the caller need not keep its bytes: the baked texture
        // below has an empty buffer once it has awoken.
        lastBytes.assign(data, data + dataSize);
        RecordingGfxDevice::UploadTexture2D(texture, dimension, data, dataSize, width, height, format, mipCount, uploadFlags, usageMode, colorSpace);
    }
    std::vector<uint8_t> lastBytes;
};

std::vector<std::string> CallsNamed(const RecordingGfxDevice& device, const std::string& name)
{
    std::vector<std::string> arguments;
    for (const RecordedGfxCall& call : device.Calls())
    {
        if (call.name == name)
            arguments.push_back(call.arguments);
    }
    return arguments;
}

// Gives every channel of every texel the same value, so 7 makes each texel (7, 7, 7, 7). The
// allocation assumes four bytes a texel and a single level. The caller owns the pixels and has to
// call Free() on the image.
GeneratedImage SolidImage(int width, int height, uint8_t value)
{
    GeneratedImage image;
    image.width = uint16_t(width);
    image.height = uint16_t(height);
    image.mipCount = 1;
    image.pixels = static_cast<uint8_t*>(OnMalloc(size_t(width) * size_t(height) * 4, 16));
    std::fill(image.pixels, image.pixels + size_t(width) * size_t(height) * 4, value);
    return image;
}
} // namespace

TEST_F(ProceduralTest, TexturesShowBakedPixelsOrThePlaceholderUntilGenerated)
{
    UploadCapturingDevice device;
    SetGfxDevice(&device);
    auto* placeholder = Make<ProceduralTexture>();
    placeholder->AwakeAfterLoad(kAwakeCreatedFromCode);
    EXPECT_EQ(kProceduralUploadPlaceholder, placeholder->GetOutputRecord().uploadState);
    EXPECT_EQ((std::vector<uint8_t>{0xFF, 0x00, 0x00, 0xFF}), device.lastBytes);
    ASSERT_EQ(1u, CallsNamed(device, "UploadTexture2D").size());
    // The fragment follows the parameter order of the upload: 4 bytes of data, width 1, height 1,
    // format 5, 1 level, then flags, usage mode and colour space, each 0. The texture ID comes
    // before it and is not compared.
    EXPECT_NE(std::string::npos, CallsNamed(device, "UploadTexture2D")[0].find(", 4, 1, 1, 5, 1, 0, 0, 0")) << "1 × 1 ARGB32, one level";

    auto* baked = Make<ProceduralTexture>();
    // Exactly the 2 × 2 × 4 bytes the parameters call for, each different, so a shifted or
    // reordered upload would show.
    const std::vector<uint8_t> texels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    baked->SetBakedData(texels, TextureParameters{2, 2, 1, kTextureFormatRGBA32});
    baked->AwakeAfterLoad(kAwakeCreatedFromCode);
    EXPECT_EQ(kProceduralUploadBaked, baked->GetOutputRecord().uploadState);
    EXPECT_EQ(texels, device.lastBytes);
    EXPECT_EQ(2, baked->GetDataWidth());
    EXPECT_TRUE(baked->GetBakedData().empty()) << "the device holds them now";

    // Baked parameters the bytes cannot hold are not uploaded: the placeholder shows instead.
    auto* short_ = Make<ProceduralTexture>();
    // 4 × 4 texels of 4 bytes need 64 bytes, and the vector has 16.
    short_->SetBakedData(texels, TextureParameters{4, 4, 1, kTextureFormatRGBA32});
    short_->AwakeAfterLoad(kAwakeCreatedFromCode);
    EXPECT_EQ(kProceduralUploadPlaceholder, short_->GetOutputRecord().uploadState);
    // The device above is about to go out of scope, so the fixture's has to be the current one
    // again.
    SetGfxDevice(&m_Device);
}

TEST_F(ProceduralTest, AnImageOfTheSameSizeAndFormatReplacesThePixelsInPlace)
{
    auto* texture = Make<ProceduralTexture>();
    // Set before awaking, so that the stored format is RGBA32, the layout SolidImage() fills, by
    // the time an image arrives.
    texture->GetOutputRecord().format = 1;
    texture->AwakeAfterLoad(kAwakeCreatedFromCode);
    ASSERT_EQ(kTextureFormatRGBA32, texture->GetOutputRecord().storedFormat);
    struct Step
    {
        int width;
        bool deletes;
        uint32_t uploadFlags;
    };
    // The first step replaces the 1 × 1 placeholder, so the old texture is deleted and the flags
    // are 2. The second finds 4 × 2 already on the device and overwrites it with flags 0. The
    // third changes the width to 8 and starts afresh.
    for (const Step& step : {Step{4, true, 2}, Step{4, false, 0}, Step{8, true, 2}})
    {
        m_Device.ClearCalls();
        GeneratedImage image = SolidImage(step.width, 2, 7);
        texture->UploadGeneratedImage(image);
        // Uploading does not take the pixels over: the image is still the caller's to free.
        image.Free();
        EXPECT_EQ(step.deletes ? 1u : 0u, CallsNamed(m_Device, "DeleteTexture").size()) << step.width;
        const std::vector<std::string> uploads = CallsNamed(m_Device, "UploadTexture2D");
        ASSERT_EQ(1u, uploads.size());
        EXPECT_NE(std::string::npos, uploads[0].find(Format(", %d, 2, 4, 1, %u, ", step.width, step.uploadFlags))) << uploads[0];
        EXPECT_EQ(kProceduralUploadGenerated, texture->GetOutputRecord().uploadState);
    }
    // A mip count of 0 asks for the whole chain of the size: 4 × 4, 2 × 2, 1 × 1.
    GeneratedImage chain;
    chain.width = chain.height = 4;
    // The levels lie back to back at 4 bytes a texel: 16 texels take 64 bytes, 4 take 16 and the
    // last one takes 4.
    chain.pixels = static_cast<uint8_t*>(OnMalloc(64 + 16 + 4, 16));
    // The image is changed by the call, which writes the level count it worked out back into it.
    texture->UploadGeneratedImage(chain);
    EXPECT_EQ(3, chain.mipCount) << "0 becomes the whole chain";
    EXPECT_EQ(3, texture->CountMipmaps());
    chain.Free();
}

TEST_F(ProceduralTest, ReadbackNeedsRawOutputsOfReadableMaterials)
{
    ExamplePackage package;
    ProceduralMaterial* material = MakeMaterial(MakeArchive(package), package, 1, kProceduralLoadingGenerate);
    ASSERT_TRUE(Pump());
    ProceduralTexture* texture = TextureOf(material, 0);
    std::vector<uint8_t> pixels(2 * 2 * 4);
    // The 8 is the length of a row in bytes: 2 texels of 4 bytes.
    ImageReference view(2, 2, 8, kTextureFormatRGBA32, pixels.data());
    ASSERT_TRUE(texture->ExtractImage(view, 0));
    EXPECT_EQ((std::vector<uint8_t>{0, 255, 0, 255}), std::vector<uint8_t>(pixels.begin(), pixels.begin() + 4)) << "the uniform green";
    // Another size or format goes through a temporary image of the baked size.
    std::vector<uint8_t> larger(4 * 4 * 4);
    ImageReference scaled(4, 4, 16, kTextureFormatRGBA32, larger.data());
    EXPECT_TRUE(texture->ExtractImage(scaled, 0));
    // Index 61 is the green byte of the last texel, which starts at 60, so the scaled image
    // reached the end of the buffer.
    EXPECT_EQ(255, larger[4 * 4 * 4 - 3]);

    struct Row
    {
        int32_t format;
        uint32_t materialFlags;
        const char* warning;
    };
    // Each row breaks one condition and keeps the other, so each warning is tested by itself:
    // format 0 on a readable material, then format 1 on one without the flag.
    const Row rows[] = {
        {0, kProceduralFlagReadable, "Substance PlainMaterial should be set to RAW in order to use GetPixels32 on its texture outputs."},
        {1, 0, "The isReadable property of Substance PlainMaterial should be set to true in order to use GetPixels32 on its texture outputs."},
    };
    for (const Row& row : rows)
    {
        // Both conditions are looked up at each call, so changing them on a texture that is
        // already generated is enough to refuse it.
        texture->GetOutputRecord().format = row.format;
        material->GetData().flags = row.materialFlags;
        LogCapture log;
        EXPECT_FALSE(texture->ExtractImage(view, 0));
        EXPECT_EQ(1, log.Count(row.warning)) << row.warning;
        EXPECT_EQ(1, log.Count("Texture data not accessible."));
    }
}

TEST_F(ProceduralTest, TextureStoredFormReplacesUnknownOutputFormats)
{
    auto* texture = Make<ProceduralTexture>();
    ProceduralOutputRecord& record = texture->GetOutputRecord();
    // The high half is the package UID and the low half the current UID, so this reads back as 7
    // and 9. The alpha source below is packed the same way, as 3 and 5.
    record.SetTextureUID(uint64_t(7) << 32 | 9);
    record.SetAlphaSourceUID(uint64_t(3) << 32 | 5);
    record.type = 2;
    record.alphaSource = 4;
    record.alphaSourceIsInverted = 1;
    record.mipmaps = 3;
    record.format = 7;
    texture->SetBakedData({1, 2, 3, 4}, TextureParameters{1, 1, 1, kTextureFormatRGBA32});
    const std::vector<uint8_t> bytes = WriteObjectStream(*texture);
    // Writing changes the source object too, since the same transfer that stores the format also
    // corrects it.
    EXPECT_EQ(0, record.format) << "a format above 3 reads as 0 after every transfer";
    auto* read = Make<ProceduralTexture>();
    ReadObjectStream<LinearRead>(*read, bytes);
    read->AwakeAfterLoadThreaded();
    const ProceduralOutputRecord& stored = read->GetOutputRecord();
    EXPECT_EQ(0, stored.format);
    EXPECT_EQ(33, stored.storedFormat) << "format 0 is PVRTC RGBA 4 bpp";
    EXPECT_EQ(9u, stored.currentUID);
    EXPECT_EQ(7u, stored.packageUID);
    EXPECT_EQ(5u, stored.currentAlphaUID);
    EXPECT_EQ(3u, stored.packageAlphaUID);
    EXPECT_EQ(4, stored.alphaSource);
    EXPECT_EQ(1, stored.alphaSourceIsInverted);
    EXPECT_EQ(3, stored.mipmaps);
    EXPECT_EQ((std::vector<uint8_t>{1, 2, 3, 4}), read->GetBakedData());
    EXPECT_EQ(1, read->GetBakedParameters().width);

    // From here to the end of the test, Format means this struct and no longer the text formatting
    // function used further up.
    struct Format
    {
        int32_t output;
        int32_t stored;
    };
    for (const Format& row : {Format{0, 33}, Format{1, 4}, Format{2, 32}, Format{3, 4}})
        EXPECT_EQ(row.stored, ProceduralOutputFormatToTextureFormat(row.output)) << row.output;
}
