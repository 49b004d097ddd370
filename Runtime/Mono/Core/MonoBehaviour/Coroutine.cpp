/*
 * Steps managed enumerators across frames, keeping one native record for each running coroutine.
 * StartCoroutineFromEnumerator makes the record, links it to its behaviour and runs the first
 * Step; each step calls MoveNext, and HandleYieldValue then turns the yielded value into one
 * pending continuation. That continuation comes back through ContinueCallback to the next Step.
 * The reference count is what ends a coroutine: a step that leaves no continuation behind lets the
 * count fall to zero, and Release then cleans up. A managed handle keeps the memory of an ended
 * record until its finaliser has let go of it.
 */
#include "Runtime/Mono/Core/MonoBehaviour/Coroutine.h"
#include <cstring>
#include <mutex>
#include <vector>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"
#include "Runtime/Core/ObjectModel/DelayedCalls/DelayedCallManager.h"
#include "Runtime/Files/Bundles/WWW.h"
#include "Runtime/Files/Loading/AsyncOperation.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Bindings/NativePeers.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/Mono/Core/Invocation/ScriptingInvocation.h"
#include "Runtime/Mono/Core/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/Core/ScriptingManager/CommonScriptingClasses.h"

namespace
{
// The frame pass, never in the frame of scheduling.
constexpr int kNextFrameMode = DelayedCallManager::kRunUpdate | DelayedCallManager::kWaitForNextFrame;
constexpr int kFixedStepMode = DelayedCallManager::kRunFixedStep;
constexpr int kEndOfFrameMode = DelayedCallManager::kRunEndOfFrame;

// A plain int is enough because records are made and deleted on the main thread; the finaliser
// thread just queues pointers.
int gLiveCoroutineRecords = 0;

// Handles finalised on the runtime's finaliser thread; their records are let go of on the main
// thread, which alone touches records. The finaliser thread keeps running while the process exits,
// after static destructors, so the queue is never destroyed.
std::mutex gFinalisedHandlesLock;
std::vector<CoroutineRecord*>& FinalisedCoroutineHandles()
{
    static std::vector<CoroutineRecord*>* const handles = new std::vector<CoroutineRecord*>();
    return *handles;
}

// A class missing from the common classes matches nothing, so a yielded value of that kind falls
// through to the one-frame wait at the end of HandleYieldValue. The value itself must not be null;
// ProcessCurrent checks that before.
bool IsOfClass(ScriptingObjectPtr value, ScriptingClassPtr klass)
{
    return klass != nullptr && IsScriptingClassSubclassOf(GetScriptingObjectClass(value), klass);
}

// Reads the bytes right behind the object header, so it holds only for a class whose first field
// is a float, as the wait in seconds is taken to be. Nothing here checks the type; the caller has
// to.
float ReadFirstFloatField(ScriptingObjectPtr object)
{
    float value = 0.0f;
    std::memcpy(&value, reinterpret_cast<const char*>(object) + kScriptingObjectHeaderSize, sizeof(value));
    return value;
}

bool MatchesRecord(void* userData, void* matchData)
{
    return userData == matchData;
}

// The cast holds because StopCoroutineByEnumerator passes this test together with
// ContinueCallback, and the user data scheduled with that function is a record.
bool MatchesEnumerator(void* userData, void* matchData)
{
    return static_cast<CoroutineRecord*>(userData)->enumerator == static_cast<ScriptingObjectPtr>(matchData);
}

// Records are deleted here and nowhere else, which keeps the count in step with the increment in
// StartCoroutineFromEnumerator.
void DeleteRecord(CoroutineRecord* record)
{
    --gLiveCoroutineRecords;
    delete record;
}
} // namespace

int GetLiveCoroutineRecordCount()
{
    ReleaseRecordsOfFinalisedHandles();
    return gLiveCoroutineRecords;
}

// True means the enumerator has yielded another value. A throw and a null result both give false,
// so the caller needs `threw` to tell a failure from a normal end.
bool CoroutineRecord::InvokeMoveNext(bool& threw)
{
    ScriptingInvocation invocation(moveNext);
    invocation.target = enumerator;
    invocation.logContextInstanceID = behaviour != nullptr ? behaviour->GetInstanceID() : 0;
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr result = invocation.Invoke(&exception);
    threw = exception != nullptr;
    return !threw && result != nullptr && *static_cast<bool*>(GetScriptingObjectUnboxedData(result));
}

