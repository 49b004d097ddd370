/*
 * Checks the light pre-pass and deferred shading steps one at a time: stencil bits and masks, the
 * order of objects and probes, the textures each step makes and the draws it issues. The first
 * tests call plain functions; the later ones build a small scene through fixtures, run one step on
 * a recording device and compare the logged calls with an expected list. Steps hand their textures
 * on through numbered temporary slots of the loop, so the tests check the slot as well as the
 * result. The temporary texture pool, camera rectangle, current device and manager slots are
 * global, so each has to be put back before the next test.
 */
#include <gtest/gtest.h>
#include <utility>
#include "Runtime/Camera/RenderLoops/DeferredLightDrawing.h"
#include "Runtime/Camera/RenderLoops/DeferredLighting.h"
#include "Runtime/Camera/RenderLoops/DeferredMaterials.h"
#include "Runtime/Camera/RenderLoops/DeferredShadingRenderLoop.h"
#include "Runtime/Camera/RenderLoops/LightPrePassRenderLoop.h"
#include "Runtime/Camera/RenderLoops/Tests/RenderLoopsTestSupport.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/TempTexturePool.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/ReflectionProbes.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Camera/Core/GraphicsSettings.h"
#include "Runtime/Camera/RenderLoops/Tests/ForwardLoopTestScene.h"
#include "Runtime/Files/Resources/BuiltinResourceManager.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include "Runtime/Shaders/Materials/Pipeform/PassState.h"

namespace
{
// Gives the description behind the stencil state in force at the time of the call. It does not
// follow later state changes, so the tests below call it again after each one.
const GfxStencilState& CurrentStencil(const NullGfxDevice& device) { return device.GetCurrentStencilState()->sourceState; }

} // namespace

