#include <cmath>
#include <cstdio>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Camera/Core/CameraRegistry.h"
#include "Runtime/Camera/RenderLoops/CameraRender.h"
#include "Runtime/Graphics/Renderers/CullResults.h"
#include "Runtime/Core/Foundation/Color/ColorSpace.h"
#include "Runtime/Core/Foundation/Registration/IPhysics2D.h"
#include "Runtime/Core/Foundation/Registration/IRaycast.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/Destruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Mono/Core/Backend/ScriptingArguments.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/Mono/ScriptBindings/CameraBindings.h"
#include "Runtime/Mono/ScriptBindings/CameraScriptEvents.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderTags.h"
#include "Runtime/Testing/GfxDevice/RenderTextureTestCaps.h"

namespace
{
// Stands in for the render loops' sequence: notes what each cull and render was asked for.
class NotingRenderSequence final : public ICameraRenderSequence
{
public:
    // One entry for each cull, completed by the render that follows it.
    struct Noted
    {
        Shader* shader;
        int32_t tagID;
        uint32_t renderFlags;
    };
    std::vector<Noted> noted;

    void Cull(Camera& camera, const CullRequest& request, CullResults& results) override
    {
        // The render flags are not known yet when culling, so 0 holds their place until the
        // render.
        noted.push_back({request.replacementShader, request.replacementTagID, 0});
        camera.CullLeast(request, results);
    }
    void Render(Camera& camera, CullResults& results, Pipeform::GlobalShaderState&, const CameraRenderingParams*, uint32_t flags) override
    {
        // A render belongs to the latest cull, so its flags go into the last entry. The pairing
        // holds only while each cull is followed by its own render.
        if (!noted.empty())
            noted.back().renderFlags = flags;
        // The camera still does its drawing, which is why a test can also count frames and clears
        // on the recording device.
        camera.RenderLeast(results, flags);
    }
    void SetupRender(Camera&, Pipeform::GlobalShaderState&, const CameraRenderingParams&, uint32_t) override {}
    void CopyToCubeFace(RenderTexture&, RenderTexture&, int) override {}
};

// Gives the tests a way into the managed class of camera cases. A failed assertion in the set-up
// keeps the test body from running, so the bodies may rely on the runtime and the camera registry.
class CameraBindings : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(IsScriptingRuntimeRunning() && GetTestScriptImage() != nullptr) << "the managed runtime did not start";
        ASSERT_NE(GetCameraRegistryPtr(), nullptr) << "the graphics settings' class start-up makes the registry";
    }

    // Finds a static managed method by name and argument count and invokes it without an instance.
    // A missing class or method fails the test and gives null. A managed exception is collected in
    // a local and reported as a test failure with its message.
    static ScriptingObjectPtr Call(const char* method, ScriptingArguments& arguments)
    {
        ScriptingClassPtr klass = GetScriptingClassFromName(GetTestScriptImage(), "OrlenTests.Cameras", "CameraCases");
        EXPECT_NE(klass, nullptr);
        // The argument count is part of the lookup, so the arguments have to be added before the
        // call.
        ScriptingMethod found = klass != nullptr ? FindScriptingMethod(klass, method, arguments.argumentCount) : ScriptingMethod{};
        EXPECT_FALSE(found.IsNull()) << method;
        if (found.IsNull())
            return nullptr;
        ScriptingExceptionPtr thrown = nullptr;
        ScriptingObjectPtr result = InvokeScriptingMethodNoConvert(found, nullptr, arguments, &thrown);
        EXPECT_EQ(thrown, nullptr) << method << " threw " << GetScriptingExceptionMessage(thrown);
        return result;
    }
    static ScriptingObjectPtr Call(const char* method)
    {
        ScriptingArguments none;
        return Call(method, none);
    }
    // A null result becomes "no result", so it cannot be mistaken for the empty text that stands
    // for success.
    static std::string Text(ScriptingObjectPtr text)
    {
        return text != nullptr ? ScriptingStringToUtf8(static_cast<ScriptingStringPtr>(text)) : std::string("no result");
    }
    // The script creates the camera and the native object is read from the wrapper it returns. The
    // cast relies on the managed method returning a camera.
    static Camera* MakeCamera(const char* name)
    {
        ScriptingArguments arguments;
        arguments.AddString(name);
        return static_cast<Camera*>(GetCachedPtrFromScriptingWrapper(Call("MakeCamera", arguments)));
    }
};

