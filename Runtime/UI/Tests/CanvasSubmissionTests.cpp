/*
 * Follows canvases from WillRenderCanvases, which prepares their batches, to the intermediate
 * renderers that the submit calls add for them. World canvases go to the scene registry's list and
 * camera canvases to the list of their own camera. Submitting appends and never clears here, so
 * counts add up until a test or the fixture empties the list.
 */
#include <gtest/gtest.h>
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Graphics/Renderers/IntermediateRenderer.h"
#include "Runtime/Graphics/Renderers/RendererSceneRegistry.h"
#include "Runtime/Testing/Foundation/WorkerPoolScope.h"
#include "Runtime/UI/Tests/UISceneTestSupport.h"

namespace UI
{
namespace
{
// World and camera canvases handed to the render loops as intermediate renderers.
class CanvasSubmissionTest : public UISceneTest
{
protected:
    void SetUp() override
    {
        UISceneTest::SetUp();
        // A new registry for each test, so the scene's list starts empty whatever ran before.
        DestroyRendererSceneRegistry();
        CreateRendererSceneRegistryIfNeeded();
    }
    void TearDown() override
    {
        // The list is emptied while the canvases behind its renderers still exist; the registry
        // itself goes last, after the scene.
        GetRendererSceneRegistry().GetIntermediateRenderers().ClearFrom(0);
        UISceneTest::TearDown();
        DestroyRendererSceneRegistry();
    }

    Canvas& MakeCanvas(int mode, Camera* camera = nullptr)
    {
        GameObject& gameObject = MakeUIObject("Canvas");
        Canvas& canvas = Add<Canvas>(gameObject);
        canvas.SetRenderMode(mode);
        // Mode and camera are set before the activation, so the canvas becomes active in its final
        // mode.
        if (camera != nullptr)
            canvas.SetWorldCamera(PPtr<Camera>(camera));
        SceneBuilder::Activate(gameObject);
        return canvas;
    }

    Camera& MakeCamera()
    {
        GameObject& cameraObject = m_Scene->Create("Camera");
        Camera& camera = Add<Camera>(cameraObject);
        SceneBuilder::Activate(cameraObject);
        return camera;
    }

    static const IntermediateRenderers& SceneList() { return GetRendererSceneRegistry().GetIntermediateRenderers(); }

    WorkerPoolScope m_Workers{2};
};
} // namespace

TEST_F(CanvasSubmissionTest, AWorldCanvasSubmitsOneRendererPerBatchWithItsSortKeyAndNothingWhenEmpty)
{
    Canvas& canvas = MakeCanvas(kWorldSpace);
    canvas.SetSortingOrder(-32768);
    CanvasRegistry& registry = *GetCanvasRegistryPtr();
    registry.WillRenderCanvases();
    registry.SubmitWorldCanvases();
    EXPECT_EQ(SceneList().GetCount(), 0u);

    Orlen::Material* first = MakeMaterial();
    MakeImage("Image", *canvas.GetGameObjectPtr(), Vector2f(0, 0), 10, first);
    MakeImage("Other", *canvas.GetGameObjectPtr(), Vector2f(5, 5), 10, MakeMaterial());
    registry.WillRenderCanvases();
    registry.SubmitWorldCanvases();
    ASSERT_EQ(SceneList().GetCount(), 2u);
    const auto* renderer = static_cast<const CanvasBatchIntermediateRenderer*>(SceneList().GetNodes()[0].renderer);
    // The upper half is the layer's part, the lower half the order plus 32768: -32768 + 32768 = 0
    // leaves 0x80000000.
    EXPECT_EQ(renderer->GetSortKey(), 0x80000000u);
    EXPECT_EQ(renderer->GetSecondarySortIndex(), 1);
    EXPECT_EQ(renderer->GetBatches().size(), 1u);
    EXPECT_EQ(static_cast<const CanvasBatchIntermediateRenderer*>(SceneList().GetNodes()[1].renderer)->GetSecondarySortIndex(), 2);
    // The box is the canvas's bounds in its root's space.
    EXPECT_EQ(SceneList().GetBounds()[0].GetCenter(), Vector3f(7.5f, 7.5f, 0.0f));
}

TEST_F(CanvasSubmissionTest, ACameraCanvasOfADisabledCameraIsSkippedUnlessTheCameraRendersOnRequest)
{
    Camera& camera = MakeCamera();
    Canvas& canvas = MakeCanvas(kScreenSpaceCamera, &camera);
    MakeImage("Image", *canvas.GetGameObjectPtr(), Vector2f(0, 0), 10, MakeMaterial());
    CanvasRegistry& registry = *GetCanvasRegistryPtr();
    registry.WillRenderCanvases();
    camera.SetEnabled(false);
    registry.SubmitCameraCanvases();
    EXPECT_EQ(camera.GetIntermediateRenderers().GetCount(), 0u);
    registry.SubmitForCamera(camera);
    EXPECT_EQ(camera.GetIntermediateRenderers().GetCount(), 1u);
    EXPECT_EQ(SceneList().GetCount(), 0u);

    camera.SetEnabled(true);
    registry.SubmitCameraCanvases();
    // One renderer is still there from the request above, and the enabled camera's canvas adds the
    // second.
    EXPECT_EQ(camera.GetIntermediateRenderers().GetCount(), 2u);
    // TearDown clears the scene's list, not the camera's, so the test empties this one itself.
    camera.GetIntermediateRenderers().ClearFrom(0);
}
} // namespace UI