// Layers some light leaves out get the stencil bits 3, 2, 1, 0 in order; a fifth gets none, so a
// light that excludes it still lights its objects.
TEST(DeferredLightStencil, OnlyTheFirstFourExcludedLayersGetStencilBits)
{
    // Bits go out in ascending layer number: layer 3 gets 8, layer 5 gets 4, layer 8 gets 2 and
    // layer 9 gets 1. Layer 12 is the fifth and gets nothing.
    const uint32_t excluded = (1u << 3) | (1u << 5) | (1u << 8) | (1u << 9) | (1u << 12);
    int32_t table[kLightLayerTableSize];
    BuildLightLayerTable(table, excluded);
    Light* light = static_cast<Light*>(CreateObjectOfClass(kClassLight, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_NE(light, nullptr);
    struct Row
    {
        uint32_t cullingMask;
        uint8_t stencilMask;
    };
    // A row's mask is the sum of the bits of the layers its light leaves out. Leaving out layers 5
    // and 8 gives 4 | 2 = 6. Layer 12 has no bit left, and layer 20 is not in the table's excluded
    // set, so both of those rows give 0.
    for (const Row& row : {Row{0xFFFFFFFFu, 0}, Row{~(1u << 3), 8}, Row{~(1u << 9), 1}, Row{~((1u << 5) | (1u << 8)), 4 | 2},
                           Row{~(1u << 12), 0}, Row{~(1u << 20), 0}})
    {
        light->SetCullingMask(row.cullingMask);
        EXPECT_EQ(GetLightStencilLayerMask(*light, table), row.stencilMask) << std::hex << row.cullingMask;
    }
    // The same table read from the object's side: a layer answers with the bit its objects write.
    // Layer 0 is excluded by no light and layer 12 came too late, so both answer 0.
    EXPECT_EQ(GetLayerStencilBit(3, table), 8);
    EXPECT_EQ(GetLayerStencilBit(12, table), 0);
    EXPECT_EQ(GetLayerStencilBit(0, table), 0);
    DestroyObject(light);
}

TEST(DeferredLightStencil, APointLightTallerThanAQuarterOfTheScreenTakesTheIcosphere)
{
    // The limit itself still belongs to the coarser mesh: 0.25 takes the icosahedron, and only a
    // value above it switches.
    EXPECT_STREQ(GetPointLightVolumeMeshName(0.25f), "icosahedron.fbx");
    EXPECT_STREQ(GetPointLightVolumeMeshName(0.2501f), "icosphere.fbx");
    EXPECT_STREQ(GetPointLightVolumeMeshName(0.1f), "icosahedron.fbx");
}

// Realtime lights test bit 7, baked-only ones bits 7 and 6; mixed lights two passes, with and
// without bit 6, each with the light's layer bits in the read mask.
TEST(DeferredLightStencil, ThePassesOfEachLightmappingMode)
{
    struct Row
    {
        int mode, pass;
        int reference, readMask;
    };
    // The third argument, 5, is the light's layer mask. It goes into the read mask but not into
    // the reference, so an object carrying one of those bits fails the equality test: with
    // reference 128 and read mask 133, a stencil value of 192 reads as 128 and is lit, while 196
    // reads as 132 and is skipped. For mode 1 the read mask is 197, so a value without bit 6, such
    // as 128, is skipped too.
    for (const Row& row : {Row{0, 0, 128, 128 | 5}, Row{1, 0, 192, 192 | 5}, Row{2, 0, 192, 128 | 5}, Row{2, 1, 128, 128 | 5}})
    {
        const LightPassStencil stencil = GetLightPassStencil(row.mode, row.pass, 5);
        EXPECT_EQ(stencil.reference, row.reference) << row.mode << " " << row.pass;
        EXPECT_EQ(stencil.readMask, row.readMask) << row.mode << " " << row.pass;
    }
    EXPECT_EQ(GetLightPassCount(0), 1);
    EXPECT_EQ(GetLightPassCount(1), 1);
    EXPECT_EQ(GetLightPassCount(2), 2);
}

class DeferredLightStates : public CameraRenderLoopTest
{
};

// Marking draws no colour over both faces, tests depth without writing and inverts bit 4 where a
// face lies behind the scene; the light's passes then test and clear that bit.
TEST_F(DeferredLightStates, MarkingInvertsBitFourOnDepthFailureAndTheLightClearsIt)
{
    // Layer mask 3 and reference 192 are joined into the stencil reference, 195. Inverting under
    // write mask 16 touches bit 4 alone. A scene surface inside the volume has only the back face
    // behind it, so the bit flips once and stays set. With both faces behind the surface it flips
    // twice and is clear again, and with both in front it never flips. That is why culling has to
    // be off and why the bit must start out clear.
    MarkLightVolumeStencil(m_Device, Pipeform::GetGlobalShaderState(), 3, 192);
    EXPECT_EQ(m_Device.GetCurrentBlendState()->sourceState.renderTargetWriteMask, 0u);
    EXPECT_EQ(m_Device.GetCurrentRasterState()->sourceState.cullMode, kCullOff);
    EXPECT_EQ(m_Device.GetCurrentDepthState()->sourceState.depthWrite, 0);
    EXPECT_EQ(m_Device.GetCurrentDepthState()->sourceState.depthFunc, kFuncLEqual);
    GfxStencilState marking = CurrentStencil(m_Device);
    EXPECT_EQ(marking.stencilEnable, 1);
    EXPECT_EQ(marking.readMask, 255);
    EXPECT_EQ(marking.writeMask, 16);
    EXPECT_EQ(marking.stencilFuncFront, kFuncNotEqual);
    EXPECT_EQ(marking.stencilFuncBack, kFuncNotEqual);
    EXPECT_EQ(marking.stencilZFailOpFront, kStencilOpInvert);
    EXPECT_EQ(marking.stencilZFailOpBack, kStencilOpInvert);
    EXPECT_EQ(marking.stencilPassOpFront, kStencilOpKeep);
    EXPECT_EQ(m_Device.GetStencilRef(), 192 | 3);
    // With no layers to leave out there is nothing to compare, so the stencil function falls back
    // to always while the depth-fail inversion does the marking.
    MarkLightVolumeStencil(m_Device, Pipeform::GetGlobalShaderState(), 0, 192);
    EXPECT_EQ(CurrentStencil(m_Device).stencilFuncFront, kFuncAlways);

    // A marked pass adds bit 4 to both sides of the comparison: the reference becomes 128 | 16 =
    // 144 and the read mask 128 | 3 | 16 = 147. A pixel is lit only if bits 7 and 4 are set and
    // layer bits 0 and 1 are clear.
    LightPassStencil stencil;
    stencil.reference = 128;
    stencil.readMask = 128 | 3;
    stencil.marked = true;
    SetLightPassStates(m_Device, stencil, false);
    const GfxStencilState lit = CurrentStencil(m_Device);
    EXPECT_EQ(lit.stencilFuncFront, kFuncEqual);
    EXPECT_EQ(lit.readMask, 128 | 3 | 16);
    // Zeroing under write mask 16 clears the mark and leaves the object bits alone. It happens on
    // depth failure as well as on a pass, so no mark is left behind to be taken for the next
    // light's.
    EXPECT_EQ(lit.writeMask, 16);
    EXPECT_EQ(lit.stencilPassOpFront, kStencilOpZero);
    EXPECT_EQ(lit.stencilZFailOpBack, kStencilOpZero);
    EXPECT_EQ(m_Device.GetStencilRef(), 128 | 16);
    EXPECT_EQ(m_Device.GetCurrentRasterState()->sourceState.cullMode, kCullBack);
    EXPECT_EQ(m_Device.GetCurrentDepthState()->sourceState.depthFunc, kFuncLEqual);

    // A volume around the camera: its far faces, where the scene lies in front of them.
    stencil.marked = false;
    // The last argument selects the faces. Front faces of a volume that holds the camera may be
    // cut by the near plane, so the back faces are drawn instead, and the depth test turns from
    // less-or-equal to greater to keep the surfaces in front of them. Without a mark, the
    // reference stays at 128 and passing pixels keep their stencil value.
    SetLightPassStates(m_Device, stencil, true);
    EXPECT_EQ(CurrentStencil(m_Device).writeMask, 255);
    EXPECT_EQ(CurrentStencil(m_Device).stencilPassOpFront, kStencilOpKeep);
    EXPECT_EQ(m_Device.GetStencilRef(), 128);
    EXPECT_EQ(m_Device.GetCurrentRasterState()->sourceState.cullMode, kCullFront);
    EXPECT_EQ(m_Device.GetCurrentDepthState()->sourceState.depthFunc, kFuncGreater);
    EXPECT_EQ(m_Device.GetCurrentDepthState()->sourceState.depthWrite, 0);
}

// Only the OpenGL ES devices, which cannot sample their depth buffer, resolve it into a texture.
TEST_F(DeferredLightStates, OnlyTheOpenGLESDevicesMakeADeferredDepthTexture)
{
    // Every format is reported as supported, so that whether a texture gets made depends on the
    // renderer alone.
    for (bool& supported : gGraphicsCaps.supportsRenderTextureFormat)
        supported = true;
    CreateTempTexturePool();
    // Camera-sized temporaries take their size from this object. It is a local, so the global
    // pointer to it has to be cleared before the test returns.
    FixedCameraRect rect(32, 32);
    SetIRenderTextureCameras(&rect);
    for (const auto& [renderer, made] : {std::pair<int, bool>{kGfxRendererMetal, false}, {kGfxRendererOpenGLES3x, true}, {kGfxRendererOpenGLES20, true}})
    {
        SCOPED_TRACE(renderer);
        // Each renderer gets a device of its own, which dies at the end of the iteration. The
        // textures are therefore released while it is still current, and the fixture's device is
        // put back last.
        RecordingGfxDevice device(renderer);
        SetGfxDevice(&device);
        RenderLoop* loop = m_Loop;
        RenderTexture* texture = nullptr;
        TextureID id = 0;
        bool flag = false;
        CreateDeferredDepthTexture(device, *loop, 2, texture, id, flag);
        // The flag, the texture and the resolve call have to agree: either all three are there or
        // none is. A flag without a texture would send later steps to a depth texture that does
        // not exist.
        EXPECT_EQ(flag, made);
        EXPECT_EQ(texture != nullptr, made);
        EXPECT_EQ(device.Count("ResolveDepthIntoTexture"), made ? 1 : 0);
        if (made)
        {
            EXPECT_STREQ(texture->GetName(), "Deferred Depth");
            EXPECT_EQ(loop->GetTemporaryTexture(5), texture);
            EXPECT_EQ(id, texture->GetTextureID());
            EXPECT_EQ(texture->GetColorFormat(), 1);
        }
        loop->ReleaseTemporaryTextures();
        GetTempTexturePool()->ReleaseAll();
        SetGfxDevice(&m_Device);
    }
    SetIRenderTextureCameras(nullptr);
    DestroyTempTexturePool();
}

// The two orders share their leading keys and part where materials meet: the pre-pass order
// groups by material and then takes the farther first, deferred shading takes distance only
// within one material.
class DeferredObjectOrder : public RenderLoopsTest
{
};

TEST_F(DeferredObjectOrder, TheLeadingKeysThenMaterialAndDistance)
{
    // Only the address of this material matters here: it gives the last row two objects that share
    // a real material instead of both having none.
    Orlen::Material* const first = MakeMaterialWithShader("Test/A", "SubShader { " + LightModePass("PrePassBase") + " }");
    // The material stays null, so two entries compare as having equal materials unless a test sets
    // one.
    auto entry = [](uint32_t sortingKey, int queue, uint32_t lightmap, int batch, float distance) {
        RenderObjectData object;
        object.sortingKey = sortingKey;
        object.queue = static_cast<int16_t>(queue);
        object.lightmapIndex = lightmap;
        object.staticBatchIndex = batch;
        object.distance = distance;
        object.material = nullptr;
        return object;
    };
    struct Row
    {
        RenderObjectData a, b;
        bool prePass, deferred;
    };
    RenderObjectData near = entry(0, 2000, 0, 0, 1.0f), far = entry(0, 2000, 0, 0, 5.0f);
    RenderObjectData sameMaterialNear = near, sameMaterialFar = far;
    sameMaterialNear.material = sameMaterialFar.material = first;
    // The first two rows set the next key against the expected answer. Sorting key 1 comes before
    // 2 although its queue, 3000, is the higher one, and queue 1000 comes before 2000 although its
    // lightmap index, 9, is the higher one. In the third row 0xFFFF0000 would be negative if read
    // as signed and would sort before 1.
    const Row rows[] = {
        {entry(1, 3000, 0, 0, 0), entry(2, 1000, 0, 0, 0), true, true},     // sorting key first, unsigned
        {entry(0, 1000, 9, 0, 0), entry(0, 2000, 1, 0, 0), true, true},     // then the queue
        {entry(0, 2000, 1, 0, 0), entry(0, 2000, 0xFFFF0000u, 0, 0), true, true}, // then the lightmap, unsigned
        {entry(0, 2000, 0, 7, 0), entry(0, 2000, 0, 3, 0), true, true},     // static batch descending
        {far, near, true, true},                                             // equal materials: greater distance first
        {near, far, false, false},
        {sameMaterialFar, sameMaterialNear, true, true},
    };
    // Both comparisons run on every row with the distance bucket off. The far and near pair
    // appears in both directions, which shows that the order is strict and not merely true for any
    // two objects.
    for (const Row& row : rows)
    {
        EXPECT_EQ(CompareRenderObjectsForPrePass(false, row.a, row.b), row.prePass);
        EXPECT_EQ(DeferredObjectLess(false, row.a, row.b), row.deferred);
    }
    // The distance bucket, when asked, before the lightmap.
    RenderObjectData a = entry(0, 2000, 5, 0, 1.0f), b = entry(0, 2000, 1, 0, 1000.0f);
    // The nearer object has lightmap 5 and the one at distance 1000 has lightmap 1. With the
    // bucket on, the nearer one comes first in spite of its lightmap; with it off, the lightmap
    // decides and the answer turns round.
    EXPECT_TRUE(CompareRenderObjectsForPrePass(true, a, b));
    EXPECT_FALSE(CompareRenderObjectsForPrePass(false, a, b));
    EXPECT_TRUE(DeferredObjectLess(true, a, b));
}

TEST_F(DeferredObjectOrder, ReflectionProbesByImportanceThenTheLargerBoxFirst)
{
    // Probes start at importance 1, so the first two differ only in box size. The third has
    // importance 2 and sorts after them, because the lower importance comes first whatever the
    // boxes are.
    ReflectionProbe small, large, important;
    small.boxSize = Vector3f(1, 1, 1);
    large.boxSize = Vector3f(4, 4, 4);
    important.importance = 2;
    EXPECT_TRUE(ReflectionProbeLess(&large, &small));
    EXPECT_FALSE(ReflectionProbeLess(&small, &large));
    EXPECT_TRUE(ReflectionProbeLess(&large, &important));
    // A missing probe is importance 1 of size 0: after every box of that importance.
    EXPECT_TRUE(ReflectionProbeLess(&small, nullptr));
    EXPECT_TRUE(ReflectionProbeLess(nullptr, &important));
}

namespace
{
// Gives each test what the texture-making steps need: supported formats, a texture pool and a
// camera rectangle. The pool and the rectangle are global and are taken down again in TearDown.
class PrePassNormals : public LoopDrawTest
{
protected:
    void SetUp() override
    {
        LoopDrawTest::SetUp();
        for (bool& supported : gGraphicsCaps.supportsRenderTextureFormat)
            supported = true;
        CreateTempTexturePool();
        SetIRenderTextureCameras(&m_Rect);
        // Objects farther away than this get stencil bit 5. The scene below has one at z = 40 for
        // that, and the others lie at 8 or nearer.
        m_Results.shadowCullData.shadowDistance = 20.0f;
    }
    void TearDown() override
    {
        // Textures go back from the user to the owner: first none is active, then the loop gives
        // up its slots, then the pool frees what it holds, and only then is the pool destroyed.
        // Destroying it earlier would leave the loop with textures whose pool is gone.
        RenderTexture::SetActive(nullptr);
        m_Loop->ReleaseTemporaryTextures();
        GetTempTexturePool()->ReleaseAll();
        DestroyTempTexturePool();
        SetIRenderTextureCameras(nullptr);
        LoopDrawTest::TearDown();
    }
    // The stencil reference of every pre-pass draw, in draw order.
    std::vector<int> StencilReferences() const
    {
        std::vector<int> references;
        for (const RecordedGfxCall& call : m_Device.Calls())
            if (call.name == "SetStencilState")
                references.push_back(std::stoi(call.arguments.substr(call.arguments.find(", ") + 2)));
        return references;
    }

    FixedCameraRect m_Rect{32, 32};
};
} // namespace

// Each object's stencil value: 128 always, 64 unless lightmapped, 32 beyond the shadow distance,
// its layer's bit; an object without pre-pass passes goes to the leftovers undrawn.
TEST_F(PrePassNormals, TheStencilValueOfEachObjectAndTheLeftovers)
{
    Orlen::Material* prePass = MakeMaterialWithShader("Test/PrePass", "SubShader { " + LightModePass("PrePassBase") + " " + LightModePass("PrePassFinal") + " }");
    Orlen::Material* forward = MakeMaterialWithShader("Test/Forward", "SubShader { " + LightModePass("ForwardBase") + " }");
    AddRenderer("plain", prePass, Vector3f(0, 0, 5));
    AddRenderer("baked", prePass, Vector3f(0, 0, 6)).SetLightmap(0);
    AddRenderer("far", prePass, Vector3f(0, 0, 40));
    AddRenderer("layered", prePass, Vector3f(0, 0, 7)).layer = 9;
    AddRenderer("forward", forward, Vector3f(0, 0, 8));
    PrepareLists(true);
    int32_t table[kLightLayerTableSize];
    // Layer 9 is the only excluded layer, so it takes the first bit handed out, 8.
    BuildLightLayerTable(table, 1u << 9);
    dynamic_array<RenderObjectData> leftovers(kMemTempAlloc);
    bool leftoverReceivesShadows = false;
    MinMaxAABB bounds;
    // The loop turns the passes' own stencil states off around its passes.
    Pipeform::SetApplyPassStencilState(false);
    RenderTexture* normals =
        LightPrePass::RenderNormalsSpec(*m_Loop, m_Loop->opaqueObjects, nullptr, table, leftovers, leftoverReceivesShadows, bounds);
    // This switch is global, so it is turned on again before the first assertion that could leave
    // the test early.
    Pipeform::SetApplyPassStencilState(true);
    ASSERT_NE(normals, nullptr);
    EXPECT_STREQ(normals->GetName(), "Deferred NormalsSpec");
    EXPECT_EQ(m_Loop->GetTemporaryTexture(7), normals);
    // In order: the plain object has 192, the lightmapped one lacks bit 6 and has 128, the one at
    // z = 40 adds 32 for 224, and the one on layer 9 adds 8 for 200. The forward object sets no
    // stencil state and so has no entry.
    EXPECT_EQ(StencilReferences(), (std::vector<int>{128 | 64, 128, 128 | 64 | 32, 128 | 64 | 8}));
    ASSERT_EQ(leftovers.size(), 1u);
    EXPECT_EQ(static_cast<LoggingRenderer*>(leftovers[0].visibleNode->renderer)->GetName(), "forward");
    EXPECT_TRUE(leftoverReceivesShadows);
    EXPECT_TRUE(bounds.IsValid());
    const std::vector<std::string> drawn = Draws();
    EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(), [](const std::string& d) { return d.find("forward") != std::string::npos; }), 0);
}

