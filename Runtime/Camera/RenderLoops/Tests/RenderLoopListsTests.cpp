/*
 * Checks how the visible renderers of a culling result become the render loop's opaque and
 * transparent object lists, and how the loop holds temporary textures. The list tests give a
 * LoggingRenderer some materials, add it as a visible node, build the lists and inspect the
 * entries without drawing anything. The last test leaves the lists alone and follows textures from
 * a pool into the loop's slots and back.
 */
#include <gtest/gtest.h>
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Camera/Core/CameraRegistry.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderLoops/Tests/RenderLoopsTestSupport.h"
#include "Runtime/Core/ObjectModel/GameObjects/ComponentRules.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/TempTexturePool.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderTags.h"
#include "Runtime/Testing/ObjectModel/SceneBuilder.h"

namespace
{
class RenderLoopLists : public CameraRenderLoopTest
{
protected:
    // Prepares the loop and then fills its lists from m_Results. It can be called again on the
    // same results: the sort-mode test expects a single entry after each of its four builds, so
    // entries must not pile up.
    void Build(const RenderLoopReplacement& replacement = RenderLoopReplacement())
    {
        m_Loop->PrepareForCamera(false, replacement.shader != nullptr);
        BuildRenderObjectLists(*m_Loop, m_Results, replacement);
    }
    // The queue decides the list, not the method's name: 3000 gives a transparent entry. The
    // default of -1 sets no queue of its own and ends up opaque.
    Orlen::Material* Opaque(const char* name, int queue = -1) { return MakeMaterialWithShader(name, "SubShader { " + LightModePass("ForwardBase") + " }", queue); }
};

} // namespace

TEST_F(RenderLoopLists, ARendererWithTwoMaterialsOfDifferentQueuesLandsInBothLists)
{
    LoggingRenderer renderer("r", m_DrawLog);
    // The transparent material comes first, so the expected indices 0 and 1 can only be material
    // slots, not positions in the lists or an order by queue.
    renderer.materials = {Opaque("Transparent", 3000), Opaque("Geometry", 2000)};
    AddVisibleNode(m_Results, renderer);
    Build();
    ASSERT_EQ(m_Loop->opaqueObjects.size(), 1u);
    ASSERT_EQ(m_Loop->transparentObjects.size(), 1u);
    EXPECT_EQ(m_Loop->opaqueObjects[0].materialIndex, 1);
    EXPECT_EQ(m_Loop->opaqueObjects[0].queue, 2000);
    EXPECT_EQ(m_Loop->transparentObjects[0].materialIndex, 0);
    EXPECT_EQ(m_Loop->transparentObjects[0].queue, 3000);
}

TEST_F(RenderLoopLists, Queue2500IsOpaqueAnd2501Transparent)
{
    struct Case
    {
        int queue;
        bool opaque;
    };
    // Covers both sides of the border, the lowest queue, and -1 for a material without a queue of
    // its own.
    for (const Case& c : {Case{2500, true}, Case{2501, false}, Case{0, true}, Case{-1, true}})
    {
        // Fresh results for each case: the shared m_Results would keep the nodes of earlier cases,
        // whose renderers are gone by then. This is why Build is not used here.
        CullResults results;
        LoggingRenderer renderer("r", m_DrawLog);
        renderer.materials = {Opaque("Q", c.queue)};
        AddVisibleNode(results, renderer);
        m_Loop->PrepareForCamera(false, false);
        BuildRenderObjectLists(*m_Loop, results, RenderLoopReplacement());
        EXPECT_EQ(m_Loop->opaqueObjects.size(), c.opaque ? 1u : 0u) << c.queue;
        EXPECT_EQ(m_Loop->transparentObjects.size(), c.opaque ? 0u : 1u) << c.queue;
    }
}

