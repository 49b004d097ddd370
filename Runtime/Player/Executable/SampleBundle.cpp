#include "Runtime/Player/Executable/SampleBundle.h"
#include <vector>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/Destruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/GameObjects/ObjectCreation.h"
#include "Runtime/Files/FileSystem/FileFunctions.h"
#include "Runtime/Files/Scenes/BuildSettings.h"
#include "Runtime/Files/Scenes/PreloadData.h"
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

bool WriteSampleFile(const SerializedFileWriter& writer, const std::string& path)
{
    if (writer.WriteToFile(path))
        return true;
    PrintfConsole("Could not write %s\n", path.c_str());
    return false;
}
} // namespace

bool WriteSampleBundle(const std::string& bundlePath, const std::string& omittedManager)
{
    const std::string dataFolder = AppendPathName(bundlePath, "Data");
    if (!CreateDirectoryRecursive(dataFolder.c_str()))
    {
        PrintfConsole("Could not create %s\n", dataFolder.c_str());
        return false;
    }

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
        made.push_back(manager);
        mainData.Add(localID++, *manager);
    }
    std::vector<GameObject*> gameObjects = {
        CreateGameObject("Main Camera", "Transform", "Camera", nullptr),
        CreateGameObject("Directional Light", "Transform", "Light", nullptr),
        CreateGameObject("Quad", "Transform", "MeshFilter", "MeshCollider", "MeshRenderer", nullptr),
    };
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

    const bool written = WriteSampleFile(mainDataWriter, AppendPathName(dataFolder, "mainData")) &&
                         WriteSampleFile(sharedAssetsWriter, AppendPathName(dataFolder, "sharedassets0.assets"));
    for (GameObject* gameObject : gameObjects)
        DestroyObjectImmediate(gameObject, false);
    for (Object* object : made)
        DestroyObject(object);
    return written;
}