void CoroutineRecord::Step()
{
    // Held to the end of the step: user code in MoveNext or get_Current may stop the coroutine
    // and let go of every other reference.
    Retain();
    bool threw = false;
    const bool more = InvokeMoveNext(threw);
    // A count of 1 is this step's own reference: user code stopped the coroutine and everything
    // else let go of it, so this Release ends it. A throw also leaves without resuming the waiter;
    // the waiter's reference is dropped later, in the final Release.
    if (refCount == 1 || threw)
    {
        Release(this);
        return;
    }
    if (!more)
    {
        // The enumerator ran to its end, so the coroutine waiting for it goes on at once, in the
        // same frame. Both links are cut before its step, which may set up a new wait, and so that
        // the final Release of this record does not drop the waiter's reference a second time.
        if (CoroutineRecord* resumed = waiter)
        {
            resumed->waitingFor = nullptr;
            waiter = nullptr;
            if (resumed->behaviour != nullptr)
                resumed->Step();
            // Drops the reference the waiter took in HandleYieldValue when it began to wait,
            // whether or not it was stepped.
            Release(resumed);
        }
        Release(this);
        return;
    }
    // Null here means MoveNext stopped this coroutine while another reference still holds the
    // record; asking for the yielded value would then schedule a step for a stopped coroutine.
    if (behaviour != nullptr)
        ProcessCurrent();
    Release(this);
}

void CoroutineRecord::ProcessCurrent()
{
    ScriptingInvocation invocation(current);
    invocation.target = enumerator;
    invocation.logContextInstanceID = behaviour->GetInstanceID();
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr value = invocation.Invoke(&exception);
    // get_Current is user code too: it may have stopped this coroutine or destroyed its behaviour.
    if (exception != nullptr || behaviour == nullptr)
        return;
    if (value != nullptr)
    {
        HandleYieldValue(value);
        return;
    }
    // A yielded null waits one frame.
    ScheduleContinuation(kNextFrameMode, 0.0f);
}

// The reference taken here belongs to the delayed call, which gives it back through Release as its
// clean-up function. Without a manager or a behaviour nothing is scheduled and no reference is
// taken, so the coroutine ends when the running step lets go.
void CoroutineRecord::ScheduleContinuation(int mode, float delay)
{
    DelayedCallManager* calls = GetDelayedCallManagerPtr();
    if (calls == nullptr || behaviour == nullptr)
        return;
    Retain();
    calls->Schedule(&CoroutineRecord::ContinueCallback, behaviour->GetInstanceID(), this, &CoroutineRecord::Release, mode,
                    delay, 0.0f);
}

// Each branch either leaves one continuation holding a reference, steps again at once, or returns
// with nothing pending, which ends the coroutine. A value of none of the known classes waits one
// frame, just as null does.
void CoroutineRecord::HandleYieldValue(ScriptingObjectPtr value)
{
    const CommonScriptingClasses& classes = GetCommonScriptingClasses();
    if (IsOfClass(value, classes.waitForSeconds))
    {
        // The frame pass with a delay: a wait of 2 seconds schedules mode kNextFrameMode with
        // delay 2, and a wait of 0 still takes the next frame.
        ScheduleContinuation(kNextFrameMode, ReadFirstFloatField(value));
        return;
    }
    if (IsOfClass(value, classes.waitForFixedUpdate))
    {
        ScheduleContinuation(kFixedStepMode, 0.0f);
        return;
    }
    if (IsOfClass(value, classes.waitForEndOfFrame))
    {
        ScheduleContinuation(kEndOfFrameMode, -1.0f);
        return;
    }
    if (IsOfClass(value, classes.coroutine))
    {
        CoroutineRecord* awaited = GetCoroutineRecordFromHandle(value);
        if (awaited == nullptr || awaited->finished != 0)
        {
            // The awaited coroutine is already over, so there is nobody left to resume this one;
            // it takes its next step at once, nested in the current step, which still holds the
            // record.
            ContinueCallback(behaviour, this);
            return;
        }
        // A record has room for one waiter. The second one gets no continuation, so it ends after
        // the message instead of overwriting the first one's link.
        if (awaited->waiter != nullptr)
        {
            LogMessageSink("Another coroutine is already waiting for this coroutine!\nCurrently only one coroutine can "
                           "wait for another coroutine!",
                           0, __FILE__, __LINE__, kLogModeLog, behaviour->GetInstanceID(), 0, 0);
            return;
        }
        // The waiter link counts as a reference on the waiting record, not on the awaited one. It
        // is given back when the awaited coroutine finishes, when its record ends early, or when
        // the waiter is stopped.
        Retain();
        awaited->waiter = this;
        waitingFor = awaited;
        return;
    }
    if (IsOfClass(value, classes.www))
    {
        // A download object without its native download never completes: the coroutine ends.
        auto* download = static_cast<WWW*>(GetNativePointerFromScriptingWrapper(value));
        if (download == nullptr)
            return;
        Retain();
        download->CallWhenDone(&CoroutineRecord::ContinueCallback, behaviour, this, &CoroutineRecord::Release);
        return;
    }
    if (IsOfClass(value, classes.asyncOperation))
    {
        // Taken ahead for the operation's callback; the two early exits below give it back and let
        // ScheduleContinuation take its own.
        Retain();
        auto* operation = static_cast<AsyncOperation*>(GetNativePointerFromScriptingWrapper(value));
        if (operation == nullptr || operation->IsDone())
        {
            Release(this);
            ScheduleContinuation(kNextFrameMode, 0.0f);
            return;
        }
        if (operation->HasCoroutineCallback())
        {
            ErrorString("This asynchronous operation is already being yielded from another coroutine. An asynchronous "
                        "operation can only be yielded once.");
            Release(this);
            ScheduleContinuation(kNextFrameMode, 0.0f);
            return;
        }
        operation->SetCoroutineCallback(&CoroutineRecord::ContinueCallback, behaviour, this, &CoroutineRecord::Release);
        // The record holds one operation at a time: the one from an earlier yield is let go of
        // here, and the last one in Release.
        if (awaitedOperation != nullptr)
            awaitedOperation->Release();
        awaitedOperation = operation;
        operation->Retain();
        return;
    }
    ScheduleContinuation(kNextFrameMode, 0.0f);
}

