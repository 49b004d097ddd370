/*
 * Checks sample shaders by drawing with them on a real OpenGL ES device and comparing pixels read
 * back from the target. Each test starts the engine, device and shaders inside the statement of an
 * EXPECT_EXIT, so the parent process sees just an exit code. That child has to end in
 * EndShaderChild, which turns the assertion failures recorded there into the code. The fixtures
 * build on one another: the lit-cube fixture supplies the drawing base, the image-effect fixture
 * adds a compile sweep, and the scatter-bokeh fixture adds a pass that appends to a GPU buffer and
 * one that draws from it.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>
#include "Runtime/Player/Executable/PlayerComposition.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Math/Vector4.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/GfxDevice/Core/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/opengles/ComputeGLES.h"
#include "Runtime/GfxDevice/opengles/Tests/DrawGLESTestContext.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/VertexFormat.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Samples/SampleApp/SampleAssets.h"
#include "Samples/SampleApp/SampleScene.h"
#include "Samples/SampleApp/SampleShaderTexts.h"
#include "Runtime/Shaders/Materials/Pipeform/ParsedShader.h"
#include "Runtime/Player/Loop/PlayerStartup.h"
#include "Runtime/Serialization/Persistence/PersistentManager/PersistentManager.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Shaders/Core/Pipeform/PipeformParser.h"

// The sample data's lit shader on Mesa, without the render loops: the cube's -Z face drawn by
// each pass with the light inputs set by hand shows the checker times the light's N.L (and the
// ambient colour in the base pass). The engine starts in a child process of its own.
namespace
{
// Ends the death-test child with 0 when no assertion has failed so far and with 1 otherwise. The
// parent doesn't see assertions recorded in the child, so a child that left with 0 regardless
// would hide them. A fatal assertion inside a helper returns from that helper alone, so this call
// is still reached and reports it.
[[noreturn]] void EndShaderChild()
{
    if (testing::Test::HasFailure())
    {
        // The result of the running test holds what was recorded in this process. It is printed by
        // hand because leaving through _Exit skips the summary that the test runner would
        // otherwise write.
        const testing::TestResult* result = testing::UnitTest::GetInstance()->current_test_info()->result();
        for (int i = 0; i < result->total_part_count(); ++i)
        {
            const testing::TestPartResult& part = result->GetTestPartResult(i);
            if (part.failed())
                std::fprintf(stderr, "%s:%d: %s\n", part.file_name(), part.line_number(), part.summary());
        }
        // _Exit runs no static destructors or atexit handlers, so the exit code cannot be changed
        // by the teardown of an engine that is still up.
        std::_Exit(1);
    }
    std::_Exit(0);
}

// Writes a builtin shader vector straight into the device's parameter values, taking the place of
// the light setup of a render loop. The value stays for later draws until it is written again, so
// each part of a test sets all the inputs it depends on.
void SetBuiltinVector(GfxDevice& device, const char* name, const Vector4f& value)
{
    int id = -1;
    // An unknown name returns here, before the id of -1 could be used as an index.
    ASSERT_TRUE(FindBuiltinVector(name, &id)) << name;
    device.GetBuiltinParamValues().GetVector(id) = value;
}

// The int parameter is the shell API level handed to StartDrawing. The camera set in DrawCubePass
// and the arithmetic in TargetPixelOfFacePoint describe the same view, so a change to one needs
// the same change in the other.
class SampleShaderOnMesa : public GLESDrawTest, public testing::WithParamInterface<int>
{
protected:
    static constexpr int kTargetSize = 64;

    // The face's texture point (s, t) in the target, as the cube mesh lays the checker on the -Z
    // face (u = (0, -1, 0), v = (-1, 0, 0)) and the camera below sees it from (0, 0, -3).
    static void TargetPixelOfFacePoint(float s, float t, int& x, int& y)
    {
        // The two axes are crossed and mirrored: t runs along -X and s along -Y, each mapping 0..1
        // onto 0.5..-0.5. For the middle of cell (4, 3), s = 0.5625 and t = 0.4375 give worldX =
        // 0.0625 and worldY = -0.0625.
        const float worldX = -(2.0f * t - 1.0f) * 0.5f;
        const float worldY = -(2.0f * s - 1.0f) * 0.5f;
        // The face lies at z = -0.5 and the camera at z = -3, which leaves 2.5 between them.
        const float depth = 2.5f;
        // Half of the 60 degree field of view that DrawCubePass gives its projection.
        const float tanHalf = std::tan(30.0f * 3.14159265f / 180.0f);
        // At this depth half the view is 2.5 * 0.577 = 1.443 wide, so worldX = 0.0625 becomes
        // (0.0433 + 1) * 32 = 33.4, pixel 33, and worldY = -0.0625 lands on pixel 30. A checker
        // cell is about 2.8 pixels wide, which leaves little room around its middle for an error
        // in the camera.
        x = int(std::floor((worldX / (depth * tanHalf) + 1.0f) * 0.5f * kTargetSize));
        y = int(std::floor((worldY / (depth * tanHalf) + 1.0f) * 0.5f * kTargetSize));
    }

    // Draws the cube's passes with a camera at (0, 0, -3) looking along +Z (the engine's
    // left-handed camera: its view matrix flips Z into the device's space).
    void DrawCubePass(Orlen::Material& material, Mesh& mesh, int pass)
    {
        Matrix4x4f view;
        view.SetIdentity();
        // Together with the translation below, a point's view depth becomes -z - 3. The face at z
        // = -0.5 comes out at -2.5, in front of a camera that looks along -Z in view space.
        view.Get(2, 2) = -1.0f;
        view.Get(2, 3) = -3.0f;
        Matrix4x4f projection;
        projection.SetPerspective(60.0f, 1.0f, 0.3f, 10.0f);
        m_Device->SetViewMatrix(view);
        m_Device->SetProjectionMatrix(projection);
        m_Device->SetWorldMatrix(Matrix4x4f::identity);
        // SetPass makes the pass current and tells which vertex channels it reads. The mask of
        // those channels then selects the mesh streams, so it has to come before GetDrawBuffers,
        // and the same bindings go to the draw call.
        const ChannelBindingMap* channels = material.SetPass(pass);
        ASSERT_NE(channels, nullptr);
        MeshBuffers buffers;
        ASSERT_TRUE(mesh.GetDrawBuffers(buffers, channels->GetChannelMask(), nullptr, 0));
        const DrawBuffersRange range = mesh.GetSubMeshDrawRange(0, false);
        m_Device->DrawBuffers(buffers.indexBuffer, buffers.vertexStreams, int(buffers.vertexStreamCount), &range, 1, buffers.vertexDecl, channels);
    }

    // The light and dark cell next to the face's middle: (3, 3) is light, (4, 3) dark.
    void ExpectCells(float factor, const char* what)
    {
        // Reads the target once and then looks up four pixels in it. The expected value is the
        // cell's own colour times the factor, with 3 of 255 levels allowed for rounding, so the
        // factor has to include all light that reaches the face.
        const std::vector<uint8_t> pixels = ReadTarget();
        struct Cell
        {
            int i;
            int j;
            const unsigned char* color;
        };
        for (const Cell& cell : {Cell{3, 3, SampleScene::kCheckerLight}, Cell{4, 3, SampleScene::kCheckerDark},
                                 Cell{3, 4, SampleScene::kCheckerDark}, Cell{4, 4, SampleScene::kCheckerLight}})
        {
            int x = 0;
            int y = 0;
            // Adding 0.5 before dividing by the 8 cells per side picks the middle of the cell,
            // away from the edges where neighbouring colours meet. Cell (3, 3) gives s = t =
            // 0.4375 and pixel (33, 33).
            TargetPixelOfFacePoint((float(cell.i) + 0.5f) / 8.0f, (float(cell.j) + 0.5f) / 8.0f, x, y);
            const std::vector<uint8_t> pixel = PixelAt(pixels, kTargetSize, x, y);
            // Red, green and blue are compared; alpha is left out.
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(pixel[c], float(cell.color[c]) * factor, 3.0f)
                    << what << ": cell " << cell.i << "," << cell.j << " channel " << c;
        }
    }
};
} // namespace

// The face's normal is (0, 0, -1). Head on, N.L is 1, and light 0.5 plus ambient 2 * 0.1 gives
// 0.7. The turned light has a dot product of 0.5 and no ambient, giving 0.5. Pass 1 adds 0.4 twice
// for 0.8, which also needs the second draw to pass the depth test at equal depth. Its ambient
// input is deliberately non-zero: a pass that used it would come out brighter than 0.8.
TEST_P(SampleShaderOnMesa, EachPassShowsTheCheckerTimesTheLightsNDotL)
{
    // The threadsafe style runs the test binary again for the child instead of continuing from a
    // fork, so the engine starts in a fresh process. It must be set before EXPECT_EXIT, which
    // reads it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The shader is made once StartDrawing has brought up the device and the device's program
    // fragments are accepted. The target is cleared before each part, since the additive pass
    // would otherwise build on the previous picture. The empty pattern matches whatever the child
    // printed, so the exit code alone decides.
    EXPECT_EXIT(
        {
            PlayerInitRuntime();
            ComposePlayer(PlayerSeamStage::kRuntime, PlayerCompositionContext{kPlayerStartBatchMode});
            InitPersistentManager();
            InitializeEngine();
            StartDrawing(GetParam(), kTargetSize);
            Pipeform::AcceptDeviceGLESProgramFragments();
            Shader* shader = MakeSampleShader("SampleLitTextured.shader");
            ASSERT_NE(shader, nullptr);
            ASSERT_TRUE(shader->IsSupported());
            Texture2D* texture = MakeSampleCheckerTexture();
            texture->Apply(false, false);
            Mesh* mesh = MakeSampleCubeMesh();
            mesh->UploadChangedGeometry();
            Orlen::Material* material = Orlen::Material::CreateMaterial(shader, 0);
            material->SetTexture(FastPropertyName::Init("_MainTex"), texture);

            // Base pass: a directional light straight at the face, half white, over an ambient
            // of 0.2 (the device's legacy ambient holds half of it).
            m_Device->Clear(7, ColorRGBAf{0.0f, 0.0f, 0.0f, 1.0f}, 1.0f, 0);
            SetBuiltinVector(*m_Device, "_WorldSpaceLightPos0", Vector4f(0.0f, 0.0f, -1.0f, 0.0f));
            SetBuiltinVector(*m_Device, "_LightColor0", Vector4f(0.5f, 0.5f, 0.5f, 1.0f));
            SetBuiltinVector(*m_Device, "glstate_lightmodel_ambient", Vector4f(0.1f, 0.1f, 0.1f, 0.5f));
            DrawCubePass(*material, *mesh, 0);
            ExpectCells(0.7f, "base pass");
            // Turned by 60 degrees the light gives half of its colour.
            m_Device->Clear(7, ColorRGBAf{0.0f, 0.0f, 0.0f, 1.0f}, 1.0f, 0);
            SetBuiltinVector(*m_Device, "_WorldSpaceLightPos0", Vector4f(0.0f, 0.8660254f, -0.5f, 0.0f));
            SetBuiltinVector(*m_Device, "_LightColor0", Vector4f(1.0f, 1.0f, 1.0f, 1.0f));
            SetBuiltinVector(*m_Device, "glstate_lightmodel_ambient", Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
            DrawCubePass(*material, *mesh, 0);
            ExpectCells(0.5f, "base pass, light at 60 degrees");
            // The additive pass: a point light far in front of the face (its w is 1), no ambient,
            // added to what is there.
            m_Device->Clear(7, ColorRGBAf{0.0f, 0.0f, 0.0f, 1.0f}, 1.0f, 0);
            SetBuiltinVector(*m_Device, "_WorldSpaceLightPos0", Vector4f(0.0f, 0.0f, -1000.0f, 1.0f));
            SetBuiltinVector(*m_Device, "_LightColor0", Vector4f(0.4f, 0.4f, 0.4f, 1.0f));
            SetBuiltinVector(*m_Device, "glstate_lightmodel_ambient", Vector4f(0.5f, 0.5f, 0.5f, 1.0f));
            DrawCubePass(*material, *mesh, 1);
            DrawCubePass(*material, *mesh, 1);
            ExpectCells(0.8f, "additive pass twice");

            DestroyObject(material);
            DestroyObject(mesh);
            DestroyObject(texture);
            DestroyObject(shader);
            EndShaderChild();
        },
        testing::ExitedWithCode(0), "");
}

// Every image-effect shader of the sample data compiles on Mesa with the passes its effect uses:
// on the shell's OpenGL ES 3.1 all of them, on OpenGL ES 3.0 all but the compute devices' own.
class ImageEffectShadersOnMesa : public SampleShaderOnMesa
{
protected:
    // Takes the level as an argument rather than calling GetParam, which leaves the choice of
    // parameter to the derived fixture.
    void CompileEveryImageEffectShader(int shellAPI);
};

// The shaders only a compute-capable device (OpenGL ES 3.1) runs, by file and by name; on other
// devices their only sub-shader goes and they do not load.
const std::pair<const char*, const char*> kComputeOnlyImageEffectShaders[] = {
    {"ImageEffect-DofScatterBokeh.shader", "Hidden/ImageEffects/DofScatterBokeh"}};

// Every image-effect shader by name, with its pass count.
const std::pair<const char*, size_t> kImageEffectShaderPasses[] = {
    {"Hidden/ImageEffects/Accumulation", 1},          {"Hidden/ImageEffects/AddBlend", 1},
    {"Hidden/ImageEffects/BloomBlurAndFlares", 5},    {"Hidden/ImageEffects/BloomComposite", 11},
    {"Hidden/ImageEffects/BloomOptimized", 6},        {"Hidden/ImageEffects/BlurOptimized", 5},
    {"Hidden/ImageEffects/BrightMix", 1},             {"Hidden/ImageEffects/BrightPass", 2},
    {"Hidden/ImageEffects/CameraMotionBlur", 8},      {"Hidden/ImageEffects/CameraMotionBlurTiled", 3},
    {"Hidden/ImageEffects/ChromaticAberration", 3},   {"Hidden/ImageEffects/ConeTap", 1},
    {"Hidden/ImageEffects/ContrastStretchApply", 1},  {"Hidden/ImageEffects/CreaseApply", 1},
    {"Hidden/ImageEffects/CreaseDepth", 1},           {"Hidden/ImageEffects/CurvesDepth", 1},
    {"Hidden/ImageEffects/CurvesSimple", 1},          {"Hidden/ImageEffects/DepthOfField", 22},
    {"Hidden/ImageEffects/DofBlur", 5},               {"Hidden/ImageEffects/DofBokeh", 1},
    {"Hidden/ImageEffects/DofFocus", 12},             {"Hidden/ImageEffects/DofScatterBokeh", 3},
    {"Hidden/ImageEffects/EdgeBlend", 1},
    {"Hidden/ImageEffects/EdgeDetect", 5},            {"Hidden/ImageEffects/Fisheye", 1},
    {"Hidden/ImageEffects/GlobalFog", 3},             {"Hidden/ImageEffects/Grayscale", 1},
    {"Hidden/ImageEffects/LensGhosts", 1},            {"Hidden/ImageEffects/LookupVolume", 2},
    {"Hidden/ImageEffects/Luminance", 1},             {"Hidden/ImageEffects/LuminanceAdapt", 1},
    {"Hidden/ImageEffects/LuminanceReduce", 1},       {"Hidden/ImageEffects/MotionClearVelocity", 1},
    {"Hidden/ImageEffects/NoiseAndGrain", 3},         {"Hidden/ImageEffects/NoiseAndGrainCompute", 5},
    {"Hidden/ImageEffects/NoiseAndScratchesRGB", 1},  {"Hidden/ImageEffects/NoiseAndScratchesYUV", 1},
    {"Hidden/ImageEffects/Obscurance", 5},            {"Hidden/ImageEffects/Occlusion", 5},
    {"Hidden/ImageEffects/RampMap", 1},               {"Hidden/ImageEffects/ScreenOverlay", 5},
    {"Hidden/ImageEffects/SelectiveColor", 1},        {"Hidden/ImageEffects/SeparableBlur", 1},
    {"Hidden/ImageEffects/Sepia", 1},                 {"Hidden/ImageEffects/SolidBlack", 1},
    {"Hidden/ImageEffects/Streak", 4},                {"Hidden/ImageEffects/SunShafts", 5},
    {"Hidden/ImageEffects/TiltShift", 7},             {"Hidden/ImageEffects/Tonemapping", 11},
    {"Hidden/ImageEffects/Twirl", 1},                 {"Hidden/ImageEffects/UnsharpMask", 1},
    {"Hidden/ImageEffects/Vignette", 1},              {"Hidden/ImageEffects/Vignetting", 1},
    {"Hidden/ImageEffects/Vortex", 1}};

// Loads each image-effect shader text, gathers its name and pass count, and compares the whole
// list with the table above. Compute-only shaders must fail to load below level 4 and are then
// taken out of the expected list too.
void ImageEffectShadersOnMesa::CompileEveryImageEffectShader(int shellAPI)
{
    PlayerInitRuntime();
    ComposePlayer(PlayerSeamStage::kRuntime, PlayerCompositionContext{kPlayerStartBatchMode});
    InitPersistentManager();
    InitializeEngine();
    StartDrawing(shellAPI, kTargetSize);
    Pipeform::AcceptDeviceGLESProgramFragments();
    std::vector<std::pair<std::string, size_t>> found;
    // The name list ends with a null pointer.
    for (const char* const* file = FindSampleShaderTextNames; *file != nullptr; ++file)
    {
        // Searching backwards from position 0 can match at the start alone, so this is a prefix
        // test.
        if (std::string(*file).rfind("ImageEffect-", 0) != 0)
            continue;
        // Files are matched here by the first half of the pair. The expected list further down
        // holds shader names and is matched by the second half.
        const bool computeOnly = std::any_of(std::begin(kComputeOnlyImageEffectShaders), std::end(kComputeOnlyImageEffectShaders),
                                             [&](const auto& entry) { return std::string(*file) == entry.first; });
        Shader* shader = MakeSampleShader(*file);
        if (computeOnly && shellAPI < 4)
        {
            EXPECT_EQ(shader, nullptr) << *file;
            continue;
        }
        // A shader that fails to load ends the sweep here, as the lines below dereference it. An
        // unsupported one is recorded and the sweep goes on.
        ASSERT_NE(shader, nullptr) << *file;
        EXPECT_TRUE(shader->IsSupported()) << *file;
        // Name and count are stored by value, so the entry outlives the shader destroyed next.
        // Passes are counted in the first sub-shader that is left after loading.
        found.push_back({shader->GetName(), shader->GetParsedShader()->subShaders[0]->passes.size()});
        DestroyObject(shader);
    }
    // The table is compared as written, without being sorted, so its entries must stay in byte
    // order of their names. A new shader appended at the end of the table would fail the
    // comparison even with the right pass count.
    std::sort(found.begin(), found.end());
    std::vector<std::pair<std::string, size_t>> expected(std::begin(kImageEffectShaderPasses), std::end(kImageEffectShaderPasses));
    if (shellAPI < 4)
        expected.erase(std::remove_if(expected.begin(), expected.end(),
                                      [](const auto& entry) {
                                          return std::any_of(std::begin(kComputeOnlyImageEffectShaders), std::end(kComputeOnlyImageEffectShaders),
                                                             [&](const auto& computeOnly) { return entry.first == computeOnly.second; });
                                      }),
                       expected.end());
    // One comparison covers a missing shader, an unlisted or duplicate one, a changed name and a
    // changed pass count.
    EXPECT_EQ(found, expected);
}

// The shell API is the fixture's own parameter.
class ImageEffectShadersAtShellAPI : public ImageEffectShadersOnMesa
{
};

// Runs the sweep once per level; the loading rules for compute-only shaders differ between the
// two.
TEST_P(ImageEffectShadersAtShellAPI, EveryOneCompilesWithItsPasses)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            CompileEveryImageEffectShader(GetParam());
            EndShaderChild();
        },
        testing::ExitedWithCode(0), "");
}

// Level 4 is the OpenGL ES 3.1 shell and level 3 the 3.0 one; the names keep the two apart in the
// test's output.
INSTANTIATE_TEST_SUITE_P(ShellAPIs, ImageEffectShadersAtShellAPI, testing::Values(4, 3),
                         [](const testing::TestParamInfo<int>& info) { return info.param == 4 ? "GLES31" : "GLES3"; });

// The scatter depth of field's bokeh shader on the shell's OpenGL ES 3.1: its pass 0 appends one
// point for the bright defocused pixel of the spawn grid (and none for a dim one, an in-focus one,
// or one off the grid), and pass 2 draws that point as a sprite around the pixel it came from.
class ScatterBokehOnMesa : public ImageEffectShadersOnMesa
{
protected:
    // The scatter test draws to a target of this size, not to the inherited kTargetSize. Source
    // and target share it, so a source pixel and its copy have the same coordinates.
    static constexpr int kSize = 32;
    // One element of the append buffer as the shader writes it: seven floats, 28 bytes with no
    // padding. Its size is the buffer's stride, so the order and number of fields must agree with
    // the shader's own structure.
    struct Point
    {
        float x, y, r, g, b, size, energy;
    };
    // A full-target quad through the pass; texture coordinates follow the target's pixels.
    void DrawFullTargetPass(Orlen::Material& material, int pass)
    {
        Matrix4x4f ortho;
        // Maps 0..1 in x and y onto the whole target, so the corner values below serve as both
        // position and texture coordinate. The depth range leaves room for the vertices' z of 0.1.
        ortho.SetOrtho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 100.0f);
        m_Device->SetProjectionMatrix(ortho);
        m_Device->SetViewMatrix(Matrix4x4f::identity);
        m_Device->SetWorldMatrix(Matrix4x4f::identity);
        const ChannelBindingMap* channels = material.SetPass(pass);
        ASSERT_NE(channels, nullptr);
        m_Device->ImmediateBegin(kPrimitiveQuads, channels);
        for (const auto& [u, v] : {std::pair{0.0f, 0.0f}, std::pair{1.0f, 0.0f}, std::pair{1.0f, 1.0f}, std::pair{0.0f, 1.0f}})
        {
            // The coordinate is given before the vertex it belongs to.
            m_Device->ImmediateTexCoord(0, u, v, 0.0f);
            m_Device->ImmediateVertex(u, v, 0.1f);
        }
        m_Device->ImmediateEnd();
    }
    void AppendAndDrawOnePoint();
};

// Follows one point through the GPU: pass 0 appends it, its count is copied into the draw
// arguments, and pass 2 is drawn from those arguments. The buffer is read back in between, so a
// wrong append shows up separately from a wrong sprite.
void ScatterBokehOnMesa::AppendAndDrawOnePoint()
{
    PlayerInitRuntime();
    ComposePlayer(PlayerSeamStage::kRuntime, PlayerCompositionContext{kPlayerStartBatchMode});
    InitPersistentManager();
    InitializeEngine();
    StartDrawing(4, kSize);
    // Both passes depend on compute buffers, so there is nothing to test on a device without them.
    ASSERT_TRUE(gGraphicsCaps.hasComputeShaders);
    Pipeform::AcceptDeviceGLESProgramFragments();
    Shader* shader = MakeSampleShader("ImageEffect-DofScatterBokeh.shader");
    ASSERT_NE(shader, nullptr);
    ASSERT_TRUE(shader->IsSupported());

    // Black, out of focus (alpha 1); at grid cell (9, 21) a white pixel, at (12, 21) a dim
    // one, at (15, 21) a white one in focus, at (10, 9) a white one off the grid.
    auto* source = static_cast<Texture2D*>(CreateObjectOfClass(Texture2D::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    source->Reset();
    source->InitTexture(kSize, kSize, kTextureFormatRGBA32, 0, 1, -1, 0);
    std::vector<ColorRGBA32> pixels(size_t(kSize) * kSize, ColorRGBA32(0, 0, 0, 255));
    // Rows come first: (9, 21) is element 21 * 32 + 9 = 681. The three pixels meant to be on the
    // grid have x and y divisible by 3.
    pixels[21 * kSize + 9] = ColorRGBA32(255, 255, 255, 255);
    // 40 / 255 is about 0.16, below the threshold of 0.3 set further down.
    pixels[21 * kSize + 12] = ColorRGBA32(40, 40, 40, 255);
    // As bright as the first pixel; the alpha of 0 alone has to keep it from spawning a point.
    pixels[21 * kSize + 15] = ColorRGBA32(255, 255, 255, 0);
    // Bright and out of focus, but x = 10 is not a multiple of 3.
    pixels[9 * kSize + 10] = ColorRGBA32(255, 255, 255, 255);
    source->SetAllPixels32(0, pixels.data(), int(pixels.size()));
    source->SetFilterMode(0);
    source->Apply(false, false);
    Orlen::Material* material = Orlen::Material::CreateMaterial(shader, 0);
    material->SetTexture(FastPropertyName::Init("_MainTex"), source);
    // Scale 1.2, strength 1, threshold 0.3, blur width 4; one point per 3 x 3 cells.
    material->SetColor(FastPropertyName::Init("_BokehParams"), ColorRGBAf(1.2f, 1.0f, 0.3f, 4.0f));
    material->SetFloat(FastPropertyName::Init("_SpawnRate"), 0.1f);
    material->SetColor(FastPropertyName::Init("_ScreenStep"), ColorRGBAf(1.0f / kSize, 1.0f / kSize, 4.0f, 0.0f));

    const ComputeBufferID points = m_Device->CreateComputeBufferID();
    m_Device->CreateComputeBuffer(points, 16, sizeof(Point), 2);
    const ComputeBufferID arguments = m_Device->CreateComputeBufferID();
    m_Device->CreateComputeBuffer(arguments, 1, 16, kComputeBufferIndirectArguments);
    // The words are vertex count, instance count, first vertex and a reserved zero. The count is
    // filled in by the GPU later; the single instance has to be set here, or the draw would
    // produce nothing.
    const uint32_t drawArguments[4] = {0, 1, 0, 0};
    m_Device->SetComputeBufferData(arguments, drawArguments, sizeof(drawArguments));

    m_Device->Clear(7, ColorRGBAf{0.0f, 0.0f, 0.0f, 1.0f}, 1.0f, 0);
    // The buffer is bound for writing just around pass 0 and released afterwards, because pass 2
    // reads the same buffer as a shader input. Nothing resets its counter, so the count checked
    // below relies on the newly created buffer starting at zero.
    m_Device->SetRandomWriteTargetBuffer(1, points);
    DrawFullTargetPass(*material, 0);
    m_Device->ClearRandomWriteTargets();
    const std::vector<uint8_t> copied = ReadTarget();
    EXPECT_EQ(PixelAt(copied, kSize, 9, 21)[0], 255) << "pass 0 copies its source";
    // Writes the number of appended points at byte offset 0, over the vertex count, leaving the
    // instance count as it was.
    m_Device->CopyComputeBufferCount(points, arguments, 0);
    uint32_t counted[4] = {};
    m_Device->GetComputeBufferData(arguments, counted, sizeof(counted));
    // Fatal, since the fields checked next mean something just when one point was written.
    ASSERT_EQ(counted[0], 1u) << "one point: the bright, defocused pixel on the grid";
    Point point{};
    m_Device->GetComputeBufferData(points, &point, sizeof(point));
    // Positions are pixel centres in 0..1: 9.5 / 32 = 0.296875, and 21.5 / 32 = 0.671875 for y.
    EXPECT_NEAR(point.x, 9.5f / kSize, 1e-4f);
    EXPECT_NEAR(point.y, 21.5f / kSize, 1e-4f);
    EXPECT_NEAR(point.r, 1.0f, 1e-3f);
    EXPECT_NEAR(point.size, 1.2f, 1e-3f);
    EXPECT_NEAR(point.energy, 9.0f, 1e-3f) << "its excess over the black neighbourhood, for the 3 x 3 pixels it stands for";

    // Pass 0 has copied the source into the target, white pixels included. Without this clear the
    // pixel at (10, 9) would still be white when it is checked for the absence of a sprite.
    m_Device->Clear(7, ColorRGBAf{0.0f, 0.0f, 0.0f, 1.0f}, 1.0f, 0);
    material->SetComputeBuffer(FastPropertyName::Init("_BokehPoints"), points);
    auto* sprite = static_cast<Texture2D*>(CreateObjectOfClass(Texture2D::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    sprite->Reset();
    sprite->InitTexture(4, 4, kTextureFormatRGBA32, 0, 1, -1, 0);
    // A plain white sprite leaves the brightness to the point's energy and the sprite's area, so
    // pixels inside it can share one expected value.
    const std::vector<ColorRGBA32> white(16, ColorRGBA32(255, 255, 255, 255));
    sprite->SetAllPixels32(0, white.data(), int(white.size()));
    sprite->Apply(false, false);
    material->SetTexture(FastPropertyName::Init("_EffectSource"), sprite);
    ASSERT_NE(material->SetPass(2), nullptr);
    // No vertex buffers are given: the pass gets its points from _BokehPoints, and the number of
    // vertices comes from the arguments buffer, so the copied count is put to use here.
    m_Device->DrawNullGeometryIndirect(kPrimitivePoints, arguments, 0);
    const std::vector<uint8_t> drawn = ReadTarget();
    // A sprite of 9.6 pixels whose light is the point's: 9 / (9.6² × 0.785) of white.
    const int expected = int(std::round(255.0f * 9.0f / (9.6f * 9.6f * 0.785f)));
    EXPECT_NEAR(PixelAt(drawn, kSize, 9, 21)[0], expected, 2);
    // The sprite is centred on (9.5, 21.5) and reaches 4.8 pixels out. This pixel's centre is 3
    // away on both axes, about 4.2 in a straight line, so it is covered. The next one is 6 above
    // the centre and must stay black.
    EXPECT_NEAR(PixelAt(drawn, kSize, 12, 24)[0], expected, 2) << "inside the sprite";
    EXPECT_EQ(PixelAt(drawn, kSize, 9, 27)[0], 0) << "past its edge";
    EXPECT_EQ(PixelAt(drawn, kSize, 10, 9)[0], 0) << "no sprite for the pixel off the grid";

    m_Device->DestroyComputeBuffer(points);
    m_Device->DestroyComputeBuffer(arguments);
    DestroyObject(material);
    DestroyObject(sprite);
    DestroyObject(source);
    DestroyObject(shader);
}

// A plain TEST_F has no parameter, so GetParam must not be called here, although the fixture
// inherits it; AppendAndDrawOnePoint passes level 4 itself.
TEST_F(ScatterBokehOnMesa, PassZeroAppendsTheBrightDefocusedPixelsAndPassTwoDrawsThemAsSprites)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            AppendAndDrawOnePoint();
            EndShaderChild();
        },
        testing::ExitedWithCode(0), "");
}

// The lit shader runs on levels 3 and 2, and the level is part of the test name, as in GLES2.
INSTANTIATE_TEST_SUITE_P(Levels, SampleShaderOnMesa, testing::Values(3, 2),
                         [](const testing::TestParamInfo<int>& info) { return "GLES" + std::to_string(info.param); });
