/*
 * Draws real materials and meshes through the GI meta pass, the skybox capture and the realtime GI
 * manager, then reads the pixels back on the CPU. The fixture brings up the device, the worker and
 * temporary-texture pools and the class dispatch table, and its helpers build a material, put it
 * on a quad and wrap the quad's renderer in draw entries. Engine objects made through Keep are
 * destroyed in TearDown, after the scene that uses them. The last test writes precomputed GI data
 * to disk, registers it in the lightmap settings and steps the manager until a lit atlas is
 * uploaded.
 */
#include <gtest/gtest.h>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Jobs/JobQueue.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/ComponentRules.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/GI/EnlightenRuntimeManager.h"
#include "Runtime/GI/GIInputs.h"
#include "Runtime/GI/Tests/GIDataFileTestSupport.h"
#include "Runtime/Core/Foundation/Math/Quaternion.h"
#include "Runtime/Graphics/Textures/SharedTextureData.h"
#include "Runtime/Lighting/ActiveLightList.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Testing/FileSystem/FileTestSupport.h"
#include "Tools/ContentBuilder/GIScenePrecompute.h"
#include "Runtime/GI/GIMetaPass.h"
#include "Runtime/GfxDevice/opengles/Tests/DrawGLESTestContext.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/VertexFormat.h"
#include "Runtime/Graphics/Renderers/Meshes/MeshFilter.h"
#include "Runtime/Graphics/Renderers/Meshes/MeshRenderer.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/TempTexturePool.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Core/Pipeform/ColorSpaceConversion.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Shaders/Core/Pipeform/PipeformParser.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/ObjectModel/SceneBuilder.h"

