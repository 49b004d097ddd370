/*
 * Gives callers a device whose operations are either written as commands for a worker or carried
 * out at once on the real device. m_Threaded is fixed at construction, while m_Serialize says
 * which path applies now and changes as the context moves between threads. Operations that must be
 * finished on return write their command, submit it and wait for the worker's signal.
 * AcquireContext and ReleaseContext bracket the stretches in which the calling thread uses the
 * real device itself. Apart from a client made without a worker, StartWorker has to succeed before
 * any of this is used.
 */
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/GfxDevice/threaded/GfxCommandRecords.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceWorker.h"

// Returns the real device itself, a client without a worker, or a client with its worker started,
// depending on the flags; null when the worker's startup fails. The threading mode becomes 1 for a
// threaded client and 2 for an unthreaded one, and goes back to 0 on failure. Direct creation
// leaves the mode alone.
GfxDevice* CreateClientGfxDevice(int renderer, uint32_t flags)
{
    const bool passToRealDevice = (flags & kGfxClientPassToRealDevice) != 0;
    if (flags & kGfxClientCreateDirectly)
        return CreateRealGfxDevice(renderer, passToRealDevice);

    const bool threaded = (flags & kGfxClientThreaded) != 0;
    PrintfConsole("GfxDevice: creating device client; threaded=%i\n", threaded ? 1 : 0);
    SetGfxThreadingMode(threaded ? 1 : 2);
    GfxDeviceClient* client = ORLEN_NEW(GfxDeviceClient, kMemGfxDevice)(threaded, (flags & kGfxClientNoWorker) != 0);
    if (flags & kGfxClientNoWorker)
        return client;
    // A client can be threaded, and so write commands into the queue, without a thread being
    // started here to read them.
    const bool startThread = threaded && (flags & kGfxClientWorkerWithoutThread) == 0;
    if (client->StartWorker(renderer, startThread, passToRealDevice) == nullptr)
    {
        SetGfxThreadingMode(0);
        ORLEN_DELETE(client, kMemGfxDevice);
        return nullptr;
    }
    return client;
}

GfxDeviceClient::GfxDeviceClient(bool threaded, bool noWorker) : m_Threaded(threaded), m_Serialize(threaded)
{
    ResetMatrices();
    if (threaded)
        m_Contexts[0].stream.Create(ThreadedRingStream::kModeThreaded, kGfxCommandQueueSize);
    // Created in both modes; only the live queue above depends on threading, because an unthreaded
    // client starts with m_Serialize false and calls the real device.
    m_Contexts[1].stream.Create(ThreadedRingStream::kModeGrowable, 0);
    m_CurrentContext = &m_Contexts[0];
    m_CommandStream = &m_CurrentContext->stream;
    if (!noWorker)
        m_Worker = std::make_unique<GfxDeviceWorker>(kGfxDisplayListMaxDepth, &m_Contexts[0].stream);
    else
    {
        // Without a worker SetRealDevice never runs from StartWorker, so these get fixed values
        // here instead of the real device's.
        m_Renderer = 0;
        m_DeviceSetting = 1;
    }

    // The client owns both surface records and deletes them in its destructor. They stay blank
    // until MirrorBackBuffers copies the real surfaces into them.
    ClientDeviceRenderSurface* color = ORLEN_NEW(ClientDeviceRenderSurface, kMemGfxDevice)();
    color->colorSurface = 1;
    color->backBuffer = 1;
    ClientDeviceRenderSurface* depth = ORLEN_NEW(ClientDeviceRenderSurface, kMemGfxDevice)();
    depth->backBuffer = 1;
    m_BackBufferColor = color;
    m_BackBufferDepth = depth;
    // Like a real device, the client starts out drawing into the back buffer.
    m_ActiveColorSurfaces[0] = color;
    m_ActiveDepthSurface = depth;
}

