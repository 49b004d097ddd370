/*
 * Drives a worker thread group through its life of Create, Start, Run, Stop and Release, and
 * checks what its threads did. Jobs point at a shared counting worker, which records steps, thread
 * handles and indices from inside the group's threads; the tests read these totals once Run has
 * returned. A job ends when its worker answers false or its limiter asks to stop. Captured console
 * text shows how often the start-up lines were printed.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Threads/Thread.h"
#include "Runtime/GI/HLRTThreadGroup.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
// Steps through `steps` tasks per job, counting them and the threads that ran them.
class CountingTaskWorker final : public Enlighten::ITaskWorker
{
public:
    explicit CountingTaskWorker(int steps) : m_Steps(steps) {}
    bool ExecuteTaskStep(int32_t threadIndex) override
    {
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            m_Threads.insert(pthread_self());
            m_Indices.insert(threadIndex);
        }
        // The count is shared by the jobs, so false falls on steps 4, 8 and 12 overall when
        // m_Steps is 4, whichever thread takes them. Three jobs need three false answers, which
        // makes the total exactly 12 even if one job takes more steps than another.
        return ++m_Done % m_Steps != 0;
    }
    int Done() const { return m_Done.load(); }
    // Reads the set without m_Lock, so call it only after Run has returned and no job is still
    // inserting.
    size_t ThreadCount() const { return m_Threads.size(); }
    size_t IndexCount() const { return m_Indices.size(); }

private:
    int m_Steps;
    std::atomic<int> m_Done{0};
    std::mutex m_Lock;
    std::set<pthread_t> m_Threads;
    std::set<int32_t> m_Indices;
};

class StopAfter final : public Enlighten::ILimiter
{
public:
    explicit StopAfter(int asks) : m_Left(asks) {}
    // With asks = 2 the first call leaves 1 and answers false, the second leaves 0 and answers
    // true. Later calls go below zero and stay true.
    bool ShouldStop() override { return --m_Left <= 0; }

private:
    std::atomic<int> m_Left;
};

std::vector<Enlighten::TaskProcessor> JobsFor(Enlighten::ITaskWorker& worker, int count, Enlighten::ILimiter* limiter = nullptr)
{
    // The jobs hold bare pointers to one worker and one limiter, so both must outlive the Run that
    // uses them.
    std::vector<Enlighten::TaskProcessor> jobs(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        jobs[size_t(i)] = Enlighten::TaskProcessor{&worker, limiter, i};
    return jobs;
}
} // namespace

TEST(HLRTThreadGroupThreads, StartsNamedWorkersAndRunsOneJobEachPerPhase)
{
    LogCapture log;
    HLRTThreadGroup* group = HLRTThreadGroup::Create(3);
    EXPECT_EQ(group->GetNumThreads(), 3);
    EXPECT_TRUE(group->GetThreads().empty()) << "no thread before the kit starts the group";
    group->Start(0);
    ASSERT_EQ(group->GetThreads().size(), 3u);
    for (const Thread* thread : group->GetThreads())
        EXPECT_STREQ(thread->GetName(), "EnlightenWorker");

    // Each job takes 4 steps (the fourth answers false); every worker ran its own.
    CountingTaskWorker worker(4);
    std::vector<Enlighten::TaskProcessor> jobs = JobsFor(worker, 3);
    group->Run(jobs.data(), "Enlighten Solvers");
    EXPECT_EQ(worker.Done(), 12) << "Run returns only when every worker has finished";
    EXPECT_EQ(worker.ThreadCount(), 3u);
    EXPECT_EQ(worker.IndexCount(), 3u);
    // The count stands at 12, a multiple of 4, so the same worker serves a second phase without a
    // reset and ends at 24.
    group->Run(jobs.data(), "Enlighten Input Lighting");
    EXPECT_EQ(worker.Done(), 24);
    group->Stop();
    // Stop keeps the list at its length and nulls the entries, so a caller that walks it after
    // Stop must expect null.
    EXPECT_EQ(group->GetThreads().size(), 3u);
    EXPECT_EQ(group->GetThreads()[0], nullptr);
    group->Release();
    EXPECT_NE(log.Console().find("Setting up 3 worker threads for Enlighten.\n"), std::string::npos) << log.Console();
    EXPECT_NE(log.Console().find("  Thread -> id: "), std::string::npos);
}

// Each worker's line stands before whatever is printed after Start, on a busy machine too.
TEST(HLRTThreadGroupThreads, EveryWorkerHasSaidItIsUpWhenStartReturns)
{
    LogCapture log;
    HLRTThreadGroup* group = HLRTThreadGroup::Create(4);
    group->Start(0);
    // The text is taken right after Start with no wait, so a worker that reported late would be
    // missing from the count.
    const std::string console = log.Console();
    size_t lines = 0;
    for (size_t at = console.find("  Thread -> id: "); at != std::string::npos; at = console.find("  Thread -> id: ", at + 1))
        ++lines;
    EXPECT_EQ(lines, 4u) << console;
    group->Stop();
    group->Release();
}

TEST(HLRTThreadGroupThreads, EmptyJobsAndLimitersEndTheTaskLoop)
{
    HLRTThreadGroup* group = HLRTThreadGroup::Create(2);
    group->Start(0);
    // A step that finds nothing at once still counts as done.
    CountingTaskWorker single(1);
    std::vector<Enlighten::TaskProcessor> jobs = JobsFor(single, 2);
    group->Run(jobs.data(), "Enlighten Dynamic Object Interpolation");
    EXPECT_EQ(single.Done(), 2);
    // A limiter that asks to stop after its first answer cuts a long job after two steps.
    CountingTaskWorker endless(1000000);
    StopAfter limiter(2);
    // The second job has no worker at all. Run still has to return, with that thread contributing
    // no steps.
    std::vector<Enlighten::TaskProcessor> limited = {Enlighten::TaskProcessor{&endless, &limiter, 0}, Enlighten::TaskProcessor{nullptr, nullptr, 1}};
    group->Run(limited.data(), "Enlighten Solvers");
    // Two steps fit a limiter that is asked after a step: step, false, step, true. Asking before
    // the step would give one.
    EXPECT_EQ(endless.Done(), 2);
    group->Release();
}

TEST(HLRTThreadGroupThreads, ARestartJoinsTheOldThreadsFirst)
{
    LogCapture log;
    HLRTThreadGroup* group = HLRTThreadGroup::Create(1);
    group->Start(0);
    const Thread* first = group->GetThreads()[0];
    ASSERT_NE(first, nullptr);
    // Starts again without a Stop in between; the list must then hold one thread, not two.
    group->Start(0);
    ASSERT_EQ(group->GetThreads().size(), 1u);
    CountingTaskWorker worker(2);
    std::vector<Enlighten::TaskProcessor> jobs = JobsFor(worker, 1);
    group->Run(jobs.data(), "Enlighten Solvers");
    EXPECT_EQ(worker.Done(), 2);
    EXPECT_EQ(worker.ThreadCount(), 1u);
    // Destroying a started group stops its threads.
    group->Release();
    size_t setups = 0;
    // The set-up line is printed once per Start, so two Starts must give two matches. Searching on
    // from at + 1 keeps a match from being found twice.
    for (size_t at = log.Console().find("Setting up 1 worker threads for Enlighten.\n"); at != std::string::npos;
         at = log.Console().find("Setting up 1 worker threads", at + 1))
        ++setups;
    EXPECT_EQ(setups, 2u);
}