// Without a texture to draw the normals into, every object goes to the forward loop.
TEST_F(PrePassNormals, WithoutTheNormalsTextureEveryObjectIsALeftover)
{
    Orlen::Material* prePass = MakeMaterialWithShader("Test/PrePass", "SubShader { " + LightModePass("PrePassBase") + " }");
    AddRenderer("a", prePass);
    AddRenderer("b", prePass);
    PrepareLists(true);
    // Taking the camera rectangle away after the lists are built makes only the texture fail. The
    // objects are still there to be handed on.
    SetIRenderTextureCameras(nullptr);
    int32_t table[kLightLayerTableSize];
    BuildLightLayerTable(table, 0);
    dynamic_array<RenderObjectData> leftovers(kMemTempAlloc);
    bool receives = false;
    MinMaxAABB bounds;
    EXPECT_EQ(LightPrePass::RenderNormalsSpec(*m_Loop, m_Loop->opaqueObjects, nullptr, table, leftovers, receives, bounds), nullptr);
    EXPECT_EQ(leftovers.size(), 2u);
    EXPECT_TRUE(Draws().empty());
}

// The base passes drawn once more into a depth texture of their own (the OpenGL ES 2 device, which
// has no depth resolve): pre-pass objects only, with their base passes.
TEST_F(PrePassNormals, TheBasePassDepthDrawsOnlyThePrePassBasePasses)
{
    Orlen::Material* prePass = MakeMaterialWithShader("Test/PrePass", "SubShader { " + LightModePass("PrePassBase") + " " + LightModePass("PrePassFinal") + " }");
    Orlen::Material* forward = MakeMaterialWithShader("Test/Forward", "SubShader { " + LightModePass("ForwardBase") + " }");
    AddRenderer("a", prePass);
    AddRenderer("forward", forward);
    AddRenderer("b", prePass, Vector3f(0, 0, 9));
    PrepareLists(true);
    dynamic_array<int32_t> order(kMemTempAlloc);
    // The step takes its draw order as indices into the object list. Here the order is simply that
    // of the list, forward object included, so leaving that one out is the work of the step
    // itself.
    for (int32_t i = 0; i < int32_t(m_Loop->opaqueObjects.size()); ++i)
        order.push_back(i);
    RenderTexture* depth = RenderBasePassDepth(*m_Loop, m_Loop->opaqueObjects, order, Pipeform::GetGlobalShaderState());
    ASSERT_NE(depth, nullptr);
    EXPECT_STREQ(depth->GetName(), "Deferred BasePassDepth");
    EXPECT_EQ(depth->GetColorFormat(), 1);
    EXPECT_EQ(m_Loop->GetTemporaryTexture(6), depth);
    EXPECT_EQ(m_DrawLog, (std::vector<std::string>{"a:0", "b:0"}));
}

