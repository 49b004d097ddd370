/*
 * Drives the update manager as an engine would: add a system, queue changes, update, publish, then
 * compare the bytes with a direct call to the solver. Most tests use the default properties and
 * look at the worker straight after queueing, so they rely on commands having been carried out by
 * then. The threaded test instead holds the worker inside a command to observe the manager while
 * work is pending. A last test checks the falloff table's positions against its sample distances.
 */
#include <gtest/gtest.h>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <vector>
#include "Platform/GIKit/GeoMemory.h"
#include "Platform/GIKit/UpdateManager.h"

namespace
{
using namespace Enlighten;

// The normal is stored as given, so ny must be 1 or -1 to keep it at unit length.
InputPoint FacingPoint(float x, float y, float ny, float albedo)
{
    return InputPoint{{x, y, 0}, {0, ny, 0}, {albedo, albedo, albedo}, {0, 0, 0}};
}

// Two points facing each other, one output texel each; light from above reaches the lower one.
SolveSystem FacingPair()
{
    // The upper point faces down and gets nothing from the sun directly. With one bounce the lower
    // point sends out 0.5, of which 0.4 arrives above, so the second texel holds 0.2 and the first
    // stays at zero.
    SolveSystem system;
    system.points = {FacingPoint(0, 0, 1, 0.5f), FacingPoint(0, 1, -1, 0.5f)};
    system.transfers = {{0, 1, 0.4f}, {1, 0, 0.4f}};
    system.texelWeights = {{0, 0, 1.0f}, {1, 1, 1.0f}};
    system.outputWidth = 2;
    system.outputHeight = 1;
    return system;
}

InputLight Sun()
{
    InputLight sun;
    sun.type = kInputLightDirectional;
    sun.direction[0] = 0;
    sun.direction[1] = -1;
    sun.direction[2] = 0;
    sun.colour[0] = sun.colour[1] = sun.colour[2] = 1.0f;
    return sun;
}

// Holds the worker's thread inside a command until released.
struct WorkerGate
{
    // The lock guards both flags, and one condition variable carries both signals: the worker's
    // arrival and the test's release. Each side waits on its own flag, so a wake-up meant for the
    // other does no harm.
    std::mutex lock;
    std::condition_variable changed;
    bool entered = false;
    bool open = false;
    void Block(BaseWorker&)
    {
        std::unique_lock<std::mutex> hold(lock);
        entered = true;
        changed.notify_all();
        // Waiting gives up the lock, which lets the test see entered and later set open.
        changed.wait(hold, [&] { return open; });
    }
};

class GateCommand final : public Command
{
public:
    // Only the pointer is kept, and Clone copies it, so the queued copy blocks on the test's own
    // gate. The gate has to live until that copy has finished.
    explicit GateCommand(WorkerGate& gate) : m_Gate(&gate) {}
    void Execute(BaseWorker& worker) const override { m_Gate->Block(worker); }
    std::unique_ptr<Command> Clone() const override { return std::make_unique<GateCommand>(*this); }

private:
    WorkerGate* m_Gate;
};
} // namespace

