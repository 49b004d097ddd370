#pragma once
#include <functional>
#include <map>
#include "Runtime/Core/ObjectModel/BaseClasses/GameManager.h"
#include "Runtime/Core/Foundation/Memory/StlAllocator.h"

// The call of a queue entry: the live object the entry belongs to and the entry's user data.
using DelayedCallback = void (*)(Object* object, void* userData);
// Runs once when an entry leaves the queue for good (after its last call, when it is cancelled,
// when its object is gone, or when the queue is cleared).
using DelayedCallCleanup = void (*)(void* userData);
// Cancellation filter: (entry userData, matchData) -> remove the entry.
using DelayedCallMatch = bool (*)(void* userData, void* matchData);

// One queue entry.
struct DelayedCall
{
    double time;          // due time, seconds on the time manager's clock (the queue key)
    int frame;            // earliest frame count at which the call may run; -1 = no frame condition
    float repeatRate;     // added to time after each run of a repeating call
    bool repeat;          // repeatRate is not 0
    void* userData;
    DelayedCallback callback;
    DelayedCallCleanup cleanup; // may be null
    int instanceID;       // the object the call belongs to
    int mode;             // DelayedCallManager mode bits
    int timeStamp;        // the manager's pass count when the call was scheduled
};

// The engine's timer queue for calls that belong to an object (manager slot 8): script starts,
// coroutine waits, delayed destruction. The player loop runs it with a pass mask at five points
// of every frame. Calls whose object has been destroyed meanwhile are dropped without being
// called. Main thread only, no locks.
class DelayedCallManager : public GlobalGameManager
{
    ORLEN_DECLARE_OBJECT_CLASS(DelayedCallManager, GlobalGameManager, false)
public:
    // Mode bits of an entry.
    enum Mode : int
    {
        kRunFixedStep = 1,      // the pass after each fixed step; due time counted from the fixed-step time
        kRunUpdate = 2,         // the passes after Update and LateUpdate; counted from the frame time
        kRunFrameStart = 4,     // the pass at the start of the frame, after input
        kWaitForNextFrame = 8,  // never in the frame in which it was scheduled
        kRunEndOfFrame = 32,    // the pass after rendering
        kRunOnClear = 64,       // also run when the whole queue is cleared (shutdown)
    };

    DelayedCallManager(MemoryLabel label, ObjectCreationMode mode);
    // Frees the entries without running any clean-up.
    ~DelayedCallManager() override;

    // Queues a call of callback(object of instanceID, userData), due `delay` seconds after the
    // clock that `mode` selects; a non-zero repeatRate makes it repeat at that interval.
    void Schedule(DelayedCallback callback, int instanceID, void* userData, DelayedCallCleanup cleanup, int mode,
                  float delay, float repeatRate);

    // Runs the due entries that share a bit with passMask. Calls scheduled during the pass wait
    // for a later pass; entries may be cancelled or scheduled from inside the calls.
    virtual void Update(int passMask);

    // Removes every entry of the object with that callback for which match(userData, matchData)
    // is true (all of them when match is null), then runs their clean-ups.
    void CancelMatching(int instanceID, DelayedCallback callback, DelayedCallMatch match, void* matchData);
    // Removes every entry of the object whose callback is either function, then runs their clean-ups.
    void CancelByEitherFunction(int instanceID, DelayedCallback callbackA, DelayedCallback callbackB);

    // Runs the kRunOnClear calls whose object is still loaded, then every clean-up, and empties
    // the queue.
    void ClearAll();
    void CleanupBeforeDestroy() override;

    size_t GetQueuedCallCount() const { return m_CallQueue.size(); }

private:
    // Equal due times keep insertion order: multimap insertion goes after the equal range.
    using CallQueue = std::multimap<double, DelayedCall, std::less<double>,
                                    StlAllocator<std::pair<const double, DelayedCall>, kMemManager>>;

    // Every removal goes through here so that a running pass never steps onto a freed node.
    void EraseEntry(CallQueue::iterator entry);
    template<class Predicate>
    void CancelWhere(Predicate shouldRemove);

    CallQueue m_CallQueue;
    CallQueue::iterator m_NextToRun; // meaningful only while Update runs; end() otherwise
    int m_UpdateCount;
};

// The manager of slot 8, or null before the global managers exist.
DelayedCallManager* GetDelayedCallManagerPtr();
DelayedCallManager& GetDelayedCallManager();
