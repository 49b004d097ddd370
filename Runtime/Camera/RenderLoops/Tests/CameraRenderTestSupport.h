/*
 * Sets up the global state that a camera needs to cull and render in a test, and takes it down
 * again afterwards. The fixture installs a recording device, a worker pool, the camera registry
 * with its render sequence, a dispatch table and the lighting inputs, and its helpers then build
 * cameras, lights, shaders and materials on top of them. Objects made from text are kept in a list
 * that teardown destroys, while game objects belong to the scene builder. Teardown has its own
 * order: scene first, then those objects, then the registries, and finally the device and the
 * workers.
 */
#pragma once
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Camera/Core/CameraRegistry.h"
#include "Runtime/Camera/RenderLoops/CameraRender.h"
#include "Runtime/Camera/Core/Tests/CameraRegistryTestSupport.h"
#include "Runtime/Core/Foundation/Jobs/JobQueue.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/ComponentRules.h"
#include "Runtime/Core/Foundation/Math/Quaternion.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Lighting/ActiveLightList.h"
#include "Runtime/Lighting/FlareManager.h"
#include "Runtime/Lighting/HaloManager.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightingSceneInputs.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Testing/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Testing/ObjectModel/SceneBuilder.h"

// A recording device that also keeps the vertex ranges of every draw and the world and
// projection matrices it was drawn with.
class DrawRangeRecordingDevice : public RecordingGfxDevice
{
public:
    DrawRangeRecordingDevice() : RecordingGfxDevice(kGfxRendererNull, 1024, 768) {}
    // Ranges are stored one entry per range, but stride and matrices one entry per call. Indices
    // therefore match across the lists only while each call has a single range: a call with two
    // ranges adds two ranges and one stride.
    void DrawBuffers(IndexBuffer* indexBuffer, const VertexStreamSource* streams, int streamCount, const DrawBuffersRange* ranges,
                     int rangeCount, VertexDeclaration* declaration, const ChannelBindingMap* channels) override
    {
        for (int i = 0; i < rangeCount; ++i)
            drawRanges.push_back(ranges[i]);
        // A call without streams still adds a 0, which keeps this list in step with the two matrix
        // lists.
        drawStrides.push_back(streamCount > 0 ? streams[0].stride : 0);
        drawWorlds.push_back(GetWorldMatrix());
        drawProjections.push_back(GetProjectionMatrix());
        RecordingGfxDevice::DrawBuffers(indexBuffer, streams, streamCount, ranges, rangeCount, declaration, channels);
    }
    std::vector<DrawBuffersRange> drawRanges;
    std::vector<uint32_t> drawStrides;
    std::vector<Matrix4x4f> drawWorlds;
    std::vector<Matrix4x4f> drawProjections;
};

// A program text every stage accepts on the null device.
inline std::string RenderLoopsTestPass()
{
    return "Pass { Program \"vp\" { SubProgram { \"!!GLESvp\" } } Program \"fp\" { SubProgram { \"!!GLESfp\" } } }";
}

// The scene's skybox material and sun as a test sets them.
class TestLightingSceneInputs final : public LightingSceneDefaults
{
public:
    // Null until a test assigns a material. The pointer is borrowed; a material from
    // MakeMaterialWithPasses is destroyed by the fixture.
    Orlen::Material* GetSkyboxMaterial() override { return skybox; }
    Light* GetSun() override { return sun; }
    Orlen::Material* skybox = nullptr;
    Light* sun = nullptr;
};