TEST_F(RenderLoopLists, ShadowsOnlyRenderersAndRenderersWithoutMaterialsAddNothing)
{
    LoggingRenderer shadowsOnly("s", m_DrawLog);
    shadowsOnly.materials = {Opaque("A")};
    // The renderer has a usable material, so the shadows-only setting alone keeps it out of the
    // lists.
    shadowsOnly.SetCastShadows(3);
    LoggingRenderer empty("e", m_DrawLog);
    AddVisibleNode(m_Results, shadowsOnly);
    AddVisibleNode(m_Results, empty);
    Build();
    EXPECT_TRUE(m_Loop->opaqueObjects.empty());
    EXPECT_TRUE(m_Loop->transparentObjects.empty());
}

TEST_F(RenderLoopLists, EntriesCarryTheRendererKeys)
{
    LoggingRenderer renderer("r", m_DrawLog);
    // A null slot still counts as a material and yields an entry, unlike a renderer with no slots
    // at all.
    renderer.materials = {Opaque("A"), nullptr};
    renderer.staticBatch = 7;
    renderer.SetLightmap(3);
    renderer.SetLightmapIndexDynamic(5);
    renderer.SetSortKey(MakeRendererSortKey(1, -2));
    renderer.MutableTransformInfo().transformType = 4;
    renderer.SetBox(Vector3f(0.0f, 0.0f, 4.0f));
    VisibleNode& node = AddVisibleNode(m_Results, renderer);
    // The node carries its own transform info beside the renderer's, and both are given the
    // mirrored type.
    node.transformInfo.transformType = 4;
    Build();
    ASSERT_EQ(m_Loop->opaqueObjects.size(), 2u);
    const RenderObjectData& entry = m_Loop->opaqueObjects[0];
    // The low 15 bits hold the sub-shader, all ones when no replacement shader has picked one, and
    // the top bit marks mirroring, giving 0xFFFF together.
    EXPECT_EQ(entry.subShaderIndex, 0x7FFF | 0x8000);
    EXPECT_TRUE(entry.IsMirrored());
    // Both indices share one value: the baked one in the low 16 bits, the dynamic one in the high
    // 16, here 0x00050003.
    EXPECT_EQ(entry.lightmapIndex, 3u | (5u << 16));
    EXPECT_EQ(entry.staticBatchIndex, 7);
    EXPECT_EQ(entry.sortingKey, MakeRendererSortKey(1, -2));
    // The entry points at the node itself, so the culling results must outlive the lists built
    // from them.
    EXPECT_EQ(entry.visibleNode, &node);
    EXPECT_FLOAT_EQ(entry.distance, -16.0f);  // minus the squared distance
    // Only the size is checked, which leaves the sign convention of the view axis open.
    EXPECT_FLOAT_EQ(std::fabs(entry.distanceAlongView), 4.0f);
    // An empty slot draws with the default material.
    EXPECT_EQ(m_Loop->opaqueObjects[1].material, Orlen::GetDefaultMaterial());
}

TEST_F(RenderLoopLists, TransparencySortModeChoosesTheDistance)
{
    struct Case
    {
        int mode;
        bool orthographic;
        float expected;
    };
    LoggingRenderer renderer("r", m_DrawLog);
    renderer.materials = {Opaque("T", 3000)};
    renderer.SetBox(Vector3f(3.0f, 0.0f, 4.0f));
    AddVisibleNode(m_Results, renderer);
    const float viewZ = m_Camera->GetWorldToCameraMatrix().MultiplyPoint3(Vector3f(3.0f, 0.0f, 4.0f)).z;
    // Mode 1 takes the squared distance and mode 2 the view depth, each tried with the projection
    // that would choose otherwise; mode 0 lets the projection decide. The box lies off the axis,
    // so its distance of 5 differs from its depth of 4: -(3 * 3 + 4 * 4) = -25.
    for (const Case& c : {Case{2, false, viewZ}, Case{1, true, -25.0f}, Case{0, true, viewZ}, Case{0, false, -25.0f}})
    {
        m_Camera->SetTransparencySortMode(c.mode);
        m_Camera->SetOrthographic(c.orthographic);
        Build();
        ASSERT_EQ(m_Loop->transparentObjects.size(), 1u);
        EXPECT_FLOAT_EQ(m_Loop->transparentObjects[0].distance, c.expected) << c.mode << " " << c.orthographic;
    }
}

