/*
 * Implements the event log queries, the scripted operation and the two waiting loops of the
 * preload tests. The preload thread and the test's thread both write to the log and share the
 * operation's atomics, so a test can steer one and observe the other. A coroutine callback gets
 * the operation back through its user data pointer.
 */
#include "Runtime/Files/Loading/Tests/PreloadTestSupport.h"
#include <thread>
#include "Runtime/Core/ObjectModel/BaseClasses/Object.h"
#include "Runtime/Files/Loading/PreloadManager.h"

std::vector<std::string> OperationEventLog::WithPrefix(const std::string& prefix) const
{
    std::vector<std::string> names;
    // Events returns a copy, so the loop runs without the lock and misses events added meanwhile.
    for (const std::string& event : Events())
    {
        // An event shorter than the prefix compares unequal and is left out.
        if (event.compare(0, prefix.size(), prefix) == 0)
            names.push_back(event.substr(prefix.size()));
    }
    return names;
}

bool OperationEventLog::Contains(const std::string& event) const
{
    for (const std::string& recorded : Events())
    {
        if (recorded == event)
            return true;
    }
    return false;
}

void ScriptedOperation::Perform()
{
    performStarted.store(true);
    m_Log.Add("perform:" + m_Name);
    // Checked every millisecond, so opening the gate needs no notification; once open it stays
    // open.
    while (holdPerformAtGate.load() && !m_GateOpen.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

bool ScriptedOperation::IntegrateTimeSliced(int32_t budgetMs)
{
    int32_t unset = -1;
    // Succeeds only while the value is still -1: after a first budget of 2, a later 10 changes
    // nothing.
    firstBudgetMs.compare_exchange_strong(unset, budgetMs);
    timeSlicedCalls.fetch_add(1);
    // The status stays queued until Perform has finished, so this counts the steps that ran before
    // that.
    if (GetStatus() == kStatusQueued)
        timeSlicedCallsBeforePerformed.fetch_add(1);
    return true;
}

void ScriptedOperation::WaitInCoroutine(Object* waiter)
{
    SetCoroutineCallback(&ScriptedOperation::OnCoroutineResumed, waiter, this, &ScriptedOperation::OnCoroutineCleanup);
}

void ScriptedOperation::OnCoroutineResumed(Object* waiter, void* userData)
{
    ScriptedOperation* operation = static_cast<ScriptedOperation*>(userData);
    // Reads the waiter, so a null one is allowed only where the callback does not run.
    operation->m_Log.Add("callback:" + operation->m_Name + ":" + std::to_string(waiter->GetInstanceID()));
}

void ScriptedOperation::OnCoroutineCleanup(void* userData)
{
    ScriptedOperation* operation = static_cast<ScriptedOperation*>(userData);
    operation->m_Log.Add("cleanup:" + operation->m_Name);
}

bool PumpFramesUntil(PreloadManager& manager, const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The condition is tested before the deadline, so one that already holds succeeds without
    // pumping a frame.
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        manager.UpdatePreloading();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
