/*
 * Applies changes to systems and probe sets one command at a time, inline or on a worker thread.
 * EnqueueCommand clones a command into m_Queue, ThreadLoop swaps the queue out and executes it,
 * and Flush compares the counters both sides keep. m_Lock guards the queue and counters,
 * m_TargetsLock the two maps.
 */
#include "Platform/GIKit/UpdateWorker.h"

namespace Enlighten
{
BaseSystem::~BaseSystem() = default;
BaseProbeSet::~BaseProbeSet() = default;
Command::~Command() = default;

void BaseSystem::SetEnvironmentGuid(const Geo::GeoGuid& environment)
{
    if (environment == m_Environment)
        return;
    m_Environment = environment;
    MarkChanged(kSystemEnvironmentChanged);
}

BaseWorker::BaseWorker(bool ownThread) : m_OwnThread(ownThread)
{
    if (m_OwnThread)
        m_Thread = std::thread([this] { ThreadLoop(); });
}

BaseWorker::~BaseWorker()
{
    if (m_Thread.joinable())
    {
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            // Set under m_Lock, so the thread cannot miss it between testing its wait condition
            // and going to sleep.
            m_Quit = true;
        }
        m_Wake.notify_one();
        m_Thread.join();
    }
}

void BaseWorker::EnqueueCommand(const Command& command)
{
    if (!m_OwnThread)
    {
        // Not recursive: a command that adds or removes a target from Execute would deadlock.
        std::lock_guard<std::mutex> targets(m_TargetsLock);
        command.Execute(*this);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Queue.push_back(command.Clone());
        ++m_Queued;
    }
    m_Wake.notify_one();
}

void BaseWorker::Flush()
{
    if (!m_OwnThread)
        return;
    std::unique_lock<std::mutex> lock(m_Lock);
    // Fixed on entry, so later commands do not prolong the wait: with 5 queued and 3 executed, it
    // ends once m_Executed reaches 5.
    const uint64_t target = m_Queued;
    m_Drained.wait(lock, [&] { return m_Executed >= target; });
}

void BaseWorker::ThreadLoop()
{
    std::unique_lock<std::mutex> lock(m_Lock);
    for (;;)
    {
        m_Wake.wait(lock, [&] { return m_Quit || !m_Queue.empty(); });
        // Quitting waits for an empty queue, so commands still pending at destruction run before
        // the join returns.
        if (m_Queue.empty() && m_Quit)
            return;
        // Run the batch outside the lock, in queued order; targets are touched only here.
        std::vector<std::unique_ptr<Command>> batch;
        batch.swap(m_Queue);
        lock.unlock();
        for (const std::unique_ptr<Command>& command : batch)
        {
            // Taken per command, so AddSystem or RemoveSystem can get in between two commands of a
            // batch.
            std::lock_guard<std::mutex> targets(m_TargetsLock);
            command->Execute(*this);
        }
        lock.lock();
        // Counted per batch: a Flush waiting on its first command also waits for the rest.
        m_Executed += batch.size();
        m_Drained.notify_all();
    }
}

void BaseWorker::AddSystem(std::unique_ptr<BaseSystem> system)
{
    std::lock_guard<std::mutex> targets(m_TargetsLock);
    // Copied before the move, which leaves system null; system must not be null on entry.
    const Geo::GeoGuid guid = system->GetGuid();
    m_Systems[guid] = std::move(system);
}

void BaseWorker::RemoveSystem(const Geo::GeoGuid& guid)
{
    std::lock_guard<std::mutex> targets(m_TargetsLock);
    // Destroys the system; set-parameter commands still queued for this GUID then find no target
    // and do nothing.
    m_Systems.erase(guid);
}

void BaseWorker::AddProbeSet(std::unique_ptr<BaseProbeSet> probeSet)
{
    std::lock_guard<std::mutex> targets(m_TargetsLock);
    const Geo::GeoGuid guid = probeSet->GetGuid();
    m_ProbeSets[guid] = std::move(probeSet);
}

void BaseWorker::RemoveProbeSet(const Geo::GeoGuid& guid)
{
    std::lock_guard<std::mutex> targets(m_TargetsLock);
    m_ProbeSets.erase(guid);
}
} // namespace Enlighten
