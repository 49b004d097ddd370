#include <gtest/gtest.h>
#include <algorithm>
#include "Runtime/Camera/Core/GraphicsSettings.h"
#include "Runtime/Camera/RenderLoops/Tests/ForwardLoopOnMesa.h"
#include "Runtime/Camera/Core/RenderingCommandBuffer.h"
#include "Runtime/Camera/RenderLoops/RenderingCommandBufferPlayback.h"
#include "Runtime/Camera/RenderLoops/RenderingCommandBufferRecorder.h"
#include "Runtime/Camera/RenderLoops/ImageFilters.h"
#include "Runtime/Camera/RenderLoops/Tests/DeferredTestShaders.h"
#include "Runtime/Camera/RenderLoops/Tests/BuiltinShaderFiles.h"
#include "Runtime/Files/Resources/BuiltinResourceManager.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/TempTexturePool.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
std::vector<int> s_Events;
void RecordEvent(int eventID) { s_Events.push_back(eventID); }
bool AnyCallback(GfxPluginEventCallback) { return true; }

// The lit cube of the forward tests drawn by a deferred path with the sample data's lighting
// shaders in the graphics settings; the device's caps allow the path asked for.
class DeferredLoopsOnMesa : public ForwardLoopOnMesa
{
protected:
    void SetUp() override
    {
        ForwardLoopOnMesa::SetUp();
        m_Caps = gGraphicsCaps;
        CreateTempTexturePool();
        SetIRenderTextureCameras(&GetCameraRegistryRenderTextureAnswers());
        m_Settings = Keep(static_cast<GraphicsSettings*>(CreateObjectOfClass(kClassGraphicsSettings, 0, kMemBaseObject, kCreateObjectDefault)));
        m_Settings->m_LegacyDeferred.m_Shader = PPtr<Shader>(SampleShader("Internal-PrePassLighting.shader"));
        m_Settings->m_Deferred.m_Shader = PPtr<Shader>(SampleShader("Internal-DeferredShading.shader"));
        m_Settings->m_DeferredReflections.m_Shader = PPtr<Shader>(SampleShader("Internal-DeferredReflections.shader"));
        SetManagerInSlot(kGraphicsSettingsSlot, m_Settings);
        m_Mapper = Keep(static_cast<ScriptMapper*>(CreateObjectOfClass(ScriptMapper::kClassID, 0, kMemBaseObject, kCreateObjectDefault)));
        m_Mapper->GetShaders().Assign({{SampleShader("BlitCopy.shader")->GetInstanceID(), "Hidden/BlitCopy"},
                                       {SampleShader("Internal-CombineDepthNormals.shader")->GetInstanceID(), "Hidden/Internal-CombineDepthNormals"}});
        SetManagerInSlot(kScriptMapperSlot, m_Mapper);
        // Light volumes are marked in the stencil with the default material's first pass.
        Orlen::GetDefaultMaterial()->SetShader(SampleShader("Internal-Colored.shader"));
    }
    void TearDown() override
    {
        ImageFilters::DestroyBlitCopyMaterial();
        SetManagerInSlot(kGraphicsSettingsSlot, nullptr);
        SetManagerInSlot(kScriptMapperSlot, nullptr);
        if (Shader* error = Shader::GetErrorShader())
            Orlen::GetDefaultMaterial()->SetShader(error);
        gGraphicsCaps = m_Caps;
        RenderTexture::SetActive(nullptr);
        GetTempTexturePool()->ReleaseAll();
        DestroyTempTexturePool();
        SetIRenderTextureCameras(nullptr);
        ForwardLoopOnMesa::TearDown();
    }
    Shader* SampleShader(const char* file)
    {
        Shader* shader = Keep(static_cast<Shader*>(CreateObjectOfClass(Shader::kClassID, 0, kMemShader, kCreateObjectDefault)));
        shader->SetTextAndParse(ReadBuiltinShaderFile(file));
        EXPECT_TRUE(shader->IsSupported()) << file;
        return shader;
    }
    void UseDeferredObjectShader()
    {
        Shader* shader = Keep(static_cast<Shader*>(CreateObjectOfClass(Shader::kClassID, 0, kMemShader, kCreateObjectDefault)));
        shader->SetTextAndParse(DeferredObjectShaderText());
        ASSERT_TRUE(shader->IsSupported());
        Orlen::Material* material = Keep(Orlen::Material::CreateMaterial(shader, 0));
        material->SetTexture(FastPropertyName::Init("_MainTex"), m_CubeTexture);
        m_CubeRenderer->SetMaterial(PPtr<Orlen::Material>(material), 0);
    }
    void ExpectLitCube(const std::vector<uint8_t>& pixels)
    {
        const std::vector<uint8_t> corner = PixelAt(pixels, kFrameSize, 1, 1);
        const std::vector<uint8_t> left = PixelAt(pixels, kFrameSize, 13, 16);
        const std::vector<uint8_t> right = PixelAt(pixels, kFrameSize, 19, 16);
        EXPECT_TRUE(Near(corner, 0, 0, 255)) << int(corner[0]) << " " << int(corner[1]) << " " << int(corner[2]);
        // 0.8 of the texel, as the forward base pass lights it; the light buffer's exp2 encoding
        // rounds within a step.
        EXPECT_TRUE(Near(left, 204, 0, 0)) << int(left[0]) << " " << int(left[1]) << " " << int(left[2]);
        EXPECT_TRUE(Near(right, 0, 204, 0)) << int(right[0]) << " " << int(right[1]) << " " << int(right[2]);
    }

