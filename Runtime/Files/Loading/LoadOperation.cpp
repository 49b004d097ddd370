#include "Runtime/Files/Loading/LoadOperation.h"
#include "Platform/Shell/MonotonicClock.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/Object.h"
#include "Runtime/Files/Loading/LoadingHooks.h"
#include "Runtime/Serialization/Persistence/PersistentManager/LoadProgress.h"
#include "Runtime/Serialization/Persistence/PersistentManager/PersistentManager.h"
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"

namespace
{
// Integrated as soon as read, like textures and meshes.
constexpr int kEarlyIntegratedClassID = kClassAnimationClip;
// The share of the progress bar that reading fills; integration fills the rest.
constexpr float kLoadingProgressScale = 0.9f;

// Main lock held for the whole bulk load and hand-over, as the persistent manager expects.
class PersistentManagerLock
{
public:
    explicit PersistentManagerLock(PersistentManager& manager) : m_Manager(manager) { m_Manager.Lock(); }
    ~PersistentManagerLock() { m_Manager.Unlock(); }
    PersistentManagerLock(const PersistentManagerLock&) = delete;
    PersistentManagerLock& operator=(const PersistentManagerLock&) = delete;

private:
    PersistentManager& m_Manager;
};
}

LoadOperation::LoadOperation() = default;

// The queue's destructor frees whatever blocks IntegrateMainThread left.
LoadOperation::~LoadOperation() = default;

bool LoadOperation::IsEarlyIntegratedClass(int classID)
{
    return IsDerivedFromClassID(classID, kEarlyIntegratedClassID) || IsDerivedFromClassID(classID, kClassTexture) ||
           IsDerivedFromClassID(classID, kClassMesh);
}

bool LoadOperation::IsIntegratedAssetClass(int classID)
{
    return IsDerivedFromClassID(classID, kClassMaterial) || IsDerivedFromClassID(classID, kClassSprite) ||
           IsEarlyIntegratedClass(classID);
}

void LoadOperation::OnObjectLoaded(Object* object, void* queue)
{
    if (object != nullptr && IsEarlyIntegratedClass(object->GetClassID()))
        static_cast<IntegrationQueue*>(queue)->Push(object->GetInstanceID());
}

void LoadOperation::Perform()
{
    if (IProceduralMaterialLoading* materials = GetIProceduralMaterialLoading())
        materials->CountLoad();

    LoadProgress progress;
    progress.progress = GetProgressTarget();
    progress.scale = kLoadingProgressScale;
    progress.totalCount = static_cast<float>(m_ObjectsToLoad.size());
    progress.doneCount = 0.0f;
    progress.AddCallback(&LoadOperation::OnObjectLoaded, &m_IntegrationQueue);

    PersistentManager& manager = GetPersistentManager();
    {
        PersistentManagerLock lock(manager);
        manager.LoadObjectsThreaded(m_ObjectsToLoad.data(), static_cast<int>(m_ObjectsToLoad.size()), &progress);
        manager.QueuePendingIDs(m_IntegrationQueue);
    }
    m_ObjectsToLoad.clear_dealloc();
    SetProgress(1.0f);
}

bool LoadOperation::IntegrateQueuedObjects(IntegrationQueue& queue, int32_t budgetMs)
{
    ORLEN_ASSERT_MAIN_THREAD();
    if (queue.IsEmpty())
        return true;

    PersistentManager& manager = GetPersistentManager();
    const uint64_t start = plat::GetMonotonicTicks();
    while (plat::WholeMillisecondsSince(start) < budgetMs)
    {
        int32_t instanceID = 0;
        if (!queue.Front(instanceID))
            break;
        // The preload thread holds this lock while it reads or hands objects over: come back
        // next frame rather than stall this one.
        if (!manager.TryLockIntegration())
            return false;
        // Releases the integration lock. An ID queued twice finds nothing the second time.
        manager.TakeReadyPendingObject(instanceID);
        queue.Pop();
    }
    return queue.IsEmpty();
}

bool LoadOperation::IntegrateTimeSliced(int32_t budgetMs)
{
    ORLEN_ASSERT_MAIN_THREAD();
    if (!IntegrateQueuedObjects(m_IntegrationQueue, budgetMs))
        return false;
    IProceduralMaterialLoading* materials = GetIProceduralMaterialLoading();
    return materials == nullptr || !materials->HasPendingWork();
}

void LoadOperation::IntegrateMainThread()
{
    ORLEN_ASSERT_MAIN_THREAD();
    if (IPendingTextureUploads* uploads = GetIPendingTextureUploads())
        uploads->UploadPendingTextures();
    m_IntegrationQueue.FreeBlocks();
}
