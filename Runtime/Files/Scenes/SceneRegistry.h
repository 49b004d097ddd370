#pragma once
#include <cstdint>
#include <string>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/ObjectModel/Serialization/ReferencedObjects.h"

class Object;

// One scene created by a load: its file, its shared-assets file (empty when it has none) and its
// build index (-1 for a scene of an asset bundle). Loaded once its activation has finished.
struct SceneEntry
{
    int32_t handle = 0;
    std::string scenePath;
    std::string sharedAssetsPath;
    int32_t buildIndex = -1;
    bool loaded = false;
};

// Every scene loaded or loading, the scenes whose activation is running, the objects kept across
// single-mode loads and what the last single-mode load activated. Main thread only, except that a
// load operation reads its entry's paths (fixed at creation) on the preload thread.
class SceneRegistry
{
public:
    static constexpr int32_t kFirstHandle = 100;

    SceneRegistry() = default;
    ~SceneRegistry();
    SceneRegistry(const SceneRegistry&) = delete;
    SceneRegistry& operator=(const SceneRegistry&) = delete;

    // A new entry with the next handle, not loaded; the registry owns it.
    SceneEntry* AddScene(const std::string& scenePath, const std::string& sharedAssetsPath, int32_t buildIndex);
    // Deletes an entry that will never load.
    void RemoveScene(SceneEntry* scene);
    // Linear search; null when no scene has the handle.
    SceneEntry* FindScene(int32_t handle) const;
    const dynamic_array<SceneEntry*>& GetScenes() const { return m_Scenes; }

    void PushActivatingScene(SceneEntry* scene);
    // Pops the top entry and marks it loaded.
    void PopActivatingScene();
    SceneEntry* GetActivatingScene() const { return m_ActivationStack.empty() ? nullptr : m_ActivationStack.back(); }

    // For every loaded scene, in order: the scene-unloaded callbacks with its handle, then the
    // entry goes. Scenes still loading stay.
    void RemoveLoadedScenes();

    void AddKeptObject(Object& object);
    // The kept objects that still exist and everything they reach through followed references.
    // IDs whose object is gone leave the kept list (the last one takes the place).
    void CollectKeptObjects(InstanceIDSet& objects);
    const dynamic_array<int32_t>& GetKeptObjects() const { return m_KeptObjects; }

    int32_t GetLoadedLevel() const { return m_LoadedLevel; }
    bool IsLoadedFromAssetBundle() const { return m_LoadedFromAssetBundle; }
    const std::string& GetLoadedAssetBundleSceneName() const { return m_LoadedAssetBundleSceneName; }
    const std::string& GetPendingAssetBundleSceneName() const { return m_PendingAssetBundleSceneName; }
    void SetPendingAssetBundleSceneName(const std::string& name) { m_PendingAssetBundleSceneName = name; }
    // After a single-mode activation: a negative index is a scene of an asset bundle, whose
    // pending name becomes the loaded one.
    void SetLoadedLevel(int32_t buildIndex);

    // Before the first scene: no kept objects, level 0, nothing from a bundle.
    void ResetForFirstScene();

private:
    dynamic_array<SceneEntry*> m_Scenes{kMemSceneManager};
    int32_t m_NextHandle = kFirstHandle;
    dynamic_array<SceneEntry*> m_ActivationStack{kMemSceneManager};
    dynamic_array<int32_t> m_KeptObjects{kMemSceneManager};
    int32_t m_LoadedLevel = 0;
    bool m_LoadedFromAssetBundle = false;
    std::string m_LoadedAssetBundleSceneName;
    std::string m_PendingAssetBundleSceneName;
};

// The process's registry, from the start-up list's initialisation to its cleanup.
SceneRegistry& GetSceneRegistry();

// The native side of keeping an object across scene loads.
void MarkDontDestroyOnLoad(Object& object);
