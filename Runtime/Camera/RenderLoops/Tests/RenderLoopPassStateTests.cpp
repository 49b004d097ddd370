/*
 * Checks the pieces of state that decide when drawn objects can share a pass setup: the pass key,
 * property-block identities, the light-layer table and the lightmap scale and offset. The key,
 * identity and table tests work on plain values. The fixtures based on CameraRenderTest add lights
 * or read shader parameters back from the test device. The setter is tested against a counting
 * batch, which shows both when queued draws are flushed and which values wait for the next ones.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Camera/RenderLoops/LightmapSTSetter.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPassState.h"
#include "Runtime/Camera/RenderLoops/RenderObjectPassKey.h"
#include "Runtime/Camera/RenderLoops/Tests/CameraRenderTestSupport.h"
#include "Runtime/GfxDevice/Core/BuiltinShaderParams.h"
#include "Runtime/Graphics/Renderers/BaseRenderer.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderPropertyBlock.h"

namespace
{
// Builds keys that are alike in all but the fade, so any difference between two of them comes from
// the fade alone.
RenderObjectPassKey KeyWithFade(float fade)
{
    RenderObjectPassKeySource source;
    // The addresses are made up and point at nothing: building and comparing keys may copy these
    // pointers but not follow them.
    source.material = reinterpret_cast<Orlen::Material*>(0x10);
    source.shader = reinterpret_cast<Shader*>(0x20);
    source.subShaderIndex = 1;
    // Both 16-bit halves are 0xFFFF, meaning neither a baked nor a dynamic lightmap.
    source.lightmapIndex = 0xFFFFFFFFu;
    source.lodFade = fade;
    RenderObjectPassKey key;
    MakeRenderObjectPassKey(key, source);
    return key;
}

// A batch renderer's side of the setter: counts flushes and keeps the pending properties.
class CountingBatch : public LightmapSTBatch
{
public:
    bool HasQueuedDraws() const override { return queued; }
    // Empties the queue as a real flush would, so a test must set queued again before it can
    // expect another flush.
    void Flush() override
    {
        ++flushes;
        queued = false;
    }
    // Returned by reference, so what the setter writes stays in the public member for the test to
    // read or clear.
    ShaderPropertyBlock& GetPendingProperties() override { return properties; }

    bool queued = false;
    int flushes = 0;
    ShaderPropertyBlock properties;
};

// A renderer of the base alone, for its lightmap fields.
class LightmappedRenderer : public BaseRenderer
{
public:
    LightmappedRenderer() : BaseRenderer(1) {}
    // The overrides only make the class concrete; the setter tests use nothing but the lightmap
    // indices and vectors of the base.
    void Render(int, const ChannelBindingMap&) override {}
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 0; }
    PPtr<Orlen::Material> GetMaterial(int) const override { return PPtr<Orlen::Material>(); }
    void UpdateTransformInfo() override {}
};
} // namespace

TEST(RenderObjectPassKeyTest, FadesShareStateWithinOneSixteenthAndBySign)
{
    struct Case
    {
        float a;
        float b;
        bool differs;
    };
    // Positive fades compare by whole sixteenths, rounded down: 0.50 * 16 = 8 and 0.55 * 16 = 8.8
    // share step 8, while 0.57 * 16 = 9.12 is step 9. Steps alone are not enough, since 0.0 and
    // 0.01 both fall in step 0 and still have to differ.
    const Case cases[] = {
        {0.50f, 0.55f, false},       // the same 1/16 step
        {0.50f, 0.57f, true},        // the next step
        {-0.3f, -0.3000005f, false}, // negative fades within 1e-6
        {-0.3f, -0.31f, true},
        {-0.3f, 0.3f, true},         // signs differ
        {0.0f, 0.01f, true},         // zero is a sign of its own
        {0.0f, 0.0f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RenderObjectPassKey::Differs(KeyWithFade(c.a), KeyWithFade(c.b)), c.differs) << c.a << " against " << c.b;
}

TEST(RenderObjectPassKeyTest, AnyStateFieldMakesKeysDifferAndAFreshKeyDiffersFromEveryEntry)
{
    const RenderObjectPassKey base = KeyWithFade(0.5f);
    RenderObjectPassKey other = base;
    EXPECT_FALSE(RenderObjectPassKey::Differs(base, other));
    other.material = reinterpret_cast<Orlen::Material*>(0x11);
    EXPECT_TRUE(RenderObjectPassKey::Differs(base, other));
    // The copy is restored before each change, so every check varies a single field.
    other = base;
    other.shader = nullptr;
    EXPECT_TRUE(RenderObjectPassKey::Differs(base, other));
    other = base;
    other.subShaderAndMirror |= kRenderObjectMirroredBit;
    EXPECT_TRUE(RenderObjectPassKey::Differs(base, other));
    other = base;
    other.propertyBlockID = 7;
    EXPECT_TRUE(RenderObjectPassKey::Differs(base, other));
    other = base;
    // Only the low half changes, giving baked lightmap 3 with still no dynamic one.
    other.lightmapIndex = 0xFFFF0003u;
    EXPECT_TRUE(RenderObjectPassKey::Differs(base, other));

    // A fresh key holds values that stand for no previous object. It must differ even from an
    // entry made of untouched defaults, or the first object drawn could skip its state setup.
    const RenderObjectPassKey fresh;
    EXPECT_EQ(fresh.material, nullptr);
    EXPECT_EQ(fresh.propertyBlockID, 0xFFFFFFFFu);
    EXPECT_EQ(fresh.subShaderAndMirror, 0xFFFFFFFFu);
    EXPECT_EQ(fresh.lightmapIndex, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(fresh.lodFade, -1.0f);
    RenderObjectPassKeySource plain;
    RenderObjectPassKey first;
    MakeRenderObjectPassKey(first, plain);
    EXPECT_TRUE(RenderObjectPassKey::Differs(fresh, first));
}

TEST(RenderObjectPassKeyTest, RenderersWithBlocksOfTheSameValuesShareTheBlockIdentity)
{
    // Two sprites of one texture each hold their own block; a third shows another texture.
    const int32_t mainTex = FastPropertyName::Init("_MainTex");
    ShaderPropertyBlock first;
    ShaderPropertyBlock same;
    ShaderPropertyBlock other;
    first.AddTexture(mainTex, kTexDim2D, TextureID(5));
    same.AddTexture(mainTex, kTexDim2D, TextureID(5));
    other.AddTexture(mainTex, kTexDim2D, TextureID(6));
    // The hashes are computed before the identities are compared, since equal contents are to give
    // equal identities across separate blocks.
    for (ShaderPropertyBlock* block : {&first, &same, &other})
        block->ComputeHash();
    EXPECT_EQ(PropertyBlockIdentity(nullptr), 0u);
    EXPECT_EQ(PropertyBlockIdentity(&first), PropertyBlockIdentity(&same));
    EXPECT_NE(PropertyBlockIdentity(&first), PropertyBlockIdentity(&other));
    // 0 is kept for "no block", so a renderer with a block cannot be taken for one without.
    EXPECT_NE(PropertyBlockIdentity(&first), 0u);
}

TEST(LightLayerTableTest, TheFirstFourLayersOfTheMaskGetStencilBitsThreeToZero)
{
    // A layer counts as excluded when some light's mask lacks its bit: 8 and 9 from the first, 10
    // to 12 from the second. The third mask is empty and would exclude all 32 layers, but such a
    // light reaches nothing and is passed over.
    const uint32_t masksExcluding8To12[] = {~((1u << 8) | (1u << 9)), ~((1u << 10) | (1u << 11) | (1u << 12)), 0u};
    const uint32_t excluded = GetLayersExcludedByLights(masksExcluding8To12, 3);
    EXPECT_EQ(excluded, 0x1F00u);
    int32_t table[kLightLayerTableSize];
    BuildLightLayerTable(table, excluded);
    // Entry 0 holds the whole mask, entries 1 to 32 the stencil bit of layers 0 to 31, and entry
    // 33 the number of excluded layers.
    EXPECT_EQ(table[0], 0x1F00);
    EXPECT_EQ(table[8 + 1], 3);
    EXPECT_EQ(table[9 + 1], 2);
    EXPECT_EQ(table[10 + 1], 1);
    EXPECT_EQ(table[11 + 1], 0);
    // Layer 12 is excluded too, but the four bits are used up, so it gets -1 like a layer that is
    // not excluded. It still counts towards the 5 in the last entry.
    EXPECT_EQ(table[12 + 1], -1);
    EXPECT_EQ(table[0 + 1], -1);
    EXPECT_EQ(table[31 + 1], -1);
    EXPECT_EQ(table[33], 5);
}

TEST(LightLayerTableTest, LightsOfEveryLayerOrNoLightsExcludeNothing)
{
    const uint32_t everything[] = {0xFFFFFFFFu, 0xFFFFFFFFu};
    EXPECT_EQ(GetLayersExcludedByLights(everything, 2), 0u);
    // With a count of 0 the mask pointer may be null.
    EXPECT_EQ(GetLayersExcludedByLights(nullptr, 0), 0u);
    int32_t table[kLightLayerTableSize];
    BuildLightLayerTable(table, 0);
    EXPECT_EQ(table[33], 0);
    for (int layer = 0; layer < 32; ++layer)
        EXPECT_EQ(table[layer + 1], -1);
}

class ActiveLightLayers : public CameraRenderTest
{
};

TEST_F(ActiveLightLayers, TheActiveLightsDecideTheExcludedLayers)
{
    // This overload takes its masks from the active lights instead of an array; with no lights,
    // nothing is excluded.
    EXPECT_EQ(GetLayersExcludedByLights(), 0u);
    Light& a = MakeDirectionalLight("A", ColorRGBAf(1, 1, 1, 1));
    // A new light reaches all layers, so adding it alone changes nothing.
    EXPECT_EQ(GetLayersExcludedByLights(), 0u);
    a.SetCullingMask(~((1u << 8) | (1u << 9)));
    Light& b = MakeDirectionalLight("B", ColorRGBAf(1, 1, 1, 1));
    b.SetCullingMask(~((1u << 10) | (1u << 11) | (1u << 12)));
    // Together the three lights repeat the masks of the table test, again with one empty mask that
    // must be ignored.
    MakeDirectionalLight("C", ColorRGBAf(1, 1, 1, 1)).SetCullingMask(0);
    EXPECT_EQ(GetLayersExcludedByLights(), 0x1F00u);
}

class LightmapScaleOffsetTest : public CameraRenderTest
{
protected:
    // Reads the value from the device instead of the setter, so the checks see what a shader would
    // be given.
    Vector4f Builtin(const char* name)
    {
        int id = -1;
        EXPECT_TRUE(FindBuiltinVector(name, &id));
        return m_Device.GetBuiltinParamValues().GetVector(id);
    }
    static void ExpectST(const Vector4f& actual, const Vector4f& expected)
    {
        EXPECT_FLOAT_EQ(actual.x, expected.x);
        EXPECT_FLOAT_EQ(actual.y, expected.y);
        EXPECT_FLOAT_EQ(actual.z, expected.z);
        EXPECT_FLOAT_EQ(actual.w, expected.w);
    }
    CountingBatch m_Batch;
};

TEST_F(LightmapScaleOffsetTest, AnUnlitRendererAfterALightmappedOneRestoresTheIdentityOnce)
{
    LightmapSTSetter setter(m_Batch, Pipeform::GetGlobalShaderState());
    // Creating the setter already writes the identity, scale 1 and offset 0, before any renderer
    // is seen.
    ExpectST(Builtin("orlen_LightmapST"), Vector4f(1, 1, 0, 0));
    EXPECT_TRUE(setter.IsIdentitySet());

    LightmappedRenderer lit;
    lit.SetLightmapIndex(2);
    lit.SetLightmapST(Vector4f(0.5f, 0.25f, 0.1f, 0.2f));
    lit.SetLightmapSTDynamic(Vector4f(2.0f, 2.0f, 0.5f, 0.5f));
    // Draws already queued were meant for the old values, so the setter has to flush them before
    // it changes any.
    m_Batch.queued = true;
    setter.SetForRenderer(lit, false);
    EXPECT_EQ(m_Batch.flushes, 1);
    ExpectST(Builtin("orlen_LightmapST"), Vector4f(0.5f, 0.25f, 0.1f, 0.2f));
    ExpectST(Builtin("orlen_DynamicLightmapST"), Vector4f(2.0f, 2.0f, 0.5f, 0.5f));
    // The batch's pending properties must receive the same vector as the device; index 1 is the
    // vertical scale.
    const float* pending = m_Batch.properties.GetVector(FastPropertyName::Init("orlen_LightmapST"));
    ASSERT_NE(pending, nullptr);
    EXPECT_FLOAT_EQ(pending[1], 0.25f);
    EXPECT_FALSE(setter.IsIdentitySet());

    LightmappedRenderer unlit; // both indices 0xFFFF
    m_Batch.queued = true;
    // Going back to the identity is a change as well, so it costs the second flush.
    setter.SetForRenderer(unlit, false);
    EXPECT_EQ(m_Batch.flushes, 2);
    ExpectST(Builtin("orlen_LightmapST"), Vector4f(1, 1, 0, 0));
    ExpectST(Builtin("orlen_DynamicLightmapST"), Vector4f(1, 1, 0, 0));
    // A second unlit renderer changes nothing.
    m_Batch.queued = true;
    // Cleared first, so that any property written by the next call would show in the count.
    m_Batch.properties.Clear();
    setter.SetForRenderer(unlit, false);
    EXPECT_EQ(m_Batch.flushes, 2);
    EXPECT_EQ(m_Batch.properties.GetPropertyCount(), 0);

    // Forced identity ignores the lightmap.
    setter.SetForRenderer(lit, false);
    // The lit call before this one leaves the identity unset, so the forced call has to write it
    // again even though the renderer has a lightmap.
    setter.SetForRenderer(lit, true);
    ExpectST(Builtin("orlen_LightmapST"), Vector4f(1, 1, 0, 0));
}

TEST_F(LightmapScaleOffsetTest, TheLightmapMatrixCarriesTheBakedScaleAndOffset)
{
    LightmappedRenderer renderer;
    // Only the dynamic index is set, yet the matrix is expected to carry the baked scale and
    // offset.
    renderer.SetLightmapIndexDynamic(0);
    renderer.SetLightmapST(Vector4f(0.5f, 0.25f, 0.1f, 0.2f));
    int id = -1;
    ASSERT_TRUE(FindBuiltinMatrix("orlen_LightmapMatrix", &id));
    SetLightmapMatrix(renderer, m_Device, false);
    const Matrix4x4f& m = m_Device.GetBuiltinParamValues().GetMatrix(id);
    // Elements are stored column by column: 0 and 5 hold the scale on the diagonal, 12 and 13 the
    // offset in the last column.
    EXPECT_FLOAT_EQ(m[0], 0.5f);
    EXPECT_FLOAT_EQ(m[5], 0.25f);
    EXPECT_FLOAT_EQ(m[12], 0.1f);
    EXPECT_FLOAT_EQ(m[13], 0.2f);
    EXPECT_FLOAT_EQ(m[10], 1.0f);
    EXPECT_FLOAT_EQ(m[15], 1.0f);
    // The flag forces the identity matrix for the same renderer, so scale and offset fall back to
    // 1 and 0.
    SetLightmapMatrix(renderer, m_Device, true);
    EXPECT_FLOAT_EQ(m_Device.GetBuiltinParamValues().GetMatrix(id)[0], 1.0f);
    EXPECT_FLOAT_EQ(m_Device.GetBuiltinParamValues().GetMatrix(id)[12], 0.0f);
}
