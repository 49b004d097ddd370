/*
 * Brings the engine up in stages, loads the first scene, applies focus and pause changes, and
 * takes everything down again. PlayerInitRuntime, PlayerInitEngineNoGraphics,
 * PlayerInitEngineGraphics and PlayerLoadFirstScene build on one another in that order, with
 * InitializeEngine and InitializeEngineGraphics as the inner parts of the middle two.
 * PlayerCleanup and then PlayerCleanupRuntime undo them. The stages share two flags, which keep
 * the runtime and graphics steps from running twice before their cleanup, and the pause state,
 * which quitting overwrites.
 */
#include "Runtime/Player/Loop/PlayerStartup.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/Sprites/SpriteRenderer.h"
#include <string>
#include "Runtime/Camera/CullingGroups/CullingGroup.h"
#include "Runtime/Core/Foundation/Jobs/JobQueue.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Registration/CallbackListRegistry.h"
#include "Runtime/Core/Foundation/Registration/IAudio.h"
#include "Runtime/Core/Foundation/Registration/ITextRendering.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Core/Foundation/Registration/RegistrationLists.h"
#include "Runtime/Core/Foundation/Registration/StaticModuleCallbacks.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/Foundation/Strings/VersionNumber.h"
#include "Runtime/Core/Foundation/Threads/Thread.h"
#include "Runtime/Core/Foundation/Utilities/InitCleanup.h"
#include "Runtime/Core/Foundation/Utilities/PathNameUtility.h"
#include "Runtime/Core/ObjectModel/AwakeQueue/AwakeAfterLoadQueue.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/GameManager.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PersistentManagerInterface.h"
#include "Runtime/Core/ObjectModel/GameObjects/BatchDelete.h"
#include "Runtime/Core/ObjectModel/GameObjects/Destruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/HierarchyQueries.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDefinition.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDispatchTable.h"
#include "Runtime/Core/ObjectModel/Time/TimeManager.h"
#include "Runtime/Camera/RenderLoops/Skybox.h"
#include "Runtime/Files/Bundles/AssetBundle.h"
#include "Runtime/Files/FileSystem/AsyncRead/AsyncReadManager.h"
#include "Runtime/Files/FileSystem/FileFunctions.h"
#include "Runtime/Files/FileSystem/FileSystem.h"
#include "Runtime/Files/Loading/PreloadManager.h"
#include "Runtime/Files/Resources/BuiltinResourceManager.h"
#include "Runtime/Files/Resources/ResourceManager.h"
#include "Runtime/Files/Scenes/BuildSettings.h"
#include "Runtime/Files/Scenes/LoadSceneOperation.h"
#include "Runtime/Files/Scenes/PreloadData.h"
#include "Runtime/Files/Scenes/SceneRegistry.h"
#include "Runtime/Graphics/Textures/TempTexturePool.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Player/Input/InputManager.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/Player/Loop/PlayerGfxDevice.h"
#include "Runtime/Player/Loop/PlayerLoop.h"
#include "Runtime/Player/Loop/PlayerSubsystems.h"
#include "Runtime/Player/Loop/PlayerLoopClasses.h"
#include "Runtime/Player/Loop/Primitives/PrimitiveComponents.h"
#include "Runtime/Mono/Core/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/Core/MonoScript/MonoScript.h"
#include "Runtime/Mono/Core/RuntimeInitializeOnLoad/RuntimeInitializeOnLoadManager.h"
#include "Runtime/Mono/Core/ScriptingManager/MonoManager.h"
#include "Runtime/Player/Loop/ScreenManager.h"
#include "Runtime/Player/Services/Screenshot.h"
#include "Runtime/Player/Settings/CursorManager.h"
#include "Runtime/Player/Settings/PlayerSettings.h"
#include "Runtime/Serialization/Persistence/PersistentManager/PersistentManager.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include "Runtime/Shaders/Materials/Shader.h"

