/*
 * Turns a loaded scene into the live one on the main thread, by one of two paths. The single-mode
 * path flags the objects to keep, destroys the rest of the old level, then registers and awakes
 * the new scene's objects from the queue, cleans up and announces the level. The first-scene path
 * skips the teardown of game objects and replaces just the per-scene managers. Both register the
 * queue's objects, put managers into their slots and then awake, in that order.
 */
#include "Runtime/Files/Scenes/SceneActivation.h"
#include <vector>
#include "Platform/Shell/MonotonicClock.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Registration/CallbackListRegistry.h"
#include "Runtime/Core/Foundation/Registration/IAudio.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"
#include "Runtime/Core/Foundation/Utilities/TicksToNanoseconds.h"
#include "Runtime/Core/ObjectModel/AwakeQueue/AwakeAfterLoadQueue.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/GameManager.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/DelayedCalls/DelayedCallManager.h"
#include "Runtime/Core/ObjectModel/GameObjects/Destruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/GameObjects/HierarchyQueries.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDefinition.h"
#include "Runtime/Core/ObjectModel/Time/TimeManager.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Files/Scenes/SceneLoadingHooks.h"
#include "Runtime/Files/Scenes/SceneRegistry.h"

namespace
{
// Hide-flag value 4 keeps an object through the level teardown.
constexpr uint32_t kKeepThroughLevelUnloadHideFlag = 4;
// The delayed calls that wait for a level to be loaded.
constexpr int kDelayedCallsAfterLevelLoad = 16;

// The flags are a bit mask, so other bits don't matter: 5 contains 4 and is kept, 3 does not and
// goes.
bool IsKeptThroughLevelUnload(const Object& object)
{
    return (object.GetHideFlags() & kKeepThroughLevelUnloadHideFlag) != 0;
}

// The physics manager re-reads the scene's settings after every level change.
void AwakePhysicsManagerAfterLevelLoad()
{
    if (GameManager* physics = GetManagerFromSlot(kPhysicsManagerSlot))
        physics->AwakeAfterLoad(0);
}

void RunDelayedCallsAfterLevelLoad()
{
    if (DelayedCallManager* delayedCalls = GetDelayedCallManagerPtr())
        delayedCalls->Update(kDelayedCallsAfterLevelLoad);
}

void ApplyQualitySettingsAfterLevelLoad()
{
    if (ISceneRendering* rendering = GetISceneRendering())
        rendering->ApplyQualitySettings(-1, false);
}

void UpdateRenderersAfterLevelLoad()
{
    if (ISceneRendering* rendering = GetISceneRendering())
        rendering->UpdateAllRenderers();
}

// Looks the ID up at the moment of destruction, so an object that went away with an earlier one in
// the same list is skipped.
void DestroyLiveObject(int instanceID)
{
    if (Object* object = FindInstanceIDInMap(instanceID))
        DestroyObjectImmediate(object, false);
}
} // namespace

void AwakeSceneObjects(int32_t sceneHandle, AwakeAfterLoadQueue& queue, int32_t loadMode)
{
    ORLEN_ASSERT_MAIN_THREAD();
    CallbackListRegistry& callbacks = GetCallbackListRegistry();
    callbacks.beforeSceneAwake.Invoke(sceneHandle, queue, loadMode);
    queue.AwakeAllSortedByID();
    callbacks.afterSceneAwake.Invoke(sceneHandle, queue, loadMode);
}

void UnloadLevelObjects()
{
    ORLEN_ASSERT_MAIN_THREAD();
    const uint64_t start = plat::GetMonotonicTicks();
    // Runs first, so the scene-unloaded callbacks fire while the old objects still exist. The
    // entry being activated must not be marked loaded yet, or it would be deleted here while
    // ActivateSingleScene still uses it.
    GetSceneRegistry().RemoveLoadedScenes();

    // IDs are gathered before anything is destroyed, so destruction does not disturb the walk. The
    // inner scope drops the larger list of live IDs before destruction starts.
    dynamic_array<int> gameObjects(kMemTempAlloc);
    {
        dynamic_array<int> live(kMemTempAlloc);
        CollectLiveInstanceIDsOfClass(kClassGameObject, live, false);
        for (int instanceID : live)
        {
            const Object* object = FindInstanceIDInMap(instanceID);
            if (object != nullptr && !object->IsPersistent() && !IsKeptThroughLevelUnload(*object))
                gameObjects.push_back(instanceID);
        }
    }
    DestroyGameObjectsRootsFirst(gameObjects);

    dynamic_array<int> levelManagers(kMemTempAlloc);
    CollectLevelGameManagers(levelManagers);
    // The managers go after the game objects, so they are still there while those are destroyed.
    for (int instanceID : levelManagers)
        DestroyLiveObject(instanceID);

    GetCallbackListRegistry().afterSceneObjectsUnloaded.Invoke();

    // Ticks become nanoseconds, then seconds, then milliseconds: 250000000 ns gives 0.25 s and
    // prints 250.000000 ms.
    const float seconds = static_cast<float>(static_cast<double>(TicksToNanoseconds(plat::GetMonotonicTicks() - start)) * 1e-9);
    PrintfConsole("UnloadTime: %f ms\n", seconds * 1000.0f);
}

