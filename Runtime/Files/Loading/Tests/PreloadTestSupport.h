#pragma once
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <vector>
#include "Runtime/Files/Loading/PreloadManagerOperation.h"

class PreloadManager;

// What the operations of one test did, in order, from either thread.
class OperationEventLog
{
public:
    void Add(const std::string& event)
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Events.push_back(event);
    }
    std::vector<std::string> Events() const
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        return m_Events;
    }
    // The events that start with prefix, prefix removed ("perform:" -> the names performed).
    std::vector<std::string> WithPrefix(const std::string& prefix) const;
    bool Contains(const std::string& event) const;

private:
    mutable std::mutex m_Lock;
    std::vector<std::string> m_Events;
};

// An operation whose answers a test sets: it logs "perform:<name>", "integrate:<name>" (the main
// thread step), "callback:<name>", "cleanup:<name>" and "deleted:<name>", and can hold its Perform
// until the test opens its gate.
class ScriptedOperation : public PreloadManagerOperation
{
public:
    ScriptedOperation(std::string name, OperationEventLog& log) : m_Name(std::move(name)), m_Log(log) {}
    ~ScriptedOperation() override { m_Log.Add("deleted:" + m_Name); }

    void Perform() override;
    bool IntegrateTimeSliced(int32_t budgetMs) override;
    void IntegrateMainThread() override { m_Log.Add("integrate:" + m_Name); }
    bool MustCompleteNextFrame() const override { return mustCompleteNextFrame.load(); }
    bool LetsPreloadThreadContinue() const override { return letsPreloadThreadContinue.load(); }
    bool GetAllowSceneActivation() const override { return allowActivation.load(); }
    void SetAllowSceneActivation(bool allow) override { allowActivation.store(allow); }

    // Registers the logging coroutine callback and cleanup, with waiter as the waiting object.
    void WaitInCoroutine(Object* waiter);
    void OpenGate() { m_GateOpen.store(true); }

    std::atomic<bool> allowActivation{true};
    std::atomic<bool> mustCompleteNextFrame{false};
    std::atomic<bool> letsPreloadThreadContinue{true};
    std::atomic<bool> holdPerformAtGate{false};
    std::atomic<bool> performStarted{false};
    std::atomic<int32_t> firstBudgetMs{-1};
    std::atomic<int32_t> timeSlicedCalls{0};
    std::atomic<int32_t> timeSlicedCallsBeforePerformed{0};

private:
    static void OnCoroutineResumed(Object* waiter, void* userData);
    static void OnCoroutineCleanup(void* userData);

    std::string m_Name;
    OperationEventLog& m_Log;
    std::atomic<bool> m_GateOpen{false};
};

// Calls UpdatePreloading once per 1 ms "frame" until the condition holds or timeout passes; true
// when it held. Generous timeouts keep slow sanitizer runs from failing.
bool PumpFramesUntil(PreloadManager& manager, const std::function<bool()>& condition,
                     std::chrono::milliseconds timeout = std::chrono::milliseconds(10000));
// Waits (without pumping) until the condition holds or the timeout passes.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::milliseconds(10000));
