/*
 * Registers plug-in records and checks which of their callbacks run, in which order and with which
 * arguments. The callbacks and the recording device write to the same log, so one comparison shows
 * how the device's calls enclose those of the plug-ins. The tests do not remove their records, so
 * they count relative to what they find. A device is present just while a RecordingGfxDevice is in
 * scope.
 */
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>
#include "Runtime/Player/Services/PluginInterfaceRegistry.h"
#include "Runtime/Player/Services/RenderingPlugins.h"
#include "Runtime/Player/Services/Tests/RecordingGfxDevice.h"

namespace
{
// Plug-in callbacks are plain functions: they record into one log, each with its plug-in's tag.
std::vector<std::string> gPluginLog;
void* gLastNativeDevice = nullptr;
PluginInterfaceRegistry* gLastInterfaces = nullptr;

// Each tag instantiates a separate plain function, so the log tells apart plug-ins that share this
// code: tag A with event 101 writes "A render 101".
template<char Tag>
void RecordRenderEvent(int32_t eventId)
{
    gPluginLog.push_back(std::string(1, Tag) + " render " + std::to_string(eventId));
}

template<char Tag>
void RecordDeviceEvent(void* nativeDevice, int32_t renderer, int32_t event)
{
    gLastNativeDevice = nativeDevice;
    gPluginLog.push_back(std::string(1, Tag) + " device " + std::to_string(renderer) + " " + std::to_string(event));
}

template<char Tag>
void RecordLoad(PluginInterfaceRegistry* interfaces)
{
    gLastInterfaces = interfaces;
    gPluginLog.push_back(std::string(1, Tag) + " load");
}

void ThrowingDeviceEvent(void*, int32_t, int32_t)
{
    gPluginLog.push_back("throwing device");
    throw std::runtime_error("plug-in failed");
}

int32_t QueryTwoEffects(void* out)
{
    *static_cast<int*>(out) = 99;
    return 2;
}

class RenderingPluginTest : public testing::Test
{
protected:
    // The globals outlive a test, so entries of an earlier one would break the exact comparisons.
    void SetUp() override
    {
        gPluginLog.clear();
        gLastNativeDevice = nullptr;
        gLastInterfaces = nullptr;
    }
};
} // namespace

// Only this test registers plug-ins with render callbacks, so the events below see exactly these.
TEST_F(RenderingPluginTest, RenderEventsReachEveryPluginBetweenTheDevicesBeforeAndAfterCalls)
{
    IssuePluginRenderEvent(3); // no device yet: nothing
    EXPECT_TRUE(gPluginLog.empty());

    RenderingPluginDesc first;
    first.renderEventCallback = &RecordRenderEvent<'A'>;
    RegisterRenderingPlugin(nullptr, first);
    RenderingPluginDesc withoutRender;
    withoutRender.loadCallback = &RecordLoad<'B'>;
    RegisterRenderingPlugin(nullptr, withoutRender);
    RenderingPluginDesc second;
    second.renderEventCallback = &RecordRenderEvent<'C'>;
    RegisterRenderingPlugin(nullptr, second);
    IssuePluginRenderEvent(101); // still no device
    EXPECT_EQ(gPluginLog, (std::vector<std::string>{"B load"}));

    gPluginLog.clear();
    RecordingGfxDevice device(gPluginLog);
    IssuePluginRenderEvent(101);
    IssuePluginRenderEvent(-7);
    // The pair of device calls is made per render callback, not per event; B has none and so adds
    // no empty pair. The identifier -7 arrives unchanged.
    EXPECT_EQ(gPluginLog, (std::vector<std::string>{"before", "A render 101", "after", "before", "C render 101", "after",
                                                    "before", "A render -7", "after", "before", "C render -7",
                                                    "after"}));
}

TEST_F(RenderingPluginTest, RegisteringWithoutADeviceCallsOnlyTheLoadCallback)
{
    const uint64_t before = GetRenderingPluginCount();
    RenderingPluginDesc desc;
    desc.loadCallback = &RecordLoad<'L'>;
    desc.deviceEventCallback = &RecordDeviceEvent<'L'>;
    int handle = 0;
    RegisterRenderingPlugin(&handle, desc);
    EXPECT_EQ(GetRenderingPluginCount(), before + 1);
    EXPECT_EQ(gPluginLog, (std::vector<std::string>{"L load"}));
    EXPECT_EQ(gLastInterfaces, GetPluginInterfaceRegistry());
}

TEST_F(RenderingPluginTest, WithADeviceTheDeviceEventFollowsTheLoadInsideTheContextWhenNeeded)
{
    RecordingGfxDevice device(gPluginLog);
    RenderingPluginDesc desc;
    desc.loadCallback = &RecordLoad<'D'>;
    desc.deviceEventCallback = &RecordDeviceEvent<'D'>;
    RegisterRenderingPlugin(nullptr, desc);
    // 17 is what the recording device answers as its renderer; 0 is the event sent at
    // registration.
    EXPECT_EQ(gPluginLog, (std::vector<std::string>{"D load", "D device 17 0"}));
    EXPECT_EQ(gLastNativeDevice, device.NativeDevice());

    gPluginLog.clear();
    // Off the device thread the context is held just around the device event; the load callback
    // runs before it is acquired.
    device.m_OnRealDeviceThread = false;
    RegisterRenderingPlugin(nullptr, desc);
    EXPECT_EQ(gPluginLog, (std::vector<std::string>{"D load", "acquire", "D device 17 0", "release"}));

    gPluginLog.clear();
    RenderingPluginDesc throwing;
    // The device is still off its thread here, so the release entry proves that the context is
    // given back when the callback throws.
    throwing.deviceEventCallback = &ThrowingDeviceEvent;
    EXPECT_THROW(RegisterRenderingPlugin(nullptr, throwing), std::runtime_error);
    EXPECT_EQ(gPluginLog, (std::vector<std::string>{"acquire", "throwing device", "release"}));
}

TEST_F(RenderingPluginTest, AudioEffectQueriesGoToTheRecordsCallback)
{
    RenderingPluginDesc desc;
    desc.audioEffectQueryCallback = &QueryTwoEffects;
    RegisterRenderingPlugin(nullptr, desc);
    const uint64_t count = GetRenderingPluginCount();
    int out = 0;
    // Records are indexed in order of registration, so count - 1 is the newest; count itself is
    // out of range, yields 0 and leaves the output alone.
    EXPECT_EQ(QueryPluginAudioEffects(count - 1, &out), 2);
    EXPECT_EQ(out, 99);
    out = 0;
    EXPECT_EQ(QueryPluginAudioEffects(count, &out), 0);
    EXPECT_EQ(out, 0);

    RegisterRenderingPlugin(nullptr, RenderingPluginDesc());
    // The empty record now occupies index count: a valid index without a query callback also gives
    // 0.
    EXPECT_EQ(QueryPluginAudioEffects(count, &out), 0);
}
