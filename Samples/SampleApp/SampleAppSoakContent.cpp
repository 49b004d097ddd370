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
    for (Object* asset : std::initializer_list<Object*>{shader, texture, mesh, material})
    {
        assets.Add(localID++, *asset);
        stored.push_back(asset);
    }
    return MakeSampleCube(*mesh, *material);
}
} // namespace

bool Writer::Make(WriterObjects& objects)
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
        m_Scene.AddTarget(sceneAssets[i]->GetInstanceID(), 1, firstAssetID + int64_t(i));
    }
    int64_t localID = 1;
    SampleAppWriting::SceneBuilder scene(objects, m_Scene, localID);
    // Made active, as the scene stores them: nothing of it runs a script in the writer.
    GameObject& root = scene.Adopt(*CreateGameObject(kSceneRoot, "Transform", nullptr), nullptr);
    root.GetTransformComponent()->SetLocalPosition(Vector3f(0.0f, 0.0f, kSceneDistance));
    scene.Adopt(*cube, &root);
    scene.Adopt(*MakeSampleLight(SampleScene::kFirstScene), &root);
    scene.AddAll();
    SampleAppWriting::AddSceneSettings(m_Scene, localID, objects);

    // The resource: its assets, then the cube's components and the cube.
    int64_t resourceID = 1;
    std::vector<Object*> resourceAssets;
    m_Resource = MakeCube(objects, m_Resources, resourceID, resourceAssets);
    if (m_Resource == nullptr)
        return false;
    objects.KeepGameObject(m_Resource);
    AddSampleGameObject(m_Resources, resourceID, *m_Resource);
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
    mainData.AddTarget(m_Resource->GetInstanceID(), fileID, m_ResourceLocalID);
}

bool Writer::Write(const SampleFileSet& files) const
{
    return files.Write(m_Scene, kSceneFile, {kSceneAssetsFile}) && files.Write(m_SceneAssets, kSceneAssetsFile) &&
           files.Write(m_Resources, kResourcesFile);
}
} // namespace SampleAppSoakContent
