#include "Samples/SampleApp/SampleBundleParts.h"
#include <cstring>
#include <filesystem>
#include <iterator>
#include <system_error>
#include "Platform/Shell/SystemFonts.h"
#include "Runtime/Player/Settings/PlayerSettings.h"
#include "Runtime/Camera/Core/GraphicsSettings.h"
#include "Runtime/Camera/Core/QualitySettings.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Files/FileSystem/FileFunctions.h"
#include "Runtime/Files/Resources/BuiltinResourceManager.h"
#include "Runtime/Files/Resources/ResourceManager.h"
#include "Runtime/Files/Scenes/BuildSettings.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Mono/Core/ScriptingManager/MonoManager.h"
#include "Runtime/Shaders/Builtin/BuiltinMeshes.h"
#include "Samples/SampleApp/SampleAssets.h"
#include "Samples/SampleApp/SampleScene.h"
#include "Samples/SampleApp/SampleShaderTexts.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/TextRendering/Font.h"

namespace
{
// Shaders found by name through the script mapper, each loaded (and its programs compiled) when
// first found: the UI's default material, the lens flares' and halos' shaders, the blits' copy,
// the screen-space shadow collector, the camera's depth-normals texture, the cube-map blend, copy
// and blur of reflection probes, the default material's surface (with the realtime GI's Meta pass)
// and the realtime GI's debug view.
constexpr struct
{
    const char* file;
    const char* name;
} kMappedShaders[] = {{"UI-Default.shader", "UI/Default"},
                      {"Internal-Flare.shader", "Hidden/Internal-Flare"},
                      {"Internal-Halo.shader", "Hidden/Internal-Halo"},
                      {"BlitCopy.shader", "Hidden/BlitCopy"},
                      {"Internal-PrePassCollectShadows.shader", "Hidden/Internal-PrePassCollectShadows"},
                      {"Internal-CombineDepthNormals.shader", "Hidden/Internal-CombineDepthNormals"},
                      {"Camera-DepthNormalTexture.shader", "Hidden/Camera-DepthNormalTexture"},
                      {"Internal-CubeBlend.shader", "Hidden/CubeBlend"},
                      {"Internal-CubeCopy.shader", "Hidden/CubeCopy"},
                      {"Internal-CubeBlur.shader", "Hidden/CubeBlur"},
                      {"Standard.shader", "Standard"},
                      {"Unlit-Color.shader", "Unlit/Color"},
                      {"GIDebug-TextureUV.shader", "Hidden/GIDebug/TextureUV"},
                      {"GIDebug-UV1sAsPositions.shader", "Hidden/GIDebug/UV1sAsPositions"}};
// The shaders of the graphics settings' built-in render-path passes, loaded (like the ones above)
// when a render path first asks for its shader.
constexpr struct
{
    const char* file;
    BuiltinShaderSettings GraphicsSettings::*setting;
} kRenderPathShaders[] = {{"Internal-DeferredShading.shader", &GraphicsSettings::m_Deferred},
                          {"Internal-DeferredReflections.shader", &GraphicsSettings::m_DeferredReflections},
                          {"Internal-PrePassLighting.shader", &GraphicsSettings::m_LegacyDeferred}};
// The shaders of the app's image effects, every "ImageEffect-" file, each mapped by its own name.
constexpr const char* kImageEffectShaderPrefix = "ImageEffect-";
} // namespace

// The components first: a stored reference resolves only to an object read before it.
void AddSampleGameObject(ObjectSetWriter& set, int64_t& localID, GameObject& gameObject)
{
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        set.Add(localID++, *gameObject.GetComponentAt(i));
    set.Add(localID++, gameObject);
}

bool WriteSampleFile(const std::vector<uint8_t>& bytes, const std::string& path)
{
    if (WriteBytesToFile(bytes.data(), int(bytes.size()), path.c_str()))
        return true;
    PrintfConsole("Could not write %s\n", path.c_str());
    return false;
}

