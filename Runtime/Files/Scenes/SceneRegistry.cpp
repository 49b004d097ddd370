/*
 * Owns the scene entries and remembers which objects survive a single-mode load. An entry is added
 * as not loaded, pushed while it activates and marked loaded when popped, after which the next
 * teardown may remove it. The kept list stores instance IDs, which are resolved and pruned when a
 * load collects them. One registry exists per process, created and destroyed through the start-up
 * registration.
 */
#include "Runtime/Files/Scenes/SceneRegistry.h"
#include <algorithm>
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Registration/CallbackListRegistry.h"
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"
#include "Runtime/Core/Foundation/Utilities/InitCleanup.h"
#include "Runtime/Core/ObjectModel/BaseClasses/Object.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"

namespace
{
SceneRegistry* gSceneRegistry = nullptr;

void CreateSceneRegistry(void*)
{
    gSceneRegistry = ORLEN_NEW(SceneRegistry, kMemSceneManager)();
}

void DestroySceneRegistry(void*)
{
    if (gSceneRegistry == nullptr)
        return;
    ORLEN_DELETE(gSceneRegistry, kMemSceneManager);
    gSceneRegistry = nullptr;
}

InitCleanupRegistration s_SceneRegistryRegistration(&CreateSceneRegistry, &DestroySceneRegistry, 1);
} // namespace

SceneRegistry::~SceneRegistry()
{
    // The registry owns its entries. The activation stack just borrows the same pointers and frees
    // nothing.
    for (SceneEntry* scene : m_Scenes)
        ORLEN_DELETE(scene, kMemSceneManager);
}

SceneEntry* SceneRegistry::AddScene(const std::string& scenePath, const std::string& sharedAssetsPath, int32_t buildIndex)
{
    SceneEntry* scene = ORLEN_NEW(SceneEntry, kMemSceneManager)();
    // Handles grow by one from 100 and are not reused after a scene goes, so the first three
    // scenes get 100, 101 and 102.
    scene->handle = m_NextHandle++;
    scene->scenePath = scenePath;
    scene->sharedAssetsPath = sharedAssetsPath;
    scene->buildIndex = buildIndex;
    m_Scenes.push_back(scene);
    return scene;
}

void SceneRegistry::RemoveScene(SceneEntry* scene)
{
    // A pointer the list does not hold is ignored and not deleted. No scene-unloaded callback runs
    // here.
    auto found = std::find(m_Scenes.begin(), m_Scenes.end(), scene);
    if (found == m_Scenes.end())
        return;
    m_Scenes.erase(found);
    ORLEN_DELETE(scene, kMemSceneManager);
}

SceneEntry* SceneRegistry::FindScene(int32_t handle) const
{
    for (SceneEntry* scene : m_Scenes)
    {
        if (scene->handle == handle)
            return scene;
    }
    return nullptr;
}

void SceneRegistry::PushActivatingScene(SceneEntry* scene)
{
    m_ActivationStack.push_back(scene);
}

void SceneRegistry::PopActivatingScene()
{
    if (m_ActivationStack.empty())
        return;
    // From here on RemoveLoadedScenes may delete the entry, so the pop belongs after the
    // activation's last use of it.
    m_ActivationStack.back()->loaded = true;
    m_ActivationStack.pop_back();
}

void SceneRegistry::RemoveLoadedScenes()
{
    ORLEN_ASSERT_MAIN_THREAD();
    dynamic_array<SceneEntry*> remaining(kMemSceneManager);
    for (SceneEntry* scene : m_Scenes)
    {
        if (!scene->loaded)
        {
            remaining.push_back(scene);
            continue;
        }
        GetCallbackListRegistry().sceneUnloaded.Invoke(scene->handle);
        ORLEN_DELETE(scene, kMemSceneManager);
    }
    m_Scenes.swap(remaining);
}

void SceneRegistry::AddKeptObject(Object& object)
{
    // An ID rather than a pointer is stored, so an object destroyed later is noticed when the list
    // is next collected.
    m_KeptObjects.push_back(object.GetInstanceID());
}

void SceneRegistry::CollectKeptObjects(InstanceIDSet& objects)
{
    objects.clear();
    // The index moves on just when the entry is kept, because a removal puts an unchecked ID in
    // its place: with 7, 8, 9 and 8 gone, the list becomes 7, 9 and index 1 is examined again.
    for (size_t index = 0; index < m_KeptObjects.size();)
    {
        Object* object = PPtr<Object>(m_KeptObjects[index]).Resolve();
        if (object == nullptr)
        {
            m_KeptObjects[index] = m_KeptObjects.back();
            m_KeptObjects.pop_back();
            continue;
        }
        CollectReferencedObjects(*object, objects);
        ++index;
    }
}

void SceneRegistry::SetLoadedLevel(int32_t buildIndex)
{
    m_LoadedLevel = buildIndex;
    // A built scene leaves both bundle names as they were, so the flag tells whether the loaded
    // name is current.
    if (buildIndex >= 0)
    {
        m_LoadedFromAssetBundle = false;
        return;
    }
    m_LoadedFromAssetBundle = true;
    m_LoadedAssetBundleSceneName = m_PendingAssetBundleSceneName;
    m_PendingAssetBundleSceneName.clear();
}

// Scene entries and the handle counter are left alone.
void SceneRegistry::ResetForFirstScene()
{
    m_KeptObjects.clear_dealloc();
    m_LoadedLevel = 0;
    m_LoadedFromAssetBundle = false;
    m_LoadedAssetBundleSceneName.clear();
    m_PendingAssetBundleSceneName.clear();
}

SceneRegistry& GetSceneRegistry()
{
    return *gSceneRegistry;
}

void MarkDontDestroyOnLoad(Object& object)
{
    GetSceneRegistry().AddKeptObject(object);
}
