/*
 * Renders a small floor-and-cube scene with a shadowed light on a GLES device, reads the pixels
 * back and compares them with shadows worked out by ray tests against the cube's box.
 * ShadowsOnMesa holds the engine set-up, the scene and the comparison; derived fixtures vary the
 * light, the cascades or the rendering path. A shadow test calls BuildScene, then AddLight, then
 * RenderFrame, and passes the pixels with ExpectedShadows' answer to ExpectMatch. Further tests
 * record what command buffers see during the render, or read the camera's depth-normals texture.
 * Much of the state is global, so TearDown has to undo what SetUp and the tests install.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Camera/Core/CameraRegistry.h"
#include "Runtime/Camera/Core/GraphicsSettings.h"
#include "Runtime/Camera/Core/QualitySettings.h"
#include "Runtime/Camera/RenderLoops/CameraRender.h"
#include "Runtime/Camera/RenderLoops/RenderingCommandBufferPlayback.h"
#include "Runtime/Camera/RenderLoops/RenderingCommandBufferRecorder.h"
#include "Runtime/Camera/Core/RenderingCommandBuffer.h"
#include "Runtime/Camera/RenderLoops/ScreenSpaceShadows.h"
#include "Runtime/Camera/RenderLoops/ImageFilters.h"
#include "Runtime/Camera/RenderLoops/Tests/DeferredTestShaders.h"
#include "Runtime/Files/Resources/BuiltinResourceManager.h"
#include "Runtime/Camera/RenderLoops/Tests/ForwardLoopTestScene.h"
#include "Runtime/Camera/RenderLoops/Tests/RenderLoopsTestSupport.h"
#include "Runtime/Camera/RenderLoops/Tests/BuiltinShaderFiles.h"
#include "Runtime/Camera/Core/RenderingProjectSettings.h"
#include "Runtime/Core/Foundation/Jobs/JobQueue.h"
#include "Runtime/Core/Foundation/Math/RayIntersection.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/ComponentRules.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/GfxDevice/Core/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/Tests/DrawGLESTestContext.h"
#include "Runtime/Graphics/Meshes/VertexFormat.h"
#include "Runtime/Graphics/Renderers/Meshes/MeshFilter.h"
#include "Runtime/Graphics/Renderers/Meshes/MeshRenderer.h"
#include "Runtime/Graphics/Renderers/CullingGeometry.h"
#include "Runtime/Graphics/Renderers/RendererSceneRegistry.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Graphics/Textures/TempTexturePool.h"
#include "Runtime/Lighting/ActiveLightList.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/RenderSettingsShadowKeywords.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Shaders/Core/Pipeform/PipeformParser.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"
#include "Runtime/Testing/ObjectModel/SceneBuilder.h"

namespace
{
const char* const kShadowAcceptedFragments[] = {"gles"};
constexpr int kShadowFrameSize = 128;
// A pixel whose neighbours within this many pixels disagree on shadow is an edge pixel: not judged.
constexpr int kShadowEdgeMargin = 2;

void RegisterShadowSceneHandlers()
{
    Camera::InitializeClass();
    Light::InitializeClass();
    Renderer::InitializeClass();
    MeshFilter::InitializeClass();
    MeshRenderer::InitializeClass();
}

// The verdict for one pixel. ExpectedShadows starts from kUnjudged, and Compare skips such pixels,
// so they add neither to the counts nor to the mismatches.
enum class Expect
{
    kUnjudged,
    kLit,
    kShadowed,
};

// A unit cube standing on an 8 × 8 floor, both in the sample lit shader on a white texture, seen
// from above and in front by a perspective camera into a 128 × 128 texture; one shadowed light.
// Every floor pixel is judged against a ray test of the scene: lit floor has the light's N·L,
// shadowed floor none.
class ShadowsOnMesa : public GLESDrawTest
{
protected:
    // The pools, registries and the dispatch table come up before the first CreateObjectOfClass
    // call. Objects made here go through Keep, which hands their destruction to TearDown.
    void SetUp() override
    {
        StartDrawing(3, kShadowFrameSize);
        GetMeshVertexFormatManager().ForgetVertexDeclarations();
        Pipeform::SetAcceptedGLESProgramFragments(kShadowAcceptedFragments, 1);
        CreateWorkerPool();
        CreateCameraRegistry();
        CreateTempTexturePool();
        SetIRenderTextureCameras(&GetCameraRegistryRenderTextureAnswers());
        InitializeActiveLightList();
        // Destroying first means the registry starts empty even if an earlier test left one
        // behind.
        DestroyRendererSceneRegistry();
        CreateRendererSceneRegistryIfNeeded();
        SceneTestEnvironment::BuildDispatchTable({}, &RegisterShadowSceneHandlers);
        InstallCameraRenderSequence();
        SetIRenderingProjectSettings(&m_Build);
        // Keyword state is global to the process, so keywords enabled by an earlier test would
        // otherwise select shader variants here.
        Pipeform::GetGlobalShaderState().keywords.Reset();
        m_Quality = Keep(static_cast<QualitySettings*>(CreateObjectOfClass(kClassQualitySettings, 0, kMemBaseObject, kCreateObjectDefault)));
        m_Quality->Reset();
        SetManagerInSlot(kQualitySettingsSlot, m_Quality);
        QualitySetting& level = m_Quality->GetCurrent();
        level.shadows = 2;
        // The floor's farthest top corners, (±4, 0, 4), lie sqrt(16 + 25 + 100), about 11.9, from
        // the camera at (0, 5, -6), just inside this distance. Moving the camera back or enlarging
        // the floor needs a larger value.
        level.shadowDistance = 12.0f;
        level.shadowResolution = 3;
        level.shadowProjection = 1;
        // A default: the directional test overwrites the cascades and the projection through
        // GetCurrent() before it renders.
        level.shadowCascades = 1;
        m_Mapper = Keep(static_cast<ScriptMapper*>(CreateObjectOfClass(ScriptMapper::kClassID, 0, kMemBaseObject, kCreateObjectDefault)));
        SetManagerInSlot(kScriptMapperSlot, m_Mapper);
        Shader* collector = MakeShader(ReadBuiltinShaderFile("Internal-PrePassCollectShadows.shader"));
        m_Mapper->GetShaders().Assign({{collector->GetInstanceID(), "Hidden/Internal-PrePassCollectShadows"}});
        // Saved because the directional test writes this global capability; TearDown puts it back.
        m_SavedCascades = gGraphicsCaps.supportsShadowCascades;
    }
    // Order matters here: users go before what they use. The scene goes before the meshes and
    // materials its components refer to, the manager slots are emptied before their managers are
    // destroyed, and the base fixture's TearDown comes last.
    void TearDown() override
    {
        gGraphicsCaps.supportsShadowCascades = m_SavedCascades;
        UninstallCameraRenderSequence();
        RenderTexture::SetActive(nullptr);
        DestroyScreenSpaceShadowMaterial();
        m_Scene.reset();
        Shader::FinalizePendingShaders();
        SetManagerInSlot(kScriptMapperSlot, nullptr);
        SetManagerInSlot(kQualitySettingsSlot, nullptr);
        SetIRenderingProjectSettings(nullptr);
        // Reverse creation order, so that a material is destroyed before the shader it was created
        // from.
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
        GLESDrawTest::TearDown();
    }
    // Records the object for destruction in TearDown and returns it unchanged, so a creation call
    // can be wrapped in place. Do not pass it anything that another owner destroys, such as the
    // components in m_Scene.
    template<class T>
    T* Keep(T* object)
    {
        m_Objects.push_back(object);
        return object;
    }
    // The cast is unchecked: T and classID must name the same class.
    template<class T>
    T* Add(GameObject& gameObject, int classID)
    {
        LabelledString error;
        return static_cast<T*>(AddComponentWithRequirements(gameObject, classID, nullptr, &error));
    }
    // The shader is registered with Keep before its text is parsed, so TearDown destroys it
    // whatever the parse yields. Callers that depend on the result check IsSupported themselves.
    Shader* MakeShader(const std::string& text)
    {
        Shader* shader = Keep(static_cast<Shader*>(CreateObjectOfClass(Shader::kClassID, 0, kMemShader, kCreateObjectDefault)));
        shader->SetTextAndParse(text);
        return shader;
    }
    // Position is the box's centre and scale its full size. m_Mesh and m_Material must already be
    // set, and the object is activated last, once its mesh and material are in place.
    void AddBox(const char* name, const Vector3f& position, const Vector3f& scale)
    {
        GameObject& object = m_Scene->Create(name);
        Transform& transform = SceneBuilder::TransformOf(object);
        transform.SetPosition(position);
        transform.SetLocalScale(scale);
        Add<MeshFilter>(object, kClassMeshFilter)->SetSharedMesh(PPtr<Mesh>(m_Mesh));
        MeshRenderer* renderer = Add<MeshRenderer>(object, kClassMeshRenderer);
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(PPtr<Orlen::Material>(m_Material), 0);
        SceneBuilder::Activate(object);
    }
    // Fills m_Target, m_Camera, m_Material and m_Mesh, which the later steps of a test read. It
    // returns void because ASSERT_TRUE can only be used in a function that does.
    void BuildScene()
    {
        m_Target = Keep(static_cast<RenderTexture*>(CreateObjectOfClass(kClassRenderTexture, 0, kMemBaseObject, kCreateObjectDefault)));
        m_Target->SetWidth(kShadowFrameSize);
        m_Target->SetHeight(kShadowFrameSize);
        m_Target->SetDepthFormat(2);

        GameObject& cameraObject = m_Scene->Create("Camera");
        Transform& cameraTransform = SceneBuilder::TransformOf(cameraObject);
        cameraTransform.SetPosition(Vector3f(0.0f, 5.0f, -6.0f));
        // The pitch that aims the camera at the origin: from 5 up and 6 back it is atan2(5, 6),
        // about 0.69 radians or 39.8 degrees down.
        cameraTransform.SetRotation(EulerToQuaternion(Vector3f(std::atan2(5.0f, 6.0f), 0.0f, 0.0f)));
        m_Camera = Add<Camera>(cameraObject, kClassCamera);
        m_Camera->SetClearFlags(kCameraClearSolidColor);
        // Blue leaves the red channel, the one Compare reads, at 0. A floor that was never drawn
        // therefore fails where bright light is expected instead of passing.
        m_Camera->SetBackgroundColor(ColorRGBAf(0.0f, 0.0f, 1.0f, 1.0f));
        m_Camera->SetTargetTexture(m_Target);
        // The deferred test replaces this path with 2 or 3 after BuildScene.
        m_Camera->SetRenderingPath(1);
        m_Camera->SetFarClipPlane(30.0f);
        SceneBuilder::Activate(cameraObject);

        Shader* lit = MakeShader(ReadSampleAppShaderFile("SampleLitTextured.shader"));
        ASSERT_TRUE(lit->IsSupported());
        m_Material = Keep(Orlen::Material::CreateMaterial(lit, 0));
        Texture2D* white = Keep(CreateTexture2DObject(kAwakeCreatedFromCode, kMemTexture));
        white->InitTexture(1, 1, kTextureFormatRGBA32, 0, 1, 1, 0);
        // With a texel of 1 the red that comes out is the lighting term alone, which is what the
        // tests' litRed functions predict.
        white->SetPixel(0, 0, 0, ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
        white->Apply(false, false);
        m_Material->SetTexture(FastPropertyName::Init("_MainTex"), white);
        m_Mesh = Keep(static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault)));
        FillTexturedCube(*m_Mesh, true);
        // The top face lies at -0.05 + 0.1 / 2 = 0, so floor points have y = 0. FloorPointOf
        // repeats this box as a centre and half extents; change the two together.
        AddBox("Floor", Vector3f(0.0f, -0.05f, 0.0f), Vector3f(8.0f, 0.1f, 8.0f));
        // m_CubeBox describes this same cube to the ray tests and has to follow any change made
        // here.
        AddBox("Cube", Vector3f(0.0f, 0.5f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f));
    }
    // Angles are in radians, pitch then yaw. The position matters for spot and point lights; the
    // tests pass zero for a directional one. The returned light belongs to the scene, not to the
    // caller.
    Light& AddLight(int type, const Vector3f& position, const Vector3f& eulerRadians, int shadows)
    {
        GameObject& lightObject = m_Scene->Create("Light");
        Transform& transform = SceneBuilder::TransformOf(lightObject);
        transform.SetPosition(position);
        transform.SetRotation(EulerToQuaternion(eulerRadians));
        Light* light = Add<Light>(lightObject, kClassLight);
        light->SetType(type);
        light->SetColor(ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
        // White light at intensity 1 keeps the expected red equal to 255 times N·L, without
        // clipping.
        light->SetIntensity(1.0f);
        light->SetRange(12.0f);
        light->SetSpotAngle(100.0f);
        light->GetShadows().m_Type = shadows;
        light->GetShadows().m_Resolution = 3;
        SceneBuilder::Activate(lightObject);
        // Comes after the settings above, so it sees their final values. The deferred test calls
        // it again after changing the range.
        light->AwakeAfterLoad(kAwakeCreatedFromCode);
        return *light;
    }
    // Needs BuildScene to have run. Besides returning the frame it checks the temporary texture
    // pool, so tests that ignore the pixels still call it for that check.
    std::vector<uint8_t> RenderFrame()
    {
        // The boxes were only just created, so their pending updates are processed before culling
        // looks for renderers.
        ProcessPendingRendererUpdates(true);
        CullResults results;
        m_Camera->Cull(results);
        m_Camera->Render(results, kCameraRenderSetTargets);
        // Shadow maps, screen-space shadows and depth textures are all back in the pool.
        EXPECT_EQ(GetTempTexturePool()->GetTakenCount(), 0u);
        // Shows that the render took textures from the pool at all; without it, the zero count
        // above would also hold for a frame that used none.
        EXPECT_GT(GetTempTexturePool()->GetCreatedCount(), 0);
        // The readback takes the active render texture, so the camera's target has to be made
        // active first.
        RenderTexture::SetActive(m_Target);
        std::vector<uint8_t> pixels(kShadowFrameSize * kShadowFrameSize * 4);
        // Four bytes a pixel, 65536 in all, row by row. FloorPointOf maps row 0 to the bottom of
        // clip space, and the two orders have to agree.
        m_Device->ReadPixelsRGBA32(0, 0, kShadowFrameSize, kShadowFrameSize, pixels.data());
        return pixels;
    }

    // The floor point a pixel's centre sees, or false when it sees the cube or nothing.
    bool FloorPointOf(int x, int y, Vector3f& point) const
    {
        // Through the pixel's centre between the near and far planes of the camera's own matrices.
        Matrix4x4f clipToWorld;
        // The inverse takes clip-space points back to world space, so the test follows the
        // camera's real projection and needs no field of view of its own.
        InvertMatrix4x4Full(m_Camera->GetWorldToClipMatrix(), clipToWorld);
        // Half a pixel is added to hit the centre: x = 0 gives -0.996 and x = 64 gives 0.0078,
        // with -1 and 1 at the frame's outer edges.
        const float ndcX = (x + 0.5f) / kShadowFrameSize * 2.0f - 1.0f, ndcY = (y + 0.5f) / kShadowFrameSize * 2.0f - 1.0f;
        const Vector3f nearPoint = ProjectPointDividingByW(clipToWorld, Vector3f(ndcX, ndcY, -1.0f));
        const Vector3f farPoint = ProjectPointDividingByW(clipToWorld, Vector3f(ndcX, ndcY, 1.0f));
        const Ray ray(nearPoint, Normalize(farPoint - nearPoint));
        float floorDistance = 0.0f, cubeDistance = 0.0f;
        const bool floor = IntersectRayAABB(ray, AABB(Vector3f(0.0f, -0.05f, 0.0f), Vector3f(4.0f, 0.05f, 4.0f)), floorDistance);
        // Both distances run along the same ray from the near plane, so they compare directly: the
        // cube hides the floor only where it is hit first. The cube's distance is read only after
        // a hit.
        if (!floor || (IntersectRayAABB(ray, m_CubeBox, cubeDistance) && cubeDistance < floorDistance))
            return false;
        point = ray.GetPoint(floorDistance);
        // Accepts the floor's top face alone. The box also has side faces, down to y = -0.1, whose
        // normals do not point up and for which the expected N·L would be wrong. The point may
        // have been written even when the result is false.
        return std::fabs(point.y) < 1e-3f;
    }
    // Whether the light reaches the floor point past the cube.
    bool Shadowed(const Vector3f& point, const Vector3f& towardsLight, float lightDistance) const
    {
        float distance = 0.0f;
        // The start is moved 0.001 along the ray so that it does not begin exactly on the floor,
        // where the cube's bottom face also lies. The direction must have unit length for the
        // distances to be in world units. Hits beyond the light do not count, since they cannot
        // block it.
        return IntersectRayAABB(Ray(point + towardsLight * 1e-3f, towardsLight), m_CubeBox, distance) && distance < lightDistance;
    }
    // The ray test's answer for every pixel: shadowed or the red a lit floor point has there;
    // edges (and everything but the floor) unjudged.
    struct Expected
    {
        // Both arrays are row-major, indexed y * 128 + x like the pixels read back. An entry of
        // litRed keeps its 0 where the pixel does not see the floor.
        std::vector<Expect> kind;
        std::vector<int> litRed;
    };
    // Works in two passes: the first asks the ray test about each pixel, the second judges a pixel
    // only if its whole neighbourhood agrees. The callables take a world-space floor point; one
    // says whether it is shadowed, the other gives the red it would have when lit. BuildScene must
    // have run, because the camera's matrices are used.
    template<class Shadowed, class LitRed>
    Expected ExpectedShadows(Shadowed shadowed, LitRed litRed) const
    {
        // Holds -1 for not floor, 0 for lit and 1 for shadowed.
        std::vector<int> raw(kShadowFrameSize * kShadowFrameSize, -1);
        Expected expected;
        expected.kind.assign(raw.size(), Expect::kUnjudged);
        expected.litRed.assign(raw.size(), 0);
        for (int y = 0; y < kShadowFrameSize; ++y)
            for (int x = 0; x < kShadowFrameSize; ++x)
            {
                Vector3f point;
                if (!FloorPointOf(x, y, point))
                    continue;
                raw[y * kShadowFrameSize + x] = shadowed(point) ? 1 : 0;
                expected.litRed[y * kShadowFrameSize + x] = litRed(point);
            }
        // Leaving out a border of two pixels, so that x and y run from 2 to 125, keeps the
        // neighbour lookups below inside the array.
        for (int y = kShadowEdgeMargin; y < kShadowFrameSize - kShadowEdgeMargin; ++y)
            for (int x = kShadowEdgeMargin; x < kShadowFrameSize - kShadowEdgeMargin; ++x)
            {
                const int centre = raw[y * kShadowFrameSize + x];
                // A centre of -1 is ruled out at once; otherwise a block lying wholly on the cube
                // or the background would count as uniform and be judged.
                bool uniform = centre >= 0;
                // Looks at the 5 × 5 block and stops at the first difference. Neighbours off the
                // floor hold -1 and differ too, so the cube's outline and the floor's border stay
                // unjudged along with the shadow's edge.
                for (int dy = -kShadowEdgeMargin; dy <= kShadowEdgeMargin && uniform; ++dy)
                    for (int dx = -kShadowEdgeMargin; dx <= kShadowEdgeMargin && uniform; ++dx)
                        uniform = raw[(y + dy) * kShadowFrameSize + x + dx] == centre;
                if (uniform)
                    expected.kind[y * kShadowFrameSize + x] = centre == 1 ? Expect::kShadowed : Expect::kLit;
            }
        return expected;
    }
    // The lit and shadowed members count the judged pixels of each kind, matching or not; wrong
    // counts the mismatches, and first describes the earliest of them.
    struct Mismatches
    {
        int lit = 0, shadowed = 0, wrong = 0;
        std::string first;
    };
    // Lit floor pixels carry the light's N·L (within 12 of 255), shadowed ones stay near black.
    static Mismatches Compare(const std::vector<uint8_t>& pixels, const Expected& expected)
    {
        Mismatches result;
        for (int i = 0; i < kShadowFrameSize * kShadowFrameSize; ++i)
        {
            if (expected.kind[i] == Expect::kUnjudged)
                continue;
            // Red is the first of the four bytes. One channel is enough because the light and the
            // floor's texture are both white.
            const int red = pixels[size_t(i) * 4];
            const bool shadowed = expected.kind[i] == Expect::kShadowed;
            (shadowed ? result.shadowed : result.lit)++;
            // With an expected red of 133, values from 121 to 145 pass; in shadow, 0 to 12 pass.
            if (shadowed ? red <= 12 : std::abs(red - expected.litRed[i]) <= 12)
                continue;
            // The text is built for the first mismatch alone. Index 300, for example, is reported
            // as pixel (44, 2), since 300 = 2 * 128 + 44.
            if (result.wrong++ == 0)
                result.first = "pixel (" + std::to_string(i % kShadowFrameSize) + ", " + std::to_string(i / kShadowFrameSize) + ") red " +
                               std::to_string(red) + (shadowed ? " where shadow was expected" : " where " + std::to_string(expected.litRed[i]) + " was expected");
        }
        return result;
    }
    // Every judged pixel as the ray test says, with enough of both kinds in view.
    static void ExpectMatch(const std::vector<uint8_t>& pixels, const Expected& expected)
    {
        // The two minimum counts keep the test from passing emptily: a view with nothing judged,
        // or with no shadow in it, would have no wrong pixels either.
        const Mismatches result = Compare(pixels, expected);
        EXPECT_GT(result.shadowed, 20) << "the view holds a stretch of shadow";
        EXPECT_GT(result.lit, 200) << "and of lit floor";
        EXPECT_EQ(result.wrong, 0) << result.first;
    }

    // Created with the fixture, before SetUp runs, and reset in TearDown. The GameObjects made
    // through it are not listed in m_Objects.
    std::unique_ptr<SceneBuilder> m_Scene = std::make_unique<SceneBuilder>();
    // Kept in creation order, which TearDown's reverse walk relies on.
    std::vector<Object*> m_Objects;
    // SetUp installs this by address, so TearDown has to clear that pointer before the fixture
    // goes away.
    ShadowedBuild m_Build;
    QualitySettings* m_Quality = nullptr;
    ScriptMapper* m_Mapper = nullptr;
    Camera* m_Camera = nullptr;
    RenderTexture* m_Target = nullptr;
    Orlen::Material* m_Material = nullptr;
    Mesh* m_Mesh = nullptr;
    // Centre and half extents, so the box spans y from 0 to 1 and x and z from -0.5 to 0.5.
    const AABB m_CubeBox{Vector3f(0.0f, 0.5f, 0.0f), Vector3f(0.5f, 0.5f, 0.5f)};
    bool m_SavedCascades = false;
};

// An aggregate, so a case written with two values, such as {4, kLightShadowsHard}, keeps the
// projection at 1.
struct DirectionalCase
{
    int cascades;
    int shadowType;
    int projection = 1; // 0 close fit, 1 stable fit
};

class DirectionalShadowsOnMesa : public ShadowsOnMesa, public testing::WithParamInterface<DirectionalCase>
{
};

TEST_P(DirectionalShadowsOnMesa, TheCubesShadowFallsWhereTheRayTestPutsIt)
{
    // The capability follows the case, so a test with one cascade runs with cascades unsupported
    // and one with 2 or 4 runs with them supported, whatever the device reports.
    gGraphicsCaps.supportsShadowCascades = GetParam().cascades > 1;
    m_Quality->GetCurrent().shadowCascades = GetParam().cascades;
    m_Quality->GetCurrent().shadowProjection = GetParam().projection;
    BuildScene();
    // Pitched 0.55 down and turned by 2.5, the light shines towards negative z, the camera's side.
    // The shadow thus falls on the floor in front of the cube, where the camera can see it.
    Light& sun = AddLight(kLightDirectional, Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.55f, 2.5f, 0.0f), GetParam().shadowType);
    // The light shines along its local z axis, so the direction towards it is the negated axis in
    // world space.
    const Vector3f towardsLight = -SceneBuilder::TransformOf(*sun.GetGameObjectPtr()).TransformDirection(Vector3f(0.0f, 0.0f, 1.0f));
    const std::vector<uint8_t> pixels = RenderFrame();
    // A directional light has no position, so its distance is a number far beyond the scene and a
    // hit on the cube counts however far along the ray. Lit floor has the same red everywhere: N·L
    // is sin(0.55), about 0.523, which gives int(133.8) = 133.
    ExpectMatch(pixels, ExpectedShadows([&](const Vector3f& point) { return Shadowed(point, towardsLight, 1e9f); },
                                        [&](const Vector3f&) { return int(255.0f * towardsLight.y + 0.5f); }));
    // What the collector read: the fade sphere's type, the light's strength, the cascades' matrices.
    int fadeCenterAndType = -1, lightShadowData = -1, world2Shadow = -1;
    ASSERT_TRUE(FindBuiltinVector("orlen_ShadowFadeCenterAndType", &fadeCenterAndType));
    ASSERT_TRUE(FindBuiltinVector("_LightShadowData", &lightShadowData));
    // The matrix one slot before this index is read below as the first cascade's, so the two must
    // stay next to each other in the built-in parameters.
    ASSERT_TRUE(FindBuiltinMatrix("orlen_World2Shadow1", &world2Shadow));
    const BuiltinParamBlock& builtins = m_Device->GetBuiltinParamValues();
    // The w component tells the two projections apart: 1 for stable fit, 0 for close fit.
    EXPECT_EQ(builtins.GetVector(fadeCenterAndType).w, GetParam().projection == 1 ? 1.0f : 0.0f);
    EXPECT_EQ(builtins.GetVector(lightShadowData).x, 0.0f) << "full strength";
    // Close fit leaves the cascades whose slice holds no receiver empty (they take the lowest valid
    // one's matrix); stable fit fits every one.
    const bool sameAsFirst = std::memcmp(builtins.GetMatrix(world2Shadow).m_Data, builtins.GetMatrix(world2Shadow - 1).m_Data, sizeof(Matrix4x4f)) == 0;
    // Nothing is asserted for close fit, where equal and different matrices can both be right. In
    // stable fit a single cascade must leave both matrices the same, while 2 or 4 must make them
    // differ.
    if (GetParam().projection == 1)
    {
        EXPECT_EQ(sameAsFirst, GetParam().cascades < 2) << "a second cascade has a tile of its own";
    }
}

INSTANTIATE_TEST_SUITE_P(CascadesAndFilters, DirectionalShadowsOnMesa,
                         testing::Values(DirectionalCase{1, kLightShadowsHard}, DirectionalCase{2, kLightShadowsHard},
                                         DirectionalCase{4, kLightShadowsHard}, DirectionalCase{1, kLightShadowsSoft},
                                         DirectionalCase{4, kLightShadowsSoft}, DirectionalCase{1, kLightShadowsHard, 0},
                                         DirectionalCase{4, kLightShadowsHard, 0}),
                         [](const testing::TestParamInfo<DirectionalCase>& info) {
                             // Test names must be unique within the suite, so all three fields go
                             // in: {4, kLightShadowsSoft} becomes 4CascadesSoftStableFit.
                             return std::to_string(info.param.cascades) + "Cascades" + (info.param.shadowType == kLightShadowsSoft ? "Soft" : "Hard") +
                                    (info.param.projection == 0 ? "CloseFit" : "StableFit");
                         });
} // namespace

// A local light above and behind the cube: its shadow map (a spot light's) or shadow cube (a point
// light's) darkens the floor in front of the cube in the additive pass.
class LocalShadowsOnMesa : public ShadowsOnMesa, public testing::WithParamInterface<int>
{
};

TEST_P(LocalShadowsOnMesa, TheCubesShadowFallsWhereTheRayTestPutsIt)
{
    BuildScene();
    const Vector3f position(-2.0f, 3.5f, 1.5f);
    const Vector3f towardsCube = Normalize(-position);
    // Aims the light at the origin, the middle of the cube's base. The unit direction is about
    // (0.465, -0.814, -0.349), giving a pitch of about 0.95 and a yaw of about 2.21 radians.
    AddLight(GetParam(), position, Vector3f(std::asin(-towardsCube.y), std::atan2(towardsCube.x, towardsCube.z), 0.0f), kLightShadowsHard);
    const std::vector<uint8_t> pixels = RenderFrame();
    // The direction to a local light differs from point to point, so it is worked out for each one
    // and the ray ends at the light. Lit red is 255 times height over distance, with no falloff: a
    // floor point 3.5 to the side of the light, which hangs 3.5 up, sees it at 45 degrees and
    // expects 180.
    ExpectMatch(pixels, ExpectedShadows(
                            [&](const Vector3f& point) { return Shadowed(point, Normalize(position - point), Magnitude(position - point)); },
                            [&](const Vector3f& point) { return int(255.0f * (position.y - point.y) / Magnitude(position - point) + 0.5f); }));
}

INSTANTIATE_TEST_SUITE_P(SpotAndPoint, LocalShadowsOnMesa, testing::Values(int(kLightSpot), int(kLightPoint)),
                         [](const testing::TestParamInfo<int>& info) { return info.param == kLightSpot ? "Spot" : "Point"; });

namespace
{
// Where a light's command buffer found itself: its event, the active render texture, the face.
struct LightEventSight
{
    int event;
    std::string target;
    // The expected lists below use -1 where the target is not a cube.
    int face;
    // Lets EXPECT_EQ compare whole vectors of sights, their order and number included.
    bool operator==(const LightEventSight&) const = default;
};
// Global because the plugin callback is a plain function that receives just the event number. It
// outlives a single test, so it is cleared before each recorded render.
std::vector<LightEventSight> s_LightEventSights;
// Runs while the command buffer is played back, so it reads the device's state at that moment. The
// target's name is copied, as the temporary texture may be gone by the time the test compares.
void RecordLightEvent(int event)
{
    const RenderTexture* active = RenderTexture::GetActive();
    s_LightEventSights.push_back({event, active != nullptr ? active->GetName() : std::string("(none)"), GetGfxDevice().GetActiveCubeFace()});
}
// Lets playback call this one function, recognised by its address. The tests install such a check
// just around the render and set it back to null afterwards.
bool OnlyTheRecorder(GfxPluginEventCallback callback) { return callback == &RecordLightEvent; }

class LightCommandBuffersOnMesa : public ShadowsOnMesa, public testing::WithParamInterface<int>
{
};

// Each of the light's four events takes a temporary texture and says where it runs.
TEST_P(LightCommandBuffersOnMesa, RunOnTheShadowTargetsAndGiveTheirTemporariesBackAfterTheRender)
{
    BuildScene();
    const Vector3f position(-2.0f, 3.5f, 1.5f);
    const Vector3f towardsCube = Normalize(-position);
    // The sun takes its usual angles; the other types use the position and aim of the local shadow
    // test.
    Light& light = GetParam() == kLightDirectional
                       ? AddLight(kLightDirectional, Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.55f, 2.5f, 0.0f), kLightShadowsHard)
                       : AddLight(GetParam(), position, Vector3f(std::asin(-towardsCube.y), std::atan2(towardsCube.x, towardsCube.z), 0.0f),
                                  kLightShadowsHard);
    std::vector<RenderingCommandBuffer*> buffers;
    for (int event = kLightEventBeforeShadowMap; event <= kLightEventAfterScreenspaceMask; ++event)
    {
        RenderingCommandBufferRecorder recorder;
        // The name differs for each event so that the buffers do not share a texture. No release
        // is recorded, so the pool check in RenderFrame tests that the render itself gives them
        // back.
        recorder.GetTemporaryTexture(FastPropertyName::Init(("_LightEvent" + std::to_string(event)).c_str()), 16, 16, 0, 0, 0, 0, 1);
        recorder.IssuePluginEvent(&RecordLightEvent, event);
        buffers.push_back(new RenderingCommandBuffer("Light events"));
        recorder.ApplyTo(*buffers.back());
        ASSERT_TRUE(light.GetCommandBuffers().AddCommandBuffer(event, buffers.back()));
    }
    SetCommandBufferPluginCallbackCheck(&OnlyTheRecorder);
    s_LightEventSights.clear();
    RenderFrame(); // every temporary texture, the buffers' too, is back in the pool
    SetCommandBufferPluginCallbackCheck(nullptr);
    // The light lets go of the buffers before the test releases the ones it created.
    light.GetCommandBuffers().RemoveAll();
    for (RenderingCommandBuffer* buffer : buffers)
        RenderingCommandBuffer::Release(buffer);

    // All four buffers are attached for each type, but only the sun has a screen-space mask, so
    // spot and point lights record just events 0 and 1. For a point light the first event runs on
    // cube face 0 and the second after the last face, 5.
    std::vector<LightEventSight> expected;
    if (GetParam() == kLightDirectional)
        expected = {{0, "Shadowmap", -1}, {1, "Shadowmap", -1}, {2, "Screenspace ShadowMap", -1}, {3, "Screenspace ShadowMap", -1}};
    else if (GetParam() == kLightPoint)
        expected = {{0, "Shadowmap", 0}, {1, "Shadowmap", 5}};
    else
        expected = {{0, "Shadowmap", -1}, {1, "Shadowmap", -1}};
    EXPECT_EQ(s_LightEventSights, expected);
}

std::vector<bool> s_ServesShadowsSights;
// The event number is ignored; the order of the entries tells the two calls apart.
void RecordServesShadows(int) { s_ServesShadowsSights.push_back(ShadowsServeDepthTexture()); }
bool OnlyTheShadowRecorder(GfxPluginEventCallback callback) { return callback == &RecordServesShadows; }

// The camera's depth texture is drawn for the sun's screen-space shadows: the flag says so while
// it is drawn, and only then.
TEST_F(ShadowsOnMesa, TheDepthTextureServesTheScreenSpaceShadowsWhileItIsDrawn)
{
    BuildScene();
    AddLight(kLightDirectional, Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.55f, 2.5f, 0.0f), kLightShadowsHard);
    RenderingCommandBufferRecorder recorder;
    recorder.IssuePluginEvent(&RecordServesShadows, 0);
    RenderingCommandBuffer* buffer = new RenderingCommandBuffer("Depth events");
    recorder.ApplyTo(*buffer);
    m_Camera->GetCommandBuffers().AddCommandBuffer(kCameraEventBeforeDepthTexture, buffer);
    // The same buffer is attached at two points, so one render leaves two entries: the first
    // before the depth texture is drawn, the second after everything.
    m_Camera->GetCommandBuffers().AddCommandBuffer(kCameraEventAfterEverything, buffer);
    SetCommandBufferPluginCallbackCheck(&OnlyTheShadowRecorder);
    s_ServesShadowsSights.clear();
    RenderFrame();
    SetCommandBufferPluginCallbackCheck(nullptr);
    m_Camera->GetCommandBuffers().RemoveAll();
    RenderingCommandBuffer::Release(buffer);
    // The extra parentheses keep the macro from splitting the initializer list at its comma.
    EXPECT_EQ(s_ServesShadowsSights, (std::vector<bool>{true, false}));
}

INSTANTIATE_TEST_SUITE_P(EveryLightType, LightCommandBuffersOnMesa, testing::Values(int(kLightDirectional), int(kLightSpot), int(kLightPoint)),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param == kLightDirectional ? "Directional" : info.param == kLightSpot ? "Spot" : "Point";
                         });
} // namespace

namespace
{
struct DeferredShadowCase
{
    // 2 is the pre-pass path and 3 the deferred one, as the test names below spell out.
    int path;
    int lightType;
};

// The same scene through the deferred paths: the objects take the deferred and pre-pass passes
// beside their own (whose shadow caster stays), and the sample data's lighting shaders draw the
// lights with their shadows: a directional light's collected into screen space from the
// deferred depth, a spot light's map and a point light's cube at each point rebuilt from that depth.
class DeferredShadowsOnMesa : public ShadowsOnMesa, public testing::WithParamInterface<DeferredShadowCase>
{
protected:
    // The base SetUp goes first: the code after it needs the dispatch table, m_Mapper and the
    // registered classes.
    void SetUp() override
    {
        ShadowsOnMesa::SetUp();
        m_Caps = gGraphicsCaps;
        // Both paths are tested, so both are declared available whatever the device reported.
        // TearDown restores the complete copy taken on the line before.
        gGraphicsCaps.hasPrePassRenderLoop = gGraphicsCaps.hasDeferredRenderLoop = true;
        auto* settings = Keep(static_cast<GraphicsSettings*>(CreateObjectOfClass(kClassGraphicsSettings, 0, kMemBaseObject, kCreateObjectDefault)));
        settings->m_LegacyDeferred.m_Shader = PPtr<Shader>(MakeShader(ReadBuiltinShaderFile("Internal-PrePassLighting.shader")));
        settings->m_Deferred.m_Shader = PPtr<Shader>(MakeShader(ReadBuiltinShaderFile("Internal-DeferredShading.shader")));
        settings->m_DeferredReflections.m_Shader = PPtr<Shader>(MakeShader(ReadBuiltinShaderFile("Internal-DeferredReflections.shader")));
        SetManagerInSlot(kGraphicsSettingsSlot, settings);
        m_Mapper->GetShaders().Assign({{MakeShader(ReadBuiltinShaderFile("Internal-PrePassCollectShadows.shader"))->GetInstanceID(),
                                        "Hidden/Internal-PrePassCollectShadows"},
                                       {MakeShader(ReadBuiltinShaderFile("BlitCopy.shader"))->GetInstanceID(), "Hidden/BlitCopy"}});
        // The default material is shared with code outside this fixture, while the shader given to
        // it here is destroyed with m_Objects. TearDown therefore has to give it another shader
        // first.
        Orlen::GetDefaultMaterial()->SetShader(MakeShader(ReadBuiltinShaderFile("Internal-Colored.shader")));
        // The spot light's volume: the pyramid from its apex to the square at depth 1.
        BuiltinResourceManager& builtins = GetBuiltinResourceManager();
        builtins.RegisterBuiltinResources();
        // Created under the instance ID the built-in resources hold for this name, so that a
        // lookup of that resource finds this mesh. It is not passed to Keep; TearDown unloads the
        // built-in resources instead.
        Mesh* pyramid = static_cast<Mesh*>(
            CreateObjectOfClass(kClassMesh, builtins.GetResourceInstanceID(kClassMesh, "pyramid.fbx"), kMemBaseObject, kCreateObjectDefault));
        const Vector3f corners[5] = {Vector3f(0, 0, 0), Vector3f(-1, -1, 1), Vector3f(1, -1, 1), Vector3f(1, 1, 1), Vector3f(-1, 1, 1)};
        const Vector3f normals[5] = {Vector3f(0, 0, -1), Vector3f(0, 0, 1), Vector3f(0, 0, 1), Vector3f(0, 0, 1), Vector3f(0, 0, 1)};
        // Six triangles: four sides that meet at the apex, corner 0, and two that close the square
        // formed by corners 1 to 4.
        const uint32_t triangles[18] = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1, 1, 3, 2, 1, 4, 3};
        pyramid->SetVertices(corners, 5);
        pyramid->SetNormals(normals, 5);
        pyramid->SetTriangles(triangles, 18, 0);
        // The point light's: the box around the unit sphere, faces wound outwards.
        for (const char* name : {"icosahedron.fbx", "icosphere.fbx"})
        {
            Mesh* box = static_cast<Mesh*>(
                CreateObjectOfClass(kClassMesh, builtins.GetResourceInstanceID(kClassMesh, name), kMemBaseObject, kCreateObjectDefault));
            FillLightVolumeBox(*box);
        }
    }
    // Everything that refers to this fixture's shaders and settings is detached first, because the
    // base TearDown then destroys them.
    void TearDown() override
    {
        ImageFilters::DestroyBlitCopyMaterial();
        SetManagerInSlot(kGraphicsSettingsSlot, nullptr);
        if (Shader* error = Shader::GetErrorShader())
            Orlen::GetDefaultMaterial()->SetShader(error);
        GetBuiltinResourceManager().UnloadAllResources();
        // Restores all capabilities at once; the base TearDown then writes back its own saved
        // cascade flag.
        gGraphicsCaps = m_Caps;
        ShadowsOnMesa::TearDown();
    }

    GraphicsCaps m_Caps;
};
} // namespace

TEST_P(DeferredShadowsOnMesa, TheCubesShadowFallsWhereTheRayTestPutsIt)
{
    BuildScene();
    // Read before the shader is switched and set again afterwards, so the white texture is in
    // place whatever the switch does to the material's properties.
    Texture* white = m_Material->GetTexture(FastPropertyName::Init("_MainTex"));
    m_Material->SetShader(MakeShader(WithDeferredObjectPasses(ReadSampleAppShaderFile("SampleLitTextured.shader"))));
    m_Material->SetTexture(FastPropertyName::Init("_MainTex"), white);
    m_Camera->SetRenderingPath(GetParam().path);
    if (GetParam().lightType == kLightDirectional)
    {
        Light& sun = AddLight(kLightDirectional, Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.55f, 2.5f, 0.0f), kLightShadowsHard);
        const Vector3f towardsLight = -SceneBuilder::TransformOf(*sun.GetGameObjectPtr()).TransformDirection(Vector3f(0.0f, 0.0f, 1.0f));
        const std::vector<uint8_t> pixels = RenderFrame();
        ExpectMatch(pixels, ExpectedShadows([&](const Vector3f& point) { return Shadowed(point, towardsLight, 1e9f); },
                                            [&](const Vector3f&) { return int(255.0f * towardsLight.y + 0.5f); }));
        return;
    }
    const Vector3f position(-2.0f, 3.5f, 1.5f);
    const Vector3f towardsCube = Normalize(-position);
    // Despite the variable's name, this is the point light in the kLightPoint cases.
    Light& spot = AddLight(GetParam().lightType, position, Vector3f(std::asin(-towardsCube.y), std::atan2(towardsCube.x, towardsCube.z), 0.0f), kLightShadowsHard);
    // Replaces AddLight's range of 12 and must match the 40 in the expected red below. The long
    // range keeps the falloff's argument small: at the origin it is 18.5 / 1600, about 0.012.
    spot.SetRange(40.0f);
    spot.AwakeAfterLoad(kAwakeCreatedFromCode);
    const std::vector<uint8_t> pixels = RenderFrame();
    ExpectMatch(pixels, ExpectedShadows(
                            [&](const Vector3f& point) { return Shadowed(point, Normalize(position - point), Magnitude(position - point)); },
                            [&](const Vector3f& point) {
                                // Unlike the forward test, the expected red includes distance
                                // falloff, looked up by squared distance over squared range.
                                const Vector3f offset = position - point;
                                return int(255.0f * offset.y / Magnitude(offset) * DeferredLightFalloff(SqrMagnitude(offset) / (40.0f * 40.0f)) + 0.5f);
                            }));
}

INSTANTIATE_TEST_SUITE_P(PathsAndLights, DeferredShadowsOnMesa,
                         testing::Values(DeferredShadowCase{2, kLightDirectional}, DeferredShadowCase{3, kLightDirectional},
                                         DeferredShadowCase{2, kLightSpot}, DeferredShadowCase{3, kLightSpot}, DeferredShadowCase{2, kLightPoint},
                                         DeferredShadowCase{3, kLightPoint}),
                         [](const testing::TestParamInfo<DeferredShadowCase>& info) {
                             // The path and the light type together make the name unique: {3,
                             // kLightSpot} becomes DeferredSpot.
                             const int type = info.param.lightType;
                             return std::string(info.param.path == 2 ? "PrePass" : "Deferred") +
                                    (type == kLightSpot ? "Spot" : type == kLightPoint ? "Point" : "Directional");
                         });

namespace
{
// Reads the camera's depth-normals texture while the camera renders (after the opaque objects).
class DepthNormalsReader final : public Renderable
{
public:
    // Both references are borrowed, so the camera and the device must outlive the reader.
    DepthNormalsReader(Camera& camera, GfxDeviceGLES& device) : m_Camera(camera), m_Device(device) {}
    void Render(const CullResults*, Pipeform::GlobalShaderState&) override
    {
        // If the camera has no such texture, width stays 0 and the test's check of the width fails
        // instead of reading an empty array.
        RenderTexture* texture = m_Camera.GetDepthNormalsTexture();
        if (texture == nullptr)
            return;
        // The camera is still in the middle of rendering, so the target active now is remembered
        // and made active again after the readback.
        RenderTexture* active = static_cast<RenderTexture*>(m_Device.GetActiveRenderTexture(0));
        RenderTexture::SetActive(texture);
        width = texture->GetDataWidth();
        pixels.resize(size_t(width) * size_t(texture->GetDataHeight()) * 4);
        m_Device.ReadPixelsRGBA32(0, 0, width, texture->GetDataHeight(), pixels.data());
        name = texture->GetName();
        RenderTexture::SetActive(active);
    }
    std::vector<uint8_t> pixels;
    int width = 0;
    std::string name;

private:
    Camera& m_Camera;
    GfxDeviceGLES& m_Device;
};
} // namespace

// The depth-normals texture of a camera that asks for it: at a floor pixel, the floor's view-space
// normal (stereographic in red and green) and its 0-1 view depth (blue + alpha / 255).
TEST_F(ShadowsOnMesa, TheDepthNormalsTextureHoldsTheFloorsViewNormalAndDepth)
{
    Shader* depthNormals = MakeShader(ReadBuiltinShaderFile("Camera-DepthNormalTexture.shader"));
    ASSERT_TRUE(depthNormals->IsSupported());
    m_Mapper->GetShaders().Assign({{depthNormals->GetInstanceID(), "Hidden/Camera-DepthNormalTexture"}});
    BuildScene();
    m_Camera->SetDepthTextureMode(2);
    DepthNormalsReader reader(*m_Camera, *m_Device);
    GetCameraRegistryPtr()->AddCustomRenderer(&reader, 3000);
    RenderFrame();
    // The reader is a local variable, so it is taken out of the registry before the test can
    // return.
    GetCameraRegistryPtr()->RemoveCustomRenderer(&reader);
    ASSERT_EQ(reader.width, kShadowFrameSize);
    EXPECT_EQ(reader.name, "Camera DepthNormalsTexture");

    // Column 64, row 25 counted from the bottom: floor in front of the cube, as the assertion
    // below confirms.
    const int x = kShadowFrameSize / 2, y = kShadowFrameSize / 5;
    Vector3f point;
    ASSERT_TRUE(FloorPointOf(x, y, point));
    const Matrix4x4f& view = m_Camera->GetWorldToCameraMatrix();
    // Transformed as a direction, without the camera's translation. With the camera pitched 39.8
    // degrees the result is about (0, 0.768, 0.640).
    const Vector3f normal = Normalize(view.MultiplyVector3(Vector3f(0.0f, 1.0f, 0.0f)));
    // The camera looks down negative z in view space, hence the minus sign; dividing by the far
    // plane brings the depth into 0 to 1.
    const float depth = -view.MultiplyPoint3(point).z / m_Camera->GetFarClipPlane();
    const uint8_t* pixel = &reader.pixels[(size_t(y) * kShadowFrameSize + x) * 4];
    // The normal's x and y are divided by (z + 1) * 1.7777 and moved from -1..1 to 0..1. Here x =
    // 0 gives 0.5, and y = 0.768 gives about 0.63, a green byte near 161.
    EXPECT_NEAR(pixel[0] / 255.0f, normal.x / ((normal.z + 1.0f) * 1.7777f) * 0.5f + 0.5f, 2.0f / 255.0f);
    EXPECT_NEAR(pixel[1] / 255.0f, normal.y / ((normal.z + 1.0f) * 1.7777f) * 0.5f + 0.5f, 2.0f / 255.0f);
    // Blue holds the coarse part and alpha adds steps 255 times finer: bytes 66 and 99 decode to
    // 66 / 255 + 99 / 65025, about 0.2603.
    EXPECT_NEAR(pixel[2] / 255.0f + pixel[3] / (255.0f * 255.0f), depth, 2.0f / 255.0f);
    // The clear where nothing was drawn: the normal facing the camera, the far plane.
    const uint8_t* sky = &reader.pixels[(size_t(kShadowFrameSize - 2) * kShadowFrameSize + 1) * 4];
    // This is pixel (1, 126), near the top left corner. A normal of (0, 0, 1) encodes its x as
    // 0.5, or 127.5 in bytes, which is why 128 is allowed to be off by one.
    EXPECT_NEAR(sky[0], 128, 1);
    EXPECT_NEAR(sky[2], 255, 1);
}
