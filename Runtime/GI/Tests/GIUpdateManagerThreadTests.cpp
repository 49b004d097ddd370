/*
 * Runs the solver's update manager with worker threads and without, and compares its output byte
 * for byte with a plain loop that solves each system in turn. TwoSystems holds the scenes and
 * lights that both ways share, and UpdateThrough registers them with a manager, runs one update
 * and publishes the results into buffers owned by Outputs. The threaded manager is then updated
 * again and asked for a copy of its input lighting, and the log shows how often threads were set
 * up.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "Platform/GIKit/GeoMemory.h"
#include "Platform/GIKit/UpdateManager.h"
#include "Runtime/GI/GICommands.h"
#include "Runtime/GI/HLRTThreadGroup.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Tools/ContentBuilder/GIScenePrecompute.h"

namespace
{
// Two systems: a room of four quads with its probes, and two quads facing each other.
struct TwoSystems
{
    TwoSystems()
    {
        GISceneDescription room = MakeGISceneRoom({0.6f, 0.5f, 0.7f, 0.4f}, 0.3f, 3);
        room.probes = {Vector3f(1, 1, 1), Vector3f(0.5f, 1.5f, 0.5f)};
        GISceneDescription pair;
        pair.quads = {MakeGreyGISceneQuad({5, 0, 0}, {0, 0, 1}, {1, 0, 0}, 0.8f), MakeGreyGISceneQuad({5, 1, 0}, {1, 0, 0}, {0, 0, 1}, 0.8f)};
        scenes = {PrecomputeGIScene(room), PrecomputeGIScene(pair)};
        Enlighten::InputLight lamp;
        lamp.type = Enlighten::kInputLightPoint;
        lamp.position[0] = lamp.position[1] = lamp.position[2] = 1.0f;
        lamp.range = 8.0f;
        // Three different channel values, so that swapped colour channels would change the result.
        lamp.colour[0] = 1.0f;
        lamp.colour[1] = 0.8f;
        lamp.colour[2] = 0.6f;
        Enlighten::InputLight sun;
        sun.type = Enlighten::kInputLightDirectional;
        sun.direction[1] = -1.0f;
        sun.direction[2] = 0.0f;
        sun.colour[0] = sun.colour[1] = sun.colour[2] = 0.5f;
        lights = {lamp, sun};
    }
    std::vector<GIScenePrecompute> scenes;
    std::vector<Enlighten::InputLight> lights;
};

struct Outputs
{
    std::vector<std::vector<uint8_t>> images;
    std::vector<float> probes;
};

// One update of both systems through a manager, its images and the room's probe records.
Outputs UpdateThrough(Enlighten::MultithreadCpuUpdateManager& manager, const TwoSystems& scene)
{
    Outputs out;
    // Two probes of 12 floats. The expected records start at 0 and these at -1, so a float the
    // manager leaves unwritten does not pass as equal.
    out.probes.assign(24, -1.0f);
    for (size_t s = 0; s < scene.scenes.size(); ++s)
    {
        const Enlighten::SolveSystem& data = scene.scenes[s].system;
        out.images.emplace_back(size_t(data.outputWidth) * 4 * size_t(data.outputHeight), 0);
    }
    for (size_t s = 0; s < scene.scenes.size(); ++s)
    {
        const Enlighten::SolveSystem& data = scene.scenes[s].system;
        // The manager gets a bare pointer into out, so the images must not be resized from here
        // on, and the returned Outputs must outlive later updates. The closing 3 is the same value
        // the serial solve is given; the two have to change together.
        manager.AddSystem(Geo::GeoGuid{1, s + 1}, data, out.images[s].data(), data.outputWidth * 4, 3);
    }
    auto probes = std::make_unique<Enlighten::RadiosityProbeSet>(Geo::GeoGuid{9, 9});
    // Ties the probes to the room, which the loop above registered as {1, 1}; the facing pair is
    // {1, 2}.
    probes->system = Geo::GeoGuid{1, 1};
    probes->probeCount = scene.scenes[0].probeCount;
    probes->weights = scene.scenes[0].probeWeights;
    probes->records = out.probes.data();
    manager.AddProbeSet(std::move(probes));
    // Queued ahead of Update so that the worker has the lights before it solves.
    manager.GetWorker().EnqueueCommand(Enlighten::WorkerFunctionParameterCommand<std::vector<Enlighten::InputLight>, Enlighten::UpdateWorker>(
        &Enlighten::UpdateWorker::SetLights, scene.lights));
    manager.Update();
    // Flush waits for the worker, and only then does PublishOutputs hand over the staged results;
    // read earlier, the buffers could still hold their initial values.
    manager.Flush();
    EXPECT_EQ(manager.PublishOutputs(), 3) << "both systems and the probe set publish what the update staged";
    return out;
}
} // namespace

// The manager's threaded update, on its own worker thread over three "EnlightenWorker" threads,
// writes what one thread solving each system in turn writes.
TEST(GIUpdateManagerThreads, AThreadedUpdateWritesWhatASerialSolveWrites)
{
    const TwoSystems scene;
    Outputs expected;
    expected.probes.assign(24, 0.0f);
    for (const GIScenePrecompute& precompute : scene.scenes)
    {
        const Enlighten::SolveResult result =
            Enlighten::SolveRadiosity(precompute.system, scene.lights.data(), int(scene.lights.size()), Enlighten::EnvironmentInput(), 3);
        std::vector<uint8_t> image(size_t(precompute.system.outputWidth) * 4 * size_t(precompute.system.outputHeight));
        Enlighten::WriteSystemOutput(precompute.system, result, image.data(), precompute.system.outputWidth * 4);
        expected.images.push_back(image);
        // The size is 1 only just after the first scene, the room, which is the one whose probes
        // UpdateThrough registers.
        if (expected.images.size() == 1)
            Enlighten::WriteProbeOutput(precompute.probeWeights, precompute.probeCount, result, expected.probes.data());
    }

    // Starts before the thread group is created, so the set-up message is caught. The inner block
    // ends the threaded manager's life before the log is read.
    LogCapture log;
    {
        Enlighten::UpdateManagerProperties threaded;
        threaded.threadGroup = HLRTThreadGroup::Create(3);
        threaded.ownWorkerThread = true;
        Enlighten::MultithreadCpuUpdateManager manager(threaded);
        const Outputs got = UpdateThrough(manager, scene);
        EXPECT_EQ(manager.GetUpdateCount(), 1u);
        // Exact equality, floats included: how the work is split over the threads must not change
        // the order in which a point's light is summed.
        EXPECT_EQ(got.images, expected.images);
        EXPECT_EQ(got.probes, expected.probes);
        // A second update starts no new threads.
        manager.Update();
        manager.Flush();
        EXPECT_EQ(manager.GetUpdateCount(), 2u);

        // The room's input lighting, copied by the worker after its update, lights the debug points
        // of its input workspace.
        float* inputLighting = nullptr;
        manager.GetWorker().EnqueueCommand(
            Enlighten::WorkerFunctionParameterCommand<Enlighten::CopyInputLightingBufferInfo, Enlighten::UpdateWorker>(
                &Enlighten::UpdateWorker::CopyInputLightingBuffer, Enlighten::CopyInputLightingBufferInfo{Geo::GeoGuid{1, 1}, &inputLighting}));
        manager.Flush();
        ASSERT_NE(inputLighting, nullptr);
        const Enlighten::SolveResult room = Enlighten::SolveRadiosity(scene.scenes[0].system, scene.lights.data(), int(scene.lights.size()),
                                                                     Enlighten::EnvironmentInput(), 3);
        Enlighten::InputWorkspace* workspace = Enlighten::NewPrecomputedObject<Enlighten::InputWorkspace>();
        const std::vector<Enlighten::InputPoint>& points = scene.scenes[0].system.points;
        // The first block is the bare array of points and its length is in bytes, from which the
        // point count is derived.
        workspace->blocks[0].length = int32_t(points.size() * sizeof(Enlighten::InputPoint));
        workspace->blocks[0].data = Geo::AlignedMalloc(size_t(workspace->blocks[0].length), 16);
        std::memcpy(workspace->blocks[0].data, points.data(), size_t(workspace->blocks[0].length));
        ASSERT_EQ(Enlighten::GetNumberOfPointsInInputWorkspace(*workspace), int32_t(points.size()));
        for (int32_t i = 0; i < int32_t(points.size()); ++i)
        {
            Enlighten::InputWorkspaceDebugPoint point;
            ASSERT_TRUE(Enlighten::GetInputWorkspaceLitDebugPoint(*workspace, point, i, inputLighting));
            EXPECT_EQ(point.position[1], points[size_t(i)].position[1]);
            // The lighting holds three floats per point, so point 2 has its red at index 6.
            EXPECT_EQ(point.litColour[0], room.input[size_t(i) * 3]);
        }
        Enlighten::InputWorkspaceDebugPoint none;
        // Valid indices end at the count minus one; the count itself is refused.
        EXPECT_FALSE(Enlighten::GetInputWorkspaceDebugPoint(*workspace, none, int32_t(points.size())));
        Enlighten::ReleasePrecomputedObject(workspace);
        Geo::AlignedFree(inputLighting);
    }
    // Each search resumes one character past the last match, so a message is counted once. Two
    // updates have run by now, and a second set-up would make this 2.
    size_t setups = 0;
    for (size_t at = log.Console().find("Setting up 3 worker threads for Enlighten.\n"); at != std::string::npos;
         at = log.Console().find("Setting up 3 worker threads", at + 1))
        ++setups;
    EXPECT_EQ(setups, 1u);

    // Without a worker thread or a group, the update runs at once on the caller's thread.
    Enlighten::MultithreadCpuUpdateManager serial{Enlighten::UpdateManagerProperties()};
    const Outputs direct = UpdateThrough(serial, scene);
    EXPECT_EQ(direct.images, expected.images);
}
