/*
 * Builds a small sample game as engine objects in memory and writes them out as a player's data
 * folder. WriteSampleBundle makes the assets and built-in resources first, then fills one
 * ObjectSetWriter per output file with objects under local IDs, and writes the files at the end.
 * SampleObjects owns the temporary objects throughout, while the other types pass plain pointers
 * to them. References between files rest on two numbers that must agree: the position of a file in
 * the externals list and the local ID of the object inside it. Most steps report failure by
 * returning false, and WriteSampleBundle then returns at once, leaving on disk whatever it had
 * already created.
 */
#include "Runtime/Player/Executable/SampleBundle.h"
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <utility>
#include <vector>
#include "Platform/Shell/SystemFonts.h"
#include "Runtime/Audio/Clips/AudioClip.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Math/MatrixQuaternionConversion.h"
#include "Runtime/Core/Foundation/Utilities/PathNameUtility.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/Destruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/GameObjects/ObjectCreation.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Files/FileSystem/FileFunctions.h"
#include "Runtime/Files/Resources/BuiltinResourceManager.h"
#include "Runtime/Files/Scenes/BuildSettings.h"
#include "Runtime/Files/Scenes/PreloadData.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Camera/QualitySettings.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript/MonoScript.h"
#include "Runtime/Mono/ScriptingManager/MonoManager.h"
#include "Runtime/Player/Executable/SampleAssets.h"
#include "Runtime/Player/Executable/SampleScene.h"
#include "Runtime/Player/Executable/SampleSceneObjects.h"
#include "Runtime/Player/Executable/SampleShaderTexts.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Pipeform/FastPropertyName.h"
#include "Runtime/TextRendering/Font.h"
#include "Tools/ContentBuilder/ObjectSetWriter.h"
#include "Tools/ContentBuilder/SerializedFileWriter.h"

namespace
{
// The local IDs of "sharedassets0.assets"; the scenes and the second preload data refer to them
// as the file's first external.
enum SampleAssetLocalID : int64_t
{
    // These numbers are stored in the file and in the references other files make to it. They must
    // stay distinct from one another and from PreloadData::kLocalIDInSharedAssets, which goes into
    // the same file.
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
};
// Must come first in an externals list, because AddAsTargets registers the assets as belonging to
// external 1.
constexpr const char* kSampleSharedAssets = "sharedassets0.assets";

// The built-in resources the sample data provides, by the names the engine asks for.
constexpr const char* kBuiltinShaderFiles[] = {"Internal-ErrorShader.shader", "Internal-Clear.shader", "Internal-Colored.shader",
                                               "Sprites-Default.shader", "Font.shader", "Internal-GUITextureClip.shader",
                                               "Internal-GUITextureClipText.shader"};
// Looked up in the engine's table with the extension; the material object itself is named without
// it.
constexpr const char* kBuiltinSpriteMaterial = "Sprites-Default.mat";
// Shaders kept beside the global managers and found by name through the script mapper: the UI's
// default material and the blits' copy.
constexpr struct
{
    // The text that MakeSampleShader loads, as opposed to `name`, which is what the script mapper
    // files the shader under.
    const char* file;
    const char* name;
} kMappedShaders[] = {{"UI-Default.shader", "UI/Default"}, {"BlitCopy.shader", "Hidden/BlitCopy"}};
// The built-in font, its texture and its material share one name; DejaVu Sans stands behind it.
constexpr const char* kBuiltinFontName = "Arial.ttf";
// Only the source of the glyph data. The objects made from it keep the name in kBuiltinFontName,
// since that is the one looked up in the engine's table.
constexpr const char* kBuiltinFontFamily = "DejaVu Sans";
constexpr int kBuiltinFontSize = 16;
// The built-in resources as a scene file names them (the player maps the name to its data folder).
constexpr const char* kBuiltinResourcesExternal = "library/orlen default resources";

// Made only to lend their fields to the writer; destroyed when the bundle is written.
class SampleObjects
{
public:
    // Game objects go before the loose objects, so components are gone by the time the meshes,
    // materials and scripts they refer to are destroyed.
    ~SampleObjects()
    {
        // A root takes its children with it, so only the roots are destroyed, chosen before any
        // destruction frees a child.
        std::vector<GameObject*> roots;
        for (GameObject* gameObject : m_GameObjects)
        {
            // A game object without a transform has no parent to be destroyed with, so it counts
            // as a root.
            const Transform* transform = gameObject->GetTransformComponent();
            if (transform == nullptr || transform->GetParent() == nullptr)
                roots.push_back(gameObject);
        }
        for (GameObject* gameObject : roots)
            DestroyObjectImmediate(gameObject, false);
        for (Object* object : m_Objects)
            DestroyObject(object);
    }
    // Creates an object with default field values and takes ownership of it. The result is null
    // when the object could not be created; the loops over managers and the scene settings use
    // that to leave the object out.
    Object* New(int classID)
    {
        Object* object = CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault);
        if (object != nullptr)
        {
            object->Reset();
            m_Objects.push_back(object);
        }
        return object;
    }
    // Takes ownership and hands the same pointer back, so a creation call can be wrapped in place.
    // Null passes through unrecorded and the caller tests the result. An object must be kept once
    // only, because every entry in the list is destroyed.
    template<class T>
    T* Keep(T* object)
    {
        if (object != nullptr)
            m_Objects.push_back(object);
        return object;
    }
    // The pointer must not be null, since the destructor calls through it. Children may be kept
    // alongside their parent: the destructor picks out the roots and never touches the children
    // itself.
    GameObject* KeepGameObject(GameObject* gameObject)
    {
        m_GameObjects.push_back(gameObject);
        return gameObject;
    }

private:
    std::vector<Object*> m_Objects;
    std::vector<GameObject*> m_GameObjects;
};