// The owner must still be the record's behaviour. Stop clears that field, so a continuation firing
// for a stopped coroutine reports an error and does not step it.
void CoroutineRecord::ContinueCallback(Object* owner, void* userData)
{
    auto* record = static_cast<CoroutineRecord*>(userData);
    if (record->behaviour != nullptr && static_cast<Object*>(record->behaviour) == owner)
    {
        record->Step();
        return;
    }
    ErrorString("Coroutine continue failure");
}

void CoroutineRecord::Release(void* userData)
{
    auto* record = static_cast<CoroutineRecord*>(userData);
    if (--record->refCount > 0)
        return;
    // The count reached zero, so the coroutine is over. A handle may keep the record readable
    // after this, and a coroutine that yields that handle later sees the flag and goes on without
    // waiting.
    record->finished = 1;
    // A waiter still linked here was not resumed by a normal end: this coroutine was stopped or
    // threw. Dropping its reference ends the waiter too, if nothing else holds it. Its back link
    // is cleared first, so that its own clean-up does not reach into this record.
    if (CoroutineRecord* waiting = record->waiter)
    {
        record->waiter = nullptr;
        waiting->waitingFor = nullptr;
        Release(waiting);
    }
    if (CoroutineRecord* awaited = record->waitingFor)
    {
        awaited->waiter = nullptr;
        record->waitingFor = nullptr;
    }
    if (record->behaviour != nullptr)
        record->behaviour->UnlinkCoroutine(*record);
    if (AsyncOperation* operation = record->awaitedOperation)
    {
        record->awaitedOperation = nullptr;
        operation->Release();
    }
    if (record->enumeratorHandle != 0)
    {
        FreeScriptingGCHandle(record->enumeratorHandle);
        record->enumeratorHandle = 0;
    }
    record->enumerator = nullptr;
    // With a handle still attached the record stays in memory as an ended one, and
    // ReleaseFromManagedHandle deletes it later.
    if (record->heldByHandle == 0)
        DeleteRecord(record);
}

void ReleaseRecordsOfFinalisedHandles()
{
    std::vector<CoroutineRecord*> records;
    {
        // The whole queue is swapped out under the lock and worked through after it, so the
        // finaliser thread can go on adding handles meanwhile.
        std::lock_guard<std::mutex> lock(gFinalisedHandlesLock);
        records.swap(FinalisedCoroutineHandles());
    }
    for (CoroutineRecord* record : records)
        CoroutineRecord::ReleaseFromManagedHandle(record);
}

