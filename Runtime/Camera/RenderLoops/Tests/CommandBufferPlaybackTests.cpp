/*
 * Records command streams, in one test damaging their bytes by hand, plays them back on a
 * recording test device and checks what reached the device, the global property sheet, the log and
 * the plugin callbacks. A recorder's bytes become a buffer through one of the two Buffer helpers,
 * and the fixture owns that buffer until TearDown. Every test but the last calls
 * ExecuteRenderingCommandBuffer with m_Context, whose properties point at m_Globals; the last one
 * lets a camera play its attached buffers. Where device calls are counted, the call list is
 * cleared just before the playback.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "Runtime/Camera/Core/CommandBufferEventLists.h"
#include "Runtime/Camera/RenderLoops/RenderingCommandBufferPlayback.h"
#include "Runtime/Camera/RenderLoops/RenderingCommandBufferRecorder.h"
#include "Runtime/Camera/RenderLoops/Tests/CameraRenderTestSupport.h"
#include "Runtime/Camera/Core/RenderingCommandBuffer.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/TempTexturePool.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
// Shared at file level because the callbacks are plain functions that get an event number and
// nothing else. SetUp empties it, so no test sees another's events.
std::vector<int> s_PluginEvents;
void RegisteredCallback(int eventID) { s_PluginEvents.push_back(eventID); }
// Stores the negated number, so a call that should have been refused would show up: event 6 would
// leave -6.
void StrangerCallback(int eventID) { s_PluginEvents.push_back(-eventID); }
bool OnlyTheRegisteredOne(GfxPluginEventCallback callback) { return callback == &RegisteredCallback; }

class CommandBufferPlayback : public CameraRenderTest
{
protected:
    void SetUp() override
    {
        CameraRenderTest::SetUp();
        CreateTempTexturePool();
        // Globals set during playback land in the fixture's own sheet, where GlobalFloat and
        // FindTexEnv can look them up.
        m_Context.properties = &m_Globals;
        s_PluginEvents.clear();
    }
    void TearDown() override
    {
        // No texture may still be the active target when the buffers and the pool give theirs up
        // below.
        RenderTexture::SetActive(nullptr);
        // The buffers go before the pool, because their temporary textures came from it and must
        // be handed back while it still exists.
        for (RenderingCommandBuffer* buffer : m_Buffers)
        {
            buffer->ReleaseTemporaryTextures();
            RenderingCommandBuffer::Release(buffer);
        }
        GetTempTexturePool()->ReleaseAll();
        DestroyTempTexturePool();
        // The check outlives a single test, so it is reset here; the plugin test counts on
        // starting without one.
        SetCommandBufferPluginCallbackCheck(nullptr);
        CameraRenderTest::TearDown();
    }
    // The returned reference stays good when later calls grow m_Buffers, since the vector holds
    // pointers and not the buffers themselves.
    RenderingCommandBuffer& Buffer(const RenderingCommandBufferRecorder& recorder, const char* name = "Test buffer")
    {
        m_Buffers.push_back(new RenderingCommandBuffer(name));
        recorder.ApplyTo(*m_Buffers.back());
        return *m_Buffers.back();
    }
    // Takes raw bytes past the recorder, which is how a stream that the recorder would not write
    // reaches the playback.
    RenderingCommandBuffer& Buffer(const std::vector<uint8_t>& bytes, const char* name = "Test buffer")
    {
        m_Buffers.push_back(new RenderingCommandBuffer(name));
        m_Buffers.back()->SetCommands(bytes.data(), bytes.size());
        return *m_Buffers.back();
    }
    // Gives -1 for a name that was never set, so a missing value differs from the 0 and the
    // positive values the tests expect.
    float GlobalFloat(const char* name) const
    {
        const int offset = m_Globals.FindFloat(FastPropertyName::Init(name));
        return offset >= 0 ? m_Globals.GetFloatAt(offset) : -1.0f;
    }
    size_t Count(const std::string& name) const
    {
        size_t count = 0;
        for (const RecordedGfxCall& call : m_Device.Calls())
            count += call.name == name;
        return count;
    }

    Pipeform::PropertySheet m_Globals{kMemShader};
    Pipeform::GlobalShaderState m_Context;
    std::vector<RenderingCommandBuffer*> m_Buffers;
};
} // namespace

TEST_F(CommandBufferPlayback, TemporaryTexturesTargetsClearsAndGlobalsPlayBackAndTargetsComeBack)
{
    const int32_t temp = FastPropertyName::Init("_CommandTemp");
    RenderingCommandBufferRecorder recorder;
    recorder.GetTemporaryTexture(temp, 64, 32, 0, 0, 1, 0, 1);
    recorder.SetRenderTarget(CommandBufferRenderTarget::Temporary(temp));
    recorder.Clear(ColorRGBAf(1, 0, 0, 1), 1, 1.0f, 0);
    recorder.SetGlobalFloat(FastPropertyName::Init("_Strength"), 2.5f);
    const float vector[4] = {1, 2, 3, 4};
    recorder.SetGlobalVector(FastPropertyName::Init("_Offsets"), vector);
    Matrix4x4f matrix;
    matrix.SetTranslate(Vector3f(7, 8, 9));
    recorder.SetGlobalMatrix(FastPropertyName::Init("_Frame"), matrix);
    recorder.SetGlobalTexture(FastPropertyName::Init("_Grabbed"), CommandBufferRenderTarget::Temporary(temp));
    RenderingCommandBuffer& buffer = Buffer(recorder);

    // The starting state matters for the last check of this playback: null afterwards means the
    // earlier target was put back, although the buffer had switched to its temporary texture.
    ASSERT_EQ(nullptr, RenderTexture::GetActive());
    m_Device.ClearCalls();
    ExecuteRenderingCommandBuffer(buffer, m_Context);
    // An ASSERT, because the next line indexes the first element. The texture is still in the
    // buffer's list after playback, as nothing in the stream released it.
    ASSERT_EQ(1u, buffer.GetTemporaryTextures().size());
    RenderTexture* texture = buffer.GetTemporaryTextures()[0].texture;
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(64, texture->GetDataWidth());
    EXPECT_EQ(1, texture->GetFilterMode());
    EXPECT_EQ(1u, Count("Clear"));
    EXPECT_EQ(2.5f, GlobalFloat("_Strength"));
    EXPECT_NE(nullptr, m_Globals.FindTexEnv(temp)) << "the temporary texture is a global texture";
    EXPECT_NE(nullptr, m_Globals.FindTexEnv(FastPropertyName::Init("_Grabbed")));
    EXPECT_EQ(nullptr, RenderTexture::GetActive()) << "the back buffer is bound again";

    // Released by its command: the pool has it back, the list is empty.
    RenderingCommandBufferRecorder release;
    // The buffer playing these commands never took the name, so both releases find nothing of its
    // own. The first buffer must still hold its one texture afterwards.
    release.ReleaseTemporaryTexture(temp);
    release.ReleaseTemporaryTexture(temp);
    m_Device.ClearCalls();
    ExecuteRenderingCommandBuffer(Buffer(release, "Release"), m_Context);
    EXPECT_EQ(1u, buffer.GetTemporaryTextures().size()) << "another buffer's textures are its own";
    buffer.ReleaseTemporaryTextures();
    EXPECT_TRUE(buffer.GetTemporaryTextures().empty());

    // A buffer that changes no target leaves the targets alone.
    RenderingCommandBufferRecorder quiet;
    // Only a global changes here, so even the step that puts the targets back must not issue a
    // SetRenderTargets call.
    quiet.SetGlobalFloat(FastPropertyName::Init("_Strength"), 3.0f);
    m_Device.ClearCalls();
    ExecuteRenderingCommandBuffer(Buffer(quiet), m_Context);
    EXPECT_EQ(0u, Count("SetRenderTargets"));
    EXPECT_EQ(3.0f, GlobalFloat("_Strength"));
}

TEST_F(CommandBufferPlayback, UnresolvedTargetsWarnOnceAndSkipTheirCommand)
{
    const int32_t missing = FastPropertyName::Init("_NeverTaken");
    RenderingCommandBufferRecorder recorder;
    // The source name was never taken by GetTemporaryTexture, so the blit has nothing to read and
    // is dropped with a warning that names the source.
    recorder.Blit(CommandBufferRenderTarget::Temporary(missing), CommandBufferRenderTarget::Builtin(2));
    recorder.SetRenderTarget(CommandBufferRenderTarget::Builtin(7));
    RenderingCommandBuffer& buffer = Buffer(recorder, "Effects");
    LogCapture log;
    m_Device.ClearCalls();
    // The same buffer plays twice while each message is expected once, so the second playback must
    // stay silent about both targets.
    ExecuteRenderingCommandBuffer(buffer, m_Context);
    ExecuteRenderingCommandBuffer(buffer, m_Context);
    EXPECT_EQ(1, log.Count("CommandBuffer: temporary render texture _NeverTaken not found while executing Effects (Blit source)"));
    EXPECT_EQ(1, log.Count("CommandBuffer: built-in render texture type 7 not found while executing Effects (SetRenderTarget)"))
        << "no camera renders";
    // A blit could draw through vertex buffers or in immediate mode; the sum is zero only if
    // neither happened.
    EXPECT_EQ(0u, Count("DrawBuffers") + Count("ImmediateBegin")) << "nothing drawn";
    EXPECT_EQ(0u, Count("SetRenderTargets"));
}

TEST_F(CommandBufferPlayback, DamagedStreamsEndThePlaybackWithAnError)
{
    struct Row
    {
        const char* what;
        std::vector<uint8_t> stream;
        const char* error;
    };
    // Each stream gets a last command that sets _After to 1, a marker that shows whether playback
    // went on past the damage. The bytes are returned by value, so they outlive the local
    // recorder.
    auto stream = [](auto build) {
        RenderingCommandBufferRecorder recorder;
        build(recorder);
        recorder.SetGlobalFloat(FastPropertyName::Init("_After"), 1.0f);
        return recorder.GetBytes();
    };
    std::vector<Row> rows;
    // The valid Clear comes first so that the message has a previous command to name, number 7.
    // The bare word 15 then stands where the next command number is read.
    rows.push_back({"an unknown command", stream([](RenderingCommandBufferRecorder& r) {
                        r.Clear(ColorRGBAf(0, 0, 0, 0), 1, 1, 0);
                        r.Word(15);
                    }),
                    "Unknown RenderingCommandBuffer command: 15 (previous command: 7) in Damaged"});
    // Recorded with 8 colours, then patched to 9 in place. The count sits at byte 4, right after
    // the 4-byte command number.
    rows.push_back({"a colour count above 8", stream([](RenderingCommandBufferRecorder& r) {
                        CommandBufferRenderTarget colors[8];
                        r.SetRenderTargets(8, colors, CommandBufferRenderTarget());
                    }),
                    "RenderingCommandBuffer: command 5 does not fit in Damaged"});
    // The colour count is the first field: make it 9.
    std::memcpy(rows.back().stream.data() + 4, "\x09\x00\x00\x00", 4);
    std::vector<uint8_t> cut = stream([](RenderingCommandBufferRecorder& r) { r.ReleaseTemporaryTexture(1); });
    // Six bytes keep the whole 4-byte command number and only two bytes of its argument, so the
    // command is recognised but its data runs out.
    cut.resize(6);
    rows.push_back({"a command cut short", cut, "RenderingCommandBuffer: command 9 does not fit in Damaged"});
    std::vector<uint8_t> properties = stream([](RenderingCommandBufferRecorder& r) {
        // The property count follows the number (4 bytes), the matrix (64) and five integers (20):
        // 4 + 64 + 20 = 88, the offset patched below.
        r.DrawProcedural(Matrix4x4f::identity, 0, -1, 0, 3, 1, nullptr);
    });
    std::memcpy(properties.data() + 88, "\xff\xff\x00\x00", 4); // 65535 property entries that are not there
    rows.push_back({"property data beyond the stream", properties, "RenderingCommandBuffer: command 2 does not fit in Damaged"});

    for (const Row& row : rows)
    {
        // All rows share m_Globals, so the marker is set back for each one. This also makes the
        // name exist, so that GlobalFloat reads 0 and not its -1 for a missing name.
        m_Globals.SetFloat(FastPropertyName::Init("_After"), 0.0f);
        LogCapture log;
        ExecuteRenderingCommandBuffer(Buffer(row.stream, "Damaged"), m_Context);
        EXPECT_EQ(1, log.Count(row.error)) << row.what;
        EXPECT_EQ(0.0f, GlobalFloat("_After")) << row.what << ": nothing after it runs";
    }
}

TEST_F(CommandBufferPlayback, PluginEventsAreReadAtAnEightByteBoundaryAndCallOnlyRegisteredCallbacks)
{
    RenderingCommandBufferRecorder recorder;
    // With the number in bytes 12 to 15, the pointer falls at 16, a multiple of 8 without any
    // padding. A change in the size of the first command would move both offsets read below.
    recorder.SetGlobalFloat(FastPropertyName::Init("_Before"), 1.0f); // 12 bytes: the event's number at 12
    recorder.IssuePluginEvent(&RegisteredCallback, 5);
    recorder.IssuePluginEvent(&StrangerCallback, 6);
    const std::vector<uint8_t>& bytes = recorder.GetBytes();
    uint32_t number = 0;
    // Copied out with memcpy because the stream is plain bytes; reading it through a cast pointer
    // would break the aliasing rules.
    std::memcpy(&number, bytes.data() + 12, 4);
    EXPECT_EQ(14u, number);
    uint64_t pointer = 0;
    std::memcpy(&pointer, bytes.data() + 16, 8);
    EXPECT_EQ(reinterpret_cast<uint64_t>(&RegisteredCallback), pointer) << "the next 8-byte boundary after the number";

    LogCapture log;
    ExecuteRenderingCommandBuffer(Buffer(recorder), m_Context);
    EXPECT_TRUE(s_PluginEvents.empty()) << "without the registry's check nothing is called";
    SetCommandBufferPluginCallbackCheck(&OnlyTheRegisteredOne);
    ExecuteRenderingCommandBuffer(Buffer(recorder), m_Context);
    // Exactly one 5: the first playback added nothing, and the stranger's event would have
    // appended -6.
    EXPECT_EQ(std::vector<int>{5}, s_PluginEvents);
    EXPECT_EQ(1, log.Count("RenderingCommandBuffer: IssuePluginEvent callback is not a registered plugin's in Test buffer"));
}

TEST_F(CommandBufferPlayback, PassesOutOfRangeAreReportedOnce)
{
    // Two passes make 0 and 1 the valid indices. The draws below ask for 5, well outside, and 2,
    // the first index past the end.
    Orlen::Material* material = MakeMaterialWithPasses(2);
    RenderingCommandBufferRecorder recorder;
    recorder.DrawProcedural(Matrix4x4f::identity, material->GetInstanceID(), 5, 0, 3, 1, nullptr);
    recorder.DrawProceduralIndirect(Matrix4x4f::identity, material->GetInstanceID(), 2, 0, 0, 0, nullptr);
    LogCapture log;
    RenderingCommandBuffer& buffer = Buffer(recorder);
    ExecuteRenderingCommandBuffer(buffer, m_Context);
    ExecuteRenderingCommandBuffer(buffer, m_Context);
    EXPECT_EQ(1, log.Count("RenderingCommandBuffer: invalid pass index 5 in DrawProcedural"));
    EXPECT_EQ(1, log.Count("RenderingCommandBuffer: invalid pass index 2 in DrawProceduralIndirect"));
}

TEST_F(CommandBufferPlayback, ACamerasEventsRunAtTheirPointsInAttachmentOrder)
{
    Camera& camera = MakeCamera("Main");
    // Each event gets its own value, and below its own property named after the event number, so
    // an event whose buffer never ran reads as -1 in the final loop.
    std::vector<std::pair<int, float>> events = {{kCameraEventBeforeForwardOpaque, 10}, {kCameraEventAfterForwardOpaque, 11},
                                                 {kCameraEventBeforeForwardAlpha, 16}, {kCameraEventAfterForwardAlpha, 17},
                                                 {kCameraEventBeforeImageEffects, 18}, {kCameraEventAfterImageEffects, 19},
                                                 {kCameraEventAfterEverything, 20}};
    for (const auto& [event, value] : events)
    {
        RenderingCommandBufferRecorder recorder;
        recorder.SetGlobalFloat(FastPropertyName::Init(("_Event" + std::to_string(event)).c_str()), value);
        RenderingCommandBuffer& buffer = Buffer(recorder);
        ASSERT_TRUE(camera.GetCommandBuffers().AddCommandBuffer(event, &buffer));
    }
    // Two buffers at one event run in the order they were attached: the second one's value stays.
    RenderingCommandBufferRecorder second;
    // The literal name must match the one the loop built for kCameraEventAfterEverything, whose
    // number is 20. The loop's buffer writes 20 and this one 21, so the value left tells which ran
    // last.
    second.SetGlobalFloat(FastPropertyName::Init("_Event20"), 21.0f);
    camera.GetCommandBuffers().AddCommandBuffer(kCameraEventAfterEverything, &Buffer(second));

    // A camera plays its buffers with the global shader state and not with m_Context, so the sheet
    // is swapped in there. The old pointer must be put back, because m_Globals dies with the
    // fixture.
    Pipeform::PropertySheet* previous = Pipeform::GetGlobalShaderState().properties;
    Pipeform::GetGlobalShaderState().properties = &m_Globals;
    CullResults results;
    camera.Cull(results);
    camera.Render(results, kCameraRenderSetTargets);
    Pipeform::GetGlobalShaderState().properties = previous;
    for (const auto& [event, value] : events)
        EXPECT_EQ(event == kCameraEventAfterEverything ? 21.0f : value, GlobalFloat(("_Event" + std::to_string(event)).c_str())) << event;
    // Detached before TearDown releases the buffers, so the camera's lists no longer refer to them
    // by then.
    camera.GetCommandBuffers().RemoveAll();
}