// The components first: a stored reference resolves only to an object read before it.
void AddSampleGameObject(ObjectSetWriter& set, int64_t& localID, GameObject& gameObject)
{
    // The IDs run on from the caller's counter. With localID at 5 and two components, the
    // components get 5 and 6, the game object gets 7, and the counter is left at 8 for the next
    // object.
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        set.Add(localID++, *gameObject.GetComponentAt(i));
    set.Add(localID++, gameObject);
}

// Each file into the folder, its name appended to `names`.
bool CopySampleAssemblies(const std::vector<std::string>& assemblies, const std::string& folder, std::vector<std::string>& names)
{
    // The error is not examined here: if the folder could not be made, the first copy into it
    // fails and is reported below.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (const std::string& assembly : assemblies)
    {
        // Only the last path element is kept, so "build/out/Game.dll" is copied to and listed as
        // "Game.dll". Two inputs with the same file name end up as one file, the later one, but
        // are listed twice.
        const std::string name = std::filesystem::path(assembly).filename().string();
        if (!std::filesystem::copy_file(assembly, AppendPathName(folder, name), std::filesystem::copy_options::overwrite_existing, error))
        {
            PrintfConsole("Could not copy %s into %s\n", assembly.c_str(), folder.c_str());
            return false;
        }
        names.push_back(name);
    }
    return true;
}

// The assets every scene uses, all in "sharedassets0.assets".
struct SampleAssets
{
    // The pointers are borrowed from SampleObjects, which must outlive this struct. After a
    // successful Make, a null optional pointer means the option was not asked for, and later code
    // tests the pointer rather than the option in several places.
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