    // "name width x height" of every temporary given back to the pool but the camera's own
    // intermediate targets, sorted.
    static std::vector<std::string> ReleasedTemporaries()
    {
        std::vector<std::string> names;
        TempTexturePool& pool = *GetTempTexturePool();
        for (size_t i = 0; i < pool.GetFreeCount(); ++i)
            if (auto* texture = dynamic_cast<RenderTexture*>(ResolveInstanceIDToObject(pool.GetFreeTexture(i).instanceID));
                texture != nullptr && std::string(texture->GetName()) != "ImageEffects Temp")
                names.push_back(Format("%s %dx%d", texture->GetName(), texture->GetWidth(), texture->GetHeight()));
        std::sort(names.begin(), names.end());
        return names;
    }

    GraphicsCaps m_Caps;
    GraphicsSettings* m_Settings = nullptr;
    ScriptMapper* m_Mapper = nullptr;
};
} // namespace

TEST_P(DeferredLoopsOnMesa, TheLightPrePassLightsTheCubeThroughTheLightBuffer)
{
    BuildScene();
    UseDeferredObjectShader();
    gGraphicsCaps.hasPrePassRenderLoop = true;
    m_Camera->SetRenderingPath(2);
    ExpectLitCube(RenderFrame());
    EXPECT_EQ(ReleasedTemporaries(), (std::vector<std::string>{"Deferred Depth 32x32", "Deferred NormalsSpec 32x32", "Light Buffer 32x32"}));
}

TEST_P(DeferredLoopsOnMesa, DeferredShadingLightsTheCubeThroughTheGBuffer)
{
    BuildScene();
    UseDeferredObjectShader();
    gGraphicsCaps.hasDeferredRenderLoop = true;
    m_Camera->SetRenderingPath(3);
    ExpectLitCube(RenderFrame());
    EXPECT_EQ(ReleasedTemporaries(), (std::vector<std::string>{"Deferred Depth 32x32", "Deferred GBuffer 32x32", "Deferred GBuffer 32x32",
                                                               "Deferred GBuffer 32x32", "Deferred GBuffer 32x32", "Deferred Reflections 32x32"}));
}

// An HDR camera's light buffer is its target: the lights add into it and no final pass resolves it.
TEST_P(DeferredLoopsOnMesa, AnHDRCameraLightsItsTargetWithoutAFinalPass)
{
    BuildScene();
    UseDeferredObjectShader();
    gGraphicsCaps.hasDeferredRenderLoop = true;
    m_Camera->SetRenderingPath(3);
    m_Camera->SetHDR(true);
    ExpectLitCube(RenderFrame());
    EXPECT_TRUE(m_Camera->IsUsingHDR());
    const std::vector<std::string> released = ReleasedTemporaries();
    EXPECT_EQ(std::count(released.begin(), released.end(), "Deferred GBuffer 32x32"), 3) << "the target is the fourth";
}

