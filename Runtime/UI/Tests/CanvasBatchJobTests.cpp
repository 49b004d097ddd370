/*
 * Builds small UI scenes, runs canvas frames with the batch jobs on worker threads, and checks the
 * batches and the vertex bytes they leave. Most tests go through BuildFrame, which schedules the
 * jobs and then waits, because the batch data may be read only once its job is done. The last test
 * leaves that wait out, to see that disabling or destroying a canvas does the waiting.
 */
#include <cstring>
#include <gtest/gtest.h>
#include "Runtime/Core/ObjectModel/GameObjects/Destruction.h"
#include "Runtime/Testing/Foundation/WorkerPoolScope.h"
#include "Runtime/TextRendering/TextGeneratorTypes.h"
#include "Runtime/UI/Tests/UISceneTestSupport.h"

namespace UI
{

namespace
{
// A frame's batches built on four workers.
class CanvasBatchJobTest : public UISceneTest
{
protected:
    // Waits for the given canvas alone. A test that reads a nested canvas's batches has to wait
    // for that one as well.
    void BuildFrame(Canvas& canvas)
    {
        GetCanvasRegistryPtr()->WillRenderCanvases();
        Canvas::WaitForBatches(canvas.GetBatchData());
    }

    // Reads the geometry back from the buffer's bytes, which relies on the null graphics device
    // being in use. A missing or too small buffer gives an empty list, so callers assert the size
    // before they index.
    std::vector<UIVertex> Vertices(const Canvas& canvas, int count)
    {
        auto* buffer = static_cast<NullVertexBuffer*>(const_cast<Canvas&>(canvas).GetBatchData().vertexBuffer);
        std::vector<UIVertex> vertices(static_cast<size_t>(count));
        if (buffer == nullptr || buffer->data.size() < sizeof(UIVertex) * size_t(count))
            return {};
        std::memcpy(vertices.data(), buffer->data.data(), sizeof(UIVertex) * size_t(count));
        return vertices;
    }