namespace
{
// SetUp passes this array with a hand-written count of 1, so a new entry needs that count raised
// too.
const char* const kGIAcceptedFragments[] = {"gles"};

std::string ReadGIShaderFile(const char* file)
{
    // A file that cannot be opened gives an empty string and no error here; MakeMaterial's support
    // check, which prints the file name, is where a wrong name should be looked for.
    std::ifstream stream(std::string(ORLEN_BUILTIN_SHADER_DIR) + "/" + file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

void RegisterGIRenderingHandlers()
{
    Light::InitializeClass();
    Renderer::InitializeClass();
    MeshFilter::InitializeClass();
    MeshRenderer::InitializeClass();
}

// The device on Mesa with the temporary-texture pool, and quads in the default surface whose
// second UV set spans the lower-left quarter of lightmap space.
class GIRenderingOnMesa : public GLESDrawTest
{
protected:
    // The device comes first because the rest is built on top of it. Vertex declarations are
    // forgotten here and again in TearDown, so none cached under one test's device is reused under
    // another's. The global keywords are reset last, so a keyword left on by an earlier test
    // cannot change the shader variant drawn.
    void SetUp() override
    {
        StartDrawing(3, 16);
        GetMeshVertexFormatManager().ForgetVertexDeclarations();
        Pipeform::SetAcceptedGLESProgramFragments(kGIAcceptedFragments, 1);
        CreateWorkerPool();
        CreateTempTexturePool();
        SceneTestEnvironment::BuildDispatchTable({}, &RegisterGIRenderingHandlers);
        Pipeform::GetGlobalShaderState().keywords.Reset();
    }
    // Runs roughly in the reverse of SetUp. The active target is cleared before textures go, and
    // the scene goes before the kept objects because its renderers and filters refer to the kept
    // materials and mesh. The settings leave their manager slot before they are destroyed, so the
    // slot does not hold a dead pointer. Kept objects then die newest first, which takes a
    // material before the shader it was created from.
    void TearDown() override
    {
        RenderTexture::SetActive(nullptr);
        m_Scene.reset();
        Shader::FinalizePendingShaders();
        if (m_RenderSettings != nullptr)
            SetManagerInSlot(kRenderSettingsSlot, nullptr);
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DestroyObject(*it);
        m_Objects.clear();
        GetTempTexturePool()->ReleaseAll();
        DestroyTempTexturePool();
        SceneTestEnvironment::DestroyDispatchTable();
        DestroyWorkerPool();
        GetMeshVertexFormatManager().ForgetVertexDeclarations();
        Pipeform::SetAcceptedGLESProgramFragments(nullptr, 0);
        GLESDrawTest::TearDown();
    }
    // Hands destruction of the object to TearDown and returns the same pointer, so a creation call
    // can be wrapped in place. Callers must not destroy the object themselves.
    template<class T>
    T* Keep(T* object)
    {
        m_Objects.push_back(object);
        return object;
    }
    Orlen::Material* MakeMaterial(const char* shaderFile, const ColorRGBAf& colour, const ColorRGBAf& emission, uint32_t lightmapFlags)
    {
        Shader* shader = Keep(static_cast<Shader*>(CreateObjectOfClass(Shader::kClassID, 0, kMemShader, kCreateObjectDefault)));
        shader->SetTextAndParse(ReadGIShaderFile(shaderFile));
        // An EXPECT and not an ASSERT, since a fatal assertion returns without a value and cannot
        // be used in a function that returns one.
        EXPECT_TRUE(shader->IsSupported()) << shaderFile;
        Orlen::Material* material = Keep(Orlen::Material::CreateMaterial(shader, 0));
        material->SetColor(FastPropertyName::Init("_Color"), colour);
        material->SetColor(FastPropertyName::Init("_EmissionColor"), emission);
        // A 1 × 1 white main texture keeps the result down to the colours passed in, so the tests
        // can derive expected pixels from those alone.
        Texture2D* white = Keep(CreateTexture2DObject(kAwakeCreatedFromCode, kMemTexture));
        white->InitTexture(1, 1, kTextureFormatRGBA32, 0, 1, 1, 0);
        white->SetPixel(0, 0, 0, ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
        white->Apply(false, false);
        material->SetTexture(FastPropertyName::Init("_MainTex"), white);
        material->m_LightmapFlags = lightmapFlags;
        return material;
    }
    // A quad whose lightmap UVs cover [0, 0.5] × [0, 0.5].
    MeshRenderer& AddQuad(Orlen::Material& material)
    {
        // The mesh is built on the first call and shared by later quads, which differ only in
        // their material. The second UV set ends at 0.5, so in an 8 × 8 image the quad covers
        // texels 0 to 3 on both axes: the centre of texel 3 lies at 3.5 / 8 = 0.4375, that of
        // texel 4 at 0.5625.
        if (m_Quad == nullptr)
        {
            m_Quad = Keep(static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault)));
            const Vector3f positions[4] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
            const Vector2f uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            const Vector2f lightmap[4] = {{0, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 0.5f}};
            const uint32_t triangles[6] = {0, 1, 2, 0, 2, 3};
            m_Quad->SetVertices(positions, 4);
            m_Quad->SetUVs(0, uvs, 4);
            m_Quad->SetUVs(1, lightmap, 4);
            m_Quad->SetTriangles(triangles, 6, 0);
        }
        GameObject& object = m_Scene->Create("Quad");
        LabelledString error;
        static_cast<MeshFilter*>(AddComponentWithRequirements(object, kClassMeshFilter, nullptr, &error))->SetSharedMesh(PPtr<Mesh>(m_Quad));
        auto* renderer = static_cast<MeshRenderer*>(AddComponentWithRequirements(object, kClassMeshRenderer, nullptr, &error));
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(PPtr<Orlen::Material>(&material), 0);
        // Activated last, when the mesh and the material are already in place.
        SceneBuilder::Activate(object);
        return *renderer;
    }
    static std::vector<MetaDrawEntry> EntriesOf(std::initializer_list<const MeshRenderer*> renderers)
    {
        std::vector<MetaDrawEntry> entries;
        for (const MeshRenderer* renderer : renderers)
        {
            MetaDrawEntry entry;
            // An entry names its renderer by instance ID, not by pointer, so the renderer has to
            // be alive still when the entries are drawn.
            entry.renderer = renderer->GetInstanceID();
            entries.push_back(entry);
        }
        return entries;
    }
    static const uint8_t* TexelAt(const std::vector<uint8_t>& image, int width, int x, int y) { return &image[(size_t(y) * size_t(width) + size_t(x)) * 4]; }

    // Created with the fixture, before SetUp runs. TearDown resets it explicitly because the
    // member's own destructor would run only after the pools and the dispatch table are gone.
    std::unique_ptr<SceneBuilder> m_Scene = std::make_unique<SceneBuilder>();
    std::vector<Object*> m_Objects;
    Mesh* m_Quad = nullptr;
    RenderSettings* m_RenderSettings = nullptr;
};
} // namespace

TEST_F(GIRenderingOnMesa, TheMetaPassLaysTheSurfaceOutInLightmapSpace)
{
    Orlen::Material& red = *MakeMaterial("Standard.shader", ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f), ColorRGBAf(0.0f, 0.5f, 0.0f, 1.0f), 1);
    EXPECT_EQ(FindMetaPass(&red), 1);
    const MeshRenderer& quad = AddQuad(red);
    std::vector<uint8_t> albedo;
    ASSERT_TRUE(RenderMetaPassImage(kMetaAlbedo, 8, 8, EntriesOf({&quad}), kMetaOutputAlbedo, albedo));
    ASSERT_EQ(albedo.size(), 8u * 8u * 4u);
    // Red (gamma: squared, unchanged for 1) clamped to the most the kit takes, inside the quarter.
    const uint8_t* inside = TexelAt(albedo, 8, 1, 1);
    // 0.97 × 255 is about 247, so a full 255 would fail: the tolerance of 2 is small enough to
    // show the clamp.
    EXPECT_NEAR(inside[0], 0.97f * 255.0f, 2.0f);
    EXPECT_EQ(inside[1], 0);
    EXPECT_EQ(inside[3], 255);
    const uint8_t* outside = TexelAt(albedo, 8, 6, 6);
    EXPECT_EQ(outside[3], 0) << "nothing drawn outside the quad's charts";

