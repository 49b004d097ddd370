/*
 * Executes a client's recorded graphics commands on the real device, reading from a main ring
 * stream or from display lists stacked on top of it. ExecuteCommand reads a number, offers it to
 * the control, state, resource and draw handlers in turn, and gives main stream bytes back once
 * the command is done. PushDisplayList and PopDisplayList redirect m_CurrentStream, so the thread
 * loop and CallImmediate simply keep reading whatever is current. Clients block on separate
 * semaphores for replies, presents and fences. Startup has to succeed before a command runs, since
 * the handlers use m_RealDevice without a check.
 */
#include "Runtime/GfxDevice/threaded/GfxDeviceWorker.h"
#include <atomic>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/GfxDevice/threaded/GfxCommandCoding.h"
#include "Runtime/GfxDevice/threaded/GfxCommandRecords.h"
#include "Runtime/GfxDevice/threaded/ThreadedDisplayList.h"

namespace
{
// The number of the command read before the current one, for the whole process (what the
// unhandled-command message names).
std::atomic<uint32_t> s_LastCommand{0};
}

GfxDeviceWorker::GfxDeviceWorker(int maxCallDepth, ThreadedRingStream* mainStream)
    : m_CurrentStream(mainStream), m_MainStream(mainStream), m_Levels(maxCallDepth)
{
    // One stream per call level is made up front and reused. With maxCallDepth 2, slots 0 and 1
    // exist, so a push is valid at depth 0 or 1 but not at depth 2.
    for (int level = 0; level < maxCallDepth; ++level)
        m_NestedStreams.push_back(std::make_unique<ThreadedRingStream>());
    m_CalledLists.assign(static_cast<size_t>(maxCallDepth), nullptr);
}

// Nothing here sets m_Stop: the quit command must already be queued, or the loop must have ended
// on an unknown number, for the thread to finish.
GfxDeviceWorker::~GfxDeviceWorker()
{
    // Remembered now, because m_Thread is already null when the context has to be taken back
    // below.
    const bool hadThread = m_Thread != nullptr;
    if (m_Thread != nullptr)
    {
        m_Thread->WaitForExit(true);
        m_Thread.reset();
    }
    if (m_RealDevice != nullptr)
    {
        if (hadThread)
            m_RealDevice->AcquireContext();
        SetRenderThreadToCurrent();
        DestroyRealGfxDevice();
        m_RealDevice = nullptr;
    }
    // A loop that stopped inside a list, for example on a quit read there, leaves levels open;
    // popping them drops the references PushDisplayList took.
    while (m_Depth > 0)
        PopDisplayList();
}

GfxDevice* GfxDeviceWorker::Startup(int renderer, bool startThread, bool passToRealDevice)
{
    GfxDevice* device = CreateRealGfxDevice(renderer, passToRealDevice);
    if (device == nullptr)
        return nullptr;
    // The device is stored before the thread starts, because ThreadMain uses m_RealDevice at once.
    m_RealDevice = device;
    SetRealGfxDevice(device);
    if (startThread)
    {
        m_Thread = std::make_unique<Thread>();
        m_Thread->SetName("OrlenGfxDeviceWorker");
        // The context must be let go here first, since acquiring it is the new thread's first act.
        device->ReleaseContext();
        m_Thread->Run(&GfxDeviceWorker::ThreadMain, this, 0, GetThreadProcessor());
        m_Thread->SetPriority(GetThreadPriority());
    }
    return device;
}

void* GfxDeviceWorker::ThreadMain(void* argument)
{
    GfxDeviceWorker& worker = *static_cast<GfxDeviceWorker*>(argument);
    worker.m_RealDevice->AcquireContext();
    SetRenderThreadToCurrent();
    if (worker.m_RealDevice->IsThreadable())
        static_cast<GfxThreadableDevice*>(worker.m_RealDevice)->FinishThreadedSetup(true);
    worker.RunUntilStopped();
    // The destructor's thread takes the context to destroy the device.
    worker.m_RealDevice->ReleaseContext();
    return nullptr;
}

