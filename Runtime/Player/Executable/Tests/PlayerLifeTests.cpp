/*
 * Runs the player from runtime start to cleanup in child processes and checks the order of its
 * steps, its threads and its controller and touch input. Recorders behind the player's module
 * interfaces append lines to one event log, and the start-up and shutdown test compares that log
 * with exact sequences. They are installed after ComposePlayer and before the engine starts; the
 * audio recorder follows once the engine has installed its own module. The input tests drive a
 * PlayerShellEngine instead and read the result through the input manager and the script touch
 * table. Each child leaves through EndLife, whose exit status carries its failures to the parent.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include "Runtime/Serialization/Transfer/MatchingRead/FieldRenames.h"
#include "Runtime/Animation/Director/DirectorManager.h"
#include "Runtime/Animation/Kinetra/MuscleCurves.h"
#include "Runtime/Core/Foundation/Utilities/CRC32.h"
#include "Runtime/Core/Foundation/Registration/PlayerLoopHooks.h"
#include "Runtime/Testing/Foundation/RecordingModules.h"
#include "Runtime/Player/Executable/PlayerComposition.h"
#include "Runtime/Core/Foundation/Jobs/JobQueue.h"
#include "Runtime/Core/Foundation/Registration/CallbackListRegistry.h"
#include "Runtime/Core/Foundation/Registration/IAudio.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Core/Foundation/Registration/StaticModuleCallbacks.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/GameObjects/BatchDelete.h"
#include "Runtime/Files/Loading/PreloadManager.h"
#include "Runtime/Graphics/Textures/TempTexturePool.h"
#include "Runtime/Player/Executable/PlayerShellEngine.h"
#include "Runtime/Testing/Player/ProgramTestSupport.h"
#include "Runtime/Player/Input/InputManager.h"
#include "Runtime/Player/Input/KeyCodes.h"
#include "Runtime/Player/Loop/PlayerGfxDevice.h"
#include "Runtime/Player/Loop/PlayerLoop.h"
#include "Runtime/Player/Loop/PlayerStartup.h"
#include "Runtime/Player/Loop/PlayerSubsystems.h"
#include "Runtime/Player/Loop/ScreenManager.h"
#include "Runtime/iOS/TouchInput.h"
#include "Platform/Shell/View.h"
#include "Runtime/Serialization/Persistence/PersistentManager/PersistentManager.h"
#include "Runtime/Testing/FileSystem/FileTestSupport.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

// Start-up and shutdown happen once per process: each test runs the player's life in a child
// process of its own (a death test that ends with status 0 when every expectation held).
namespace
{
// Filled in call order, which is what the tests compare. Each child process has its own copy, so
// no test sees another's events.
std::vector<std::string> gLifeEvents;
void NoteLife(const std::string& event)
{
    gLifeEvents.push_back(event);
}

// A device that draws nothing. It claims a valid state and the real device thread, so the loop has
// nothing to recover, and it notes only FinishRendering, the one device call whose place in the
// shutdown order is checked.
class LifeDevice : public IPlayerGfxDevice
{
public:
    bool IsRealDeviceThread() override { return true; }
    void AcquireContext() override {}
    void ReleaseContext() override {}
    void* GetNativeDevice() override { return nullptr; }
    int32_t GetRenderer() override { return 8; }
    void BeforePluginEvent() override {}
    void AfterPluginEvent() override {}
    bool ReadPixelsRGBA32(int, int, int, int, uint8_t*) override { return false; }
    void InvalidateState() override {}
    bool IsValidState() override { return true; }
    bool HandleInvalidState() override { return true; }
    bool PresentsAtEndOfFrame() override { return true; }
    bool IsInsideFrame() override { return false; }
    void BeginFrame() override {}
    void EndFrame() override {}
    void PresentFrame() override {}
    void SetInvertProjectionMatrix(bool) override {}
    void ResetFrameStats() override {}
    void DynamicVBOFrameEnd() override {}
    bool GetSRGBWrite() override { return false; }
    void SetSRGBWrite(bool) override {}
    void WaitAllGeometryJobs() override {}
    void SetStereoTarget(int) override {}
    void FinishRendering() override { NoteLife("device:FinishRendering"); }
};

// Only the release of the culling buffers is noted. The calls made for every frame stay silent, so
// the number of frames run does not change the log.
class LifeRendering : public IPlayerRendering
{
public:
    void NotifyBecameInvisible() override {}
    void ClearIntermediateRenderers() override {}
    void UpdateSkinnedMeshes() override {}
    void RenderOffscreenCameras() override {}
    void RenderCameras() override {}
    void ClearAllCameraIntermediateRenderers() override {}
    void UpdateProceduralMaterials() override {}
    void ReleaseCullingVertexBuffers() override { NoteLife("rendering:ReleaseCullingVertexBuffers"); }
};

// Notes the shader steps of start-up and shutdown, and lets a test choose the answer to the GPU
// check.
class LifeShaders : public IPlayerShaders
{
public:
    // The answer of the GPU check. Left as constructed, graphics start-up succeeds; a text makes
    // PlayerInitEngineGraphics fail and appears in its log message.
    std::string gpuSupport;
    std::string CheckGPUSupport() override { NoteLife("shaders:CheckGPUSupport"); return gpuSupport; }
    void CreateDefaultTextureBindings() override { NoteLife("shaders:CreateDefaultTextureBindings"); }
    void LoadErrorShader() override { NoteLife("shaders:LoadErrorShader"); }
    void LoadAlwaysIncludedShaders() override { NoteLife("shaders:LoadAlwaysIncludedShaders"); }
    void SetGlobalShaderTime(double) override { NoteLife("shaders:SetGlobalShaderTime"); }
    void FinalizePendingShaders() override {}
    void ClearGlobalShaderStateCache() override { NoteLife("shaders:ClearGlobalShaderStateCache"); }
    void ReleaseMaterialsSharedPropertyData() override { NoteLife("shaders:ReleaseMaterialsSharedPropertyData"); }
    void ReleaseShaderState() override { NoteLife("shaders:ReleaseShaderState"); }
    int GetDefaultMaterial() override { return 0; }
};

// The per-frame steps do nothing; those that belong to start-up or shutdown are noted.
class LifePlatform : public IPlayerPlatform
{
public:
    void ProcessPendingApplicationEvents() override {}
    void GameCenterQueueStep() override {}
    void ResetPlatformInput() override { NoteLife("platform:ResetPlatformInput"); }
    void SynchronizeUserDefaults() override { NoteLife("platform:SynchronizeUserDefaults"); }
    void SendHardwareStatistics() override { NoteLife("platform:SendHardwareStatistics"); }
    void ReleaseHardwareStatistics() override { NoteLife("platform:ReleaseHardwareStatistics"); }
};

class LifeScripting : public IPlayerScripting
{
public:
    void SendMouseEvents() override {}
    bool HasNetworkStaticUpdate() override { return false; }
    void NetworkStaticUpdate() override {}
    void Shutdown() override { NoteLife("scripting:Shutdown"); }
};

// Inherits the silent module's behaviour and notes two calls. The pause state is part of the event
// text, so a pause and a resume read differently in the log.
class LifeAudio : public SilentAudioModule
{
public:
    void SetApplicationPaused(bool paused) override { NoteLife(std::string("audio:SetApplicationPaused:") + (paused ? "1" : "0")); }
    void RecreateVideoTextures() override { NoteLife("audio:RecreateVideoTextures"); }
};

// A fixed 320 by 240 screen. The engine creates it through the factory and deletes it, and the
// destructor's event shows when in the shutdown that happens.
class LifeScreen : public FixedSizeScreenManager
{
public:
    LifeScreen() : FixedSizeScreenManager(320, 240) {}
    ~LifeScreen() override { NoteLife("screen:deleted"); }
    void SetShowCursor(bool show) override
    {
        NoteLife(std::string("screen:SetShowCursor:") + (show ? "1" : "0"));
        // The base class still gets the call, so the cursor state stays what the engine set and
        // the recorder only listens.
        ScreenManager::SetShowCursor(show);
    }
    void SetCursorInsideScreen(bool inside) override
    {
        NoteLife(std::string("screen:SetCursorInsideScreen:") + (inside ? "1" : "0"));
        ScreenManager::SetCursorInsideScreen(inside);
    }
};

// The engine keeps plain pointers to these, so they have static storage and outlive every call up
// to the end of the child.
LifeDevice gLifeDevice;
LifeRendering gLifeRendering;
LifeShaders gLifeShaders;
LifePlatform gLifePlatform;
LifeScripting gLifeScripting;
LifeAudio gLifeAudio;

void NoteAfterPreload()
{
    // Records the state at the moment of the callback, not just that it ran: "=1" means the player
    // settings were already loaded when the list was called.
    NoteLife(std::string("list9:playerSettings=") + (GetManagerFromSlot(kPlayerSettingsSlot) != nullptr ? "1" : "0"));
}
void NoteAfterGraphics() { NoteLife("list11"); }
void NotePlayerCleanup()
{
    // The expected "=0" proves that the preload thread has stopped before the cleanup callbacks
    // run.
    NoteLife(std::string("list17:preloadThread=") + (GetPreloadManager().IsThreadRunning() ? "1" : "0"));
}
void NoteBeforeObjectsGo()
{
    // Counts the game objects still alive when the callback runs. The shutdown test expects four,
    // the same number as after loading, so nothing was destroyed before this list was called.
    dynamic_array<int> gameObjects(kMemTempAlloc);
    CollectLiveInstanceIDsOfClass(kClassGameObject, gameObjects, false);
    NoteLife("list12:gameObjects=" + std::to_string(gameObjects.size()));
}
void NoteModuleCleanup() { NoteLife("modules:cleanup"); }

// Replaces the modules that ComposePlayer installed, so it must run after it, and before
// PlayerInitEngineNoGraphics, which already calls the first of the recorded lists. Audio is left
// out because the engine's start installs its own module over whatever is there.
void InstallLifeRecorders()
{
    InstallPlayerGfxDevice(&gLifeDevice);
    SetIPlayerRendering(&gLifeRendering);
    SetIPlayerShaders(&gLifeShaders);
    SetIPlayerPlatform(&gLifePlatform);
    SetIPlayerScripting(&gLifeScripting);
    // Each call makes a new screen for the engine to own; unlike the other recorders it is not a
    // global, since the engine deletes it.
    SetScreenManagerFactory([]() -> ScreenManager* { return new LifeScreen(); });
    CallbackListRegistry& lists = GetCallbackListRegistry();
    lists.afterGlobalManagersPreloaded.Register(&NoteAfterPreload);
    lists.afterGraphicsInitialized.Register(&NoteAfterGraphics);
    lists.playerCleanup.Register(&NotePlayerCleanup);
    lists.beforeShutdownDestroyObjects.Register(&NoteBeforeObjectsGo);
    GetStaticModuleCallbacks().cleanup.Register(&NoteModuleCleanup);
}

// The child's verdict: its exit status, with what it saw on standard error when something failed.
// The life events go to standard error too after a failure.
[[noreturn]] void EndLife(const std::string& folder)
{
    // EXPECT_EXIT shows a child's standard error when its exit status is wrong, so the events
    // reach the parent's report just when they are needed.
    if (testing::Test::HasFailure())
        for (const std::string& event : gLifeEvents)
            std::fprintf(stderr, "%s\n", event.c_str());
    EndTestChild(folder);
}

// The whole life in order: runtime, composition, recorders, engine, graphics, first scene, frames,
// cleanup. A failed ASSERT returns from here early, and the caller then still ends the child with
// a failing status.
void LiveAndShutDown(const std::string& bundle)
{
    // Started before the runtime so that the engine's version line is the first text it holds, as
    // checked further down.
    LogCapture capture;
    PlayerInitRuntime();
    ComposePlayer(PlayerSeamStage::kRuntime, PlayerCompositionContext{kPlayerStartBatchMode});
    InstallLifeRecorders();
    ASSERT_TRUE(PlayerInitEngineNoGraphics((bundle + "/Data").c_str(), bundle.c_str()));
    // Stored animation constants read under their former field names (the animator's class
    // initialisation registers them).
    EXPECT_NE(FindFormerFieldNames("AvatarConstant", "m_AvatarSkeleton"), nullptr);
    EXPECT_NE(FindFormerFieldNames("ControllerConstant", "m_LayerArray"), nullptr);
    // Humanoid clips find their muscle-clip slots by curve name from the start.
    EXPECT_EQ(kinetra::FindMuscleCurveSlot(CRC32End(CRC32Update(CRC32Begin(), "LeftFootT.x", 11))), 14);
    // The director runs its clocks and seven stages from the first frame.
    EXPECT_TRUE(DirectorManagerExists());
    // Samples the prepare and fixed-step hooks and the first and last of the stages, rather than
    // all of them.
    for (PlayerLoopHookSlot slot : {kDirectorPrepareFrameHook, kDirectorFixedStepHook, kDirectorStage0Hook, kDirectorStage6Hook})
        EXPECT_NE(GetPlayerLoopHooks()[slot], nullptr) << slot;
    // The engine's start installed the audio module; the recorder takes its place from here.
    ASSERT_NE(GetIAudio(), nullptr);
    // From here on audio calls reach the recorder. Installed any earlier, it would have been
    // replaced by the engine's own module.
    SetIAudio(&gLifeAudio);
    EXPECT_EQ(CountEngineThreads(), 2); // the deletion and read threads
    ASSERT_TRUE(PlayerInitEngineGraphics());
    // A lower bound, because the number of workers depends on the machine: with one processor
    // there are none and the count stays 2, with four it is 2 + 3 = 5.
    EXPECT_GE(CountEngineThreads(), 2); // and the workers, one fewer than the processors
    // The log was not cleared between the two start-up calls, so this covers both. An extra,
    // missing or swapped event fails the comparison. Note that the GPU is checked after the
    // "list11" callbacks have run, and that the global shader time is set only once that check has
    // passed.
    EXPECT_EQ(gLifeEvents, (std::vector<std::string>{"list9:playerSettings=1", "shaders:CreateDefaultTextureBindings",
                                                     "shaders:LoadErrorShader", "shaders:LoadAlwaysIncludedShaders",
                                                     "list11", "shaders:CheckGPUSupport",
                                                     "platform:SendHardwareStatistics", "shaders:SetGlobalShaderTime"}));
    // Searching backwards from position 0 can match only at the very start, so this tests a
    // prefix; the text after the bracket is left open.
    EXPECT_EQ(capture.Console().rfind("Initialize engine version: 5.2.2p3 (", 0), 0u) << capture.Console();
    // Every global slot with a class is filled.
    for (int slot = 0; slot < kGlobalManagerSlotCount; ++slot)
        EXPECT_EQ(GetManagerFromSlot(slot) != nullptr, GetManagerSlotTable().classIDs[slot] != -1) << slot;

    PlayerLoadFirstScene();
    dynamic_array<int> gameObjects(kMemTempAlloc);
    CollectLiveInstanceIDsOfClass(kClassGameObject, gameObjects, false);
    // The sample scene's camera, light and quad, and the renderers' hidden fallback transform.
    int hiddenGameObjects = 0;
    // Each ID came from the list of live objects just collected, so the lookup is used without a
    // null check.
    for (int instanceID : gameObjects)
        hiddenGameObjects += FindInstanceIDInMap(instanceID)->GetHideFlags() == 61 ? 1 : 0;
    // Three objects from the scene and one hidden one make four; the shutdown events below expect
    // the same four again.
    EXPECT_EQ(gameObjects.size(), 4u);
    EXPECT_EQ(hiddenGameObjects, 1);
    // The scene's own slots are checked only now, after the first scene has been loaded. A slot
    // without a class, marked by -1, must stay empty.
    for (int slot = kSceneSettingsSlot; slot < kManagerSlotCount; ++slot)
        EXPECT_EQ(GetManagerFromSlot(slot) != nullptr, GetManagerSlotTable().classIDs[slot] != -1) << slot;
    // Lets the player run a little, so that the shutdown below starts from a running loop and not
    // from a fresh start.
    for (int frame = 0; frame < 3; ++frame)
        PlayerLoop(true, true);

    // Drops whatever the frames noted, so that the next comparison holds the shutdown alone.
    gLifeEvents.clear();
    ASSERT_TRUE(PlayerCleanup(true));
    // The order carries the dependencies. The preload thread has stopped before the cleanup list,
    // the device finishes rendering while all four game objects still exist, the modules are
    // cleaned up after the objects' list, and the shader state is released before the screen is
    // deleted. Scripting shuts down after that, and the platform's own steps come last.
    EXPECT_EQ(gLifeEvents, (std::vector<std::string>{
                               "audio:RecreateVideoTextures", "screen:SetShowCursor:1", "screen:SetCursorInsideScreen:0",
                               "list17:preloadThread=0", "platform:SynchronizeUserDefaults", "device:FinishRendering",
                               "list12:gameObjects=4", "shaders:ClearGlobalShaderStateCache",
                               "shaders:ReleaseMaterialsSharedPropertyData", "modules:cleanup",
                               "rendering:ReleaseCullingVertexBuffers", "shaders:ReleaseShaderState", "screen:deleted",
                               "scripting:Shutdown", "platform:ResetPlatformInput",
                               "platform:ReleaseHardwareStatistics"}));
    EXPECT_EQ(GetPlayerPause(), 2);
    // Every engine thread was joined; what the engine made is gone.
    EXPECT_EQ(CountEngineThreads(), 0);
    EXPECT_FALSE(IsBatchDeleteThreadRunning());
    EXPECT_FALSE(WorkerPoolExists());
    EXPECT_EQ(GetPersistentManagerPtr(), nullptr);
    EXPECT_EQ(GetScreenManagerPtr(), nullptr);
    EXPECT_EQ(GetTempTexturePool(), nullptr);
    // Comes after the checks above, which ask the engine's global accessors and need the runtime
    // still up.
    PlayerCleanupRuntime();
}

// Runs the body in a child process with a shell engine over a fresh sample bundle (the engine not
// started yet), then shuts the player down; the child's failures fail the test.
void ExpectShellEngineLifeInChild(const std::function<void(PlayerShellEngine& engine, const std::string& bundle)>& body)
{
    // In this style the child starts the test program anew and runs the test up to the
    // EXPECT_EXIT, so it begins without threads or state from other tests, and it also makes its
    // own folder and bundle.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TemporaryFolder folder;
    WriteSampleBundleWithProgram(folder.Path());
    const std::string bundle = folder.Path();
    // A failed ASSERT in the body leaves only the body; the cleanup and EndLife still run and
    // report it. The empty pattern accepts any error output, so the exit status alone decides.
    EXPECT_EXIT(
        {
            PlayerInitRuntime();
            ComposePlayer(PlayerSeamStage::kRuntime, PlayerCompositionContext{kPlayerStartBatchMode});
            PlayerShellEngine engine{PlayerShellEngine::Options()};
            body(engine, bundle);
            PlayerCleanup(true);
            EndLife(bundle);
        },
        testing::ExitedWithCode(0), "");
}
} // namespace

TEST(PlayerLifeDeathTest, StartsUpAndShutsDownInOrderJoiningEveryEngineThread)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TemporaryFolder folder;
    WriteSampleBundleWithProgram(folder.Path());
    const std::string bundle = folder.Path();
    // EndLife is called here and not inside LiveAndShutDown, so an early return from a failed
    // ASSERT still ends the child with its verdict.
    EXPECT_EXIT(
        {
            LiveAndShutDown(bundle);
            EndLife(bundle);
        },
        testing::ExitedWithCode(0), "");
}

// The folder is left empty on purpose. The start must answer false, log exactly one line and leave
// no thread, persistent manager or screen manager behind, so there is nothing for the child to
// clean up.
TEST(PlayerLifeDeathTest, WithoutMainDataNothingIsCreatedAndNoThreadStarts)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TemporaryFolder folder;
    const std::string bundle = folder.Path();
    EXPECT_EXIT(
        {
            LogCapture capture;
            PlayerInitRuntime();
            ComposePlayer(PlayerSeamStage::kRuntime, PlayerCompositionContext{kPlayerStartBatchMode});
            EXPECT_FALSE(PlayerInitEngineNoGraphics((bundle + "/Data").c_str(), bundle.c_str()));
            EXPECT_EQ(capture.Console(), "No mainData file was found, quitting player!\n");
            EXPECT_EQ(CountEngineThreads(), 0);
            EXPECT_EQ(GetPersistentManagerPtr(), nullptr);
            EXPECT_EQ(GetScreenManagerPtr(), nullptr);
            EndLife(bundle);
        },
        testing::ExitedWithCode(0), "");
}

// The recorder's GPU check answers with a reason. The engine start still succeeds; only the
// graphics start answers false, with the reason after the fixed text in the log. The capture
// begins just before that call, and the message is searched for, so other lines around it do no
// harm.
TEST(PlayerLifeDeathTest, AGPUBelowTheContentsNeedsFailsGraphicsStartUp)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TemporaryFolder folder;
    WriteSampleBundleWithProgram(folder.Path());
    const std::string bundle = folder.Path();
    EXPECT_EXIT(
        {
            PlayerInitRuntime();
            ComposePlayer(PlayerSeamStage::kRuntime, PlayerCompositionContext{kPlayerStartBatchMode});
            InstallLifeRecorders();
            gLifeShaders.gpuSupport = "Your GPU (Test) or driver doesn't support OpenGL ES 3";
            EXPECT_TRUE(PlayerInitEngineNoGraphics((bundle + "/Data").c_str(), bundle.c_str()));
            LogCapture capture;
            EXPECT_FALSE(PlayerInitEngineGraphics());
            EXPECT_NE(capture.Console().find("PlayerInitEngineGraphics: GPU not supported; Your GPU (Test) or driver "
                                             "doesn't support OpenGL ES 3\n"),
                      std::string::npos)
                << capture.Console();
            // A second graphics initialisation does nothing more.
            gLifeEvents.clear();
            EXPECT_TRUE(InitializeEngineGraphics());
            EXPECT_TRUE(gLifeEvents.empty());
            EndLife(bundle);
        },
        testing::ExitedWithCode(0), "");
}

// The same calls are made before and after the engine start. Before it there is no input manager,
// so a key name gives 0 and an axis value is dropped; after it both work.
TEST(PlayerLifeDeathTest, TheShellsControllerInputReachesTheInputManager)
{
    ExpectShellEngineLifeInChild([](PlayerShellEngine& engine, const std::string& bundle) {
        EXPECT_EQ(engine.KeyCodeForName("joystick 1 button 14"), 0) << "no key names before the engine starts";
        engine.SetJoystickAxis(1, 3, 1.0f); // no input manager yet: nothing
        ASSERT_TRUE(PlayerInitEngineNoGraphics((bundle + "/Data").c_str(), bundle.c_str()));
        InputManager& input = GetInputManager();
        // Differs from the 1.0 sent before the start, so a value kept from that earlier call could
        // not pass for this one.
        engine.SetJoystickAxis(1, 3, -0.5f);
        EXPECT_FLOAT_EQ(input.GetJoystickAxis(1, 3), -0.5f);
        const int perJoystick = engine.KeyCodeForName("joystick 1 button 14");
        const int anyJoystick = engine.KeyCodeForName("joystick button 14");
        // The button number is added to the base of its range: button 14 of joystick 1 is 14 keys
        // after the first joystick button, and the "any joystick" name counts in a range of its
        // own.
        EXPECT_EQ(perJoystick, kFirstJoystickButtonKey + 14);
        EXPECT_EQ(anyJoystick, kFirstAnyJoystickButtonKey + 14);
        EXPECT_EQ(engine.KeyCodeForName("no such key"), 0);
        engine.SetKeyState(perJoystick, true);
        // Key 0 is what KeyCodeForName answers for an unknown name, so its result can be passed on
        // unchecked.
        engine.SetKeyState(0, true); // no key: ignored
        EXPECT_TRUE(input.GetKeyDown(perJoystick));
        // Pressing joystick 1's button does not press the matching "any joystick" key: SetKeyState
        // changes just the key it is given.
        EXPECT_FALSE(input.GetKey(anyJoystick));
    });
}

namespace
{
// Runs the frame's input step and answers the phases of the touches scripts then see, in order.
std::vector<int> TouchPhasesAfterInputStep(PlayerShellEngine& engine)
{
    // Publishes the events received since the last step, so every call of this helper stands for
    // one frame.
    engine.UpdateInput();
    std::vector<int> phases;
    ScriptTouch touch;
    // GetTouch answers false past the last touch, so the length of the result is also the number
    // of touches.
    for (int i = 0; GetTouch(i, touch); ++i)
        phases.push_back(touch.phase);
    return phases;
}
} // namespace

// Each frame sends one event that names one finger, and the phases show what became of the other.
// In the lists 0 is began, 1 moved, 2 stationary and 3 ended.
TEST(PlayerLifeDeathTest, AFingerLeftOutOfAnEventStaysDownUntilItEnds)
{
    ExpectShellEngineLifeInChild([](PlayerShellEngine& engine, const std::string& bundle) {
        ASSERT_TRUE(PlayerInitEngineNoGraphics((bundle + "/Data").c_str(), bundle.c_str()));
        engine.StartInput();
        auto view = std::make_shared<plat::View>("main", plat::View::Frame{0, 0, 64, 32});
        auto first = std::make_shared<plat::Touch>(view);
        auto second = std::make_shared<plat::Touch>(view);
        auto phasesAfterFrame = [&] { return TouchPhasesAfterInputStep(engine); };
        // The touch object holds its own phase and position, so it is updated before the event
        // that carries it is sent.
        first->Record(plat::Touch::kBegan, 1, 1, 0.0);
        second->Record(plat::Touch::kBegan, 9, 9, 0.0);
        engine.Touches(plat::Touch::kBegan, plat::TouchList{first, second});
        EXPECT_EQ(phasesAfterFrame(), (std::vector<int>{0, 0}));
        // Only the first finger moves: the second is still down, not lost.
        first->Record(plat::Touch::kMoved, 2, 2, 0.1);
        engine.Touches(plat::Touch::kMoved, plat::TouchList{first});
        // The second finger was not in the event, yet it stays in the table as stationary.
        EXPECT_EQ(phasesAfterFrame(), (std::vector<int>{1, 2}));
        first->Record(plat::Touch::kEnded, 2, 2, 0.2);
        engine.Touches(plat::Touch::kEnded, plat::TouchList{first});
        EXPECT_EQ(phasesAfterFrame(), (std::vector<int>{3, 2}));
        second->Record(plat::Touch::kMoved, 8, 8, 0.3);
        engine.Touches(plat::Touch::kMoved, plat::TouchList{second});
        // The ended finger was shown for one frame and is gone now, so the second finger moves up
        // and is the only entry.
        EXPECT_EQ(phasesAfterFrame(), (std::vector<int>{1}));
        engine.StopInput();
    });
}

// A frame of many fingers, each its own event: the set an event starts from keeps only the fingers
// the pool holds, so it stays within the pool's 128 whatever came before (each event's work is
// bounded by it), while the table and a lost end come out as with every finger kept.
TEST(PlayerLifeDeathTest, ManyFingersInOneFrameKeepTheEventSetWithinThePool)
{
    ExpectShellEngineLifeInChild([](PlayerShellEngine& engine, const std::string& bundle) {
        ASSERT_TRUE(PlayerInitEngineNoGraphics((bundle + "/Data").c_str(), bundle.c_str()));
        engine.StartInput();
        auto view = std::make_shared<plat::View>("main", plat::View::Frame{0, 0, 64, 32});
        // Keeps every touch object alive, so that fingers 0 to 2 and 500 can be used again below.
        std::vector<std::shared_ptr<plat::Touch>> fingers;
        size_t mostLive = 0;
        for (int i = 0; i < 1000; ++i)
        {
            fingers.push_back(std::make_shared<plat::Touch>(view));
            fingers.back()->Record(plat::Touch::kBegan, float(i % 64), 1, 0.0);
            engine.Touches(plat::Touch::kBegan, plat::TouchList{fingers.back()});
            // Measured after every event, since a look at the end alone would miss a set that had
            // grown and shrunk in between.
            mostLive = std::max(mostLive, engine.GetLiveTouchCount());
        }
        EXPECT_LE(mostLive, size_t(kTouchTableCapacity)) << "fingers the pool has no slot for are not kept";
        auto phasesAfterFrame = [&] { return TouchPhasesAfterInputStep(engine); };
        // All 1000 events fall in one frame. The table holds the first 128 fingers, all just
        // begun, and the other 872 found no slot.
        EXPECT_EQ(phasesAfterFrame(), std::vector<int>(kTouchTableCapacity, plat::Touch::kBegan));

        // The first finger's end is lost; the next finger's event still counts it down, the one
        // after no longer: it is published cancelled, once, and its slot is free for a new finger.
        fingers[0]->Record(plat::Touch::kEnded, 0, 1, 0.1);
        // The end recorded for finger 0 is never sent to the engine, which makes it the lost one.
        // Two events are needed to notice it, one from each of the next two fingers.
        for (int finger : {1, 2})
        {
            fingers[size_t(finger)]->Record(plat::Touch::kMoved, 5, 5, 0.1);
            engine.Touches(plat::Touch::kMoved, plat::TouchList{fingers[size_t(finger)]});
        }
        std::vector<int> phases = phasesAfterFrame();
        ASSERT_EQ(phases.size(), size_t(kTouchTableCapacity));
        // Fingers were given slots in order of arrival, so slot 0 is finger 0, slots 1 and 2 are
        // the two that moved, and slot 3 is a finger that did nothing.
        EXPECT_EQ(phases[0], plat::Touch::kCancelled);
        EXPECT_EQ(phases[1], plat::Touch::kMoved);
        EXPECT_EQ(phases[2], plat::Touch::kMoved);
        EXPECT_EQ(phases[3], plat::Touch::kStationary);
        // A finger that found the pool full joins with its next event and takes the free slot.
        fingers[500]->Record(plat::Touch::kMoved, 6, 6, 0.2);
        engine.Touches(plat::Touch::kMoved, plat::TouchList{fingers[500]});
        phases = phasesAfterFrame();
        // Full again: 127 fingers stayed and finger 500 took the free slot. It shows as moved, not
        // began, since that is the event it joined with.
        ASSERT_EQ(phases.size(), size_t(kTouchTableCapacity));
        EXPECT_EQ(phases[0], plat::Touch::kMoved) << "the freed slot";
        // Finger 1 moved in the last frame but sent nothing in this one, so its phase falls back
        // to stationary.
        EXPECT_EQ(phases[1], plat::Touch::kStationary);
        engine.StopInput();
    });
}
