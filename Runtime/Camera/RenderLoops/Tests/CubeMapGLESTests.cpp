/*
 * Runs the cube map blend and the copy-and-blur chain with the real built-in shaders and compares
 * the pixels read back with colours worked out by hand. The fixture loads the shaders, registers
 * them by name in a script mapper and keeps every object it creates for TearDown. A test builds
 * cubes of one even colour with MakeCube, calls the function under test, then passes single faces
 * from ReadFace to ExpectEveryPixel. MakeCube and ReadFace both change the active render texture
 * and leave it changed.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Camera/RenderLoops/CubeMapRendering.h"
#include "Runtime/Camera/RenderLoops/Tests/BuiltinShaderFiles.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/GfxDevice/opengles/Tests/DrawGLESTestContext.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Core/Pipeform/PipeformParser.h"

namespace
{
const char* const kCubeAcceptedFragments[] = {"gles"};
// Five mip levels: 16, 8, 4, 2 and 1 pixels wide.
constexpr int kCubeSize = 16;

// The built-in cube shaders in the script mapper, and cube render textures with mip maps whose
// faces are cleared to one colour each, on Mesa's OpenGL ES 3.
class CubeMapsOnMesa : public GLESDrawTest
{
protected:
    void SetUp() override
    {
        StartDrawing(3, kCubeSize);
        // Set before the shaders below are parsed, and undone in TearDown because the setting is
        // not tied to this fixture.
        Pipeform::SetAcceptedGLESProgramFragments(kCubeAcceptedFragments, 1);
        m_Mapper = Keep(static_cast<ScriptMapper*>(CreateObjectOfClass(ScriptMapper::kClassID, 0, kMemBaseObject, kCreateObjectDefault)));
        SetManagerInSlot(kScriptMapperSlot, m_Mapper);
        std::vector<std::pair<int32_t, std::string>> mapped;
        for (const auto& [file, name] : {std::pair<const char*, const char*>{"Internal-CubeBlend.shader", "Hidden/CubeBlend"},
                                         {"Internal-CubeCopy.shader", "Hidden/CubeCopy"},
                                         {"Internal-CubeBlur.shader", "Hidden/CubeBlur"}})
        {
            Shader* shader = Keep(static_cast<Shader*>(CreateObjectOfClass(Shader::kClassID, 0, kMemShader, kCreateObjectDefault)));
            shader->SetTextAndParse(ReadBuiltinShaderFile(file));
            EXPECT_TRUE(shader->IsSupported()) << name;
            mapped.push_back({shader->GetInstanceID(), name});
        }
        // The names are what the cube functions' shaders are looked up by, so they must match the
        // pairs above exactly.
        m_Mapper->GetShaders().Assign(mapped);
    }
    void TearDown() override
    {
        // Teardown goes from users to used: the active target is dropped before its texture, the
        // cube materials before their shaders, and the manager slot is cleared before the mapper
        // is destroyed.
        RenderTexture::SetActive(nullptr);
        DestroyCubeMapMaterials();
        SetManagerInSlot(kScriptMapperSlot, nullptr);
        // Newest first, so the mapper, kept before everything else, is destroyed last.
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DestroyObject(*it);
        m_Objects.clear();
        Pipeform::SetAcceptedGLESProgramFragments(nullptr, 0);
        GLESDrawTest::TearDown();
    }
    // Returns its argument so that a creation call can be wrapped in place.
    template<class T>
    T* Keep(T* object)
    {
        m_Objects.push_back(object);
        return object;
    }
    RenderTexture* MakeCube(const ColorRGBAf& color)
    {
        auto* cube = Keep(static_cast<RenderTexture*>(CreateObjectOfClass(kClassRenderTexture, 0, kMemBaseObject, kCreateObjectDefault)));
        cube->SetWidth(kCubeSize);
        cube->SetHeight(kCubeSize);
        cube->SetDimension(kTexDimCube);
        cube->SetMipMap(true);
        EXPECT_TRUE(cube->Create());
        // Six faces of five levels make 30 clears. The inner loop ends when the shifted size
        // reaches 0, after the 1 x 1 level.
        for (int face = 0; face < 6; ++face)
            for (int level = 0; (kCubeSize >> level) > 0; ++level)
            {
                RenderTexture::SetActive(cube, level, face, 0);
                m_Device->Clear(1, color, 1.0f, 0);
            }
        return cube;
    }
    std::vector<uint8_t> ReadFace(RenderTexture* cube, int face, int level)
    {
        // Pixels are read from the active target, so the wanted face and level are bound first.
        RenderTexture::SetActive(cube, level, face, 0);
        const int size = kCubeSize >> level;
        // Four bytes per pixel: level 2 is 4 x 4 and takes 64 bytes.
        std::vector<uint8_t> pixels(size_t(size) * size_t(size) * 4);
        m_Device->ReadPixelsRGBA32(0, 0, size, size, pixels.data());
        return pixels;
    }

    ScriptMapper* m_Mapper = nullptr;
    std::vector<Object*> m_Objects;
};

void ExpectEveryPixel(const std::vector<uint8_t>& pixels, int r, int g, int b)
{
    int wrong = 0;
    // Steps over whole RGBA pixels and allows each colour channel to be off by 2 for rounding.
    // Alpha is not compared.
    for (size_t i = 0; i < pixels.size(); i += 4)
        wrong += std::abs(pixels[i] - r) > 2 || std::abs(pixels[i + 1] - g) > 2 || std::abs(pixels[i + 2] - b) > 2;
    EXPECT_EQ(wrong, 0) << "first pixel " << int(pixels[0]) << " " << int(pixels[1]) << " " << int(pixels[2]);
}
} // namespace

TEST_F(CubeMapsOnMesa, BlendingTwoCubesMixesEveryFaceAndLevel)
{
    RenderTexture* red = MakeCube(ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f));
    RenderTexture* blue = MakeCube(ColorRGBAf(0.0f, 0.0f, 1.0f, 1.0f));
    // Starts out green, a colour neither source contains, so a checked face that was never drawn
    // would fail.
    RenderTexture* mixed = MakeCube(ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f));
    ASSERT_TRUE(BlendCubemap(red, blue, mixed, 0.25f));
    for (int face = 0; face < 6; ++face)
    {
        SCOPED_TRACE(face);
        // A factor of 0.25 keeps three quarters of the first cube: 0.75 * 255 = 191.25 gives red
        // 191, and 0.25 * 255 = 63.75 gives blue 64.
        ExpectEveryPixel(ReadFace(mixed, face, 0), 191, 0, 64);
        ExpectEveryPixel(ReadFace(mixed, face, 2), 191, 0, 64);
    }
}

TEST_F(CubeMapsOnMesa, CopyingWithABlurredChainKeepsAnEvenCubeEven)
{
    RenderTexture* source = MakeCube(ColorRGBAf(0.5f, 0.25f, 1.0f, 1.0f));
    RenderTexture* work = MakeCube(ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f));
    // Level 1 and below are drawn from the level above: an even colour stays that colour.
    for (int face = 0; face < 6; ++face)
        for (int level = 1; (kCubeSize >> level) > 0; ++level)
        {
            // The lower levels are painted red first, so the source colour can only show up there
            // if the chain really redrew them from level 0.
            RenderTexture::SetActive(source, level, face, 0);
            m_Device->Clear(1, ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0);
        }
    // The mask 63 has the lowest six bits set, one for each face. A negative result would mean
    // that the chain could not be drawn.
    EXPECT_GE(CopyOrBlurCubemap(source, work, true, 63, 1, -1, true), 0);
    for (int face = 0; face < 6; ++face)
    {
        SCOPED_TRACE(face);
        // The colour of level 0 in bytes: 0.5 gives 128, 0.25 gives 64 and 1.0 gives 255. Leftover
        // red would miss in all three channels but the first would not be the only sign, as green
        // and blue would read 0.
        ExpectEveryPixel(ReadFace(source, face, 1), 128, 64, 255);
    }
}