void CoroutineRecord::ReleaseFromManagedHandle(CoroutineRecord* record)
{
    if (record == nullptr)
        return;
    if (!CurrentThreadIsMainThread())
    {
        std::lock_guard<std::mutex> lock(gFinalisedHandlesLock);
        FinalisedCoroutineHandles().push_back(record);
        return;
    }
    if (record->heldByHandle == 0)
        return;
    // The coroutine has already ended and the handle was the last holder, so the record goes now.
    // One that is still listed is not deleted, because its behaviour's list would keep pointing to
    // it.
    if (record->refCount <= 0)
    {
        if (record->listed)
            ErrorString("coroutine->IsInList()");
        else
            DeleteRecord(record);
        return;
    }
    // Still running: clearing the mark hands the deletion over to the last Release.
    record->heldByHandle = 0;
}

// Does not cancel delayed calls; the behaviour's stop methods do that before they come here.
// Clearing the behaviour is what keeps a step in progress from scheduling another one.
void CoroutineRecord::Stop()
{
    if (behaviour != nullptr)
        behaviour->UnlinkCoroutine(*this);
    behaviour = nullptr;
    if (CoroutineRecord* awaited = waitingFor)
    {
        awaited->waiter = nullptr;
        waitingFor = nullptr;
        // Gives back the reference of the waiter link. It comes last because it may delete the
        // record.
        Release(this);
    }
    // A wait on an asynchronous operation keeps its reference: the operation's callback still
    // holds the record and releases it when it fires or is dropped.
}

// A null record gives a null handle, which is what script code gets for a coroutine that ended
// within its first step.
ScriptingObjectPtr CreateManagedCoroutineHandle(CoroutineRecord* record)
{
    if (record == nullptr)
        return nullptr;
    ScriptingClassPtr klass = GetCommonScriptingClasses().coroutine;
    if (klass == nullptr)
        return nullptr;
    record->heldByHandle = 1;
    ScriptingObjectPtr handle = NewScriptingObject(klass);
    AttachNativePeer(handle, record, [](void* held) { CoroutineRecord::ReleaseFromManagedHandle(static_cast<CoroutineRecord*>(held)); });
    return handle;
}

CoroutineRecord* GetCoroutineRecordFromHandle(ScriptingObjectPtr handle)
{
    return static_cast<CoroutineRecord*>(GetNativePointerFromScriptingWrapper(handle));
}

// --- The behaviour's side --------------------------------------------------------------------------

void MonoBehaviour::LinkCoroutine(CoroutineRecord& record)
{
    // Appended at the tail, so the list runs in starting order; StopCoroutineByEnumerator relies
    // on that to find the earliest coroutine.
    record.listPrevious = m_LastCoroutine;
    record.listNext = nullptr;
    if (m_LastCoroutine != nullptr)
        m_LastCoroutine->listNext = &record;
    else
        m_FirstCoroutine = &record;
    m_LastCoroutine = &record;
    record.listed = true;
}

void MonoBehaviour::UnlinkCoroutine(CoroutineRecord& record)
{
    if (!record.listed)
        return;
    if (record.listPrevious != nullptr)
        record.listPrevious->listNext = record.listNext;
    else
        m_FirstCoroutine = record.listNext;
    if (record.listNext != nullptr)
        record.listNext->listPrevious = record.listPrevious;
    else
        m_LastCoroutine = record.listPrevious;
    record.listPrevious = record.listNext = nullptr;
    record.listed = false;
}

CoroutineRecord* MonoBehaviour::StartCoroutineFromEnumerator(ScriptingObjectPtr enumerator, ScriptingMethod startingMethod)
{
    const CommonScriptingClasses& classes = GetCommonScriptingClasses();
    // Looked up on the enumerator's own class, since the common classes hold just the interface's
    // methods. If either one is missing the start fails before a record exists.
    const ScriptingMethod moveNext = classes.enumeratorMoveNext.IsNull()
                                         ? ScriptingMethod{}
                                         : GetScriptingVirtualMethod(enumerator, classes.enumeratorMoveNext.method);
    const ScriptingMethod current = classes.enumeratorGetCurrent.IsNull()
                                        ? ScriptingMethod{}
                                        : GetScriptingVirtualMethod(enumerator, classes.enumeratorGetCurrent.method);
    if (moveNext.IsNull() || current.IsNull())
    {
        const std::string message = startingMethod.IsNull()
                                        ? std::string("Coroutine couldn't be started!")
                                        : std::string("Coroutine '") + GetScriptingMethodName(startingMethod.method) +
                                              "' couldn't be started!";
        LogMessageSink(message.c_str(), 0, __FILE__, __LINE__, kLogModeLog, GetInstanceID(), 0, 0);
        return nullptr;
    }
    ReleaseRecordsOfFinalisedHandles();
    auto* record = new CoroutineRecord;
    ++gLiveCoroutineRecords;
    record->enumerator = enumerator;
    record->enumeratorHandle = NewScriptingGCHandle(enumerator);
    record->startingMethod = startingMethod;
    record->moveNext = moveNext;
    record->current = current;
    record->behaviour = this;
    // Linked before the first step, so that script code stopping all coroutines from inside that
    // step finds this one too.
    LinkCoroutine(*record);
    record->Step();
    // Read before the starter's reference goes. After a first step that yields null the count is
    // 2, the starter and the delayed call, and the record is returned with 1 left. After one that
    // ended it is 1, Release frees the record, and the caller gets null instead of a dangling
    // pointer.
    const int count = record->refCount;
    CoroutineRecord::Release(record);
    return count < 2 ? nullptr : record;
}