// m_CurrentStream is looked up again for each command, as the previous one may have pushed or
// popped a list. m_Stop is tested only between commands.
void GfxDeviceWorker::RunUntilStopped()
{
    while (!m_Stop)
        ExecuteCommand(*m_CurrentStream);
}

// Runs until the depth is back at 0, so lists called by the list are replayed too: one nested call
// takes the depth through 1, 2, 1, 0. An unknown number pops its level as well, so the loop still
// ends.
void GfxDeviceWorker::CallImmediate(ThreadedDisplayList* list)
{
    PushDisplayList(list);
    while (m_Depth > 0)
        ExecuteCommand(*m_CurrentStream);
}

// The counter decides and the semaphore only wakes the wait. For fence 2 with the counter at
// 0xFFFFFFFF the difference is 3, so it waits; at counter 2 it is 0 and the wait is over.
void GfxDeviceWorker::WaitOnCPUFence(uint32_t fence)
{
    // Signed difference: a counter that wrapped still orders fences.
    while (static_cast<int32_t>(fence - m_FencesPassed.load(std::memory_order_acquire)) > 0 && !IsQueueBroken())
        m_FenceSemaphore.WaitForSignal(0.1);
}

// Gives the counters as of the last synchronize command, which writes them under the same lock,
// not the device's running values.
void GfxDeviceWorker::GetLastFrameStats(GfxDeviceStats& destination)
{
    std::lock_guard<std::mutex> lock(m_StatsLock);
    destination.CopyFrameCounters(m_LastFrameStats);
}

void GfxDeviceWorker::ReportUnhandledCommand(uint32_t lastCommand, uint32_t command)
{
    ErrorString(Format("Gfx command not handled: %d (Last command: %d)", static_cast<int>(command), static_cast<int>(lastCommand)));
}

void GfxDeviceWorker::ExecuteCommand(ThreadedRingStream& stream)
{
    const uint32_t command = gfxstream::ReadField<uint32_t>(stream);
    bool handled = false;
    // The handlers can be tried in a row because each returns false from its default case without
    // reading, which leaves the payload untouched for the next one.
    if (IsHandledGfxCommand(command))
        handled = ExecuteControlCommand(command, stream) || ExecuteStateCommand(command, stream) || ExecuteResourceCommand(command, stream) ||
                  ExecuteDrawCommand(command, stream);
    if (!handled)
        ReportUnhandledCommand(s_LastCommand.load(std::memory_order_relaxed), command);
    // Stored after the report, so the message can name both this number and the one before it.
    s_LastCommand.store(command, std::memory_order_relaxed);
    if (!handled)
    {
        StopReading(stream);
        return;
    }
    // Commands are carried out with pointers into the stream: release only finished ones. A list's
    // bytes belong to the list, and the nested stream is not shared.
    if (&stream == m_MainStream)
        stream.ReleaseReadData();
}

// Past a number it does not know the reader cannot tell where the next command starts: a list
// returns to its caller; the queue ends the worker, and the client's waits end with it.
void GfxDeviceWorker::StopReading(ThreadedRingStream& stream)
{
    if (&stream != m_MainStream)
    {
        if (m_Depth > 0)
            PopDisplayList();
        return;
    }
    // Set before the signals, so that a woken client finds the flag and leaves its wait.
    m_QueueBroken.store(true, std::memory_order_release);
    m_Stop = true;
    m_ReplySemaphore.Signal();
    m_PresentSemaphore.Signal();
    m_FenceSemaphore.Signal();
}

// Returns on a signal or on a broken queue, so coming back does not prove that a reply was
// written.
void GfxDeviceWorker::WaitUnlessBroken(plat::Semaphore& semaphore)
{
    while (!semaphore.WaitForSignal(0.1))
        if (IsQueueBroken())
            return;
}

