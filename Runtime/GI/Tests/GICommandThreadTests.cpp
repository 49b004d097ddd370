/*
 * Drives the GI kit's worker through its command queue twice, once with a thread of its own and
 * once on the caller's. The test gives the worker a system and a probe set, issues setter calls
 * addressed by GUID, and flushes before it looks at what arrived. What arrived is read through a
 * plain pointer to the noting system or by finding the probe set in the worker, so these checks
 * rely on the flush before them.
 */
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>
#include "Runtime/GI/GICommands.h"

namespace
{
const Hash128 kCommandSystem(1, 2), kUnheldSystem(3, 4), kEnvironment(7, 7), kCommandProbeSet(5, 6);

// A system that notes every value its setter is given, and on which thread.
class NotingSystem final : public Enlighten::BaseSystem
{
public:
    using Enlighten::BaseSystem::BaseSystem;
    // Runs on whichever thread carries out the command; a later call overwrites the thread noted
    // by an earlier one.
    void SetLevel(const int& level)
    {
        levels.push_back(level);
        thread = std::this_thread::get_id();
    }
    std::vector<int> levels;
    std::thread::id thread;
};

// The name becomes the suffix of the test's name, so it must stay unique and free of spaces and
// punctuation.
struct WorkerCase
{
    const char* name;
    bool ownThread;
};
class GICommandThreads : public testing::TestWithParam<WorkerCase>
{
};
} // namespace

TEST_P(GICommandThreads, CommandsReachTheirTargetInQueuedOrder)
{
    Enlighten::BaseWorker worker(GetParam().ownThread);
    EXPECT_EQ(worker.RunsOnOwnThread(), GetParam().ownThread);
    auto system = std::make_unique<NotingSystem>(ToGeoGuid(kCommandSystem));
    // Ownership moves to the worker on the next line, so this pointer serves only until the system
    // is removed.
    NotingSystem* noted = system.get();
    worker.AddSystem(std::move(system));
    worker.AddProbeSet(std::make_unique<Enlighten::BaseProbeSet>(ToGeoGuid(kCommandProbeSet)));

    for (int level = 1; level <= 50; ++level)
        IssueSetParameterCommand(worker, kCommandSystem, &NotingSystem::SetLevel, level);
    // Not held: nothing happens.
    IssueSetParameterCommand(worker, kUnheldSystem, &NotingSystem::SetLevel, 99);
    worker.Flush();
    // Exactly 50: the 99 sent to the unheld GUID must not land here.
    ASSERT_EQ(noted->levels.size(), 50u);
    for (int level = 1; level <= 50; ++level)
        EXPECT_EQ(noted->levels[size_t(level - 1)], level);
    // Checks both ways: the ids differ when the worker has its own thread and match when it has
    // none.
    EXPECT_EQ(noted->thread != std::this_thread::get_id(), GetParam().ownThread);

    // The environment marks the system changed once; the same one again changes nothing.
    IssueSetParameterCommand<Enlighten::BaseSystem, Geo::GeoGuid>(worker, kCommandSystem, &Enlighten::BaseSystem::SetEnvironmentGuid,
                                                                  ToGeoGuid(kEnvironment));
    worker.Flush();
    EXPECT_EQ(noted->GetChangeFlags(), uint32_t(Enlighten::kSystemEnvironmentChanged));
    // Cleared so that a flag raised by the repeated environment would show.
    noted->ClearChangeFlags();
    IssueSetParameterCommand<Enlighten::BaseSystem, Geo::GeoGuid>(worker, kCommandSystem, &Enlighten::BaseSystem::SetEnvironmentGuid,
                                                                  ToGeoGuid(kEnvironment));
    IssueSetParameterCommand<Enlighten::BaseProbeSet, Geo::GeoGuid>(worker, kCommandProbeSet, &Enlighten::BaseProbeSet::SetEnvironmentGuid,
                                                                    ToGeoGuid(kEnvironment));
    worker.Flush();
    EXPECT_EQ(noted->GetChangeFlags(), 0u);
    EXPECT_TRUE(worker.Find<Enlighten::BaseProbeSet>(ToGeoGuid(kCommandProbeSet))->GetEnvironmentGuid() == ToGeoGuid(kEnvironment));
    worker.RemoveSystem(ToGeoGuid(kCommandSystem));
    EXPECT_EQ(worker.Find<Enlighten::BaseSystem>(ToGeoGuid(kCommandSystem)), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Workers, GICommandThreads, testing::Values(WorkerCase{"OwnThread", true}, WorkerCase{"CallersThread", false}),
                         [](const testing::TestParamInfo<WorkerCase>& info) { return std::string(info.param.name); });
