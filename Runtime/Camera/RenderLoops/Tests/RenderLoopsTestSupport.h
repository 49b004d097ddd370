/*
 * Lets render-loop tests check which objects are drawn, in what order and in which batches, by
 * reading text instead of pixels. Renderers made by a test append one line per draw request to a
 * log held by the fixture, while the recording device keeps the graphics calls. The fixtures
 * stack: the base one installs the device, caps and error shader, the next adds a scene camera
 * with its render loop, and the last turns renderers into the loop's object lists. Each SetUp runs
 * its base first and each TearDown runs its base last, so objects go away before the device they
 * use.
 */
#pragma once
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Camera/Core/CameraRegistry.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/Core/RenderingProjectSettings.h"
#include "Runtime/Camera/Core/Tests/CameraRegistryTestSupport.h"
#include "Runtime/Core/ObjectModel/GameObjects/ComponentRules.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/GfxDevice/Core/ChannelBindingMap.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Graphics/Renderers/BaseRenderer.h"
#include "Runtime/Graphics/Renderers/BatchInstance.h"
#include "Runtime/Graphics/Renderers/CullResults.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Materials/Tests/MaterialTestObjects.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"
#include "Runtime/Testing/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Testing/ObjectModel/SceneBuilder.h"

// A renderer that is not a scene object: its materials, layer and box are set by the test, and every
// draw it is asked for goes into a shared log as "name:subset" or "batch name:subset,name:subset".
// A build with shadows and soft shadows.
class ShadowedBuild final : public RenderingProjectDefaults
{
public:
    ShadowBuildFlags GetShadowBuildFlags() override { return ShadowBuildFlags{true, true}; }
};

// Keeps a reference to the log, so the log must outlive the renderer. The fixtures meet this by
// holding m_DrawLog in the base class and the renderers in a derived one, whose members are
// destroyed first.
class LoggingRenderer : public BaseRenderer
{
public:
    LoggingRenderer(std::string name, std::vector<std::string>& log, bool supportsBatches = true, uint8_t type = kRendererMesh)
        : BaseRenderer(type), m_Name(std::move(name)), m_Log(log), m_SupportsBatches(supportsBatches)
    {
        // Both flags are cleared so that the matrix and boxes written by SetBox count as current.
        m_TransformDirty = 0;
        m_BoundsDirty = 0;
        SetBox(Vector3f(0.0f, 0.0f, 0.0f));
    }

    void Render(int subsetIndex, const ChannelBindingMap&) override { m_Log.push_back(Format("%s:%d", m_Name.c_str(), subsetIndex)); }
    bool SupportsRenderMultiple() const override { return m_SupportsBatches; }
    // Logs one line for the whole batch, so the log's size counts draw requests and not objects.
    // Renderers "near" and "far" with subset 0 give "batch near:0,far:0".
    void RenderMultiple(const void* instances, const ChannelBindingMap&) override
    {
        // The interface passes an untyped pointer; the cast holds as long as the caller hands over
        // a BatchInstanceList whose renderers are all LoggingRenderers, since each one is cast
        // below to read its name.
        const BatchInstanceList& list = *static_cast<const BatchInstanceList*>(instances);
        // The prefix tells a test whether the loop allowed merging for this batch.
        std::string text = list.dynamicBatching != 0 ? "batch " : "batch(no merge) ";
        for (uint32_t i = 0; i < list.count; ++i)
            text += Format(i == 0 ? "%s:%d" : ",%s:%d", static_cast<const LoggingRenderer*>(list.instances[i].renderer)->m_Name.c_str(),
                           list.instances[i].subsetIndex);
        m_Log.push_back(text);
    }
    int GetLayer() const override { return layer; }
    int GetMaterialCount() const override { return static_cast<int>(materials.size()); }
    // The index is not checked, so it must lie below GetMaterialCount.
    PPtr<Orlen::Material> GetMaterial(int index) const override { return PPtr<Orlen::Material>(materials[static_cast<size_t>(index)]); }
    int GetStaticBatchMeshID() const override { return staticBatch; }
    // Left empty so that the box placed by SetBox stays as the test set it.
    void UpdateTransformInfo() override {}