namespace
{
bool gRuntimeInitialized = false;
bool gEngineGraphicsInitialized = false;
int gPlayerPause = kPlayerRunning;
int gTargetFrameRate = -1;
const char* gMainDataFileName = "mainData";

// Any twelve hex digits name the build.
constexpr const char* kEngineBuildRevision = "0a7f3c51d2e9";
// Content newer than this receives the focus messages.
constexpr const char* kFocusMessagesSinceVersion = "2.6.1f3";

void ClearIntermediateRenderersCallback()
{
    if (IPlayerRendering* rendering = GetIPlayerRendering())
        rendering->ClearIntermediateRenderers();
}

// Destroys, with their messages, the live game objects whose flags have none of the given bits.
void DestroyGameObjectsWithoutFlags(uint32_t excludedFlags)
{
    // The IDs are gathered first and destroyed in one call afterwards, so nothing dies while the
    // list is being filtered. With excludedFlags set to kPersistentBit, an object carrying that
    // bit is left out and one without it is destroyed.
    dynamic_array<int> live(kMemTempAlloc);
    CollectLiveInstanceIDsOfClass(kClassGameObject, live, false);
    dynamic_array<int> instanceIDs(kMemTempAlloc);
    for (int instanceID : live)
    {
        const Object* object = FindInstanceIDInMap(instanceID);
        if (object != nullptr && (object->GetFlagWord() & excludedFlags) == 0)
            instanceIDs.push_back(instanceID);
    }
    DestroyGameObjectsRootsFirst(instanceIDs);
}

// Deletes, without messages, the live objects that are not game managers (when skipManagers) and
// whose flags have none of the given bits. The caller holds the instance-ID map lock.
void DeleteObjectsWithoutFlags(uint32_t excludedFlags, bool skipManagers)
{
    dynamic_array<int> instanceIDs(kMemTempAlloc);
    CollectLiveInstanceIDsOfClass(0, instanceIDs, false);
    // Works on IDs and not on pointers, because deleting one object can take others with it; an ID
    // that no longer resolves is skipped.
    for (int instanceID : instanceIDs)
    {
        Object* object = FindInstanceIDInMap(instanceID);
        // With excludedFlags 0 the mask test gives 0 whatever the flags are, so they spare nothing
        // and just skipManagers can hold an object back.
        if (object == nullptr || (object->GetFlagWord() & excludedFlags) != 0)
            continue;
        if (skipManagers && object->IsDerivedFrom(kClassGameManager))
            continue;
        DeleteObject(object);
    }
}

} // namespace

const char* GetMainDataFileName()
{
    return gMainDataFileName;
}

void PlayerInitRuntime()
{
    if (gRuntimeInitialized)
        return;
    // Set before the steps run, so a second call returns at once until PlayerCleanupRuntime clears
    // it. The allocators are set up before the file system and the start-up list, which may
    // allocate.
    gRuntimeInitialized = true;
    RecordMainThreadID();
    GetMemoryManager().ThreadInitialize(0);
    CreateFileSystem();
    ExecuteInitializations();
}

bool PlayerInitEngineNoGraphics(const char* dataFolder, const char* applicationPath)
{
    // The check joins folder and name because the current directory is not the data folder yet.
    // After SetCurrentDirectory the bare name is enough, which is how PreloadGlobalManagers gets
    // it below.
    if (!FileExists(AppendPathName(dataFolder, gMainDataFileName).c_str()))
    {
        PrintfConsole("No mainData file was found, quitting player!\n");
        return false;
    }
    InitPersistentManager();
    SetCurrentDirectory(dataFolder);
    MapBuiltinResourcePaths(applicationPath);
    if (!InitializeEngine())
    {
        PrintfConsole("PlayerInitEngineNoGraphics: InitializeEngine failed\n");
        return false;
    }
    const std::string error = PreloadGlobalManagers(gMainDataFileName);
    if (!error.empty())
    {
        PrintfConsole("PlayerInitEngineNoGraphics settings: %s\n", error.c_str());
        return false;
    }
    GetCallbackListRegistry().afterGlobalManagersPreloaded.Invoke();
    return true;
}

bool InitializeEngine()
{
    RecordMainThreadID();
    CreateBatchDeleteThread();
    // Registration has to be complete before the class list is processed and the classes are
    // initialised. The manager slots resolve class IDs, so they too wait for the classes.
    RegisterPlayerLoopClasses();
    RegisterClassList();
    InitializeAllClasses();
    CreateAsyncReadManager();
    CreateMessageDispatchTable();
    ManagerSlotTable::ResolveClassIDs();
    CreateTempTexturePool();
    InitializeStaticModules();
    CreateScreenManager();
    // Class initialisers run last, when the message table, texture pool, static modules and screen
    // manager exist for them to use.
    CallClassInitCallbacks();
    return true;
}