// Leftovers join the deferred depth: all of them when the camera asked for a depth texture, else
// only those that receive shadows and have forward passes.
TEST_F(PrePassNormals, LeftoverDepthTakesTheShadowReceiversUnlessADepthTextureIsAsked)
{
    const std::string caster = "Pass { Tags { \"LightMode\" = \"ShadowCaster\" } " + NullDevicePrograms() + " }";
    Orlen::Material* forward = MakeMaterialWithShader("Test/Forward", "SubShader { " + LightModePass("ForwardBase") + " " + caster + " }");
    AddRenderer("receiver", forward);
    // Both objects share one material and differ only in receiving shadows, so that flag alone
    // decides which of them is drawn when no depth texture is asked for.
    AddRenderer("other", forward, Vector3f(0, 0, 6)).SetReceiveShadows(false);
    PrepareLists(true);
    RenderTexture* target = GetNamedCameraTemporary(0, 0, 0, 0, "Target");
    ASSERT_NE(target, nullptr);
    struct Case
    {
        bool wanted;
        std::vector<std::string> draws;
    };
    for (const Case& c : {Case{false, {"receiver:0"}}, Case{true, {"receiver:0", "other:0"}}})
    {
        m_DrawLog.clear();
        // The log is joined into one string and searched, so neither the order of the draws nor
        // any further lines matter. A search cannot show that something was not drawn, hence the
        // separate check for "other" below.
        RenderLeftoverDepth(*m_Loop, target, &m_Loop->opaqueObjects, target->GetColorSurface(), target->GetDepthSurface(), c.wanted);
        std::string joined;
        for (const std::string& line : m_DrawLog)
            joined += line + ";";
        for (const std::string& expected : c.draws)
            EXPECT_NE(joined.find(expected), std::string::npos) << joined;
        if (!c.wanted)
        {
            EXPECT_EQ(joined.find("other"), std::string::npos) << joined;
        }
    }
    m_DrawLog.clear();
    // A null list means there are no leftovers: nothing is drawn even when a depth texture is
    // wanted.
    RenderLeftoverDepth(*m_Loop, target, nullptr, target->GetColorSurface(), target->GetDepthSurface(), true);
    EXPECT_TRUE(m_DrawLog.empty());
    // The test took this texture from the pool itself, so it also hands it back itself.
    GetTempTexturePool()->ReleaseTemporary(target);
}