TEST_F(RenderLoopLists, AReplacementShaderDrawsOnlyMaterialsWithAMatchingTagValue)
{
    const int32_t renderType = ShaderTagToID("RenderType");
    Orlen::Material* opaque = MakeMaterialWithShader("O", "SubShader { Tags { \"RenderType\" = \"Opaque\" } " + LightModePass("ForwardBase") + " }");
    Orlen::Material* other = MakeMaterialWithShader("X", "SubShader { Tags { \"RenderType\" = \"Cutout\" } " + LightModePass("ForwardBase") + " }");
    // The matching sub-shader comes second, so the expected index 1 cannot come from a default of
    // 0.
    Shader* replacement = MakeShader("Shader \"R\" { SubShader { Tags { \"RenderType\" = \"Transparent\" } " +
                                     LightModePass("ForwardBase") + " } SubShader { Tags { \"RenderType\" = \"Opaque\" } " + LightModePass("ForwardBase") + " } }");
    LoggingRenderer renderer("r", m_DrawLog);
    renderer.materials = {opaque, other};
    AddVisibleNode(m_Results, renderer);

    // "Opaque" matches the second sub-shader. "Cutout" matches neither, so that material is left
    // out rather than drawn with its own shader.
    Build({replacement, renderType});
    ASSERT_EQ(m_Loop->opaqueObjects.size(), 1u);
    EXPECT_TRUE(m_Loop->transparentObjects.empty());
    EXPECT_EQ(m_Loop->opaqueObjects[0].material, opaque);
    EXPECT_EQ(m_Loop->opaqueObjects[0].shader, replacement);
    EXPECT_EQ(m_Loop->opaqueObjects[0].GetSubShader(), 1);

    // Without a tag every material draws with the first sub-shader.
    Build({replacement, -1});
    ASSERT_EQ(m_Loop->opaqueObjects.size(), 2u);
    EXPECT_EQ(m_Loop->opaqueObjects[0].GetSubShader(), 0);
    EXPECT_EQ(m_Loop->opaqueObjects[1].GetSubShader(), 0);
    EXPECT_EQ(m_Loop->opaqueObjects[1].shader, replacement);
}

TEST_F(RenderLoopLists, TemporaryTexturesGoBackToThePoolAndSlotOneIsTheActiveTarget)
{
    CreateTempTexturePool();
    TempTexturePool& pool = *GetTempTexturePool();
    RenderTexture* texture = pool.GetTemporary(32, 32, 0, 0, 0, 0, 1);
    // Asked for with the same description while the first is still taken, so the pool has to
    // supply a second texture.
    RenderTexture* target = pool.GetTemporary(32, 32, 0, 0, 0, 0, 1);
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(target, nullptr);
    m_Loop->SetTemporaryTexture(5, texture);
    m_Loop->SetTemporaryTexture(1, target);
    EXPECT_EQ(m_Loop->GetTemporaryTexture(5), texture);
    // Slot 1 reads back as whichever target is active, unlike slot 5, which returns what was
    // stored.
    EXPECT_EQ(m_Loop->GetTemporaryTexture(1), RenderTexture::GetActive());
    m_Loop->ReleaseTemporaryTextures();
    EXPECT_FALSE(pool.IsTaken(texture->GetInstanceID()));
    EXPECT_FALSE(pool.IsTaken(target->GetInstanceID()));
    // Released textures stay in the pool for reuse and are not destroyed, which is why the texture
    // can be put into a slot again below.
    EXPECT_EQ(pool.GetFreeCount(), 2u);
    EXPECT_EQ(m_Loop->GetTemporaryTexture(5), nullptr);
    m_Loop->SetTemporaryTexture(7, texture);
    // Preparing for a camera must empty the slots, so that one camera's textures are not seen by
    // the next.
    m_Loop->PrepareForCamera(false, false);
    EXPECT_EQ(m_Loop->GetTemporaryTexture(7), nullptr);
    pool.ReleaseAll();
    DestroyTempTexturePool();
}
