/*
 * Renders a small lit scene through the engine's own camera path on a GLES device and hands the
 * pixels back for tests to check. SetUp builds the engine state the loop needs, then a test calls
 * BuildScene and RenderFrame, which culls, renders into the target texture and reads it back.
 * SetUp does not call BuildScene, so a test can change global state first. Assets are owned
 * through m_Objects and game objects through m_Scene, and TearDown releases both while the
 * registries they were made under still exist.
 */
#pragma once
#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include <vector>
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Camera/Core/CameraRegistry.h"
#include "Runtime/Camera/RenderLoops/CameraRender.h"
#include "Runtime/Camera/RenderLoops/Tests/ForwardLoopTestScene.h"
#include "Runtime/Core/Foundation/Jobs/JobQueue.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/ComponentRules.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/GfxDevice/opengles/Tests/DrawGLESTestContext.h"
#include "Runtime/Graphics/Meshes/VertexFormat.h"
#include "Runtime/Graphics/Renderers/Meshes/MeshFilter.h"
#include "Runtime/Graphics/Renderers/Meshes/MeshRenderer.h"
#include "Runtime/Graphics/Renderers/RendererSceneRegistry.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Lighting/ActiveLightList.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightingSceneInputs.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Lighting/RenderSettingsSceneInputs.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Shaders/Core/Pipeform/PipeformParser.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"
#include "Runtime/Testing/ObjectModel/SceneBuilder.h"


// The lit-cube scene the render loops' Mesa tests share.
inline const char* const kForwardAcceptedFragments[] = {"gles"};
// Width and height in pixels of the drawing surface, the render texture and the readback alike;
// RenderFrame's buffer size relies on them being equal.
inline constexpr int kFrameSize = 32;

inline void RegisterForwardSceneHandlers()
{
    Camera::InitializeClass();
    Light::InitializeClass();
    Renderer::InitializeClass();
    MeshFilter::InitializeClass();
    MeshRenderer::InitializeClass();
}

// A camera three units in front of a unit cube, looking at its face; a directional light whose
// direction makes N·L 0.8 on that face; the cube textured with a red texel on the left half and a
// green one on the right, drawn by the forward base pass into a 32 × 32 render texture.
class ForwardLoopOnMesa : public GLESDrawTest, public testing::WithParamInterface<int>
{
protected:
    // The dispatch table and the registries must exist before BuildScene creates objects and
    // activates components.
    void SetUp() override
    {
        StartDrawing(GetParam(), kFrameSize);
        // Cleared here and again in TearDown, so no declaration made for one test's device is
        // reused on the next one.
        GetMeshVertexFormatManager().ForgetVertexDeclarations();
        Pipeform::SetAcceptedGLESProgramFragments(kForwardAcceptedFragments, 1);
        CreateWorkerPool();
        CreateCameraRegistry();
        InitializeActiveLightList();
        // Destroying first gives the test an empty registry even if one was already there.
        DestroyRendererSceneRegistry();
        CreateRendererSceneRegistryIfNeeded();
        SceneTestEnvironment::BuildDispatchTable({}, &RegisterForwardSceneHandlers);
        InstallCameraRenderSequence();
        // Shader keywords are global; one left on by an earlier test could select another variant.
        Pipeform::GetGlobalShaderState().keywords.Reset();
    }
    void TearDown() override
    {
        UninstallCameraRenderSequence();
        // The target must stop being the active texture before the loop below destroys it;
        // RenderFrame leaves it active.
        RenderTexture::SetActive(nullptr);
        // The game objects go before the assets they use: the camera holds the target, the cube
        // its mesh and material.
        m_Scene.reset();
        Shader::FinalizePendingShaders();
        // Reverse order of creation, so a material is destroyed before the shader and texture it
        // was made with.
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DestroyObject(*it);
        m_Objects.clear();
        SceneTestEnvironment::DestroyDispatchTable();
        DestroyRendererSceneRegistry();
        CleanupActiveLightList();
        DestroyCameraRegistry();
        DestroyWorkerPool();
        GetMeshVertexFormatManager().ForgetVertexDeclarations();
        Pipeform::SetAcceptedGLESProgramFragments(nullptr, 0);
        GLESDrawTest::TearDown();
    }
    // Hands the object to TearDown for destruction and returns it, so creation can be wrapped in
    // place. Components must not be passed, since they go with m_Scene.
    template<class T>
    T* Keep(T* object)
    {
        m_Objects.push_back(object);
        return object;
    }
    // The cast is unchecked, so classID has to be the class of T. The error text is dropped; a
    // failure shows only in the returned pointer.
    template<class T>
    T* Add(GameObject& gameObject, int classID)
    {
        LabelledString error;
        return static_cast<T*>(AddComponentWithRequirements(gameObject, classID, nullptr, &error));
    }
    void BuildScene()
    {
        m_Target = Keep(static_cast<RenderTexture*>(CreateObjectOfClass(kClassRenderTexture, 0, kMemBaseObject, kCreateObjectDefault)));
        m_Target->SetWidth(kFrameSize);
        m_Target->SetHeight(kFrameSize);

        GameObject& cameraObject = m_Scene->Create("Camera");
        SceneBuilder::TransformOf(cameraObject).SetPosition(Vector3f(0.0f, 0.0f, -3.0f));
        m_Camera = Add<Camera>(cameraObject, kClassCamera);
        m_Camera->SetClearFlags(kCameraClearSolidColor);
        m_Camera->SetBackgroundColor(ColorRGBAf(0.0f, 0.0f, 1.0f, 1.0f));
        m_Camera->SetTargetTexture(m_Target);
        m_Camera->SetRenderingPath(1);
        SceneBuilder::Activate(cameraObject);

        GameObject& lightObject = m_Scene->Create("Sun");
        // acos(0.8) is about 36.9 degrees. Turning +z that far about y gives (0.6, 0, 0.8) up to
        // the sign of x; against the visible face's normal (0, 0, -1), the direction back to the
        // light has a dot product of 0.8.
        SceneBuilder::TransformOf(lightObject).SetRotation(EulerToQuaternion(Vector3f(0.0f, std::acos(0.8f), 0.0f)));
        Light* light = Add<Light>(lightObject, kClassLight);
        m_Light = light;
        light->SetType(kLightDirectional);
        light->SetColor(ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
        light->SetIntensity(1.0f);
        SceneBuilder::Activate(lightObject);
        light->AwakeAfterLoad(kAwakeCreatedFromCode);

        Texture2D* texture = Keep(CreateTexture2DObject(kAwakeCreatedFromCode, kMemTexture));
        texture->InitTexture(2, 1, kTextureFormatRGBA32, 0, 1, 1, 0);
        texture->SetPixel(0, 0, 0, ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f));
        texture->SetPixel(0, 1, 0, ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f));
        texture->SetFilterMode(0);
        texture->SetWrapMode(1);
        texture->Apply(false, false);
        m_CubeTexture = texture;