TEST_F(CameraBindings, SettingsReachTheNativeCameraAndComeBack)
{
    LogCapture capture;
    EXPECT_EQ(Text(Call("Settings")), "");
    EXPECT_TRUE(capture.Entries().empty()) << capture.Console();
}

TEST_F(CameraBindings, TheCullAndRenderFireTheManagedCameraEvents)
{
    RecordingGfxDevice device(kGfxRendererNull, 64, 64);
    // The former device is kept because the recording one is a local object and must be out of the
    // global slot before it is destroyed.
    GfxDevice* previous = GetGfxDeviceUnchecked();
    SetGfxDevice(&device);
    Camera* camera = MakeCamera("Watched");
    ASSERT_NE(camera, nullptr);
    // The render sequence and the script events are both in place before the watching starts and
    // the first cull runs.
    InstallCameraRenderSequence();
    InstallCameraScriptEvents();
    Call("WatchCameraEvents");
    CullResults results;
    camera->Cull(results);
    camera->Render(results, kCameraRenderSetTargets);
    // A replacement render sends no render events.
    CullResults replaced;
    camera->Cull(replaced);
    camera->Render(replaced, kCameraRenderSetTargets | kCameraRenderReplacementShader);
    const std::string log = Text(Call("StopWatchingCameraEvents"));
    UninstallCameraScriptEvents();
    UninstallCameraRenderSequence();
    SetGfxDevice(previous);
    // The replacement flag is given to the second render only, not to its cull. PreCull therefore
    // appears twice, while PreRender and PostRender appear once.
    EXPECT_EQ(log, "PreCull Watched;PreRender Watched;PostRender Watched;PreCull Watched;");
    DestroyObjectImmediate(camera->GetGameObjectPtr(), false);
}

