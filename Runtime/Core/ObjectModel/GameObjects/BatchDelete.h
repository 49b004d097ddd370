#pragma once
#include <cstdint>

class Object;

// Deleting many objects is split in two: the main thread unregisters them (events, instance-ID map
// entry, CleanupBeforeDestroy, managed wrapper) under LockInstanceIDMap, and the object-deletion
// thread "BatchDeleteObjects" runs their destructors and frees their memory. Once unregistered an
// object cannot be found any more, so nothing can reach it while its destructor runs.
//
// The thread reads records from a 1 MiB ring (ThreadedRingStream): a UInt32 count (0 ends the
// thread), padding to 8 bytes, then count object pointers (null entries are skipped).
//
// Main thread only (one writer). Without a running deletion thread (tools, tests that do not start
// it) a committed batch is deleted on the calling thread right after it is unregistered.

inline constexpr int kMaxBatchDeleteObjects = 256;

// The main thread's handle on one record being filled. The slots live in the handle, not in the
// ring, so a destructor hook that destroys further objects while this batch is being unregistered
// (its records are published first) can never publish this batch before it is fully unregistered.
struct DeleteBatch
{
    int capacity = 0; // at most kMaxBatchDeleteObjects
    int count = 0;    // slots used
    Object** objects = nullptr;
    Object* slots[kMaxBatchDeleteObjects];
};

// Opens a record with min(wanted, 256) slots (at least 1); count 0.
void BeginBatchDelete(DeleteBatch& batch, int wanted);
// Puts an object into the next slot; false (nothing stored) when the batch is full.
bool AddToBatchDelete(DeleteBatch& batch, Object* object);
// Unregisters every non-null object of the used slots under LockInstanceIDMap, nulls the unused
// ones and hands the record to the deletion thread. The batch is closed afterwards.
void EndBatchDelete(DeleteBatch& batch);
// Deletes the live objects of the IDs (missing ones are skipped), in records of at most 256.
void BatchDeleteObjectsByInstanceID(const int* instanceIDs, int count);

// Engine start-up and shutdown. Creating twice keeps the running thread; shutdown sends the end
// record, joins the thread and frees the ring.
bool CreateBatchDeleteThread();
void ShutdownBatchDeleteThread();
bool IsBatchDeleteThreadRunning();
// Waits until the deletion thread has deleted every record published so far (tests and shutdown).
void WaitForBatchDeleteThread();
// Records handed over since start-up (with or without the thread).
uint64_t GetCommittedBatchDeleteCount();
// Watches the records as they are handed over (tests); null, the default, watches nothing.
class IBatchDeleteRecordObserver
{
public:
    virtual ~IBatchDeleteRecordObserver() = default;
    // The slot count of a record being handed over (main thread).
    virtual void OnRecordHandedOver(int slotCount) = 0;
};

IBatchDeleteRecordObserver* GetIBatchDeleteRecordObserver();
void SetIBatchDeleteRecordObserverForTesting(IBatchDeleteRecordObserver* observer);
