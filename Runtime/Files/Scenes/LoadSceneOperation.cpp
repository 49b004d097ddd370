/*
 * Carries one scene load across two threads. CreateSceneLoad registers the entry and queues the
 * operation, Perform reads the files on the preload thread, and IntegrateMainThread activates the
 * scene or drops its entry. What is read goes two ways: assets into m_IntegrationQueue, for
 * integration in time slices, and scene objects into m_AwakeQueue, which is held until activation.
 * m_Failed, set in Perform, decides which end the load takes. The load is on the pending count
 * from its constructor until the integration ends or the destructor runs.
 */
#include "Runtime/Files/Scenes/LoadSceneOperation.h"
#include <new>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Files/Loading/LoadingHooks.h"
#include "Runtime/Files/Loading/PreloadManager.h"
#include "Runtime/Files/Loading/Unloading/UnloadUnusedAssetsOperation.h"
#include "Runtime/Files/Scenes/BuildSettings.h"
#include "Runtime/Files/Scenes/PendingSceneLoads.h"
#include "Runtime/Files/Scenes/PreloadData.h"
#include "Runtime/Files/Scenes/SceneActivation.h"
#include "Runtime/Files/Scenes/SceneLookup.h"
#include "Runtime/Files/Scenes/SceneRegistry.h"
#include "Runtime/Serialization/Persistence/PersistentManager/LoadProgress.h"
#include "Runtime/Serialization/Persistence/PersistentManager/PersistentManager.h"

namespace
{
// The share of the progress bar that reading fills; the activation fills the rest.
constexpr float kSceneReadingProgress = 0.9f;
// Per-scene managers that an additive load still reads from its scene file: the lightmap
// settings and class 196.
constexpr int kAdditiveLightmapSettingsClassID = 157;
constexpr int kAdditiveKeptLevelManagerClassID = 196;

// Holds the persistent manager's lock for a scope, so that the early return in BuildSceneLoadList
// gives it back too.
class SceneLoadPersistentLock
{
public:
    explicit SceneLoadPersistentLock(PersistentManager& manager) : m_Manager(manager) { m_Manager.Lock(); }
    ~SceneLoadPersistentLock() { m_Manager.Unlock(); }
    SceneLoadPersistentLock(const SceneLoadPersistentLock&) = delete;
    SceneLoadPersistentLock& operator=(const SceneLoadPersistentLock&) = delete;

private:
    PersistentManager& m_Manager;
};

// Global managers are skipped in every mode, and that test comes first. An additive load also
// skips the level managers other than classes 157 and 196, while single and first-scene loads read
// them all. Class 157 in additive mode therefore passes, and another level manager class does not.
bool IsReadFromSceneFile(int classID, int32_t loadMode)
{
    if (IsDerivedFromClassID(classID, kClassGlobalGameManager))
        return false;
    if (loadMode == LoadSceneOperation::kLoadAdditive && IsDerivedFromClassID(classID, kClassLevelGameManager))
        return classID == kAdditiveLightmapSettingsClassID || classID == kAdditiveKeptLevelManagerClassID;
    return true;
}
} // namespace

LoadSceneOperation::LoadSceneOperation(SceneEntry& scene, int32_t loadMode, bool mustCompleteNextFrame)
    : m_Scene(&scene), m_ScenePath(scene.scenePath), m_LoadMode(loadMode), m_MustCompleteNextFrame(mustCompleteNextFrame)
{
    // Counted on creation, before the operation reaches the queue, so the next MayQueueSceneLoad
    // on the main thread already sees this load.
    CountPendingSceneLoad();
    m_CountedAsPending.store(true, std::memory_order_release);
}

// Leaves m_CountedAsPending false, as this operation never waits in the queue and must not take a
// load off the count.
LoadSceneOperation::LoadSceneOperation(RefusedTag) : m_Scene(nullptr), m_LoadMode(kLoadSingle), m_MustCompleteNextFrame(false)
{
    m_Failed.store(true, std::memory_order_release);
    SetProgress(1.0f);
    SetStatus(kStatusDone);
}

LoadSceneOperation::~LoadSceneOperation() { LeavePendingLoads(); }

LoadSceneOperation* LoadSceneOperation::Refused()
{
    // Made in place and never destroyed: its own first reference is never released, so no Release
    // deletes it, and a wrapper finalised late in the exit still finds it.
    alignas(LoadSceneOperation) static unsigned char storage[sizeof(LoadSceneOperation)];
    static LoadSceneOperation* const refused = ::new (storage) LoadSceneOperation(RefusedTag{});
    // One reference for each caller. The caller's Release gives back this one and leaves the first
    // in place.
    refused->Retain();
    return refused;
}