    // Stops at the first asset that cannot be made. Those made before it are already kept by
    // `objects` and are destroyed with it, so nothing needs undoing here.
    bool Make(SampleObjects& objects, const SampleBundleOptions& options)
    {
        // The camera's own skybox is only made along with the scene's: cameraSkybox without skybox
        // has no effect.
        if (options.skybox && !MakeSky(objects, options.cameraSkybox))
            return false;
        shader = objects.Keep(MakeSampleShader(options.cubeShader.c_str()));
        texture = objects.Keep(MakeSampleCheckerTexture());
        mesh = objects.Keep(MakeSampleCubeMesh());
        if (shader == nullptr || texture == nullptr || mesh == nullptr)
            return false;
        // Needs the shader, so it comes after the null test above; texture and colour are set once
        // the optional assets have succeeded.
        material = objects.Keep(Orlen::Material::CreateMaterial(shader, 0));
        if (material == nullptr)
            return false;
        // The assignment is part of the condition. With a spriteCount of 0 it is not evaluated, so
        // the sprite stays null and is left out of the file. The sprite is made over the checker
        // texture, which therefore has to exist by now.
        if (options.spriteCount > 0 && (sprite = objects.Keep(MakeSampleSprite(*texture, SampleScene::kSpriteSize))) == nullptr)
            return false;
        // The clip is told the byte length of the sound, while the bytes themselves go to a
        // separate file in WriteSampleBundle. Both take them from MakeSampleToneWav, which keeps
        // the stored length and the file in step.
        if (options.audio && (tone = objects.Keep(MakeSampleToneClip(MakeSampleToneWav().size()))) == nullptr)
            return false;
        if (options.particles && !MakeParticleMaterial(objects))
            return false;
        if (options.skinned && (skinnedMesh = objects.Keep(MakeSampleSkinnedCubeMesh())) == nullptr)
            return false;
        material->SetName("Checker");
        material->SetTexture(FastPropertyName::Init("_MainTex"), texture);
        const float* color = SampleScene::kMaterialColor;
        material->SetColor(FastPropertyName::Init("_Color"), ColorRGBAf{color[0], color[1], color[2], color[3]});
        return true;
    }
    bool MakeSky(SampleObjects& objects, bool cameraSky)
    {
        skyShader = objects.Keep(MakeSampleShader("SampleSky.shader"));
        if (skyShader == nullptr)
            return false;
        // Not tested at once; the return below judges both materials together.
        skyMaterial = MakeSkyMaterial(objects, "Sky", SampleScene::kSkyColor);
        if (cameraSky)
            cameraSkyMaterial = MakeSkyMaterial(objects, "Camera Sky", SampleScene::kCameraSkyColor);
        // A null camera material is a failure only when one was requested.
        return skyMaterial != nullptr && (!cameraSky || cameraSkyMaterial != nullptr);
    }
    bool MakeParticleMaterial(SampleObjects& objects)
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
    // Needs skyShader to be set already. The scene's sky and the camera's sky share that shader
    // and differ in name and tint.
    Orlen::Material* MakeSkyMaterial(SampleObjects& objects, const char* name, const float (&tint)[4])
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
        // The one list that AddTo, AddAsTargets and ListIn walk, so an asset cannot be written
        // under one ID and referred to by another. Assets precede those that refer to them: the
        // shader and texture come before the material. A new asset needs an entry here as well as
        // an ID in the enum.
        std::vector<std::pair<int64_t, Object*>> assets = {{kSampleShaderLocalID, shader},
                                                            {kSampleTextureLocalID, texture},
                                                            {kSampleMaterialLocalID, material},
                                                            {kSampleMeshLocalID, mesh}};
        // The material stands for its shader too, because Make fails unless both were created.
        if (skyMaterial != nullptr)
        {
            assets.emplace_back(kSampleSkyShaderLocalID, skyShader);
            assets.emplace_back(kSampleSkyMaterialLocalID, skyMaterial);
        }
        // Adds no shader of its own: it uses the sky shader listed just above.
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
        return assets;
    }
    // A reference to an asset from another file: the first external of that file.
    void AddAsTargets(ObjectSetWriter& set) const
    {
        // The mesh, for example, is registered as external 1, local ID 5. A set filled this way
        // must be written with kSampleSharedAssets first among its externals, or its references
        // lead to another file.
        for (const auto& [localID, asset] : WithLocalIDs())
            set.AddTarget(asset->GetInstanceID(), 1, localID);
    }
    void ListIn(PreloadData& preload) const
    {
        for (const auto& entry : WithLocalIDs())
            preload.m_Assets.push_back(PPtr<Object>(entry.second));
    }
    void AddTo(ObjectSetWriter& set) const
    {
        for (const auto& [localID, asset] : WithLocalIDs())
            set.Add(localID, *asset);
    }
};

