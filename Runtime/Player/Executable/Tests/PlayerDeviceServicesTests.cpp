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
#include "Runtime/Testing/GfxDevice/NullGfxDevice.h"
#include "Runtime/iOS/TouchInput.h"

namespace
{
std::vector<std::string> s_PluginLog;

// A device that notes the plug-in steps around each event.
class PluginStepsDevice : public NullGfxDevice
{
public:
    void BeforePluginEvent() override { s_PluginLog.push_back("before"); }
    void AfterPluginEvent() override { s_PluginLog.push_back("after"); }
};

void NoteRenderEvent(int32_t eventId) { s_PluginLog.push_back("event " + std::to_string(eventId)); }
} // namespace

TEST(PlayerPluginEvents, AScriptsRenderEventReachesThePluginBetweenTheDevicesPluginSteps)
{
    // The graphics stage as the shell player composes it, over a device of the test's own.
    const PlayerCompositionContext context{kPlayerStartShell};
    ComposePlayer(PlayerSeamStage::kGraphics, context);
    GfxDevice* previous = GetGfxDeviceUnchecked();
    PluginStepsDevice device;
    SetGfxDevice(&device);
    RenderingPluginDesc plugin;
    plugin.renderEventCallback = &NoteRenderEvent;
    RegisterRenderingPlugin(nullptr, plugin);

    s_PluginLog.clear();
    // The native side of OrlenEngine.GL.IssuePluginEvent.
    GL_CUSTOM_IssuePluginEvent(101);
    // Plug-ins stay registered for the process (another test's AR kit among them): each one's call
    // sits between the device's two steps, and only this one notes the event.
    const auto event = std::find(s_PluginLog.begin(), s_PluginLog.end(), "event 101");
    ASSERT_NE(event, s_PluginLog.end());
    EXPECT_EQ(std::count(s_PluginLog.begin(), s_PluginLog.end(), "event 101"), 1);
    ASSERT_NE(event, s_PluginLog.begin());
    ASSERT_NE(event + 1, s_PluginLog.end());
    EXPECT_EQ(*(event - 1), "before");
    EXPECT_EQ(*(event + 1), "after");
    EXPECT_EQ(std::count(s_PluginLog.begin(), s_PluginLog.end(), "before"), std::count(s_PluginLog.begin(), s_PluginLog.end(), "after"));

    SetGfxDevice(previous);
    DecomposePlayer(PlayerSeamStage::kGraphics);
    s_PluginLog.clear();
    GL_CUSTOM_IssuePluginEvent(102);
    EXPECT_TRUE(s_PluginLog.empty()) << "without a device nothing is sent";
}

TEST(PlayerShellPlatform, EngineShutdownEmptiesTheTouchTable)
{
    InitInputState();
    TouchRecord records[2];
    PublishFrameTouches(records, 2);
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
    queue.Push("TriggerUsersCallbackWrapper");
    PlayerShellPlatform platform;
    platform.GameCenterQueueStep();
    EXPECT_EQ(queue.GetCount(), 1u);
    GameCenterCallbackQueue::Entry left{};
    ASSERT_TRUE(queue.TakeFront(left));
    EXPECT_STREQ(left.method, "TriggerUsersCallbackWrapper");
    EXPECT_EQ(left.value, GameCenterCallbackQueue::kNoArgument);
    platform.GameCenterQueueStep(); // nothing queued: nothing happens
    EXPECT_EQ(queue.GetCount(), 0u);
}

TEST(PlayerAppController, TheArKitJoinsAsARenderingPluginAndHearsTheSurfacesRecreation)
{
    struct Controller : PlayerAppController
    {
        void Attach() { ShouldAttachRenderDelegate(); }
    } controller;
    controller.Attach();
    auto* delegate = dynamic_cast<ArKitRenderDelegate*>(controller.GetRenderDelegate().get());
    ASSERT_NE(delegate, nullptr) << "the player attaches the AR kit as its render delegate";
    const uint64_t pluginsBefore = GetRenderingPluginCount();
    delegate->MainDisplayInited(nullptr);
    EXPECT_EQ(GetRenderingPluginCount(), pluginsBefore + 1) << "the kit is a rendering plug-in once the display is up";

    hasSurfaceBeenRecreated(); // whatever an earlier test left
    ASSERT_TRUE(delegate->onAfterMainDisplaySurfaceRecreate);
    delegate->onAfterMainDisplaySurfaceRecreate();
    EXPECT_EQ(hasSurfaceBeenRecreated(), 1) << "the kit hears of the new surface once";
    EXPECT_EQ(hasSurfaceBeenRecreated(), 0);
    OrlenRemoveLifeCycleListener(delegate);
}