GfxDeviceClient::~GfxDeviceClient()
{
    // After a failed startup m_RealDevice is still null, so no quit command is written and nothing
    // is waited for. Otherwise the wait lets the thread finish every earlier command before the
    // objects below are freed.
    if (m_Threaded && m_RealDevice != nullptr && m_Worker != nullptr && m_Worker->HasThread())
    {
        WriteBareCommand(kGfxCmdQuit);
        SubmitCommands();
        WaitForWorker();
    }
    ORLEN_DELETE(static_cast<ClientDeviceRenderSurface*>(m_BackBufferColor), kMemGfxDevice);
    ORLEN_DELETE(static_cast<ClientDeviceRenderSurface*>(m_BackBufferDepth), kMemGfxDevice);
    m_BackBufferColor = nullptr;
    m_BackBufferDepth = nullptr;
    m_VertexDeclarations.Clear();
    m_CommandStream = nullptr;
    // The worker stops its thread and destroys the real device.
    m_Worker.reset();
    ReleaseBaseResources();
}

// Returns null, with m_RealDevice left unset, when the worker cannot start. The device must be
// adopted before AcquireContext, which calls through m_RealDevice. The threaded setup then runs on
// this thread while it holds the context.
GfxDevice* GfxDeviceClient::StartWorker(int renderer, bool startThread, bool passToRealDevice)
{
    GfxDevice* real = m_Worker->Startup(renderer, startThread, passToRealDevice);
    if (real == nullptr)
        return nullptr;
    SetRealDevice(real);
    AcquireContext();
    if (real->IsThreadable())
        static_cast<GfxThreadableDevice*>(real)->FinishThreadedSetup(false);
    ReleaseContext();
    return real;
}

void GfxDeviceClient::SetRealDevice(GfxDevice* device)
{
    // The values copied below let later queries be answered from the client's own members while
    // the worker is busy with the device.
    m_RealDevice = device;
    m_Renderer = device->GetRenderer();
    m_DeviceSetting = device->GetDeviceSetting();
    m_SecondDeviceSetting = device->GetDeviceSetting();
    m_CachedFrameValue = device->GetFrameResourceKey();
    MirrorBackBuffers();
}

// The back-buffer records describe the real back buffers (their size is what cameras measure);
// refreshed while this thread may read the real device: at adoption and before it gives the
// context back, after the shell's surface work.
void GfxDeviceClient::MirrorBackBuffers()
{
    auto mirror = [](RenderSurfaceBase* record, RenderSurfaceBase* real, bool color) {
        auto* client = static_cast<ClientDeviceRenderSurface*>(record);
        // Only the RenderSurfaceBase part is overwritten. The flags and realSurface are set
        // afterwards, so they hold the client's values whatever the copy brought. With no real
        // surface the old description stays and realSurface becomes null.
        if (real != nullptr)
            static_cast<RenderSurfaceBase&>(*client) = *real;
        client->colorSurface = color ? 1 : 0;
        client->backBuffer = 1;
        client->realSurface = real;
    };
    mirror(m_BackBufferColor, m_RealDevice->GetBackBufferColorSurface(), true);
    mirror(m_BackBufferDepth, m_RealDevice->GetBackBufferDepthSurface(), false);
}

// Callers submit their command first; waiting on one that is still unsubmitted could block for
// good.
void GfxDeviceClient::WaitForWorker() { m_Worker->WaitForSignal(); }

void GfxDeviceClient::ResetMatrices()
{
    // With identity factors the products are identity too, so the world-view and view-projection
    // matrices are set directly rather than multiplied.
    m_WorldMatrix.SetIdentity();
    m_CallerProjectionMatrix.SetIdentity();
    m_WorldViewMatrix.SetIdentity();
    m_BuiltinParams.GetMatrix(kShaderMatView).SetIdentity();
    m_BuiltinParams.GetMatrix(kShaderMatProj).SetIdentity();
    m_BuiltinParams.GetMatrix(kShaderMatViewProj).SetIdentity();
    m_MatrixDirtyBits = 7;
}