// The depth-normals texture comes from the combiner shader; without it nothing is made.
TEST_F(PrePassNormals, DepthNormalsNeedTheCombinerShader)
{
    // No script mapper is set yet, so the shader cannot be found by name. The failure is not
    // remembered: the same call succeeds once the mapper is in place.
    EXPECT_EQ(RenderDepthNormalsFromGBuffer(*m_Loop), nullptr);
    ScriptMapper* mapper = static_cast<ScriptMapper*>(CreateObjectOfClass(ScriptMapper::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    Shader* combiner = MakeShader("Shader \"Hidden/Internal-CombineDepthNormals\" { SubShader { Pass { " + NullDevicePrograms() + " } } }");
    mapper->GetShaders().Assign({{combiner->GetInstanceID(), "Hidden/Internal-CombineDepthNormals"}});
    SetManagerInSlot(kScriptMapperSlot, mapper);
    RenderTexture* texture = RenderDepthNormalsFromGBuffer(*m_Loop);
    ASSERT_NE(texture, nullptr);
    EXPECT_STREQ(texture->GetName(), "Camera DepthNormals");
    EXPECT_EQ(m_Loop->GetTemporaryTexture(4), texture);
    EXPECT_GE(m_Device.Count("Clear"), 1);
    // Materials go first, since they use the combiner shader. The manager slot is then cleared
    // before the mapper is destroyed, so that the table never points at a dead object.
    ReleaseDeferredMaterials();
    SetManagerInSlot(kScriptMapperSlot, nullptr);
    DestroyObject(mapper);
}

// Four G-buffer textures of the camera's size in slots 10 to 13; the normals and the light buffer
// in ARGB2101010 where the device renders it. In HDR the target is the fourth.
TEST_F(PrePassNormals, TheGBufferTakesFourTexturesOrTheTargetInHDR)
{
    Orlen::Material* deferred = MakeMaterialWithShader("Test/Deferred", "SubShader { " + LightModePass("Deferred") + " }");
    AddRenderer("a", deferred);
    PrepareLists(true);
    int32_t table[kLightLayerTableSize];
    BuildLightLayerTable(table, 0);
    // The two rounds differ in where the fourth texture comes from. Without HDR the step makes it;
    // with HDR the caller's target takes its place, and the other three are still made in their
    // slots.
    for (bool hdr : {false, true})
    {
        SCOPED_TRACE(hdr);
        dynamic_array<RenderObjectData> leftovers(kMemTempAlloc);
        bool receives = false;
        MinMaxAABB box;
        DeferredShading::GBuffer gbuffer;
        RenderTexture* target = hdr ? GetNamedCameraTemporary(0, 2, 0, 1, "Target") : nullptr;
        DeferredShading::RenderGBuffer(*m_Loop, m_Loop->opaqueObjects, target, table, leftovers, receives, box, gbuffer, hdr);
        for (int i = 0; i < 4; ++i)
        {
            ASSERT_NE(gbuffer.textures[i], nullptr) << i;
            if (hdr && i == 3)
            {
                EXPECT_EQ(gbuffer.textures[3], target);
                continue;
            }
            EXPECT_STREQ(gbuffer.textures[i]->GetName(), "Deferred GBuffer");
            EXPECT_EQ(m_Loop->GetTemporaryTexture(10 + i), gbuffer.textures[i]);
            EXPECT_EQ(gbuffer.textures[i]->GetColorFormat(), i < 2 ? 0 : 8) << i;
        }
        EXPECT_TRUE(leftovers.empty());
        // Four colour targets stay bound in both rounds, as the HDR target fills the fourth place
        // and does not come on top of the others.
        EXPECT_EQ(m_Device.GetRenderTargets().colorCount, 4);
        // This frees what the step made, while the HDR target was taken by the test and goes back
        // separately. Both happen within the round, so the next one starts with empty slots.
        m_Loop->ReleaseTemporaryTextures();
        if (target != nullptr)
            GetTempTexturePool()->ReleaseTemporary(target);
    }
    // Formats are switched off one by one to walk the fallbacks: without format 8 the normals
    // texture takes 0, and the HDR reflections take 2 until that is gone as well, then 0.
    gGraphicsCaps.supportsRenderTextureFormat[8] = false;
    EXPECT_EQ(DeferredShading::GetGBufferFormat(2), 0);
    EXPECT_EQ(DeferredShading::GetReflectionsFormat(true), 2);
    gGraphicsCaps.supportsRenderTextureFormat[2] = false;
    EXPECT_EQ(DeferredShading::GetReflectionsFormat(true), 0);
}

namespace
{
// The deferred reflections with a probe material of two passes and the built-in cube, the
// reflection-probe manager holding the probes a test registers.
class DeferredReflections : public PrePassNormals
{
protected:
    void SetUp() override
    {
        PrePassNormals::SetUp();
        CreateReflectionProbes();
        m_Settings = static_cast<GraphicsSettings*>(CreateObjectOfClass(kClassGraphicsSettings, 0, kMemBaseObject, kCreateObjectDefault));
        const std::string pass = "Pass { " + NullDevicePrograms() + " }";
        m_Settings->m_DeferredReflections.m_Shader = PPtr<Shader>(MakeShader("Shader \"Test/Reflections\" { SubShader { " + pass + " " + pass + " } }"));
        SetManagerInSlot(kGraphicsSettingsSlot, m_Settings);
        BuiltinResourceManager& builtins = GetBuiltinResourceManager();
        // Registering comes first, because the cube below is created under the instance ID that
        // the resource manager holds for "Cube.fbx". With that ID, a lookup of the built-in cube
        // ends at this mesh.
        builtins.RegisterBuiltinResources();
        // The table's unloading destroys it.
        Mesh* cube = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, builtins.GetResourceInstanceID(kClassMesh, "Cube.fbx"), kMemBaseObject,
                                                            kCreateObjectDefault));
        FillTexturedCube(*cube, true);
    }
    void TearDown() override
    {
        // All three probes are taken out, including those a test never registered. This has to
        // come before the manager is destroyed, and the probes themselves live on in the fixture
        // until after that.
        for (ReflectionProbe& probe : m_Probes)
            GetReflectionProbes()->UnregisterProbe(&probe);
        // Materials are released while the settings that name their shader still exist, and the
        // settings leave their manager slot before they are destroyed.
        ReleaseDeferredMaterials();
        GetBuiltinResourceManager().UnloadAllResources();
        SetManagerInSlot(kGraphicsSettingsSlot, nullptr);
        DestroyObject(m_Settings);
        DestroyReflectionProbes();
        PrePassNormals::TearDown();
    }
    // What drew, in order: "quad" for an immediate quad, "cube" for the cube mesh, each with the
    // stencil and raster state objects then in force.
    std::vector<std::string> Draws()
    {
        std::vector<std::string> draws;
        std::string stencil, raster;
        // An immediate quad is logged as ImmediateEnd followed by a DrawBuffers of its own. The
        // flag swallows exactly one such call and resets itself, so ImmediateEnd, DrawBuffers,
        // DrawBuffers reads as one quad and one cube.
        bool quadDraw = false;
        for (const RecordedGfxCall& call : m_Device.Calls())
        {
            if (call.name == "SetStencilState")
                stencil = call.arguments;
            else if (call.name == "SetRasterState")
                raster = call.arguments;
            else if (call.name == "ImmediateEnd")
            {
                draws.push_back("quad");
                quadDraw = true; // the quad's own draw follows
            }
            else if (call.name == "DrawBuffers" && !std::exchange(quadDraw, false))
                draws.push_back("cube " + stencil + " " + raster);
        }
        return draws;
    }
    // Builds the text that a recorded SetStencilState would carry. The match rests on the device
    // giving back the same state object for an equal description, so the description has to agree
    // in every field.
    std::string Stencil(const GfxStencilState& state, int reference)
    {
        return Format("%p, %d", static_cast<const void*>(m_Device.CreateStencilState(state)), reference);
    }
    std::string Raster(int cull)
    {
        GfxRasterState state;
        state.cullMode = cull;
        return Format("%p", static_cast<const void*>(m_Device.CreateRasterState(state)));
    }

    GraphicsSettings* m_Settings = nullptr;
    // Sized once and never grown, so the references a test takes and the pointers it registers
    // stay valid.
    std::vector<ReflectionProbe> m_Probes = std::vector<ReflectionProbe>(3);
};
} // namespace

