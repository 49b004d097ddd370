/*
 * Drives cameras through culling and rendering and checks the order of steps, the refusals, the
 * chosen paths and the values handed to shaders. Script events log PreCull, PreRender and
 * PostRender and can run a test's reaction in the middle of a step, which is how re-entry and
 * disabling are provoked. Results flow from Cull into Render through one CullResults, and Render
 * does nothing unless that cull was finished. Effects are read from the event log, the recorded
 * device calls, the built-in shader vectors or the global keywords. Hooks and settings that a test
 * installs globally are removed again before the next test.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>
#include "Runtime/Camera/Core/QualitySettings.h"
#include "Runtime/Camera/Core/RenderingProjectSettings.h"
#include "Runtime/Camera/RenderLoops/CameraRender.h"
#include "Runtime/Camera/RenderLoops/CameraRenderHooks.h"
#include "Runtime/Camera/RenderLoops/Skybox.h"
#include "Runtime/Camera/RenderLoops/Tests/CameraRenderTestSupport.h"
#include "Runtime/Camera/RenderLoops/Tests/CountingGUIElement.h"
#include "Runtime/Core/Foundation/Color/ColorSpace.h"
#include "Runtime/GfxDevice/Core/BuiltinShaderParams.h"
#include "Runtime/Graphics/Renderers/CullResults.h"
#include "Runtime/Graphics/Renderers/IntermediateRenderer.h"
#include "Runtime/Shaders/Materials/GPUSupportCheck.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderKeywords.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
// Script events that log what they were told and run a test's reaction.
class ScriptedCameraEvents : public ICameraScriptEvents
{
public:
    void FireOnPreCull(Camera& camera) override
    {
        // Logged before the reaction runs, so events caused by the reaction come later in the log
        // than the event that triggered them.
        log.push_back("PreCull");
        if (onPreCull)
            onPreCull(camera);
    }
    void FireOnPreRender(Camera& camera) override
    {
        log.push_back("PreRender");
        if (onPreRender)
            onPreRender(camera);
    }
    void FireOnPostRender(Camera&) override { log.push_back("PostRender"); }

    std::vector<std::string> log;
    std::function<void(Camera&)> onPreCull;
    std::function<void(Camera&)> onPreRender;
};

class CameraSequence : public CameraRenderTest
{
protected:
    void SetUp() override
    {
        CameraRenderTest::SetUp();
        SetICameraScriptEvents(&m_Events);
    }
    void TearDown() override
    {
        // Reactions capture locals of the test body, which no longer exist here, so the events are
        // disconnected before the base class destroys the cameras.
        SetICameraScriptEvents(nullptr);
        SetIRenderingProjectSettings(nullptr);
        CameraRenderTest::TearDown();
    }
    Vector4f BuiltinVector(const char* name) const
    {
        int id = -1;
        EXPECT_TRUE(FindBuiltinVector(name, &id)) << name;
        // An unknown name has already been reported as a failure; the default vector avoids a
        // lookup with index -1 and lets the test go on.
        return id >= 0 ? m_Device.GetBuiltinParamValues().GetVector(id) : Vector4f();
    }
    // Runs the usual pair of steps with a single result. A camera that ends up not culled leaves
    // the result unfinished, and the render then draws nothing.
    void CullAndRender(Camera& camera, uint32_t flags = kCameraRenderSetTargets)
    {
        CullResults results;
        camera.Cull(results);
        camera.Render(results, flags);
    }

    ScriptedCameraEvents m_Events;
};

void ExpectVector4Near(const Vector4f& actual, const Vector4f& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}
} // namespace

TEST_F(CameraSequence, ACullFromOnPreCullOfTheSameCameraIsRefusedAndTheOuterCullCompletes)
{
    Camera& camera = MakeCamera("Main");
    int innerAttempts = 0;
    // Starts as true so that the later false can only come from the inner result.
    bool innerDone = true;
    m_Events.onPreCull = [&](Camera& culled) {
        ++innerAttempts;
        CullResults inner;
        culled.Cull(inner);
        innerDone = inner.cullingDone;
    };
    LogCapture log;
    CullResults results;
    camera.Cull(results);
    // Refused at once: the inner cull neither ran its own "OnPreCull" nor finished.
    EXPECT_EQ(innerAttempts, 1);
    EXPECT_FALSE(innerDone);
    EXPECT_EQ(log.Count("Recursive culling with the same camera is not possible."), 1);
    EXPECT_TRUE(results.cullingDone);
    EXPECT_FALSE(camera.IsCulling());
    // Once per attempt.
    CullResults again;
    // The reaction is still installed, so the second cull makes its own refused attempt and the
    // count rises from 1 to 2. That it completes also shows that the first refusal left no culling
    // state behind.
    camera.Cull(again);
    EXPECT_EQ(log.Count("Recursive culling with the same camera is not possible."), 2);
    EXPECT_TRUE(again.cullingDone);
}

TEST_F(CameraSequence, ACullStartedFromInsideTheCoreLogsTheRecursionError)
{
    // The culling groups' change callbacks run inside the core too.
    Camera& camera = MakeCamera("Main");
    // The step below is a lambda without captures, so it reaches the camera and reports its result
    // through statics.
    static Camera* sCulled = nullptr;
    static bool sInnerDone = true;
    sCulled = &camera;
    SetCameraCullingGroupStep([](const CullingParameters&, int, JobGroupHandle) {
        CullResults inner;
        sCulled->Cull(inner);
        sInnerDone = inner.cullingDone;
    });
    LogCapture log;
    CullResults results;
    camera.Cull(results);
    // Two outer culls with one refused inner cull each give the two errors expected below.
    camera.Cull(results);
    // The step is global and refers to this test's camera, so it has to be removed before that
    // camera is destroyed.
    SetCameraCullingGroupStep(nullptr);
    EXPECT_EQ(log.Count("Recursive culling with the same camera is not possible."), 2);
    EXPECT_FALSE(sInnerDone);
    EXPECT_TRUE(results.cullingDone);
    EXPECT_FALSE(camera.IsCulling());
}

TEST_F(CameraSequence, RenderingFromACameraThatIsRenderingWarnsAndTheInnerRenderDoesNothing)
{
    Camera& camera = MakeCamera("Main");
    m_Events.onPreRender = [&](Camera& rendered) {
        CullResults inner;
        // Marked as finished by hand; otherwise the inner render would already be turned away for
        // an unfinished cull and the check for a rendering camera would not be reached.
        inner.cullingDone = true;
        rendered.Render(inner, kCameraRenderSetTargets);
    };
    LogCapture log;
    CullAndRender(camera);
    EXPECT_EQ(log.Count("Attempting to render from a camera that is currently rendering. Create a copy of the camera "
                        "(Camera.CopyFrom) if you wish to do this."),
              1);
    // One pre-render (the inner render returned before its own) and the outer render's post-render.
    EXPECT_EQ(m_Events.log, (std::vector<std::string>{"PreCull", "PreRender", "PostRender"}));
    EXPECT_FALSE(camera.IsRendering());
}

TEST_F(CameraSequence, AnUnfinishedCullIsNotRendered)
{
    Camera& camera = MakeCamera("Main");
    // A new result counts as unfinished, so the render must return before it clears or sends any
    // event.
    CullResults results;
    m_Device.ClearCalls();
    camera.Render(results, kCameraRenderSetTargets);
    EXPECT_EQ(m_Device.Count("Clear"), 0);
    EXPECT_TRUE(m_Events.log.empty());
}

TEST_F(CameraSequence, ACameraDisabledByItsPreCullScriptIsNotCulled)
{
    Camera& camera = MakeCamera("Main");
    // The camera is enabled when the cull starts and is switched off in the middle of it, so its
    // state has to be checked again after the event.
    m_Events.onPreCull = [](Camera& culled) { culled.SetEnabled(false); };
    CullResults results;
    camera.Cull(results);
    EXPECT_FALSE(results.cullingDone);
    // A custom cull goes on regardless.
    CullResults custom;
    // The camera is still disabled from the cull above, and the custom cull completes all the
    // same.
    camera.CustomCull(nullptr, "", custom);
    EXPECT_TRUE(custom.cullingDone);
}

TEST_F(CameraSequence, RenderingPathsResolveToForwardWhereTheDeviceOrCameraCannotUseThem)
{
    // Each case pairs the path stored on the camera with the project's path and the conditions
    // that can rule it out. A stored -1 takes the project's path: with a project path of 2 on a
    // capable device the result is 2, while a stored 0 stays 0 even though the project says 1.
    struct Case
    {
        int stored;
        int player;
        bool prePassDevice;
        bool orthographic;
        bool oblique;
        int expected;
    };
    const Case cases[] = {
        {3, 1, true, false, false, 1},  // deferred shading never on this platform
        {2, 1, true, false, false, 2},  // light pre-pass where supported
        {2, 1, false, false, false, 1}, // not supported
        {2, 1, true, true, false, 1},   // orthographic
        {2, 1, true, false, true, 1},   // oblique near plane
        {-1, 0, true, false, false, 0}, // the player's path
        {-1, 2, true, false, false, 2},
        {0, 1, false, false, false, 0},
    };
    Camera& camera = MakeCamera("Main");
    class ProjectPath final : public RenderingProjectDefaults
    {
    public:
        int GetRenderingPath() override { return path; }
        int path = kRenderingPathForward;
    } project;
    SetIRenderingProjectSettings(&project);
    for (const Case& c : cases)
    {
        project.path = c.player;
        gGraphicsCaps.hasPrePassRenderLoop = c.prePassDevice;
        camera.SetRenderingPath(c.stored);
        camera.SetOrthographic(c.orthographic);
        // Drops the matrix that an oblique case set, so the next case starts from a projection
        // built from the camera's current settings.
        camera.ResetProjectionMatrix();
        if (c.oblique)
        {
            Matrix4x4f projection = camera.GetProjectionMatrix();
            // This element is 0 in an ordinary centred perspective projection; a value other than
            // 0 makes the camera count as having an oblique near plane.
            projection[2] = 0.25f;
            camera.SetProjectionMatrix(projection);
        }
        EXPECT_EQ(camera.GetRenderingPath(), c.expected) << "stored " << c.stored << " player " << c.player;
        CullResults results;
        camera.Cull(results);
        // The cull must record the resolved path and not the stored one, because the render works
        // from these parameters.
        EXPECT_EQ(results.cullingParameters.renderingPath, c.expected);
        // The flag is set for path 1 alone; both 0 and 2 leave it at 0.
        EXPECT_EQ(results.cullingParameters.isForwardPath, c.expected == 1 ? 1 : 0);
    }
}

TEST_F(CameraSequence, HDRNeedsTheSettingTheHDRFormatAndNoAntiAliasingOnForward)
{
    Camera& camera = MakeCamera("Main");
    camera.SetRenderingPath(1);
    // The conditions are met one at a time: first neither setting nor format, then the setting
    // alone, and finally both, which is the first combination to give HDR.
    EXPECT_FALSE(camera.CalculateUsingHDR());
    camera.SetHDR(true);
    EXPECT_FALSE(camera.CalculateUsingHDR()); // no HDR render-texture format
    gGraphicsCaps.supportsRenderTextureFormat[2] = true;
    EXPECT_TRUE(camera.CalculateUsingHDR()); // anti-aliasing 0 without quality levels

    CullAndRender(camera);
    const int hdrKeyword = ShaderKeyword::Create("ORLEN_HDR_ON");
    EXPECT_TRUE(camera.IsUsingHDR());
    EXPECT_TRUE(Pipeform::GetGlobalShaderState().keywords.IsEnabled(hdrKeyword));
    camera.SetHDR(false);
    // The keyword is global and would stay on from the previous render, so a render without HDR
    // has to switch it off.
    CullAndRender(camera);
    EXPECT_FALSE(Pipeform::GetGlobalShaderState().keywords.IsEnabled(hdrKeyword));
}

TEST_F(CameraSequence, TheRenderWritesTheCameraShaderInputs)
{
    Camera& camera = MakeCamera("Main");
    camera.SetNearClipPlane(0.5f);
    camera.SetFarClipPlane(200.0f);
    camera.SetOrthographicSize(3.0f);
    CullAndRender(camera);
    // The components are the projection's sign, the near plane, the far plane and one divided by
    // the far plane.
    ExpectVector4Near(BuiltinVector("_ProjectionParams"), Vector4f(1.0f, 0.5f, 200.0f, 1.0f / 200.0f));
    ExpectVector4Near(BuiltinVector("_ScreenParams"), Vector4f(1024.0f, 768.0f, 1.0f + 1.0f / 1024.0f, 1.0f + 1.0f / 768.0f));
    // Far divided by near is 400, so the expected vector is (-399, 400, -1.995, 2). The larger
    // values are the reason for the wider tolerance.
    const float z = 200.0f / 0.5f;
    ExpectVector4Near(BuiltinVector("_ZBufferParams"), Vector4f(1.0f - z, z, (1.0f - z) / 200.0f, z / 200.0f), 1e-3f);
    // A perspective projection: w of the orthographic parameters is 0.
    ExpectVector4Near(BuiltinVector("orlen_OrthoParams"), Vector4f(3.0f * camera.GetAspect(), 3.0f, 0.0f, 0.0f));

    camera.SetOrthographic(true);
    // An inverted projection on the device turns the sign in x to -1. The orthographic switch made
    // at the same time shows up in w of the other vector.
    m_Device.SetInvertProjectionMatrix(true);
    CullAndRender(camera);
    EXPECT_FLOAT_EQ(BuiltinVector("_ProjectionParams").x, -1.0f);
    EXPECT_FLOAT_EQ(BuiltinVector("orlen_OrthoParams").w, 1.0f);
    m_Device.SetInvertProjectionMatrix(false);
}

TEST_F(CameraSequence, ANearPlaneOfZeroUsesTheFarPlaneForTheDepthParameters)
{
    Camera& camera = MakeCamera("Main");
    camera.SetOrthographic(true);
    camera.SetNearClipPlane(0.0f);
    camera.SetFarClipPlane(50.0f);
    CullAndRender(camera);
    // Far divided by near would be a division by zero here. The far plane itself takes the place
    // of the ratio, so z is 50 and the vector is (-49, 50, -0.98, 1).
    ExpectVector4Near(BuiltinVector("_ZBufferParams"), Vector4f(1.0f - 50.0f, 50.0f, (1.0f - 50.0f) / 50.0f, 1.0f), 1e-4f);
}

TEST_F(CameraSequence, TheRenderRunsItsStepsInOrder)
{
    Camera& camera = MakeCamera("Main");
    camera.SetClearFlags(kCameraClearSolidColor);
    // Setup calls are dropped, so the first occurrence of a name found below belongs to this cull
    // and render.
    m_Device.ClearCalls();
    CullAndRender(camera);
    EXPECT_EQ(m_Events.log, (std::vector<std::string>{"PreCull", "PreRender", "PostRender"}));
    const std::vector<std::string> names = m_Device.CallNames();
    // Gives the index of the first call with that name, or the length of the list when there is
    // none. The existence of the viewport call is therefore asserted before its position is
    // compared.
    auto position = [&names](const std::string& name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
    ASSERT_LT(position("SetViewport"), std::ptrdiff_t(names.size()));
    EXPECT_LT(position("SetRenderTargets"), position("SetViewport"));
    EXPECT_LT(position("SetViewport"), position("SetProjectionMatrix"));
    EXPECT_LT(position("SetProjectionMatrix"), position("Clear"));
    EXPECT_LT(position("Clear"), position("SetMirroredTransform"));
    // The target is set for the duration of the render and must not stay assigned to the camera.
    EXPECT_EQ(camera.GetCurrentTargetTexture(), nullptr);
}

TEST_F(CameraSequence, ALinearProjectClearsWithTheLinearBackground)
{
    Camera& camera = MakeCamera("Main");
    camera.SetClearFlags(kCameraClearSolidColor);
    camera.SetBackgroundColor(ColorRGBAf(0.5f, 0.0f, 1.0f, 0.25f));
    struct LinearSpace : IEffectiveColorSpace
    {
        int GetEffectiveColorSpace() override { return kLinearColorSpace; }
    } linear;
    SetIEffectiveColorSpace(&linear);
    m_Device.ClearCalls();
    CullAndRender(camera);
    // The colour space object is a local of this test, so the global pointer is cleared as soon as
    // the render is over.
    SetIEffectiveColorSpace(nullptr);
    std::string clear;
    for (const RecordedGfxCall& call : m_Device.Calls())
        if (call.name == "Clear")
            clear = call.arguments;
    // The colour channels are converted from gamma to linear: 0.5 becomes 0.214041, while 0 and 1
    // map to themselves. Alpha is not a colour value and stays at 0.25.
    EXPECT_EQ(clear, "7, (0.214041, 0, 1, 0.25), 1, 0");
    // The gamma keyword is off in linear space.
    EXPECT_FALSE(Pipeform::GetGlobalShaderState().keywords.IsEnabled(ShaderKeyword::Create("ORLEN_COLORSPACE_GAMMA")));
}

TEST_F(CameraSequence, ASkyboxCameraDrawsASixPassMaterialAsSixFacesOfSixVertices)
{
    // No clear flags are set on the camera because a new one already clears with the skybox, which
    // it takes from the scene's inputs.
    m_SceneInputs.skybox = MakeMaterialWithPasses(6);
    Camera& camera = MakeCamera("Main");
    m_Device.drawRanges.clear();
    CullAndRender(camera);
    ASSERT_EQ(m_Device.drawRanges.size(), 6u);
    for (size_t face = 0; face < 6; ++face)
    {
        // The faces lie one after another in a single vertex buffer, six vertices for two
        // triangles each. Face 2 starts at vertex 12 and face 5 at vertex 30, so the cube has 36
        // vertices.
        EXPECT_EQ(m_Device.drawRanges[face].firstVertex, int(face) * 6);
        EXPECT_EQ(m_Device.drawRanges[face].vertexCount, 6);
        EXPECT_EQ(m_Device.drawStrides[face], uint32_t(kSkyboxCubeStride));
    }
    // Another clear mode draws no sky.
    camera.SetClearFlags(kCameraClearSolidColor);
    m_Device.drawRanges.clear();
    CullAndRender(camera);
    EXPECT_TRUE(m_Device.drawRanges.empty());
    // The sky's buffers are kept between renders, so they are released while the device they were
    // used with is still installed.
    ReleaseSkyboxBuffers();
}

TEST_F(CameraSequence, TheRegistryRendersEveryCameraThroughTheFullSequence)
{
    MakeCamera("Back", -1.0f);
    MakeCamera("Front", 1.0f);
    GetCameraRegistry().RenderCameras();
    // The log does not name the cameras; it shows that one camera finishes its whole sequence
    // before the next one begins its cull.
    EXPECT_EQ(m_Events.log, (std::vector<std::string>{"PreCull", "PreRender", "PostRender", "PreCull", "PreRender", "PostRender"}));
}

TEST_F(CameraSequence, AReplacementRenderSendsNoRenderMessages)
{
    Camera& camera = MakeCamera("Main");
    CullResults results;
    camera.Cull(results);
    camera.Render(results, kCameraRenderSetTargets | kCameraRenderReplacementShader);
    // The cull still sends its event; the replacement flag silences the two events of the render
    // alone.
    EXPECT_EQ(m_Events.log, (std::vector<std::string>{"PreCull"}));
}

TEST_F(CameraSequence, TheGUILayerDrawsAfterTheImageFiltersUnlessTheRenderReplaces)
{
    // Registers the layer class, which the fixture's dispatch table does not include. The matching
    // cleanup is at the end of the test.
    GUILayer::InitializeClass();
    Camera& camera = MakeCamera("Main");
    LabelledString error;
    auto* layer = static_cast<GUILayer*>(AddComponentWithRequirements(camera.GetGameObject(), kClassGUILayer, nullptr, &error));
    GameObject& holder = m_Scene->Create("Element");
    auto* element = static_cast<CountingGUIElement*>(AddComponentWithRequirements(holder, CountingGUIElement::kClassID, nullptr, &error));
    SceneBuilder::Activate(holder);

    CullAndRender(camera);
    // The element keeps a running count. It stays at 1 through all the following renders, which
    // means that none of them drew it again.
    EXPECT_EQ(1, element->draws);
    CullAndRender(camera, kCameraRenderSetTargets | kCameraRenderReplacementShader);
    EXPECT_EQ(1, element->draws) << "no GUI layer in a replacement render";
    layer->SetEnabled(false);
    CullAndRender(camera);
    EXPECT_EQ(1, element->draws) << "nor with the layer disabled";
    layer->SetEnabled(true);
    // The layer is enabled again first, so the camera's own state is the one thing left that can
    // keep the element from being drawn.
    camera.SetEnabled(false);
    CullAndRender(camera);
    EXPECT_EQ(1, element->draws) << "nor for a disabled camera";
    GUILayer::CleanupClass();
}

TEST_F(CameraSequence, TheRealtimeGIStepRunsAfterTheLoopOfAnEnabledOrExplicitRender)
{
    struct CountingGIUpdater final : RealtimeGIUpdater
    {
        bool UpdateRealtimeGIForCamera(Camera& camera) override
        {
            cameras.push_back(&camera);
            return false;
        }
        std::vector<Camera*> cameras;
    } updater;
    Camera& camera = MakeCamera("Main");
    // Rendered before the updater is installed: the render has to work without one, and this
    // camera must not appear in the list checked below.
    CullAndRender(camera);
    SetRealtimeGIUpdater(&updater);
    CullAndRender(camera);
    EXPECT_EQ(updater.cameras, std::vector<Camera*>{&camera});
    // A camera disabled between its cull and its render takes the step only when drawn as enabled.
    for (const uint32_t flags : {uint32_t(kCameraRenderSetTargets), uint32_t(kCameraRenderSetTargets | kCameraRenderEvenIfDisabled)})
    {
        CullResults results;
        // Culled while the camera is still enabled, so the result is finished and the render is
        // decided by the flags and not by a missing cull.
        camera.Cull(results);
        camera.SetEnabled(false);
        camera.Render(results, flags);
        camera.SetEnabled(true);
    }
    SetRealtimeGIUpdater(nullptr);
    // One entry comes from the enabled render, none from the disabled render with plain flags, and
    // one from the render that draws even when disabled, which makes two.
    EXPECT_EQ(updater.cameras.size(), 2u);
}

TEST_F(CameraSequence, WithoutWorkersTheCullRunsItsJobsHereAndWithoutADeviceNothingIsDrawn)
{
    // A player without graphics has neither worker threads nor a device.
    Camera& camera = MakeCamera("Main");
    Matrix4x4f inFront;
    inFront.SetTranslate(Vector3f(0, 0, 5));
    // Adds something for the cull to find: a unit-extent box five units in front of the camera,
    // registered with this camera's own intermediate renderers. The single visible node must point
    // back to it.
    const CanvasBatchIntermediateRenderer* batch = AddCanvasBatchIntermediateRenderer(
        nullptr, nullptr, 20, nullptr, inFront, 0, AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)), 0, 0, 0, false,
        &camera.GetIntermediateRenderers());
    DestroyWorkerPool();
    CullResults results;
    camera.Cull(results);
    // The pool is created again at once because the fixture's TearDown expects to destroy one.
    CreateWorkerPool();
    EXPECT_TRUE(results.cullingDone);
    ASSERT_EQ(results.visibleNodes.size(), 1u);
    EXPECT_EQ(results.visibleNodes[0].renderer, batch);

    // The cull result is complete, so the absent device is the one reason for the render to stop.
    // It must do so before PreRender and without leaving the camera marked as rendering.
    SetGfxDevice(nullptr);
    camera.Render(results, kCameraRenderSetTargets);
    // Put back before teardown, which still destroys the scene and the shaders with this device
    // installed.
    SetGfxDevice(&m_Device);
    EXPECT_EQ(m_Events.log, (std::vector<std::string>{"PreCull"}));
    EXPECT_FALSE(camera.IsRendering());
}

TEST_F(CameraSequence, IntermediateTargetDecisionsFollowThePathClearFlagsAndTarget)
{
    Camera& camera = MakeCamera("Main");
    camera.SetRenderingPath(1);
    // A forward camera without image filters draws straight into its target.
    EXPECT_FALSE(camera.GetForceIntoTexture());
    struct Case
    {
        uint32_t clearFlags;
        bool expected;
    };
    // Only cameras that keep what is on screen (depth only, nothing) composite on it.
    const Case cases[] = {{kCameraClearSkybox, false}, {kCameraClearSolidColor, false}, {kCameraClearDepthOnly, true}, {kCameraClearNothing, true}};
    for (const Case& c : cases)
    {
        camera.SetClearFlags(c.clearFlags);
        EXPECT_EQ(camera.GetCompositesOnScreen(false), c.expected) << c.clearFlags;
        // With true as the argument the answer is false for all four clear modes, even for the two
        // that otherwise keep the screen's contents.
        EXPECT_FALSE(camera.GetCompositesOnScreen(true)) << c.clearFlags;
    }
    EXPECT_EQ(camera.GetIntermediateAntiAliasing(), 1);

    // The light pre-pass always goes through a texture.
    gGraphicsCaps.hasPrePassRenderLoop = true;
    // The capability has to be set as well, because without it a stored 2 resolves to forward,
    // which needs no texture.
    camera.SetRenderingPath(2);
    EXPECT_TRUE(camera.GetForceIntoTexture());
}

TEST_F(CameraSequence, DepthNormalsAreKeptOnForwardAndDroppedOnDeferredPaths)
{
    Camera& camera = MakeCamera("Main");
    gGraphicsCaps.supportsRenderTextureFormat[1] = true;
    gGraphicsCaps.hasDepthTexture = true;
    camera.SetDepthTextureMode(2);
    camera.SetRenderingPath(1);
    CullResults results;
    // One cull serves all the calls below. They pass the same result again after the path, mode
    // and capabilities have changed.
    camera.Cull(results);
    // The return value is the set of modes actually produced: the camera asked for 2 and gets 2 on
    // the forward path.
    EXPECT_EQ(CameraUpdateDepthTextures(camera, results, Pipeform::GetGlobalShaderState()), 2u);
    // Without the depth render-texture format nothing is made.
    gGraphicsCaps.supportsRenderTextureFormat[1] = false;
    EXPECT_EQ(CameraUpdateDepthTextures(camera, results, Pipeform::GetGlobalShaderState()), 0u);
    gGraphicsCaps.supportsRenderTextureFormat[1] = true;

    gGraphicsCaps.hasPrePassRenderLoop = true;
    camera.SetRenderingPath(2);
    // Mode 3 combines depth, 1, with depth-normals, 2. On the deferred path both are removed and 0
    // is left.
    camera.SetDepthTextureMode(3);
    // The deferred loop gives depth itself and never depth-normals.
    EXPECT_EQ(CameraUpdateDepthTextures(camera, results, Pipeform::GetGlobalShaderState()), 0u);
    // Without native depth textures a deferred path asks for the depth texture.
    gGraphicsCaps.hasDepthTexture = false;
    // Recomputes which paths are supported now that the depth texture is gone. The camera keeps
    // its stored 2, but that resolves to 1 from here on.
    ComputeRenderPathSupport(gGraphicsCaps);
    EXPECT_EQ(camera.GetRenderingPath(), 1); // and then the pre-pass is not supported at all
    camera.SetDepthTextureMode(1);
    // The camera now counts as forward, so the requested depth texture is made and returned as 1.
    EXPECT_EQ(CameraUpdateDepthTextures(camera, results, Pipeform::GetGlobalShaderState()), 1u);
    EXPECT_FALSE(Pipeform::GetGlobalShaderState().keywords.IsEnabled(ShaderKeyword::Create("SOFTPARTICLES_ON")));
}
