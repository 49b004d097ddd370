#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

class Object;

// An operation a script can wait for. Reference-counted: the creator holds the first reference,
// the preload manager's lists and a waiting coroutine hold their own, and whoever drops the last
// one deletes the operation. Operations live in labelled memory (File): create them with plain
// new; Release deletes them.
class AsyncOperation
{
public:
    // Called with the waiting script object and the user data when the operation completes.
    using CoroutineCallback = void (*)(Object* waiter, void* userData);
    // Called after the callback, or instead of it when the operation is dropped unfinished.
    using CoroutineCleanup = void (*)(void* userData);

    AsyncOperation() = default;
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    static void* operator new(size_t size);
    static void operator delete(void* pointer) noexcept;

    virtual ~AsyncOperation();
    virtual bool IsDone() const = 0;
    virtual float GetProgress() const = 0;
    virtual int32_t GetPriority() const { return 0; }
    virtual void SetPriority(int32_t priority) {}
    virtual bool GetAllowSceneActivation() const { return true; }
    virtual void SetAllowSceneActivation(bool allow) {}

    // Atomic; the Release that drops the count to 0 deletes the operation. Any thread.
    void Retain();
    void Release();
    int32_t GetReferenceCount() const { return m_ReferenceCount.load(std::memory_order_acquire); }

    // Main thread. waitingBehaviour may be null (recorded as instance ID 0).
    void SetCoroutineCallback(CoroutineCallback callback, Object* waitingBehaviour, void* userData,
                              CoroutineCleanup cleanup);
    // Main thread. Resolves the waiting behaviour (loading it if needed) and, when it exists,
    // calls the callback; then the cleanup. The callback is cleared either way.
    void InvokeCoroutineCallback();
    // Main thread. Drops a pending callback: the cleanup runs, the callback never does.
    void CleanCoroutineCallback();

    bool HasCoroutineCallback() const { return m_CoroutineCallback != nullptr; }
    int32_t GetWaitingBehaviourInstanceID() const { return m_WaitingBehaviour; }

private:
    std::atomic<int32_t> m_ReferenceCount{1};
    CoroutineCallback m_CoroutineCallback = nullptr;
    CoroutineCleanup m_CoroutineCleanup = nullptr;
    void* m_CoroutineUserData = nullptr;
    int32_t m_WaitingBehaviour = 0;
};