void LoadSceneOperation::LeavePendingLoads()
{
    // The exchange returns true to one call only. IntegrateMainThread and later the destructor
    // both come here, and the load still leaves the count once.
    if (m_CountedAsPending.exchange(false, std::memory_order_acq_rel))
        UncountPendingSceneLoad();
}

void LoadSceneOperation::ReadPreloadData(PersistentManager& manager, const std::string& sharedAssetsPath)
{
    const int32_t instanceID = manager.InstanceIDFromPathAndLocalID(sharedAssetsPath.c_str(), PreloadData::kLocalIDInSharedAssets);
    Object* object = nullptr;
    {
        // The map lock covers the lookup alone and is gone before the file read below. An object
        // already in the map is used without reading it again.
        InstanceIDMapLock lock;
        object = FindInstanceIDInMap(instanceID);
    }
    // Read here and left pending: the hand-over below gives it to the main thread with the rest.
    if (object == nullptr)
    {
        manager.LoadObjectsThreaded(&instanceID, 1, nullptr);
        object = manager.FindPendingObject(instanceID);
    }
    const PreloadData* preloadData = ObjectCast<PreloadData>(object);
    if (preloadData == nullptr)
    {
        // Without preload data the list stays empty, for one of two reasons: the file did not
        // open, or it opened but gave no PreloadData. Only the first counts as missing, and
        // Perform decides whether to report it.
        m_SharedAssetsMissing = !manager.HasOpenStream(sharedAssetsPath.c_str());
        return;
    }
    m_PreloadList.reserve(preloadData->m_Assets.size());
    for (const PPtr<Object>& asset : preloadData->m_Assets)
        m_PreloadList.push_back(asset.GetInstanceID());
    PrepareSceneAssetLoadList(preloadData->m_Dependencies, m_PreloadList);
}

// The positions index the filtered loadList, not the file's listing, because Perform applies them
// to the instance IDs that come back for loadList. If a file lists a global manager, an asset, a
// game object and a transform, loadList gets the last three and sceneObjectPositions gets 1 and 2.
bool LoadSceneOperation::BuildSceneLoadList(PersistentManager& manager, dynamic_array<int64_t>& loadList,
                                            dynamic_array<size_t>& sceneObjectPositions)
{
    SceneLoadPersistentLock lock(manager);
    dynamic_array<int64_t> localIDs(kMemTempAlloc);
    dynamic_array<int> classIDs(kMemTempAlloc);
    manager.ListObjectsInFile(m_ScenePath.c_str(), localIDs, classIDs);
    // Tests the stream and not the size of the listing, so a file that opens with no objects is an
    // empty scene and not a failure.
    if (!manager.HasOpenStream(m_ScenePath.c_str()))
        return false;
    for (size_t index = 0; index < localIDs.size(); ++index)
    {
        const int classID = classIDs[index];
        if (!IsReadFromSceneFile(classID, m_LoadMode))
            continue;
        // Assets integrate through the queue as they come; the rest wait for the activation.
        if (!IsIntegratedAssetClass(classID))
            sceneObjectPositions.push_back(loadList.size());
        loadList.push_back(localIDs[index]);
    }
    return true;
}

void LoadSceneOperation::ReportUnreadableFile(PersistentManager& manager, const char* what, const std::string& path)
{
    std::string message = manager.GetLoadErrorMessage(path.c_str());
    if (message.empty())
        message = Format("The %s '%s' could not be read.", what, path.c_str());
    ErrorString(message);
}

void LoadSceneOperation::ReportUnreadableSceneFile(PersistentManager& manager) { ReportUnreadableFile(manager, "scene file", m_ScenePath); }