    // Writes a pure translation: the matrix and world box move to the centre, while the local box
    // stays at the origin. A later call overwrites the matrix and both boxes, including changes
    // made through MutableTransformInfo.
    void SetBox(const Vector3f& center)
    {
        m_TransformInfo.worldMatrix.SetIdentity();
        m_TransformInfo.worldMatrix.SetPosition(center);
        m_TransformInfo.worldAABB = AABB(center, Vector3f(0.5f, 0.5f, 0.5f));
        m_TransformInfo.localAABB = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.5f, 0.5f, 0.5f));
    }
    void SetLightmap(uint16_t index) { SetLightmapIndex(index); }
    TransformInfo& MutableTransformInfo() { return m_TransformInfo; }
    const std::string& GetName() const { return m_Name; }

    std::vector<Orlen::Material*> materials;
    int layer = 0;
    int staticBatch = 0;

private:
    std::string m_Name;
    std::vector<std::string>& m_Log;
    bool m_SupportsBatches;
};

// The current camera's pixel size as the temporary pool asks for it.
class FixedCameraRect final : public IRenderTextureCameras
{
public:
    FixedCameraRect(int width, int height) : m_Width(width), m_Height(height) {}
    void OnRenderSurfaceReleased(RenderSurfaceBase*) override {}
    // Answers with the same rectangle whatever the flag says: a width of 640 and a height of 480
    // give (0, 0, 640, 480).
    bool GetCurrentCameraRect(bool, RectInt& rect) override
    {
        rect = RectInt(0, 0, m_Width, m_Height);
        return true;
    }

private:
    int m_Width;
    int m_Height;
};

// A program text every stage accepts on the null device.
inline std::string NullDevicePrograms() { return "Program \"vp\" { SubProgram { \"!!GLESvp\" } } Program \"fp\" { SubProgram { \"!!GLESfp\" } }"; }
// Builds one complete pass, so callers can join several inside a SubShader block. The mode is
// pasted between quotes as it is and must not contain a quote itself.
inline std::string LightModePass(const char* mode) { return std::string("Pass { Tags { \"LightMode\" = \"") + mode + "\" } " + NullDevicePrograms() + " }"; }

// The recording null device, the error shader and the objects a test makes.
class RenderLoopsTest : public testing::Test, protected MaterialTestObjects
{
protected:
    void SetUp() override
    {
        // The caps are global, so values left by an earlier test would leak in; TearDown resets
        // them again for the next one.
        gGraphicsCaps.ResetToDefaults();
        gGraphicsCaps.hasRenderToTexture = true;
        gGraphicsCaps.maxTexImageUnits = 8;
        gGraphicsCaps.maxMRTs = 4;
        gGraphicsCaps.hasBlendSubtract = true;
        gGraphicsCaps.hasSeparateAlphaBlend = true;
        // Installed before the first shader is made, so that shader set-up already runs against
        // the recording device.
        SetGfxDevice(&m_Device);
        InstallErrorShader("Shader \"Hidden/InternalErrorShader\" { SubShader { Pass { " + NullDevicePrograms() + " } } }");
        Shader::FinalizePendingShaders();
        // Keywords are global too, and one left enabled by another test could change which shader
        // variant is picked.
        Pipeform::GetGlobalShaderState().keywords.Reset();
        // Drops the calls made during set-up, so a test's counts start from zero.
        m_Device.ClearCalls();
    }
    void TearDown() override
    {
        // Objects are released while the device is still installed, because shaders and materials
        // may hold resources on it.
        ReleaseObjects();
        SetGfxDevice(nullptr);
        gGraphicsCaps.ResetToDefaults();
    }
    // Wraps the given sub-shaders in a named shader. The queue decides on which side of the opaque
    // and transparent split the material falls; 3000, for example, makes it transparent.
    Orlen::Material* MakeMaterialWithShader(const std::string& name, const std::string& subShaders, int queue = -1)
    {
        Shader* shader = MakeShader("Shader \"" + name + "\" { " + subShaders + " }");
        Orlen::Material* material = MakeMaterial(shader);
        material->SetCustomRenderQueue(queue);
        return material;
    }
    // Adds a visible node for the renderer to the results.
    static VisibleNode& AddVisibleNode(CullResults& results, LoggingRenderer& renderer)
    {
        // The returned reference points into the array, so it holds only until a later push_back
        // makes the array grow.
        VisibleNode& node = results.visibleNodes.push_back(VisibleNode());
        node.renderer = &renderer;
        node.transformInfo = renderer.GetTransformInfo();
        return node;
    }