// Each file into the folder, its name appended to `names`.
bool CopySampleAssemblies(const std::vector<std::string>& assemblies, const std::string& folder, std::vector<std::string>& names)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (const std::string& assembly : assemblies)
    {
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

// The global managers of "mainData": every one this build has a class for.
void AddSampleGlobalManagers(ObjectSetWriter& set, int64_t& localID, ObjectSetWriter& builtinResources, WriterObjects& objects,
                             const SampleBundleOptions& options, const std::vector<std::string>& assemblyNames)
{
    // A shader in the built-in resource file, which "mainData" refers to through its second
    // external: it loads when something first asks for it.
    int64_t onDemandID = kSampleOnDemandShaderLocalID;
    auto addOnDemand = [&](Shader& shader) {
        builtinResources.Add(onDemandID, shader);
        set.AddTarget(shader.GetInstanceID(), 2, onDemandID++);
    };
    for (int classID : {kClassPlayerSettings, kClassInputManager, kClassTagManager, kClassAudioManager,
                        kClassScriptMapper, kClassMonoManager, kClassGraphicsSettings, kClassTimeManager,
                        kClassDelayedCallManager, kClassPhysicsManager, kClassBuildSettings, kClassQualitySettings,
                        kClassResourceManager, kClassNetworkManager, kClassMasterServerInterface,
                        kClassPhysics2DSettings, kClassRuntimeInitializeOnLoadManager})
    {
        if (options.omittedManager == ClassNameOfID(classID))
            continue;
        Object* manager = objects.New(classID);
        if (manager == nullptr)
            continue;
        if (classID == kClassBuildSettings)
        {
            BuildSettings& settings = *static_cast<BuildSettings*>(manager);
            settings.scenes.assign(std::begin(SampleScene::kScenePaths), std::end(SampleScene::kScenePaths));
            settings.scenes.insert(settings.scenes.end(), options.moreScenePaths.begin(), options.moreScenePaths.end());
            for (int api : options.graphicsAPIs)
                settings.m_GraphicsAPIs.push_back(api);
        }
        if (classID == kClassGraphicsSettings)
        {
            for (const auto& path : kRenderPathShaders)
                if (Shader* shader = objects.Keep(MakeSampleShader(path.file)))
                {
                    addOnDemand(*shader);
                    (static_cast<GraphicsSettings*>(manager)->*path.setting).m_Shader = PPtr<Shader>(shader);
                }
        }
        if (classID == kClassResourceManager && !options.resources.empty())
        {
            ResourceManager& resources = *static_cast<ResourceManager*>(manager);
            for (const SampleBundleOptions::Resource& resource : options.resources)
                resources.GetContainerForWriting().push_back({LabelledString(std::string_view(resource.path)), PPtr<Object>(resource.object)});
            resources.SortForLookups();
        }
        if (classID == kClassMonoManager)
            static_cast<MonoManager*>(manager)->SetAssemblyNames(assemblyNames);
        if (classID == kClassPlayerSettings)
            static_cast<PlayerSettings*>(manager)->m_GpuSkinning = options.gpuSkinning;
        if (classID == kClassScriptMapper)
        {
            NameToObjectMap& shaders = static_cast<ScriptMapper*>(manager)->GetShaders();
            for (const auto& mapped : kMappedShaders)
            {
                if (Shader* shader = objects.Keep(MakeSampleShader(mapped.file)))
                {
                    addOnDemand(*shader);
                    shaders.m_ObjectToName[PPtr<Shader>(shader)] = mapped.name;
                }
            }
            for (const char* const* file = FindSampleShaderTextNames; *file != nullptr; ++file)
            {
                if (std::strncmp(*file, kImageEffectShaderPrefix, std::strlen(kImageEffectShaderPrefix)) != 0)
                    continue;
                if (Shader* shader = objects.Keep(MakeSampleShader(*file)))
                {
                    addOnDemand(*shader);
                    shaders.m_ObjectToName[PPtr<Shader>(shader)] = shader->GetName();
                }
            }
            shaders.RebuildIndex();
        }
        if (classID == kClassQualitySettings)
        {
            for (QualitySetting& level : static_cast<QualitySettings*>(manager)->GetLevels())
            {
                level.antiAliasing = options.antiAliasing;
                if (options.anisotropicTextures >= 0)
                    level.anisotropicTextures = options.anisotropicTextures;
            }
        }
        set.Add(localID++, *manager);
    }
}