// The default reflection over the view, then the probes least important and largest first: one
// spanning both planes as a quad, one between them marked in the stencil and drawn where marked,
// one across the near plane by its far faces.
TEST_F(DeferredReflections, TheDefaultReflectionThenEachProbeByWhereItLies)
{
    ReflectionProbe& spanning = m_Probes[0];
    spanning.boxOffset = Vector3f(0, 0, 10);
    spanning.boxSize = Vector3f(3000, 3000, 3000);
    ReflectionProbe& between = m_Probes[1];
    between.boxOffset = Vector3f(0, 0, 10);
    between.boxSize = Vector3f(2, 2, 2);
    // A box of size 2 centred at z = 0.5 reaches behind z = 0, while the same size centred at z =
    // 10 stays well in front of the camera. Its importance of 2 puts it last.
    ReflectionProbe& acrossNear = m_Probes[2];
    acrossNear.boxOffset = Vector3f(0, 0, 0.5f);
    acrossNear.boxSize = Vector3f(2, 2, 2);
    acrossNear.importance = 2;
    // Registered in the reverse of the expected order, so that the draws can only come out right
    // if the step sorts them.
    for (ReflectionProbe* probe : {&acrossNear, &between, &spanning})
        GetReflectionProbes()->RegisterProbe(probe);
    m_Loop->PrepareForCamera(false, false);
    // Calls made while preparing the camera are dropped, so the list below holds only the draws of
    // the reflection step.
    m_Device.ClearCalls();

    RenderTexture* reflections = DeferredShading::RenderReflections(*m_Loop, nullptr);
    ASSERT_NE(reflections, nullptr);
    EXPECT_STREQ(reflections->GetName(), "Deferred Reflections");
    EXPECT_EQ(m_Loop->GetTemporaryTexture(14), reflections);

    // The same marking as for a light without excluded layers: the stencil function keeps its
    // default, and only bit 4 can change, on depth failure.
    GfxStencilState marking;
    marking.stencilEnable = 1;
    marking.readMask = 255;
    marking.writeMask = 16;
    marking.stencilZFailOpFront = marking.stencilZFailOpBack = kStencilOpInvert;
    // Read mask and reference are both 144, that is 128 | 16: the pixel must belong to a drawn
    // object and lie inside the marked box. Every outcome writes zero under mask 16, so the mark
    // is gone before the next probe, whether or not the pixel was drawn.
    GfxStencilState marked;
    marked.stencilEnable = 1;
    marked.stencilFuncFront = marked.stencilFuncBack = kFuncEqual;
    marked.readMask = 144;
    marked.writeMask = 16;
    marked.stencilPassOpFront = marked.stencilPassOpBack = marked.stencilFailOpFront = marked.stencilFailOpBack = kStencilOpZero;
    marked.stencilZFailOpFront = marked.stencilZFailOpBack = kStencilOpZero;
    // A probe that reaches the near plane has no marking step, so only bit 7 is tested and nothing
    // is written.
    GfxStencilState unmarked;
    unmarked.stencilEnable = 1;
    unmarked.stencilFuncFront = unmarked.stencilFuncBack = kFuncEqual;
    unmarked.readMask = 128;
    unmarked.writeMask = 0;
    // The first quad is the default reflection and the second the spanning probe, which comes
    // before the small one because its box is larger at equal importance. The probe between the
    // planes takes two cubes, one to mark and one to draw; the probe across the near plane takes
    // one, with front faces culled.
    EXPECT_EQ(Draws(), (std::vector<std::string>{"quad", "quad", "cube " + Stencil(marking, 128) + " " + Raster(kCullOff),
                                                 "cube " + Stencil(marked, 144) + " " + Raster(kCullBack),
                                                 "cube " + Stencil(unmarked, 128) + " " + Raster(kCullFront)}));
}

// The reflections material is the graphics settings': without it the step warns and makes nothing.
TEST_F(DeferredReflections, WithoutItsMaterialTheStepWarnsAndMakesNothing)
{
    // Any material already built from the settings' shader is dropped first; otherwise the step
    // could go on using it after the shader is cleared.
    ReleaseDeferredMaterials();
    m_Settings->m_DeferredReflections.m_Shader = PPtr<Shader>();
    LogCapture capture;
    EXPECT_EQ(DeferredShading::RenderReflections(*m_Loop, nullptr), nullptr);
    EXPECT_EQ(capture.Count("Failed to create deferred reflections materials"), 1);
    EXPECT_EQ(m_Loop->GetTemporaryTexture(14), nullptr);
}
