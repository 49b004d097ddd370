/*
 * Builds a two-scene bundle in memory and writes it under the bundle's "Data" folder.
 * WriteSampleBundle makes the assets first, then gathers the objects of each file in an
 * ObjectSetWriter, and writes the serialized files at the end, once references between them have
 * targets. SampleAssets links the sets: its one table of assets and local IDs fills
 * "sharedassets0.assets", tells the other files where those assets are, and lists them as preload
 * data. AddSampleScene serves both scenes, advancing the caller's local ID counter. WriterObjects
 * is shared throughout and has to outlive the guards that reverse mesh bytes during the writing.
 */
#include "Samples/SampleApp/SampleBundle.h"
#include <algorithm>
#include <memory>
#include <cstring>
#include <string>
#include <utility>
#include <vector>
#include "Runtime/Audio/Clips/AudioClip.h"
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Math/MatrixQuaternionConversion.h"
#include "Runtime/Core/Foundation/Utilities/PathNameUtility.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/GameObjects/ObjectCreation.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Files/FileSystem/FileFunctions.h"
#include "Runtime/Files/Scenes/PreloadData.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Lighting/LightProbes.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Mono/Core/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/Core/MonoScript/MonoScript.h"
#include "Samples/SampleApp/SampleAssets.h"
#include "Samples/SampleApp/SampleBundleParts.h"
#include "Samples/SampleApp/SampleRealtimeGI.h"
#include "Samples/SampleApp/SampleScene.h"
#include "Samples/SampleApp/SampleSceneObjects.h"
#include "Samples/SampleApp/SampleShaderTexts.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Tools/ContentBuilder/ObjectSetWriter.h"
#include "Tools/ContentBuilder/SerializedFileWriter.h"

namespace
{
// The local IDs of "sharedassets0.assets"; the scenes and the second preload data refer to them
// as the file's first external.
enum SampleAssetLocalID : int64_t
{
    // The numbering starts at 2 because the preload data takes local ID 1 in the same file. An ID
    // whose asset was not made stays unused, so the other assets keep their numbers whatever the
    // options are. A new asset needs an ID of its own here and an entry in WithLocalIDs.
    kSampleShaderLocalID = 2,
    kSampleTextureLocalID = 3,
    kSampleMaterialLocalID = 4,
    kSampleMeshLocalID = 5,
    kSampleSkyShaderLocalID = 6,
    kSampleSkyMaterialLocalID = 7,
    kSampleSpriteLocalID = 8,
    kSampleCameraSkyMaterialLocalID = 9,
    kSampleToneClipLocalID = 10,
    kSampleParticleShaderLocalID = 11,
    kSampleParticleMaterialLocalID = 12,
    kSampleSkinnedMeshLocalID = 13,
    kSampleBakedShaderLocalID = 14,
    kSampleBakedMaterialLocalID = 15,
    kSampleLightmapLocalID = 16,
    kSampleLightProbesLocalID = 17,
    kSampleRealtimeGIShaderLocalID = 18,
    kSampleRealtimeGIMaterialLocalID = 19,
};
// Goes into the externals lists of "mainData", "level0" and "sharedassets1.assets", so it has to
// stay equal to the name under which WriteSampleBundle writes the asset set.
constexpr const char* kSampleSharedAssets = "sharedassets0.assets";

// The assets every scene uses, all in "sharedassets0.assets".
struct SampleAssets
{
    // These four are set whenever Make succeeds. The optional pointers below stay null unless
    // their option is on, and later code tests them, rather than the options, to decide what to
    // list and which scene objects to make. The struct frees nothing itself: what it points to was
    // handed to the WriterObjects.
    Shader* shader = nullptr;
    Texture2D* texture = nullptr;
    Orlen::Material* material = nullptr;
    Mesh* mesh = nullptr;
    // With the skybox option only.
    Shader* skyShader = nullptr;
    Orlen::Material* skyMaterial = nullptr;
    // With the camera's own skybox only.
    Orlen::Material* cameraSkyMaterial = nullptr;
    // With sprites only.
    Sprite* sprite = nullptr;
    // With sound only.
    AudioClip* tone = nullptr;
    // With the particle emitter only.
    Shader* particleShader = nullptr;
    Orlen::Material* particleMaterial = nullptr;
    // With the skinned cube only.
    Mesh* skinnedMesh = nullptr;
    // With baked lighting only.
    Shader* bakedShader = nullptr;
    Orlen::Material* bakedMaterial = nullptr;
    Texture2D* lightmap = nullptr;
    LightProbes* lightProbes = nullptr;
    // With realtime GI only: the default surface, white.
    Shader* giShader = nullptr;
    Orlen::Material* giMaterial = nullptr;