    // As a member of the derived fixture, the pool starts after the base fixture is constructed
    // and stops before the base is destroyed.
    WorkerPoolScope m_Workers{4};
};
} // namespace

TEST_F(CanvasBatchJobTest, AFrameBatchesOverlappingImagesOfOneMaterialTogetherAndWritesTheirGeometry)
{
    Canvas& canvas = MakeOverlayCanvas("Root");
    Orlen::Material* image = MakeMaterial();
    Orlen::Material* text = MakeMaterial();
    MakeImage("Back", *canvas.GetGameObjectPtr(), Vector2f(10, 20), 50, image);
    MakeImage("Front", *canvas.GetGameObjectPtr(), Vector2f(30, 30), 50, image);
    // Back covers (10, 20) to (60, 70), Front (30, 30) to (80, 80) and Label (40, 40) to (50, 50).
    // Back and Front overlap but share a material, so they make one draw of 8 vertices and 12
    // indices; Label's material differs, so its vertices start at 8.
    MakeImage("Label", *canvas.GetGameObjectPtr(), Vector2f(40, 40), 10, text);
    BuildFrame(canvas);

    const CanvasBatchData& data = canvas.GetBatchData();
    ASSERT_EQ(data.batches.size(), 2u);
    EXPECT_EQ(data.batches[0].material, image->GetInstanceID());
    EXPECT_EQ(data.batches[0].drawRecordCount, 1);
    EXPECT_EQ(data.drawRecords[0].range.vertexCount, 8);
    EXPECT_EQ(data.drawRecords[0].range.indexCount, 12);
    EXPECT_EQ(data.batches[1].material, text->GetInstanceID());
    EXPECT_EQ(data.drawRecords[1].range.baseVertex, 8);
    EXPECT_EQ(data.bounds.GetMax(), Vector3f(80, 80, 0));

    const std::vector<UIVertex> vertices = Vertices(canvas, 12);
    ASSERT_EQ(vertices.size(), 12u);
    EXPECT_EQ(vertices[2].position, Vector3f(60, 70, 0));
    // Vertex 6 is the third corner of Front, the second quad in the buffer.
    EXPECT_EQ(vertices[6].position, Vector3f(80, 80, 0));
    EXPECT_EQ(vertices[8].position, Vector3f(40, 40, 0));
    EXPECT_EQ(vertices[8].color, ColorRGBA32(255, 255, 255, 255));

    // Nothing changed: the next frame keeps the batches it has.
    BuildFrame(canvas);
    EXPECT_EQ(canvas.GetBatchData().batches.size(), 2u);
}

TEST_F(CanvasBatchJobTest, GroupAlphaFadesTheGeometryAndATransparentGraphicIsNotDrawn)
{
    Canvas& canvas = MakeOverlayCanvas("Root");
    Orlen::Material* material = MakeMaterial();
    GameObject& panel = MakeUIObject("Panel", canvas.GetGameObjectPtr());
    CanvasGroup& group = Add<CanvasGroup>(panel);
    SceneBuilder::Activate(panel);
    group.SetAlpha(0.5f);
    CanvasRenderer& faded = MakeImage("Faded", panel, Vector2f(0, 0), 10, material);
    CanvasRenderer& hidden = MakeImage("Hidden", *canvas.GetGameObjectPtr(), Vector2f(100, 0), 10, material);
    // Hidden shares Faded's material, so if it were drawn it could join the same batch unnoticed;
    // the count of 4 vertices below, not 8, shows that it is left out.
    hidden.SetColor(ColorRGBAf(1, 1, 1, 0));
    BuildFrame(canvas);

    ASSERT_EQ(canvas.GetBatchData().batches.size(), 1u);
    EXPECT_EQ(canvas.GetBatchData().drawRecords[0].range.vertexCount, 4);
    const std::vector<UIVertex> vertices = Vertices(canvas, 4);
    ASSERT_EQ(vertices.size(), 4u);
    // The group's alpha of 0.5 gives 127.5, rounded up to 128.
    EXPECT_EQ(vertices[0].color, ColorRGBA32(255, 255, 255, 128));

    // Fading the group to nothing leaves nothing to draw.
    group.SetAlpha(0.0f);
    faded.SetColor(faded.GetColor());
    BuildFrame(canvas);
    EXPECT_TRUE(canvas.GetBatchData().batches.empty());
}

TEST_F(CanvasBatchJobTest, ANestedCanvasIsAMarkerBatchAndBuildsItsOwnBatches)
{
    Canvas& canvas = MakeOverlayCanvas("Root");
    Orlen::Material* material = MakeMaterial();
    MakeImage("Back", *canvas.GetGameObjectPtr(), Vector2f(0, 0), 10, material);
    GameObject& nestedObject = MakeUIObject("Nested", canvas.GetGameObjectPtr());
    Canvas& nested = Add<Canvas>(nestedObject);
    SceneBuilder::Activate(nestedObject);
    MakeImage("Inside", nestedObject, Vector2f(0, 0), 10, material);
    // Back and Front share a material and do not overlap, so they could be one batch. The nested
    // canvas between them in the hierarchy keeps them apart, which gives three batches.
    MakeImage("Front", *canvas.GetGameObjectPtr(), Vector2f(200, 0), 10, material);
    BuildFrame(canvas);
    // BuildFrame waited only for the root, and the nested canvas has a batch job of its own.
    Canvas::WaitForBatches(nested.GetBatchData());

    const CanvasBatchData& data = canvas.GetBatchData();
    ASSERT_EQ(data.batches.size(), 3u);
    EXPECT_EQ(data.batches[0].nestedCanvasMarker, 0);
    EXPECT_EQ(data.batches[1].nestedCanvasMarker, 1);
    EXPECT_EQ(data.batches[2].nestedCanvasMarker, 0);
    ASSERT_EQ(nested.GetBatchData().batches.size(), 1u);
    EXPECT_EQ(nested.GetBatchData().drawRecords[0].range.vertexCount, 4);
}

TEST_F(CanvasBatchJobTest, ReleasingTheDevicesResourcesDropsTheBuffersAndRebuildsNextFrame)
{
    Canvas& canvas = MakeOverlayCanvas("Root");
    MakeImage("Image", *canvas.GetGameObjectPtr(), Vector2f(0, 0), 10, MakeMaterial());
    BuildFrame(canvas);
    ASSERT_NE(canvas.GetBatchData().vertexBuffer, nullptr);
    Canvas::ReleaseAllBatchData();
    EXPECT_EQ(canvas.GetBatchData().vertexBuffer, nullptr);
    EXPECT_TRUE(canvas.GetBatchData().batches.empty());
    // Nothing in the scene has changed since the first frame, so the batches return only because
    // the release itself makes the canvas build again.
    BuildFrame(canvas);
    EXPECT_EQ(canvas.GetBatchData().batches.size(), 1u);
    EXPECT_EQ(Vertices(canvas, 4).size(), 4u);
}
// A script that hides or destroys UI after the will-render step (an OnPostRender, a late coroutine)
// frees the canvas's entry list: the batch job still reading it on the workers is waited for first.
TEST_F(CanvasBatchJobTest, DisablingOrDestroyingACanvasWaitsForItsBatchJob)
{
    Orlen::Material* material = MakeMaterial();
    for (bool destroy : {false, true})
    {
        SCOPED_TRACE(destroy ? "destroyed" : "disabled");
        Canvas& canvas = MakeOverlayCanvas("Root");
        // Many images give the job enough work that it is likely still running when the canvas
        // goes.
        for (int i = 0; i < 200; ++i)
            MakeImage("Image", *canvas.GetGameObjectPtr(), Vector2f(float(i), 0), 10, material);
        GetCanvasRegistryPtr()->WillRenderCanvases(); // schedules the batch job, does not wait
        // Copied before the canvas is disabled or destroyed, as its batch data cannot be read
        // after the destruction.
        const JobGroupHandle job = canvas.GetBatchData().batchJob;
        // Without a scheduled job the check at the end would prove nothing.
        ASSERT_FALSE(job.IsEmpty());
        if (destroy)
            DestroyObjectImmediate(&canvas, true); // the component; the scene builder owns its object
        else
            canvas.SetEnabled(false);
        EXPECT_TRUE(IsJobGroupFinished(job)) << "the entries went while the job could still read them";
    }
}

} // namespace UI