TEST(GIKitUpdateManager, OutputReachesItsMemoryOnlyWhenPublished)
{
    MultithreadCpuUpdateManager manager(UpdateManagerProperties{});
    // The filler differs from what a solve would write, so a write made too early would show.
    std::vector<uint8_t> output(8, 0xAB);
    ASSERT_NE(manager.AddSystem(Geo::GeoGuid{1, 1}, FacingPair(), output.data(), 8, 1), nullptr);
    manager.EnqueueUpdateLight(Geo::GeoGuid{7, 7}, Sun());
    manager.Update();
    EXPECT_EQ(output, std::vector<uint8_t>(8, 0xAB)) << "the solve stays staged";
    EXPECT_EQ(manager.PublishOutputs(), 1);
    // The expected bytes come from the same inputs and the same solver functions, which is why
    // they can be compared exactly.
    const InputLight sun = Sun();
    const SolveResult result = SolveRadiosity(FacingPair(), &sun, 1, EnvironmentInput(), 1);
    std::vector<uint8_t> expected(8);
    WriteSystemOutput(FacingPair(), result, expected.data(), 8);
    EXPECT_EQ(output, expected);
    // Publishing takes the staged result away, so there is nothing to copy until another solve
    // stages one.
    EXPECT_EQ(manager.PublishOutputs(), 0) << "published once";
    RadiositySystem* duplicate = manager.AllocateSystem(Geo::GeoGuid{1, 1});
    EXPECT_FALSE(manager.AddSystem(duplicate)) << "a GUID held already is refused";
    // A refused system still belongs to the caller, who has to release it.
    MultithreadCpuUpdateManager::ReleaseSystem(duplicate);
}

TEST(GIKitUpdateManager, LightsAreKeptByGuid)
{
    MultithreadCpuUpdateManager manager(UpdateManagerProperties{});
    InputLight dim = Sun();
    dim.colour[0] = 0.25f;
    manager.EnqueueUpdateLight(Geo::GeoGuid{1, 0}, Sun());
    manager.EnqueueUpdateLight(Geo::GeoGuid{2, 0}, Sun());
    manager.EnqueueUpdateLight(Geo::GeoGuid{1, 0}, dim);
    ASSERT_EQ(manager.GetWorker().GetLights().size(), 2u);
    // Reading index 0 relies on the lights being listed in the order of their GUIDs, not in the
    // order of their updates.
    EXPECT_EQ(manager.GetWorker().GetLights()[0].colour[0], 0.25f) << "the same GUID replaces its light";
    manager.EnqueueRemoveLight(Geo::GeoGuid{2, 0});
    // Removing a GUID that holds no light is allowed and changes nothing.
    manager.EnqueueRemoveLight(Geo::GeoGuid{9, 0});
    EXPECT_EQ(manager.GetWorker().GetLights().size(), 1u);
}

TEST(GIKitUpdateManager, RemainingUpdateCountersRestSystems)
{
    MultithreadCpuUpdateManager manager(UpdateManagerProperties{});
    std::vector<uint8_t> output(8, 0);
    manager.AddSystem(Geo::GeoGuid{1, 1}, FacingPair(), output.data(), 8, 1);
    manager.EnqueueSetAllRemainingUpdateCounters(0);
    manager.Update();
    EXPECT_EQ(manager.PublishOutputs(), 0) << "a system with no updates left is not solved";
    manager.EnqueueSetAllRemainingUpdateCounters(1);
    manager.Update();
    // The first of these two updates uses up the single solve allowed, so the second leaves the
    // system alone.
    manager.Update();
    EXPECT_EQ(manager.PublishOutputs(), 1);
    // Only counters above zero are counted down, so a negative one stays as it is and the system
    // is solved in each update, even when nothing has changed.
    manager.EnqueueSetAllRemainingUpdateCounters(-1);
    for (int i = 0; i < 3; ++i)
    {
        manager.Update();
        EXPECT_EQ(manager.PublishOutputs(), 1) << "without limit";
    }
}