TEST_F(CameraBindings, ConversionsUseTheTargetTexturesPixels)
{
    auto* texture = static_cast<RenderTexture*>(CreateObjectOfClass(RenderTexture::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_NE(texture, nullptr);
    // The size is set before the texture goes to the managed cases, whose conversions are measured
    // in its pixels.
    texture->SetWidth(1024);
    texture->SetHeight(768);
    ScriptingArguments arguments;
    arguments.AddObject(GetOrCreateScriptingWrapper(texture));
    EXPECT_EQ(Text(Call("Conversions", arguments)), "");
    DestroyObject(texture);
}

TEST_F(CameraBindings, TheRegistryListsScriptsCamerasAndRefusesShortArrays)
{
    EXPECT_EQ(Text(Call("Registry")), "");
}

TEST_F(CameraBindings, CopyingFromNoCameraLogsAndChangesNothing)
{
    LogCapture capture;
    EXPECT_EQ(Text(Call("Copying")), "");
    // The count is exact, so a missing message fails the test just as a repeated one does.
    EXPECT_EQ(capture.Count("Camera to copy from must not be null"), 2) << capture.Console();
}

TEST_F(CameraBindings, TheCurrentAndMainCamerasAreTheRegistrysAndTheTaggedOnes)
{
    Camera* camera = MakeCamera("Current");
    ASSERT_NE(camera, nullptr);
    GetCameraRegistry().SetCurrentCamera(camera);
    // Wrappers are compared by identity: asking twice for the same camera has to give the same
    // managed object.
    EXPECT_EQ(Camera_Get_Custom_PropCurrent(), GetOrCreateScriptingWrapper(camera));
    EXPECT_EQ(Camera_Get_Custom_PropMain(), GetOrCreateScriptingWrapper(GetMainCamera()));
    EXPECT_EQ(GetMainCamera(), nullptr) << "no object is tagged";
    // The tag comes first and the membership update second, because the update has to see the new
    // tag. Only after both is the camera expected as the main one.
    camera->GetGameObject().SetTagInternal(5);
    camera->GetGameObject().UpdateActiveListMembership();
    EXPECT_EQ(Camera_Get_Custom_PropMain(), GetOrCreateScriptingWrapper(camera));
    ScriptingArguments none;
    // The native camera goes with its game object, so the pointer must not be used below this
    // point.
    DestroyObjectImmediate(&camera->GetGameObject(), false);
    EXPECT_EQ(Camera_Get_Custom_PropMain(), nullptr);
    EXPECT_EQ(QualitySettings_Get_Custom_PropActiveColorSpace(), GetActiveColorSpace());
    ScriptingObjectPtr boxed = Call("ActiveColorSpace", none);
    ASSERT_NE(boxed, nullptr);
    // The value from the script comes back boxed and is read as an int. Together with the check
    // above it covers the direct call and the managed route.
    EXPECT_EQ(*static_cast<int*>(GetScriptingObjectUnboxedData(boxed)), GetActiveColorSpace());
}

// Records the queries; hits whatever it is asked about, answering with its game object.
class RecordingRaycast final : public IRaycast, public IPhysics2D
{
public:
    // The 2-D step is not these tests' business.
    void FixedUpdate() override {}
    void Update() override {}
    void* CreateScriptCollision2D(const void*) override { return nullptr; }
    bool Raycast(const Ray& ray, uint32_t layerMask, int queryTriggerMode, RaycastHit& hit, float distance) override
    {
        // The trigger mode ends a 3-D entry and "2D" ends the other kind, so one list can hold
        // both kinds and keep their order.
        queries.push_back(Describe(ray, layerMask, distance) + " q" + std::to_string(queryTriggerMode));
        // The game object itself is put where a collider would be, and GetHitGameObject hands it
        // straight back. No real collider is needed.
        hit.collider = answer;
        return answer != nullptr;
    }
    bool Raycast(const Ray& ray, uint32_t layerMask, RaycastHit& hit, float distance) override
    {
        queries.push_back(Describe(ray, layerMask, distance) + " 2D");
        hit.collider = answer;
        return answer != nullptr;
    }
    void RaycastAll(const Ray&, uint32_t, int, dynamic_array<RaycastHit>&, float) override {}
    Object* GetHitGameObject(const RaycastHit& hit) override { return hit.collider; }
    // Cameras never batch their rays.
    int BatchQuery(const BatchQuerySegment*, int, BatchQueryHit*, uint32_t, bool, QueryTriggerInteraction) override { return 0; }

    // The origin is left out, so the expected texts check direction, mask and distance only. The
    // %g format drops trailing zeros, which gives "dir (0, 0, 1) mask 0x1 over 10".
    static std::string Describe(const Ray& ray, uint32_t mask, float distance)
    {
        char text[128];
        std::snprintf(text, sizeof(text), "dir (%g, %g, %g) mask 0x%x over %g", ray.m_Direction.x, ray.m_Direction.y,
                      ray.m_Direction.z, mask, distance);
        return text;
    }
    std::vector<std::string> queries;
    Object* answer = nullptr;
};

TEST_F(CameraBindings, MouseRaycastsAskPhysicsWithTheCamerasMasksWithoutIgnoreRaycast)
{
    Camera* camera = MakeCamera("Raycasting");
    ASSERT_NE(camera, nullptr);
    ScriptingObjectArg<Camera> self{GetOrCreateScriptingWrapper(camera)};
    // The direction has length 2 so that normalising shows: the expected queries carry (0, 0, 1).
    const Ray along(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 2.0f));
    // Without physics nothing is asked.
    SetIRaycast(nullptr);
    SetIPhysics2D(nullptr);
    EXPECT_EQ(Camera_CUSTOM_INTERNAL_CALL_RaycastTry(self, along, 10.0f, -1, 0), nullptr);
    EXPECT_EQ(Camera_CUSTOM_INTERNAL_CALL_RaycastTry2D(self, along, 10.0f, -1), nullptr);

    RecordingRaycast physics;
    SetIRaycast(&physics);
    SetIPhysics2D(&physics);
    physics.answer = &camera->GetGameObject();
    // The masks combine as 0xFF07 & 0xF5 = 0x05, and taking out layer 2 (bit 0x04) leaves 0x01,
    // the mask in the expected queries. The 0x4 passed with the calls has no part in that result.
    camera->SetCullingMask(0x0000FF07u);
    camera->SetEventMask(0x000000F5u);
    struct Case
    {
        Ray ray;
        float distance;
        bool hits;
    };
    // The first case is an ordinary ray. The others have a zero distance, a tiny distance and a
    // direction too short to use, and must give no hit.
    const std::vector<Case> cases = {
        {along, 10.0f, true},
        {along, 0.0f, false},
        {along, 1e-8f, false},
        {Ray(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 1e-6f)), 10.0f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.distance);
        const ScriptingObjectPtr expected = c.hits ? GetOrCreateScriptingWrapper(&camera->GetGameObject()) : nullptr;
        EXPECT_EQ(Camera_CUSTOM_INTERNAL_CALL_RaycastTry(self, c.ray, c.distance, 0x4, 1), expected);
        EXPECT_EQ(Camera_CUSTOM_INTERNAL_CALL_RaycastTry2D(self, c.ray, c.distance, 0x4), expected);
    }
    // Four cases are asked in 3-D and 2-D, yet only the two queries of the first case arrive. The
    // rest were turned away before reaching physics, which would have answered with a hit.
    EXPECT_EQ(physics.queries, (std::vector<std::string>{"dir (0, 0, 1) mask 0x1 over 10 q1", "dir (0, 0, 1) mask 0x1 over 10 2D"}));

    // Only layer 2 in the masks: asked with no layers, nothing hit.
    physics.queries.clear();
    physics.answer = nullptr;
    // Now 0x4 & 0xF5 = 0x4, and without layer 2 nothing is left. The query is still sent, with
    // mask 0, instead of being skipped.
    camera->SetCullingMask(0x4u);
    EXPECT_EQ(Camera_CUSTOM_INTERNAL_CALL_RaycastTry(self, along, 10.0f, -1, 0), nullptr);
    EXPECT_EQ(physics.queries, std::vector<std::string>{"dir (0, 0, 1) mask 0x0 over 10 q0"});
    // The recorder is a local object, so both interface slots are emptied before it goes out of
    // scope.
    SetIRaycast(nullptr);
    SetIPhysics2D(nullptr);
    DestroyObjectImmediate(&camera->GetGameObject(), false);
}