    // Emission of a realtime-emissive material.
    std::vector<uint8_t> emission;
    ASSERT_TRUE(RenderMetaPassImage(kMetaEmission, 8, 8, EntriesOf({&quad}), kMetaRealtimeEmission, emission));
    // 0.5 × 255 rounds to 128. Squared like the albedo it would be about 64, so the check also
    // shows that emission is written without that conversion.
    EXPECT_NEAR(TexelAt(emission, 8, 1, 1)[1], 128, 2);
    EXPECT_EQ(RenderTexture::GetActive(), nullptr) << "the back buffer is the target again";
}

TEST_F(GIRenderingOnMesa, EmissionIsDrawnForTheMaterialsTheFlagsAsk)
{
    // The rows differ in one thing at a time. Flags of 1 draw when realtime emission is asked for,
    // while 2 needs the baked bit in the control flags as well. Adding 4 to either (5 and 6) stops
    // the drawing, even when both kinds are asked for.
    const struct
    {
        uint32_t lightmapFlags;
        uint32_t controlFlags;
        bool drawn;
    } cases[] = {{1, kMetaRealtimeEmission, true}, {5, kMetaRealtimeEmission, false}, {2, kMetaRealtimeEmission, false},
                 {2, kMetaRealtimeEmission | kMetaBakedEmission, true}, {6, kMetaRealtimeEmission | kMetaBakedEmission, false}};
    for (const auto& c : cases)
    {
        Orlen::Material& glowing = *MakeMaterial("Standard.shader", ColorRGBAf(1, 1, 1, 1), ColorRGBAf(0.0f, 0.0f, 1.0f, 1.0f), c.lightmapFlags);
        const MeshRenderer& quad = AddQuad(glowing);
        std::vector<uint8_t> emission;
        ASSERT_TRUE(RenderMetaPassImage(kMetaEmission, 8, 8, EntriesOf({&quad}), c.controlFlags, emission));
        EXPECT_EQ(TexelAt(emission, 8, 1, 1)[2] > 200, c.drawn) << "flags " << c.lightmapFlags << " control " << c.controlFlags;
        // A new scene drops this round's quad, so the quad reference must not be used past this
        // line. The material and the shared mesh stay alive in the kept list until TearDown.
        m_Scene = std::make_unique<SceneBuilder>();
    }
}

TEST_F(GIRenderingOnMesa, AlbedoIsRenderedTwiceAsLargeAndHalved)
{
    Orlen::Material& grey = *MakeMaterial("Standard.shader", ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f), ColorRGBAf(0, 0, 0, 1), 1);
    const MeshRenderer& quad = AddQuad(grey);
    // The sizes passed below are those of the large image; shifted right by 1 they give the 4 × 4
    // result this buffer holds.
    std::vector<uint8_t> destination(4u * 4u * 4u, 0xEE);
    ASSERT_TRUE(RenderGIAlbedo(8, 8, EntriesOf({&quad}), destination.data(), 1, 1, kMetaOutputAlbedo, true, nullptr));
    // The quad covered the lower-left 4 × 4 of the 8 × 8 image: 2 × 2 of the result.
    EXPECT_NEAR(destination[0], 0.25f * 255.0f, 3.0f) << "0.5 in gamma space is 0.25 linear";
    EXPECT_EQ(destination[3], 255);
    // The dilation grew the chart by one texel of the large image: half a texel of the result.
    EXPECT_GT(TexelAt(destination, 4, 2, 0)[3], 0);
    EXPECT_EQ(TexelAt(destination, 4, 3, 3)[3], 0);
}