bool PlayerInitEngineGraphics()
{
    if (!InitializeEngineGraphics())
    {
        PrintfConsole("PlayerInitEngineGraphics: InitializeEngineGraphics failed\n");
        return false;
    }
    IPlayerShaders* shaders = GetIPlayerShaders();
    // Without a shader subsystem or a graphics device there is nothing to compare, so the check is
    // passed over and start-up goes on.
    if (shaders != nullptr && GetIPlayerGfxDevice() != nullptr)
    {
        const std::string reason = shaders->CheckGPUSupport();
        if (!reason.empty())
        {
            PrintfConsole("PlayerInitEngineGraphics: GPU not supported; %s\n", reason.c_str());
            return false;
        }
    }
    if (IPlayerPlatform* platform = GetIPlayerPlatform())
        platform->SendHardwareStatistics();
    // The stage without graphics preloaded just the key managers. This load covers all slots and
    // runs after graphics start-up, so the built-in resources and the error shader are already
    // there.
    const std::string error = PlayerLoadGlobalManagers(gMainDataFileName, kAllManagerSlotsMask);
    if (!error.empty())
    {
        PrintfConsole("PlayerInitEngineGraphics: %s\n", error.c_str());
        return false;
    }
    if (shaders != nullptr)
        shaders->SetGlobalShaderTime(-1.0);
    return true;
}

bool InitializeEngineGraphics()
{
    if (gEngineGraphicsInitialized)
        return true;
    const std::string version = Format("%s (%s)", kEngineVersion, kEngineBuildRevision);
    PrintfConsole("Initialize engine version: %s\n", version.c_str());
    CreateWorkerPool();
    IPlayerShaders* shaders = GetIPlayerShaders();
    if (shaders != nullptr)
        shaders->CreateDefaultTextureBindings();
    CallClassPostInitCallbacks();
    BuildMessageDispatchTable();
    // The error shader comes from the built-in resources, so they are set up before
    // LoadErrorShader runs.
    InitializeBuiltinResources();
    if (shaders != nullptr)
    {
        shaders->LoadErrorShader();
        if (GetManagerFromSlot(kGraphicsSettingsSlot) != nullptr)
            shaders->LoadAlwaysIncludedShaders();
    }
    GetCallbackListRegistry().endOfPlayMode.Register(&ClearIntermediateRenderersCallback);
    // Set before the callbacks are invoked, so one that calls this method again returns straight
    // away instead of creating a second worker pool.
    gEngineGraphicsInitialized = true;
    GetCallbackListRegistry().afterGraphicsInitialized.Invoke();
    return true;
}

void PlayerLoadFirstScene()
{
    // Managers go into their slots before the phase 1 methods run, so that those methods and the
    // first level find them there.
    AwakeAfterLoadQueue queue(kMemSerialization);
    AssignLoadedManagersToSlots(queue);
    // Phase 1 runs the methods marked for before the first scene, phase 0 those for after it.
    RuntimeInitializeOnLoadManager* initializeOnLoad = GetRuntimeInitializeOnLoadManager();
    if (initializeOnLoad != nullptr)
        initializeOnLoad->ExecuteInitializeOnLoad(1);
    PlayerLoadFirstLevel();
    // Fetched again because the level load in between may have changed which manager is current.
    initializeOnLoad = GetRuntimeInitializeOnLoadManager();
    if (initializeOnLoad != nullptr)
        initializeOnLoad->ExecuteInitializeOnLoad(0);
}

void PlayerLoadFirstLevel()
{
    GetSceneRegistry().ResetForFirstScene();
    if (TimeManager* time = GetTimeManagerPtr())
        time->ResetTime(true);
    LoadSceneSynchronously(GetSceneRegistry(), gMainDataFileName, "sharedassets0.assets", 0,
                           LoadSceneOperation::kLoadFirstScene);
}

void PlayerSetFocus(bool focused)
{
    BuildSettings* buildSettings = GetBuildSettingsPtr();
    // This return also keeps the static below from being initialised before the build settings
    // exist; its value is worked out once and then holds for the process.
    if (buildSettings == nullptr)
        return;
    // The comparison is strict: content of version 2.6.1f3 itself gets no focus messages, while a
    // higher version number does.
    static const bool sendsFocusMessages =
        static_cast<int32_t>(buildSettings->GetVersionNumber()) >
        static_cast<int32_t>(VersionStringToNumber(kFocusMessagesSinceVersion));
    if (!sendsFocusMessages)
        return;
    MessageData data = MessageData::FromInt(focused ? 1 : 0);
    data.type = kMessageParameterBool;
    SendMessageToAllActiveGameObjects(kOnApplicationFocus, &data);
}