TEST_F(CameraBindings, ScriptsOnRenderObjectRunsAfterStartAndBehavioursAddedDuringTheWalkWait)
{
    Call("MakeRenderObjectProbes");
    GetCameraRegistry().InvokeOnRenderObject();
    // Reading the log does not clear it, so the second reading below begins with these same two
    // entries.
    EXPECT_EQ(Text(Call("RenderObjectLog")), "First;Second;") << "the one added during the walk waits for the next";
    GetCameraRegistry().InvokeOnRenderObject();
    // Each behaviour went back to the list just before its call, so the added one follows the first.
    EXPECT_EQ(Text(Call("RenderObjectLog")), "First;Second;First;Added;Second;");
}
} // namespace

TEST_F(CameraBindings, ScriptsRenderACameraNowWithOrWithoutAReplacementShader)
{
    RecordingGfxDevice device(kGfxRendererNull, 64, 64);
    GfxDevice* previous = GetGfxDeviceUnchecked();
    SetGfxDevice(&device);
    Camera* camera = MakeCamera("Explicit");
    ASSERT_NE(camera, nullptr);
    // Disabled on purpose: the clears counted below then show that an explicit render draws
    // regardless of the enabled state.
    camera->SetEnabled(false);
    Camera* interrupted = MakeCamera("Interrupted");
    ASSERT_NE(interrupted, nullptr);
    // Another camera is made current first, so that the test can see whether an explicit render
    // puts it back.
    GetCameraRegistry().SetCurrentCamera(interrupted);
    auto* shader = static_cast<Shader*>(CreateObjectOfClass(Shader::kClassID, 0, kMemShader, kCreateObjectDefault));
    NotingRenderSequence sequence;
    SetICameraRenderSequence(&sequence);
    // A viewport unlike the device's 64 by 64 size, so that a render which failed to restore it
    // would be noticed.
    device.SetViewport(RectInt(1, 2, 30, 40));
    ScriptingArguments arguments;
    arguments.AddObject(GetOrCreateScriptingWrapper(camera));
    arguments.AddObject(GetOrCreateScriptingWrapper(shader));
    const std::string failures = Text(Call("ExplicitRenders", arguments));
    SetICameraRenderSequence(nullptr);
    // The readings are taken while the recording device is installed, but checked only after the
    // former one is back. A failed assertion below then cannot leave the local device in the
    // global slot.
    const RectInt viewport = device.GetViewport();
    const int frames = device.Count("BeginFrame");
    const int clears = device.Count("Clear");
    SetGfxDevice(previous);

    EXPECT_EQ(failures, "");
    // Three renders are expected in order: a plain one, one with the replacement shader and tag,
    // and a plain one again.
    ASSERT_EQ(sequence.noted.size(), 3u);
    EXPECT_EQ(sequence.noted[0].shader, nullptr);
    EXPECT_EQ(sequence.noted[0].renderFlags, kCameraRenderSetTargets | kCameraRenderEvenIfDisabled);
    EXPECT_EQ(sequence.noted[1].shader, shader);
    // The bytes C3 A4 are the UTF-8 form of a single letter outside ASCII, so a tag converted with
    // another encoding would give a different ID.
    EXPECT_EQ(sequence.noted[1].tagID, ShaderTagToID("R\xc3\xa4nder")) << "the tag arrives as UTF-8";
    EXPECT_EQ(sequence.noted[1].renderFlags, kCameraRenderSetTargets | kCameraRenderEvenIfDisabled | kCameraRenderReplacementShader);
    EXPECT_EQ(sequence.noted[2].shader, nullptr);
    // A tag ID of -1 goes with the missing shader, so the tag of the second render has not carried
    // over into the third.
    EXPECT_EQ(sequence.noted[2].tagID, -1);
    EXPECT_EQ(sequence.noted[2].renderFlags, kCameraRenderSetTargets | kCameraRenderEvenIfDisabled);
    EXPECT_EQ(frames, 3) << "each render outside a frame opens its own";
    EXPECT_EQ(clears, 3) << "the disabled camera drew every time";
    EXPECT_EQ(viewport, RectInt(1, 2, 30, 40)) << "the state was restored";
    EXPECT_EQ(GetCameraRegistry().GetCurrentCamera(), interrupted) << "the interrupted camera is current again";
    DestroyObject(shader);
    DestroyGameObject(camera->GetGameObject());
    DestroyGameObject(interrupted->GetGameObject());
}

