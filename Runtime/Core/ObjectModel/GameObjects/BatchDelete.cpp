/*
 * Deletes objects in batches: a batch is unregistered under the instance-ID map lock, then written
 * to a ring whose reader thread destroys the objects, or destroyed at once when no thread runs.
 * Begin, Add and End fill and close one batch by hand; BatchDeleteObjectsByInstanceID does the
 * same for a list of IDs, cut into records. gBatchDeleteThread, null without a thread, picks the
 * path. The counters published and completed let WaitForBatchDeleteThread tell when the thread has
 * caught up.
 */
#include "Runtime/Core/ObjectModel/GameObjects/BatchDelete.h"
#include <algorithm>
#include <atomic>
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/Object.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Threads/Thread.h"
#include "Runtime/Core/Foundation/Threads/ThreadedRingStream.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"

namespace
{
// With 8-byte pointers a full record takes 4 + 4 + 256 * 8 = 2056 bytes, so about 510 of them fit
// before the writer has to wait.
constexpr int kBatchDeleteRingSize = 0x100000;

struct BatchDeleteThread
{
    Thread thread;
    ThreadedRingStream ring;
    // Records published by the main thread and records the deletion thread has finished.
    std::atomic<uint64_t> published{0};
    std::atomic<uint64_t> completed{0};
};

BatchDeleteThread* gBatchDeleteThread = nullptr;
std::atomic<uint64_t> gCommittedBatches{0};

void* BatchDeleteThreadMain(void* userData)
{
    BatchDeleteThread& state = *static_cast<BatchDeleteThread*>(userData);
    ThreadedRingStream& ring = state.ring;
    for (;;)
    {
        // The alignments 4 and 8 used here must match those in WriteRecord, or reader and writer
        // lose step.
        const uint32_t count = ring.ReadValueType<uint32_t>(4);
        if (count == 0)
        {
            ring.ReleaseReadData();
            break;
        }
        // Points into the ring itself, so the data may be released only after the loop has used
        // it.
        Object* const* objects =
            static_cast<Object* const*>(ring.GetReadDataPointer(static_cast<int>(count * sizeof(Object*)), 8));
        for (uint32_t i = 0; i < count; ++i)
        {
            if (objects[i] != nullptr)
                DeleteUnregisteredObject(objects[i]);
        }
        ring.ReleaseReadData();
        // Pairs with the acquire load in WaitForBatchDeleteThread: whoever sees the new count also
        // sees the deletions done.
        state.completed.fetch_add(1, std::memory_order_release);
    }
    return nullptr;
}

void WriteRecord(ThreadedRingStream& ring, uint32_t count, Object* const* objects)
{
    ring.WriteValueType<uint32_t>(count, 4);
    if (count > 0)
        ring.WriteData(objects, static_cast<int>(count * sizeof(Object*)), 8);
    ring.SubmitWriteData();
}
// The caller holds LockInstanceIDMap.
void UnregisterBatchLocked(DeleteBatch& batch)
{
    for (int i = 0; i < batch.count; ++i)
    {
        if (batch.objects[i] != nullptr)
            batch.objects[i]->UnregisterForDestruction();
    }
    // PublishBatch sends all capacity slots, and the slots start uninitialised: with capacity 100
    // and count 97, slots 97 to 99 must become null here.
    std::fill(batch.objects + batch.count, batch.objects + batch.capacity, nullptr);
}

// Hands the unregistered batch to the deletion thread (or deletes it here without one) and
// closes it.
void PublishBatch(DeleteBatch& batch)
{
    gCommittedBatches.fetch_add(1, std::memory_order_relaxed);
    if (IBatchDeleteRecordObserver* observer = GetIBatchDeleteRecordObserver())
        observer->OnRecordHandedOver(batch.capacity);

    if (gBatchDeleteThread != nullptr)
    {
        WriteRecord(gBatchDeleteThread->ring, static_cast<uint32_t>(batch.capacity), batch.objects);
        // Relaxed is enough, as only the main thread touches this counter.
        gBatchDeleteThread->published.fetch_add(1, std::memory_order_relaxed);
    }
    else
    {
        for (int i = 0; i < batch.count; ++i)
        {
            if (batch.objects[i] != nullptr)
                DeleteUnregisteredObject(batch.objects[i]);
        }
    }
    // A null objects pointer marks the batch as closed: adding then fails, and ending it again
    // does nothing.
    batch.objects = nullptr;
    batch.capacity = 0;
    batch.count = 0;
}
} // namespace

