/*
 * Manages the lifetime of an asynchronous operation and the single coroutine callback that may
 * wait for it. The count may change on any thread, while the callback is set, invoked and dropped
 * on the main thread only. A registered callback ends in one of two ways, invoked or cleaned, and
 * both clear the fields first, so its cleanup runs at most once.
 */
#include "Runtime/Files/Loading/AsyncOperation.h"
#include "Runtime/Core/ObjectModel/BaseClasses/Object.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"

void* AsyncOperation::operator new(size_t size)
{
    return AllocateForNew(size, kMemFile, alignof(std::max_align_t), __FILE__, __LINE__);
}

void AsyncOperation::operator delete(void* pointer) noexcept
{
    // Uses the same label as operator new, so the memory returns to where it was taken from.
    FreeForDelete(pointer, kMemFile);
}

AsyncOperation::~AsyncOperation() = default;

void AsyncOperation::Retain()
{
    m_ReferenceCount.fetch_add(1, std::memory_order_acq_rel);
}

void AsyncOperation::Release()
{
    // fetch_sub returns the count before the decrement, so 1 means this was the last reference.
    if (m_ReferenceCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

void AsyncOperation::SetCoroutineCallback(CoroutineCallback callback, Object* waitingBehaviour, void* userData,
                                          CoroutineCleanup cleanup)
{
    ORLEN_ASSERT_MAIN_THREAD();
    m_CoroutineCallback = callback;
    m_CoroutineCleanup = cleanup;
    m_CoroutineUserData = userData;
    // Keeps the ID, not the pointer, because the waiting object may be destroyed before the
    // operation finishes.
    m_WaitingBehaviour = waitingBehaviour != nullptr ? waitingBehaviour->GetInstanceID() : 0;
}

void AsyncOperation::InvokeCoroutineCallback()
{
    ORLEN_ASSERT_MAIN_THREAD();
    if (m_CoroutineCallback == nullptr)
        return;
    // Cleared before the calls: the callback may resume a coroutine that waits for this again.
    const CoroutineCallback callback = m_CoroutineCallback;
    const CoroutineCleanup cleanup = m_CoroutineCleanup;
    void* const userData = m_CoroutineUserData;
    m_CoroutineCallback = nullptr;
    m_CoroutineCleanup = nullptr;
    m_CoroutineUserData = nullptr;

    // A waiter that no longer resolves skips the callback, but the cleanup below still runs, so
    // the user data is released.
    if (Object* waiter = PPtr<Object>(m_WaitingBehaviour).Resolve())
        callback(waiter, userData);
    if (cleanup != nullptr)
        cleanup(userData);
}

void AsyncOperation::CleanCoroutineCallback()
{
    ORLEN_ASSERT_MAIN_THREAD();
    if (m_CoroutineCallback == nullptr)
        return;
    // Copied and cleared before the cleanup runs, so a nested call finds no callback and returns
    // early.
    const CoroutineCleanup cleanup = m_CoroutineCleanup;
    void* const userData = m_CoroutineUserData;
    m_CoroutineCallback = nullptr;
    m_CoroutineCleanup = nullptr;
    m_CoroutineUserData = nullptr;
    if (cleanup != nullptr)
        cleanup(userData);
}