void LoadSceneOperation::Perform()
{
    if (IProceduralMaterialLoading* materials = GetIProceduralMaterialLoading())
        materials->CountLoad();

    PersistentManager& manager = GetPersistentManager();
    // The entry's paths are fixed at creation; the main thread does not change them.
    const std::string sharedAssetsPath = m_Scene->sharedAssetsPath;
    if (!sharedAssetsPath.empty())
        ReadPreloadData(manager, sharedAssetsPath);

    // The read error of a file is known only once the file was asked to open, which the listing
    // does: the scene's error is taken after it.
    dynamic_array<int64_t> loadList(kMemTempAlloc);
    dynamic_array<size_t> sceneObjectPositions(kMemTempAlloc);
    if (!BuildSceneLoadList(manager, loadList, sceneObjectPositions))
    {
        ReportUnreadableSceneFile(manager);
        // IntegrateMainThread reads this flag to choose between activating the scene and dropping
        // its entry, so it is set before Perform returns.
        m_Failed.store(true, std::memory_order_release);
        // The preload data read above is not left pending for ever.
        manager.QueuePendingIDs(m_IntegrationQueue);
        SetProgress(kSceneReadingProgress);
        return;
    }
    // Without its shared assets the scene comes up without its assets, which must not pass
    // silently: every built player has the first scene's, and a later scene that refers to its
    // file needs it as much.
    if (m_SharedAssetsMissing &&
        (m_LoadMode == kLoadFirstScene || manager.ListsExternalFile(m_ScenePath.c_str(), sharedAssetsPath.c_str())))
        ReportUnreadableFile(manager, "shared assets file", sharedAssetsPath);

    // One progress object serves all three reads below, so the bar does not start again with each
    // file. The total is fixed beforehand: 12 scene objects and 30 preload entries make 42.
    LoadProgress progress;
    progress.progress = GetProgressTarget();
    progress.scale = kSceneReadingProgress;
    progress.totalCount = static_cast<float>(loadList.size() + m_PreloadList.size());
    progress.doneCount = 0.0f;
    progress.AddCallback(&LoadOperation::OnObjectLoaded, &m_IntegrationQueue);

    manager.LoadObjectsThreaded(m_PreloadList.data(), static_cast<int>(m_PreloadList.size()), &progress);
    if (!sharedAssetsPath.empty())
    {
        dynamic_array<int64_t> sharedLocalIDs(kMemTempAlloc);
        dynamic_array<int32_t> sharedInstanceIDs(kMemTempAlloc);
        manager.LoadFileCompletely(sharedAssetsPath.c_str(), sharedLocalIDs, sharedInstanceIDs, -1, false, &progress);
    }
    // Hands over the assets, with the PreloadData that ReadPreloadData left pending, before any
    // scene object is read and becomes pending too.
    manager.QueuePendingIDs(m_IntegrationQueue);

    {
        // One lock spans the read, the sorting of the pending objects and the closing of the
        // streams, so no other holder of this lock comes in between.
        SceneLoadPersistentLock lock(manager);
        dynamic_array<int32_t> instanceIDs(kMemTempAlloc);
        manager.LoadFileCompletely(m_ScenePath.c_str(), loadList, instanceIDs, static_cast<int>(loadList.size()), true,
                                   &progress);

        dynamic_array<int32_t> sceneObjects(kMemTempAlloc);
        sceneObjects.reserve(sceneObjectPositions.size());
        for (size_t position : sceneObjectPositions)
        {
            // Covers a read that returns fewer instance IDs than loadList has entries.
            if (position < instanceIDs.size())
                sceneObjects.push_back(instanceIDs[position]);
        }
        // The scene objects must leave the pending set first. QueuePendingIDs then takes what
        // remains, the assets. In the other order the scene objects would go to the integration
        // queue and be integrated before the activation.
        manager.MovePendingIDsToAwakeQueue(sceneObjects.data(), static_cast<int>(sceneObjects.size()), m_AwakeQueue);
        manager.QueuePendingIDs(m_IntegrationQueue);

        // Streams that a bundle or a web stream opened stay with their owner.
        if (!manager.IsStreamLoaded(m_ScenePath.c_str()))
            manager.UnloadStream(m_ScenePath.c_str(), true);
        if (!sharedAssetsPath.empty() && !manager.IsStreamLoaded(sharedAssetsPath.c_str()))
            manager.UnloadStream(sharedAssetsPath.c_str(), true);
    }
    SetProgress(kSceneReadingProgress);
}

bool LoadSceneOperation::IntegrateTimeSliced(int32_t budgetMs)
{
    if (!LoadOperation::IntegrateTimeSliced(budgetMs))
        return false;
    // The first call that finds everything integrated after Perform has ended returns false and
    // sets the flag, and the next returns true. While the status is not yet kStatusPerformed, the
    // extra step is not used up.
    if (m_SettleStepDone || GetStatus() != kStatusPerformed)
        return true;
    // One more step once everything is integrated: the scene activates no earlier than the next
    // frame, unless the main thread waits for every load.
    m_SettleStepDone = true;
    return false;
}

