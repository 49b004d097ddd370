/*
 * Drives the player's device services through their own entry points and watches the effects in
 * process-wide state. The plug-in tests compose the graphics stage, put a noting device or a
 * client in the global device slot, issue events and read one shared log, where an event must
 * stand between the device's "before" and "after" entries. The later tests watch the touch table,
 * the Game Center queue and the list of rendering plug-ins through their global accessors. Since
 * this state outlives a test, the tests clear it first or measure against its earlier value.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "Platform/ARTracking/PluginLayer.h"
#include "Runtime/Player/Executable/PlayerAppController.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/Mono/ScriptBindings/GLBindings.h"
#include "Runtime/Mono/ScriptBindings/GameCenter.h"
#include "Runtime/Player/Executable/PlayerComposition.h"
#include "Runtime/Player/Services/RenderingPlugins.h"
#include "Runtime/Player/Executable/PlayerDeviceBridge.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/Testing/GfxDevice/NullGfxDevice.h"
#include "Runtime/iOS/TouchInput.h"

namespace
{
// Has no lock: with a threaded client the worker appends here, so a test may read it only once
// FinishRendering has returned.
std::vector<std::string> s_PluginLog;

// A device that notes the plug-in steps around each event.
class PluginStepsDevice : public NullGfxDevice
{
public:
    void BeforePluginEvent() override { s_PluginLog.push_back("before"); }
    void AfterPluginEvent() override { s_PluginLog.push_back("after"); }
};

void NoteRenderEvent(int32_t eventId) { s_PluginLog.push_back("event " + std::to_string(eventId)); }
void NoteCallback(int userData) { s_PluginLog.push_back("callback " + std::to_string(userData)); }
GfxDevice* CreatePluginStepsDevice(int) { return ORLEN_NEW(PluginStepsDevice, kMemGfxDevice)(); }

// Plug-ins stay registered for the process: the tests share one.
void RegisterNotingPluginOnce()
{
    // A second registration could have the same callback run twice for one event, and the count of
    // exactly one below would fail.
    if (IsRegisteredRenderEventCallback(&NoteRenderEvent))
        return;
    RenderingPluginDesc plugin;
    plugin.renderEventCallback = &NoteRenderEvent;
    RegisterRenderingPlugin(nullptr, plugin);
}

// Other plug-ins may be registered too (another test's AR kit): the noted call sits between the
// device's two steps, and only this one notes it.
void ExpectOneEventBetweenTheSteps(const std::string& noted)
{
    const auto event = std::find(s_PluginLog.begin(), s_PluginLog.end(), noted);
    ASSERT_NE(event, s_PluginLog.end()) << noted;
    EXPECT_EQ(std::count(s_PluginLog.begin(), s_PluginLog.end(), noted), 1);
    // Both neighbours must exist before they are read. The log "before", "event 101", "after"
    // passes; an event noted first or last stops here instead of reading outside the vector.
    ASSERT_NE(event, s_PluginLog.begin());
    ASSERT_NE(event + 1, s_PluginLog.end());
    EXPECT_EQ(*(event - 1), "before") << noted;
    EXPECT_EQ(*(event + 1), "after") << noted;
    // Other plug-ins may add their own pairs of steps, so the totals are compared with each other
    // and not with one.
    EXPECT_EQ(std::count(s_PluginLog.begin(), s_PluginLog.end(), "before"), std::count(s_PluginLog.begin(), s_PluginLog.end(), "after"));
}
} // namespace

TEST(PlayerPluginEvents, AScriptsRenderEventReachesThePluginBetweenTheDevicesPluginSteps)
{
    // The graphics stage as the shell player composes it, over a device of the test's own.
    const PlayerCompositionContext context{kPlayerStartShell};
    ComposePlayer(PlayerSeamStage::kGraphics, context);
    // Read after composing, so that what goes back later is the device the composed stage had, if
    // any.
    GfxDevice* previous = GetGfxDeviceUnchecked();
    PluginStepsDevice device;
    SetGfxDevice(&device);
    RegisterNotingPluginOnce();

    s_PluginLog.clear();
    // The native side of OrlenEngine.GL.IssuePluginEvent.
    GL_CUSTOM_IssuePluginEvent(101);
    ExpectOneEventBetweenTheSteps("event 101");

    // The device is a local of this test, so the global pointer must leave it before the test
    // returns.
    SetGfxDevice(previous);
    DecomposePlayer(PlayerSeamStage::kGraphics);
    // Emptied again so that the check below speaks of event 102 alone.
    s_PluginLog.clear();
    GL_CUSTOM_IssuePluginEvent(102);
    EXPECT_TRUE(s_PluginLog.empty()) << "without a device nothing is sent";
}

// Behind a client the events run where the real device is, on the worker thread of a threaded
// one, and between the real device's own steps: the client's steps do nothing.
TEST(PlayerPluginEvents, ThroughAForwardingOrThreadedClientBothKindsOfEventRunBetweenTheRealDevicesSteps)
{
    const PlayerCompositionContext context{kPlayerStartShell};
    ComposePlayer(PlayerSeamStage::kGraphics, context);
    GfxDevice* previous = GetGfxDeviceUnchecked();
    const GfxDeviceCreator previousCreator = GetGLESDeviceCreator();
    // The client builds its real device through this creator, which is how the noting device gets
    // behind it.
    SetGLESDeviceCreator(&CreatePluginStepsDevice);
    RegisterNotingPluginOnce();
    for (const uint32_t flags : {0u, uint32_t(kGfxClientThreaded)})
    {
        SCOPED_TRACE(flags != 0 ? "threaded" : "forwarding");
        GfxDevice* client = CreateClientGfxDevice(kGfxRendererOpenGLES3x, flags);
        if (client == nullptr)
        {
            // A plain assertion would return from the test and skip the restoring steps after the
            // loop; this notes the failure and goes on with the next kind of client.
            ADD_FAILURE() << "no client";
            continue;
        }
        SetGfxDevice(client);
        s_PluginLog.clear();
        // Event 103 takes the script route to the registered plug-in, while 104 carries its own
        // callback straight into the client; both must end up between the same device steps.
        GL_CUSTOM_IssuePluginEvent(103);
        client->IssuePluginEventWithCallback(&NoteCallback, 104);
        // The worker has run everything queued before it answers.
        client->FinishRendering();
        ExpectOneEventBetweenTheSteps("event 103");
        ExpectOneEventBetweenTheSteps("callback 104");
        // The global slot lets go of the client before the client is deleted, so it never points
        // at freed memory.
        SetGfxDevice(previous);
        ORLEN_DELETE(client, kMemGfxDevice);
    }
    // Threading mode, device creator and composition are shared by the whole process, so they are
    // put back for the tests that follow.
    SetGfxThreadingMode(0);
    SetGLESDeviceCreator(previousCreator);
    DecomposePlayer(PlayerSeamStage::kGraphics);
}

TEST(PlayerShellPlatform, EngineShutdownEmptiesTheTouchTable)
{
    InitInputState();
    TouchRecord records[2];
    PublishFrameTouches(records, 2);
    // Shows that two touches were really in the table; otherwise the zero below would prove
    // nothing.
    ASSERT_EQ(GetTouchCount(), 2);
    PlayerShellPlatform platform;
    platform.ResetPlatformInput();
    EXPECT_EQ(GetTouchCount(), 0);
}

TEST(PlayerShellPlatform, TheGameCenterStepTakesOneQueuedAnswerAFrame)
{
    GameCenterCallbackQueue& queue = GetGameCenterCallbackQueue();
    queue.Clear();
    queue.Push("ProgressCallbackWrapper", 1);
    // Pushed without a value, so the entry must come back with kNoArgument, which tells it apart
    // from one that carries a number.
    queue.Push("TriggerUsersCallbackWrapper");
    PlayerShellPlatform platform;
    platform.GameCenterQueueStep();
    EXPECT_EQ(queue.GetCount(), 1u);
    GameCenterCallbackQueue::Entry left{};
    // Takes out the second entry, so the next step meets an empty queue.
    ASSERT_TRUE(queue.TakeFront(left));
    EXPECT_STREQ(left.method, "TriggerUsersCallbackWrapper");
    EXPECT_EQ(left.value, GameCenterCallbackQueue::kNoArgument);
    platform.GameCenterQueueStep(); // nothing queued: nothing happens
    EXPECT_EQ(queue.GetCount(), 0u);
}

TEST(PlayerAppController, TheArKitJoinsAsARenderingPluginAndHearsTheSurfacesRecreation)
{
    // Deriving lets the test call the attach step directly, without running the rest of the
    // controller's start.
    struct Controller : PlayerAppController
    {
        void Attach() { ShouldAttachRenderDelegate(); }
    } controller;
    controller.Attach();
    auto* delegate = dynamic_cast<ArKitRenderDelegate*>(controller.GetRenderDelegate().get());
    ASSERT_NE(delegate, nullptr) << "the player attaches the AR kit as its render delegate";
    // Earlier tests leave plug-ins registered, so only the difference of one is checked.
    const uint64_t pluginsBefore = GetRenderingPluginCount();
    delegate->MainDisplayInited(nullptr);
    EXPECT_EQ(GetRenderingPluginCount(), pluginsBefore + 1) << "the kit is a rendering plug-in once the display is up";

    // Reading the flag also clears it, as the 1 and then 0 below show; this first read drops an
    // old value.
    hasSurfaceBeenRecreated(); // whatever an earlier test left
    ASSERT_TRUE(delegate->onAfterMainDisplaySurfaceRecreate);
    delegate->onAfterMainDisplaySurfaceRecreate();
    EXPECT_EQ(hasSurfaceBeenRecreated(), 1) << "the kit hears of the new surface once";
    EXPECT_EQ(hasSurfaceBeenRecreated(), 0);
    // The controller is a local, so its delegate leaves the listener list before the controller is
    // destroyed.
    OrlenRemoveLifeCycleListener(delegate);
}