// A scene's objects after the ones already in the set: the camera, the light and the cube, then
// the scene's level managers.
void AddSampleScene(ObjectSetWriter& set, int64_t& localID, SampleObjects& objects, const SampleAssets& assets,
                    const SampleScene::View& view, const std::vector<GameObject*>& more, Orlen::Material* skybox = nullptr,
                    Orlen::Material* cameraSkybox = nullptr, int cubeCount = 0, bool cameraListens = false, bool skinnedCube = false)
{
    // Camera and light are in every scene. What the camera clears to and whether it listens for
    // sound follow from the arguments, and the defaults describe the plain second scene.
    std::vector<GameObject*> gameObjects = {
        objects.KeepGameObject(MakeSampleCamera(view, skybox != nullptr, cameraSkybox, cameraListens)),
        objects.KeepGameObject(MakeSampleLight(view)),
    };
    // This choice and the grid loop below are independent. With skinnedCube and a cubeCount of 3
    // the scene gets the skinned cube and three grid cubes; with a cubeCount of 3 alone, just the
    // three; with neither, the single plain cube. The skinned case needs assets.skinnedMesh to
    // have been made.
    if (skinnedCube)
        for (GameObject* gameObject : MakeSampleSkinnedCube(*assets.skinnedMesh, *assets.material))
            gameObjects.push_back(objects.KeepGameObject(gameObject));
    else if (cubeCount <= 0)
        gameObjects.push_back(objects.KeepGameObject(MakeSampleCube(*assets.mesh, *assets.material)));
    for (int i = 0; i < cubeCount; ++i)
        gameObjects.push_back(objects.KeepGameObject(MakeSampleGridCube(*assets.mesh, *assets.material, i, cubeCount)));
    // The caller has already kept these, so they are not passed to KeepGameObject again; a second
    // entry would have them destroyed twice.
    gameObjects.insert(gameObjects.end(), more.begin(), more.end());
    for (GameObject* gameObject : gameObjects)
        AddSampleGameObject(set, localID, *gameObject);
    // A settings object that cannot be created is left out and uses up no local ID.
    if (Object* settings = objects.New(kClassRenderSettings))
    {
        ConfigureSampleRenderSettings(*static_cast<RenderSettings*>(settings), view, skybox);
        set.Add(localID++, *settings);
    }
    if (Object* lightmaps = objects.New(kClassLightmapSettings))
        set.Add(localID++, *lightmaps);
}

// Holds what the output files have in common, the folder and the byte order, so that one bundle
// cannot mix byte orders.
class SampleFileSet
{
public:
    explicit SampleFileSet(const SampleBundleOptions& options, const std::string& dataFolder)
        : m_DataFolder(dataFolder)
    {
        m_Settings.bigEndian = options.bigEndian;
    }
    // Writes the set as the named file of the data folder, with the externals given in order.
    bool Write(const ObjectSetWriter& set, const char* fileName, const std::vector<std::string>& externals = {}) const
    {
        // A fresh writer for each file, so externals do not carry over. Their order is their
        // number: the first one added is what AddTarget calls 1, the second is 2.
        SerializedFileWriter writer(m_Settings);
        for (const std::string& external : externals)
            writer.AddExternal(external);
        set.WriteTo(writer);
        const std::string path = AppendPathName(m_DataFolder, fileName);
        if (writer.WriteToFile(path))
            return true;
        PrintfConsole("Could not write %s\n", path.c_str());
        return false;
    }
    bool IsBigEndian() const { return m_Settings.bigEndian; }

private:
    std::string m_DataFolder;
    SerializedFileWriterSettings m_Settings;
};

