#include "Runtime/Player/Executable/SampleBundle.h"
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/Destruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/GameObjects/ObjectCreation.h"
#include "Runtime/Files/FileSystem/FileFunctions.h"
#include "Runtime/Files/Scenes/BuildSettings.h"
#include "Runtime/Files/Resources/BuiltinResourceManager.h"
#include "Runtime/Files/Scenes/PreloadData.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript/MonoScript.h"
#include "Runtime/Mono/ScriptingManager/MonoManager.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Tools/ContentBuilder/ObjectSetWriter.h"
#include "Tools/ContentBuilder/SerializedFileWriter.h"
#include "Runtime/Core/Foundation/Utilities/PathNameUtility.h"

namespace
{
// Made only to lend their fields to the writer.
Object* NewSampleObject(int classID)
{
    Object* object = CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault);
    if (object != nullptr)
        object->Reset();
    return object;
}

// The components first: a stored reference resolves only to an object read before it.
void AddSampleGameObject(ObjectSetWriter& set, int64_t& localID, GameObject& gameObject)
{
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        set.Add(localID++, *gameObject.GetComponentAt(i));
    set.Add(localID++, gameObject);
}

// The built-in error shader: magenta wherever it draws, in both OpenGL ES program kinds (the newer
// first), so a device of either level keeps one.
std::string ErrorShaderStage(bool es3)
{
    if (es3)
        return "!!GLES3#ifdef VERTEX\n#version 300 es\nuniform highp mat4 glstate_matrix_mvp;\nin highp vec4 _glesVertex;\n"
               "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
               "#ifdef FRAGMENT\n#version 300 es\nout lowp vec4 o;\nvoid main() { o = vec4(1.0, 0.0, 1.0, 1.0); }\n#endif\n";
    return "!!GLES#ifdef VERTEX\nuniform highp mat4 glstate_matrix_mvp;\nattribute highp vec4 _glesVertex;\n"
           "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
           "#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4(1.0, 0.0, 1.0, 1.0); }\n#endif\n";
}

std::string ErrorShaderText()
{
    std::string programs;
    for (const char* stage : {"vp", "fp"})
        programs += std::string("Program \"") + stage + "\" { SubProgram \"gles3\" { \"" + ErrorShaderStage(true) + "\" } SubProgram \"gles\" { \"" +
                    ErrorShaderStage(false) + "\" } } ";
    return "Shader \"Hidden/InternalErrorShader\" { SubShader { Pass { " + programs + "} } }";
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

bool WriteSampleFile(const SerializedFileWriter& writer, const std::string& path)
{
    if (writer.WriteToFile(path))
        return true;
    PrintfConsole("Could not write %s\n", path.c_str());
    return false;
}
} // namespace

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
    const std::string& omittedManager = options.omittedManager;

    std::vector<Object*> made;
    ObjectSetWriter mainData;
    int64_t localID = 1;
    // Every global manager this build has a class for.
    for (int classID : {kClassPlayerSettings, kClassInputManager, kClassTagManager, kClassAudioManager,
                        kClassScriptMapper, kClassMonoManager, kClassGraphicsSettings, kClassTimeManager,
                        kClassDelayedCallManager, kClassPhysicsManager, kClassBuildSettings, kClassQualitySettings,
                        kClassResourceManager, kClassNetworkManager, kClassMasterServerInterface,
                        kClassPhysics2DSettings, kClassRuntimeInitializeOnLoadManager})
    {
        if (omittedManager == ClassNameOfID(classID))
            continue;
        Object* manager = NewSampleObject(classID);
        if (manager == nullptr)
            continue;
        if (classID == kClassBuildSettings)
        {
            BuildSettings& settings = *static_cast<BuildSettings*>(manager);
            settings.scenes = {"Assets/Sample.orlen"};
            // OpenGL ES 3 first, OpenGL ES 2 where the device has no ES 3 (renderer identifiers 11 and 8).
            settings.m_GraphicsAPIs.push_back(11);
            settings.m_GraphicsAPIs.push_back(8);
        }
        if (classID == kClassMonoManager)
            static_cast<MonoManager*>(manager)->SetAssemblyNames(assemblyNames);
        made.push_back(manager);
        mainData.Add(localID++, *manager);
    }
    std::vector<GameObject*> gameObjects = {
        CreateGameObject("Main Camera", "Transform", "Camera", nullptr),
        CreateGameObject("Directional Light", "Transform", "Light", nullptr),
        CreateGameObject("Quad", "Transform", "MeshFilter", "MeshCollider", "MeshRenderer", nullptr),
    };
    // A script before the behaviours that reference it.
    for (const SampleBundleScript& entry : options.scripts)
    {
        auto* script = static_cast<MonoScript*>(NewSampleObject(MonoScript::kClassID));
        script->Init(std::string(), entry.className, entry.nameSpace, entry.assemblyName, false);
        made.push_back(script);
        mainData.Add(localID++, *script);
        GameObject* gameObject = CreateGameObject(entry.className.c_str(), "Transform", "MonoBehaviour", nullptr);
        static_cast<MonoBehaviour*>(gameObject->GetComponentAt(1))->SetScript(script->GetInstanceID());
        gameObjects.push_back(gameObject);
    }
    for (GameObject* gameObject : gameObjects)
        AddSampleGameObject(mainData, localID, *gameObject);
    for (int classID : {kClassRenderSettings, kClassLightmapSettings})
    {
        if (Object* manager = NewSampleObject(classID))
        {
            made.push_back(manager);
            mainData.Add(localID++, *manager);
        }
    }
    SerializedFileWriter mainDataWriter;
    mainData.WriteTo(mainDataWriter);

    ObjectSetWriter sharedAssets;
    PreloadData* preloadData = static_cast<PreloadData*>(NewSampleObject(PreloadData::kClassID));
    made.push_back(preloadData);
    sharedAssets.Add(PreloadData::kLocalIDInSharedAssets, *preloadData);
    SerializedFileWriter sharedAssetsWriter;
    sharedAssets.WriteTo(sharedAssetsWriter);

    // The built-in resources hold the error shader alone, under its fixed local ID.
    ObjectSetWriter builtinResources;
    Shader* errorShader = static_cast<Shader*>(NewSampleObject(Shader::kClassID));
    made.push_back(errorShader);
    errorShader->SetTextAndParse(ErrorShaderText());
    builtinResources.Add(BuiltinResourceManager::kErrorShaderLocalID, *errorShader);
    SerializedFileWriter builtinResourcesWriter;
    builtinResources.WriteTo(builtinResourcesWriter);

    const bool written = WriteSampleFile(mainDataWriter, AppendPathName(dataFolder, "mainData")) &&
                         WriteSampleFile(sharedAssetsWriter, AppendPathName(dataFolder, "sharedassets0.assets")) &&
                         WriteSampleFile(builtinResourcesWriter, AppendPathName(dataFolder, "orlen default resources"));
    for (GameObject* gameObject : gameObjects)
        DestroyObjectImmediate(gameObject, false);
    for (Object* object : made)
        DestroyObject(object);
    return written;
}