// Writes only the block itself. The reader chooses the form again from the size and the pointer
// flag, so it must know both before it gets here. With a half size of 1000, a block of 1000 bytes
// goes inline and one of 1001 is streamed; a display list being recorded never streams.
void GfxDeviceClient::WriteBufferData(const void* data, size_t size, bool byPointer)
{
    ThreadedRingStream& stream = *m_CommandStream;
    switch (gfxstream::ChooseDataBlockForm(size, byPointer, stream.GetHalfSize(), IsRecordingList()))
    {
        case gfxstream::DataBlockForm::kByPointer:
            // Only the address travels, so the caller's data must stay valid and unchanged until
            // the worker has read it.
            gfxstream::WriteField(stream, data);
            stream.SubmitWriteData();
            break;
        case gfxstream::DataBlockForm::kStreamed:
            // Each chunk is submitted as it is written, so this case needs no submit of its own.
            gfxstream::WriteStreamed(stream, data, size);
            break;
        case gfxstream::DataBlockForm::kInline:
            // Hands over what is already written, so the reader can consume it while the writer
            // waits for room that may amount to half the ring.
            stream.SubmitWriteData();
            gfxstream::WriteInlineBytes(stream, data, static_cast<int>(size));
            stream.SubmitWriteData();
            break;
    }
}

// ---- frame ----

bool GfxDeviceClient::PresentsAtEndOfFrame() { return m_Threaded || m_RealDevice->PresentsAtEndOfFrame(); }

void GfxDeviceClient::BeginFrame()
{
    m_InsideFrame = true;
    if (m_Serialize)
    {
        // Waits for the last signalled present before opening a new frame, which keeps this thread
        // from running ever further ahead of the worker. One wait is enough however many presents
        // were made, since only the first of them asked for a signal.
        if (m_PresentPending)
        {
            m_Worker->WaitForPresent();
            m_PresentPending = false;
        }
        WriteBareCommand(kGfxCmdBeginFrame);
    }
    else
        m_RealDevice->BeginFrame();
    if (m_RealDevice != nullptr)
        m_CachedFrameValue = m_RealDevice->GetFrameResourceKey();
}

void GfxDeviceClient::EndFrame()
{
    // An EndFrame without an open frame is ignored, so a second call in a row writes nothing.
    if (!m_InsideFrame)
        return;
    m_InsideFrame = false;
    if (m_Serialize)
        WriteBareCommand(kGfxCmdEndFrame);
    else
        m_RealDevice->EndFrame();
}

uint64_t GfxDeviceClient::GetFrameResourceKey() { return m_CachedFrameValue; }

void GfxDeviceClient::ResetBackBufferUsage()
{
    static_cast<ClientDeviceRenderSurface*>(m_BackBufferColor)->usageFlags = ClientDeviceRenderSurface::kUsageNone;
    static_cast<ClientDeviceRenderSurface*>(m_BackBufferDepth)->usageFlags = ClientDeviceRenderSurface::kUsageNone;
}

namespace
{
void WritePresent(GfxDeviceClient& client, ThreadedRingStream& stream, bool signal, uint32_t presentCount, const GfxPresentParams* params)
{
    gfxstream::WriteCommand(stream, kGfxCmdPresentFrame);
    // Zeroed first so that the padding bytes copied into the stream have a defined value.
    GfxCmdPresentRecord record = {};
    record.signal = signal ? 1 : 0;
    record.hasParameters = params != nullptr ? 1 : 0;
    record.presentCount = presentCount;
    gfxstream::WriteRecord(stream, record);
    if (params != nullptr)
        gfxstream::WriteRecord(stream, *params);
    // The next BeginFrame waits for this present, so the command must not be left unsubmitted.
    client.SubmitCommands();
}
}

void GfxDeviceClient::PresentFrame()
{
    ResetBackBufferUsage();
    if (!m_Serialize)
    {
        m_RealDevice->PresentFrame();
        return;
    }
    // Read before the flag is set. Two presents without a BeginFrame between them send signal 1,
    // then 0, matching the single wait in BeginFrame.
    const bool wasPending = m_PresentPending;
    m_PresentPending = true;
    ++m_PresentCount;
    WritePresent(*this, *m_CommandStream, !wasPending, m_PresentCount, nullptr);
}

void GfxDeviceClient::PresentFrameWithParams(const GfxPresentParams& params)
{
    ResetBackBufferUsage();
    if (!m_Serialize)
    {
        m_RealDevice->PresentFrameWithParams(params);
        return;
    }
    const bool wasPending = m_PresentPending;
    m_PresentPending = true;
    ++m_PresentCount;
    WritePresent(*this, *m_CommandStream, !wasPending, m_PresentCount, &params);
}

