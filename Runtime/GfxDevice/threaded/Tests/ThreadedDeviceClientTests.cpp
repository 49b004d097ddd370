/*
 * Checks what a client device passes on to its real device by putting a call recorder in the real
 * device's place. A test starts a client through the fixture, issues operations on it, and
 * compares the recorded calls with what it expects. The client either queues commands for a worker
 * thread or forwards them on the calling thread, and several tests run the same steps in both
 * modes. Reading the record first waits for the worker and then empties it, so each check covers
 * only the calls made since the previous one.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Jobs/VersionedIndexAllocator.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Platform/Shell/DisplaySurfaceGLES.h"
#include "Runtime/GfxDevice/Core/DynamicVBO.h"
#include "Runtime/GfxDevice/Core/GpuProgram.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/GfxDevice/Core/SubProgram.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceWorker.h"
#include "Runtime/GfxDevice/threaded/ThreadedDisplayList.h"
#include "Runtime/GfxDevice/threaded/ThreadedResources.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/Foundation/WorkerPoolScope.h"
#include "Runtime/Testing/GfxDevice/CountedGpuProgram.h"
#include "Runtime/Testing/GfxDevice/RecordingGfxDevice.h"

namespace
{
// The int argument is ignored: whatever is asked for, the device reports itself as the OpenGL ES
// 2.0 renderer.
GfxDevice* CreateRecordingDevice(int) { return ORLEN_NEW(RecordingGfxDevice, kMemGfxDevice)(kGfxRendererOpenGLES20); }

// Owns at most one client at a time. The device creator and the threading mode are global, so both
// are put back after each test and do not leak into the next one.
class ThreadedDeviceClientTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Saved before it is replaced, so that TearDown can restore exactly what was installed.
        m_PreviousCreator = GetGLESDeviceCreator();
        SetGLESDeviceCreator(&CreateRecordingDevice);
    }
    void TearDown() override
    {
        // The client goes first, while the recording creator is still installed. This also cleans
        // up after a test that a failed ASSERT ended before its own Stop.
        Stop();
        SetGLESDeviceCreator(m_PreviousCreator);
        SetGfxThreadingMode(0);
    }

    // Flags must not contain kGfxClientCreateDirectly: that yields the real device itself, and the
    // static_cast to a client would be wrong. A running client has to be stopped before the next
    // Start, because the pointer is simply overwritten.
    GfxDeviceClient& Start(uint32_t flags)
    {
        GfxDevice* device = CreateClientGfxDevice(kGfxRendererOpenGLES20, flags);
        m_Client = static_cast<GfxDeviceClient*>(device);
        // Drops the calls that creating the client made on the real device, so that a test sees
        // only its own.
        Real().ClearCalls();
        return *m_Client;
    }
    void Stop()
    {
        // The null check lets a test call Stop itself and TearDown call it again.
        if (m_Client != nullptr)
            ORLEN_DELETE(m_Client, kMemGfxDevice);
        m_Client = nullptr;
    }
    // Only valid between Start and Stop, since it goes through m_Client. On a threaded client the
    // worker may still be adding calls, so wait for it before reading the record.
    RecordingGfxDevice& Real() { return *static_cast<RecordingGfxDevice*>(m_Client->GetRealDevice()); }

    // The real device's calls so far, after the worker caught up (the wait ends after it ran).
    std::vector<std::string> RealCallsSoFar()
    {
        // Without this wait the queued commands might not have run yet, and the list would be read
        // while the worker appends to it. The FinishRendering it causes is filtered out below.
        m_Client->FinishRendering();
        std::vector<std::string> calls;
        for (const RecordedGfxCall& call : Real().Calls())
            if (call.name != "FinishRendering")
                calls.push_back(call.name + "(" + call.arguments + ")");
        Real().ClearCalls();
        return calls;
    }

    GfxDeviceClient* m_Client = nullptr;
    GfxDeviceCreator m_PreviousCreator = nullptr;
};

// The same operations on a threaded and a direct client reach the real device alike.
void PlayStateOperations(GfxDevice& device)
{
    // Nearly every argument has a value of its own, so a swapped, dropped or misread field changes
    // the recorded text.
    device.SetViewport(RectInt{1, 2, 30, 40});
    device.SetScissorRect(RectInt{3, 4, 5, 6});
    device.SetWireframe(true);
    device.Clear(3u, ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f), 0.5f, 2);
    Matrix4x4f world;
    // Element 12 is the x translation: the matrix starts as the identity and is expected at the
    // real device as 1 0 0 0 0 1 0 0 0 0 1 0 5 0 0 1.
    world[12] = 5.0f;
    device.SetWorldMatrix(world);
    device.SetDeviceSetting(9);
    device.SetGlobalDepthBias(1.5f, 2.5f);
    device.SetTextureParams(7, kTexDim2D, 1, 2, 3, true, 1, 0.5f);
    // Five characters do not fill whole four-byte words, so the expected text also shows that no
    // padding ends up in the name.
    device.SetTextureName(7, "abcde");
    device.DisableScissor();
}
}

// The direct flag wins over the threaded one when both are given: the caller gets the recorder
// itself, nothing is logged and the threading mode stays 0.
TEST_F(ThreadedDeviceClientTest, CreateDirectlyAnswersTheRealDeviceWithoutAClientOrAMessage)
{
    LogCapture log;
    GfxDevice* device = CreateClientGfxDevice(kGfxRendererOpenGLES20, kGfxClientCreateDirectly | kGfxClientThreaded);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(dynamic_cast<GfxDeviceClient*>(device), nullptr);
    EXPECT_NE(dynamic_cast<RecordingGfxDevice*>(device), nullptr);
    EXPECT_EQ(log.Console().find("creating device client"), std::string::npos);
    EXPECT_EQ(GetGfxThreadingMode(), 0);
    // The device was not made through Start, so m_Client is still null and the fixture would not
    // delete it.
    ORLEN_DELETE(device, kMemGfxDevice);
}

// Runs one sequence through both kinds of client. The two records are first compared with each
// other and then with the literal calls, so an error common to both modes is found too.
TEST_F(ThreadedDeviceClientTest, ThreadedAndDirectClientsCarryTheSameOperationsToTheRealDevice)
{
    std::vector<std::string> byMode[2];
    for (int threaded = 0; threaded < 2; ++threaded)
    {
        // Must exist before Start, because the message checked below is logged while the client is
        // being created.
        LogCapture log;
        GfxDeviceClient& client = Start(threaded ? kGfxClientThreaded : 0u);
        EXPECT_NE(log.Console().find(threaded ? "GfxDevice: creating device client; threaded=1\n" : "GfxDevice: creating device client; threaded=0\n"), std::string::npos);
        // Mode 1 stands for a client with a worker thread and 2 for a forwarding client, while 0
        // is what remains when there is no client.
        EXPECT_EQ(GetGfxThreadingMode(), threaded ? 1 : 2);
        // Both modes have a worker object; only the threaded one gives it a thread.
        EXPECT_EQ(client.GetWorker()->HasThread(), threaded == 1);
        EXPECT_EQ(client.IsSerializing(), threaded == 1);
        PlayStateOperations(client);
        byMode[threaded] = RealCallsSoFar();
        Stop();
    }
    EXPECT_EQ(byMode[0], byMode[1]);
    // Enum arguments are recorded as numbers, which is why kTexDim2D appears as 2 in the
    // SetTextureParams entry.
    const std::vector<std::string> expected = {
        "SetViewport((1, 2, 30, 40))", "SetScissorRect((3, 4, 5, 6))", "SetWireframe(true)", "Clear(3, (0.25, 0.5, 0.75, 1), 0.5, 2)",
        "SetWorldMatrix([1 0 0 0 0 1 0 0 0 0 1 0 5 0 0 1])", "SetDeviceSetting(9)", "SetGlobalDepthBias(1.5, 2.5)",
        "SetTextureParams(7, 2, 1, 2, 3, true, 1, 0.5)", "SetTextureName(7, \"abcde\")", "DisableScissor()"};
    EXPECT_EQ(byMode[1], expected);
}

// The getters are asked right after the setters, with no wait in between, so the answers have to
// come from state the client keeps itself.
TEST_F(ThreadedDeviceClientTest, MirroredStateIsAnsweredWithoutTheWorker)
{
    GfxDeviceClient& client = Start(kGfxClientThreaded);
    EXPECT_FALSE(client.IsScissorEnabled());
    client.SetScissorRect(RectInt{1, 1, 2, 2});
    EXPECT_TRUE(client.IsScissorEnabled());
    client.DisableScissor();
    EXPECT_FALSE(client.IsScissorEnabled());

    // The world matrix moves by 3 in x and the view by 4 in y. After the view is set, element 13
    // has to be 4 and element 12 has to be 0 again.
    Matrix4x4f world;
    world[12] = 3.0f;
    client.SetWorldMatrix(world);
    Matrix4x4f view;
    view[13] = 4.0f;
    client.SetViewMatrix(view);
    // Setting the view resets the world matrix to the identity.
    EXPECT_EQ(client.GetWorldViewMatrix()[13], 4.0f);
    EXPECT_EQ(client.GetWorldViewMatrix()[12], 0.0f);
    EXPECT_EQ(RealCallsSoFar().size(), 4u) << "the scissor calls and both matrices";

    // False is already the current value, so the client has nothing to pass on.
    client.SetInvertProjectionMatrix(false);
    client.SetStencilRefBits(5);
    EXPECT_EQ(client.GetStencilRefBits(), 5);
    EXPECT_TRUE(RealCallsSoFar().empty()) << "an unchanged inversion and the stencil bits are never sent";
}

// Asking twice with an equal descriptor has to give the same pointer and reach the real device
// once. Five requests are made here, but only three calls arrive.
TEST_F(ThreadedDeviceClientTest, StateObjectsAndDeclarationsAreCreatedOncePerDescriptor)
{
    GfxDeviceClient& client = Start(kGfxClientThreaded);
    GfxBlendState blend;
    blend.srcBlend = 5;
    DeviceBlendState* first = client.CreateBlendState(blend);
    DeviceBlendState* second = client.CreateBlendState(blend);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->sourceState.srcBlend, 5);
    // Zeroed as a whole, so that every channel but the first is empty in the descriptor.
    ChannelInfo channels[kShaderChannelCount] = {};
    channels[0].dimension = 3;
    VertexDeclaration* declaration = client.GetVertexDeclaration(channels);
    EXPECT_EQ(client.GetVertexDeclaration(channels), declaration);
    client.SetBlendState(first);
    const std::vector<std::string> calls = RealCallsSoFar();
    ASSERT_EQ(calls.size(), 3u);
    // rfind with position 0 tests only the start of the text. The arguments are left out of the
    // comparison because they are not known in advance.
    EXPECT_EQ(calls[0].rfind("CreateBlendState(", 0), 0u);
    EXPECT_EQ(calls[1].rfind("GetVertexDeclaration(", 0), 0u);
    // The worker put the real state in the entry and binds that one.
    EXPECT_NE(static_cast<ClientDeviceBlendState*>(first)->realState, nullptr);
    EXPECT_EQ(calls[2].rfind("SetBlendState(", 0), 0u);
    EXPECT_EQ(calls[2].find(gfxrecording::FormatArguments(first)), std::string::npos) << "the real state is bound, not the client's entry";
}

// A forwarding client has nothing to wait for and answers 0 for every fence. A threaded one
// numbers its fences from 1.
TEST_F(ThreadedDeviceClientTest, CpuFencesCountOnAThreadedClientOnly)
{
    {
        GfxDeviceClient& direct = Start(0);
        EXPECT_EQ(direct.InsertCPUFence(), 0u);
        EXPECT_EQ(direct.GetNextCPUFence(), 0u);
        Stop();
    }
    GfxDeviceClient& client = Start(kGfxClientThreaded);
    // Asking for the next fence does not use it up: the insert that follows still returns 1.
    EXPECT_EQ(client.GetNextCPUFence(), 1u);
    const uint32_t fence = client.InsertCPUFence();
    EXPECT_EQ(fence, 1u);
    client.WaitOnCPUFence(fence);
    EXPECT_GE(client.GetWorker()->GetFencesPassed(), 1u);
    LogCapture log;
    // The next fence has not been inserted, so no command would ever pass it. The wait has to log
    // and return instead of hanging.
    client.WaitOnCPUFence(client.GetNextCPUFence());
    EXPECT_EQ(log.Count("CPU fence is invalid or very old!"), 1);
}

// Checks both the count and the order of presents. Both of them must reach the real device,
// although only the first asks for a signal.
TEST_F(ThreadedDeviceClientTest, PresentsAskForASignalOnlyWhenNoneIsOutstanding)
{
    GfxDeviceClient& client = Start(kGfxClientThreaded);
    client.BeginFrame();
    client.EndFrame();
    client.PresentFrame();
    client.PresentFrame(); // a second present while the first is pending asks for no signal
    client.BeginFrame();   // waits for the first present's signal
    client.EndFrame();
    std::vector<std::string> calls = RealCallsSoFar();
    EXPECT_EQ(client.GetWorker()->GetFramesPresented(), 2u);
    // Each frame start also reads the real device's frame key, on this thread, in no order with
    // the worker's calls.
    EXPECT_EQ(std::erase(calls, "GetFrameResourceKey()"), 2u);
    // The order can be compared only after the two frame key reads are erased, since they may fall
    // anywhere among the worker's calls.
    const std::vector<std::string> expected = {"BeginFrame()", "EndFrame()", "PresentFrame()", "PresentFrame()", "BeginFrame()", "EndFrame()"};
    EXPECT_EQ(calls, expected);
}

// Acquiring is counted: after two acquires the first release changes nothing, and only the second
// hands the context back to the worker and resumes queuing.
TEST_F(ThreadedDeviceClientTest, AcquiringTheContextForwardsUntilTheLastRelease)
{
    GfxDeviceClient& client = Start(kGfxClientThreaded);
    client.AcquireContext();
    client.AcquireContext();
    EXPECT_FALSE(client.IsSerializing());
    EXPECT_FALSE(client.GetWorker()->HoldsContext());
    client.SetWireframe(true); // straight to the real device on this thread
    // Read without waiting for the worker, because the call was made on this thread and is already
    // recorded.
    EXPECT_EQ(Real().Count("SetWireframe"), 1);
    client.ReleaseContext();
    EXPECT_FALSE(client.IsSerializing());
    client.ReleaseContext();
    EXPECT_TRUE(client.IsSerializing());
    EXPECT_TRUE(client.GetWorker()->HoldsContext());
}

// A size mismatch is only reported: the setup is applied all the same, and the client answers with
// the colour surface and its width of 64.
TEST_F(ThreadedDeviceClientTest, RenderTargetsOfDifferentSizesAreReportedAndNullsBecomeTheBackBuffer)
{
    GfxDeviceClient& client = Start(kGfxClientThreaded);
    RenderSurfaceBase* color = client.CreateRenderColorSurface(1, 64, 64, 1, 1, kTexDim2D, 0, 0);
    RenderSurfaceBase* depth = client.CreateRenderDepthSurface(2, 32, 32, 1, kTexDim2D, 0, 0);
    RenderTargetSetup setup;
    setup.colorCount = 1;
    setup.color[0] = color;
    setup.depth = depth;
    LogCapture log;
    client.SetRenderTargets(setup);
    EXPECT_EQ(log.Count("Dimensions of color surface does not match dimensions of depth surface"), 1);
    EXPECT_EQ(client.GetActiveRenderColorSurface(0), color);
    EXPECT_EQ(client.GetActiveRenderSurfaceWidth(), 64);

    // One colour target is announced, but its surface and the depth surface are left null, which
    // selects the back buffer.
    RenderTargetSetup backBuffer;
    backBuffer.colorCount = 1;
    client.SetRenderTargets(backBuffer);
    // Called for its wait alone; the real device's active surfaces may be read once the worker has
    // bound them.
    RealCallsSoFar();
    EXPECT_EQ(Real().GetActiveRenderColorSurface(0), Real().GetBackBufferColorSurface());
    EXPECT_EQ(Real().GetActiveRenderDepthSurface(), Real().GetBackBufferDepthSurface());
    Real().ClearCalls();

    // Destroying null is allowed and sends nothing, so three calls here make two destructions.
    RenderSurfaceBase* none = nullptr;
    client.DestroyRenderSurface(none);
    client.DestroyRenderSurface(color);
    client.DestroyRenderSurface(depth);
    // The surface is passed by reference and the caller's pointer is cleared, so it cannot be used
    // by mistake afterwards.
    EXPECT_EQ(color, nullptr);
    client.FinishRendering();
    EXPECT_EQ(Real().Count("DestroyRenderSurface"), 2) << "only the two records are destroyed";
}

// A write has to fit the 16 bytes as a whole: 0+16 and 8+8 end exactly at the limit and pass,
// while 0+17 and 8+9 both end at 17 and are refused with one message.
TEST_F(ThreadedDeviceClientTest, BufferWritesBeyondTheRealBufferAreRefusedWhole)
{
    GfxDeviceClient& client = Start(kGfxClientThreaded);
    VertexBuffer* buffer = client.CreateVertexBuffer();
    const uint8_t contents[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    client.UpdateVertexBuffer(buffer, 0, 0, sizeof(contents), contents, 0);
    struct Case
    {
        size_t offset, size;
        bool refused;
    };
    for (const Case& c : {Case{0, 16, false}, Case{0, 17, true}, Case{8, 9, true}, Case{8, 8, false}})
    {
        LogCapture log;
        void* staging = client.BeginVertexBufferWrite(buffer, c.offset, c.size);
        // Staging memory is handed out even for a range that is refused, and it has to hold the
        // full requested size because the next line fills it.
        ASSERT_NE(staging, nullptr);
        std::memset(staging, 0xAB, c.size);
        client.EndVertexBufferWrite(buffer, c.size);
        // The wait makes sure that the write has been carried out before its messages are counted.
        RealCallsSoFar();
        EXPECT_EQ(log.Count("Illegal offset/size in BeginWriteVertices()"), c.refused ? 1 : 0) << c.offset << "+" << c.size;
    }
    // An empty write sends nothing and frees the staging block.
    client.BeginVertexBufferWrite(buffer, 0, 4);
    client.EndVertexBufferWrite(buffer, 0);
    EXPECT_TRUE(RealCallsSoFar().empty());
    client.DeleteVertexBuffer(buffer);
}

namespace
{
// Writes its vertex bytes as 0x5A and its indices as 9.
void FillClientGeometryJob(void* data)
{
    // The job gets one output block; a stream the instruction did not ask for is null and skipped.
    // The index size is in bytes here, so 8 bytes give four 16-bit indices.
    GeometryJobOutput& output = *static_cast<GeometryJobOutput*>(data);
    if (output.vertices != nullptr)
        std::memset(output.vertices, 0x5A, output.vertexSizeOrCount);
    if (output.indices != nullptr)
        for (uint32_t i = 0; i < output.indexSizeOrCount / 2; ++i)
            output.indices[i] = 9;
}
}

// Lets a job write into half of each buffer and checks the bytes in the real buffers. Waiting on
// the fence has to end the vertex write and the index write exactly once, in both modes.
TEST_F(ThreadedDeviceClientTest, GeometryJobsFillTheRealBuffersAndTheFenceTheCallerTookEndsTheirWrites)
{
    WorkerPoolScope pool(2);
    for (uint32_t flags : {0u, uint32_t(kGfxClientThreaded)})
    {
        SCOPED_TRACE(flags == 0 ? "forwarding" : "threaded");
        GfxDeviceClient& client = Start(flags);
        VertexBuffer* vertices = client.CreateVertexBuffer();
        IndexBuffer* indices = client.CreateIndexBuffer();
        // Null contents only set the size. The buffers take 64 and 16 bytes, while the job below
        // covers 32 and 8, which leaves a tail that must stay untouched.
        client.UpdateVertexBuffer(vertices, 1, 0, 64, nullptr, 0);
        client.UpdateIndexBuffer(indices, 1, 0, 16, nullptr, 0);
        RealCallsSoFar();
        GeometryJobOutput output;
        GeometryJobInstruction instruction;
        // The caller takes the fence before scheduling and names it in the instruction. The wait
        // uses it up, so it is no longer valid afterwards.
        instruction.fence = client.GetGeometryJobFences().Allocate();
        instruction.output = &output;
        instruction.vertexBuffer = vertices;
        instruction.vertexSize = 32;
        instruction.indexBuffer = indices;
        instruction.indexSize = 8;
        client.ScheduleGeometryJobs(&FillClientGeometryJob, &instruction, 1, false);
        // The wait on the job's own fence ends both writes; waiting for all then finds none open.
        client.WaitGeometryJob(instruction.fence);
        EXPECT_FALSE(client.GetGeometryJobFences().IsValid(instruction.fence));
        auto ends = [](const std::vector<std::string>& calls) {
            return std::count_if(calls.begin(), calls.end(), [](const std::string& call) {
                return call.rfind("EndVertexBufferWrite(", 0) == 0 || call.rfind("EndIndexBufferWrite(", 0) == 0;
            });
        };
        EXPECT_EQ(ends(RealCallsSoFar()), 2);
        client.WaitAllGeometryJobs();
        EXPECT_EQ(ends(RealCallsSoFar()), 0);
        const std::vector<uint8_t>& bytes = static_cast<NullVertexBuffer*>(RealOf(vertices))->data;
        ASSERT_EQ(bytes.size(), 64u);
        EXPECT_EQ(bytes[0], 0x5A);
        EXPECT_EQ(bytes[31], 0x5A);
        // Byte 31 is the last one the job wrote and byte 32 the first beyond its range.
        EXPECT_EQ(bytes[32], 0);
        uint16_t index = 0;
        // Offset 6 is the last of the four indices written, 3 * 2 bytes in. Copying the bytes
        // avoids reading the byte array through a uint16_t pointer.
        std::memcpy(&index, static_cast<NullIndexBuffer*>(RealOf(indices))->data.data() + 6, 2);
        EXPECT_EQ(index, 9);
        client.DeleteVertexBuffer(vertices);
        client.DeleteIndexBuffer(indices);
        Stop();
    }
}

// The reach of the damage differs: inside a list only the rest of that list is lost, but in the
// queue the worker cannot tell where the next command starts and stops reading for good.
TEST_F(ThreadedDeviceClientTest, AnUnknownNumberEndsTheListItIsInAndStopsAWorkerReadingItsQueue)
{
    GfxDeviceClient& client = Start(kGfxClientThreaded);
    // In a list: the rest of the list is skipped and the caller's stream goes on.
    client.BeginRecording();
    client.SetWireframe(true);
    // While recording, GetCommandStream gives the recording's stream, so the number lands in the
    // list and not in the queue.
    gfxstream::WriteField<uint32_t>(client.GetCommandStream(), 10093u);
    client.SetSRGBWrite(true);
    GfxDisplayList* list = nullptr;
    LogCapture log;
    // The unknown number does not make the recording fail. It shows up when the list runs, which
    // EndRecording already does once.
    ASSERT_TRUE(client.EndRecording(&list, nullptr));
    client.SetViewport(RectInt{0, 0, 8, 8});
    EXPECT_EQ(RealCallsSoFar(), (std::vector<std::string>{"SetWireframe(true)", "SetViewport((0, 0, 8, 8))"}));
    EXPECT_EQ(log.Count("Gfx command not handled: 10093 (Last command: 10094)"), 1);
    list->Release(kMemGfxDevice);

    // In the queue (after the catch-up's FinishRendering): nothing after it is read, and waiting for
    // the worker does not hang.
    gfxstream::WriteField<uint32_t>(client.GetCommandStream(), 20000u);
    client.SetWireframe(false);
    client.FinishRendering();
    EXPECT_EQ(log.Count("Gfx command not handled: 20000 (Last command: 10073)"), 1);
    EXPECT_TRUE(client.GetWorker()->IsQueueBroken());
    // The record was emptied by the last RealCallsSoFar, so the wireframe call from the list does
    // not count here, and the one behind the bad number never arrives.
    EXPECT_EQ(Real().Count("SetWireframe"), 0);
}

// Covers the two outcomes of a recording: a list that replays on each call, and an upload, which
// runs once but leaves nothing to call again.
TEST_F(ThreadedDeviceClientTest, DisplayListsReplayTheirCommandsAndAnUploadGivesNoList)
{
    for (int threaded = 0; threaded < 2; ++threaded)
    {
        GfxDeviceClient& client = Start(threaded ? kGfxClientThreaded : 0u);
        EXPECT_TRUE(client.BeginRecording());
        client.SetWireframe(true);
        client.SetStencilRefBits(3);
        GfxDisplayList* list = nullptr;
        // Stencil bits are not recorded as commands. The list remembers only the last value, so of
        // 3, 0, 3 the final 3 is what each call leaves behind.
        client.SetStencilRefBits(0);
        client.SetStencilRefBits(3);
        ASSERT_TRUE(client.EndRecording(&list, nullptr));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(RealCallsSoFar(), std::vector<std::string>{"SetWireframe(true)"}) << "the recording runs once when it ends";
        // Set to something other than 3, so that the check below can tell that the calls changed
        // it.
        client.SetStencilRefBits(9);
        list->Call(nullptr);
        list->Call(nullptr);
        EXPECT_EQ(client.GetStencilRefBits(), 3) << "a call leaves the bits the recording ended with";
        EXPECT_EQ(RealCallsSoFar(), (std::vector<std::string>{"SetWireframe(true)", "SetWireframe(true)"}));
        list->Release(kMemGfxDevice);

        EXPECT_TRUE(client.BeginRecording());
        const uint8_t pixels[4] = {1, 2, 3, 4};
        client.UploadTexture2D(5, kTexDim2D, pixels, sizeof(pixels), 1, 1, 4, 1, 0, 0, 0);
        // Starts as a non-null dummy that is never dereferenced, so the null check proves that
        // EndRecording wrote to it.
        GfxDisplayList* upload = reinterpret_cast<GfxDisplayList*>(1);
        EXPECT_FALSE(client.EndRecording(&upload, nullptr));
        EXPECT_EQ(upload, nullptr);
        const std::vector<std::string> calls = RealCallsSoFar();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].rfind("UploadTexture2D(5, 2, ", 0), 0u) << "the recorded upload still took place";
        Stop();
    }
}

// Sends contents below, at and above the inline limit, and finally more than the ring can hold at
// once, and compares them byte for byte in the real buffer.
TEST_F(ThreadedDeviceClientTest, DataOfAnySizeArrivesWholeInlineOrStreamed)
{
    GfxDeviceClient& client = Start(kGfxClientThreaded);
    const size_t half = size_t(kGfxCommandQueueSize) / 2;
    // Half the ring goes inline, one byte more is streamed, more than the whole ring passes too.
    for (size_t size : {size_t(3), half, half + 1, size_t(kGfxCommandQueueSize) + 4097})
    {
        std::vector<uint8_t> data(size);
        // The pattern depends on the position and the size, so shifted bytes do not match.
        for (size_t i = 0; i < size; ++i)
            data[i] = uint8_t(i * 31 + size);
        VertexBuffer* buffer = client.CreateVertexBuffer();
        client.UpdateVertexBuffer(buffer, 0, 0, size, data.data(), 0);
        client.FinishRendering();
        // The worker fills in realBuffer when it runs the commands, so it may be read only after
        // the wait above.
        const auto* real = static_cast<NullVertexBuffer*>(static_cast<ThreadedVertexBuffer*>(buffer)->realBuffer);
        ASSERT_NE(real, nullptr);
        EXPECT_TRUE(real->data == data) << size << " bytes";
        client.DeleteVertexBuffer(buffer);
    }
}

// A list runs to its end and then returns to whoever called it, be it another list or the queue.
// Four levels are allowed, and a fifth is skipped with a message.
TEST_F(ThreadedDeviceClientTest, ListsCallingListsReturnToTheirCallerAndNestAtMostFourDeep)
{
    GfxDeviceClient& client = Start(kGfxClientThreaded);
    LogCapture log;
    // lists[n] sets the viewport to n, then calls lists[n - 1].
    std::vector<GfxDisplayList*> lists;
    // Each list is one level deeper than the last: lists[0] calls nothing, lists[3] is four deep
    // and lists[4] is five deep.
    for (int n = 0; n < 5; ++n)
    {
        client.BeginRecording();
        client.SetViewport(RectInt{n, 0, 1, 1});
        if (n > 0)
            lists.back()->Call(nullptr);
        GfxDisplayList* list = nullptr;
        ASSERT_TRUE(client.EndRecording(&list, nullptr));
        lists.push_back(list);
    }
    // Each EndRecording already ran its list once; those calls are thrown away here, but their one
    // message has to be counted.
    RealCallsSoFar();
    EXPECT_EQ(log.Count("Display lists nest deeper than 4 calls: the call is skipped"), 1) << "the fifth list's first run";

    lists[3]->Call(nullptr); // four levels
    client.SetWireframe(true); // back on the queue after the outermost list's end
    EXPECT_EQ(RealCallsSoFar(), (std::vector<std::string>{"SetViewport((3, 0, 1, 1))", "SetViewport((2, 0, 1, 1))", "SetViewport((1, 0, 1, 1))",
                                                          "SetViewport((0, 0, 1, 1))", "SetWireframe(true)"}));
    // Sets the viewports 4, 3, 2 and 1; the call to lists[0] would be the fifth level and is
    // dropped, which leaves four calls.
    lists[4]->Call(nullptr);
    EXPECT_EQ(RealCallsSoFar().size(), 4u) << "the innermost call is skipped";
    EXPECT_EQ(log.Count("Display lists nest deeper than 4 calls: the call is skipped"), 2);
    // The order of release does not matter: a list keeps its own reference to each list it calls.
    for (GfxDisplayList* list : lists)
        list->Release(kMemGfxDevice);
}

// Steps through the lending of the context: the worker gives it up for a borrow, refuses a second
// one while it is lent, and holds it again after the give-back.
TEST_F(ThreadedDeviceClientTest, TheShellBorrowsTheContextOnlyFromAThreadedClientsWorker)
{
    GfxDeviceClient& threaded = Start(kGfxClientThreaded);
    // The lending function takes no client, so the device under test has to be the global one.
    SetGfxDevice(&threaded);
    EXPECT_TRUE(LendRealGfxDeviceContext(plat::GLContextRequest::kRendersElsewhere));
    ASSERT_TRUE(LendRealGfxDeviceContext(plat::GLContextRequest::kBorrow));
    EXPECT_FALSE(threaded.GetWorker()->HoldsContext());
    EXPECT_FALSE(threaded.IsSerializing());
    // This thread renders now: a nested scope borrows nothing, the frame's scope may make it current.
    EXPECT_FALSE(LendRealGfxDeviceContext(plat::GLContextRequest::kRendersElsewhere));
    EXPECT_FALSE(LendRealGfxDeviceContext(plat::GLContextRequest::kBorrow));
    LendRealGfxDeviceContext(plat::GLContextRequest::kGiveBack);
    EXPECT_TRUE(threaded.IsSerializing());
    EXPECT_TRUE(threaded.GetWorker()->HoldsContext());
    EXPECT_TRUE(LendRealGfxDeviceContext(plat::GLContextRequest::kRendersElsewhere));
    // Cleared before Stop, so that the global never points at a deleted client.
    SetGfxDevice(nullptr);
    Stop();

    // A forwarding client renders on this thread: nothing to lend. Its access scope mirrors the
    // back buffers the real device has after the scope's work.
    GfxDeviceClient& forwarding = Start(0);
    SetGfxDevice(&forwarding);
    EXPECT_FALSE(LendRealGfxDeviceContext(plat::GLContextRequest::kRendersElsewhere));
    EXPECT_FALSE(LendRealGfxDeviceContext(plat::GLContextRequest::kBorrow));
    {
        // The inner block matters: the client takes over the new size when the scope ends, so the
        // checks have to come after the closing brace.
        RealGfxDeviceAccessScope access;
        Real().GetBackBufferColorSurface()->width = 640;
        Real().GetBackBufferColorSurface()->height = 360;
    }
    EXPECT_EQ(forwarding.GetBackBufferColorSurface()->width, 640);
    EXPECT_EQ(forwarding.GetBackBufferColorSurface()->height, 360);
    SetGfxDevice(nullptr);
}

namespace
{
// A shader's variant as the shaders keep one, holding the program the device made for it.
class TestSubProgram final : public SubProgram
{
public:
    explicit TestSubProgram(GpuProgram* program) : SubProgram(program) {}
    // Counted in the destructor, so the test sees the deletion whichever thread or path it comes
    // from.
    ~TestSubProgram() override { ++freed; }
    // Deletes itself, so an instance has to come from new.
    void Free() override { delete this; }
    // Atomic because the count may be raised on the worker's thread and read on the test's.
    static inline std::atomic<int> freed{0};
};

// The draws and program destructions among the calls.
std::vector<std::string> DrawsAndProgramDestructions(const std::vector<std::string>& calls)
{
    // Keeps the order of the calls, since the test is about which comes first. Other calls, such
    // as shader binds, are left out.
    std::vector<std::string> kept;
    for (const std::string& call : calls)
        if (call.rfind("DrawNullGeometry(", 0) == 0 || call.rfind("DestroyGpuProgram(", 0) == 0)
            kept.push_back(call);
    return kept;
}
}

// The worker made the program in the real device's context: after the operations recorded before
// that still use it, the real device destroys it there (it forgets the program it has bound).
TEST_F(ThreadedDeviceClientTest, ProgramsAreDestroyedByTheRealDeviceOnItsThreadAfterTheirLastUse)
{
    // The level and the program factory are global. Both are set before any program is made and
    // put back after the last client is gone.
    const int level = gGraphicsCaps.gl.level;
    gGraphicsCaps.gl.level = kGLLevelES20;
    SetGLSLGpuProgramFactory(&CountedGpuProgram::Create);
    for (uint32_t flags : {0u, uint32_t(kGfxClientThreaded)})
    {
        SCOPED_TRACE(flags == 0 ? "forwarding" : "threaded");
        GfxDeviceClient& client = Start(flags);
        // These counts are static, so they have to start from zero again for the second mode.
        CountedGpuProgram::ResetCounts();
        TestSubProgram::freed = 0;
        auto makeProgram = [&client] {
            CreateGpuProgramOutput output;
            return client.CreateGpuProgram("!!GLESprogram", output);
        };
        GpuProgram* alone = makeProgram();
        GpuProgram* ofVariant = makeProgram();
        ASSERT_NE(alone, nullptr);
        ASSERT_NE(ofVariant, nullptr);
        // Checked without a wait first: CreateGpuProgram returns only once the program exists, on
        // a threaded client too.
        EXPECT_EQ(CountedGpuProgram::Alive(), 2);
        RealCallsSoFar();

        ShaderStagePrograms programs;
        programs.programs[kShaderFragment] = alone;
        client.SetShadersMainThread(programs, nullptr, nullptr);
        client.DrawNullGeometry(kPrimitiveTriangles, 3, 1);
        // Requested right after a draw that uses the program; the destruction has to stay behind
        // that draw in the queue.
        client.DestroyGpuProgram(alone);
        programs.programs[kShaderFragment] = ofVariant;
        client.SetShadersMainThread(programs, nullptr, nullptr);
        client.DrawNullGeometry(kPrimitiveTriangles, 3, 1);
        // The device takes over the variant: it destroys the program inside it and then frees the
        // variant, which the test must not touch again. The two null calls after it must add
        // nothing.
        client.DestroySubProgram(new TestSubProgram(ofVariant));
        client.DestroyGpuProgram(nullptr);
        client.DestroySubProgram(nullptr);

        const std::string draw = "DrawNullGeometry(" + gfxrecording::FormatArguments(int(kPrimitiveTriangles), 3, 1) + ")";
        // The programs are gone by now; their addresses serve only as text to compare with the
        // record.
        const std::vector<std::string> expected = {draw, "DestroyGpuProgram(" + gfxrecording::FormatArguments(alone) + ")", draw,
                                                   "DestroyGpuProgram(" + gfxrecording::FormatArguments(ofVariant) + ")"};
        EXPECT_EQ(DrawsAndProgramDestructions(RealCallsSoFar()), expected);
        EXPECT_EQ(CountedGpuProgram::Alive(), 0);
        EXPECT_EQ(TestSubProgram::freed, 1);
        EXPECT_EQ(CountedGpuProgram::DestroyedOffTheDeviceThread(), 0);
        Stop();
    }
    SetGLSLGpuProgramFactory(nullptr);
    gGraphicsCaps.gl.level = level;
}

// Only the worker's frame end gives chunk states back to the real buffer's pool, and it never sees
// a chunk that drew nothing: such a chunk's state serves the next chunk.
TEST_F(ThreadedDeviceClientTest, DynamicChunksThatDrawNothingKeepNoChunkStateFrameAfterFrame)
{
    constexpr int kFrames = 40;
    for (uint32_t flags : {0u, uint32_t(kGfxClientThreaded)})
    {
        SCOPED_TRACE(flags == 0 ? "forwarding" : "threaded");
        GfxDeviceClient& client = Start(flags);
        DynamicVBO& vbo = client.GetDynamicVBO();
        // States may already be alive when the test starts, so only the growth from here counts.
        const size_t before = GenericDynamicVBO::CountLiveChunkStates();
        for (int frame = 0; frame < kFrames; ++frame)
        {
            DynamicVBOChunkHandle empty;
            ASSERT_TRUE(vbo.GetChunk(12, 4, 6, kPrimitiveTriangles, empty));
            // Even frames release the chunk without vertices, odd frames with 4 vertices but none
            // of the 6 indices it asked for. Neither has anything to draw.
            vbo.ReleaseChunk(empty, frame % 2 == 0 ? 0 : 4, 0);
            DynamicVBOChunkHandle drawn;
            ASSERT_TRUE(vbo.GetChunk(12, 3, 0, kPrimitiveTriangles, drawn));
            // Three vertices of 12 bytes each make 36.
            std::memset(drawn.vertices, 0, 36);
            vbo.ReleaseChunk(drawn, 3, 0);
            vbo.DrawChunk(drawn, nullptr, nullptr);
            client.DynamicVBOFrameEnd();
        }
        client.FinishRendering();
        EXPECT_EQ(std::count_if(Real().DynamicChunks().begin(), Real().DynamicChunks().end(),
                                [](const RecordedDynamicChunk& chunk) { return chunk.vertexCount == 3 && chunk.draws == 1; }),
                  kFrames);
        // Keeping one state per empty chunk would add 40 over the run, well above the single one
        // allowed.
        EXPECT_LE(GenericDynamicVBO::CountLiveChunkStates(), before + 1) << "one held for the next chunk at most";
        Stop();
    }
}