// The global managers of "mainData": every one this build has a class for.
void AddSampleGlobalManagers(ObjectSetWriter& set, int64_t& localID, SampleObjects& objects, const SampleBundleOptions& options,
                             const std::vector<std::string>& assemblyNames)
{
    // The local IDs follow this order. A manager that is omitted or cannot be created takes no
    // number, so those after it move up by one.
    for (int classID : {kClassPlayerSettings, kClassInputManager, kClassTagManager, kClassAudioManager,
                        kClassScriptMapper, kClassMonoManager, kClassGraphicsSettings, kClassTimeManager,
                        kClassDelayedCallManager, kClassPhysicsManager, kClassBuildSettings, kClassQualitySettings,
                        kClassResourceManager, kClassNetworkManager, kClassMasterServerInterface,
                        kClassPhysics2DSettings, kClassRuntimeInitializeOnLoadManager})
    {
        // Compared by class name, so one manager can be left out of the bundle on request.
        if (options.omittedManager == ClassNameOfID(classID))
            continue;
        Object* manager = objects.New(classID);
        if (manager == nullptr)
            continue;
        if (classID == kClassBuildSettings)
        {
            BuildSettings& settings = *static_cast<BuildSettings*>(manager);
            // The scene paths are fixed by SampleScene, while the graphics APIs come from the
            // options in the order given there.
            settings.scenes.assign(std::begin(SampleScene::kScenePaths), std::end(SampleScene::kScenePaths));
            for (int api : options.graphicsAPIs)
                settings.m_GraphicsAPIs.push_back(api);
        }
        if (classID == kClassMonoManager)
            static_cast<MonoManager*>(manager)->SetAssemblyNames(assemblyNames);
        if (classID == kClassScriptMapper)
        {
            // The mapped shaders are added to the same set ahead of the mapper that refers to
            // them, following the rule that a referenced object is read first. A shader that
            // cannot be made gets neither an object nor a name.
            NameToObjectMap& shaders = static_cast<ScriptMapper*>(manager)->GetShaders();
            for (const auto& mapped : kMappedShaders)
            {
                if (Shader* shader = objects.Keep(MakeSampleShader(mapped.file)))
                {
                    set.Add(localID++, *shader);
                    shaders.m_ObjectToName[PPtr<Shader>(shader)] = mapped.name;
                }
            }
            // The map was filled directly through m_ObjectToName, so the index is rebuilt once
            // after the last entry.
            shaders.RebuildIndex();
        }
        if (classID == kClassQualitySettings)
        {
            // Written to every quality level, so the setting holds whichever level the player
            // selects.
            for (QualitySetting& level : static_cast<QualitySettings*>(manager)->GetLevels())
                level.antiAliasing = options.antiAliasing;
        }
        set.Add(localID++, *manager);
    }
}

// The local ID the engine's table gives the built-in resource; 0 when it has no such row.
int64_t BuiltinResourceLocalID(const BuiltinResourceManager& table, int classID, const char* name)
{
    // Both class and name have to match: the font, its texture and its material are three rows
    // that share the name "Arial.ttf" and differ only in class.
    for (const BuiltinResourceEntry& entry : table.GetEntries())
        if (entry.classID == classID && std::strcmp(entry.name, name) == 0)
            return entry.localID;
    // Callers treat 0 as a missing row and fail, so it is never used as an ID to write under.
    return 0;
}

// The built-in resources, each under the local ID the engine's table gives its name: the shaders,
// then the default sprite material over its shader.
struct SampleBuiltinResources
{
    // Both are set by AddTo and read afterwards by WriteSampleBundle, which needs them to point
    // the sprites in "mainData" at this material.
    Orlen::Material* spriteMaterial = nullptr;
    int64_t spriteMaterialLocalID = 0;

    bool AddTo(ObjectSetWriter& set, SampleObjects& objects)
    {
        // A table of its own, filled just to look up IDs. The engine looks these resources up by
        // the IDs in it, so they cannot be numbered freely as the scene objects are.
        BuiltinResourceManager table;
        table.RegisterBuiltinResources();
        Shader* spriteShader = nullptr;
        Shader* fontShader = nullptr;
        for (const char* fileName : kBuiltinShaderFiles)
        {
            const int64_t localID = BuiltinResourceLocalID(table, kClassShader, fileName);
            Shader* shader = objects.Keep(MakeSampleShader(fileName));
            // A built-in shader without a row or without a text ends the whole bundle, unlike a
            // mapped shader, which is merely left out.
            if (localID == 0 || shader == nullptr)
            {
                PrintfConsole("No built-in shader %s\n", fileName);
                return false;
            }
            set.Add(localID, *shader);
            // The sprite material and the font material are built over these two shaders, so both
            // names must stay in kBuiltinShaderFiles; otherwise the pointers remain null.
            if (std::strcmp(fileName, "Sprites-Default.shader") == 0)
                spriteShader = shader;
            if (std::strcmp(fileName, "Font.shader") == 0)
                fontShader = shader;
        }
        spriteMaterialLocalID = BuiltinResourceLocalID(table, kClassMaterial, kBuiltinSpriteMaterial);
        spriteMaterial = objects.Keep(Orlen::Material::CreateMaterial(spriteShader, 0));
        if (spriteMaterialLocalID == 0 || spriteMaterial == nullptr)
        {
            PrintfConsole("No built-in material %s\n", kBuiltinSpriteMaterial);
            return false;
        }
        spriteMaterial->SetName("Sprites-Default");
        set.Add(spriteMaterialLocalID, *spriteMaterial);
        // Comes last because it needs the font shader found in the loop.
        return AddBuiltinFont(table, set, objects, fontShader);
    }