    // Stops at the first asset that cannot be made. Pointers set before that stay set, so after
    // false the struct is only partly filled and the caller has to give up.
    bool Make(WriterObjects& objects, const SampleBundleOptions& options)
    {
        // The camera's own sky is made inside MakeSky, so cameraSkybox has no effect without
        // skybox.
        if (options.skybox && !MakeSky(objects, options.cameraSkybox))
            return false;
        shader = objects.Keep(MakeSampleShader(options.cubeShader.c_str()));
        texture = objects.Keep(MakeSampleCheckerTexture());
        mesh = objects.Keep(MakeSampleCubeMesh());
        if (shader == nullptr || texture == nullptr || mesh == nullptr)
            return false;
        material = objects.Keep(Orlen::Material::CreateMaterial(shader, 0));
        if (material == nullptr)
            return false;
        // The option is tested first, so the assignment in the condition runs only when sprites
        // are wanted; a null sprite then means failure, not "not requested". One sprite serves all
        // the sprite objects, and it needs the texture made above. The conditions below follow the
        // same pattern.
        if (options.spriteCount > 0 && (sprite = objects.Keep(MakeSampleSprite(*texture, SampleScene::kSpriteSize))) == nullptr)
            return false;
        // The tone is generated here only for its byte count, which the clip stores.
        // WriteSampleBundle generates it again for the resource file, so both calls have to give
        // the same number of bytes.
        if (options.audio && (tone = objects.Keep(MakeSampleToneClip(MakeSampleToneWav().size()))) == nullptr)
            return false;
        if (options.particles && !MakeParticleMaterial(objects))
            return false;
        if (options.skinned && (skinnedMesh = objects.Keep(MakeSampleSkinnedCubeMesh())) == nullptr)
            return false;
        if (options.bakedLighting && !MakeBakedLighting(objects))
            return false;
        if (options.realtimeGI && !MakeRealtimeGIMaterial(objects))
            return false;
        material->SetName("Checker");
        material->SetTexture(FastPropertyName::Init("_MainTex"), texture);
        const float* color = SampleScene::kMaterialColor;
        material->SetColor(FastPropertyName::Init("_Color"), ColorRGBAf{color[0], color[1], color[2], color[3]});
        return true;
    }
    // The shader is stored in the member before any material is made, because MakeSkyMaterial
    // reads it from there.
    bool MakeSky(WriterObjects& objects, bool cameraSky)
    {
        skyShader = objects.Keep(MakeSampleShader("SampleSky.shader"));
        if (skyShader == nullptr)
            return false;
        skyMaterial = MakeSkyMaterial(objects, "Sky", SampleScene::kSkyColor);
        if (cameraSky)
            cameraSkyMaterial = MakeSkyMaterial(objects, "Camera Sky", SampleScene::kCameraSkyColor);
        // A null camera sky material counts as failure only when one was asked for.
        return skyMaterial != nullptr && (!cameraSky || cameraSkyMaterial != nullptr);
    }
    // The material is made last, after the shader, lightmap and probes have been checked. A
    // non-null bakedMaterial therefore implies the other three, which WithLocalIDs relies on when
    // it tests the material alone.
    bool MakeBakedLighting(WriterObjects& objects)
    {
        bakedShader = objects.Keep(MakeSampleShader("SampleBaked.shader"));
        lightmap = objects.Keep(MakeSampleLightmap());
        lightProbes = objects.Keep(MakeSampleLightProbes());
        if (bakedShader == nullptr || lightmap == nullptr || lightProbes == nullptr)
            return false;
        bakedMaterial = objects.Keep(Orlen::Material::CreateMaterial(bakedShader, 0));
        if (bakedMaterial == nullptr)
            return false;
        bakedMaterial->SetName("Baked");
        bakedMaterial->SetColor(FastPropertyName::Init("_Color"), ColorRGBAf{1.0f, 1.0f, 1.0f, 1.0f});
        return true;
    }
    bool MakeRealtimeGIMaterial(WriterObjects& objects)
    {
        giShader = objects.Keep(MakeSampleShader("Standard.shader"));
        if (giShader == nullptr)
            return false;
        giMaterial = objects.Keep(Orlen::Material::CreateMaterial(giShader, 0));
        if (giMaterial == nullptr)
            return false;
        giMaterial->SetName("Realtime GI");
        giMaterial->SetColor(FastPropertyName::Init("_Color"), ColorRGBAf{1.0f, 1.0f, 1.0f, 1.0f});
        return true;
    }
    bool MakeParticleMaterial(WriterObjects& objects)
    {
        particleShader = objects.Keep(MakeSampleShader("SampleParticles.shader"));
        if (particleShader == nullptr)
            return false;
        particleMaterial = objects.Keep(Orlen::Material::CreateMaterial(particleShader, 0));
        if (particleMaterial == nullptr)
            return false;
        particleMaterial->SetName("Particles");
        return true;
    }
    // The tint is a reference to an array of exactly four floats, so a colour constant of another
    // length does not compile.
    Orlen::Material* MakeSkyMaterial(WriterObjects& objects, const char* name, const float (&tint)[4])
    {
        Orlen::Material* sky = objects.Keep(Orlen::Material::CreateMaterial(skyShader, 0));
        if (sky == nullptr)
            return nullptr;
        sky->SetName(name);
        sky->SetColor(FastPropertyName::Init("_Tint"), ColorRGBAf{tint[0], tint[1], tint[2], tint[3]});
        return sky;
    }
    // Every asset with its local ID in "sharedassets0.assets".
    std::vector<std::pair<int64_t, Object*>> WithLocalIDs() const
    {
        // The first four entries are added without a test, so this may be called only after Make
        // has returned true: AddAsTargets and AddTo dereference each entry.
        std::vector<std::pair<int64_t, Object*>> assets = {{kSampleShaderLocalID, shader},
                                                            {kSampleTextureLocalID, texture},
                                                            {kSampleMaterialLocalID, material},
                                                            {kSampleMeshLocalID, mesh}};
        // A material stands for its whole group here, as it is made after the shader it uses. The
        // camera's sky material has its own test because a scene sky can exist without it.
        if (skyMaterial != nullptr)
        {
            assets.emplace_back(kSampleSkyShaderLocalID, skyShader);
            assets.emplace_back(kSampleSkyMaterialLocalID, skyMaterial);
        }
        if (cameraSkyMaterial != nullptr)
            assets.emplace_back(kSampleCameraSkyMaterialLocalID, cameraSkyMaterial);
        if (sprite != nullptr)
            assets.emplace_back(kSampleSpriteLocalID, sprite);
        if (tone != nullptr)
            assets.emplace_back(kSampleToneClipLocalID, tone);
        if (particleMaterial != nullptr)
        {
            assets.emplace_back(kSampleParticleShaderLocalID, particleShader);
            assets.emplace_back(kSampleParticleMaterialLocalID, particleMaterial);
        }
        if (skinnedMesh != nullptr)
            assets.emplace_back(kSampleSkinnedMeshLocalID, skinnedMesh);
        if (bakedMaterial != nullptr)
        {
            assets.emplace_back(kSampleBakedShaderLocalID, bakedShader);
            assets.emplace_back(kSampleBakedMaterialLocalID, bakedMaterial);
            assets.emplace_back(kSampleLightmapLocalID, lightmap);
            assets.emplace_back(kSampleLightProbesLocalID, lightProbes);
        }
        if (giMaterial != nullptr)
        {
            assets.emplace_back(kSampleRealtimeGIShaderLocalID, giShader);
            assets.emplace_back(kSampleRealtimeGIMaterialLocalID, giMaterial);
        }
        return assets;
    }
    // A reference to an asset from another file: the first external of that file.
    void AddAsTargets(ObjectSetWriter& set) const
    {
        // The 1 is the position, counted from one, of "sharedassets0.assets" in the referring
        // file's externals. A reference to the cube mesh, for example, is stored as external 1,
        // local ID 5. A file that calls this has to list the shared assets first when it is
        // written.
        for (const auto& [localID, asset] : WithLocalIDs())
            set.AddTarget(asset->GetInstanceID(), 1, localID);
    }
    void ListIn(PreloadData& preload) const
    {
        // The list holds references to the objects themselves, so the set that gets the preload
        // data must also know where they are: "sharedassets0.assets" through AddTo,
        // "sharedassets1.assets" through AddAsTargets.
        for (const auto& entry : WithLocalIDs())
            preload.m_Assets.push_back(PPtr<Object>(entry.second));
    }
    void AddTo(ObjectSetWriter& set) const
    {
        for (const auto& [localID, asset] : WithLocalIDs())
            set.Add(localID, *asset);
    }
};

// One non-directional lightmap and the scene's light probes.
void ConfigureSampleLightmapSettings(LightmapSettings& settings, Texture2D& lightmap, LightProbes& probes)
{
    // The list gets one entry, so the scene's only lightmap has index 0.
    LightmapData data;
    data.m_Lightmap = PPtr<Texture2D>(&lightmap);
    settings.m_Lightmaps.push_back(data);
    settings.m_LightmapsMode = 0;
    settings.m_LightProbes = PPtr<LightProbes>(&probes);
}

// A scene's objects after the ones already in the set: the camera, the light and the cube, then
// the scene's level managers.
void AddSampleScene(ObjectSetWriter& set, int64_t& localID, WriterObjects& objects, const SampleAssets& assets,
                    const SampleScene::View& view, const std::vector<GameObject*>& more, Orlen::Material* skybox = nullptr,
                    Orlen::Material* cameraSkybox = nullptr, int cubeCount = 0, bool cameraListens = false, bool skinnedCube = false,
                    bool bakedLighting = false, const SampleRealtimeGI* realtimeGI = nullptr, bool linearFog = false)
{
    // The game objects are collected first and added to the set in one pass, which fixes the
    // order: camera, light, cubes, then the caller's extra objects. Without a scene skybox the
    // camera is told so by the false flag, whatever the camera's own skybox is.
    std::vector<GameObject*> gameObjects = {
        objects.KeepGameObject(MakeSampleCamera(view, skybox != nullptr, cameraSkybox, cameraListens)),
        objects.KeepGameObject(MakeSampleLight(view)),
    };
    // The single plain cube is the fallback when there is neither a skinned cube nor a grid. The
    // grid loop below stands outside this choice: a skinned cube with a count of 5 gives the
    // skinned cube and five grid cubes.
    if (skinnedCube)
        for (GameObject* gameObject : MakeSampleSkinnedCube(*assets.skinnedMesh, *assets.material))
            gameObjects.push_back(objects.KeepGameObject(gameObject));
    else if (cubeCount <= 0)
        gameObjects.push_back(objects.KeepGameObject(MakeSampleCube(*assets.mesh, *assets.material)));
    for (int i = 0; i < cubeCount; ++i)
        gameObjects.push_back(objects.KeepGameObject(MakeSampleGridCube(*assets.mesh, *assets.material, i, cubeCount)));
    // The caller has already passed these to KeepGameObject, so they are not kept again here.
    gameObjects.insert(gameObjects.end(), more.begin(), more.end());
    for (GameObject* gameObject : gameObjects)
        AddSampleGameObject(set, localID, *gameObject);
    // The ID is taken only when the object exists, so a manager that could not be made leaves no
    // gap in the numbering.
    if (Object* settings = objects.New(kClassRenderSettings))
    {
        auto& renderSettings = *static_cast<RenderSettings*>(settings);
        ConfigureSampleRenderSettings(renderSettings, view, skybox);
        // Sets only the mode and the distances; whether the scene draws fog itself is left as
        // ConfigureSampleRenderSettings had it.
        if (linearFog)
        {
            renderSettings.m_FogMode = 1;
            renderSettings.m_LinearFogStart = SampleScene::kFogStart;
            renderSettings.m_LinearFogEnd = SampleScene::kFogEnd;
        }
        set.Add(localID++, *settings);
    }
    if (Object* lightmaps = objects.New(kClassLightmapSettings))
    {
        // The lightmap settings are added to the scene even without baked lighting or realtime GI;
        // they then keep their defaults. The probes are dereferenced on the strength of the
        // lightmap test, since MakeBakedLighting makes both or fails.
        if (bakedLighting && assets.lightmap != nullptr)
            ConfigureSampleLightmapSettings(*static_cast<LightmapSettings*>(lightmaps), *assets.lightmap, *assets.lightProbes);
        if (realtimeGI != nullptr)
            realtimeGI->MapInto(static_cast<LightmapSettings*>(lightmaps)->GetEnlightenSceneMapping());
        set.Add(localID++, *lightmaps);
    }
}

// Byte-swapped reads reverse the mesh's raw index and vertex bytes: in a big-endian file they are
// stored reversed already. The swap is undone when the files are written.
class SampleGeometryByteOrder
{
public:
    // The same swap is its own inverse: a two-byte value 05 00 becomes 00 05 here, which a
    // big-endian reader takes as 5, and the destructor turns it back to 05 00. Two live guards on
    // one mesh would cancel each other out.
    SampleGeometryByteOrder(Mesh& mesh, bool swap) : m_Mesh(mesh), m_Swap(swap)
    {
        if (m_Swap)
            m_Mesh.SwapGeometryByteOrder();
    }
    ~SampleGeometryByteOrder()
    {
        if (m_Swap)
            m_Mesh.SwapGeometryByteOrder();
    }
    // A copy would not swap when made but would swap when destroyed, leaving the mesh reversed
    // after the second destructor.
    SampleGeometryByteOrder(const SampleGeometryByteOrder&) = delete;
    SampleGeometryByteOrder& operator=(const SampleGeometryByteOrder&) = delete;

private:
    // Held by reference, so the mesh has to exist until the guard is gone.
    Mesh& m_Mesh;
    bool m_Swap;
};
} // namespace

