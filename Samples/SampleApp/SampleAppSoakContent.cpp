/*
 * Makes a further scene and a loadable cube as live objects, sorts them into three object sets
 * (scene, its shared assets, resources) and writes each set to its own file. Make has to succeed
 * first, as the other steps use the cube and the local IDs it leaves behind. AddTo and AddTargets
 * then tell the global managers where the resource is, and Write stores the files. File and local
 * IDs tie the sets together, so the order in which objects are added matters.
 */
#include "Samples/SampleApp/SampleAppSoakContent.h"
#include "Runtime/Files/Scenes/PreloadData.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Samples/SampleApp/SampleAppSceneWriter.h"
#include "Samples/SampleApp/SampleAssets.h"
#include "Samples/SampleApp/SampleSceneObjects.h"

namespace SampleAppSoakContent
{
namespace
{
constexpr const char* kSceneFile = "level1";
constexpr const char* kSceneAssetsFile = "sharedassets2.assets";

// A cube of its own assets (the lit textured shader, the checker, a material, the cube mesh), each
// stored in `assets` from `localID` on; null when an asset could not be made.
GameObject* MakeCube(WriterObjects& objects, ObjectSetWriter& assets, int64_t& localID, std::vector<Object*>& stored)
{
    Shader* shader = objects.Keep(MakeSampleShader("SampleLitTextured.shader"));
    Texture2D* texture = objects.Keep(MakeSampleCheckerTexture());
    Mesh* mesh = objects.Keep(MakeSampleCubeMesh());
    if (shader == nullptr || texture == nullptr || mesh == nullptr)
        return nullptr;
    Orlen::Material* material = objects.Keep(Orlen::Material::CreateMaterial(shader, 0));
    material->SetName("Soak Checker");
    material->SetTexture(FastPropertyName::Init("_MainTex"), texture);
    material->SetColor(FastPropertyName::Init("_Color"), ColorRGBAf{1, 1, 1, 1});
    // The IDs run on in this order: started at 1, the shader gets 1, the texture 2, the mesh 3 and
    // the material 4, and `localID` is left at 5 for the caller's next object. The cube itself is
    // not added here, since its place differs between the scene and the resource.
    for (Object* asset : std::initializer_list<Object*>{shader, texture, mesh, material})
    {
        assets.Add(localID++, *asset);
        stored.push_back(asset);
    }
    return MakeSampleCube(*mesh, *material);
}
} // namespace

bool Writer::Make(WriterObjects& objects, const SampleAppWriting::AppUI& ui, int64_t fontLocalID)
{
    // The scene: its assets in the shared-assets file after its preload data, which lists them.
    auto* preload = static_cast<PreloadData*>(objects.New(PreloadData::kClassID));
    m_SceneAssets.Add(PreloadData::kLocalIDInSharedAssets, *preload);
    const int64_t firstAssetID = PreloadData::kLocalIDInSharedAssets + 1;
    int64_t assetID = firstAssetID;
    std::vector<Object*> sceneAssets;
    GameObject* cube = MakeCube(objects, m_SceneAssets, assetID, sceneAssets);
    if (cube == nullptr)
        return false;
    for (size_t i = 0; i < sceneAssets.size(); ++i)
    {
        preload->m_Assets.push_back(PPtr<Object>(sceneAssets[i]));
        // MakeCube numbered the assets one by one from firstAssetID and listed them in that order,
        // so index i gives the local ID. File 1 is the first external that Write names for the
        // scene.
        m_Scene.AddTarget(sceneAssets[i]->GetInstanceID(), 1, firstAssetID + int64_t(i));
    }
    // Inactive until written, so that no script of it wakes in the writer.
    m_Builder = std::make_unique<SampleAppWriting::SceneBuilder>(objects, m_Scene, m_SceneLocalID);
    SampleAppWriting::SceneBuilder& scene = *m_Builder;
    GameObject& root = scene.Make(kSceneRoot, {"Transform"});
    root.GetTransformComponent()->SetLocalPosition(Vector3f(0.0f, 0.0f, kSceneDistance));
    scene.Adopt(*cube, &root);
    scene.Script(*cube, SampleAppWriting::kAppAssembly, "", "TouchOrbit");
    scene.Adopt(*MakeSampleLight(SampleScene::kFirstScene), &root);
    SampleAppWriting::AppSceneWriter app(scene, ui);
    GameObject& canvas = app.Canvas(kSceneCanvas, 1);
    // A missing label only marks the scene as failed; the outcome is read once, after everything
    // has been added.
    if (MonoBehaviour* label = app.Text(canvas, "Soak Label", "Soak", 40, {1, 1, 1, 1}))
        SampleAppWriting::Place(label->GetGameObject(), 0.5f, 0.5f, 0.0f, 160.0f, 400.0f, 60.0f);
    else
        scene.Fail();
    // File 2 is the second external in Write's list, the built-in resources, where the font lies.
    m_Scene.AddTarget(ui.font->GetInstanceID(), 2, fontLocalID);
    scene.AddAll();
    SampleAppWriting::AddSceneSettings(m_Scene, m_SceneLocalID, objects);
    if (scene.Failed())
        return false;

    // The resource: its assets, then the cube's components and the cube.
    int64_t resourceID = 1;
    // MakeCube needs a list to fill, but only the scene's assets go into a preload list.
    std::vector<Object*> resourceAssets;
    m_Resource = MakeCube(objects, m_Resources, resourceID, resourceAssets);
    if (m_Resource == nullptr)
        return false;
    objects.KeepGameObject(m_Resource);
    AddSampleGameObject(m_Resources, resourceID, *m_Resource);
    // The cube is added after its components, so it holds the last ID given out. With three
    // components, for example, the assets take 1 to 4, the components 5 to 7 and the cube 8, while
    // resourceID ends at 9.
    m_ResourceLocalID = resourceID - 1;
    return true;
}

void Writer::AddTo(SampleBundleOptions& managerOptions) const
{
    managerOptions.moreScenePaths.push_back(kScenePath);
    managerOptions.resources.push_back({kResourcePath, m_Resource});
}

void Writer::AddTargets(ObjectSetWriter& mainData, int32_t fileID) const
{
    // Dereferences the cube, so it may run only after a successful Make.
    mainData.AddTarget(m_Resource->GetInstanceID(), fileID, m_ResourceLocalID);
}

bool Writer::Write(const SampleFileSet& files) const
{
    // The order of the externals is their file ID, counted from 1; swapping them would break the
    // targets set in Make. The first failing write stops the rest, and files written before it
    // stay.
    return files.Write(m_Scene, kSceneFile, {kSceneAssetsFile, kBuiltinResourcesExternal}) &&
           files.Write(m_SceneAssets, kSceneAssetsFile) &&
           files.Write(m_Resources, kResourcesFile);
}

Writer::~Writer()
{
    // There is no builder when Make was not called or gave up before creating it.
    if (m_Builder != nullptr)
        m_Builder->RestoreFlags();
}
} // namespace SampleAppSoakContent
