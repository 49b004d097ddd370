/*
 * Exercises the path from a canvas renderer's setters to the entries of the canvas that draws it.
 * A setter raises dirty bits and records the renderer with the canvas registry;
 * RebuildRenderEntries lays the entries out from the hierarchy, and SyncDirtyRenderers brings the
 * changed values into them and clears the bits. Tests that read entries or totals therefore
 * rebuild first, once the objects exist, and sync where values matter.
 */
#include <gtest/gtest.h>
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/UI/Tests/UISceneTestSupport.h"

namespace UI
{

namespace
{
struct DirtyCase
{
    const char* name;
    void (*change)(CanvasRenderer&);
    // The least that must be raised: the flags are masked with these bits before the comparison,
    // so a change may raise others besides.
    uint16_t bits;
};
} // namespace

TEST_F(UISceneTest, EachChangeRaisesItsOwnDirtyBitsAndRecordsTheRendererOnce)
{
    Canvas& canvas = MakeOverlayCanvas("Root");
    GameObject& imageObject = MakeUIObject("Image", canvas.GetGameObjectPtr());
    CanvasRenderer& renderer = Add<CanvasRenderer>(imageObject);
    SceneBuilder::Activate(imageObject);
    Canvas::RebuildRenderEntries(canvas);
    ASSERT_EQ(renderer.GetCanvas(), &canvas);
    CanvasRegistry& registry = *GetCanvasRegistryPtr();
    renderer.SetMaterialCount(1);
    registry.SyncDirtyRenderers(canvas);
    ASSERT_EQ(renderer.GetDirtyFlags(), 0);

    Mesh* quad = Keep(CreateQuadMesh(10, 10));
    // Static, because a lambda has to be without captures to become a plain function pointer, and
    // such a lambda can still read a variable of static storage.
    static Mesh* s_Quad;
    s_Quad = quad;
    // The rows share one renderer, so their order counts: clipping goes off only after it was on,
    // and the second cull finds the true that the first one set, which is why it must record
    // nothing.
    const DirtyCase cases[] = {
        {"mesh", [](CanvasRenderer& r) { r.SetMesh(s_Quad); }, kDirtyRebatch | kDirtyMesh | kDirtyLocalBounds | kDirtyCanvasBounds},
        {"colour, even unchanged", [](CanvasRenderer& r) { r.SetColor(r.GetColor()); }, kDirtyRebatch | kDirtyColor},
        {"material count", [](CanvasRenderer& r) { r.SetMaterialCount(2); }, kDirtyRebatch | kDirtyMaterials},
        {"cull", [](CanvasRenderer& r) { r.SetCull(true); }, kDirtyRebatch | kDirtyCull},
        {"clipping", [](CanvasRenderer& r) { r.EnableRectClipping(Rectf(0, 0, 5, 5)); }, kDirtyRebatch | kDirtyClip},
        {"clipping off", [](CanvasRenderer& r) { r.DisableRectClipping(); }, kDirtyRebatch | kDirtyClip},
        {"the same cull again", [](CanvasRenderer& r) { r.SetCull(true); }, 0},
        {"a moved transform", [](CanvasRenderer& r) { SceneBuilder::TransformOf(r.GetGameObject()).SetLocalPosition(Vector3f(3, 4, 0)); },
         kDirtyRebatch | kDirtyMatrix | kDirtyCanvasBounds},
    };
    // Several changes before a sync record the renderer once.
    renderer.SetColor(ColorRGBAf(1, 0, 0, 1));
    // Culling ends at false, so the cull row further down is a real change from false to true.
    renderer.SetCull(true);
    renderer.SetCull(false);
    EXPECT_EQ(registry.GetDirtyRendererCount(canvas), 1u);
    registry.SyncDirtyRenderers(canvas);
    EXPECT_EQ(canvas.GetRenderData().entries[0].color, ColorRGBAf(1, 0, 0, 1));
    for (const DirtyCase& c : cases)
    {
        c.change(renderer);
        // For the row without bits this holds whatever the flags are, as anything masked with 0 is
        // 0; there the record count below shows that the renderer was left alone.
        EXPECT_EQ(renderer.GetDirtyFlags() & c.bits, c.bits) << c.name;
        EXPECT_EQ(registry.GetDirtyRendererCount(canvas), c.bits != 0 ? 1u : 0u) << c.name;
        registry.SyncDirtyRenderers(canvas);
        EXPECT_EQ(renderer.GetDirtyFlags(), 0) << c.name;
        EXPECT_EQ(registry.GetDirtyRendererCount(canvas), 0u) << c.name;
    }
}

// Index 1 is just past the image's only slot and -1 just before it, so both ends of the range are
// tried, with one error each. Slot 0 must keep its material through both.
TEST_F(UISceneTest, AMaterialOutsideTheListIsRefusedWithAnError)
{
    Canvas& canvas = MakeOverlayCanvas("Root");
    CanvasRenderer& renderer = MakeImage("Image", *canvas.GetGameObjectPtr(), Vector2f(0, 0), 10, MakeMaterial());
    const int before = renderer.GetMaterialID(0);
    LogCapture log;
    renderer.SetMaterial(MakeMaterial(), 1);
    renderer.SetMaterial(MakeMaterial(), -1);
    EXPECT_EQ(log.CountContaining("Failed setting material. Index is out of bounds."), 2);
    EXPECT_EQ(renderer.GetMaterialID(0), before);
}

TEST_F(UISceneTest, TheCanvasTotalsCountDrawnSubmeshesTwiceWithAPopPassAndNothingWhenCulled)
{
    Canvas& canvas = MakeOverlayCanvas("Root");
    CanvasRenderer& renderer = MakeImage("Image", *canvas.GetGameObjectPtr(), Vector2f(0, 0), 10, MakeMaterial());
    Canvas::RebuildRenderEntries(canvas);
    GetCanvasRegistryPtr()->SyncDirtyRenderers(canvas);
    // A reference, not a copy: the later rebuilds and syncs update this same object, so the checks
    // below read the new totals through it.
    const CanvasRenderData& data = canvas.GetRenderData();
    EXPECT_EQ(data.totalVertexCount, 4);
    EXPECT_EQ(data.totalIndexCount, 6);

    // A pop pass takes an entry of its own, hence the rebuild before the sync. The new quad is as
    // large as the first, so the doubling comes from the second entry: 2 x 4 = 8 vertices and 2 x
    // 6 = 12 indices.
    renderer.SetHasPopInstruction(true);
    renderer.SetMesh(Keep(CreateQuadMesh(10, 10)));
    Canvas::RebuildRenderEntries(canvas);
    GetCanvasRegistryPtr()->SyncDirtyRenderers(canvas);
    EXPECT_EQ(canvas.GetRenderData().entries.size(), 2u);
    EXPECT_EQ(data.totalVertexCount, 8);
    EXPECT_EQ(data.totalIndexCount, 12);

    renderer.SetCull(true);
    GetCanvasRegistryPtr()->SyncDirtyRenderers(canvas);
    EXPECT_EQ(data.totalVertexCount, 0);
    EXPECT_EQ(data.totalIndexCount, 0);
}

// The smaller of the two counts wins: 3 submeshes with 2 materials give 2, and the last submesh is
// left out for want of a material.
TEST_F(UISceneTest, AnEntryTakesOneSubmeshPerMaterialUpToTheSubmeshes)
{
    Canvas& canvas = MakeOverlayCanvas("Root");
    GameObject& imageObject = MakeUIObject("Image", canvas.GetGameObjectPtr());
    CanvasRenderer& renderer = Add<CanvasRenderer>(imageObject);
    SceneBuilder::Activate(imageObject);
    Mesh* mesh = Keep(CreateQuadMesh(10, 10));
    mesh->SetSubMeshCount(3);
    const uint32_t triangle[3] = {0, 1, 2};
    mesh->SetTriangles(triangle, 3, 1);
    mesh->SetTriangles(triangle, 3, 2);
    renderer.SetMesh(mesh);
    renderer.SetMaterialCount(2);
    Canvas::RebuildRenderEntries(canvas);
    GetCanvasRegistryPtr()->SyncDirtyRenderers(canvas);
    ASSERT_EQ(canvas.GetRenderData().entries.size(), 1u);
    EXPECT_EQ(canvas.GetRenderData().entries[0].submeshCount, 2);
}

// A script's materialCount = int.MaxValue once allocated some 8 GB of material slots.
TEST_F(UISceneTest, AMaterialCountAboveTheLimitIsRefusedWithAMessage)
{
    Canvas& canvas = MakeOverlayCanvas("Root");
    CanvasRenderer& renderer = MakeImage("Image", *canvas.GetGameObjectPtr(), Vector2f(0, 0), 10, MakeMaterial());
    renderer.SetMaterialCount(3);
    LogCapture log;
    renderer.SetMaterialCount(0x7FFFFFFF);
    // 1025 is the smallest count refused and the 1024 set at the end the largest accepted, so the
    // limit is pinned from both sides.
    renderer.SetPopMaterialCount(CanvasRenderer::kMaxMaterialCount + 1);
    EXPECT_EQ(renderer.GetMaterialCount(), 3);
    EXPECT_EQ(log.Count("CanvasRenderer.materialCount 2147483647 is more than the 1024 materials a canvas renderer holds; it is left as it was."), 1);
    EXPECT_EQ(log.Count("CanvasRenderer.popMaterialCount 1025 is more than the 1024 materials a canvas renderer holds; it is left as it was."), 1);
    renderer.SetMaterialCount(CanvasRenderer::kMaxMaterialCount);
    EXPECT_EQ(renderer.GetMaterialCount(), CanvasRenderer::kMaxMaterialCount);
}

// The expected list is panel 0, label 1, the panel's pop pass 2, nested canvas 3. A pop entry
// closes its renderer's subtree, so whatever lies below the panel falls between its two entries,
// while the nested canvas's image has no entry in this list.
TEST_F(UISceneTest, EntriesFollowTheHierarchyWithPopPassesAfterTheChildrenAndNestedCanvasesAsPlaceholders)
{
    Canvas& canvas = MakeOverlayCanvas("Root");
    Orlen::Material* material = MakeMaterial();
    CanvasRenderer& panel = MakeImage("Panel", *canvas.GetGameObjectPtr(), Vector2f(0, 0), 100, material);
    panel.SetHasPopInstruction(true);
    CanvasRenderer& label = MakeImage("Label", panel.GetGameObject(), Vector2f(0, 0), 10, material);
    GameObject& nestedObject = MakeUIObject("Nested", canvas.GetGameObjectPtr());
    Canvas& nested = Add<Canvas>(nestedObject);
    SceneBuilder::Activate(nestedObject);
    CanvasRenderer& inNested = MakeImage("InNested", nestedObject, Vector2f(0, 0), 10, material);
    // In frame order: the parent's entries first, then the nested canvas's.
    Canvas::RebuildRenderEntries(canvas);
    Canvas::RebuildRenderEntries(nested);

    const CanvasRenderData& data = canvas.GetRenderData();
    ASSERT_EQ(data.entries.size(), 4u);
    EXPECT_EQ(panel.GetMainHandle().entryIndex, 0);
    EXPECT_EQ(label.GetMainHandle().entryIndex, 1);
    EXPECT_EQ(panel.GetPopHandle().entryIndex, 2);
    EXPECT_TRUE(data.entries[3].nestedCanvas);
    EXPECT_EQ(inNested.GetCanvas(), &nested);
    // Entry indices count within one canvas's render data, so an index means something only
    // together with its owner.
    EXPECT_EQ(inNested.GetMainHandle().owner, &nested.GetRenderData());
    // Draw order over the whole tree: the nested canvas's graphics follow its placeholder.
    EXPECT_LT(panel.GetAbsoluteDepth(), label.GetAbsoluteDepth());
    EXPECT_LT(label.GetAbsoluteDepth(), inNested.GetAbsoluteDepth());
}

TEST_F(UISceneTest, ARendererWhoseCanvasWasDestroyedNoLongerReachesIt)
{
    Canvas& canvas = MakeOverlayCanvas("Root");
    CanvasRenderer& renderer = MakeImage("Image", *canvas.GetGameObjectPtr(), Vector2f(0, 0), 10, MakeMaterial());
    Canvas::RebuildRenderEntries(canvas);
    ASSERT_EQ(renderer.GetCanvas(), &canvas);
    GameObject& rootObject = *canvas.GetGameObjectPtr();
    // The canvas alone is taken off its object: deactivated while still attached, then detached by
    // index, and destroyed after the loop. The loop must end at the match, since detaching changes
    // the list that the index walks.
    for (int i = 0; i < rootObject.GetComponentCount(); ++i)
    {
        if (rootObject.GetComponentAt(i) == &canvas)
        {
            canvas.Deactivate(kDeactivateDestroyComponent);
            rootObject.DetachComponentAt(i);
            break;
        }
    }
    DestroyObject(&canvas);
    EXPECT_EQ(renderer.GetCanvas(), nullptr);
    EXPECT_EQ(renderer.GetMainHandle().owner, nullptr);
    // No canvas is left to take the colour, so both calls must simply return; getting through them
    // is the whole check.
    renderer.SetColor(ColorRGBAf(1, 0, 0, 1));
    renderer.SyncToCanvas();
}
} // namespace UI
