/*
 * Exercises renderers that live for one frame. AddBatchAt puts a canvas batch renderer into either
 * the registry's global list or a list the test owns, and CullGlobalList runs a scene cull over
 * the global list plus an optional camera list. The fixture rebuilds the registry and the worker
 * pool around each test, so neither list entries nor pool blocks carry over. The tests then follow
 * a renderer from its pool block through initialisation, culling and drawing to the clearing that
 * ends the frame.
 */
#include <gtest/gtest.h>
#include <memory>
#include "Platform/Shell/ProcessorCount.h"
#include "Runtime/Core/Foundation/Jobs/JobQueue.h"
#include "Runtime/GfxDevice/Core/ChannelBindingMap.h"
#include "Runtime/Graphics/Renderers/CullResults.h"
#include "Runtime/Graphics/Renderers/IntermediateRenderer.h"
#include "Runtime/Graphics/Renderers/RendererSceneRegistry.h"
#include "Runtime/Testing/GfxDevice/RecordingGfxDevice.h"

class Camera;

namespace
{
// Plain aligned storage whose address is passed as a Camera reference. No Camera is ever
// constructed here, so nothing may read camera state through it.
alignas(16) unsigned char gIntermediateCameraStandIn[16];

// With list left null the renderer goes into the registry's global list. The constants 3 and 77
// come back in the initialisation test as the secondary sort index and the material's instance ID,
// so change them together.
CanvasBatchIntermediateRenderer* AddBatchAt(const Vector3f& position, int layer, IntermediateRenderers* list = nullptr)
{
    Matrix4x4f matrix;
    matrix.SetTranslate(position);
    return AddCanvasBatchIntermediateRenderer(nullptr, nullptr, 20, nullptr, matrix, 3,
                                              AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)), 77, layer, 1, true, list);
}

// Every camera of the frame culls the same global list: a box around the origin, all layers but 5.
std::vector<BaseRenderer*> CullGlobalList(IntermediateRenderers* cameraList)
{
    CullResults cull;
    CullingParameters parameters;
    // Each plane keeps points where normal · p + 10 is not negative, which gives a box from -10 to
    // 10 on each axis. A unit-extent box centred at x = 50 fails the second plane: -50 + 10 + 1 is
    // still below zero.
    const Plane planes[6] = {Plane(Vector3f(1, 0, 0), 10),  Plane(Vector3f(-1, 0, 0), 10), Plane(Vector3f(0, 1, 0), 10),
                             Plane(Vector3f(0, -1, 0), 10), Plane(Vector3f(0, 0, 1), 10),  Plane(Vector3f(0, 0, -1), 10)};
    SetCullingPlanes(parameters, planes, 6);
    parameters.cullingMask = ~(1u << 5);
    // cameraList may be null, in which case just the global list is culled.
    SetSceneNodeLists(parameters, cameraList);
    FinishSceneCull(parameters, *reinterpret_cast<Camera*>(gIntermediateCameraStandIn), cull);
    std::vector<BaseRenderer*> visible;
    for (const VisibleNode& node : cull.visibleNodes)
        visible.push_back(node.renderer);
    return visible;
}

class IntermediateRendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Destroying first drops a registry left by earlier code, since the create call makes one
        // only if needed.
        DestroyRendererSceneRegistry();
        CreateRendererSceneRegistryIfNeeded();
        // Set before the pool is created, so the pool starts with a fixed processor count whatever
        // machine runs the test.
        plat::SetProcessorCountOverride(2);
        CreateWorkerPool();
    }
    void TearDown() override
    {
        DestroyRendererSceneRegistry();
        DestroyWorkerPool();
        plat::SetProcessorCountOverride(0);
    }
};
} // namespace

TEST_F(IntermediateRendererTest, ThreePoolsOfRendererSizedBlocks)
{
    const char* const names[] = {"MeshIntermediateRenderer", "CanvasBatchIntermediateRenderer", "SpriteIntermediateRenderer"};
    // The loop index is both the enum value and the position in names, so the name table has to
    // follow the enum's order.
    for (int pool = 0; pool < kIntermediateRendererPoolCount; ++pool)
    {
        const auto kind = static_cast<IntermediateRendererPool>(pool);
        EXPECT_STREQ(GetIntermediateRendererPoolName(kind), names[pool]);
        // The bound is the canvas batch renderer's size for each pool, not only for the canvas
        // pool.
        EXPECT_GE(GetIntermediateRendererPool(kind).GetBlockSize(), static_cast<int>(sizeof(CanvasBatchIntermediateRenderer)));
        EXPECT_EQ(GetIntermediateRendererPool(kind).GetLabel(), kMemRenderer);
    }
    MemoryPool& canvas = GetIntermediateRendererPool(kCanvasBatchIntermediateRendererPool);
    AddBatchAt(Vector3f(0, 0, 0), 0);
    // Counted after the add, so the comparison does not depend on how many blocks the pool sets
    // aside at a time.
    const size_t freeWithOne = canvas.CountFreeBlocks();
    GetRendererSceneRegistry().ClearIntermediateRenderers();
    EXPECT_EQ(canvas.CountFreeBlocks(), freeWithOne + 1);  // the block went back
}