TEST(GIKitUpdateManager, AlbedoImagesReplaceThePointsColours)
{
    MultithreadCpuUpdateManager manager(UpdateManagerProperties{});
    std::vector<uint8_t> output(8, 0);
    RadiositySystem* system = manager.AddSystem(Geo::GeoGuid{1, 1}, FacingPair(), output.data(), 8, 1);
    // The size has to be set before the images are queued, because it decides how many bytes are
    // copied: 2 × 1 × 4 = 8.
    system->albedoWidth = 2;
    system->albedoHeight = 1;
    const uint8_t albedo[8] = {255, 0, 0, 255, 0, 255, 0, 255};
    const uint8_t emissive[8] = {0, 0, 0, 255, 0, 0, 51, 255};
    SystemAlbedoData data;
    data.albedo = albedo;
    data.emissive = emissive;
    manager.EnqueueSetAlbedoData(Geo::GeoGuid{1, 1}, data);
    EXPECT_EQ(system->data.points[0].albedo[0], 1.0f);
    EXPECT_EQ(system->data.points[0].albedo[1], 0.0f);
    EXPECT_EQ(system->data.points[1].albedo[1], 1.0f);
    // The second point's texel has 51 in blue, and 51 / 255 = 0.2.
    EXPECT_FLOAT_EQ(system->data.points[1].emission[2], 0.2f);
    // The flag is still set because no update has run since; a solve clears it.
    EXPECT_NE(system->GetChangeFlags() & kSystemAlbedoChanged, 0u);
}

TEST(GIKitUpdateManager, WorkerPropertiesScaleTheOutput)
{
    MultithreadCpuUpdateManager manager(UpdateManagerProperties{});
    std::vector<uint8_t> output(8, 0);
    manager.AddSystem(Geo::GeoGuid{1, 1}, FacingPair(), output.data(), 8, 1);
    manager.EnqueueUpdateLight(Geo::GeoGuid{7, 7}, Sun());
    UpdateManagerWorkerProperties properties;
    properties.bounceScale = 0.5f;
    properties.indirectOutputScale = 2.0f;
    manager.EnqueueSetWorkerProperties(properties);
    manager.Update();
    manager.PublishOutputs();
    SolveResult result = SolveRadiosity(FacingPair(), &manager.GetWorker().GetLights()[0], 1, EnvironmentInput(), 1, 0.5f);
    // The output scale acts on the arriving light after the solve, while the bounce scale acts
    // inside it, so the two are applied in different places here as well.
    for (float& value : result.indirect)
        value *= 2.0f;
    std::vector<uint8_t> expected(8);
    WriteSystemOutput(FacingPair(), result, expected.data(), 8);
    EXPECT_EQ(output, expected);
}

TEST(GIKitUpdateManagerThreads, TheManagerIsBusyWhileAnUpdateIsPending)
{
    UpdateManagerProperties threaded;
    threaded.ownWorkerThread = true;
    MultithreadCpuUpdateManager manager(threaded);
    EXPECT_FALSE(manager.IsBusy());
    WorkerGate gate;
    manager.GetWorker().EnqueueCommand(GateCommand(gate));
    {
        // Waits until the worker is really inside the gate, so that the update queued next cannot
        // start before the check below.
        std::unique_lock<std::mutex> hold(gate.lock);
        gate.changed.wait(hold, [&] { return gate.entered; });
    }
    manager.Update();
    EXPECT_TRUE(manager.IsBusy()) << "one update queued and not finished";
    {
        std::lock_guard<std::mutex> hold(gate.lock);
        gate.open = true;
    }
    gate.changed.notify_all();
    // Flush must come after the gate opens, or it would wait for ever. It also makes sure the
    // worker has left the gate, which is destroyed before the manager.
    manager.Flush();
    EXPECT_FALSE(manager.IsBusy());
    EXPECT_EQ(manager.GetUpdateCount(), 1u);
}

TEST(GIKitLightFalloff, TablePositionsCrowdNearTheLight)
{
    EXPECT_FLOAT_EQ(LightFalloffTablePosition(0.0f), 15.0f);
    EXPECT_FLOAT_EQ(LightFalloffTablePosition(1.0f), 1.0f);
    // Entry 0 is left out because its distance would need a division by zero. Entry 8, for
    // example, lies at 0.25, and 15 / (1 + 14 × 0.0625) gives 8 again.
    for (int i = 1; i < kLightFalloffTableSize; ++i)
        EXPECT_NEAR(LightFalloffTablePosition(LightFalloffSampleDistance(i)), float(i), 1e-4f) << i;
}
