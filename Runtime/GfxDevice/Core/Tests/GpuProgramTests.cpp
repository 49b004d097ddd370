/*
 * Covers the path of a shader program from its source text to the values it is given for a draw.
 * The text's leading marker is matched against the current device's renderer and level, then cut
 * or kept before a factory builds the program; other tests split out ifdef blocks and classify
 * array names. The parameter tests register parameters, lay them out in a value buffer and fill
 * that buffer from two property sheets and the device's built-in values. Much of this reads global
 * state (current device, graphics caps, factories, name registry), so the tests that set it put it
 * back before they end.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <map>
#include <string>
#include "Runtime/Core/Foundation/Memory/BaseAllocator.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/Core/GpuProgram.h"
#include "Runtime/GfxDevice/Core/GpuProgramParameters.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/GfxDevice/Core/ShaderPropertySheet.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/GfxDevice/RecordingGfxDevice.h"

namespace
{
// Keeps the text the factory was handed, so a test can see exactly what creation left of the
// source after treating its marker.
struct MarkedGpuProgram : GpuProgram
{
    explicit MarkedGpuProgram(std::string body) : m_Body(std::move(body)) {}
    void ApplyGpuProgram(const GpuProgramParameters&, const uint8_t*) override {}
    std::string m_Body;
};

// Serves as both the GLSL and the Metal factory. The caller owns the result.
GpuProgram* CreateMarkedProgram(const std::string& source, CreateGpuProgramOutput&) { return new MarkedGpuProgram(source); }

// A device of the renderer and level as current device, with the program builders installed.
class GpuProgramKinds : public testing::Test
{
protected:
    // May be called again within a test to switch renderer. The level lives in the global caps,
    // not in the device, so both have to be set together.
    void UseDevice(int renderer, int level)
    {
        m_Device = std::make_unique<RecordingGfxDevice>(renderer);
        SetGfxDevice(m_Device.get());
        gGraphicsCaps.gl.level = level;
    }
    void SetUp() override
    {
        SetGLSLGpuProgramFactory(&CreateMarkedProgram);
        SetMetalGpuProgramFactory(&CreateMarkedProgram);
    }
    void TearDown() override
    {
        // The device is still owned by the fixture here and dies with it later, so the global
        // pointer is cleared first and never outlives it.
        SetGfxDevice(nullptr);
        SetGLSLGpuProgramFactory(nullptr);
        SetMetalGpuProgramFactory(nullptr);
        gGraphicsCaps.ResetToDefaults();
    }
    // Returns the text the factory received, or "<null>" when creation gave no program. The cast
    // holds because both installed factories make a MarkedGpuProgram; the body is copied out
    // before the program is destroyed.
    std::string CreatedBody(const std::string& source)
    {
        CreateGpuProgramOutput output;
        std::unique_ptr<GpuProgram> program(m_Device->CreateGpuProgram(source, output));
        return program ? static_cast<MarkedGpuProgram*>(program.get())->m_Body : "<null>";
    }
    std::unique_ptr<RecordingGfxDevice> m_Device;
};

// Property values by name ID.
class TestPropertySheet : public ShaderPropertySheet
{
public:
    std::map<int, Vector4f> vectors;
    std::map<int, Matrix4x4f> matrices;
    std::map<int, TextureID> textures;
    int FindVector(int id, Vector4f& value) const override { return Find(vectors, id, value); }
    int FindMatrix(int id, Matrix4x4f& value) const override { return Find(matrices, id, value); }
    int FindTexture(int id, TextureID& value) const override { return Find(textures, id, value); }
    int FindBuffer(int, ComputeBufferID&) const override { return -1; }

private:
    // Returns the entry's position in ID order, or -1 with the value left untouched. Callers
    // therefore test for a negative result, since 0 is a valid find.
    template<class Map, class Value>
    static int Find(const Map& map, int id, Value& value)
    {
        auto found = map.find(id);
        if (found == map.end())
            return -1;
        value = found->second;
        return static_cast<int>(std::distance(map.begin(), found));
    }
};

// Numbers every other name in order of first use, as the shader system's registry does.
class CountingPropertyNames : public IShaderPropertyNames
{
public:
    int GetPropertyNameID(const char* name) override
    {
        // Built-in names keep their fixed IDs and take no number from the sequence.
        const int builtin = GetBuiltinShaderPropertyNameID(name);
        if (builtin != -1)
            return builtin;
        // The size is read before the insertion, so the first name gets 1. For a name already
        // present emplace changes nothing and the entry found gives back its old ID.
        auto [entry, added] = m_IDs.emplace(name, static_cast<int>(m_IDs.size()) + 1);
        return entry->second;
    }

private:
    std::map<std::string, int> m_IDs;
};
}

TEST_F(GpuProgramKinds, UnsupportedKindsByRendererAndLevel)
{
    struct Case { int renderer; int level; const char* text; bool unsupported; };
    // The same marker can change its answer with the level alone: "!!GL4x" is accepted at core 4.3
    // but not at 4.1, and "!!GLES31AEP" needs the AEP level. The null renderer accepts even the
    // GLSL and vs_4_0 texts that the ES 3 device refuses.
    const Case cases[] = {
        {kGfxRendererOpenGLES3x, kGLLevelES30, "!!GLES3#version 300 es", false},
        {kGfxRendererOpenGLES3x, kGLLevelES30, "!!GLES attribute", false},
        {kGfxRendererOpenGLES3x, kGLLevelES30, "!!GLES31#version 310 es", true},
        {kGfxRendererOpenGLES3x, kGLLevelES30, "!!GLES31AEP", true},
        {kGfxRendererOpenGLES3x, kGLLevelES30, "metal_vs", true},
        {kGfxRendererOpenGLES3x, kGLLevelES30, "!!GLSL", true},
        {kGfxRendererOpenGLES3x, kGLLevelES30, "!!GL3x", true},
        {kGfxRendererOpenGLES3x, kGLLevelES30, "vs_4_0", true},
        {kGfxRendererOpenGLES3x, kGLLevelES30, "!!ARBfp1.0", true},
        {kGfxRendererOpenGLES3x, kGLLevelES30, "agal_vs", false},
        {kGfxRendererOpenGLES20, kGLLevelES20, "!!GLES3", true},
        {kGfxRendererOpenGLES20, kGLLevelES20, "!!GLES", false},
        {kGfxRendererOpenGLES3x, kGLLevelES31AEP, "!!GLES31AEP", false},
        {kGfxRendererOpenGLCore, kGLLevelCore43, "!!GL4x", false},
        {kGfxRendererOpenGLCore, kGLLevelCore41, "!!GL4x", true},
        {kGfxRendererMetal, 0, "!!GLES3", true},
        {kGfxRendererMetal, 0, "!!GL3x", true},
        {kGfxRendererMetal, 0, "metal_fs", false},
        {kGfxRendererNull, 0, "!!GLSL", false},
        {kGfxRendererNull, 0, "vs_4_0", false},
    };
    for (const Case& c : cases)
    {
        UseDevice(c.renderer, c.level);
        EXPECT_EQ(IsProgramTypeUnsupported(c.text), c.unsupported) << c.text << " on renderer " << c.renderer;
    }
}

TEST_F(GpuProgramKinds, CreationCutsTheMarkerOrKeepsTheWholeMetalText)
{
    UseDevice(kGfxRendererOpenGLES3x, kGLLevelES30);
    EXPECT_EQ(CreatedBody("!!GLES3#version 300 es"), "#version 300 es");
    EXPECT_EQ(CreatedBody("!!GLESbody"), "body");
    // The longest marker has to win. Read as "!!GLES3", this text would pass on an ES 3.0 device
    // and yield "1body"; read as "!!GLES31" it is refused.
    EXPECT_EQ(CreatedBody("!!GLES31body"), "<null>");
    EXPECT_EQ(CreatedBody("metal_vsbody"), "<null>");
    UseDevice(kGfxRendererMetal, 0);
    // Metal text keeps its prefix, unlike the GL markers, which are cut off.
    EXPECT_EQ(CreatedBody("metal_fsbody"), "metal_fsbody");
    EXPECT_EQ(CreatedBody("!!GLES3body"), "<null>");
}

TEST_F(GpuProgramKinds, CreationFailuresReportTheirMessages)
{
    UseDevice(kGfxRendererOpenGLES3x, kGLLevelES30);
    LogCapture log;
    EXPECT_EQ(CreatedBody("!!error"), "<null>");
    // This message is looked up in the console text; it is not among the entries counted at the
    // end of the test.
    EXPECT_NE(log.Console().find("Shader had programs with errors, disabling subshader\n"), std::string::npos);
    EXPECT_EQ(CreatedBody(""), "<null>");
    EXPECT_EQ(log.Count("GpuProgram creation error: empty shader string"), 1);
    EXPECT_EQ(CreatedBody("abcdefghijklmno"), "<null>");
    // Only the first ten characters of an unknown text are quoted: 15 letters are cut after 'j',
    // while the five of "short" appear whole.
    EXPECT_EQ(log.Count("Failed to create a shader variant (starts with 'abcdefghij'). You probably have precompiled shader asset from an old Orlen version."), 1);
    EXPECT_EQ(CreatedBody("short"), "<null>");
    EXPECT_EQ(log.Count("Failed to create a shader variant (starts with 'short'). You probably have precompiled shader asset from an old Orlen version."), 1);
    EXPECT_EQ(CreatedBody("vs_4_0 body"), "<null>"); // known but unused kinds say nothing
    // One entry each for the empty text, the long unknown one and the short unknown one.
    EXPECT_EQ(log.Entries().size(), 3u);
}

// The shaders take a created program's parameter table over and free it under their label, on
// whichever thread made it: it is made under the same label (a block of another allocator there
// was never freed).
TEST(GpuProgramOutput, TheParameterTableIsMadeUnderTheLabelItIsFreedUnder)
{
    CreateGpuProgramOutput output;
    GpuProgramParameters& parameters = output.GetOrCreateParameters();
    BaseAllocator* shaderMemory = GetMemoryManager().GetAllocatorForLabel(kMemShader);
    ASSERT_NE(shaderMemory, nullptr);
    EXPECT_TRUE(shaderMemory->Contains(&parameters));
    // Ownership passes to the caller and the output forgets the pointer, so its destructor has
    // nothing left to free.
    GpuProgramParameters* taken = output.ReleaseParameters();
    EXPECT_EQ(output.parameters, nullptr);
    ORLEN_DELETE(taken, kMemShader);
}

TEST(GpuProgramSource, IfdefBlocksAreExtractedWithTheRestAround)
{
    struct Case { const char* keyword; const char* source; const char* blocks; const char* rest; };
    // The keyword must match the whole word, so VERT does not open a VERTEX block. Nested
    // conditionals are counted: in the third case the first #endif closes "#if X" and the second
    // ends the block. Several blocks are joined in order, and the newline after each closing
    // #endif goes with the block, which leaves "a\nb\nc" in the fourth case. A block without its
    // end is not extracted and stays in the rest.
    const Case cases[] = {
        {"VERTEX", "A\n#ifdef VERTEX\nv\n#endif\nB", "\nv\n", "A\nB"},
        {"VERT", "A\n#ifdef VERTEX\nv\n#endif\nB", "", "A\n#ifdef VERTEX\nv\n#endif\nB"},
        {"VERTEX", "#ifdef VERTEX\n#if X\nn\n#endif\nv\n#endif\nT", "\n#if X\nn\n#endif\nv\n", "T"},
        {"VERTEX", "a\n#ifdef VERTEX\n1\n#endif\nb\n#ifdef VERTEX\n2\n#endif\nc", "\n1\n\n2\n", "a\nb\nc"},
        {"FRAGMENT", "a\n#ifdef FRAGMENT\nf\n", "", "a\n#ifdef FRAGMENT\nf\n"}, // unterminated
    };
    for (const Case& c : cases)
    {
        // Filled beforehand to show that the rest is overwritten, not appended to, even when no
        // block matches.
        std::string rest = "stale";
        EXPECT_EQ(ExtractIfdefBlocks(c.keyword, c.source, &rest), c.blocks) << c.source;
        EXPECT_EQ(rest, c.rest) << c.source;
    }
}

TEST(GpuProgramSource, ArrayParametersByNameOrSize)
{
    struct Case { const char* name; int arraySize; bool array; bool endsWithZero; };
    // A name counts as an array when "[0]" follows at least one character, or when the size is
    // above 1. The bare "[0]" is therefore an array only through its size, and does not report the
    // zero ending.
    for (const Case& c : {Case{"_Colors[0]", 1, true, true}, Case{"[0]", 1, false, false}, Case{"[0]", 2, true, false}, Case{"_Color", 1, false, false}, Case{"_Color", 3, true, false}})
    {
        // Starts as the opposite of the expected answer, so the check fails if the function leaves
        // the flag unwritten.
        bool endsWithZero = !c.endsWithZero;
        EXPECT_EQ(IsArrayParameter(c.name, std::strlen(c.name), c.arraySize, &endsWithZero), c.array) << c.name;
        EXPECT_EQ(endsWithZero, c.endsWithZero) << c.name;
    }
}

TEST(GpuProgramParameters, ValueBufferLayoutAndSources)
{
    CountingPropertyNames names;
    SetIShaderPropertyNames(&names);
    RecordingGfxDevice device(kGfxRendererOpenGLES3x);
    SetGfxDevice(&device);
    // The device's value for the built-in _Time, which neither sheet supplies. It has to be in
    // place before PrepareValues reads it.
    device.GetBuiltinParamValues().GetVector(70) = Vector4f(1, 2, 3, 4);

    GpuProgramParameters parameters;
    UsedShaderPropertyNames used;
    // Each vector takes 16 bytes whatever its component count, the custom matrix 68 (a 4-byte tag
    // and 64 of data) and the texture 12 (three integers). That adds up to 48 + 68 + 12 = 128.
    parameters.AddVectorParam(3, 0, 4, "_Tint", -1, &used);
    parameters.AddVectorParam(1, 0, 1, "_Scale", -1, &used);
    parameters.AddVectorParam(2, 0, 4, "_Time", -1, &used);
    parameters.AddMatrixParam(5, 0, "glstate_matrix_mvp", 4, 4, -1, &used);
    parameters.AddMatrixParam(6, 0, "_Custom", 4, 4, -1, &used);
    parameters.AddTextureParam(0, -1, "_MainTex", kTexDim2D, &used);
    EXPECT_EQ(parameters.GetValueBufferSize(), 16 * 3 + 68 + 12);
    // The built-in matrix is noted apart with its GPU index and takes no room in the value buffer.
    EXPECT_EQ(parameters.GetBuiltinPerDrawMatrix(kShaderMatMVP).gpuIndex, 5);
    EXPECT_EQ(used.byteCount, 16 * 2 + 68 + 12); // built-in _Time does not count
    // Adding parameters leaves the table in the changed state; preparing the values below brings
    // it to finalized.
    EXPECT_EQ(parameters.GetState(), GpuProgramParameters::kStateChanged);

    TestPropertySheet first;
    TestPropertySheet second;
    // The IDs were given out while the parameters were added, so these lookups return the same
    // numbers, 1 to 4 in this order.
    const int tint = names.GetPropertyNameID("_Tint");
    const int scale = names.GetPropertyNameID("_Scale");
    const int custom = names.GetPropertyNameID("_Custom");
    const int mainTex = names.GetPropertyNameID("_MainTex");
    // The values are split over the two sheets on purpose, because the sheet a value comes from
    // decides whether it is patched later.
    first.vectors[tint] = Vector4f(0.5f, 0.25f, 0.125f, 1.0f);
    second.vectors[scale] = Vector4f(7, 8, 9, 10);
    second.matrices[custom].SetTranslate(Vector3f(4, 5, 6));
    first.textures[mainTex] = 77;

    std::vector<uint8_t> buffer(parameters.GetValueBufferSize());
    GpuProgramPatchLists patches;
    bool failed = false;
    // Returns the position just past the last byte written, which must agree with the size
    // computed beforehand.
    uint8_t* end = parameters.PrepareValues(&first, &second, buffer.data(), buffer.data(), &patches, &failed);
    ASSERT_EQ(end - buffer.data(), parameters.GetValueBufferSize());
    EXPECT_EQ(parameters.GetState(), GpuProgramParameters::kStateFinalized);

    // Sorted by name ID: _Tint (1), _Scale (2), _Custom (3) come before the built-in _Time.
    const float* floats = reinterpret_cast<const float*>(buffer.data());
    // Byte offsets in the finished buffer: _Tint 0, _Scale 16, the _Custom tag 32 and its data 36,
    // _Time 100, the texture 116, end 128.
    EXPECT_EQ(floats[0], 0.5f);
    EXPECT_EQ(floats[3], 1.0f);
    EXPECT_EQ(floats[4], 7.0f); // a scalar keeps x only
    EXPECT_EQ(floats[5], 0.0f);
    int32_t tag = 0;
    std::memcpy(&tag, buffer.data() + 32, 4);
    EXPECT_EQ(tag, 16);
    Matrix4x4f matrix;
    std::memcpy(&matrix, buffer.data() + 36, 64);
    // Element 12 is the x translation of a column-major matrix, here the 4 from SetTranslate.
    EXPECT_EQ(matrix[12], 4.0f);
    const float* time = reinterpret_cast<const float*>(buffer.data() + 100);
    EXPECT_EQ(time[1], 2.0f);
    int32_t binding[3];
    std::memcpy(binding, buffer.data() + 116, 12);
    // The first two integers repeat the 0 and -1 given to AddTextureParam; the third is the
    // texture ID found in the sheet.
    EXPECT_EQ(binding[0], 0);
    EXPECT_EQ(binding[1], -1);
    EXPECT_EQ(binding[2], 77);

    // Second-sheet, built-in and default values are patched; first-sheet ones are not.
    ASSERT_EQ(patches.floats.size(), 1u);
    // Offsets point at the data itself: 16 is where _Scale starts, and the matrix entry says 36,
    // past its tag at 32.
    EXPECT_EQ(patches.floats[0].bufferOffset, 16);
    ASSERT_EQ(patches.matrices.size(), 1u);
    EXPECT_EQ(patches.matrices[0].bufferOffset, 36);
    ASSERT_EQ(patches.vectors.size(), 1u);
    // Bit 30 marks the ID as built-in, with the index 70 in the low bits.
    EXPECT_EQ(patches.vectors[0].nameID, 70 | (1 << 30));
    EXPECT_TRUE(patches.textures.empty());
    EXPECT_FALSE(failed);

    first.textures.clear();
    parameters.PrepareValues(&first, &second, buffer.data(), buffer.data(), &patches, &failed);
    EXPECT_TRUE(failed); // a texture found nowhere

    int constantBuffer = 0;
    EXPECT_NE(parameters.FindValueParam(scale, &constantBuffer), nullptr);
    // The -1 is the constant buffer passed when _Scale was added, meaning it lies outside any.
    EXPECT_EQ(constantBuffer, -1);
    EXPECT_EQ(parameters.FindValueParam(names.GetPropertyNameID("_Missing"), nullptr), nullptr);
    EXPECT_NE(parameters.FindTextureParam(mainTex, kTexDim2D), nullptr);
    // The dimension must match as well as the name.
    EXPECT_EQ(parameters.FindTextureParam(mainTex, kTexDimCube), nullptr);

    // Both globals point at locals of this test, so they are cleared before those go out of scope.
    SetGfxDevice(nullptr);
    SetIShaderPropertyNames(nullptr);
}

TEST(GpuProgramParameters, BuffersAreIndexedByBindingOnGLRenderers)
{
    for (int renderer : {kGfxRendererOpenGLES3x, kGfxRendererMetal})
    {
        RecordingGfxDevice device(renderer);
        SetGfxDevice(&device);
        GpuProgramParameters parameters;
        // On the GL renderer the table is indexed by binding: binding 2 grows it to three entries
        // of 4 bytes, 12 in all, with slots 0 and 1 as fillers whose name ID is -1. Metal just
        // appends, giving one entry and 4 bytes.
        parameters.AddBufferParam(2, "_Data", nullptr, 5, 6);
        const bool gl = renderer == kGfxRendererOpenGLES3x;
        ASSERT_EQ(parameters.GetBufferParams().size(), gl ? 3u : 1u);
        EXPECT_EQ(parameters.GetValueBufferSize(), gl ? 12 : 4);
        EXPECT_EQ(parameters.GetBufferParams().back().bindingIndex, 2);
        EXPECT_EQ(parameters.GetBufferParams().back().deviceValueA, 5);
        if (gl)
        {
            EXPECT_EQ(parameters.GetBufferParams()[0].nameID, -1);
        }
        SetGfxDevice(nullptr);
    }
}
