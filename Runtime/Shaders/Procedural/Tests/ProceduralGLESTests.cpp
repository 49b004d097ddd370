/*
 * Generates the example package's diffuse output, lets the OpenGL ES device upload it and compares
 * the GL texture's bytes with colours worked out by ExamplePackage::DiffusePixel. The fixture
 * starts the device before the service, because the test reads a placeholder from GL before the
 * first pump. A second generation at the same size checks that the GL name stays while the pixels
 * change.
 */
#include "Runtime/GfxDevice/opengles/RenderSurfaceGLES.h"
#include "Runtime/GfxDevice/opengles/Tests/GLESDeviceTestContext.h"
#include "Runtime/Shaders/Procedural/Tests/ProceduralTestSupport.h"

namespace
{
// Generated outputs uploaded through the OpenGL ES device on Mesa and read back from the GL
// texture, against the nodes computed on their own.
class ProceduralOutputsOnMesa : public GLESDeviceTest, protected ProceduralObjects
{
protected:
    void SetUp() override
    {
        StartDevice(3);
        StartService();
    }
    void TearDown() override
    {
        // The service goes first: StopService pumps outstanding work and destroys the textures
        // while the device is still there.
        StopService();
        GLESDeviceTest::TearDown();
    }
    std::vector<uint8_t> ReadBack(ProceduralTexture* texture)
    {
        const TextureEntryGLES* entry = FindTextureEntryGLES(texture->GetTextureID());
        EXPECT_NE(nullptr, entry);
        return entry != nullptr ? ReadTexturePixels(entry->name, texture->GetDataWidth(), texture->GetDataHeight()) : std::vector<uint8_t>();
    }
};
} // namespace

TEST_F(ProceduralOutputsOnMesa, GeneratedPixelsReachTheDeviceTexture)
{
    ExamplePackage package;
    ProceduralMaterial* material = MakeMaterial(MakeArchive(package), package, 0, kProceduralLoadingGenerate);
    ProceduralTexture* diffuse = TextureOf(material, 0);
    EXPECT_EQ((std::vector<uint8_t>{0x00, 0x00, 0xFF, 0xFF}), ReadTexturePixels(FindTextureEntryGLES(diffuse->GetTextureID())->name, 1, 1))
        << "the placeholder's ARGB32 bytes FF 00 00 FF: opaque blue";
    ASSERT_TRUE(Pump());
    const std::vector<uint8_t> pixels = ReadBack(diffuse);
    // A missing entry gives an empty vector, so the size must hold before the iterator arithmetic
    // below.
    ASSERT_EQ(4u * 2u * 4u, pixels.size());
    // At x = 0 the ramp is 0.125: red is 1 + (0.125 - 1) × 0.5 = 0.5625, byte 143, and green and
    // blue are 0.0625, byte 16.
    const float red[4] = {1, 0, 0, 1};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(ExamplePackage::DiffusePixel(x, 0.5f, red), std::vector<uint8_t>(pixels.begin() + (y * 4 + x) * 4, pixels.begin() + (y * 4 + x) * 4 + 4))
                << x << "," << y;

    // The same size again: the pixels are replaced in the same GL texture.
    const GLuint name = FindTextureEntryGLES(diffuse->GetTextureID())->name;
    const float mix[4] = {0, 0, 0, 0};
    ASSERT_TRUE(material->SetInputByName("mix", mix));
    material->RequestGeneration();
    ASSERT_TRUE(Pump());
    EXPECT_EQ(name, FindTextureEntryGLES(diffuse->GetTextureID())->name);
    const std::vector<uint8_t> tinted = ReadBack(diffuse);
    ASSERT_EQ(32u, tinted.size());
    EXPECT_EQ((std::vector<uint8_t>{255, 0, 0, 255}), std::vector<uint8_t>(tinted.begin(), tinted.begin() + 4)) << "mix 0: the tint";
}