// A false result does not undo anything: the folder and the files written before the failure stay
// on disk.
bool WriteSampleBundle(const std::string& bundlePath, const SampleBundleOptions& options)
{
    const std::string dataFolder = AppendPathName(bundlePath, "Data");
    if (!CreateDirectoryRecursive(dataFolder.c_str()))
    {
        PrintfConsole("Could not create %s\n", dataFolder.c_str());
        return false;
    }
    std::vector<std::string> assemblyNames;
    if (!options.assemblies.empty() && !CopySampleAssemblies(options.assemblies, AppendPathName(dataFolder, "Managed"), assemblyNames))
        return false;
    // With no assemblies given the list is empty, so either UI option fails here, before any
    // object is made.
    if ((options.uiEvents || options.uiCanvas) && std::find(assemblyNames.begin(), assemblyNames.end(), kSampleUIAssembly) == assemblyNames.end())
    {
        PrintfConsole("The UI event system and canvas need %s among the assemblies\n", kSampleUIAssembly);
        return false;
    }

    // Declared ahead of the byte-order guards at the end, so it is destroyed after them and the
    // kept meshes are still there when the swap is undone.
    WriterObjects objects;
    SampleAssets assets;
    if (!assets.Make(objects, options))
        return false;
    const SampleFileSet files(options.bigEndian, dataFolder);
    // Filled before the global managers are made, because AddSampleGlobalManagers takes this set
    // as input.
    ObjectSetWriter builtinResourcesSet;
    BuiltinResources builtinResources;
    if (!builtinResources.AddTo(builtinResourcesSet, objects))
        return false;

    // "mainData": the global managers, then the first scene (with the requested behaviours).
    ObjectSetWriter mainData;
    // One counter runs through the global managers, the scripts and the scene's objects, which
    // keeps their local IDs distinct within "mainData".
    int64_t localID = 1;
    AddSampleGlobalManagers(mainData, localID, builtinResourcesSet, objects, options, assemblyNames);
    std::vector<GameObject*> behaviours;
    // A script before the behaviours that reference it.
    auto addScript = [&](const SampleBundleScript& entry) {
        // The script goes into the set at once, while the game objects wait in the behaviours list
        // until AddSampleScene. Scripts therefore get lower local IDs than the objects that use
        // them. The returned instance ID is what SetScript takes; each call makes a new script,
        // even for a class named before.
        auto* script = static_cast<MonoScript*>(objects.New(MonoScript::kClassID));
        script->Init(std::string(), entry.className, entry.nameSpace, entry.assemblyName, false);
        mainData.Add(localID++, *script);
        return script->GetInstanceID();
    };
    for (const SampleBundleScript& entry : options.scripts)
    {
        const int script = addScript(entry);
        GameObject* gameObject = objects.KeepGameObject(CreateGameObject(entry.className.c_str(), "Transform", "MonoBehaviour", nullptr));
        // Components are in the order they were named at creation: index 0 is the transform and
        // index 1 the behaviour. The event system object below has two behaviours, at 1 and 2, so
        // changing that list means changing these indices.
        static_cast<MonoBehaviour*>(gameObject->GetComponentAt(1))->SetScript(script);
        behaviours.push_back(gameObject);
    }
    if (options.uiEvents)
    {
        // The event system before its module, which looks it up as it is enabled.
        const int eventSystem = addScript({kSampleUIAssembly, "OrlenEngine.UI", "EventSystem"});
        const int touchModule = addScript({kSampleUIAssembly, "OrlenEngine.UI", "TouchInputModule"});
        GameObject* gameObject = objects.KeepGameObject(CreateGameObject("EventSystem", "Transform", "MonoBehaviour", "MonoBehaviour", nullptr));
        static_cast<MonoBehaviour*>(gameObject->GetComponentAt(1))->SetScript(eventSystem);
        static_cast<MonoBehaviour*>(gameObject->GetComponentAt(2))->SetScript(touchModule);
        behaviours.push_back(gameObject);
    }
    if (options.uiCanvas)
    {
        // Carries the instance IDs of the scripts, all of which have to be set before
        // MakeSampleBadgeCanvas uses them.
        SampleCanvasScripts scripts;
        scripts.raycaster = addScript({kSampleUIAssembly, "OrlenEngine.UI", "GraphicRaycaster"});
        scripts.scaler = addScript({kSampleUIAssembly, "OrlenEngine.UI", "CanvasScaler"});
        scripts.rawImage = addScript({kSampleUIAssembly, "OrlenEngine.UI", "RawImage"});
        scripts.layoutGroup = addScript({kSampleUIAssembly, "OrlenEngine.UI", "HorizontalLayoutGroup"});
        scripts.image = addScript({kSampleUIAssembly, "OrlenEngine.UI", "Image"});
        for (GameObject* gameObject : MakeSampleBadgeCanvas(scripts))
            behaviours.push_back(objects.KeepGameObject(gameObject));
    }
    if (assets.tone != nullptr)
        behaviours.push_back(objects.KeepGameObject(MakeSampleSpeaker(*assets.tone)));
    if (assets.particleMaterial != nullptr)
        behaviours.push_back(objects.KeepGameObject(MakeSampleParticleEmitter(*assets.particleMaterial)));
    for (int i = 0; i < options.spriteCount; ++i)
        behaviours.push_back(objects.KeepGameObject(MakeSampleSpriteObject(SampleScene::kFirstScene, *assets.sprite,
                                                                           *builtinResources.spriteMaterial, i, options.spriteCount)));
    // The built-in resources are the file's second external: the image effects' shaders, and the
    // sprites' material.
    const std::vector<std::string> mainDataExternals = {kSampleSharedAssets, kBuiltinResourcesExternal};
    // The 2 is the place of the built-in resources in mainDataExternals, as 1 is that of the
    // shared assets in AddAsTargets. Reordering that list without changing both numbers would
    // point references at the wrong file.
    if (options.spriteCount > 0)
        mainData.AddTarget(builtinResources.spriteMaterial->GetInstanceID(), 2, builtinResources.spriteMaterialLocalID);
    // A copy, so that the floor can replace the light without touching the shared constant. It has
    // to be final before the baked cubes, the realtime GI and the scene itself are made from it.
    // The shadows option is read only with the floor.
    SampleScene::View firstView = SampleScene::kFirstScene;
    if (options.floor)
    {
        firstView.light = SampleScene::kFloorLight;
        firstView.hardShadows = options.shadows;
        behaviours.push_back(objects.KeepGameObject(MakeSampleFloor(*assets.mesh, *assets.material)));
    }
    if (assets.bakedMaterial != nullptr)
        for (GameObject* gameObject : MakeSampleBakedCubes(firstView, *assets.mesh, *assets.bakedMaterial))
            behaviours.push_back(objects.KeepGameObject(gameObject));
    // Declared outside the block because AddSampleScene needs it later to fill the lightmap
    // settings; when the option is off it passes a null pointer and that step is skipped.
    std::unique_ptr<SampleRealtimeGI> realtimeGI;
    if (assets.giMaterial != nullptr)
    {
        realtimeGI = std::make_unique<SampleRealtimeGI>(firstView, *assets.mesh, *assets.giMaterial);
        behaviours.push_back(objects.KeepGameObject(realtimeGI->litCube));
        behaviours.push_back(objects.KeepGameObject(realtimeGI->plainCube));
        if (!realtimeGI->WriteData(AppendPathName(dataFolder, SampleScene::kRealtimeGIFolder)))
            return false;
    }
    // Comes after every script and extra object, since it takes the finished list. The skies, cube
    // count, sound and lighting are passed as arguments and not read from the options, so the
    // second scene can leave them at their defaults.
    AddSampleScene(mainData, localID, objects, assets, firstView, behaviours, assets.skyMaterial, assets.cameraSkyMaterial,
                   options.cubeCount, options.audio, options.skinned, options.bakedLighting, realtimeGI.get(), options.linearFog);
    assets.AddAsTargets(mainData);

    // "sharedassets0.assets": the first scene's preload data and every asset.
    ObjectSetWriter sharedAssets;
    auto* preload = static_cast<PreloadData*>(objects.New(PreloadData::kClassID));
    assets.ListIn(*preload);
    sharedAssets.Add(PreloadData::kLocalIDInSharedAssets, *preload);
    assets.AddTo(sharedAssets);

    // "level0": the second scene over the same assets; "sharedassets1.assets" its preload data.
    ObjectSetWriter level0;
    // Local IDs need to be distinct only within a file, so this scene counts from 1 again.
    int64_t levelLocalID = 1;
    // No extra objects and default arguments: a solid-colour camera, one plain cube and no baked
    // or realtime lighting, whatever the options say.
    AddSampleScene(level0, levelLocalID, objects, assets, SampleScene::kSecondScene, {});
    assets.AddAsTargets(level0);
    ObjectSetWriter sharedAssets1;
    auto* preload1 = static_cast<PreloadData*>(objects.New(PreloadData::kClassID));
    // Names the same assets as the first preload data, including those only the first scene uses,
    // but as references into "sharedassets0.assets" and not as objects of this file.
    assets.ListIn(*preload1);
    sharedAssets1.Add(PreloadData::kLocalIDInSharedAssets, *preload1);
    assets.AddAsTargets(sharedAssets1);

    if (assets.tone != nullptr)
    {
        if (!WriteSampleFile(MakeSampleToneWav(), AppendPathName(dataFolder, SampleScene::kToneResource)))
            return false;
    }

    const std::vector<std::string> externals = {kSampleSharedAssets};
    // Swapped only now, when the scene objects and the realtime GI data have already been made
    // from the mesh in its normal order. The guards live until the function returns, and the
    // return expression is evaluated before they are destroyed, so the files are written while the
    // bytes are reversed.
    const SampleGeometryByteOrder byteOrder(*assets.mesh, files.IsBigEndian());
    std::vector<std::unique_ptr<SampleGeometryByteOrder>> builtinByteOrders;
    // The guards are held through pointers because the class can be neither copied nor moved,
    // which a growing vector would need.
    for (Mesh* mesh : builtinResources.meshes)
        builtinByteOrders.push_back(std::make_unique<SampleGeometryByteOrder>(*mesh, files.IsBigEndian()));
    // Writing stops at the first file that fails. Each externals list has to match the numbers
    // given to AddTarget for that set; the shared assets and the built-in resources are written
    // without one.
    return files.Write(mainData, "mainData", mainDataExternals) && files.Write(sharedAssets, "sharedassets0.assets") &&
           files.Write(level0, "level0", externals) && files.Write(sharedAssets1, "sharedassets1.assets", externals) &&
           files.Write(builtinResourcesSet, kBuiltinResourcesFile);
}