// Without lights the 16 x 16 "Fake Light Buffer", white for an LDR camera, stands in: the pre-pass
// objects show no light at all.
TEST_P(DeferredLoopsOnMesa, WithoutLightsThePrePassReadsTheFakeLightBuffer)
{
    BuildScene();
    UseDeferredObjectShader();
    m_Light->SetEnabled(false);
    gGraphicsCaps.hasPrePassRenderLoop = true;
    m_Camera->SetRenderingPath(2);
    const std::vector<uint8_t> pixels = RenderFrame();
    const std::vector<uint8_t> left = PixelAt(pixels, kFrameSize, 13, 16);
    EXPECT_TRUE(Near(left, 0, 0, 0)) << int(left[0]) << " " << int(left[1]) << " " << int(left[2]);
    EXPECT_TRUE(Near(PixelAt(pixels, kFrameSize, 1, 1), 0, 0, 255));
    const std::vector<std::string> released = ReleasedTemporaries();
    EXPECT_EQ(std::count(released.begin(), released.end(), "Fake Light Buffer 16x16"), 1);
    EXPECT_EQ(std::count(released.begin(), released.end(), "Light Buffer 32x32"), 0);
}

// The reflections step needs its material: without it the warning, and the lights still draw.
TEST_P(DeferredLoopsOnMesa, DeferredShadingWarnsWithoutTheReflectionsMaterial)
{
    BuildScene();
    UseDeferredObjectShader();
    m_Settings->m_DeferredReflections.m_Shader = PPtr<Shader>();
    gGraphicsCaps.hasDeferredRenderLoop = true;
    m_Camera->SetRenderingPath(3);
    LogCapture capture;
    ExpectLitCube(RenderFrame());
    EXPECT_EQ(capture.Count("Failed to create deferred reflections materials"), 1);
}

// A shader without deferred passes comes back from both deferred loops and the forward loop draws
// it, lit by its base pass as in the forward path.
TEST_P(DeferredLoopsOnMesa, ObjectsWithoutDeferredPassesAreLeftToTheForwardLoop)
{
    BuildScene();
    for (int path : {2, 3})
    {
        SCOPED_TRACE(path);
        gGraphicsCaps.hasPrePassRenderLoop = gGraphicsCaps.hasDeferredRenderLoop = true;
        m_Camera->SetRenderingPath(path);
        ExpectLitCube(RenderFrame());
    }
}

// The deferred shaders are GLSL ES 3.
// A light that leaves the cube's layer out does not light it: the layer's stencil bit keeps the
// light's passes off the cube's pixels. Another light lighting every layer still does.
TEST_P(DeferredLoopsOnMesa, ALightDoesNotLightTheLayersItsCullingMaskLeavesOut)
{
    BuildScene();
    UseDeferredObjectShader();
    m_CubeRenderer->GetGameObject().SetLayer(9);
    m_Light->SetCullingMask(~(1u << 9));
    for (int path : {2, 3})
    {
        SCOPED_TRACE(path);
        gGraphicsCaps.hasPrePassRenderLoop = gGraphicsCaps.hasDeferredRenderLoop = true;
        m_Camera->SetRenderingPath(path);
        m_Light->SetCullingMask(~(1u << 9));
        const std::vector<uint8_t> pixels = RenderFrame();
        const std::vector<uint8_t> left = PixelAt(pixels, kFrameSize, 13, 16);
        EXPECT_TRUE(Near(left, 0, 0, 0)) << int(left[0]) << " " << int(left[1]) << " " << int(left[2]);
        m_Light->SetCullingMask(~(1u << 10));
        ExpectLitCube(RenderFrame());
    }
}