TEST_F(GIRenderingOnMesa, TheSkyboxIsCapturedIntoSixFaces)
{
    // Storing the pointer in the member is what makes TearDown clear the manager slot.
    m_RenderSettings = Keep(static_cast<RenderSettings*>(CreateObjectOfClass(kClassRenderSettings, 0, kMemBaseObject, kCreateObjectDefault)));
    m_RenderSettings->Reset();
    SetManagerInSlot(kRenderSettingsSlot, m_RenderSettings);
    // A one-colour sky: the Unlit/Color shader over the skybox sphere.
    Orlen::Material& sky = *MakeMaterial("Unlit-Color.shader", ColorRGBAf(0.5f, 0.25f, 1.0f, 1.0f), ColorRGBAf(0, 0, 0, 1), 0);
    m_RenderSettings->m_SkyboxMaterial = PPtr<Orlen::Material>(&sky);
    m_RenderSettings->m_AmbientMode = kAmbientModeSkybox;
    m_RenderSettings->m_AmbientIntensity = 1.0f;
    constexpr int n = 8;
    // Six faces of n × n texels with four floats each. The fill of -1 is no colour the sky can
    // produce, so a face that was skipped is noticed.
    std::vector<float> buffer(size_t(6) * n * n * 4, -1.0f);
    ASSERT_TRUE(CaptureEnvironment(n, buffer.data()));
    for (int face = 0; face < 6; ++face)
    {
        // Faces lie one after another. With n = 8 the centre is texel 4 × 8 + 4 = 36 of its face,
        // so face 1 starts reading at float (64 + 36) × 4 = 400.
        const float* centre = &buffer[(size_t(face) * n * n + size_t(n / 2) * n + n / 2) * 4];
        EXPECT_NEAR(centre[0], GammaToLinearComponent(0.5f), 0.01f) << "face " << face;
        EXPECT_NEAR(centre[1], GammaToLinearComponent(0.25f), 0.01f) << "face " << face;
        EXPECT_NEAR(centre[2], 1.0f, 0.01f) << "face " << face;
        EXPECT_EQ(centre[3], 1.0f);
    }
    EXPECT_EQ(RenderTexture::GetActive(), nullptr) << "the render state is back";
    // Counted before TearDown calls ReleaseAll, which would hide a temporary target that the
    // capture had failed to give back.
    EXPECT_EQ(GetTempTexturePool()->GetTakenCount(), 0u);
}


namespace
{
// The room of the realtime-GI tests: four quads of 3 × 3 points, the floor facing up.
GISceneDescription MesaRoom()
{
    GISceneDescription room = MakeGISceneRoom({0.6f, 0.5f, 0.7f, 0.4f}, 0.0f, 3);
    // Must equal the guid that the test below stores as the system's inputSystemHash. The files on
    // disk are named by the other hash, the one stored as radiositySystemHash.
    room.systemGuid = Geo::GeoGuid{0x3333, 0x4444};
    return room;
}
} // namespace