    // A dynamic font carrying the DejaVu Sans file, with its glyph texture and a material of the
    // font shader over it.
    static bool AddBuiltinFont(const BuiltinResourceManager& table, ObjectSetWriter& set, SampleObjects& objects, Shader* shader)
    {
        plat::InstalledFont installed;
        std::string data;
        if (plat::MatchInstalledFont(kBuiltinFontFamily, false, false, installed))
        {
            std::ifstream file(installed.path, std::ios::binary);
            // Reads the whole file as raw bytes. A file that cannot be opened yields no bytes, so
            // the one test for empty data covers both a missing font and an unreadable one.
            data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }
        if (data.empty())
        {
            PrintfConsole("No installed %s for the built-in font\n", kBuiltinFontFamily);
            return false;
        }
        Texture2D* texture = objects.Keep(static_cast<Texture2D*>(CreateObjectOfClass(kClassTexture2D, 0, kMemBaseObject, kCreateObjectDefault)));
        texture->Reset();
        texture->SetName(kBuiltinFontName);
        // The starting glyph sheet: 256 by 256 at one byte of alpha per pixel, 65536 bytes in all.
        texture->InitTexture(256, 256, kTextureFormatAlpha8, 0, 1, -1, 0);
        Orlen::Material* material = objects.Keep(Orlen::Material::CreateMaterial(shader, 0));
        material->SetName(kBuiltinFontName);
        material->SetTexture(FastPropertyName::Init("_MainTex"), texture);
        Font* font = objects.Keep(static_cast<Font*>(CreateObjectOfClass(kClassFont, 0, kMemBaseObject, kCreateObjectDefault)));
        font->Reset();
        font->SetName(kBuiltinFontName);
        font->SetConvertCase(Font::kDynamicFontConvertCase);
        font->SetFontSize(kBuiltinFontSize);
        font->SetFontNames({"Arial"});
        // The font's bytes go into the object itself, so the player needs no installed copy. It
        // answers to the name "Arial" although the glyphs are those of DejaVu Sans.
        font->SetFontData(data.data(), data.size());
        font->SetTextureReference(PPtr<Texture>(texture));
        font->SetDefaultMaterial(PPtr<Orlen::Material>(material));
        // The same name is looked up under three classes, giving three different rows. If one is
        // missing, none of the three objects is added.
        const int64_t fontID = BuiltinResourceLocalID(table, kClassFont, kBuiltinFontName);
        const int64_t textureID = BuiltinResourceLocalID(table, kClassTexture2D, kBuiltinFontName);
        const int64_t materialID = BuiltinResourceLocalID(table, kClassMaterial, kBuiltinFontName);
        if (fontID == 0 || textureID == 0 || materialID == 0)
        {
            PrintfConsole("No built-in rows for %s\n", kBuiltinFontName);
            return false;
        }
        set.Add(fontID, *font);
        set.Add(textureID, *texture);
        set.Add(materialID, *material);
        return true;
    }
};

// Byte-swapped reads reverse the mesh's raw index and vertex bytes: in a big-endian file they are
// stored reversed already. The swap is undone when the files are written.
class SampleGeometryByteOrder
{
public:
    // Swaps on construction and relies on a second swap restoring the original bytes. With `swap`
    // false both ends do nothing, so a caller can create one unconditionally.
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
    // A copy would swap back a second time on destruction: one swap in and two out leaves the mesh
    // reversed.
    SampleGeometryByteOrder(const SampleGeometryByteOrder&) = delete;
    SampleGeometryByteOrder& operator=(const SampleGeometryByteOrder&) = delete;

private:
    Mesh& m_Mesh;
    bool m_Swap;
};
} // namespace

