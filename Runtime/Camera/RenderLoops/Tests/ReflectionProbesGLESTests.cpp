/*
 * Renders two coloured boxes through the reflection-probe path on a GLES 3 test context and reads
 * pixels back from all six cube faces. The fixture's SetUp creates the global registries and
 * managers first, then the built-in shaders, then the scene, because the later steps use what the
 * earlier ones made; TearDown releases them again while the device still exists. The tests reach
 * the same picture by three routes: an immediate probe render into the probe's own cube, a
 * time-sliced one into a supplied cube, and a direct cube-map render by the probe camera. They
 * share one face check, so a change to the scene must keep all three in step.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Camera/Core/CameraRegistry.h"
#include "Runtime/Camera/Core/QualitySettings.h"
#include "Runtime/Camera/RenderLoops/CameraRender.h"
#include "Runtime/Camera/RenderLoops/CubeMapRendering.h"
#include "Runtime/Camera/RenderLoops/ImageFilters.h"
#include "Runtime/Camera/RenderLoops/Tests/ForwardLoopTestScene.h"
#include "Runtime/Camera/RenderLoops/Tests/BuiltinShaderFiles.h"
#include "Runtime/Core/Foundation/Jobs/JobQueue.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/ComponentRules.h"
#include "Runtime/Core/ObjectModel/GameObjects/Destruction.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/Tests/DrawGLESTestContext.h"
#include "Runtime/Graphics/Meshes/VertexFormat.h"
#include "Runtime/Graphics/Renderers/Meshes/MeshFilter.h"
#include "Runtime/Graphics/Renderers/Meshes/MeshRenderer.h"
#include "Runtime/Graphics/Renderers/RendererSceneRegistry.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/TempTexturePool.h"
#include "Runtime/Lighting/ActiveLightList.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/ReflectionProbes.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Shaders/Core/Pipeform/PipeformParser.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"
#include "Runtime/Testing/ObjectModel/SceneBuilder.h"

namespace
{
// SetUp passes this list with a literal count of 1, so a second entry needs that count raised as
// well.
const char* const kProbeAcceptedFragments[] = {"gles"};
// Used for the drawing surface, the probe and the target cubes alike; FaceCentre derives its read
// rectangle from it.
constexpr int kProbeResolution = 16;

void RegisterProbeSceneHandlers()
{
    Camera::InitializeClass();
    Light::InitializeClass();
    Renderer::InitializeClass();
    MeshFilter::InitializeClass();
    MeshRenderer::InitializeClass();
}

// The material's colour, unlit, from the forward base pass.
std::string ProbeUnlitShaderText()
{
    // One source text serves both stages: the VERTEX and FRAGMENT blocks are selected by a define,
    // so the same string can be repeated under each program.
    const std::string program = "!!GLES3#version 300 es\n#ifdef VERTEX\nuniform highp mat4 glstate_matrix_mvp;\nin highp vec4 _glesVertex;\n"
                                "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
                                "#ifdef FRAGMENT\nprecision mediump float;\nuniform mediump vec4 _Color;\nout lowp vec4 o;\n"
                                "void main() { o = _Color; }\n#endif\n";
    std::string programs;
    // Yields a "vp" block followed by an "fp" block, each wrapping the whole source as its "gles3"
    // sub-program.
    for (const char* stage : {"vp", "fp"})
        programs += std::string("Program \"") + stage + "\" { SubProgram \"gles3\" { \"" + program + "\" } } ";
    // Cull Off keeps the boxes visible whichever winding a cube face's view gives their triangles.
    return "Shader \"Test/ProbeUnlit\" { Properties { _Color (\"Colour\", Color) = (1, 1, 1, 1) } SubShader { Pass { Tags { \"LightMode\" = "
           "\"ForwardBase\" } Cull Off " + programs + "} } }";
}

// A realtime probe at the origin between a red box on +X and a green one on +Y, clearing to blue,
// rendered on Mesa's OpenGL ES 3 through the probe camera's cube-map render, the blurred chain
// and the delivery, with the built-in blit and cube shaders.
class ReflectionProbesOnMesa : public GLESDrawTest
{
protected:
    void SetUp() override
    {
        StartDrawing(3, kProbeResolution);
        // Vertex declarations are dropped here and again in TearDown, so that none made under one
        // test's device is carried into the next.
        GetMeshVertexFormatManager().ForgetVertexDeclarations();
        Pipeform::SetAcceptedGLESProgramFragments(kProbeAcceptedFragments, 1);
        CreateWorkerPool();
        CreateCameraRegistry();
        CreateTempTexturePool();
        // The answers come from the camera registry, so it has to exist by now; TearDown clears
        // this pointer before destroying the registry.
        SetIRenderTextureCameras(&GetCameraRegistryRenderTextureAnswers());
        InitializeActiveLightList();
        // Destroying first gives the test an empty registry even if an earlier test left one
        // behind, since the next call creates one only if needed.
        DestroyRendererSceneRegistry();
        CreateRendererSceneRegistryIfNeeded();
        SceneTestEnvironment::BuildDispatchTable({}, &RegisterProbeSceneHandlers);
        InstallCameraRenderSequence();
        // The probes reach the cube-map rendering through this pointer, which stays set until
        // TearDown has destroyed them.
        SetIReflectionProbeCubeRoutines(&GetRenderLoopCubeRoutines());
        CreateReflectionProbes();
        // Shader keywords are global state, so one left on by another test could select a
        // different variant here.
        Pipeform::GetGlobalShaderState().keywords.Reset();
        m_Quality = Keep(static_cast<QualitySettings*>(CreateObjectOfClass(kClassQualitySettings, 0, kMemBaseObject, kCreateObjectDefault)));
        m_Quality->Reset();
        // Set after Reset, which would otherwise overwrite it; the tests need realtime probes
        // switched on.
        m_Quality->GetCurrent().realtimeReflectionProbes = true;
        SetManagerInSlot(kQualitySettingsSlot, m_Quality);
        m_Mapper = Keep(static_cast<ScriptMapper*>(CreateObjectOfClass(ScriptMapper::kClassID, 0, kMemBaseObject, kCreateObjectDefault)));
        SetManagerInSlot(kScriptMapperSlot, m_Mapper);
        std::vector<std::pair<int32_t, std::string>> mapped;
        // Each pair gives the file to read and the name under which the script mapper lists the
        // shader. The name must match the one the rendering code looks up, not the file name.
        for (const auto& [file, name] : {std::pair<const char*, const char*>{"BlitCopy.shader", "Hidden/BlitCopy"},
                                         {"Internal-CubeBlend.shader", "Hidden/CubeBlend"},
                                         {"Internal-CubeCopy.shader", "Hidden/CubeCopy"},
                                         {"Internal-CubeBlur.shader", "Hidden/CubeBlur"}})
        {
            Shader* shader = MakeShader(ReadBuiltinShaderFile(file));
            EXPECT_TRUE(shader->IsSupported()) << name;
            mapped.push_back({shader->GetInstanceID(), name});
        }
        m_Mapper->GetShaders().Assign(mapped);
        BuildScene();
    }
    void TearDown() override
    {
        // Nothing may stay bound as the render target while the textures below are destroyed.
        RenderTexture::SetActive(nullptr);
        ReflectionProbes* probes = GetReflectionProbes();
        // The probe is a member of the fixture and was registered by address, so it leaves the
        // registry before its texture and the registry itself go.
        probes->UnregisterProbe(&m_Probe);
        if (m_Probe.ownTexture != nullptr)
            DestroyObject(m_Probe.ownTexture);
        // The work textures come in pairs and are destroyed while the pool that lists them can
        // still be read.
        for (ProbeWorkTextures* work : probes->GetWorkTexturePool())
        {
            DestroyObject(work->first);
            DestroyObject(work->second);
        }
        // Only a test that rendered has a probe camera. Destroying its game object takes the
        // camera component with it.
        if (Camera* camera = probes->GetRenderCameraIfMade())
            DestroyObjectImmediate(camera->GetGameObjectPtr(), true);
        DestroyReflectionProbes();
        SetIReflectionProbeCubeRoutines(nullptr);
        UninstallCameraRenderSequence();
        RenderTexture::SetActive(nullptr);
        DestroyCubeMapMaterials();
        ImageFilters::DestroyBlitCopyMaterial();
        // The boxes go before m_Objects is emptied below, because their renderers and filters
        // refer to the materials and the mesh kept there.
        m_Scene.reset();
        Shader::FinalizePendingShaders();
        // The manager slots are cleared before the objects they point to are destroyed.
        SetManagerInSlot(kScriptMapperSlot, nullptr);
        SetManagerInSlot(kQualitySettingsSlot, nullptr);
        // Newest first, so users go before what they use: materials, then the mesh, then the
        // shaders, and the quality settings last.
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DestroyObject(*it);
        m_Objects.clear();
        SetIRenderTextureCameras(nullptr);
        GetTempTexturePool()->ReleaseAll();
        DestroyTempTexturePool();
        SceneTestEnvironment::DestroyDispatchTable();
        DestroyRendererSceneRegistry();
        CleanupActiveLightList();
        DestroyCameraRegistry();
        DestroyWorkerPool();
        GetMeshVertexFormatManager().ForgetVertexDeclarations();
        Pipeform::SetAcceptedGLESProgramFragments(nullptr, 0);
        // The base class goes last because the textures and shaders released above belong to its
        // graphics device.
        GLESDrawTest::TearDown();
    }
    // Hands the object to the fixture for destruction in TearDown and returns the same pointer, so
    // a creation call can be wrapped in place.
    template<class T>
    T* Keep(T* object)
    {
        m_Objects.push_back(object);
        return object;
    }
    Shader* MakeShader(const std::string& text)
    {
        Shader* shader = Keep(static_cast<Shader*>(CreateObjectOfClass(Shader::kClassID, 0, kMemShader, kCreateObjectDefault)));
        shader->SetTextAndParse(text);
        return shader;
    }
    // Needs m_Unlit and m_Mesh to be ready. Each box gets a material of its own, since a shared
    // one would leave both boxes with the colour set last.
    void AddBox(const char* name, const Vector3f& position, const ColorRGBAf& color)
    {
        Orlen::Material* material = Keep(Orlen::Material::CreateMaterial(m_Unlit, 0));
        material->SetColor(FastPropertyName::Init("_Color"), color);
        GameObject& object = m_Scene->Create(name);
        Transform& transform = SceneBuilder::TransformOf(object);
        transform.SetPosition(position);
        transform.SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
        LabelledString error;
        static_cast<MeshFilter*>(AddComponentWithRequirements(object, kClassMeshFilter, nullptr, &error))->SetSharedMesh(PPtr<Mesh>(m_Mesh));
        auto* renderer = static_cast<MeshRenderer*>(AddComponentWithRequirements(object, kClassMeshRenderer, nullptr, &error));
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(PPtr<Orlen::Material>(material), 0);
        // Activated only once the mesh, material and transform are in place, so the renderer
        // enters the scene complete.
        SceneBuilder::Activate(object);
    }
    void BuildScene()
    {
        m_Unlit = MakeShader(ProbeUnlitShaderText());
        // A fatal failure here ends the setup, and GoogleTest then skips the test body but still
        // runs TearDown.
        ASSERT_TRUE(m_Unlit->IsSupported());
        m_Mesh = Keep(static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault)));
        FillTexturedCube(*m_Mesh);
        AddBox("Red", Vector3f(3.0f, 0.0f, 0.0f), ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f));
        AddBox("Green", Vector3f(0.0f, 3.0f, 0.0f), ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f));
        // Applies the updates left pending by the two activations, so that the boxes are known to
        // the scene before a test renders it.
        ProcessPendingRendererUpdates(true);

        // The clip range of 0.1 to 20 takes in both boxes, which stand 3 units away, and the blue
        // clear colour is what the faces without a box must show.
        m_Probe.mode = kReflectionProbeRealtime;
        m_Probe.resolution = kProbeResolution;
        m_Probe.hdr = false;
        m_Probe.clearFlags = kCameraClearSolidColor;
        m_Probe.backgroundColor = ColorRGBAf(0.0f, 0.0f, 1.0f, 1.0f);
        m_Probe.nearClip = 0.1f;
        m_Probe.farClip = 20.0f;
        GetReflectionProbes()->RegisterProbe(&m_Probe);
    }
    // The centre 4 × 4 pixels of a face, level 0.
    std::vector<uint8_t> FaceCentre(RenderTexture* cube, int face)
    {
        // Selects level 0 of the given face as the target that the read below takes its pixels
        // from. It stays active afterwards, and TearDown unbinds it.
        RenderTexture::SetActive(cube, 0, face, 0);
        std::vector<uint8_t> pixels(4 * 4 * 4);
        // With 16-pixel faces the rectangle starts at 16 / 2 - 2 = 6 and covers pixels 6 to 9 both
        // ways, well inside the face's edges.
        m_Device->ReadPixelsRGBA32(kProbeResolution / 2 - 2, kProbeResolution / 2 - 2, 4, 4, pixels.data());
        return pixels;
    }
    // Every face's centre: red towards +X, green towards +Y, the clear colour elsewhere.
    void ExpectFacesMatchTheScene(RenderTexture* cube)
    {
        // Faces run +X, -X, +Y, -Y, +Z, -Z, which puts red at index 0 and green at index 2.
        const int expected[6][3] = {{255, 0, 0}, {0, 0, 255}, {0, 255, 0}, {0, 0, 255}, {0, 0, 255}, {0, 0, 255}};
        for (int face = 0; face < 6; ++face)
        {
            const std::vector<uint8_t> pixels = FaceCentre(cube, face);
            // Counts failing pixels out of 16, so a bad face gives one message instead of many.
            // Each colour channel may be off by 3, so 252 passes for 255 and 251 does not; alpha
            // is not compared.
            int wrong = 0;
            for (size_t i = 0; i < pixels.size(); i += 4)
                wrong += std::abs(pixels[i] - expected[face][0]) > 3 || std::abs(pixels[i + 1] - expected[face][1]) > 3 ||
                         std::abs(pixels[i + 2] - expected[face][2]) > 3;
            EXPECT_EQ(wrong, 0) << "face " << face << ": " << int(pixels[0]) << " " << int(pixels[1]) << " " << int(pixels[2]);
        }
    }

    std::unique_ptr<SceneBuilder> m_Scene = std::make_unique<SceneBuilder>();
    // Objects to destroy in TearDown, in order of creation; the raw pointers below refer to
    // entries of this list.
    std::vector<Object*> m_Objects;
    QualitySettings* m_Quality = nullptr;
    ScriptMapper* m_Mapper = nullptr;
    Shader* m_Unlit = nullptr;
    Mesh* m_Mesh = nullptr;
    // Held by value while the probe registry keeps its address, so it must stay registered no
    // longer than the fixture lives.
    ReflectionProbe m_Probe;
};
} // namespace

TEST_F(ReflectionProbesOnMesa, AnImmediateRenderShowsTheSceneInTheProbesOwnCube)
{
    ReflectionProbes& probes = *GetReflectionProbes();
    // No target is named, so the result goes to a cube the probe owns. A single pass over the
    // queue must complete it.
    probes.RequestRender(m_Probe, 2, 0, false);
    probes.ProcessRenderQueue();
    ASSERT_TRUE(m_Probe.ownTextureValid);
    ASSERT_NE(m_Probe.ownTexture, nullptr);
    EXPECT_TRUE(m_Probe.ownTexture->HasMipMap());
    ExpectFacesMatchTheScene(m_Probe.ownTexture);
    // The probe's slot names its cube for the renderers that blend it.
    probes.RebuildProbeData();
    // Slot 0, because this is the only probe registered. The data is rebuilt after the render,
    // once there is a texture to name.
    EXPECT_EQ(probes.GetCubeData()[0].textureID, static_cast<int32_t>(m_Probe.ownTexture->GetTextureID()));
    EXPECT_EQ(GetReflectionProbeRenderingCount(), 0);
}

TEST_F(ReflectionProbesOnMesa, AFaceAtATimeIntoATargetCube)
{
    auto* target = Keep(static_cast<RenderTexture*>(CreateObjectOfClass(kClassRenderTexture, 0, kMemBaseObject, kCreateObjectDefault)));
    target->SetWidth(kProbeResolution);
    target->SetHeight(kProbeResolution);
    target->SetDimension(kTexDimCube);
    // The target gets mip levels so that it can hold the blurred chain, as the probe's own cube
    // does.
    target->SetMipMap(true);
    ASSERT_TRUE(target->Create());
    ReflectionProbes& probes = *GetReflectionProbes();
    probes.RequestRender(m_Probe, 1, target->GetInstanceID(), false);
    // Eight passes are more than one for each of the six faces. The test fixes only that the
    // request has finished by then, not at which pass.
    for (int step = 0; step < 8; ++step)
        probes.ProcessRenderQueue();
    EXPECT_TRUE(probes.GetTimeSlicedRequests().empty());
    // A supplied target replaces the probe's own cube, so none may have been made.
    EXPECT_EQ(m_Probe.ownTexture, nullptr);
    ExpectFacesMatchTheScene(target);
}

// A cube-map render straight into a cube render texture copies each face with the blit material.
TEST_F(ReflectionProbesOnMesa, ACameraRendersIntoACubeRenderTexture)
{
    // No mip levels are requested here: this route has no blurred chain, and the face check reads
    // level 0 only.
    auto* cube = Keep(static_cast<RenderTexture*>(CreateObjectOfClass(kClassRenderTexture, 0, kMemBaseObject, kCreateObjectDefault)));
    cube->SetWidth(kProbeResolution);
    cube->SetHeight(kProbeResolution);
    cube->SetDimension(kTexDimCube);
    ASSERT_TRUE(cube->Create());
    Camera* camera = GetReflectionProbes()->GetRenderCamera();
    ASSERT_NE(camera, nullptr);
    // No probe request passes through here, so the camera is given by hand the clear colour and
    // clip planes that BuildScene gives the probe.
    camera->SetClearFlags(kCameraClearSolidColor);
    camera->SetBackgroundColor(ColorRGBAf(0.0f, 0.0f, 1.0f, 1.0f));
    camera->SetNearClipPlane(0.1f);
    camera->SetFarClipPlane(20.0f);
    // The mask has one bit for each face: 63 is binary 111111, all six.
    ASSERT_TRUE(camera->RenderToCubemap(cube, 63));
    ExpectFacesMatchTheScene(cube);
}