void SetPlayerPause(int state)
{
    // Repeating the current state does nothing. From state 2 a request for 1 is dropped, so an
    // application pause is not weakened to an ordinary one; from 1 a request for 2 passes, and 0
    // ends either.
    if (state == gPlayerPause || (state == kPlayerPaused && gPlayerPause == kPlayerPausedByApplication))
        return;
    // Without build settings the state stays as it was, so the same request can succeed later.
    if (GetBuildSettingsPtr() == nullptr)
        return;
    ApplyAudioPause(state);
    if (TimeManager* time = GetTimeManagerPtr())
        time->MarkFirstFrameStep();
    if (state == kPlayerPausedByApplication)
    {
        if (ScreenManager* screen = GetScreenManagerPtr())
        {
            screen->SetCursorInsideScreen(false);
            // A paused player must not keep the pointer captured.
            screen->SetLockCursor(false);
            ReleaseCursorState(*screen, false);
        }
    }
    // Written last, so code called by the steps above still gets the previous state from
    // GetPlayerPause.
    gPlayerPause = state;
}

int GetPlayerPause()
{
    return gPlayerPause;
}

void ApplyAudioPause(int state)
{
    if (IAudio* audio = GetIAudio())
        audio->SetApplicationPaused(state != 0);
}

void SetRunInBackground(bool runInBackground)
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    if (settings == nullptr || settings->m_RunInBackground == runInBackground)
        return;
    settings->m_RunInBackground = runInBackground;
    // Turning the setting on also ends a pause of either kind. Turning it off leaves the pause
    // state alone.
    if (runInBackground)
        SetPlayerPause(kPlayerRunning);
}

bool NotifyPlayerQuit(bool)
{
    if (GetPlayerSettingsPtr() == nullptr)
        return true;
    if (InputManager* input = GetInputManagerPtr())
        input->quitRequested = 1;
    SendMessageToAllActiveGameObjects(kOnApplicationQuit, nullptr);
    if (IAudio* audio = GetIAudio())
        audio->RecreateVideoTextures();
    // The network managers are told after the scripts, so quit handlers run before the network
    // side closes; an empty slot is skipped.
    for (int slot : {kNetworkManagerSlot, kMasterServerInterfaceSlot})
    {
        if (GameManager* manager = GetManagerFromSlot(slot))
            manager->NetworkOnApplicationQuit();
    }
    if (ScreenManager* screen = GetScreenManagerPtr())
    {
        screen->SetShowCursor(true);
        screen->SetCursorInsideScreen(false);
    }
    StopPreloadManager();
    return true;
}

bool PlayerCleanup(bool force)
{
    // Written directly and not through SetPlayerPause, so no audio or cursor step runs here; from
    // now on a request for kPlayerPaused is refused.
    gPlayerPause = kPlayerPausedByApplication;
    NotifyPlayerQuit(force);
    GetCallbackListRegistry().playerCleanup.Invoke();
    ReleasePreloadManager();
    IPlayerPlatform* platform = GetIPlayerPlatform();
    if (platform != nullptr)
        platform->SynchronizeUserDefaults();
    // Scripts get their last messages while objects are destroyed in here, so the scripting
    // runtime is shut down afterwards.
    CleanupEngine();
    // The groups hold handles of the managed runtime.
    DestroyAllCullingGroups();
    if (IPlayerScripting* scripting = GetIPlayerScripting())
        scripting->Shutdown();
    if (platform != nullptr)
        platform->ResetPlatformInput();
    // The persistent manager goes first: the read manager serves it to the end.
    CleanupPersistentManager();
    DestroyAsyncReadManager();
    if (platform != nullptr)
        platform->ReleaseHardwareStatistics();
    return true;
}