// A point light drawn as its volume: the scene position rebuilt from the depth under each pixel
// gives the falloff and N·L of a CPU reference, whether the volume lies in front of the camera
// (marked in the stencil first) or holds it (its far faces drawn with depth test Greater).
TEST_P(DeferredLoopsOnMesa, PointLightsLightTheCubeThroughTheirVolumes)
{
    // Both point-light volumes stand in as the box around the unit sphere, faces wound outwards.
    BuiltinResourceManager& builtins = GetBuiltinResourceManager();
    builtins.RegisterBuiltinResources();
    for (const char* name : {"icosahedron.fbx", "icosphere.fbx"})
    {
        // The table's unloading destroys them.
        Mesh* mesh = static_cast<Mesh*>(
            CreateObjectOfClass(kClassMesh, builtins.GetResourceInstanceID(kClassMesh, name), kMemBaseObject, kCreateObjectDefault));
        FillLightVolumeBox(*mesh);
    }
    BuildScene();
    UseDeferredObjectShader();
    m_Light->SetType(kLightPoint);
    struct Case
    {
        Vector3f position;
        float range;
    };
    for (const Case& c : {Case{Vector3f(0.2f, 0.0f, -1.0f), 0.9f}, Case{Vector3f(0.3f, 0.1f, -1.2f), 1.5f}, Case{Vector3f(-0.2f, 0.0f, -1.8f), 4.0f}})
    {
        SCOPED_TRACE(c.range);
        m_Light->GetGameObject().GetTransformComponent()->SetPosition(c.position);
        m_Light->SetRange(c.range);
        m_Light->AwakeAfterLoad(kAwakeCreatedFromCode);
        for (int path : {2, 3})
        {
            SCOPED_TRACE(path);
            gGraphicsCaps.hasPrePassRenderLoop = gGraphicsCaps.hasDeferredRenderLoop = true;
            m_Camera->SetRenderingPath(path);
            const std::vector<uint8_t> pixels = RenderFrame();
            for (const auto& [x, y] : {std::pair<int, int>{13, 16}, {10, 20}, {19, 12}, {21, 18}, {16, 16}})
            {
                // The face at z = -0.5 lies 2.5 in front of the camera; red on the left half.
                const Vector3f point = m_Camera->ViewportToWorldPoint(Vector3f((x + 0.5f) / kFrameSize, (y + 0.5f) / kFrameSize, 2.5f));
                const Vector3f offset = c.position - point;
                const float light = std::max(0.0f, -Normalize(offset).z) * DeferredLightFalloff(SqrMagnitude(offset) / (c.range * c.range));
                const int expected = int(std::lround(light * 255.0f));
                const std::vector<uint8_t> pixel = PixelAt(pixels, kFrameSize, x, y);
                const bool red = point.x < 0.0f;
                EXPECT_TRUE(Near(pixel, red ? expected : 0, red ? 0 : expected, 0))
                    << x << "," << y << ": " << int(pixel[0]) << " " << int(pixel[1]) << " " << int(pixel[2]) << " against " << expected;
            }
        }
    }
    builtins.UnloadAllResources();
}

// The camera's command buffers run at the deferred loops' events in the order of their steps.
TEST_P(DeferredLoopsOnMesa, CommandBuffersRunAtTheDeferredEventsInOrder)
{
    BuildScene();
    UseDeferredObjectShader();
    SetCommandBufferPluginCallbackCheck(&AnyCallback);
    std::vector<RenderingCommandBuffer*> buffers;
    for (int event : {kCameraEventBeforeGBuffer, kCameraEventAfterGBuffer, kCameraEventBeforeLighting, kCameraEventAfterLighting,
                      kCameraEventBeforeFinalPass, kCameraEventAfterFinalPass, kCameraEventBeforeReflections, kCameraEventAfterReflections})
    {
        RenderingCommandBufferRecorder recorder;
        recorder.IssuePluginEvent(&RecordEvent, event);
        buffers.push_back(new RenderingCommandBuffer("Event"));
        recorder.ApplyTo(*buffers.back());
        m_Camera->GetCommandBuffers().AddCommandBuffer(event, buffers.back());
    }
    struct Case
    {
        int path;
        std::vector<int> events;
    };
    for (const Case& c : {Case{2, {4, 5, 6, 7, 8, 9}}, Case{3, {4, 5, 21, 22, 6, 7, 8, 9}}})
    {
        SCOPED_TRACE(c.path);
        gGraphicsCaps.hasPrePassRenderLoop = gGraphicsCaps.hasDeferredRenderLoop = true;
        m_Camera->SetRenderingPath(c.path);
        s_Events.clear();
        ExpectLitCube(RenderFrame());
        EXPECT_EQ(s_Events, c.events);
    }
    m_Camera->GetCommandBuffers().RemoveAll();
    for (RenderingCommandBuffer* buffer : buffers)
        RenderingCommandBuffer::Release(buffer);
    SetCommandBufferPluginCallbackCheck(nullptr);
}

INSTANTIATE_TEST_SUITE_P(GLES3, DeferredLoopsOnMesa, testing::Values(3));