// The stream holds no tag for the form, so size, byPointer and the main stream's half size must
// lead to the writer's own choice. A streamed result lives in m_TemporaryData until its next use;
// an inline one points into the stream.
const void* GfxDeviceWorker::ReadDataBlock(ThreadedRingStream& stream, size_t size, bool byPointer)
{
    switch (gfxstream::ChooseDataBlockForm(size, byPointer, m_MainStream->GetHalfSize(), IsReadingDisplayList()))
    {
        case gfxstream::DataBlockForm::kByPointer:
            return gfxstream::ReadField<const void*>(stream);
        case gfxstream::DataBlockForm::kStreamed:
            m_TemporaryData.resize(size);
            gfxstream::ReadStreamed(stream, m_TemporaryData.data(), size);
            return m_TemporaryData.data();
        case gfxstream::DataBlockForm::kInline:
        default:
            // Frees what was read so far, including the command's own record. Callers must
            // therefore hold that record by value before they ask for the block.
            if (&stream == m_MainStream)
                stream.ReleaseReadData();
            return gfxstream::ReadInlineBytes(stream, static_cast<int>(size));
    }
}

void GfxDeviceWorker::ReleaseTemporaryData()
{
    // Clearing alone keeps the capacity, so one large upload would go on holding its memory.
    m_TemporaryData.clear();
    m_TemporaryData.shrink_to_fit();
}

// Each replay holds the list until its end-of-list command.
void GfxDeviceWorker::PushDisplayList(ThreadedDisplayList* list)
{
    list->Retain();
    ThreadedRingStream& nested = *m_NestedStreams[static_cast<size_t>(m_Depth)];
    nested.CreateFromMemory(list->GetBytes().data(), static_cast<int>(list->GetBytes().size()));
    m_CalledLists[static_cast<size_t>(m_Depth)] = list;
    ++m_Depth;
    m_CurrentStream = &nested;
}

void GfxDeviceWorker::PopDisplayList()
{
    // The depth drops first because it counts open levels: at depth 2 the list sits in slot 1, and
    // slot 0 becomes current again.
    --m_Depth;
    ThreadedDisplayList* list = m_CalledLists[static_cast<size_t>(m_Depth)];
    m_CalledLists[static_cast<size_t>(m_Depth)] = nullptr;
    m_NestedStreams[static_cast<size_t>(m_Depth)]->Destroy();
    m_CurrentStream = m_Depth > 0 ? m_NestedStreams[static_cast<size_t>(m_Depth - 1)].get() : m_MainStream;
    // Comes last, since this may be the final reference and the nested stream was reading the
    // list's bytes.
    list->Release(kMemGfxDevice);
}