TEST_F(IntermediateRendererTest, InitialisingFixesTransformBoundsAndLayer)
{
    struct Case
    {
        int layer;
        int stored;
    };
    // Layers 0 to 31 are kept; anything outside, such as 32 or -1, is stored as 0. That keeps the
    // shift in the layer mask within 32 bits.
    for (const Case& c : {Case{0, 0}, Case{31, 31}, Case{32, 0}, Case{400, 0}, Case{-1, 0}, Case{-40, 0}})
    {
        CanvasBatchIntermediateRenderer* renderer = AddBatchAt(Vector3f(4, 0, 0), c.layer);
        EXPECT_EQ(renderer->GetLayer(), c.stored) << c.layer;
        EXPECT_EQ(renderer->GetLayerMask(), 1u << c.stored);
    }
    CanvasBatchIntermediateRenderer* renderer = AddBatchAt(Vector3f(4, 0, 0), 2);
    EXPECT_TRUE(renderer->IsVisibleFlagSet());
    EXPECT_FALSE(renderer->IsTransformInfoDirty());
    // The local box is centred on the origin, so the translation alone gives the world centre.
    EXPECT_EQ(renderer->GetTransformInfo().worldAABB.m_Center, Vector3f(4, 0, 0));
    EXPECT_EQ(renderer->GetTransformInfo().transformType, 0);
    EXPECT_EQ(renderer->GetRendererType(), kRendererCanvasBatchIntermediate);
    EXPECT_EQ(renderer->GetSecondarySortIndex(), 3);
    EXPECT_EQ(renderer->GetMaterialCount(), 1);
    // Index 5 is past the single material, yet the same material comes back.
    EXPECT_EQ(renderer->GetMaterial(5).GetInstanceID(), 77);
    const IntermediateRenderers& global = GetRendererSceneRegistry().GetIntermediateRenderers();
    // Adding appends, so the last node belongs to the renderer just made on layer 2, after the six
    // from the loop.
    EXPECT_EQ(global.GetNodes()[global.GetCount() - 1].layer, 2u);

    Matrix4x4f scaled;
    scaled.SetScale(Vector3f(2, 2, 2));
    // The kinds checked are 0 for the pure translation above, 1 for uniform scale, 2 for
    // non-uniform scale and 4 for a mirroring axis.
    EXPECT_EQ(ComputeMatrixTransformKind(scaled, 1e-5f), 1);
    scaled.SetScale(Vector3f(1, 2, 1));
    EXPECT_EQ(ComputeMatrixTransformKind(scaled, 1e-5f), 2);
    scaled.SetScale(Vector3f(-1, 1, 1));
    EXPECT_EQ(ComputeMatrixTransformKind(scaled, 1e-5f), 4);
}

TEST_F(IntermediateRendererTest, TheGlobalListIsDrawnByEveryCameraOfTheFrameAndGoneInTheNext)
{
    CanvasBatchIntermediateRenderer* seen = AddBatchAt(Vector3f(1, 0, 0), 0);
    AddBatchAt(Vector3f(50, 0, 0), 0);   // outside the view
    AddBatchAt(Vector3f(-1, 0, 0), 5);   // a layer the cameras do not draw
    IntermediateRenderers own;
    CanvasBatchIntermediateRenderer* cameraOnly = AddBatchAt(Vector3f(2, 0, 0), 1, &own);
    // The order matters: global renderers come before those of the camera's own list.
    EXPECT_EQ(CullGlobalList(&own), (std::vector<BaseRenderer*>{seen, cameraOnly}));
    EXPECT_EQ(CullGlobalList(nullptr), std::vector<BaseRenderer*>{seen});
    GetRendererSceneRegistry().ClearIntermediateRenderers();  // end of the frame
    EXPECT_EQ(GetRendererSceneRegistry().GetIntermediateRenderers().GetCount(), 0u);
    EXPECT_TRUE(CullGlobalList(nullptr).empty());
}

TEST_F(IntermediateRendererTest, ClearingFromAnIndexKeepsTheFirstRenderersAndTheirBounds)
{
    IntermediateRenderers list;
    std::vector<CanvasBatchIntermediateRenderer*> made;
    for (int i = 0; i < 4; ++i)
        made.push_back(AddBatchAt(Vector3f(static_cast<float>(i), 0, 0), i, &list));
    // Indices 0 and 1 stay, 2 and 3 go.
    list.ClearFrom(2);
    ASSERT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(list.GetNodes()[0].renderer, made[0]);
    EXPECT_EQ(list.GetNodes()[1].renderer, made[1]);
    // Bounds run parallel to the nodes, so entry 1 must still be the box of the renderer placed at
    // x = 1.
    EXPECT_EQ(list.GetBounds()[1].m_Center, Vector3f(1, 0, 0));
    list.ClearFrom(5);  // past the end: nothing
    EXPECT_EQ(list.GetCount(), 2u);
}

TEST_F(IntermediateRendererTest, ACanvasBatchDrawsEachOfItsRangesFromTheCanvasBuffers)
{
    // The global device pointer will refer to a local object, so the previous device is put back
    // before the local one is destroyed.
    GfxDevice* previous = GetGfxDeviceUnchecked();
    auto device = std::make_unique<RecordingGfxDevice>(kGfxRendererNull, 64, 64);
    SetGfxDevice(device.get());
    CanvasBatchIntermediateRenderer* renderer = AddBatchAt(Vector3f(0, 0, 0), 0);
    DrawBuffersRange first;
    first.indexCount = 6;
    DrawBuffersRange second;
    second.firstIndex = 12;
    second.indexCount = 3;
    renderer->AddBatch(first, nullptr);
    renderer->AddBatch(second, nullptr);
    // Cleared after the batches are added, so the count covers the Render call alone: two ranges,
    // two draws.
    device->ClearCalls();
    ChannelBindingMap channels;
    renderer->Render(9, channels);
    EXPECT_EQ(device->Count("DrawBuffers"), 2);
    renderer->ReleaseResources();
    EXPECT_TRUE(renderer->GetBatches().empty());
    device->ClearCalls();
    // With its batches released the renderer can still be rendered, and it issues no draw.
    renderer->Render(0, channels);
    EXPECT_EQ(device->Count("DrawBuffers"), 0);
    SetGfxDevice(previous);
}
