/*
 * Tests what a camera works out by itself, such as default settings, repaired clip planes, pixel
 * rectangles, matrices and point conversions, and then how it works with its surroundings: the
 * registry that orders and renders cameras, render targets, callbacks, the level-of-detail manager
 * and the temporary texture pool. Most cameras come from the fixture's MakeCamera, which activates
 * them and so brings them into the registry. Rendering is judged by recorded device calls, log
 * entries and lists that callbacks fill. Registered callbacks and the level-of-detail manager
 * outlive a single test, so a test that changes them puts them back before it ends.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Camera/Core/CameraRegistry.h"
#include "Runtime/Camera/Core/Tests/CameraTestSupport.h"
#include "Runtime/Core/Foundation/Registration/CallbackListRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/Destruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/ObjectCreation.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Graphics/Renderers/LODGroupManager.h"
#include "Runtime/Graphics/Renderers/RendererSceneRegistry.h"
#include "Runtime/Core/Foundation/Threads/Thread.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/TempTexturePool.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/Foundation/MathTestHelpers.h"

namespace
{
// EXPECT_NEAR accepts a difference equal to the tolerance, so a tolerance of 0 asks for equal
// components. The velocity test relies on that.
void ExpectVectorNear(const Vector3f& actual, const Vector3f& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The transform is dereferenced unchecked, so the camera must sit on a game object that has one,
// as those from MakeCamera do.
Transform& TransformOf(Camera& camera)
{
    return *camera.GetGameObject().GetTransformComponent();
}
} // namespace

TEST_F(CameraTest, ANewCameraHasTheDefaultViewingSettings)
{
    Camera& camera = MakeCamera("Main");
    EXPECT_EQ(camera.GetNormalizedViewportRect(), Rectf(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(camera.GetNearClipPlane(), 0.3f);
    EXPECT_FLOAT_EQ(camera.GetFarClipPlane(), 1000.0f);
    EXPECT_FLOAT_EQ(camera.GetFieldOfView(), 60.0f);
    EXPECT_FLOAT_EQ(camera.GetOrthographicSize(), 5.0f);
    EXPECT_EQ(camera.GetClearFlags(), 1u);
    const ColorRGBAf background = camera.GetBackgroundColor();
    EXPECT_FLOAT_EQ(background.r, 49.0f / 255.0f);
    EXPECT_FLOAT_EQ(background.g, 77.0f / 255.0f);
    EXPECT_FLOAT_EQ(background.b, 121.0f / 255.0f);
    EXPECT_FLOAT_EQ(background.a, 5.0f / 255.0f);
    EXPECT_EQ(camera.GetStoredRenderingPath(), -1);
    EXPECT_EQ(camera.GetTargetEye(), 3);
    EXPECT_EQ(camera.GetCullingMask(), 0xFFFFFFFFu);
    EXPECT_TRUE(camera.GetOcclusionCulling());
    EXPECT_FLOAT_EQ(camera.GetStereoSeparation(), 0.022f);
    EXPECT_FLOAT_EQ(camera.GetStereoConvergence(), 10.0f);
    EXPECT_FALSE(camera.GetOrthographic());
    // The whole 1024 × 768 back buffer.
    EXPECT_FLOAT_EQ(camera.GetAspect(), 1024.0f / 768.0f);
    EXPECT_EQ(camera.GetTargetColorBuffer(0), m_Device->GetBackBufferColorSurface());
}

// The path is limited to the range -1 to 3, so 7 becomes 3 and -5 becomes -1. In perspective the
// near plane is at least 0.01; an orthographic camera may keep 0.001 or even -2. In both modes the
// far plane ends at least 0.01 beyond the near one: 0.3 with 0.2 gives 0.31, and -2 with -3 gives
// -1.99.
TEST_F(CameraTest, TheConsistencyPassRepairsPathAndClipPlanes)
{
    struct Case
    {
        int path;
        bool orthographic;
        float nearPlane;
        float farPlane;
        int expectedPath;
        float expectedNear;
        float expectedFar;
    };
    const Case cases[] = {
        {7, false, 0.3f, 1000.0f, 3, 0.3f, 1000.0f},  {-5, false, 0.3f, 1000.0f, -1, 0.3f, 1000.0f},
        {1, false, 0.001f, 1000.0f, 1, 0.01f, 1000.0f}, {1, false, 0.3f, 0.2f, 1, 0.3f, 0.31f},
        {2, true, 0.001f, 1000.0f, 2, 0.001f, 1000.0f}, {3, true, -2.0f, -3.0f, 3, -2.0f, -1.99f},
    };
    Camera& camera = MakeCamera("Repaired");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        camera.SetRenderingPath(c.path);
        camera.SetOrthographic(c.orthographic);
        camera.SetNearClipPlane(c.nearPlane);
        camera.SetFarClipPlane(c.farPlane);
        // Runs after both planes and the projection mode are set, because the limits depend on
        // each other: the mode decides the lowest near plane, and the near plane decides the
        // lowest far plane.
        camera.CheckConsistency();
        EXPECT_EQ(camera.GetStoredRenderingPath(), c.expectedPath);
        EXPECT_FLOAT_EQ(camera.GetNearClipPlane(), c.expectedNear);
        EXPECT_FLOAT_EQ(camera.GetFarClipPlane(), c.expectedFar);
    }
}

TEST_F(CameraTest, ThePixelRectangleIsTheViewportClippedToTheTarget)
{
    Camera& camera = MakeCamera("Corner");
    // This viewport would reach to 1.5 in both directions. It starts at 0.5 * 1024 = 512 and 0.5 *
    // 768 = 384, and clipping leaves 1024 - 512 = 512 by 768 - 384 = 384 pixels.
    camera.SetNormalizedViewportRect(Rectf(0.5f, 0.5f, 1.0f, 1.0f));
    EXPECT_EQ(camera.GetPixelRect(), Rectf(512.0f, 384.0f, 512.0f, 384.0f));
    EXPECT_EQ(camera.GetPixelRectInt(), RectInt(512, 384, 512, 384));
    EXPECT_TRUE(camera.IsValidToRender());
    // Starts at the right edge, x = 1024, so clipping leaves a width of 0 and there is nothing to
    // render into.
    camera.SetNormalizedViewportRect(Rectf(1.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_FALSE(camera.IsValidToRender());
    // Starts at the top edge, so the height is 0. Width divided by height has no value there, and
    // the aspect falls back to 1.
    camera.SetNormalizedViewportRect(Rectf(0.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(camera.GetAspect(), 1.0f) << "a pixel height of 0";
}

TEST_F(CameraTest, AnExplicitAspectSurvivesViewportChangesUntilReset)
{
    Camera& camera = MakeCamera("Aspect");
    camera.SetAspect(2.0f);
    camera.SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 0.5f, 1.0f));
    EXPECT_FLOAT_EQ(camera.GetAspect(), 2.0f);
    // The reset takes effect at once from the viewport now in force: 0.5 * 1024 = 512 pixels over
    // 768. The viewport change after it shows that the aspect follows the rectangle again and was
    // not merely recomputed once.
    camera.ResetAspect();
    EXPECT_FLOAT_EQ(camera.GetAspect(), 512.0f / 768.0f);
    camera.SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(camera.GetAspect(), 1024.0f / 768.0f);
}

TEST_F(CameraTest, TheViewLooksDownNegativeZAndFollowsTheTransform)
{
    Camera& camera = MakeCamera("Moving");
    TransformOf(camera).SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
    // Five units in front of the camera (its transform's forward axis) lie at camera-space z -5.
    ExpectVectorNear(camera.GetWorldToCameraMatrix().MultiplyPoint3(Vector3f(1.0f, 2.0f, 8.0f)), Vector3f(0.0f, 0.0f, -5.0f));
    // The matrix has already been read at the first position, so a result kept from then would
    // show here. Seen from the origin, the point (1, 2, 8) keeps x and y and lies at z -8.
    TransformOf(camera).SetPosition(Vector3f(0.0f, 0.0f, 0.0f));
    ExpectVectorNear(camera.GetWorldToCameraMatrix().MultiplyPoint3(Vector3f(1.0f, 2.0f, 8.0f)), Vector3f(1.0f, 2.0f, -8.0f));

    // Points are multiplied from the right, so the world-to-camera matrix acts first and the
    // projection second. Swapping the factors gives a different matrix.
    Matrix4x4f expected = camera.GetProjectionMatrix() * camera.GetWorldToCameraMatrix();
    EXPECT_TRUE(CompareApproximately(camera.GetWorldToClipMatrix(), expected));
}

TEST_F(CameraTest, TheSkyboxKeepsTheLastProjectionWithoutAnObliqueNearPlane)
{
    Camera& camera = MakeCamera("Oblique");
    Matrix4x4f plain;
    plain.SetPerspective(50.0f, 1.5f, 0.5f, 200.0f);
    // The plain projection has to be set before the oblique one, as it is the one the skybox falls
    // back to.
    camera.SetProjectionMatrix(plain);
    Matrix4x4f oblique = plain;
    // A plain perspective matrix has zeros in elements 2 and 6; filling them in is what makes this
    // projection oblique.
    oblique[2] = 0.25f;
    oblique[6] = -0.5f;
    camera.SetProjectionMatrix(oblique);
    EXPECT_EQ(camera.GetProjectionMatrix()[2], 0.25f);

    Matrix4x4f skybox;
    camera.GetSkyboxProjectionMatrix(skybox, camera.GetNearClipPlane());
    Matrix4x4f expected;
    // The expected matrix mixes two sources: the field of view of 50 and the aspect of 1.5 come
    // from the plain projection, the clip planes from the camera's own settings, 0.3 and 1000 on a
    // new camera. The 0.5 and 200 of the plain matrix must not appear.
    expected.SetPerspective(50.0f, 1.5f, camera.GetNearClipPlane(), camera.GetFarClipPlane());
    EXPECT_TRUE(CompareApproximately(skybox, expected, 1e-4f));
    // The explicit projection still answers its clip planes through the fallback.
    EXPECT_FLOAT_EQ(camera.GetProjectionNear(), camera.GetNearClipPlane());
    camera.SetProjectionMatrix(plain);
    EXPECT_NEAR(camera.GetProjectionNear(), 0.5f, 1e-4f);
    // Recovering a distant far plane from a perspective matrix magnifies rounding errors, hence a
    // tolerance of 0.05 here against 1e-4 for the near plane.
    EXPECT_NEAR(camera.GetProjectionFar(), 200.0f, 0.05f);
}

TEST_F(CameraTest, ScreenAndWorldConversionsMeetInTheMiddle)
{
    Camera& camera = MakeCamera("Converter");
    bool projected = false;
    // A point straight ahead lands in the middle of the 1024 × 768 target, at (512, 384), and the
    // z of the result is its distance from the camera, 5, not a depth buffer value.
    ExpectVectorNear(camera.WorldToScreenPoint(Vector3f(0.0f, 0.0f, 5.0f), &projected), Vector3f(512.0f, 384.0f, 5.0f), 1e-3f);
    EXPECT_TRUE(projected);
    // The point has a depth of 0, so there is no perspective division to make. The flag is still
    // true from the call before, so reading false proves that this call wrote it.
    camera.WorldToScreenPoint(Vector3f(3.0f, 0.0f, 0.0f), &projected);
    EXPECT_FALSE(projected) << "a point on the camera plane";
    ExpectVectorNear(camera.WorldToViewportPoint(Vector3f(0.0f, 0.0f, 5.0f)), Vector3f(0.5f, 0.5f, 5.0f), 1e-5f);
    // The way back: z is again the distance in front of the camera, so the middle of the screen
    // with z 7 gives (0, 0, 7).
    ExpectVectorNear(camera.ScreenToWorldPoint(Vector3f(512.0f, 384.0f, 7.0f)), Vector3f(0.0f, 0.0f, 7.0f), 1e-3f);
    ExpectVectorNear(camera.ViewportToWorldPoint(Vector3f(0.5f, 0.5f, 2.0f)), Vector3f(0.0f, 0.0f, 2.0f), 1e-3f);
    const Ray ray = camera.ScreenPointToRay(Vector2f(512.0f, 384.0f));
    ExpectVectorNear(ray.m_Direction, Vector3f(0.0f, 0.0f, 1.0f));

    camera.SetOrthographic(true);
    // In perspective, rays fan out from the camera. In orthographic mode they are parallel, so two
    // pixels far apart share a direction and differ in their origins.
    const Ray left = camera.ScreenPointToRay(Vector2f(100.0f, 200.0f));
    const Ray right = camera.ScreenPointToRay(Vector2f(900.0f, 600.0f));
    ExpectVectorNear(left.m_Direction, Vector3f(0.0f, 0.0f, 1.0f));
    ExpectVectorNear(right.m_Direction, Vector3f(0.0f, 0.0f, 1.0f));
    EXPECT_GT(right.m_Origin.x, left.m_Origin.x);
    ExpectVectorNear(camera.ScreenToWorldPoint(Vector3f(512.0f, 384.0f, 4.0f)), Vector3f(0.0f, 0.0f, 4.0f), 1e-3f);
}

TEST_F(CameraTest, CopyFromTakesTheSettingsButKeepsHDR)
{
    Camera& source = MakeCamera("Source", 4.0f);
    Camera& copy = MakeCamera("Copy");
    source.SetFieldOfView(33.0f);
    source.SetClearFlags(kCameraClearSolidColor);
    // Set on the source so that the exception can be seen: the copy must still answer false
    // afterwards.
    source.SetHDR(true);
    TransformOf(source).SetPosition(Vector3f(4.0f, 5.0f, 6.0f));
    copy.CopyFrom(source);
    EXPECT_FLOAT_EQ(copy.GetFieldOfView(), 33.0f);
    EXPECT_EQ(copy.GetClearFlags(), 2u);
    EXPECT_FLOAT_EQ(copy.GetDepth(), 4.0f);
    EXPECT_FALSE(copy.GetHDR());
    ExpectVectorNear(copy.GetPosition(), Vector3f(4.0f, 5.0f, 6.0f));
}

TEST_F(CameraTest, TheRegistryRendersInDepthOrderWithTiesInOrderOfAddition)
{
    Camera& one = MakeCamera("One", 1.0f);
    Camera& minusOne = MakeCamera("MinusOne", -1.0f);
    Camera& zero = MakeCamera("Zero", 0.0f);
    Camera& laterZero = MakeCamera("LaterZero", 0.0f);
    // Zero and LaterZero have the same depth and keep the order in which they were made. One was
    // made first but comes last, as its depth is the highest.
    EXPECT_EQ(Resolve(GetCameraRegistry().GetOnscreenCameras()), (std::vector<Camera*>{&minusOne, &zero, &laterZero, &one}));

    // Outside of rendering a disabled camera leaves the list at once. The test on changes during
    // rendering covers the deferred case.
    one.SetEnabled(false);
    EXPECT_EQ(Resolve(GetCameraRegistry().GetOnscreenCameras()), (std::vector<Camera*>{&minusOne, &zero, &laterZero}));
    // Removing the current camera makes the first on-screen camera current.
    GetCameraRegistry().SetCurrentCamera(&zero);
    zero.SetEnabled(false);
    EXPECT_EQ(GetCameraRegistry().GetCurrentCamera(), &minusOne);
    minusOne.SetEnabled(false);
    laterZero.SetEnabled(false);
    EXPECT_EQ(GetCameraRegistry().GetCurrentCamera(), nullptr);
}

TEST_F(CameraTest, DestroyingTheCurrentCameraLeavesNoDanglingCurrentCamera)
{
    Camera& stays = MakeCamera("Stays", 1.0f);
    // Made outside the scene builder: this test destroys it.
    GameObject* doomed = CreateGameObject("Doomed", "Transform", "Camera", nullptr);
    ASSERT_NE(doomed, nullptr);
    Camera* camera = static_cast<Camera*>(doomed->FindComponentByExactClass(kClassCamera));
    ASSERT_NE(camera, nullptr);
    GetCameraRegistry().SetCurrentCamera(camera);
    // Destroys the object within this call, so the registry must have let go of the camera by the
    // next line, where a leftover pointer would refer to freed memory.
    DestroyObjectImmediate(doomed, false);
    EXPECT_EQ(GetCameraRegistry().GetCurrentCamera(), &stays) << "the first on-screen camera takes over";
    EXPECT_EQ(Resolve(GetCameraRegistry().GetOnscreenCameras()), std::vector<Camera*>{&stays});

    // A disabled camera made current is in no list; destroying it still leaves nothing current.
    doomed = CreateGameObject("DisabledDoomed", "Transform", "Camera", nullptr);
    ASSERT_NE(doomed, nullptr);
    camera = static_cast<Camera*>(doomed->FindComponentByExactClass(kClassCamera));
    ASSERT_NE(camera, nullptr);
    // Disabled before it is made current. The other way round, disabling would already have taken
    // the current role from it, and the destruction would have nothing left to test.
    camera->SetEnabled(false);
    // With this one disabled too, no on-screen camera is left to take over, so the expected result
    // is null and not a successor.
    stays.SetEnabled(false);
    GetCameraRegistry().SetCurrentCamera(camera);
    DestroyObjectImmediate(doomed, false);
    EXPECT_EQ(GetCameraRegistry().GetCurrentCamera(), nullptr);
}

TEST_F(CameraTest, ATargetTextureMovesTheCameraOffScreenAndReleasingItMovesItBack)
{
    Camera& screen = MakeCamera("Screen");
    Camera& offscreen = MakeCamera("Offscreen", 2.0f);
    RenderTexture* texture = static_cast<RenderTexture*>(CreateObjectOfClass(kClassRenderTexture, 0, kMemBaseObject, kCreateObjectDefault));
    texture->SetWidth(64);
    texture->SetHeight(32);
    offscreen.SetTargetTexture(texture);
    EXPECT_EQ(Resolve(GetCameraRegistry().GetOnscreenCameras()), std::vector<Camera*>{&screen});
    EXPECT_EQ(Resolve(GetCameraRegistry().GetOffscreenCameras()), std::vector<Camera*>{&offscreen});
    // The rectangle now comes from the texture and no longer from the back buffer: the full
    // viewport is 64 × 32 pixels, and the aspect is 64 / 32 = 2.
    EXPECT_EQ(offscreen.GetPixelRect(), Rectf(0.0f, 0.0f, 64.0f, 32.0f));
    EXPECT_FLOAT_EQ(offscreen.GetAspect(), 2.0f);
    EXPECT_EQ(offscreen.GetTargetColorBuffer(0), texture->GetColorSurface());

    // The same texture again changes nothing.
    RenderSurfaceBase* color = texture->GetColorSurface();
    offscreen.SetTargetTexture(texture);
    EXPECT_EQ(offscreen.GetTargetColorBuffer(0), color);

    {
        LogCapture capture;
        // Asks the registry directly about a surface that belongs to no off-screen camera, which
        // must neither log nor move a camera. The release below then concerns the texture that is
        // in use and logs once.
        GetCameraRegistry().CheckReleasedRenderTexture(m_Device->GetBackBufferColorSurface());
        EXPECT_TRUE(capture.Entries().empty()) << "a surface no off-screen camera uses";
        texture->Release();
        EXPECT_EQ(capture.Count("Releasing render texture that is set as Camera.targetTexture!"), 1);
    }
    EXPECT_EQ(offscreen.GetTargetTexture(), nullptr);
    EXPECT_EQ(offscreen.GetTargetColorBuffer(0), m_Device->GetBackBufferColorSurface());
    // Back on screen, the camera is sorted in by its depth of 2, behind the one with depth 0.
    EXPECT_EQ(Resolve(GetCameraRegistry().GetOnscreenCameras()), (std::vector<Camera*>{&screen, &offscreen}));
    EXPECT_TRUE(GetCameraRegistry().GetOffscreenCameras().empty());
    DestroyObject(texture);
}

TEST_F(CameraTest, CamerasOnADisplaysBuffersTakeTheBackBufferWhenTheDisplayGoes)
{
    // Two cameras moved onto a second display's buffers (one of them disabled), one drawing into
    // that display's depth alone, one on another display; the display goes.
    RenderSurfaceBase displayColor;
    RenderSurfaceBase displayDepth;
    RenderSurfaceBase otherColor;
    RenderSurfaceBase otherDepth;
    RenderSurfaceBase* displayColors[1] = {&displayColor};
    RenderSurfaceBase* otherColors[1] = {&otherColor};
    RenderTexture* const noTextures[1] = {nullptr};
    Camera& moved = MakeCamera("Moved");
    Camera& disabled = MakeCamera("Disabled");
    Camera& depthOnly = MakeCamera("Depth only");
    Camera& elsewhere = MakeCamera("Elsewhere");
    Camera& onScreen = MakeCamera("On screen");
    moved.SetTargetBuffers(nullptr, 1, displayColors, &displayDepth, noTextures);
    disabled.SetTargetBuffers(nullptr, 1, displayColors, &displayDepth, noTextures);
    // A disabled camera is in no list of the registry, so going through those lists would miss it.
    disabled.SetEnabled(false);
    depthOnly.SetTargetBuffers(nullptr, 1, otherColors, &displayDepth, noTextures);
    elsewhere.SetTargetBuffers(nullptr, 1, otherColors, &otherDepth, noTextures);

    // One matching buffer is enough, and then both are replaced. The depth-only camera shares just
    // displayDepth, yet its colour target becomes the back buffer as well.
    RetargetCamerasRenderingInto(&displayColor, &displayDepth);
    RenderSurfaceBase* backColor = m_Device->GetBackBufferColorSurface();
    RenderSurfaceBase* backDepth = m_Device->GetBackBufferDepthSurface();
    for (Camera* camera : {&moved, &disabled, &depthOnly, &onScreen})
    {
        EXPECT_EQ(camera->GetTargetColorBuffer(0), backColor) << camera->GetName();
        EXPECT_EQ(camera->GetTargetDepthBuffer(), backDepth) << camera->GetName();
    }
    EXPECT_EQ(elsewhere.GetTargetColorBuffer(0), &otherColor);
    EXPECT_EQ(elsewhere.GetTargetDepthBuffer(), &otherDepth);
    // A display without buffers matches no camera.
    RetargetCamerasRenderingInto(nullptr, nullptr);
    EXPECT_EQ(elsewhere.GetTargetColorBuffer(0), &otherColor);
}

namespace
{
// The callback receives only the camera about to render, so the test tells it what to change
// through these variables and reads the result from the list.
Camera* gCameraToDisable = nullptr;
Camera* gCameraToEnable = nullptr;
std::vector<std::string> gRenderedCameras;

void ChangeCamerasWhileRendering(Camera& camera)
{
    gRenderedCameras.push_back(camera.GetName());
    if (gCameraToDisable != nullptr)
        gCameraToDisable->SetEnabled(false);
    if (gCameraToEnable != nullptr)
        gCameraToEnable->SetEnabled(true);
    // Clearing both pointers limits the change to the first camera rendered; later calls only
    // record a name.
    gCameraToDisable = gCameraToEnable = nullptr;
}
} // namespace

TEST_F(CameraTest, ChangesDuringRenderingApplyAfterItRemovalsFirst)
{
    Camera& first = MakeCamera("First", 0.0f);
    Camera& second = MakeCamera("Second", 1.0f);
    Camera& late = MakeCamera("Late", 2.0f);
    late.SetEnabled(false);
    // First has the lowest depth, so its callback runs before Second's turn and Late is still
    // disabled. Second must then be skipped in this pass, and Late must wait until the pass is
    // over.
    gCameraToDisable = &second;
    gCameraToEnable = &late;
    gRenderedCameras.clear();
    GetCallbackListRegistry().beforeCameraRender.Register(&ChangeCamerasWhileRendering);
    GetCameraRegistry().RenderCameras();
    // Without this the function would go on being called in later tests that render cameras.
    GetCallbackListRegistry().beforeCameraRender.Unregister(&ChangeCamerasWhileRendering);

    // The disabled camera stayed listed but did not render once disabled; the enabled one waited.
    EXPECT_EQ(gRenderedCameras, std::vector<std::string>{"First"});
    EXPECT_EQ(Resolve(GetCameraRegistry().GetOnscreenCameras()), (std::vector<Camera*>{&first, &late}));
    EXPECT_TRUE(GetCameraRegistry().GetCamerasToAdd().empty());
    EXPECT_TRUE(GetCameraRegistry().GetCamerasToRemove().empty());
    EXPECT_FALSE(GetCameraRegistry().IsInsideRenderOrCull());
    EXPECT_EQ(GetCameraRegistry().GetCurrentCamera(), &first);
}

TEST_F(CameraTest, RenderingClearsEachCamerasRectangleAsItsFlagsSay)
{
    Camera& left = MakeCamera("Left", 0.0f);
    left.SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 0.5f, 1.0f));
    left.SetClearFlags(kCameraClearSolidColor);
    left.SetBackgroundColor(ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f));
    Camera& right = MakeCamera("Right", 1.0f);
    right.SetNormalizedViewportRect(Rectf(0.5f, 0.0f, 0.5f, 1.0f));
    right.SetClearFlags(kCameraClearDepthOnly);
    Camera& none = MakeCamera("Nothing", 2.0f);
    none.SetClearFlags(kCameraClearNothing);

    // Drops the calls recorded during the setup, so that the list below starts with this
    // rendering.
    m_Device->ClearCalls();
    GetCameraRegistry().RenderCameras();
    std::vector<std::string> calls;
    for (const RecordedGfxCall& call : m_Device->Calls())
    {
        // Keeps the three kinds of call that show the rectangle and the clear, in their recorded
        // order, so other device calls do not matter to the comparison.
        if (call.name == "SetViewport" || call.name == "SetScissorRect" || call.name == "Clear")
            calls.push_back(call.name + " " + call.arguments);
    }
    // The left half is 0.5 * 1024 = 512 pixels wide, and the right half starts at 512. The solid
    // colour camera clears with 7, the depth-only one with 6; the latter still passes its
    // background, the default 49 / 255 = 0.192157 and so on. The camera that clears nothing sets a
    // viewport but neither a scissor rectangle nor a clear.
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "SetViewport (0, 0, 512, 768)", "SetScissorRect (0, 0, 512, 768)", "Clear 7, (1, 0, 0, 1), 1, 0",
                         "SetViewport (512, 0, 512, 768)", "SetScissorRect (512, 0, 512, 768)",
                         "Clear 6, (0.192157, 0.301961, 0.47451, 0.0196078), 1, 0", "SetViewport (0, 0, 1024, 768)"}));
    // A scissor rectangle left on would cut off whatever is drawn next.
    EXPECT_FALSE(m_Device->IsScissorEnabled());
}

TEST_F(CameraTest, AFrameOfZeroLengthGivesNoVelocity)
{
    Camera& camera = MakeCamera("Still");
    TransformOf(camera).SetPosition(Vector3f(3.0f, 0.0f, 0.0f));
    CullResults results;
    // Culling comes first, because Render works from the results it fills in.
    camera.Cull(results);
    ASSERT_TRUE(results.cullingDone);
    camera.Render(results, kCameraRenderSetTargets);
    // A distance of 3 divided by a frame time of 0 would be infinite, and 0 divided by 0 not a
    // number. The expected answer is exactly zero in all three components.
    const Vector3f velocity = camera.GetVelocity();
    EXPECT_TRUE(std::isfinite(velocity.x) && std::isfinite(velocity.y) && std::isfinite(velocity.z));
    ExpectVectorNear(velocity, Vector3f(0.0f, 0.0f, 0.0f), 0.0f);
}

namespace
{
// Counts the registry's render-object calls and which camera was current at each.
class CountingRenderObjectCallbacks final : public IRenderObjectCallbacks
{
public:
    void InvokeOnRenderObject() override
    {
        const Camera* current = GetCameraRegistry().GetCurrentCamera();
        // Keeps a copy of the name and not the pointer, so the entries can still be read when a
        // camera is gone.
        currents.push_back(current != nullptr ? current->GetName() : "none");
    }
    std::vector<std::string> currents;
};
} // namespace

TEST_F(CameraTest, EveryRenderOfAnEnabledCameraCallsTheRenderObjectCallbacksAfterItsClear)
{
    CountingRenderObjectCallbacks callbacks;
    // The object lives on this test's stack, so it has to be unset before the test returns;
    // otherwise later rendering would call into a dead object.
    SetIRenderObjectCallbacks(&callbacks);
    MakeCamera("Back", 0.0f);
    MakeCamera("Front", 1.0f);
    Camera& invalid = MakeCamera("Invalid", 2.0f);
    invalid.SetNormalizedViewportRect(Rectf(1.0f, 0.0f, 1.0f, 1.0f));
    GetCameraRegistry().RenderCameras();
    EXPECT_EQ(callbacks.currents, (std::vector<std::string>{"Back", "Front"})) << "a camera not valid to render draws nothing";

    // A disabled camera rendered on request calls them only when asked to render even so.
    Camera& disabled = MakeCamera("Disabled", 3.0f);
    disabled.SetEnabled(false);
    callbacks.currents.clear();
    // The first pass lacks the flag for disabled cameras and must add nothing, the second has it
    // and adds one name. One entry after both passes therefore proves the two cases together.
    for (uint32_t flags : {uint32_t(kCameraRenderSetTargets), uint32_t(kCameraRenderSetTargets | kCameraRenderEvenIfDisabled)})
    {
        CullResults results;
        disabled.Cull(results);
        disabled.Render(results, flags);
    }
    EXPECT_EQ(callbacks.currents, std::vector<std::string>{"Disabled"});
    SetIRenderObjectCallbacks(nullptr);
}

TEST_F(CameraTest, CullSelectsTheLevelsOfDetailFromTheCameraAndItsDestructionDropsItsData)
{
    // A fresh global manager with one group at the origin switching levels at 10 and 20.
    DestroyLODGroupManager();
    LODGroupManager& manager = GetLODGroupManager();
    LODGroupEntry& group = manager.AddGroup();
    group.levelCount = 2;
    group.levelThresholds[0] = 10.0f;
    group.levelThresholds[1] = 20.0f;
    // The square of a million units. The farthest camera below is at x = 100, so distance culling
    // does not interfere with the choice of level.
    group.cullDistanceSq = 1e12f;

    struct Case
    {
        bool orthographic;
        float size;  // field of view or orthographic size
        float x;
        // One bit for each level. For 90° the positions 4, 6 and 12 scale to 8, 12 and 24: below
        // 10 gives the first level, 0x1, from there to 20 the second, 0x2, and beyond 20 none,
        // 0x0. The orthographic sizes 4, 6 and 12 give the same three values, and x = 100 in the
        // first of them changes nothing.
        uint8_t mask;
    };
    // 90°: tan 45° = 1, the scaled distance is 2x; orthographic: twice the size, wherever it is.
    const Case cases[] = {
        {false, 90.0f, 4.0f, 0x1}, {false, 90.0f, 6.0f, 0x2}, {false, 90.0f, 12.0f, 0x0},
        {false, 53.130102f, 9.0f, 0x1},  // tan 26.57° = 0.5: 9 is scaled to 9
        {true, 4.0f, 100.0f, 0x1},   {true, 6.0f, 0.0f, 0x2},   {true, 12.0f, 0.0f, 0x0},
    };
    int cameraCount = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "orthographic " << c.orthographic << ", size " << c.size << ", x " << c.x);
        // Each case makes a camera of its own, and all of them stay alive until the scene is
        // reset, so the manager must hold data for as many cameras as there were cases.
        Camera& camera = MakeCamera("LOD");
        ++cameraCount;
        camera.SetOrthographic(c.orthographic);
        if (c.orthographic)
            camera.SetOrthographicSize(c.size);
        else
            camera.SetFieldOfView(c.size);
        TransformOf(camera).SetPosition(Vector3f(c.x, 0.0f, 0.0f));
        CullResults results;
        camera.Cull(results);
        ASSERT_TRUE(results.cullingDone);
        ASSERT_EQ(static_cast<int>(results.lodData.size()), GetLODManagerSlotCount());
        // The parameters point into the vector of the results and hold no copy, so the results
        // must outlive their use and the vector must not be resized in between.
        EXPECT_EQ(results.cullingParameters.lodData, results.lodData.data());
        EXPECT_EQ(results.cullingParameters.lodParameters.cameraPixelHeight, 768);
        // A single group gives a count of 2, and its mask is found at index 1, so index 0 is not
        // the group added above.
        ASSERT_EQ(results.lodData[0].count, 2);
        EXPECT_EQ(results.lodData[0].activeLODMasks[1], c.mask);
    }
    EXPECT_EQ(manager.GetCameraDataCount(), cameraCount);
    m_Scene.reset();  // destroys the cameras
    EXPECT_EQ(manager.GetCameraDataCount(), 0);
    DestroyLODGroupManager();
    // Leaves a new, empty manager behind, so the group added here does not reach later tests. The
    // reference taken at the start is no longer valid after the destruction.
    CreateLODGroupManager();
}

namespace
{
// Calls each entry point of the camera registry and the temporary-texture pool that is reserved
// for the main thread, from whichever thread runs it.
struct OffThreadCalls
{
    // Borrowed from the test, which waits for the thread to finish before its pool goes out of
    // scope.
    TempTexturePool* pool;
};

void* CallMainThreadEntryPoints(void* userData)
{
    OffThreadCalls& calls = *static_cast<OffThreadCalls*>(userData);
    GetCameraRegistry().RenderOffscreenCameras();
    GetCameraRegistry().RenderCameras();
    GetCameraRegistry().InvokeOnRenderObject();
    calls.pool->GarbageCollect(15);
    // There is nothing to release in null; the call is here to set off the thread check.
    calls.pool->ReleaseTemporary(nullptr);
    return nullptr;
}
} // namespace

TEST_F(CameraTest, RenderingAndTemporaryTexturesFromAnotherThreadAreReportedAndCarryOn)
{
    TempTexturePool pool;
    OffThreadCalls calls{&pool};
    LogCapture capture;
    // The first run, on the main thread, is the control: the same calls must log nothing, so the
    // entries found later come from the other thread alone.
    CallMainThreadEntryPoints(&calls);
    EXPECT_TRUE(capture.Entries().empty()) << "on the main thread nothing is reported";
    EXPECT_EQ(pool.GetFrameNumber(), 1);

    Thread thread;
    ASSERT_TRUE(thread.Run(&CallMainThreadEntryPoints, &calls));
    // The log and the pool may be read only after the thread has ended; before that the two
    // threads would race.
    thread.WaitForExit();
    const char* const functions[] = {"RenderOffscreenCameras", "RenderCameras", "InvokeOnRenderObject", "GarbageCollect",
                                     "ReleaseTemporary"};
    // The names must stand in the order of the calls in CallMainThreadEntryPoints, as the entries
    // are compared by index. The count is asserted first so that the loop cannot read past the
    // end.
    ASSERT_EQ(capture.Entries().size(), std::size(functions));
    for (size_t i = 0; i < std::size(functions); ++i)
    {
        EXPECT_EQ(capture.Entries()[i].message, std::string(functions[i]) + " must be called from the main thread.");
        EXPECT_EQ(capture.Entries()[i].mode, uint32_t(kLogModeError));
    }
    EXPECT_EQ(pool.GetFrameNumber(), 2) << "the check reports and the call carries on";
}

TEST_F(CameraTest, ARemovalDeferredDuringACamerasCallbacksIsAppliedOnceThatCameraHasRendered)
{
    // A camera is needed although the test does not look at it: the pending removal is applied
    // once a camera has rendered.
    MakeCamera("Main");
    RendererSceneRegistry& scene = GetRendererSceneRegistry();
    const uint32_t before = scene.GetNodeCount();
    const SceneHandle handle = scene.AppendNode(nullptr, 0, AABB(Vector3f(0, 0, 5), Vector3f(1, 1, 1)));
    // While callbacks are active, removing a renderer only queues it. Switching them off again
    // does not apply the queue, as the one pending entry shows.
    scene.SetCallbacksActive(true);
    scene.RemoveRenderer(handle);
    scene.SetCallbacksActive(false);
    ASSERT_EQ(scene.GetPendingRemovals().size(), 1u);

    GetCameraRegistry().RenderCameras();
    EXPECT_TRUE(scene.GetPendingRemovals().empty());
    // An empty queue alone would not prove the removal. The node count, back to its value before
    // the append, does.
    EXPECT_EQ(scene.GetNodeCount(), before);
}