// The whole frame step on Mesa through the engine's own manager: the system refreshed with the
// albedo its renderer's Meta pass draws, lit by one directional light, its atlas uploaded.
TEST_F(GIRenderingOnMesa, RealtimeGIFramesOnTheDevice)
{
    const Hash128 guid(0x3333, 0x4444), hash(0x5555, 0x6666);
    TemporaryFolder folder;
    const std::string data = folder.Join("GI/Room");
    const GIScenePrecompute precompute = PrecomputeGIScene(MesaRoom());
    for (const GISceneFile& file : MakeGISceneFiles(precompute))
    {
        // The probe set's file is left out, as the mapping built below registers a system and an
        // atlas but no probe set.
        const std::string kind = file.kind;
        if (kind == "rpc")
            continue;
        WriteGIDataFile(data, hash, GetGIFileExtensionOfKind(kind), file.bytes);
    }
    auto* settings = Keep(static_cast<LightmapSettings*>(CreateObjectOfClass(kClassLightmapSettings, 0, kMemBaseObject, kCreateObjectDefault)));
    settings->Reset();
    SetManagerInSlot(kLightmapSettingsSlot, settings);
    // Has to come before the sun is created, and its cleanup at the end after the scene holding
    // the sun is gone.
    InitializeActiveLightList();
    Orlen::Material& white = *MakeMaterial("Standard.shader", ColorRGBAf(1, 1, 1, 1), ColorRGBAf(0, 0, 0, 1), 1);
    const MeshRenderer& quad = AddQuad(white);
    EnlightenSceneMapping& mapping = settings->GetEnlightenSceneMapping();
    EnlightenRendererInformation renderer;
    renderer.renderer = quad.GetInstanceID();
    mapping.GetRenderers().push_back(renderer);
    EnlightenSystemInformation system;
    system.rendererSize = 1;
    system.inputSystemHash = guid;
    system.radiositySystemHash = hash;
    mapping.GetSystems().push_back(system);
    EnlightenSystemAtlasInformation atlas;
    atlas.atlasSize = 16;
    atlas.atlasHash = Hash128(1, 1);
    mapping.GetSystemAtlases().push_back(atlas);

    GameObject& sunObject = m_Scene->Create("Sun");
    // 1.5707964 is half of pi: a quarter turn about X takes the +Z axis to -Y, straight down onto
    // the floor, which faces up.
    SceneBuilder::TransformOf(sunObject).SetRotation(AxisAngleToQuaternion(Vector3f(1, 0, 0), 1.5707964f));
    LabelledString error;
    auto* sun = static_cast<Light*>(AddComponentWithRequirements(sunObject, kClassLight, nullptr, &error));
    sun->SetType(kLightDirectional);
    SceneBuilder::Activate(sunObject);
    sun->AwakeAfterLoad(kAwakeCreatedFromCode);

    EnlightenRuntimeManager& manager = *GetEnlightenRuntimeManager();
    // Applied once the files are written and the mapping is complete, since this call hands the
    // manager the folder to load them from.
    manager.ApplySceneMapping(data);
    // Flushing after each Update lets the queued solver work finish before the next frame, so the
    // result does not hang on thread timing. The checks look at the state after the fourth frame
    // and do not fix which frame loads, refreshes or uploads.
    for (int i = 0; i < 4; ++i)
    {
        manager.Update();
        manager.GetUpdateManager()->Flush();
    }
    // The refresh rendered the quad's white (clamped to the kit's most) into the albedo image.
    RadiosityData* record = manager.GetDataStore().GetSystemData(hash);
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->albedoTexels, nullptr);
    EXPECT_GT(record->albedoTexels[0], 200);
    EXPECT_EQ(manager.GetAlbedoVersion() > 0, true);
    // The atlas holds lit texels, uploaded.
    Texture2D* output = manager.GetSystemTexture(hash, 0);
    ASSERT_NE(output, nullptr);
    const uint8_t* texels = output->GetTextureData()->GetData();
    int lit = 0;
    // Scans the start of the atlas's first row, as many texels as the system is wide: four quads
    // of 3 points make 12, which fits the atlas size of 16. One texel with a fourth byte above
    // zero is enough.
    for (int i = 0; i < precompute.system.outputWidth; ++i)
        lit += texels[size_t(i) * 4 + 3] > 0 ? 1 : 0;
    EXPECT_GT(lit, 0);
    EXPECT_TRUE(output->IsUploaded());

    // The emptied mapping is applied and stepped once more so that the manager lets go of the
    // system while the device and the worker pool still exist. TearDown clears only the render
    // settings slot, so the lightmap settings must leave theirs here, before they are destroyed.
    // TearDown's own scene reset then finds an empty pointer.
    mapping.GetSystems().clear();
    mapping.GetSystemAtlases().clear();
    mapping.GetRenderers().clear();
    manager.ApplySceneMapping(std::string());
    manager.Update();
    manager.GetUpdateManager()->Flush();
    SetManagerInSlot(kLightmapSettingsSlot, nullptr);
    m_Scene.reset();
    CleanupActiveLightList();
}