bool WriteSampleBundle(const std::string& bundlePath, const SampleBundleOptions& options)
{
    // Every file of the bundle goes into or below this folder, so it is created before anything
    // else.
    const std::string dataFolder = AppendPathName(bundlePath, "Data");
    if (!CreateDirectoryRecursive(dataFolder.c_str()))
    {
        PrintfConsole("Could not create %s\n", dataFolder.c_str());
        return false;
    }
    std::vector<std::string> assemblyNames;
    if (!options.assemblies.empty() && !CopySampleAssemblies(options.assemblies, AppendPathName(dataFolder, "Managed"), assemblyNames))
        return false;
    // Checked before any object is made. The names are the bare file names from the copy above, so
    // the comparison works whatever folder the assembly came from; with no assemblies given, the
    // list is empty and the check fails too.
    if ((options.uiEvents || options.uiCanvas) && std::find(assemblyNames.begin(), assemblyNames.end(), kSampleUIAssembly) == assemblyNames.end())
    {
        PrintfConsole("The UI event system and canvas need %s among the assemblies\n", kSampleUIAssembly);
        return false;
    }

    // Declared ahead of the sets and the byte-order guard below, and so destroyed after them. The
    // objects must stay alive until the files are written and the mesh is swapped back.
    SampleObjects objects;
    SampleAssets assets;
    if (!assets.Make(objects, options))
        return false;
    const SampleFileSet files(options, dataFolder);
    // Filled before "mainData", because the sprites there need the built-in material and its local
    // ID.
    ObjectSetWriter builtinResourcesSet;
    SampleBuiltinResources builtinResources;
    if (!builtinResources.AddTo(builtinResourcesSet, objects))
        return false;

    // "mainData": the global managers, then the first scene (with the requested behaviours).
    ObjectSetWriter mainData;
    // One counter runs through managers, scripts and scene objects, which keeps the IDs within
    // this file unique.
    int64_t localID = 1;
    AddSampleGlobalManagers(mainData, localID, objects, options, assemblyNames);
    std::vector<GameObject*> behaviours;
    // A script before the behaviours that reference it.
    auto addScript = [&](const SampleBundleScript& entry) {
        // Adds the script to the set immediately, under the next ID, and returns its instance ID
        // for SetScript. The game objects are only collected for now and join the set later in
        // AddSampleScene, so every script precedes its users.
        auto* script = static_cast<MonoScript*>(objects.New(MonoScript::kClassID));
        script->Init(std::string(), entry.className, entry.nameSpace, entry.assemblyName, false);
        mainData.Add(localID++, *script);
        return script->GetInstanceID();
    };
    for (const SampleBundleScript& entry : options.scripts)
    {
        const int script = addScript(entry);
        GameObject* gameObject = objects.KeepGameObject(CreateGameObject(entry.className.c_str(), "Transform", "MonoBehaviour", nullptr));
        // Components are numbered in the order they were named at creation: the Transform is 0 and
        // the behaviour is 1.
        static_cast<MonoBehaviour*>(gameObject->GetComponentAt(1))->SetScript(script);
        behaviours.push_back(gameObject);
    }
    if (options.uiEvents)
    {
        // The event system before its module, which looks it up as it is enabled.
        const int eventSystem = addScript({kSampleUIAssembly, "OrlenEngine.UI", "EventSystem"});
        const int touchModule = addScript({kSampleUIAssembly, "OrlenEngine.UI", "TouchInputModule"});
        // The order of the two behaviours matters. AddSampleGameObject writes components by index,
        // so the event system at 1 is stored ahead of the touch module at 2.
        GameObject* gameObject = objects.KeepGameObject(CreateGameObject("EventSystem", "Transform", "MonoBehaviour", "MonoBehaviour", nullptr));
        static_cast<MonoBehaviour*>(gameObject->GetComponentAt(1))->SetScript(eventSystem);
        static_cast<MonoBehaviour*>(gameObject->GetComponentAt(2))->SetScript(touchModule);
        behaviours.push_back(gameObject);
    }
    if (options.uiCanvas)
    {
        SampleCanvasScripts scripts;
        scripts.raycaster = addScript({kSampleUIAssembly, "OrlenEngine.UI", "GraphicRaycaster"});
        scripts.scaler = addScript({kSampleUIAssembly, "OrlenEngine.UI", "CanvasScaler"});
        scripts.rawImage = addScript({kSampleUIAssembly, "OrlenEngine.UI", "RawImage"});
        scripts.layoutGroup = addScript({kSampleUIAssembly, "OrlenEngine.UI", "HorizontalLayoutGroup"});
        scripts.image = addScript({kSampleUIAssembly, "OrlenEngine.UI", "Image"});
        // The canvas consists of several game objects, and each is kept and written separately,
        // children included.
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
    // The sprites' material is the built-in one: the file's second external.
    const std::vector<std::string> mainDataExternals = options.spriteCount > 0
                                                           ? std::vector<std::string>{kSampleSharedAssets, kBuiltinResourcesExternal}
                                                           : std::vector<std::string>{kSampleSharedAssets};
    if (options.spriteCount > 0)
    {
        // The 2 is the position of the built-in resources in mainDataExternals, which includes
        // them under the same spriteCount condition.
        mainData.AddTarget(builtinResources.spriteMaterial->GetInstanceID(), 2, builtinResources.spriteMaterialLocalID);
    }
    AddSampleScene(mainData, localID, objects, assets, SampleScene::kFirstScene, behaviours, assets.skyMaterial, assets.cameraSkyMaterial,
                   options.cubeCount, options.audio, options.skinned);
    // These assets live in another file, so they are registered as targets here and not added as
    // objects.
    assets.AddAsTargets(mainData);

    // "sharedassets0.assets": the first scene's preload data and every asset.
    ObjectSetWriter sharedAssets;
    auto* preload = static_cast<PreloadData*>(objects.New(PreloadData::kClassID));
    assets.ListIn(*preload);
    // The preload data has a fixed ID, unlike the scene objects, so that it sits in the same place
    // in both shared asset files.
    sharedAssets.Add(PreloadData::kLocalIDInSharedAssets, *preload);
    assets.AddTo(sharedAssets);

    // "level0": the second scene over the same assets; "sharedassets1.assets" its preload data.
    ObjectSetWriter level0;
    // Local IDs only have to be unique within one file, so this scene starts again at 1.
    int64_t levelLocalID = 1;
    // With the default arguments this scene holds the camera, the light, one plain cube and its
    // settings, whatever the options ask of the first scene.
    AddSampleScene(level0, levelLocalID, objects, assets, SampleScene::kSecondScene, {});
    assets.AddAsTargets(level0);
    ObjectSetWriter sharedAssets1;
    auto* preload1 = static_cast<PreloadData*>(objects.New(PreloadData::kClassID));
    assets.ListIn(*preload1);
    sharedAssets1.Add(PreloadData::kLocalIDInSharedAssets, *preload1);
    // This file stores nothing but the preload list; the assets in it are references into
    // "sharedassets0.assets".
    assets.AddAsTargets(sharedAssets1);

    if (assets.tone != nullptr)
    {
        // The clip in the shared assets carries only the length, so its samples are written here
        // as a file of their own, the same bytes in either byte order.
        const std::vector<uint8_t> tone = MakeSampleToneWav();
        const std::string tonePath = AppendPathName(dataFolder, SampleScene::kToneResource);
        if (!WriteBytesToFile(tone.data(), int(tone.size()), tonePath.c_str()))
        {
            PrintfConsole("Could not write %s\n", tonePath.c_str());
            return false;
        }
    }

    const std::vector<std::string> externals = {kSampleSharedAssets};
    // Created after the last set is filled and just before writing. The return expression is
    // evaluated in full before this object is destroyed, so the mesh stays swapped for all the
    // writes and is restored before `objects` destroys it.
    const SampleGeometryByteOrder byteOrder(*assets.mesh, files.IsBigEndian());
    // The chain stops at the first file that cannot be written: the files after it are not
    // attempted and those before it stay on disk.
    return files.Write(mainData, "mainData", mainDataExternals) && files.Write(sharedAssets, "sharedassets0.assets") &&
           files.Write(level0, "level0", externals) && files.Write(sharedAssets1, "sharedassets1.assets", externals) &&
           files.Write(builtinResourcesSet, "orlen default resources");
}
