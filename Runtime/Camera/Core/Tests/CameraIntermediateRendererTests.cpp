/*
 * Checks which intermediate renderers a camera culls and which call empties which list. Batches in
 * a camera's own list reach that camera's culling alone, while a batch in the scene registry's
 * list reaches both cameras. The tests fill the lists through one helper, then cull, render or
 * clear, and compare the node lists or the counts that are left. The scene registry is shared
 * state, so the fixture rebuilds it around each test.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Camera/Core/Tests/CameraTestSupport.h"
#include "Runtime/Graphics/Renderers/IntermediateRenderer.h"
#include "Runtime/Graphics/Renderers/RendererSceneRegistry.h"

namespace
{
// A null list puts the batch into the scene registry's global list; otherwise it joins the list
// given.
CanvasBatchIntermediateRenderer* AddCameraTestBatch(IntermediateRenderers* list)
{
    Matrix4x4f matrix;
    matrix.SetTranslate(Vector3f(0, 0, 5));
    return AddCanvasBatchIntermediateRenderer(nullptr, nullptr, 20, nullptr, matrix, 0,
                                              AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)), 0, 0, 0, false, list);
}

// Keeps the order of the nodes, so comparing the result with a vector checks order as well as
// membership.
std::vector<const BaseRenderer*> RenderersOf(const NodeList& list)
{
    std::vector<const BaseRenderer*> renderers;
    for (uint32_t i = 0; i < list.count; ++i)
        renderers.push_back(list.nodes[i].renderer);
    return renderers;
}

// A fresh scene registry, so the global list starts empty.
class CameraIntermediateRendererTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        DestroyRendererSceneRegistry();
        CreateRendererSceneRegistryIfNeeded();
    }
    void TearDown() override
    {
        // The base tear-down runs first, so the scene registry still exists while it does its
        // work.
        CameraTest::TearDown();
        DestroyRendererSceneRegistry();
    }
};
} // namespace

TEST_F(CameraIntermediateRendererTest, EachCameraCullsItsOwnListBesideTheGlobalOne)
{
    Camera& first = MakeCamera("First");
    Camera& second = MakeCamera("Second", 1.0f);
    CanvasBatchIntermediateRenderer* global = AddCameraTestBatch(nullptr);
    CanvasBatchIntermediateRenderer* a = AddCameraTestBatch(&first.GetIntermediateRenderers());
    CanvasBatchIntermediateRenderer* b = AddCameraTestBatch(&first.GetIntermediateRenderers());
    CanvasBatchIntermediateRenderer* c = AddCameraTestBatch(&second.GetIntermediateRenderers());

    struct Case
    {
        Camera* camera;
        // Written in the order the batches were added: a, then b.
        std::vector<const BaseRenderer*> own;
    };
    for (const Case& test : {Case{&first, {a, b}}, Case{&second, {c}}})
    {
        CullResults results;
        test.camera->Cull(results);
        ASSERT_TRUE(results.cullingDone);
        const NodeList* lists = results.cullingParameters.nodeLists;
        EXPECT_EQ(RenderersOf(lists[kCameraIntermediateNodeList]), test.own);
        EXPECT_EQ(RenderersOf(lists[kGlobalIntermediateNodeList]), std::vector<const BaseRenderer*>{global});
        // The index buffer is sized by the camera's own list, so 2 for the first camera and 1 for
        // the second; the global batch does not count.
        EXPECT_EQ(results.visibleIndices[kCameraIntermediateNodeList].capacity, test.own.size());
    }
}

TEST_F(CameraIntermediateRendererTest, RenderingEmptiesTheCamerasListUnlessAskedToKeepIt)
{
    struct Case
    {
        uint32_t flags;
        // Batches expected in the camera's list after Render, out of the two added.
        uint32_t left;
    };
    for (const Case& test : {Case{kCameraRenderSetTargets, 0u},
                             Case{kCameraRenderSetTargets | kCameraRenderKeepIntermediateRenderers, 2u}})
    {
        // A new camera for each case, so its count starts without the batches of the case before.
        Camera& camera = MakeCamera("Drawing");
        AddCameraTestBatch(&camera.GetIntermediateRenderers());
        AddCameraTestBatch(&camera.GetIntermediateRenderers());
        AddCameraTestBatch(nullptr);
        CullResults results;
        camera.Cull(results);
        camera.Render(results, test.flags);
        EXPECT_EQ(camera.GetIntermediateRenderers().GetCount(), test.left) << test.flags;
        // The frame's global list is not the camera's to empty.
        EXPECT_EQ(GetRendererSceneRegistry().GetIntermediateRenderers().GetCount(), 1u);
        // The global list outlives the loop turn; without this the second case would count 2
        // instead of 1.
        GetRendererSceneRegistry().ClearIntermediateRenderers();
    }
}

TEST_F(CameraIntermediateRendererTest, TheRegistryEmptiesEveryCamerasListAndKeepsTheGlobalOne)
{
    Camera& first = MakeCamera("First");
    Camera& second = MakeCamera("Second", 1.0f);
    AddCameraTestBatch(&first.GetIntermediateRenderers());
    AddCameraTestBatch(&second.GetIntermediateRenderers());
    AddCameraTestBatch(&second.GetIntermediateRenderers());
    AddCameraTestBatch(nullptr);

    // This is the camera registry, not the scene registry: it clears lists of one and two batches
    // alike, and the global batch stays.
    GetCameraRegistry().ClearAllIntermediateRenderers();
    EXPECT_EQ(first.GetIntermediateRenderers().GetCount(), 0u);
    EXPECT_EQ(second.GetIntermediateRenderers().GetCount(), 0u);
    EXPECT_EQ(GetRendererSceneRegistry().GetIntermediateRenderers().GetCount(), 1u);
}
