#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/ObjectModel/AwakeQueue/AwakeAfterLoadQueue.h"
#include "Runtime/Files/Loading/LoadOperation.h"

class PersistentManager;
class SceneRegistry;
struct SceneEntry;

// Loads one scene: on the preload thread the assets its shared-assets file lists first (its
// PreloadData), then that file's objects, then the scene file's objects; on the main thread the
// assets integrate in time slices and, once activation is allowed, the scene objects are
// registered and awoken, replacing the previous scene (single), joining it (additive) or
// becoming the first one.
//
// A scene file that cannot be read fails the load: it is reported once on the preload thread,
// the operation completes without activating anything (the previous scene stays, the scripts
// are not told) and its registry entry is dropped.
class LoadSceneOperation : public LoadOperation
{
public:
    enum LoadMode : int32_t
    {
        kLoadSingle = 0,
        kLoadAdditive = 1,
        kLoadFirstScene = 2,
    };

    LoadSceneOperation(SceneEntry& scene, int32_t loadMode, bool mustCompleteNextFrame);
    ~LoadSceneOperation() override;

    // What a load refused before it was queued answers: done, as a failed load ends (no scene,
    // progress 1), never queued. One operation of the process serves every refusal, so that a
    // flood of them costs no memory: the caller owns a reference to it, as to a new one.
    static LoadSceneOperation* Refused();

    bool GetAllowSceneActivation() const override { return m_AllowSceneActivation.load(std::memory_order_acquire); }
    void SetAllowSceneActivation(bool allow) override { m_AllowSceneActivation.store(allow, std::memory_order_release); }
    bool MustCompleteNextFrame() const override { return m_MustCompleteNextFrame; }

    // Preload thread.
    void Perform() override;
    // Main thread: the assets' time slices, then one more step after the thread has finished
    // before the scene may activate.
    bool IntegrateTimeSliced(int32_t budgetMs) override;
    // Main thread: the activation.
    void IntegrateMainThread() override;

    // The scene file could not be read; meaningful once the operation has been performed.
    bool HasFailed() const { return m_Failed.load(std::memory_order_acquire); }
    // Null once a failed load has dropped its entry.
    SceneEntry* GetScene() const { return m_Scene; }
    int32_t GetLoadMode() const { return m_LoadMode; }
    const dynamic_array<int32_t>& GetPreloadList() const { return m_PreloadList; }

private:
    struct RefusedTag
    {
    };
    explicit LoadSceneOperation(RefusedTag);

    // Off the pending scene loads once: when it is done, or when it is dropped undone.
    void LeavePendingLoads();

    // Preload thread, step by step.
    void ReadPreloadData(PersistentManager& manager, const std::string& sharedAssetsPath);
    // Lists the scene file's objects to read (local IDs, file order) and the positions of the
    // scene objects among them; false when the file did not open.
    bool BuildSceneLoadList(PersistentManager& manager, dynamic_array<int64_t>& loadList,
                            dynamic_array<size_t>& sceneObjectPositions);
    void ReportUnreadableSceneFile(PersistentManager& manager);
    // The persistent manager's text for the file, else "The <what> '<path>' could not be read.".
    static void ReportUnreadableFile(PersistentManager& manager, const char* what, const std::string& path);

    SceneEntry* m_Scene;
    std::string m_ScenePath;
    bool m_SharedAssetsMissing = false; // set by the read of the preload data
    dynamic_array<int32_t> m_PreloadList{kMemDynamicArray};
    AwakeAfterLoadQueue m_AwakeQueue{kMemSerialization};
    int32_t m_LoadMode;
    std::atomic<bool> m_AllowSceneActivation{true};
    bool m_SettleStepDone = false;
    bool m_MustCompleteNextFrame;
    std::atomic<bool> m_Failed{false};
    std::atomic<bool> m_CountedAsPending{false};
};

// Adds the scene to the registry (returned through scene) and queues its load; the caller owns
// the operation's first reference. A single-mode load also queues a collection of unused assets
// (managed references included) that runs right after it.
LoadSceneOperation* CreateSceneLoad(SceneRegistry& registry, const std::string& scenePath, const std::string& sharedAssetsPath,
                                    int32_t buildIndex, int32_t loadMode, bool mustCompleteNextFrame, SceneEntry** scene);

// Loads the scene and returns once it is active; null when its file could not be read.
SceneEntry* LoadSceneSynchronously(SceneRegistry& registry, const std::string& scenePath,
                                   const std::string& sharedAssetsPath, int32_t buildIndex, int32_t loadMode);

// The native side of the scripts' asynchronous level load: the scene by name (build index -1) or
// by build index, single or additive. Null, after the lookup's message, when there is no such
// scene; a refused operation, already done, when kMaxPendingSceneLoads loads are pending
// (PendingSceneLoads.h); otherwise the queued operation. The caller owns the first reference.
LoadSceneOperation* LoadLevelAsync(const std::string& name, int32_t buildIndex, bool additive, bool mustCompleteNextFrame);