// The recording device as the current one, the camera registry with the full sequence installed,
// a dispatch table for cameras, the scene's lighting inputs, and shaders and materials made from
// text.
class CameraRenderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The capabilities are global, so they start from defaults here and are reset again in
        // TearDown; a test may change them freely in between.
        gGraphicsCaps.ResetToDefaults();
        gGraphicsCaps.hasRenderToTexture = true;
        // The scene cull runs its blocks as jobs.
        CreateWorkerPool();
        m_PreviousDevice = GetGfxDeviceUnchecked();
        SetGfxDevice(&m_Device);
        CreateCameraRegistryForTests();
        InitializeActiveLightList();
        // The camera and light classes have to be registered before MakeCamera or
        // MakeDirectionalLight adds such a component.
        SceneTestEnvironment::BuildDispatchTable({}, [] {
            Camera::InitializeClass();
            Light::RegisterMessageHandlers();
        });
        InstallCameraRenderSequence();
        SetILightingSceneInputs(&m_SceneInputs);
        m_ErrorShader = MakeShader("Shader \"Hidden/InternalErrorShader\" { SubShader { " + RenderLoopsTestPass() + " } }");
        Shader::SetErrorShader(m_ErrorShader);
        Shader::FinalizePendingShaders();
    }
    void TearDown() override
    {
        SetILightingSceneInputs(nullptr);
        UninstallCameraRenderSequence();
        // The scene goes before the materials and shaders, so no camera or light is left while
        // those are destroyed, and the registry and the device are still there for its components.
        m_Scene.reset();
        Shader::FinalizePendingShaders();
        // Reverse order destroys a material before the shader it was created from, because the
        // shader is always added to the list first.
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DestroyObject(*it);
        m_Objects.clear();
        Shader::DeleteErrorShaderData();
        // The error shader was in the list as well, so the global pointer to it must not remain
        // set.
        Shader::SetErrorShader(nullptr);
        SceneTestEnvironment::DestroyDispatchTable();
        CleanupActiveLightList();
        DestroyHaloManager();
        DestroyFlareManager();
        DestroyCameraRegistryForTests();
        // The recording device is a member of the fixture, so the global pointer has to leave it
        // before the fixture is destroyed.
        SetGfxDevice(m_PreviousDevice);
        DestroyWorkerPool();
        gGraphicsCaps.ResetToDefaults();
    }
    Camera& MakeCamera(const char* name, float depth = 0.0f)
    {
        GameObject& gameObject = m_Scene->Create(name);
        LabelledString error;
        Camera* camera = static_cast<Camera*>(AddComponentWithRequirements(gameObject, kClassCamera, nullptr, &error));
        // Set before activation, so the camera already has its depth when it becomes active.
        camera->SetDepth(depth);
        SceneBuilder::Activate(gameObject);
        return *camera;
    }
    // An active directional light with the given colour and rotation.
    Light& MakeDirectionalLight(const char* name, const ColorRGBAf& color, const Quaternionf& rotation = Quaternionf::identity)
    {
        GameObject& gameObject = m_Scene->Create(name);
        SceneBuilder::TransformOf(gameObject).SetRotation(rotation);
        LabelledString error;
        Light* light = static_cast<Light*>(AddComponentWithRequirements(gameObject, kClassLight, nullptr, &error));
        light->SetType(kLightDirectional);
        light->SetColor(color);
        SceneBuilder::Activate(gameObject);
        // Runs last, when rotation, type, colour and activation are all in place.
        light->AwakeAfterLoad(kAwakeCreatedFromCode);
        return *light;
    }
    Shader* MakeShader(const std::string& text)
    {
        Shader* shader = static_cast<Shader*>(CreateObjectOfClass(Shader::kClassID, 0, kMemShader, kCreateObjectDefault));
        // Listed before parsing, so TearDown destroys the shader whatever the text leads to.
        m_Objects.push_back(shader);
        shader->SetTextAndParse(text);
        return shader;
    }
    // A material whose shader has one sub-shader of passCount plain passes.
    Orlen::Material* MakeMaterialWithPasses(int passCount)
    {
        std::string passes;
        // A count of 2 gives the shader name "Test/Passes2" and two identical pass blocks; a count
        // of 0 gives a sub-shader without passes.
        for (int i = 0; i < passCount; ++i)
            passes += RenderLoopsTestPass() + " ";
        Shader* shader = MakeShader("Shader \"Test/Passes" + std::to_string(passCount) + "\" { SubShader { " + passes + "} }");
        Orlen::Material* material = Orlen::Material::CreateMaterial(shader, 0);
        m_Objects.push_back(material);
        return material;
    }

    DrawRangeRecordingDevice m_Device;
    // Reset explicitly in TearDown and not left to the destructor, which would run only after the
    // registry and the device were taken down.
    std::unique_ptr<SceneBuilder> m_Scene = std::make_unique<SceneBuilder>();
    GfxDevice* m_PreviousDevice = nullptr;
    Shader* m_ErrorShader = nullptr;
    TestLightingSceneInputs m_SceneInputs;
    std::vector<Object*> m_Objects;
};