void BeginBatchDelete(DeleteBatch& batch, int wanted)
{
    // A wanted count of 0 becomes 1, and 1000 becomes 256.
    batch.capacity = std::clamp(wanted, 1, kMaxBatchDeleteObjects);
    batch.count = 0;
    // Points into the batch itself, so an open batch must not be copied: the copy would still use
    // the first one's slots.
    batch.objects = batch.slots;
}

bool AddToBatchDelete(DeleteBatch& batch, Object* object)
{
    if (batch.objects == nullptr || batch.count >= batch.capacity)
        return false;
    batch.objects[batch.count++] = object;
    return true;
}

void EndBatchDelete(DeleteBatch& batch)
{
    if (batch.objects == nullptr)
        return;
    {
        InstanceIDMapLock lock;
        UnregisterBatchLocked(batch);
    }
    PublishBatch(batch);
}

void BatchDeleteObjectsByInstanceID(const int* instanceIDs, int count)
{
    // 600 IDs give records of 256, 256 and 88. The capacity never exceeds the number of IDs left,
    // so the index start + i stays in range.
    for (int start = 0; start < count; start += kMaxBatchDeleteObjects)
    {
        DeleteBatch batch;
        BeginBatchDelete(batch, count - start);
        {
            // The look-ups and the unregistering under one hold, so no other thread can destroy
            // one of these objects in between.
            InstanceIDMapLock lock;
            for (int i = 0; i < batch.capacity; ++i)
                AddToBatchDelete(batch, FindInstanceIDInMap(instanceIDs[start + i]));
            UnregisterBatchLocked(batch);
        }
        // Published after the lock is released: a full ring makes this thread wait for the
        // deletion thread, and nobody else should wait for the map meanwhile.
        PublishBatch(batch);
    }
}

bool CreateBatchDeleteThread()
{
    if (gBatchDeleteThread != nullptr)
        return true;
    BatchDeleteThread* state = ORLEN_NEW(BatchDeleteThread, kMemGarbageCollector)();
    state->ring.Create(ThreadedRingStream::kModeThreaded, kBatchDeleteRingSize);
    state->thread.SetName("BatchDeleteObjects");
    state->thread.SetPriority(Thread::kBelowNormalPriority);
    if (!state->thread.Run(&BatchDeleteThreadMain, state))
    {
        ErrorString("Failed to start the BatchDeleteObjects thread; objects are deleted on the main thread.");
        ORLEN_DELETE(state, kMemGarbageCollector);
        return false;
    }
    // Set only once the thread runs; after a failed start it stays null and batches are deleted by
    // the caller.
    gBatchDeleteThread = state;
    return true;
}

void ShutdownBatchDeleteThread()
{
    BatchDeleteThread* state = gBatchDeleteThread;
    if (state == nullptr)
        return;
    // The end record queues behind the earlier batches, so the thread deletes those before it
    // stops. The ring can go only after the join, since the thread reads from it until then.
    WriteRecord(state->ring, 0, nullptr);
    state->ring.WakeReader();
    state->thread.WaitForExit(false);
    gBatchDeleteThread = nullptr;
    state->ring.Destroy();
    ORLEN_DELETE(state, kMemGarbageCollector);
}

bool IsBatchDeleteThreadRunning()
{
    return gBatchDeleteThread != nullptr;
}

void WaitForBatchDeleteThread()
{
    BatchDeleteThread* state = gBatchDeleteThread;
    if (state == nullptr)
        return;
    const uint64_t target = state->published.load(std::memory_order_relaxed);
    while (state->completed.load(std::memory_order_acquire) < target)
        Thread::Sleep(0.0002);
}

uint64_t GetCommittedBatchDeleteCount()
{
    return gCommittedBatches.load(std::memory_order_relaxed);
}

ORLEN_DEFINE_TEST_HOOK(IBatchDeleteRecordObserver*, IBatchDeleteRecordObserver)
