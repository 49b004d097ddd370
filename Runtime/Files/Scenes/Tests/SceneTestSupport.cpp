/*
 * Gives scene-loading tests a clean world and files to load into it. SetUp resets the shared
 * state; the write methods build live objects, give them local IDs, write them through
 * ObjectSetWriter and destroy them again. PumpFramesUntil then drives the preload manager until a
 * load reaches the wanted state. Probes in the scenes append their awakes and level messages to
 * one shared event log. TearDown waits for pending loads before it destroys objects and resets the
 * state for the next test.
 */
#include "Runtime/Files/Scenes/Tests/SceneTestSupport.h"
#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/Destruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDispatchTable.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"
#include "Runtime/Files/Loading/PreloadManager.h"
#include "Runtime/Files/Scenes/BuildSettings.h"
#include "Runtime/Files/Scenes/LoadSceneOperation.h"
#include "Runtime/Files/Scenes/PreloadData.h"
#include "Runtime/Files/Scenes/SceneRegistry.h"
#include "Runtime/Testing/ObjectModel/SceneBuilder.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"
#include "Tools/ContentBuilder/ObjectSetWriter.h"
#include "Tools/ContentBuilder/SerializedFileWriter.h"

template<class Kind>
void SceneProbe::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    // A remapping transfer skips the label, since a string holds no object reference to remap.
    if constexpr (!Kind::IsRemapping())
        transfer.Transfer(m_Label, "m_Label");
}
ORLEN_IMPLEMENT_TRANSFER_SLOTS(SceneProbe)

namespace
{
void RecordLevelWasLoaded(Component* receiver, int, MessageData* data)
{
    // The cast holds because the handler is registered for SceneProbe's class ID alone. A probe
    // labelled Door that receives index 2 logs "level:Door:2".
    SceneEventLog().push_back("level:" + static_cast<SceneProbe*>(receiver)->m_Label + ":" + std::to_string(data->GetInt()));
}

void RegisterSceneProbeHandlers()
{
    RegisterClassMessageHandler(SceneProbe::kClassID, kOnLevelWasLoaded, &RecordLevelWasLoaded, kMessageParameterInt);
}

// Made only to lend their fields to the writer.
Object* NewDefaultObject(int classID)
{
    // The caller has to dispose of the result: the write methods destroy theirs, a probe is
    // attached to its game object, and build settings stay in their slot until TearDown.
    Object* object = CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault);
    object->Reset();
    return object;
}
} // namespace

std::vector<std::string>& SceneEventLog()
{
    // Built on the first call and kept for the whole process, so entries outlive a test unless
    // SetUp clears them.
    static std::vector<std::string> log;
    return log;
}

void SceneProbe::AwakeAfterLoad(int awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    SceneEventLog().push_back("awake:" + m_Label + ":" + std::to_string(awakeMode));
}

void SceneLoadingThreadTest::SetUp()
{
    FilesTest::SetUp();
    SceneTestEnvironment::BuildDispatchTable({}, &RegisterSceneProbeHandlers);
    ResetPersistentManagerForTests();
    GetSceneRegistry().ResetForFirstScene();
    SceneEventLog().clear();
}

