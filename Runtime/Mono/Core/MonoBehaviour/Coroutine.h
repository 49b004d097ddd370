#pragma once
#include <cstdint>
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"

class AsyncOperation;
class MonoBehaviour;
class Object;

// The native record of one running coroutine: a managed enumerator its behaviour steps over
// several frames. It lives while its reference count is positive or a managed Coroutine handle
// holds it. References are held by the code running a step, by the starter during the first
// step and by every pending continuation (a delayed call, an asynchronous operation's callback,
// the waiter link of another coroutine); each continuation releases its reference through
// Release whether it runs or is cancelled. The behaviour's list does not count. Main thread only.
struct CoroutineRecord
{
    CoroutineRecord* listPrevious = nullptr;
    CoroutineRecord* listNext = nullptr;
    ScriptingObjectPtr enumerator = nullptr;
    ScriptingGCHandle enumeratorHandle = 0;
    // The method whose result started the coroutine, named in messages; absent for StartCoroutine.
    ScriptingMethod startingMethod;
    ScriptingMethod moveNext;
    ScriptingMethod current;
    // Null once the coroutine was stopped.
    MonoBehaviour* behaviour = nullptr;
    int32_t refCount = 1;
    int32_t heldByHandle = 0;
    uint8_t finished = 0;
    bool listed = false;
    CoroutineRecord* waiter = nullptr;
    CoroutineRecord* waitingFor = nullptr;
    // Retained while awaited.
    AsyncOperation* awaitedOperation = nullptr;

    void Retain() { ++refCount; }
    // One step: MoveNext, then what the yielded value asks for.
    void Step();
    void ProcessCurrent();
    void HandleYieldValue(ScriptingObjectPtr value);
    // Queues the next step through the delayed-call manager; takes a reference.
    void ScheduleContinuation(int mode, float delay);
    bool InvokeMoveNext(bool& threw);
    void Stop();

    // The continuation of every wait.
    static void ContinueCallback(Object* behaviour, void* record);
    static void Release(void* record);
    // The managed handle's finaliser let go of it; from another thread the release waits for the
    // main thread (the next coroutine start).
    static void ReleaseFromManagedHandle(CoroutineRecord* record);
};

// A managed OrlenEngine.Coroutine handle for the record (null for null); the record is then held
// by the handle.
ScriptingObjectPtr CreateManagedCoroutineHandle(CoroutineRecord* record);
// The record behind a managed handle; null for a null handle.
CoroutineRecord* GetCoroutineRecordFromHandle(ScriptingObjectPtr handle);
// Lets go of the records whose handles were finalised off the main thread.
void ReleaseRecordsOfFinalisedHandles();

// The number of records alive (after the releases finalised handles left), for tests of their
// lifetime.
int GetLiveCoroutineRecordCount();