    RecordingGfxDevice m_Device;
    std::vector<std::string> m_DrawLog;
};

// The render-loop fixture with the camera registry, one active camera and its render loop.
class CameraRenderLoopTest : public RenderLoopsTest
{
protected:
    void SetUp() override
    {
        RenderLoopsTest::SetUp();
        // The registry and then the dispatch table are in place before the camera component is
        // added; TearDown takes them down in the opposite order, after the scene.
        CreateCameraRegistryForTests();
        SceneTestEnvironment::BuildDispatchTable({}, &Camera::InitializeClass);
        GameObject& gameObject = m_Scene->Create("Camera");
        LabelledString error;
        m_Camera = static_cast<Camera*>(AddComponentWithRequirements(gameObject, kClassCamera, nullptr, &error));
        SceneBuilder::Activate(gameObject);
        m_Loop = CreateRenderLoop(*m_Camera);
    }
    void TearDown() override
    {
        // The loop was created from the camera, so it is deleted while the scene that holds the
        // camera still exists.
        DeleteRenderLoop(m_Loop);
        m_Scene.reset();
        SceneTestEnvironment::DestroyDispatchTable();
        DestroyCameraRegistryForTests();
        RenderLoopsTest::TearDown();
    }

    // Exists from the fixture's construction, before SetUp runs, but objects are added only once
    // the dispatch table has been built.
    std::unique_ptr<SceneBuilder> m_Scene = std::make_unique<SceneBuilder>();
    Camera* m_Camera = nullptr;
    RenderLoop* m_Loop = nullptr;
    CullResults m_Results;
};

// Renderers of the test, the camera's lists built from them, and the draw log without the light
// set-up lines.
class LoopDrawTest : public CameraRenderLoopTest
{
protected:
    LoggingRenderer& AddRenderer(const char* name, Orlen::Material* material, const Vector3f& position = Vector3f(0.0f, 0.0f, 5.0f))
    {
        // Each renderer has its own heap allocation, so the returned reference and the pointers in
        // the visible nodes stay valid when the vector grows.
        m_Renderers.push_back(std::make_unique<LoggingRenderer>(name, m_DrawLog));
        LoggingRenderer& renderer = *m_Renderers.back();
        renderer.materials = {material};
        renderer.SetBox(position);
        return renderer;
    }
    // The camera's lists from the renderers, the queue range of the call, an empty log.
    void PrepareLists(bool opaque)
    {
        // Emptied first, so a second call in the same test does not list the renderers twice.
        m_Results.visibleNodes.resize_uninitialized(0);
        m_Results.visibleNodes.reserve(m_Renderers.size());
        for (auto& renderer : m_Renderers)
            AddVisibleNode(m_Results, *renderer);
        // The loop keeps a pointer to the fixture's results, so the nodes have to be filled in
        // before the object lists are built from them.
        m_Loop->cullResults = &m_Results;
        m_Loop->PrepareForCamera(false, false);
        BuildRenderObjectLists(*m_Loop, m_Results, RenderLoopReplacement());
        // One call covers one queue range; a test that wants both opaque and transparent draws
        // prepares and draws twice.
        m_Loop->queueStart = opaque ? kOpaqueQueueStart : kTransparentQueueStart;
        m_Loop->queueEnd = opaque ? kOpaqueQueueEnd : kTransparentQueueEnd;
        // Cleared last, so that what preparing the lists may have logged does not mix with the
        // draws under test.
        m_DrawLog.clear();
        m_Device.ClearCalls();
    }
    // rfind with position 0 tests only the start of a line. "batch a:0" is kept because it does
    // not begin with "base", but a renderer named "base1" or "vertexLit" would vanish from the
    // result, so test names must avoid these prefixes.
    std::vector<std::string> Draws() const
    {
        std::vector<std::string> draws;
        for (const std::string& line : m_DrawLog)
            if (line.rfind("base", 0) != 0 && line.rfind("add ", 0) != 0 && line.rfind("vertex", 0) != 0)
                draws.push_back(line);
        return draws;
    }

    std::vector<std::unique_ptr<LoggingRenderer>> m_Renderers;
};