void SceneLoadingThreadTest::TearDown()
{
    // The preload thread could still be creating objects, so it has to be idle before any are
    // collected or destroyed.
    GetPreloadManager().WaitForAll();
    // Everything the test loaded or made goes; the next test's persistent manager hands out the
    // same instance IDs again.
    dynamic_array<int> gameObjects(kMemTempAlloc);
    // IDs are collected instead of pointers because destroying one game object can take others
    // with it, such as its children. A lookup of one already gone gives null and is skipped, where
    // a stored pointer would dangle.
    CollectLiveInstanceIDsOfClass(kClassGameObject, gameObjects, false);
    for (int instanceID : gameObjects)
    {
        if (Object* object = FindInstanceIDInMap(instanceID))
            DestroyObjectImmediate(object, false);
    }
    DestroyLevelGameManagers();
    // The slot is emptied before the loop below destroys the build settings, so it never points at
    // a dead object.
    SetManagerInSlot(kBuildSettingsSlot, nullptr);
    dynamic_array<Object*> live(kMemTempAlloc);
    CollectLiveObjectsOfClass(0, live, false);
    // Level managers outside the slots go too: an additive load reads its scene's without
    // putting them in a slot.
    for (Object* object : live)
    {
        if (object->IsPersistent() || object->GetClassID() == kClassBuildSettings || object->IsDerivedFrom(LevelGameManager::kClassID))
            DestroyObject(object);
    }
    // From here the steps undo SetUp in reverse: scene registry, persistent manager, dispatch
    // table, then the base class.
    SceneRegistry& registry = GetSceneRegistry();
    registry.RemoveLoadedScenes();
    registry.ResetForFirstScene();
    ResetPersistentManagerForTests();
    SceneTestEnvironment::DestroyDispatchTable();
    FilesTest::TearDown();
}

// Builds the hierarchy live, lists its objects in file order, applies the edit, writes, and then
// repairs the links so that the builder can clean up.
void SceneLoadingThreadTest::WriteScene(const std::string& name, const std::vector<StoredGameObject>& gameObjects,
                                        const std::vector<int>& extraClassIDs, StoredSceneOrder order,
                                        const std::vector<std::string>& externals, const StoredHierarchyEdit& edit)
{
    SerializedFileWriter writer;
    for (const std::string& external : externals)
        writer.AddExternal(external);
    ObjectSetWriter set;
    std::vector<Object*> extras;
    {
        // The block keeps the builder's objects alive until the set has been written, as the set
        // is given the objects themselves.
        SceneBuilder builder;
        std::vector<GameObject*> made;
        std::vector<Object*> stored;
        for (const StoredGameObject& entry : gameObjects)
        {
            // Only earlier entries are in the list yet, so a father index must be smaller than the
            // entry's own; a negative one makes a root.
            GameObject* father = entry.father >= 0 ? made[static_cast<size_t>(entry.father)] : nullptr;
            GameObject& gameObject = builder.Create(entry.name.c_str(), father);
            // Must come before the transform is stored below, or the list would hold the one that
            // was replaced.
            if (edit.rectTransforms)
                SceneBuilder::ReplaceTransformByRect(gameObject);
            made.push_back(&gameObject);
            stored.push_back(&gameObject);
            stored.push_back(&SceneBuilder::TransformOf(gameObject));
            if (entry.probe)
            {
                SceneProbe* probe = static_cast<SceneProbe*>(NewDefaultObject(SceneProbe::kClassID));
                probe->m_Label = entry.name;
                gameObject.AttachComponent(*probe);
                stored.push_back(probe);
            }
        }
        // Local IDs follow this list. A with a probe, then B, gives A 1, its transform 2, its
        // probe 3, B 4 and its transform 5; reversed, B's transform gets 1 and A gets 5.
        if (order == StoredSceneOrder::kComponentsFirst)
            std::reverse(stored.begin(), stored.end());
        int64_t localID = 1;
        for (Object* object : stored)
            set.Add(localID++, *object);
        // Extras continue the numbering and are not part of the reversal: after the five objects
        // above, the first extra gets 6.
        for (int classID : extraClassIDs)
        {
            Object* object = NewDefaultObject(classID);
            extras.push_back(object);
            set.Add(localID++, *object);
        }
        std::vector<Transform*> transforms;
        std::vector<std::pair<Transform*, std::vector<Transform*>>> links;
        for (GameObject* gameObject : made)
        {
            Transform& transform = SceneBuilder::TransformOf(*gameObject);
            transforms.push_back(&transform);
            // Father and children are copied before the damage callback runs, since it may change
            // either side of a link.
            links.emplace_back(transform.GetParent(), ChildrenOf(transform));
        }
        if (edit.damage)
            edit.damage(transforms);
        set.WriteTo(writer);
        // The builder's tear-down walks the hierarchy: it gets the links it made.
        for (size_t i = 0; i < transforms.size(); ++i)
        {
            transforms[i]->SetFatherInternal(links[i].first);
            const std::vector<Transform*>& children = links[i].second;
            transforms[i]->GetChildrenInternal().assign(children.data(), children.data() + children.size());
        }
        for (Object* object : extras)
            DestroyObject(object);
    }
    // A failed assertion leaves the function at once, so it stands after the block that destroys
    // the authored objects.
    ASSERT_TRUE(writer.WriteToFile(m_Folder.Join(name)));
    // Authoring awoke the probes.
    SceneEventLog().clear();
}

