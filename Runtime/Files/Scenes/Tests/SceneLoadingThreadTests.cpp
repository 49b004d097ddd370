/*
 * Drives real scene loads, through the preload queue and synchronously, and checks what is alive,
 * registered and logged afterwards. Loads start from LoadLevelAsync, CreateSceneLoad or
 * LoadSceneSynchronously; queued ones advance only while the test pumps frames or waits for the
 * queue. Scene probes, recording modules and callbacks all append to the one SceneEventLog, so
 * comparing it with a list of strings checks both which calls happened and their order. Because
 * that log is shared, tests clear it before the step they measure. The fixture's build settings
 * decide which file a name stands for: Title is mainData, Game is level0 and Bonus is level1.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "Runtime/Testing/Foundation/RecordingModules.h"
#include "Runtime/Core/Foundation/Registration/CallbackListRegistry.h"
#include "Runtime/Core/Foundation/Registration/IAudio.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/Destruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/GameObjects/ObjectCreation.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Files/Bundles/AssetBundle.h"
#include "Runtime/Files/Bundles/AssetBundleManager.h"
#include "Runtime/Files/Loading/PreloadManager.h"
#include "Runtime/Files/Scenes/BuildSettings.h"
#include "Runtime/Files/Scenes/LoadSceneOperation.h"
#include "Runtime/Files/Scenes/SceneLoadingHooks.h"
#include "Runtime/Files/Scenes/SceneLookup.h"
#include "Runtime/Files/Scenes/SceneRegistry.h"
#include "Runtime/Files/Scenes/Tests/SceneTestSupport.h"
#include "Runtime/Serialization/Persistence/PersistentManager/PersistentManager.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/ObjectModel/HierarchyDescription.h"

namespace
{
// The subsystems a level change calls, each noting the call in the event log.
class RecordingGfxDevice final : public ISceneGfxDevice
{
public:
    void InvalidateState() override { SceneEventLog().push_back("gfx:invalidate"); }
};

class RecordingTempTextures final : public ISceneTempTextures
{
public:
    // The frame count is part of the entry, so the ordered-services test also checks the argument:
    // a single load is expected to leave "pool:collect:0".
    void GarbageCollect(int maxUnusedFrames) override { SceneEventLog().push_back("pool:collect:" + std::to_string(maxUnusedFrames)); }
};

class RecordingRendering final : public ISceneRendering
{
public:
    void UpdateAllRenderers() override { SceneEventLog().push_back("renderers"); }
    // Both arguments go into the entry. std::to_string promotes the bool to an int, so a previous
    // index of -1 with no display check reads "quality:-1:0".
    void ApplyQualitySettings(int previousIndex, bool checkDisplay) override
    {
        SceneEventLog().push_back("quality:" + std::to_string(previousIndex) + ":" + std::to_string(checkDisplay));
    }
};

class RecordingKeyboard final : public IOnScreenKeyboard
{
public:
    void Hide() override { SceneEventLog().push_back("keyboard:hide"); }
};

class RecordingScripting final : public ISceneScripting
{
public:
    void CollectGarbage() override { SceneEventLog().push_back("scripting:collect"); }
};

// Deriving from SilentAudioModule means only the call made before a level unload has to be
// overridden here; the module's other calls keep the base behaviour.
class RecordingAudio final : public SilentAudioModule
{
public:
    void VideoTexturesBeforeLevelUnload() override { SceneEventLog().push_back("audio:before-unload"); }
};

// The free functions from here on are plain callbacks, registered by address. The number in each
// entry stands for one list: 0 is afterSingleSceneActivation, 2 sceneUnloaded, 3
// afterSceneObjectsUnloaded, 5 beforeSceneAwake, 6 afterSceneAwake and 7 afterSceneLoadIntegrated.
void OnSingleActivation() { SceneEventLog().push_back("list0"); }
void OnSceneUnloaded(int scene) { SceneEventLog().push_back("list2:" + std::to_string(scene)); }
void OnLevelObjectsUnloaded() { SceneEventLog().push_back("list3"); }
// Records the scene handle and the load mode, so a single load of the scene with handle 7 would
// give "list5:7:0". The awake queue is left alone.
void OnBeforeSceneAwake(int scene, AwakeAfterLoadQueue&, int mode)
{
    SceneEventLog().push_back("list5:" + std::to_string(scene) + ":" + std::to_string(mode));
}
void OnAfterSceneAwake(int scene, AwakeAfterLoadQueue&, int mode)
{
    SceneEventLog().push_back("list6:" + std::to_string(scene) + ":" + std::to_string(mode));
}
void OnSceneLoadIntegrated() { SceneEventLog().push_back("list7"); }

// This and the next predicate are handed to PumpFramesUntil as the condition to stop at.
bool IsOperationDone(LoadSceneOperation& operation) { return operation.IsDone(); }
// Compares with >= rather than ==, so the wait also ends if the operation has already moved past
// the performed status when it is looked at.
bool IsOperationPerformed(LoadSceneOperation& operation) { return operation.GetStatus() >= PreloadManagerOperation::kStatusPerformed; }

// Counts occurrences anywhere in the captured console text, unlike capture.Count, which the tests
// use for whole messages. That suits lines with varying parts, such as a time in milliseconds.
int ConsoleCount(const LogCapture& capture, const std::string& text)
{
    int count = 0;
    // Each search resumes one character after the previous hit, so overlapping matches count too:
    // "aa" is found twice in "aaa".
    for (size_t at = capture.Console().find(text); at != std::string::npos; at = capture.Console().find(text, at + 1))
        ++count;
    return count;
}

class SceneLoadThreadTest : public SceneLoadingThreadTest
{
protected:
    void SetUp() override
    {
        SceneLoadingThreadTest::SetUp();
        // The position in this list is the build index: Title 0, Game 1, Bonus 2. The expected
        // "level:" entries and loaded level numbers in the tests follow from it, so reordering the
        // list changes them.
        InstallBuildSettings({"Scenes/Title.dat", "Scenes/Game.dat", "Scenes/Bonus.dat"});
    }

    // Loads by name, single or additive, and waits for it; the operation is released.
    bool LoadAndWait(const std::string& name, bool additive = false)
    {
        // The -1 means no build index is given and the name decides. A null answer means there is
        // no operation to wait for or release, and counts as failure.
        LoadSceneOperation* operation = LoadLevelAsync(name, -1, additive, false);
        if (operation == nullptr)
            return false;
        // Asking for a load only queues it; this runs the queue dry, activation included. Anything
        // else queued earlier is finished as well.
        GetPreloadManager().WaitForAll();
        // A failed operation is also done, so both flags are needed. They are read before Release,
        // after which the pointer must not be used.
        const bool done = operation->IsDone() && !operation->HasFailed();
        operation->Release();
        return done;
    }

    static GameObject* FindLiveGameObject(const std::string& name)
    {
        // Searches all live game objects, inactive ones included, and returns the first with the
        // name, or null if there is none. Since only game objects are collected, the static_cast
        // below needs no check.
        dynamic_array<Object*> live(kMemTempAlloc);
        CollectLiveObjectsOfClass(kClassGameObject, live, false);
        for (Object* object : live)
        {
            if (name == object->GetName())
                return static_cast<GameObject*>(object);
        }
        return nullptr;
    }
};

TEST_F(SceneLoadThreadTest, ASingleLoadReplacesTheLevelKeepsMarkedObjectsAndTellsTheScriptsTheBuildIndex)
{
    // In each stored object the number is the index of its parent within the same list, -1 for a
    // root, and the bool is whether it is active. Sidekick is stored inactive, so it is expected
    // among the live objects but leaves no awake or level entry.
    WriteScene("level0", {{"Hero", -1, true}, {"Sidekick", -1, false}}, {kClassRenderSettings, kClassBuildSettings});
    WriteScene("level1", {{"Boss", -1, true}}, {kClassRenderSettings});
    GameObject* doomed = CreateGameObject("Doomed", "Transform", nullptr);
    GameObject* kept = CreateGameObject("Kept", "Transform", nullptr);
    GameObject* keptChild = CreateGameObject("KeptChild", "Transform", nullptr);
    // Only Kept is marked. KeptChild has to survive through this parent link, while Doomed,
    // neither marked nor under a marked object, goes with the old level.
    keptChild->GetTransformComponent()->SetParent(kept->GetTransformComponent());
    ASSERT_NE(doomed, nullptr);
    MarkDontDestroyOnLoad(*kept);
    // Taken as a baseline because the fixture has already installed build settings; the stored
    // ones must not add to the count.
    const int buildSettingsBefore = CountLive(kClassBuildSettings);

    LogCapture capture;
    ASSERT_TRUE(LoadAndWait("Game"));
    EXPECT_EQ(LiveGameObjectNames(), std::vector<std::string>({"Hero", "Kept", "KeptChild", "Sidekick"}));
    EXPECT_EQ(SceneEventLog(), std::vector<std::string>({"awake:Hero:3", "level:Hero:1"}));
    EXPECT_EQ(GetSceneRegistry().GetLoadedLevel(), 1);
    EXPECT_FALSE(GetSceneRegistry().IsLoadedFromAssetBundle());
    // The global manager stored in the scene file is never read; the level manager fills its slot.
    EXPECT_EQ(CountLive(kClassBuildSettings), buildSettingsBefore);
    EXPECT_EQ(CountLive(kClassRenderSettings), 1);
    ASSERT_NE(GetManagerFromSlot(kRenderSettingsSlot), nullptr);
    // The ID is remembered instead of the pointer, because the next single load destroys this
    // manager. Looking the ID up afterwards shows that it is gone without touching freed memory.
    const int firstRenderSettingsID = GetManagerFromSlot(kRenderSettingsSlot)->GetInstanceID();
    // Kept had no flags before it was marked, and has none after the load: the marking leaves no
    // trace in its hide flags.
    EXPECT_EQ(kept->GetHideFlags(), 0u);
    EXPECT_EQ(ConsoleCount(capture, "UnloadTime: "), 1);

    SceneEventLog().clear();
    // The lower-case name must still find Scenes/Bonus.dat, so the lookup ignores case.
    ASSERT_TRUE(LoadAndWait("bonus"));
    EXPECT_EQ(LiveGameObjectNames(), std::vector<std::string>({"Boss", "Kept", "KeptChild"}));
    EXPECT_EQ(SceneEventLog(), std::vector<std::string>({"awake:Boss:3", "level:Boss:2"}));
    EXPECT_EQ(GetSceneRegistry().GetLoadedLevel(), 2);
    // The previous level's manager went with it.
    EXPECT_EQ(CountLive(kClassRenderSettings), 1);
    EXPECT_NE(GetManagerFromSlot(kRenderSettingsSlot), nullptr);
    EXPECT_EQ(FindInstanceIDInMap(firstRenderSettingsID), nullptr);
    // The capture is not cleared between the two loads, so this count is cumulative: one from each
    // single load.
    EXPECT_EQ(ConsoleCount(capture, "UnloadTime: "), 2);
    EXPECT_NE(capture.Console().find(" ms\n"), std::string::npos);
    // Each single load also collected the unused assets after activating.
    EXPECT_EQ(ConsoleCount(capture, "unused Assets to reduce memory usage"), 2);
}

// The links a scene stores between its objects come out whole whichever of them the file stores
// first: the level message reaches every probe through its game object's component list, the
// activation walk reaches every probe through the child lists, and the hierarchy goes in one
// destruction.
TEST_F(SceneLoadThreadTest, AHierarchyLoadsWholeInEitherFileOrderAndIsDestroyedWhole)
{
    // Both children name entry 0, Father, as their parent. The same three objects are written in
    // two file orders, so any difference after loading comes from the order alone.
    const std::vector<StoredGameObject> hierarchy = {{"Father", -1, true}, {"ChildA", 0, true}, {"ChildB", 0, true}};
    WriteScene("level0", hierarchy, {}, StoredSceneOrder::kGameObjectsFirst);
    WriteScene("level1", hierarchy, {}, StoredSceneOrder::kComponentsFirst);
    const std::vector<std::string> loaded = {
        "Father active: Transform SceneProbe | father - | children ChildA ChildB",
        "ChildA active: Transform SceneProbe | father Father | children",
        "ChildB active: Transform SceneProbe | father Father | children",
    };
    struct Row
    {
        const char* scene;
        const char* buildIndex;
    };
    for (const Row& row : {Row{"Game", "1"}, Row{"Bonus", "2"}})
    {
        SCOPED_TRACE(row.scene);
        const std::string index = row.buildIndex;
        SceneEventLog().clear();
        LogCapture capture;
        ASSERT_TRUE(LoadAndWait(row.scene));
        GameObject* root = FindLiveGameObject("Father");
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(DescribeHierarchy(*root), loaded);
        // The order of the awakes follows the file order; each probe is awoken once.
        std::vector<std::string> events = SceneEventLog();
        // Sorting makes one expected list serve both file orders. The comparison still catches a
        // missing or doubled entry, but says nothing about sequence.
        std::sort(events.begin(), events.end());
        EXPECT_EQ(events, std::vector<std::string>({"awake:ChildA:3", "awake:ChildB:3", "awake:Father:3", "level:ChildA:" + index,
                                                    "level:ChildB:" + index, "level:Father:" + index}));

        SceneEventLog().clear();
        root->SetActive(false);
        EXPECT_EQ(DescribeHierarchy(*root)[2], "ChildB inactive: Transform SceneProbe | father Father | children");
        root->SetActive(true);
        EXPECT_EQ(DescribeHierarchy(*root), loaded);
        events = SceneEventLog();
        std::sort(events.begin(), events.end());
        // Reactivation awakes each probe again, this time with 8 where loading gave 3. No level
        // entry appears, as no level was loaded.
        EXPECT_EQ(events, std::vector<std::string>({"awake:ChildA:8", "awake:ChildB:8", "awake:Father:8"}));

        // Destroying the root must take both children and all three probes with it. This also
        // leaves nothing behind that could be mistaken for the next row's objects.
        DestroyObjectImmediate(root, false);
        EXPECT_EQ(LiveGameObjectNames(), std::vector<std::string>());
        EXPECT_EQ(CountLive(SceneProbe::kClassID), 0);
        EXPECT_EQ(capture.Messages(), std::vector<std::string>());
    }
}

TEST_F(SceneLoadThreadTest, AnAdditiveLoadJoinsTheLevelAndReadsOnlyTheLightmapSettingsOfItsManagers)
{
    WriteScene("level0", {{"Hero", -1, true}}, {kClassRenderSettings});
    WriteScene("level1", {{"Extra", -1, true}}, {kClassRenderSettings, kClassLightmapSettings});
    ASSERT_TRUE(LoadAndWait("Game"));
    // The pointer is held across the additive load to show that the very same manager stays in the
    // slot, not an equal one read from the new file.
    const Object* renderSettings = GetManagerFromSlot(kRenderSettingsSlot);
    // The single load made the per-scene managers its scene did not store.
    const int lightmapSettingsBefore = CountLive(kClassLightmapSettings);
    SceneEventLog().clear();

    LogCapture capture;
    ASSERT_TRUE(LoadAndWait("Bonus", true));
    EXPECT_EQ(LiveGameObjectNames(), std::vector<std::string>({"Extra", "Hero"}));
    // No level message, no teardown, no collection; the loaded level stays.
    EXPECT_EQ(SceneEventLog(), std::vector<std::string>({"awake:Extra:3"}));
    EXPECT_EQ(GetSceneRegistry().GetLoadedLevel(), 1);
    EXPECT_EQ(CountLive(kClassRenderSettings), 1);
    EXPECT_EQ(GetManagerFromSlot(kRenderSettingsSlot), renderSettings);
    // The scene's own lightmap settings come in beside those already live, hence one more. Its
    // render settings are skipped, so that count stays at 1.
    EXPECT_EQ(CountLive(kClassLightmapSettings), lightmapSettingsBefore + 1);
    EXPECT_EQ(ConsoleCount(capture, "UnloadTime: "), 0);
    EXPECT_EQ(ConsoleCount(capture, "unused Assets to reduce memory usage"), 0);
    EXPECT_EQ(GetSceneRegistry().GetScenes().size(), 2u);
}

TEST_F(SceneLoadThreadTest, ActivationWaitsWithProgressAtNinetyPercentUntilItIsAllowed)
{
    WriteScene("level0", {{"Hero", -1, true}});
    LoadSceneOperation* operation = LoadLevelAsync("Game", -1, false, false);
    ASSERT_NE(operation, nullptr);
    // Must be set before any frame is pumped, since activation could otherwise happen during the
    // pumping below.
    operation->SetAllowSceneActivation(false);
    ASSERT_GE(PumpFramesUntil(&IsOperationPerformed, *operation), 0);
    // The file has been read by now, so these further frames show that the operation is held back
    // by the flag and is not merely slow.
    for (int frame = 0; frame < 20; ++frame)
        GetPreloadManager().UpdatePreloading();
    EXPECT_FALSE(operation->IsDone());
    EXPECT_FLOAT_EQ(operation->GetProgress(), 0.9f);
    EXPECT_EQ(FindLiveGameObject("Hero"), nullptr);
    EXPECT_TRUE(SceneEventLog().empty());

    operation->SetAllowSceneActivation(true);
    // At least one frame is required: allowing activation does not activate inside the setter, but
    // in a later update.
    ASSERT_GE(PumpFramesUntil(&IsOperationDone, *operation), 1);
    EXPECT_FLOAT_EQ(operation->GetProgress(), 1.0f);
    EXPECT_NE(FindLiveGameObject("Hero"), nullptr);
    operation->Release();
}

TEST_F(SceneLoadThreadTest, ALoadThatMustCompleteNextFrameIsActiveAfterOneFrame)
{
    WriteScene("level0", {{"Hero", -1, true}});
    // The last argument asks for completion by the next frame. One UpdatePreloading must then both
    // finish the reading and activate, where an ordinary load may take many frames.
    LoadSceneOperation* operation = LoadLevelAsync("Game", -1, false, true);
    ASSERT_NE(operation, nullptr);
    GetPreloadManager().UpdatePreloading();
    EXPECT_TRUE(operation->IsDone());
    EXPECT_NE(FindLiveGameObject("Hero"), nullptr);
    operation->Release();
}

TEST_F(SceneLoadThreadTest, ASingleActivationRunsTheCallbackListsAndTheLevelServicesInOrder)
{
    WriteScene("level0", {{"Hero", -1, true}});
    WriteScene("level1", {{"Boss", -1, true}});
    ASSERT_TRUE(LoadAndWait("Game"));
    // The first load runs before anything is registered, so its calls are not recorded. Its handle
    // is what the unload callback must later report, not that of the scene coming in.
    const int firstHandle = GetSceneRegistry().GetScenes().back()->handle;

    RecordingGfxDevice device;
    RecordingRendering rendering;
    RecordingKeyboard keyboard;
    RecordingScripting scripting;
    RecordingAudio audio;
    RecordingTempTextures pool;
    // The registered modules are locals of this test, so every pointer set here has to be set back
    // to null before it returns.
    SetISceneGfxDevice(&device);
    SetISceneRendering(&rendering);
    SetIOnScreenKeyboard(&keyboard);
    SetISceneScripting(&scripting);
    SetIAudio(&audio);
    SetISceneTempTextures(&pool);
    CallbackListRegistry& lists = GetCallbackListRegistry();
    lists.afterSingleSceneActivation.Register(&OnSingleActivation);
    lists.sceneUnloaded.Register(&OnSceneUnloaded);
    lists.afterSceneObjectsUnloaded.Register(&OnLevelObjectsUnloaded);
    lists.beforeSceneAwake.Register(&OnBeforeSceneAwake);
    lists.afterSceneAwake.Register(&OnAfterSceneAwake);
    lists.afterSceneLoadIntegrated.Register(&OnSceneLoadIntegrated);
    SceneEventLog().clear();

    SceneEntry* scene = nullptr;
    LoadSceneOperation* operation = CreateSceneLoad(GetSceneRegistry(), "level1", "sharedassets2.assets", 2,
                                                    LoadSceneOperation::kLoadSingle, false, &scene);
    // The handle is copied as text before the wait, so the expected entries do not depend on the
    // scene entry afterwards.
    const std::string handle = std::to_string(scene->handle);
    GetPreloadManager().WaitForAll();

    lists.afterSingleSceneActivation.Unregister(&OnSingleActivation);
    lists.sceneUnloaded.Unregister(&OnSceneUnloaded);
    lists.afterSceneObjectsUnloaded.Unregister(&OnLevelObjectsUnloaded);
    lists.beforeSceneAwake.Unregister(&OnBeforeSceneAwake);
    lists.afterSceneAwake.Unregister(&OnAfterSceneAwake);
    lists.afterSceneLoadIntegrated.Unregister(&OnSceneLoadIntegrated);
    SetISceneTempTextures(nullptr);
    SetIAudio(nullptr);
    SetISceneScripting(nullptr);
    SetIOnScreenKeyboard(nullptr);
    SetISceneRendering(nullptr);
    SetISceneGfxDevice(nullptr);

    EXPECT_TRUE(operation->IsDone());
    operation->Release();
    // The old level is torn down first, then the new scene awakes between list5 and list6. The
    // services run next, and the level message comes after them, so scripts receive it with
    // rendering already refreshed; list0 closes the sequence.
    EXPECT_EQ(SceneEventLog(), std::vector<std::string>({
                                   "keyboard:hide",
                                   "audio:before-unload",
                                   "list2:" + std::to_string(firstHandle),
                                   "list3",
                                   "list5:" + handle + ":0",
                                   "awake:Boss:3",
                                   "list6:" + handle + ":0",
                                   "list7",
                                   "pool:collect:0",
                                   "gfx:invalidate",
                                   "scripting:collect",
                                   "renderers",
                                   "quality:-1:0",
                                   "level:Boss:2",
                                   "list0",
                               }));
}

TEST_F(SceneLoadThreadTest, KeptObjectsThatNoLongerExistLeaveTheKeptList)
{
    WriteScene("level0", {{"Hero", -1, false}});
    GameObject* gone = CreateGameObject("Gone", "Transform", nullptr);
    GameObject* flagged = CreateGameObjectWithHideFlags("Flagged", true, 4, "Transform", nullptr);
    MarkDontDestroyOnLoad(*gone);
    MarkDontDestroyOnLoad(*flagged);
    const int flaggedID = flagged->GetInstanceID();
    // Gone is destroyed after being marked but before the load, so its entry in the kept list is
    // stale. The load has to drop it and leave only Flagged.
    DestroyObjectImmediate(gone, false);

    ASSERT_TRUE(LoadAndWait("Game"));
    EXPECT_EQ(GetSceneRegistry().GetKeptObjects().size(), 1u);
    EXPECT_EQ(GetSceneRegistry().GetKeptObjects()[0], flaggedID);
    // An object that carried the flag before keeps it.
    EXPECT_EQ(flagged->GetHideFlags(), 4u);
}

TEST_F(SceneLoadThreadTest, TheFirstSceneReplacesTheLevelManagersAndIsActiveWhenTheCallReturns)
{
    WriteScene("mainData", {{"Title", -1, true}}, {kClassRenderSettings});
    Object* codeManager = CreateObjectOfClass(kClassRenderSettings, 0, kMemBaseObject, kCreateObjectDefault);
    SetManagerInSlot(kRenderSettingsSlot, static_cast<GameManager*>(codeManager));
    // Taken while the manager is alive; the first scene's own render settings replace it, and the
    // ID must then find nothing.
    const int codeManagerID = codeManager->GetInstanceID();

    LogCapture capture;
    SceneEntry* scene = LoadSceneSynchronously(GetSceneRegistry(), "mainData", "sharedassets0.assets", 0,
                                               LoadSceneOperation::kLoadFirstScene);
    // This build has no shared assets: the scene loads without them, and says so.
    EXPECT_EQ(capture.Count("The shared assets file 'sharedassets0.assets' could not be read."), 1);
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->loaded);
    EXPECT_EQ(FindInstanceIDInMap(codeManagerID), nullptr);
    ASSERT_NE(GetManagerFromSlot(kRenderSettingsSlot), nullptr);
    EXPECT_TRUE(FindLiveGameObject("Title") != nullptr);
    // Awoken, but no level message: the first scene is not a level change.
    EXPECT_EQ(SceneEventLog(), std::vector<std::string>({"awake:Title:3"}));
}

// A later scene that names its shared-assets file among its externals needs it: coming up without
// its assets is said, as for the first scene. One that names none loads quietly without.
TEST_F(SceneLoadThreadTest, ALaterSceneWithoutTheSharedAssetsItNamesSaysSo)
{
    WriteScene("level0", {{"Hero", -1, false}});
    // The last argument lists the file's externals. Naming sharedassets2.assets without writing it
    // is what makes the message due; level0 names none and must stay silent.
    WriteScene("level1", {{"Bonus", -1, false}}, {}, StoredSceneOrder::kGameObjectsFirst, {"sharedassets2.assets"});
    LogCapture capture;
    ASSERT_TRUE(LoadAndWait("Game"));
    EXPECT_EQ(capture.Count("could not be read."), 0) << capture.Console();
    ASSERT_TRUE(LoadAndWait("Bonus"));
    EXPECT_EQ(capture.Count("The shared assets file 'sharedassets2.assets' could not be read."), 1) << capture.Console();
    EXPECT_TRUE(FindLiveGameObject("Bonus") != nullptr) << "the scene still loads";
}

TEST_F(SceneLoadThreadTest, ASceneWhoseFileCannotBeReadFailsAndActivatesNothing)
{
    WriteScene("level0", {{"Hero", -1, true}});
    ASSERT_TRUE(LoadAndWait("Game"));
    // level1 exists but does not parse, while mainData is not written at all, which gives the two
    // kinds of failure below.
    WriteFileDirectly(m_Folder.Join("level1"), "this is no serialized file");
    // A damaged file is reported with the persistent manager's text, a missing one with ours.
    const struct
    {
        const char* name;
        const char* path;
        const char* missingFileError;
    } cases[] = {
        {"Bonus", "level1", nullptr},
        {"Title", "mainData", "The scene file 'mainData' could not be read."},
    };
    for (const auto& c : cases)
    {
        SceneEventLog().clear();
        LogCapture capture;
        const size_t scenesBefore = GetSceneRegistry().GetScenes().size();
        LoadSceneOperation* operation = LoadLevelAsync(c.name, -1, false, false);
        ASSERT_NE(operation, nullptr);
        GetPreloadManager().WaitForAll();
        EXPECT_TRUE(operation->IsDone()) << c.name;
        EXPECT_TRUE(operation->HasFailed()) << c.name;
        EXPECT_FLOAT_EQ(operation->GetProgress(), 1.0f);
        EXPECT_EQ(operation->GetScene(), nullptr);
        operation->Release();

        // Asked for after the load, because the persistent manager's text describes the failure of
        // that attempt.
        const std::string error =
            c.missingFileError != nullptr ? c.missingFileError : GetPersistentManager().GetLoadErrorMessage(c.path);
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(capture.Count(error), 1) << c.name;
        // Hero surviving shows that the old level is not torn down until the new scene has been
        // read. The scene count below shows that the failed load's entry is removed again.
        EXPECT_EQ(LiveGameObjectNames(), std::vector<std::string>({"Hero"})) << c.name;
        EXPECT_TRUE(SceneEventLog().empty()) << c.name;
        EXPECT_EQ(ConsoleCount(capture, "UnloadTime: "), 0) << c.name;
        EXPECT_EQ(GetSceneRegistry().GetLoadedLevel(), 1);
        EXPECT_EQ(GetSceneRegistry().GetScenes().size(), scenesBefore);
    }
    // The synchronous load answers no scene.
    LogCapture capture;
    EXPECT_EQ(LoadSceneSynchronously(GetSceneRegistry(), "level1", "sharedassets2.assets", 2, LoadSceneOperation::kLoadSingle),
              nullptr);
    EXPECT_EQ(capture.Count(GetPersistentManager().GetLoadErrorMessage("level1")), 1);
}

TEST_F(SceneLoadThreadTest, TheSharedAssetsPreloadListIsReadBeforeTheScene)
{
    WriteScene("level0", {{"Hero", -1, true}});
    WriteSharedAssets("sharedassets1.assets", {kClassTextAsset, kClassTextAsset});
    PersistentManager& persistent = GetPersistentManager();
    // Game has build index 1, hence sharedassets1.assets. Local ID 1 is the preload list and 2 and
    // 3 are the two text assets. The IDs are worked out before the load, so the lookups afterwards
    // do not themselves bring the objects in.
    const int preloadDataID = persistent.InstanceIDFromPathAndLocalID("sharedassets1.assets", 1);
    const int firstAssetID = persistent.InstanceIDFromPathAndLocalID("sharedassets1.assets", 2);
    const int secondAssetID = persistent.InstanceIDFromPathAndLocalID("sharedassets1.assets", 3);

    // Additive: no collection runs afterwards to drop the unreferenced assets again.
    ASSERT_TRUE(LoadAndWait("Game", true));
    EXPECT_NE(FindInstanceIDInMap(preloadDataID), nullptr);
    EXPECT_NE(FindInstanceIDInMap(firstAssetID), nullptr);
    EXPECT_NE(FindInstanceIDInMap(secondAssetID), nullptr);
    EXPECT_NE(FindLiveGameObject("Hero"), nullptr);
}

TEST_F(SceneLoadThreadTest, ASceneOfALoadedBundleIsFoundFirstAndLoadsAsLevelMinusOne)
{
    WriteScene("bundled.scene", {{"FromBundle", -1, true}});
    BuildSettings& settings = GetBuildSettings();
    // The build settings hold a scene of the same name, which would resolve to index 0. Getting -1
    // below therefore proves that the bundle is asked first.
    settings.scenes = {"Scenes/Level1.dat"};
    settings.AwakeAfterLoad(0);
    const std::string streamName = "archive:/BuildPlayer-Level1";
    PersistentManager& persistent = GetPersistentManager();
    // Makes the file readable under the bundle's stream name, so the load can go through that name
    // as it would for a mounted bundle.
    ASSERT_TRUE(persistent.LoadStream(streamName.c_str(), m_Folder.Join("bundled.scene").c_str(), 0, 0, -1));
    Object* bundle = CreateObjectOfClass(kClassAssetBundle, 0, kMemBaseObject, kCreateObjectDefault);
    GetAssetBundleManager().RegisterStreamedScene("Level1", *ObjectCast<AssetBundle>(bundle));

    std::string scenePath, sharedAssetsPath;
    int index = 0;
    EXPECT_TRUE(IsSceneInLoadedAssetBundle("Level1"));
    ASSERT_TRUE(ResolveSceneToLoad("Level1", -1, scenePath, sharedAssetsPath, index));
    EXPECT_EQ(scenePath, streamName);
    EXPECT_EQ(sharedAssetsPath, streamName + ".sharedAssets");
    EXPECT_EQ(index, -1);
    // Resolving has a side effect: it notes the bundle scene's name as pending. Once the load
    // completes, the name has moved to the loaded one and the pending name is empty again.
    EXPECT_EQ(GetSceneRegistry().GetPendingAssetBundleSceneName(), "Level1");

    ASSERT_TRUE(LoadAndWait("Level1"));
    EXPECT_NE(FindLiveGameObject("FromBundle"), nullptr);
    EXPECT_EQ(SceneEventLog().back(), "level:FromBundle:-1");
    EXPECT_EQ(GetSceneRegistry().GetLoadedLevel(), -1);
    EXPECT_TRUE(GetSceneRegistry().IsLoadedFromAssetBundle());
    EXPECT_EQ(GetSceneRegistry().GetLoadedAssetBundleSceneName(), "Level1");
    EXPECT_EQ(GetSceneRegistry().GetPendingAssetBundleSceneName(), "");
    // The bundle's stream stays with the bundle.
    EXPECT_TRUE(persistent.IsStreamLoaded(streamName.c_str()));

    // The bundle is unregistered while it still exists, since the call takes a reference to it,
    // and only then destroyed. The stream outlives the level, so the test has to unload it itself.
    GetAssetBundleManager().UnregisterBundle(*ObjectCast<AssetBundle>(bundle));
    DestroyObject(bundle);
    persistent.UnloadStream(streamName.c_str(), true);
}
} // namespace