        Shader* shader = Keep(static_cast<Shader*>(CreateObjectOfClass(Shader::kClassID, 0, kMemShader, kCreateObjectDefault)));
        shader->SetTextAndParse(ForwardBaseShaderText());
        Orlen::Material* material = Keep(Orlen::Material::CreateMaterial(shader, 0));
        material->SetTexture(FastPropertyName::Init("_MainTex"), texture);

        Mesh* mesh = Keep(static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault)));
        // The default counter-clockwise winding is fine here because the shader's pass has Cull
        // Off.
        FillTexturedCube(*mesh);
        GameObject& cubeObject = m_Scene->Create("Cube");
        Add<MeshFilter>(cubeObject, kClassMeshFilter)->SetSharedMesh(PPtr<Mesh>(mesh));
        MeshRenderer* renderer = Add<MeshRenderer>(cubeObject, kClassMeshRenderer);
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(PPtr<Orlen::Material>(material), 0);
        m_CubeRenderer = renderer;
        SceneBuilder::Activate(cubeObject);
    }
    // Returns 32 * 32 * 4 = 4096 bytes, four per pixel in RGBA order. Can be called repeatedly
    // after BuildScene to compare frames.
    std::vector<uint8_t> RenderFrame()
    {
        m_Device->ResetFrameStats();
        // Renderer changes made since the last frame have to reach the scene before culling reads
        // it.
        ProcessPendingRendererUpdates(true);
        CullResults results;
        m_Camera->Cull(results);
        m_Camera->Render(results, kCameraRenderSetTargets);
        // Taken after the reset above and before the readback, so the counters cover just this
        // frame's rendering.
        m_Draws = m_Device->GetFrameStats().Draws();
        RenderTexture::SetActive(m_Target);
        std::vector<uint8_t> pixels(kFrameSize * kFrameSize * 4);
        m_Device->ReadPixelsRGBA32(0, 0, kFrameSize, kFrameSize, pixels.data());
        return pixels;
    }
    // Compares one pixel, not a frame, within 3 steps a channel to absorb rounding: an expected
    // 204 (0.8 * 255) accepts 201 to 207. Alpha is ignored.
    static bool Near(const std::vector<uint8_t>& pixel, int r, int g, int b)
    {
        return std::abs(pixel[0] - r) <= 3 && std::abs(pixel[1] - g) <= 3 && std::abs(pixel[2] - b) <= 3;
    }

    std::unique_ptr<SceneBuilder> m_Scene = std::make_unique<SceneBuilder>();
    // Owned assets in order of creation; the raw pointers below are borrowed from here or from
    // m_Scene and are null until BuildScene.
    std::vector<Object*> m_Objects;
    Camera* m_Camera = nullptr;
    RenderTexture* m_Target = nullptr;
    MeshRenderer* m_CubeRenderer = nullptr;
    Light* m_Light = nullptr;
    Texture2D* m_CubeTexture = nullptr;
    GfxDeviceStats::DrawCounters m_Draws;
};