void SceneLoadingThreadTest::WriteSharedAssets(const std::string& name, const std::vector<int>& assetClassIDs,
                                               const std::vector<std::string>& dependencies)
{
    SerializedFileWriter writer;
    ObjectSetWriter set;
    std::vector<Object*> made;
    PreloadData* preloadData = static_cast<PreloadData*>(NewDefaultObject(PreloadData::kClassID));
    made.push_back(preloadData);
    // The preload data takes its fixed ID first and the assets count up from 2, so two asset
    // classes get 2 and 3.
    set.Add(PreloadData::kLocalIDInSharedAssets, *preloadData);
    int64_t localID = 2;
    for (int classID : assetClassIDs)
    {
        Object* asset = NewDefaultObject(classID);
        made.push_back(asset);
        // Each asset goes into both the preload list and the set, so the list refers to objects of
        // this same file.
        preloadData->m_Assets.push_back(PPtr<Object>(asset->GetInstanceID()));
        set.Add(localID++, *asset);
    }
    preloadData->m_Dependencies = dependencies;
    set.WriteTo(writer);
    // The set was given these objects, so they may go only after WriteTo.
    for (Object* object : made)
        DestroyObject(object);
    ASSERT_TRUE(writer.WriteToFile(m_Folder.Join(name)));
}

// The returned reference stays valid until TearDown destroys the object, so a test can still
// change the settings after installing them.
BuildSettings& SceneLoadingThreadTest::InstallBuildSettings(const std::vector<std::string>& scenes)
{
    BuildSettings* settings = static_cast<BuildSettings*>(NewDefaultObject(BuildSettings::kClassID));
    settings->scenes = scenes;
    settings->AwakeAfterLoad(0);
    SetManagerInSlot(kBuildSettingsSlot, settings);
    return *settings;
}

std::vector<std::string> SceneLoadingThreadTest::LiveGameObjectNames()
{
    dynamic_array<Object*> live(kMemTempAlloc);
    CollectLiveObjectsOfClass(kClassGameObject, live, false);
    std::vector<std::string> names;
    for (Object* object : live)
        names.push_back(object->GetName());
    // Sorting makes the result independent of the order of collection; objects that share a name
    // each keep an entry.
    std::sort(names.begin(), names.end());
    return names;
}

int SceneLoadingThreadTest::CountLive(int classID)
{
    dynamic_array<Object*> live(kMemTempAlloc);
    CollectLiveObjectsOfClass(classID, live, false);
    return static_cast<int>(live.size());
}

// Returns how many updates ran before the condition held: 0 if it held at the start, -1 if the
// frames ran out.
int SceneLoadingThreadTest::PumpFramesUntil(bool (*condition)(LoadSceneOperation&), LoadSceneOperation& operation, int maxFrames)
{
    for (int frame = 0; frame < maxFrames; ++frame)
    {
        if (condition(operation))
            return frame;
        GetPreloadManager().UpdatePreloading();
        // Gives the preload thread time to work between updates. The default 20000 frames add up
        // to at least 10 seconds of sleep before giving up.
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return -1;
}