void GfxDeviceClient::FinishRendering()
{
    if (!m_Serialize)
    {
        m_RealDevice->FinishRendering();
        return;
    }
    // Commands are read in order, so the signal for this one means that everything written before
    // it has been carried out.
    WriteBareCommand(kGfxCmdFinishRendering);
    SubmitCommands();
    WaitForWorker();
}

void GfxDeviceClient::ReinitializeContext(intptr_t context)
{
    if (!m_Serialize)
    {
        m_RealDevice->ReinitializeContext(context);
        return;
    }
    WriteCommand<&GfxDevice::ReinitializeContext>(kGfxCmdReinitializeContext, context);
    SubmitCommands();
    WaitForWorker();
}

// A client without a real device counts as valid. Otherwise the device is asked directly from the
// calling thread, not through the stream.
bool GfxDeviceClient::IsValidState() { return m_RealDevice == nullptr || m_RealDevice->IsValidState(); }

// Returns true when the device was valid or has been restored. After a failed restore the frame
// stays closed, even if it was open on entry.
bool GfxDeviceClient::HandleInvalidState()
{
    if (IsValidState())
        return true;
    RestoreResourcesAfterDeviceLoss(kRestoreReleaseRenderTextures);
    const bool frameWasOpen = m_InsideFrame;
    // Must come before AcquireContext, which normally turns serialising off: the worker then ends
    // the frame it began before it gives up the context. BeginFrame likewise comes after
    // ReleaseContext, so it goes through the stream again.
    if (frameWasOpen)
        EndFrame();
    AcquireContext();
    const bool restored = m_RealDevice->HandleInvalidState();
    ReleaseContext();
    if (frameWasOpen && restored)
    {
        BeginFrame();
        return true;
    }
    return restored;
}

void GfxDeviceClient::ReservedDeviceHook() { GetRealGfxDevice().ReservedDeviceHook(); }

void GfxDeviceClient::FlushCommands()
{
    // Wakes the reader of the live queue, whichever stream m_CommandStream points at.
    if (m_Threaded)
        m_Contexts[0].stream.WakeReader();
}

// ---- fences and contexts ----

uint32_t GfxDeviceClient::InsertCPUFence()
{
    if (!m_Threaded)
        return 0;
    WriteBareCommand(kGfxCmdInsertCPUFence);
    SubmitCommands();
    // The number matches what GetNextCPUFence announced: with the counter at 4 both give 5.
    // Unthreaded clients have no fences and use 0.
    return ++m_FenceCounter;
}

uint32_t GfxDeviceClient::GetNextCPUFence() { return m_Threaded ? m_FenceCounter + 1 : 0; }

void GfxDeviceClient::WaitOnCPUFence(uint32_t fence)
{
    if (!m_Threaded)
        return;
    // The signed difference keeps the order right when the counter wraps: with the counter at 2,
    // fence 0xFFFFFFFF gives -3 and counts as past. Fence 3 gives 1 and is refused, because it has
    // not been inserted and nothing would ever complete it.
    if (static_cast<int32_t>(fence - m_FenceCounter) > 0)
    {
        ErrorString("CPU fence is invalid or very old!");
        return;
    }
    m_Worker->WaitOnCPUFence(fence);
}

// Calls nest, and only the outermost one stops the worker; each needs its own ReleaseContext.
// Without threading the calling thread already uses the device directly, so there is nothing to
// hand over.
void GfxDeviceClient::AcquireContext()
{
    if (!m_Threaded)
        return;
    if (m_ContextAcquireCount++ > 0)
        return;
    // The worker lets the context go, then this thread takes it and talks to the device directly.
    WriteBareCommand(kGfxCmdWorkerReleaseContext);
    SubmitCommands();
    WaitForWorker();
    m_RealDevice->AcquireContext();
    SetRenderThreadToCurrent();
    // Calls now go straight to the real device, unless a display list is being recorded, which
    // still needs them written as commands.
    m_Serialize = IsRecordingList();
}

void GfxDeviceClient::ReleaseContext()
{
    if (!m_Threaded)
    {
        // Whoever had the real device may have changed its back buffers.
        MirrorBackBuffers();
        return;
    }
    if (--m_ContextAcquireCount > 0)
        return;
    MirrorBackBuffers();
    // This thread has to let go before the command below is submitted, or the worker would try to
    // take a context that is still current here.
    m_RealDevice->ReleaseContext();
    m_Serialize = true;
    WriteBareCommand(kGfxCmdWorkerAcquireContext);
    SubmitCommands();
    // On return the worker has the context again, so a following AcquireContext starts from a
    // settled state.
    WaitForWorker();
}