void CleanupEngine()
{
    IPlayerGfxDevice* device = GetIPlayerGfxDevice();
    // Rendering is finished first, because work still under way may use resources of the objects
    // about to be deleted.
    if (device != nullptr)
        device->FinishRendering();
    CleanupAllObjects();
    // Classes are torn down after the objects, whose deletion still needs their class data.
    CleanupAllClasses();
    CleanupStaticModules();
    if (device != nullptr)
    {
        if (IPlayerRendering* rendering = GetIPlayerRendering())
            rendering->ReleaseCullingVertexBuffers();
    }
    DestroyTempTexturePool();
    CleanupEngineGraphics();
    ShutdownBatchDeleteThread();
    DestroyWorkerPool();
    CleanupCursorManager();
    ReleaseScreenManager();
    CleanupLogSink();
}

void CleanupAllObjects()
{
    GetCallbackListRegistry().beforeShutdownDestroyObjects.Invoke();

    // Messages reach scripts here, so the map stays unlocked.
    const uint32_t keptAcrossLoads = 4u << Object::kHideFlagsShift;
    // An object with just the kept-across-loads bit survives the first call and goes in the
    // second. Persistent game objects match neither call, get no messages here and are left to the
    // deletion passes below.
    DestroyGameObjectsWithoutFlags(keptAcrossLoads | Object::kPersistentBit);
    DestroyGameObjectsWithoutFlags(Object::kPersistentBit);

    // The persistent manager's lock comes before the instance-ID map's in the engine's lock order,
    // so the managers leave it before the map is locked for the deletion passes.
    if (IPersistentManager* persistentManager = GetIPersistentManager())
    {
        for (int slot = kManagerSlotCount - 1; slot >= 1; --slot)
        {
            if (GameManager* manager = GetManagerFromSlot(slot))
                persistentManager->MakeObjectUnpersistent(manager->GetInstanceID(), 0);
        }
    }

    LockInstanceIDMap();
    if (ITextRendering* text = GetITextRendering())
        text->ReleaseAllTextGenerators();
    if (TempTexturePool* pool = GetTempTexturePool())
        pool->ReleaseAll();
    IPlayerShaders* shaders = GetIPlayerShaders();
    if (shaders != nullptr)
        shaders->ClearGlobalShaderStateCache();
    // Ordinary objects go first, then those kept across loads, then the managers slot by slot,
    // because an object may still use a manager while it is deleted. skipManagers holds the
    // managers back in these two passes.
    DeleteObjectsWithoutFlags(keptAcrossLoads, true);
    DeleteObjectsWithoutFlags(0, true);
    for (int slot = kManagerSlotCount - 1; slot >= 1; --slot)
    {
        GameManager* manager = GetManagerFromSlot(slot);
        if (manager == nullptr)
            continue;
        DeleteObject(manager);
        SetManagerInSlot(slot, nullptr);
    }
    // A last sweep with no flags excluded and managers included deletes what is left, such as a
    // manager that the loop over the slots did not reach.
    DeleteObjectsWithoutFlags(0, false);
    if (shaders != nullptr)
        shaders->ReleaseMaterialsSharedPropertyData();
    WaitForScreenshotWriter();
    UnlockInstanceIDMap();
}

bool CleanupEngineGraphics()
{
    // When graphics did not come up, or were already cleaned up, there is nothing to undo and the
    // answer is still true.
    if (!gEngineGraphicsInitialized)
        return true;
    // The error shader was loaded from the built-in resources, so its data goes before those are
    // unloaded.
    if (IPlayerShaders* shaders = GetIPlayerShaders())
        shaders->ReleaseShaderState();
    ReleaseSkyboxBuffers();
    GetBuiltinResourceManager().UnloadAllResources();
    gEngineGraphicsInitialized = false;
    return true;
}

void PlayerCleanupRuntime()
{
    if (!gRuntimeInitialized)
        return;
    // Undoes PlayerInitRuntime backwards: the cleanup list, then the file system, and the thread's
    // allocators last, because the steps before them still free memory.
    gRuntimeInitialized = false;
    ExecuteCleanups();
    DestroyFileSystem();
    ResetCurrentDirectory();
    GetMemoryManager().FrameMaintenance(true);
    GetMemoryManager().ThreadCleanup();
}

int GetTargetFrameRate()
{
    return gTargetFrameRate;
}

void SetTargetFrameRate(int frameRate)
{
    gTargetFrameRate = frameRate;
}

void PlayerSleepTenMilliseconds()
{
    // The argument is in seconds: 0.01 s is 10 ms.
    Thread::Sleep(0.01);
}