void LoadSceneOperation::IntegrateMainThread()
{
    ORLEN_ASSERT_MAIN_THREAD();
    SceneRegistry& registry = GetSceneRegistry();
    if (HasFailed())
    {
        // Still needed after a failure: Perform queued the preload data it had read, and this
        // integrates it.
        LoadOperation::IntegrateMainThread();
        registry.RemoveScene(m_Scene);
        m_Scene = nullptr;
        m_PreloadList.clear_dealloc();
        m_AwakeQueue.Clear();
        SetProgress(1.0f);
        LeavePendingLoads();
        return;
    }

    // The scene counts as activating during the last asset integration as well as the awakening.
    // Push and pop must pair up, so no case of the switch may return early.
    registry.PushActivatingScene(m_Scene);
    LoadOperation::IntegrateMainThread();
    switch (m_LoadMode)
    {
    case kLoadSingle:
        ActivateSingleScene(*m_Scene, m_AwakeQueue);
        break;
    case kLoadAdditive:
        // All the objects are registered before the first is awoken, so that one can find another
        // by instance ID while it awakes.
        m_AwakeQueue.RegisterObjectsInInstanceIDMap();
        AwakeSceneObjects(m_Scene->handle, m_AwakeQueue, m_LoadMode);
        break;
    case kLoadFirstScene:
        ActivateFirstScene(*m_Scene, m_AwakeQueue);
        break;
    default:
        break;
    }
    registry.PopActivatingScene();

    // A caller may hold its reference long after the load, so the lists are emptied here and not
    // left to the destructor.
    m_PreloadList.clear_dealloc();
    m_AwakeQueue.Clear();
    m_IntegrationQueue.FreeBlocks();
    SetProgress(1.0f);
    LeavePendingLoads();
}

LoadSceneOperation* CreateSceneLoad(SceneRegistry& registry, const std::string& scenePath, const std::string& sharedAssetsPath,
                                    int32_t buildIndex, int32_t loadMode, bool mustCompleteNextFrame, SceneEntry** scene)
{
    ORLEN_ASSERT_MAIN_THREAD();
    SceneEntry* entry = registry.AddScene(scenePath, sharedAssetsPath, buildIndex);
    if (scene != nullptr)
        *scene = entry;
    LoadSceneOperation* operation = new LoadSceneOperation(*entry, loadMode, mustCompleteNextFrame);
    GetPreloadManager().AddToQueue(operation);
    // The previous scene's assets that nothing uses any more go right after the load.
    if (loadMode == LoadSceneOperation::kLoadSingle)
        UnloadUnusedAssetsOperation::Create(kUnloadIncludeManagedReferences)->Release();
    return operation;
}

SceneEntry* LoadSceneSynchronously(SceneRegistry& registry, const std::string& scenePath,
                                   const std::string& sharedAssetsPath, int32_t buildIndex, int32_t loadMode)
{
    SceneEntry* scene = nullptr;
    LoadSceneOperation* operation = CreateSceneLoad(registry, scenePath, sharedAssetsPath, buildIndex, loadMode, true, &scene);
    // Waits for the whole queue, so loads queued earlier finish too before this returns.
    GetPreloadManager().WaitForAll();
    // Asked before the Release below, which may delete the operation. On failure the registry has
    // dropped the entry, so the pointer from CreateSceneLoad must not be returned.
    if (operation->HasFailed())
        scene = nullptr;
    operation->Release();
    return scene;
}

LoadSceneOperation* LoadLevelAsync(const std::string& name, int32_t buildIndex, bool additive, bool mustCompleteNextFrame)
{
    std::string scenePath;
    std::string sharedAssetsPath;
    int resolvedIndex = -1;
    // The lookup comes before the bound, so an unknown scene gives null even when 64 loads are
    // pending.
    if (!ResolveSceneToLoad(name, buildIndex, scenePath, sharedAssetsPath, resolvedIndex))
        return nullptr;
    const int32_t loadMode = additive ? LoadSceneOperation::kLoadAdditive : LoadSceneOperation::kLoadSingle;
    const BuildSettings* settings = GetBuildSettingsPtr();
    // The name serves only the refusal message. An empty name with resolved index 2 takes the
    // build settings' name for scene 2.
    const std::string sceneName = !name.empty() || settings == nullptr ? name : settings->GetSceneName(resolvedIndex);
    // Checked before CreateSceneLoad, so a refused load adds no registry entry, no operation and
    // no collection of unused assets.
    if (!MayQueueSceneLoad(sceneName, resolvedIndex))
        return LoadSceneOperation::Refused();
    return CreateSceneLoad(GetSceneRegistry(), scenePath, sharedAssetsPath, resolvedIndex, loadMode, mustCompleteNextFrame,
                           nullptr);
}