bool GfxDeviceWorker::ExecuteControlCommand(uint32_t command, ThreadedRingStream& stream)
{
    GfxDevice& device = *m_RealDevice;
    switch (command)
    {
        case kGfxCmdQuit:
            m_Stop = true;
            m_ReplySemaphore.Signal();
            return true;
        case kGfxCmdCallDisplayList:
        {
            ThreadedDisplayList* list = gfxstream::ReadField<ThreadedDisplayList*>(stream);
            // The patch values lie in the caller's stream and are consumed even when the call is
            // then skipped for depth; otherwise the next read would start in the middle of them.
            list->ApplyPatchValues(stream);
            if (m_Depth >= m_Levels)
                ErrorString(Format("Display lists nest deeper than %d calls: the call is skipped", m_Levels));
            else
                PushDisplayList(list);
            // A queued call held the list for the queue; a call recorded in a list is held by that
            // list for as long as it lives, and is replayed with every replay of it.
            if (&stream == m_MainStream)
                list->Release(kMemGfxDevice);
            return true;
        }
        case kGfxCmdEndDisplayList:
            if (m_Depth > 0)
                PopDisplayList();
            return true;
        case kGfxCmdBeginFrame:
            device.BeginFrame();
            return true;
        case kGfxCmdEndFrame:
            device.EndFrame();
            return true;
        case kGfxCmdPresentFrame:
        {
            const GfxCmdPresentRecord record = gfxstream::ReadRecord<GfxCmdPresentRecord>(stream);
            if (record.hasParameters != 0)
                device.PresentFrameWithParams(gfxstream::ReadRecord<GfxPresentParams>(stream));
            else
                device.PresentFrame();
            // Stored before the signal, so a client woken by it reads the new count.
            m_FramesPresented.store(record.presentCount, std::memory_order_release);
            if (record.signal != 0)
                m_PresentSemaphore.Signal();
            return true;
        }
        case kGfxCmdHandleInvalidState:
        {
            // The result goes straight into the client's memory, which must stay valid until the
            // reply is signalled.
            bool* result = gfxstream::ReadField<bool*>(stream);
            *result = device.HandleInvalidState();
            m_ReplySemaphore.Signal();
            return true;
        }
        case kGfxCmdFinishRendering:
            device.FinishRendering();
            m_ReplySemaphore.Signal();
            return true;
        case kGfxCmdInsertCPUFence:
            // The bytes are given back before the fence counts as passed, so a client that saw it
            // pass finds that room free.
            if (&stream == m_MainStream)
                stream.ReleaseReadData();
            m_FencesPassed.fetch_add(1, std::memory_order_acq_rel);
            m_FenceSemaphore.Signal();
            return true;
        case kGfxCmdReinitializeContext:
            device.ReinitializeContext(static_cast<intptr_t>(gfxstream::ReadField<int64_t>(stream)));
            m_ReplySemaphore.Signal();
            return true;
        case kGfxCmdWorkerAcquireContext:
            device.AcquireContext();
            SetRenderThreadToCurrent();
            m_ContextHeld = true;
            m_ReplySemaphore.Signal();
            return true;
        case kGfxCmdWorkerReleaseContext:
            device.ReleaseContext();
            m_ContextHeld = false;
            m_ReplySemaphore.Signal();
            return true;
        case kGfxCmdResetFrameStats:
            device.ResetFrameStats();
            return true;
        case kGfxCmdBeginFrameStats:
            device.BeginFrameStats();
            return true;
        case kGfxCmdEndFrameStats:
            device.EndFrameStats();
            return true;
        case kGfxCmdSaveFrameStats:
            device.SaveFrameStats();
            return true;
        case kGfxCmdRestoreFrameStats:
            device.RestoreFrameStats();
            return true;
        case kGfxCmdSynchronizeFrameStats:
        {
            std::lock_guard<std::mutex> lock(m_StatsLock);
            m_LastFrameStats.CopyFrameCounters(device.GetFrameStats());
            return true;
        }
        case kGfxCmdCreateGpuProgram:
        {
            const GfxCmdCreateGpuProgramRecord record = gfxstream::ReadRecord<GfxCmdCreateGpuProgramRecord>(stream);
            *record.result = device.CreateGpuProgram(std::string(record.source), *record.output);
            m_ReplySemaphore.Signal();
            return true;
        }
        case kGfxCmdReadPixelsRGBA32:
        {
            const GfxCmdReadPixelsRecord record = gfxstream::ReadRecord<GfxCmdReadPixelsRecord>(stream);
            *record.result = device.ReadPixelsRGBA32(record.x, record.y, record.width, record.height, record.destination);
            m_ReplySemaphore.Signal();
            return true;
        }
        case kGfxCmdReadbackImage:
        {
            const GfxCmdReadbackImageRecord record = gfxstream::ReadRecord<GfxCmdReadbackImageRecord>(stream);
            *record.result = device.ReadbackImage(*record.image, record.x, record.y, record.width, record.height, record.destinationX, record.destinationY);
            m_ReplySemaphore.Signal();
            return true;
        }
        default:
            return false;
    }
}