ScriptingObjectPtr MonoBehaviour::StartCoroutineManaged(ScriptingObjectPtr enumerator)
{
    if (!IsAttached() || !GetGameObject().IsActive())
    {
        ErrorStringObject(std::string("Coroutine couldn't be started because the the game object '") + GetName() +
                              "' is inactive!",
                          GetInstanceID());
        return nullptr;
    }
    return CreateManagedCoroutineHandle(StartCoroutineFromEnumerator(enumerator, ScriptingMethod{}));
}

// Goes by the declared return type, which must be exactly the enumerator interface. A method
// declared to return anything else starts no coroutine, even if the object it returned could be
// stepped.
CoroutineRecord* MonoBehaviour::StartCoroutineIfEnumerator(ScriptingMethod method, ScriptingObjectPtr result)
{
    ScriptingClassPtr enumeratorClass = GetCommonScriptingClasses().iEnumerator;
    if (result == nullptr || method.IsNull() || enumeratorClass == nullptr)
        return nullptr;
    ScriptingTypePtr returnType = GetScriptingMethodReturnType(method.method);
    if (returnType == nullptr || GetScriptingClassFromType(returnType) != enumeratorClass)
        return nullptr;
    return StartCoroutineFromEnumerator(result, method);
}

void MonoBehaviour::StopCoroutineByEnumerator(ScriptingObjectPtr enumerator)
{
    if (enumerator == nullptr)
        return;
    // The earliest coroutine of the enumerator is the one stopped explicitly, even when the
    // cancelling below ends it first; held across the cancel so that it outlives its clean-up.
    CoroutineRecord* first = m_FirstCoroutine;
    while (first != nullptr && first->enumerator != enumerator)
        first = first->listNext;
    if (first != nullptr)
        first->Retain();
    // Cancels the delayed steps of all this behaviour's coroutines that run this enumerator, not
    // just the first one's. Waits on another coroutine or an operation are not delayed calls; for
    // the first coroutine Stop deals with those.
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->CancelMatching(GetInstanceID(), &CoroutineRecord::ContinueCallback, &MatchesEnumerator, enumerator);
    if (first == nullptr)
        return;
    // The cancel's clean-up may already have stopped it; a record without this behaviour is left
    // alone.
    if (first->behaviour == this)
        first->Stop();
    CoroutineRecord::Release(first);
}

void MonoBehaviour::StopCoroutineByRecord(CoroutineRecord* record)
{
    if (record == nullptr)
        return;
    // A record that already ended (only its handle keeps it) has nothing left to stop.
    if (record->refCount <= 0)
        return;
    // Held across the cancel, whose clean-up may drop the last other reference.
    record->Retain();
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->CancelMatching(GetInstanceID(), &CoroutineRecord::ContinueCallback, &MatchesRecord, record);
    if (record->behaviour == this)
        record->Stop();
    CoroutineRecord::Release(record);
}

void MonoBehaviour::StopAllCoroutines()
{
    if (m_FirstCoroutine == nullptr)
        return;
    // Also cancels the polling calls that wait for downloads on behalf of this behaviour.
    // Coroutines whose last reference was a cancelled call unlink themselves here.
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->CancelByEitherFunction(GetInstanceID(), &CoroutineRecord::ContinueCallback, WWW::GetDoneWaitPollFunction());
    // Stop unlinks the head each time, so the loop reads the head afresh rather than following a
    // link of a record that may be gone.
    while (m_FirstCoroutine != nullptr)
        m_FirstCoroutine->Stop();
}