TEST_F(CameraBindings, HdrIsWhetherTheCameraRendersInHdrNotOnlyTheFlag)
{
    RecordingGfxDevice device(kGfxRendererNull, 64, 64);
    GfxDevice* previous = GetGfxDeviceUnchecked();
    SetGfxDevice(&device);
    Camera* camera = MakeCamera("Bright");
    ASSERT_NE(camera, nullptr);
    ScopedRenderTextureCaps caps;
    // Asks through the script each time, so every check sees the state at that moment. The boxed
    // answer is read as a bool.
    auto hdr = [&] {
        ScriptingArguments arguments;
        arguments.AddObject(GetOrCreateScriptingWrapper(camera));
        ScriptingObjectPtr boxed = Call("Hdr", arguments);
        return boxed != nullptr && *static_cast<bool*>(GetScriptingObjectUnboxedData(boxed));
    };
    EXPECT_FALSE(hdr()) << "the flag is off";
    camera->SetHDR(true);
    EXPECT_EQ(hdr(), camera->CalculateUsingHDR());
    EXPECT_TRUE(hdr()) << "HDR render textures are supported";
    // Only the support for the device's default HDR format changes here. The property must turn
    // false while the camera's own flag, checked last, stays true.
    gGraphicsCaps.supportsRenderTextureFormat[device.GetDefaultHDRRenderTextureFormat()] = false;
    EXPECT_FALSE(hdr()) << "the flag alone is not enough";
    EXPECT_TRUE(camera->GetHDR());
    // The camera is destroyed while the recording device is still installed; the former device
    // goes back last.
    DestroyGameObject(camera->GetGameObject());
    SetGfxDevice(previous);
}