void PostLevelLoadCleanup()
{
    ORLEN_ASSERT_MAIN_THREAD();
    GetCallbackListRegistry().afterSceneLoadIntegrated.Invoke();
    if (ISceneTempTextures* pool = GetISceneTempTextures())
        pool->GarbageCollect(0);
    if (ISceneGfxDevice* device = GetISceneGfxDevice())
        device->InvalidateState();
    ClearLogMessagesOnce();
    if (ISceneScripting* scripting = GetISceneScripting())
        scripting->CollectGarbage();
    UpdateRenderersAfterLevelLoad();
    AwakePhysicsManagerAfterLevelLoad();
    RunDelayedCallsAfterLevelLoad();
    ApplyQualitySettingsAfterLevelLoad();
}

void ActivateSingleScene(SceneEntry& scene, AwakeAfterLoadQueue& queue)
{
    ORLEN_ASSERT_MAIN_THREAD();
    if (IOnScreenKeyboard* keyboard = GetIOnScreenKeyboard())
        keyboard->Hide();

    // The kept objects and everything they reach carry the keep flag through the teardown; those
    // that carried it already keep it afterwards.
    SceneRegistry& registry = GetSceneRegistry();
    // Holds just the objects flagged here, so the cleanup loop does not strip the flag from one
    // that had it before the load.
    std::vector<int> marked;
    {
        InstanceIDSet kept;
        registry.CollectKeptObjects(kept);
        for (int instanceID : kept)
        {
            Object* object = FindInstanceIDInMap(instanceID);
            if (object == nullptr || IsKeptThroughLevelUnload(*object))
                continue;
            object->SetHideFlags(object->GetHideFlags() | kKeepThroughLevelUnloadHideFlag);
            marked.push_back(instanceID);
        }
    }

    if (IAudio* audio = GetIAudio())
        audio->VideoTexturesBeforeLevelUnload();
    UnloadLevelObjects();

    // Without this reset, an object that is no longer reached from a kept one would still survive
    // the next load. Flags of 1 became 5 for the teardown and return to 1. The lookup is repeated
    // because an object may have gone in between.
    for (int instanceID : marked)
    {
        if (Object* object = FindInstanceIDInMap(instanceID))
            object->SetHideFlags(object->GetHideFlags() & ~kKeepThroughLevelUnloadHideFlag);
    }

    // Set before the awake step, so code that runs while objects awake already reads the new
    // level. An index of -1 also moves the pending bundle scene name into place.
    registry.SetLoadedLevel(scene.buildIndex);

    // The teardown finds objects by instance ID, so the new scene's objects are registered after
    // it and can't be destroyed with the old level.
    queue.RegisterObjectsInInstanceIDMap();
    // Must come before the awake step, so that an object asking for a manager by slot while it
    // awakes gets the loaded one.
    AssignLoadedManagersToSlots(queue);
    AwakeSceneObjects(scene.handle, queue, 0);
    PostLevelLoadCleanup();

    // Carries -1 for a scene from an asset bundle, which has no build index.
    MessageData buildIndex = MessageData::FromInt(scene.buildIndex);
    SendMessageToAllActiveGameObjects(kOnLevelWasLoaded, &buildIndex);
    GetCallbackListRegistry().afterSingleSceneActivation.Invoke();
    if (TimeManager* time = GetTimeManagerPtr())
        time->DidLoadLevel();
}

void ActivateFirstScene(SceneEntry& scene, AwakeAfterLoadQueue& queue)
{
    ORLEN_ASSERT_MAIN_THREAD();
    // The old per-scene managers leave before the queue's objects are registered, so the scene's
    // own ones can take the slots.
    DestroyLevelGameManagers();
    queue.RegisterObjectsInInstanceIDMap();
    AssignLoadedManagersToSlots(queue);
    // Callbacks receive load mode 2 here and 0 on the single-mode path, which lets them tell the
    // two apart.
    AwakeSceneObjects(scene.handle, queue, 2);
    AwakePhysicsManagerAfterLevelLoad();
    RunDelayedCallsAfterLevelLoad();
    ApplyQualitySettingsAfterLevelLoad();
    UpdateRenderersAfterLevelLoad();
}
