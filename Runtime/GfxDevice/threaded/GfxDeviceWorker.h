#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>
#include "Platform/Shell/Semaphore.h"
#include "Runtime/Core/Foundation/Threads/Thread.h"
#include "Runtime/Core/Foundation/Threads/ThreadedRingStream.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/threaded/GfxCommands.h"

class ThreadedDisplayList;

// Replays a client's command stream on the real device: on a thread of its own
// ("OrlenGfxDeviceWorker") for a threaded client, or on the calling thread for display lists
// called while the client talks to the real device directly. Owns the real device.
class GfxDeviceWorker
{
public:
    GfxDeviceWorker(int maxCallDepth, ThreadedRingStream* mainStream);
    virtual ~GfxDeviceWorker();
    GfxDeviceWorker(const GfxDeviceWorker&) = delete;
    GfxDeviceWorker& operator=(const GfxDeviceWorker&) = delete;

    // Creates and publishes the real device; with startThread hands its context to the worker
    // thread. Null, changing nothing, when no device could be created.
    GfxDevice* Startup(int renderer, bool startThread, bool passToRealDevice);
    virtual void RunUntilStopped();
    // Reads and carries out one command of the stream.
    void ExecuteCommand(ThreadedRingStream& stream);
    // Replays a display list on the calling thread, through to its end.
    void CallImmediate(ThreadedDisplayList* list);

    // The waits end early once the worker stopped reading a damaged queue.
    void WaitForSignal() { WaitUnlessBroken(m_ReplySemaphore); }
    void WaitForPresent() { WaitUnlessBroken(m_PresentSemaphore); }
    void WaitOnCPUFence(uint32_t fence);
    void GetLastFrameStats(GfxDeviceStats& destination);

    virtual void ReportUnhandledCommand(uint32_t lastCommand, uint32_t command);
    virtual int GetThreadProcessor() const { return -1; }
    virtual int GetThreadPriority() const { return 2; }

    GfxDevice* GetRealDevice() const { return m_RealDevice; }
    bool HasThread() const { return m_Thread != nullptr; }
    // True once the worker met a command number it does not know in its queue: it cannot find the
    // next command there, so it stopped reading.
    bool IsQueueBroken() const { return m_QueueBroken.load(std::memory_order_acquire); }
    bool HoldsContext() const { return m_ContextHeld; }
    uint32_t GetFramesPresented() const { return m_FramesPresented.load(std::memory_order_acquire); }
    uint32_t GetFencesPassed() const { return m_FencesPassed.load(std::memory_order_acquire); }

private:
    static void* ThreadMain(void* worker);
    // The commands of the worker's own life, frames and synchronisation; false for any other.
    bool ExecuteControlCommand(uint32_t command, ThreadedRingStream& stream);
    // The commands that carry out one device operation (GfxDeviceWorkerCommands.cpp).
    bool ExecuteStateCommand(uint32_t command, ThreadedRingStream& stream);
    bool ExecuteResourceCommand(uint32_t command, ThreadedRingStream& stream);
    bool ExecuteDrawCommand(uint32_t command, ThreadedRingStream& stream);
    void PushDisplayList(ThreadedDisplayList* list);
    void PopDisplayList();
    bool IsReadingDisplayList() const { return m_Depth > 0; }
    // A data block as the writer chose it; answers where its bytes lie (null for none).
    const void* ReadDataBlock(ThreadedRingStream& stream, size_t size, bool byPointer);
    void ReleaseTemporaryData();
    void WaitUnlessBroken(plat::Semaphore& semaphore);
    void StopReading(ThreadedRingStream& stream);

    std::vector<uint8_t> m_TemporaryData;
    plat::Semaphore m_PresentSemaphore;
    plat::Semaphore m_FenceSemaphore;
    plat::Semaphore m_ReplySemaphore;
    std::mutex m_StatsLock;
    GfxDeviceStats m_LastFrameStats;
    GfxDevice* m_RealDevice = nullptr;
    std::unique_ptr<Thread> m_Thread;
    ThreadedRingStream* m_CurrentStream = nullptr;
    ThreadedRingStream* m_MainStream = nullptr;
    std::vector<std::unique_ptr<ThreadedRingStream>> m_NestedStreams;
    std::vector<ThreadedDisplayList*> m_CalledLists;
    int32_t m_Depth = 0;
    int32_t m_Levels = 0;
    std::atomic<uint32_t> m_FencesPassed{0};
    std::atomic<uint32_t> m_FramesPresented{0};
    // The real dynamic buffer's chunk of the last fill, which the next chunk draw draws.
    DynamicVBOChunkHandle m_LastDynamicChunk;
    std::atomic<bool> m_QueueBroken{false};
    bool m_ContextHeld = true;
    bool m_Stop = false;
};