// ---- frame statistics ----

void GfxDeviceClient::ResetFrameStats()
{
    // Each statistics step runs twice: in the base class for the client's own figures, then on the
    // real device, either directly or at this point in the command order.
    GfxDevice::ResetFrameStats();
    if (m_Serialize)
        WriteBareCommand(kGfxCmdResetFrameStats);
    else
        m_RealDevice->ResetFrameStats();
}

void GfxDeviceClient::BeginFrameStats()
{
    ResetBackBufferUsage();
    GfxDevice::BeginFrameStats();
    m_GatheringFrameStats = true;
    if (m_Serialize)
    {
        // Starts the blocked time from zero, so EndFrameStats subtracts only what was spent
        // waiting since this call.
        m_CommandStream->ResetWriterBlockedTime();
        WriteBareCommand(kGfxCmdBeginFrameStats);
    }
    else
        m_RealDevice->BeginFrameStats();
}

void GfxDeviceClient::EndFrameStats()
{
    GfxDevice::EndFrameStats();
    m_GatheringFrameStats = false;
    if (m_Serialize)
    {
        // Time spent waiting for ring space is not frame time.
        m_Stats.SubtractFrameTime(m_CommandStream->GetWriterBlockedTime());
        WriteBareCommand(kGfxCmdEndFrameStats);
    }
    else
        m_RealDevice->EndFrameStats();
}

void GfxDeviceClient::SaveFrameStats()
{
    GfxDevice::SaveFrameStats();
    if (m_Serialize)
        WriteBareCommand(kGfxCmdSaveFrameStats);
    else
        m_RealDevice->SaveFrameStats();
}

void GfxDeviceClient::RestoreFrameStats()
{
    GfxDevice::RestoreFrameStats();
    if (m_Serialize)
        WriteBareCommand(kGfxCmdRestoreFrameStats);
    else
        m_RealDevice->RestoreFrameStats();
}

void GfxDeviceClient::SynchronizeFrameStats()
{
    if (m_Threaded)
    {
        GfxDeviceStats last;
        // Takes the figures the worker already has. The command below is written afterwards and
        // not waited for, so its effect can show at the next call at the earliest.
        m_Worker->GetLastFrameStats(last);
        m_Stats.CopyFrameCounters(last);
        WriteBareCommand(kGfxCmdSynchronizeFrameStats);
    }
    else
        m_Stats.CopyFrameCounters(m_RealDevice->GetFrameStats());
}

// ---- calling-thread queries ----

bool GfxDeviceClient::SupportsRenderTextureSize(int width, int height) { return m_RealDevice->SupportsRenderTextureSize(width, height); }
// These format and capability queries reach the real device while the worker may be running,
// without taking the context, so their answers must not depend on holding it.
int GfxDeviceClient::GetDefaultRenderTextureFormat() { return m_RealDevice->GetDefaultRenderTextureFormat(); }
int GfxDeviceClient::GetDefaultHDRRenderTextureFormat() { return m_RealDevice->GetDefaultHDRRenderTextureFormat(); }
bool GfxDeviceClient::ReservedCapabilityQuery() { return m_RealDevice->ReservedCapabilityQuery(); }

void* GfxDeviceClient::GetNativeDevice()
{
    // When threaded, this stops the worker and waits for it twice, once to take the context and
    // once to give it back. Inside a stretch that already holds the context it only moves the
    // counter.
    AcquireContext();
    void* native = m_RealDevice->GetNativeDevice();
    ReleaseContext();
    return native;
}

void* GfxDeviceClient::GetNativeTexturePointer(TextureID texture)
{
    // The handover also lets the worker finish the commands queued earlier, so the texture is
    // looked up after they have taken effect.
    AcquireContext();
    void* native = m_RealDevice->GetNativeTexturePointer(texture);
    ReleaseContext();
    return native;
}

void GfxDeviceClient::RestoreAfterContextLoss() {}
void GfxDeviceClient::BeforePluginEvent() {}
void GfxDeviceClient::AfterPluginEvent() {}
