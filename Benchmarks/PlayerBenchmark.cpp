// The player: the real OrlenPlayer (composition root, player loop, scripts) on the sample data
// written with 1,000 cubes, run uncapped with "-timings", against a plain GLES program drawing the
// same cubes (Benchmarks/Peers/RawGLESCubesMain.cpp). Each iteration is one run of the program:
// "PlayerFrame" is its median frame, "PlayerFirstFrame" the time from starting it to the end of its
// first frame; both report the program's peak resident memory as "peak_MiB". "ArSceneFrame" is the
// median frame of the sample AR app's AR scene (the kit tracking its camera feed, the content, the
// sound and the UI), held against the 33.3 ms a frame has at 30 frames a second, and
// "ArSceneMainThread" the main thread's own processor time in it, held against 10 ms.
// "SampleFrameMainThread" is the main thread's own processor time in a frame of the sample scene
// (median) with the device behind a threaded client, against the same with the device created
// directly: what the worker thread takes off the main thread. "DeepHierarchyLoadAndQuit" and
// "WideHierarchyLoadAndQuit" are the time from starting the player on the AR scene to its exit
// after 3 frames, with a chain of 100,000 transforms below the scene's content or 200,000 children
// of it, against the same for the intact scene: a floor, as the intact scene is less work.
// "LoadAndQuitScaling/<shape>" times the same through the player for stored shapes of the app
// at two sizes, n and 2n, each against the intact scene run as often: a chain of rect transforms
// below the AR scene's canvas, nested canvases and a chain of canvas renderers below the menu's
// canvas, a prewarmed chain of sub-emitters (n and n + 1 systems: each naming the next in all six
// slots) and several AR cameras (over 40 frames: theirs is a cost a frame); the reporter's scaling
// table shows how each ratio grows a doubling. "LoadAndQuitSweep/<shape>" does the same for every
// shape the sample-data program writes by name (PlayerSweepShapes.h), on the menu or the AR scene
// as the shape's place is, each side's peak resident memory beside its time.
#include "Benchmarks/Common/RatioReporter.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>
#include "Benchmarks/Common/ProgramRunner.h"
#include "Benchmarks/PlayerSweepShapes.h"
#include "Samples/SampleApp/SampleApp.h"
#include "Runtime/Testing/Platform/TemporaryFolder.h"

namespace
{
constexpr int kCubes = 1000;
constexpr int kFrames = 100;
constexpr int kArFrames = 300;
constexpr double kFrameBudgetSeconds = 1.0 / 30.0;
constexpr double kArMainThreadBudgetSeconds = 0.010;
constexpr int kHierarchyChainDepth = 100000;
constexpr int kHierarchyChildCount = 200000;
constexpr int kHierarchyFrames = 3;

struct ProgramRun
{
    bool succeeded = false;
    double startedAt = 0.0;     // monotonic seconds, just before the program was started
    double endedAt = 0.0;       // monotonic seconds, just after it exited with status 0
    double firstFrameAt = 0.0;  // monotonic seconds, from its "Timings:" line
    double medianFrame = 0.0;   // seconds
    double mainThreadFrame = 0.0; // seconds of the main thread's processor time, median
    double peakMebibytes = 0.0; // resident
};

// Runs the program with its output into a file and reads its "Timings:" line back.
ProgramRun RunProgram(const std::vector<std::string>& arguments, const std::string& outputPath)
{
    ProgramRun run;
    const ProgramEnd end = RunProgramToFile(arguments, outputPath);
    run.startedAt = end.startedAt;
    if (!end.succeeded)
        return run;
    run.endedAt = end.endedAt;
    run.peakMebibytes = end.peakMebibytes;

    FILE* output = std::fopen(outputPath.c_str(), "r");
    if (output == nullptr)
        return run;
    char line[4096];
    int frames = 0;
    double medianMilliseconds = 0.0;
    double mainThreadMilliseconds = 0.0;
    while (std::fgets(line, sizeof(line), output) != nullptr)
    {
        if (std::sscanf(line, "Timings: first frame at %lf s on the monotonic clock, median frame %lf ms over %d frames", &run.firstFrameAt,
                        &medianMilliseconds, &frames) == 3)
            run.succeeded = frames > 0;
        std::sscanf(line, "Timings: main thread %lf ms a frame (median)", &mainThreadMilliseconds);
    }
    std::fclose(output);
    run.medianFrame = medianMilliseconds / 1000.0;
    run.mainThreadFrame = mainThreadMilliseconds / 1000.0;
    return run;
}

struct PlayerBenchmarkData
{
    TemporaryFolder temporary{"player-bench"};
    std::filesystem::path folder = temporary.Path();
    std::string bundle;       // the sample data with 1,000 cubes
    std::string sampleBundle; // the sample data as it is
    bool ready = false;

    PlayerBenchmarkData()
    {
        bundle = (folder / "Cubes").string();
        sampleBundle = (folder / "Sample").string();
        ready = RunToEnd({ORLEN_SAMPLE_DATA_PATH, bundle, "-cubes", std::to_string(kCubes), "-assembly", ORLEN_ENGINE_ASSEMBLY_PATH}) &&
                RunToEnd({ORLEN_SAMPLE_DATA_PATH, sampleBundle, "-assembly", ORLEN_ENGINE_ASSEMBLY_PATH});
    }

    ProgramRun RunPlayer() const
    {
        return RunProgram({ORLEN_PLAYER_PATH, "-bundle", bundle, "-frames", std::to_string(kFrames), "-timings"},
                          (folder / "Player.log").string());
    }
    // The AR scene from the second frame on, its feed's frames one a frame.
    ProgramRun RunArScene() const
    {
        return RunProgram({ORLEN_PLAYER_PATH, "-bundle", ORLEN_SAMPLE_APP_PATH, "-level", "1", "-frames", std::to_string(kArFrames), "-timings"},
                          (folder / "ArScene.log").string());
    }
    // The sample scene, its device created directly or behind a threaded client.
    ProgramRun RunSampleScene(bool threadedClient) const
    {
        std::vector<std::string> arguments = {ORLEN_PLAYER_PATH, "-bundle", sampleBundle, "-frames", std::to_string(kFrames), "-timings"};
        if (threadedClient)
            arguments.insert(arguments.end(), {"-gfxclient", "threaded"});
        return RunProgram(arguments, (folder / (threadedClient ? "SampleThreaded.log" : "SampleDirect.log")).string());
    }
    ProgramRun RunPeer() const
    {
        return RunProgram({ORLEN_RAW_GLES_CUBES_PATH, ORLEN_SAMPLE_SHADER_PATH, std::to_string(kCubes), std::to_string(kFrames)},
                          (folder / "Peer.log").string());
    }
};

PlayerBenchmarkData& GetPlayerBenchmarkData()
{
    static PlayerBenchmarkData data;
    return data;
}

// Copies of the sample AR app whose AR scene holds a deep chain or a wide hierarchy below its
// content, written from the app's own assemblies when first asked for.
struct HierarchyBundles
{
    std::string deep;
    std::string wide;
    bool ready = false;

    HierarchyBundles()
    {
        const std::filesystem::path& folder = GetPlayerBenchmarkData().folder;
        deep = (folder / "DeepHierarchy").string();
        wide = (folder / "WideHierarchy").string();
        const std::string managed = std::string(ORLEN_SAMPLE_APP_PATH) + "/Data/Managed/";
        const auto write = [&managed](const std::string& bundle, const char* option, int count) {
            std::vector<std::string> arguments = {ORLEN_SAMPLE_DATA_PATH, bundle, "-app", option, std::to_string(count)};
            for (const char* assembly : SampleApp::kAppAssemblies)
                arguments.insert(arguments.end(), {"-assembly", managed + assembly});
            return RunToEnd(arguments);
        };
        ready = write(deep, "-contentchain", kHierarchyChainDepth) && write(wide, "-contentchildren", kHierarchyChildCount);
    }

    // Seconds from starting the player on the AR scene to its exit after a few frames; negative
    // when it failed.
    static double LoadAndQuit(const std::string& bundle, const char* log)
    {
        // Too few frames for the "Timings:" line's frame statistics: an exit with status 0 is the run's success.
        const ProgramRun run = RunProgram({ORLEN_PLAYER_PATH, "-bundle", bundle, "-level", "1", "-frames", std::to_string(kHierarchyFrames)},
                                          (GetPlayerBenchmarkData().folder / log).string());
        return run.endedAt > 0.0 ? run.endedAt - run.startedAt : -1.0;
    }
};

HierarchyBundles& GetHierarchyBundles()
{
    static HierarchyBundles bundles;
    return bundles;
}

// The load and quit of the AR scene with the deep or the wide hierarchy, or (intact) without it.
void MeasureHierarchyLoadAndQuit(benchmark::State& state, bool deep, bool intact)
{
    HierarchyBundles& bundles = GetHierarchyBundles();
    if (!bundles.ready)
    {
        state.SkipWithError("the sample app with a deep or wide hierarchy could not be written");
        return;
    }
    for (auto _ : state)
    {
        const double seconds = intact ? HierarchyBundles::LoadAndQuit(ORLEN_SAMPLE_APP_PATH, "IntactScene.log")
                                      : HierarchyBundles::LoadAndQuit(deep ? bundles.deep : bundles.wide, deep ? "DeepHierarchy.log" : "WideHierarchy.log");
        if (seconds < 0.0)
        {
            state.SkipWithError("the player did not finish the AR scene (see IntactScene.log, DeepHierarchy.log, WideHierarchy.log)");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

// A stored shape of the sample app, written by the sample-data program's option at two sizes.
struct ScalingShape
{
    const char* name;
    const char* option;
    int sizes[2];
    int frames;
};

constexpr ScalingShape kScalingShapes[] = {
    {"RectChain", "-rectchain", {10000, 20000}, kHierarchyFrames},
    {"NestedCanvases", "-canvaschain", {1000, 2000}, kHierarchyFrames},
    {"CanvasRendererChain", "-rendererchain", {12000, 24000}, kHierarchyFrames},
    // The cost grows sixfold a system where each system's chain is walked anew: n and 2n would
    // take hours.
    {"SubEmitterChain", "-subemitterchain", {10, 11}, kHierarchyFrames},
    // Each camera tracks the feed a frame where each behaviour advances it: a cost a frame, over
    // enough frames to weigh (20 cameras then use most of the feed's 870 frames).
    {"ArCameras", "-arcameras", {10, 20}, 40},
};

// The app written with each shape at each size, when first asked for.
class ScalingBundles
{
public:
    // The bundle's folder; empty when it could not be written.
    std::string Get(const ScalingShape& shape, int size)
    {
        return Get(std::string(shape.name) + "-" + std::to_string(size), {shape.option, std::to_string(size)});
    }
    // The same for a bundle named so, written with these options after "-app"; the folders of
    // several asked for at once are written side by side.
    std::string Get(const std::string& name, const std::vector<std::string>& options)
    {
        return GetAll({{name, options}}).front();
    }
    std::vector<std::string> GetAll(const std::vector<std::pair<std::string, std::vector<std::string>>>& bundles)
    {
        std::vector<std::pair<std::string, pid_t>> writers;
        std::vector<std::string> folders;
        for (const auto& [name, options] : bundles)
        {
            const std::string bundle = (Folder() / name).string();
            folders.push_back(bundle);
            if (m_Written.find(bundle) != m_Written.end())
                continue;
            const std::string managed = std::string(ORLEN_SAMPLE_APP_PATH) + "/Data/Managed/";
            // The intact app's feed copied: rendering it again is most of a write.
            std::vector<std::string> arguments = {ORLEN_SAMPLE_DATA_PATH, bundle, "-app", "-feedfrom", ORLEN_SAMPLE_APP_PATH};
            arguments.insert(arguments.end(), options.begin(), options.end());
            for (const char* assembly : SampleApp::kAppAssemblies)
                arguments.insert(arguments.end(), {"-assembly", managed + assembly});
            writers.emplace_back(bundle, StartProgram(arguments));
            m_Written[bundle] = false;
        }
        for (const auto& [bundle, child] : writers)
            m_Written[bundle] = WaitForProgram(child);
        for (std::string& folder : folders)
            if (!m_Written[folder])
                folder.clear();
        return folders;
    }
    // The bundles' folders go (the sweep's are many): asked for again, they are written anew.
    void Forget(const std::vector<std::string>& folders)
    {
        for (const std::string& folder : folders)
        {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
            m_Written.erase(folder);
        }
    }
    std::filesystem::path Folder() const { return std::filesystem::path(m_Temporary.Path()); }

private:
    TemporaryFolder m_Temporary{"player-scaling-bench"};
    std::map<std::string, bool> m_Written;
};

ScalingBundles& GetScalingBundles()
{
    static ScalingBundles bundles;
    return bundles;
}

// The load, the shape's frames and the quit of the AR scene with the shape at the size given as
// the benchmark's argument, or of the intact scene over as many frames.
void MeasureScalingShape(benchmark::State& state, const ScalingShape& shape, bool intact)
{
    ScalingBundles& bundles = GetScalingBundles();
    const int size = int(state.range(0));
    const std::string bundle = intact ? std::string(ORLEN_SAMPLE_APP_PATH) : bundles.Get(shape, size);
    if (bundle.empty())
    {
        state.SkipWithError("the sample app with the shape could not be written");
        return;
    }
    const std::string log = (bundles.Folder() / (std::string(shape.name) + (intact ? "-intact" : "") + ".log")).string();
    for (auto _ : state)
    {
        const ProgramRun run = RunProgram({ORLEN_PLAYER_PATH, "-bundle", bundle, "-level", "1", "-frames", std::to_string(shape.frames)}, log);
        if (run.endedAt <= 0.0)
        {
            state.SkipWithError(("the player did not finish the AR scene (see " + log + ")").c_str());
            return;
        }
        state.SetIterationTime(run.endedAt - run.startedAt);
        state.counters["peak_MiB"] = run.peakMebibytes;
    }
}

// Says which shapes the sample-data program writes that the sweep has no row for (a class added
// since the table was made), once a run.
void NoteShapesWithoutRows(const std::filesystem::path& folder)
{
    static bool s_Noted = false;
    if (s_Noted)
        return;
    s_Noted = true;
    const std::string listed = (folder / "Shapes.txt").string();
    if (RunProgram({ORLEN_SAMPLE_DATA_PATH, "--shapes"}, listed).endedAt <= 0.0)
        return;
    FILE* names = std::fopen(listed.c_str(), "r");
    if (names == nullptr)
        return;
    char line[512];
    while (std::fgets(line, sizeof(line), names) != nullptr)
    {
        std::string name(line);
        name.erase(name.find_last_not_of("\r\n") + 1);
        if (name.empty() || name[0] == '#')
            continue;
        if (std::none_of(std::begin(kSweepShapes), std::end(kSweepShapes), [&name](const SweepShape& shape) { return name == shape.name; }))
            std::fprintf(stderr, "LoadAndQuitSweep: no row for the shape %s (Benchmarks/PlayerSweepShapes.h)\n", name.c_str());
    }
    std::fclose(names);
}

// A sweep row's name in its figures: the shape's, with the frames when the row plays its own count.
std::string SweepRowName(const SweepShape& shape)
{
    return std::string(shape.name) + (shape.frames != kSweepFrames ? ", " + std::to_string(shape.frames) + " frames" : "");
}

// The sweep's row at the size given as the benchmark's argument: the app written with the shape
// (both of the row's sizes at once, when first asked for), its scene loaded, played for the row's
// frames and quit; or the intact app's same scene over as many frames.
void MeasureSweepShape(benchmark::State& state, const SweepShape& shape, bool intact)
{
    ScalingBundles& bundles = GetScalingBundles();
    NoteShapesWithoutRows(bundles.Folder());
    const int size = int(state.range(0));
    std::string bundle = ORLEN_SAMPLE_APP_PATH;
    std::vector<std::string> folders;
    if (!intact)
    {
        std::string folder = std::string("Sweep-") + shape.name;
        std::replace(folder.begin(), folder.end(), ':', '-');
        std::vector<std::pair<std::string, std::vector<std::string>>> sizes;
        for (int written : {shape.size, 2 * shape.size})
            sizes.push_back({folder + "-" + std::to_string(written), {"-shape", shape.name, std::to_string(written)}});
        folders = bundles.GetAll(sizes);
        bundle = folders[size == shape.size ? 0 : 1];
    }
    if (bundle.empty())
    {
        state.SkipWithError("the sample app with the shape could not be written");
        return;
    }
    const std::string log = (bundles.Folder() / (std::string(intact ? "Sweep-intact" : "Sweep-shape") + ".log")).string();
    std::vector<std::string> arguments = {ORLEN_PLAYER_PATH, "-bundle", bundle, "-frames", std::to_string(shape.frames)};
    if (!shape.menu)
        arguments.insert(arguments.end(), {"-level", "1"});
    for (auto _ : state)
    {
        const ProgramRun run = RunProgram(arguments, log);
        if (run.endedAt <= 0.0)
        {
            state.SkipWithError(("the player did not finish its frames (see " + log + ")").c_str());
            return;
        }
        state.SetIterationTime(run.endedAt - run.startedAt);
        state.counters["peak_MiB"] = run.peakMebibytes;
    }
    // The larger size runs last, each of its repetitions a call.
    static std::map<std::string, int> s_LargerRuns;
    if (!intact && size != shape.size && ++s_LargerRuns[SweepRowName(shape)] >= shape.repetitions)
    {
        bundles.Forget(folders);
        s_LargerRuns.erase(SweepRowName(shape));
    }
}

enum class Figure
{
    kMedianFrame,
    kFirstFrame,
};

void MeasureRun(benchmark::State& state, Figure figure, bool player)
{
    PlayerBenchmarkData& data = GetPlayerBenchmarkData();
    if (!data.ready)
    {
        state.SkipWithError("the sample data with 1,000 cubes could not be written");
        return;
    }
    for (auto _ : state)
    {
        const ProgramRun run = player ? data.RunPlayer() : data.RunPeer();
        if (!run.succeeded)
        {
            state.SkipWithError(player ? "the player did not finish its frames (see Player.log)" : "the GLES program failed (see Peer.log)");
            return;
        }
        state.SetIterationTime(figure == Figure::kMedianFrame ? run.medianFrame : run.firstFrameAt - run.startedAt);
        state.counters["peak_MiB"] = run.peakMebibytes;
    }
}

// The AR scene's median frame, or its main thread's processor time a frame (median); the "peer" of
// either is a budget: the frame's at 30 frames a second, the main thread's 10 ms.
void MeasureArScene(benchmark::State& state, bool scene, bool mainThread)
{
    for (auto _ : state)
    {
        if (!scene)
        {
            state.SetIterationTime(mainThread ? kArMainThreadBudgetSeconds : kFrameBudgetSeconds);
            continue;
        }
        const ProgramRun run = GetPlayerBenchmarkData().RunArScene();
        if (!run.succeeded || (mainThread && run.mainThreadFrame <= 0.0))
        {
            state.SkipWithError("the player did not finish the AR scene's frames (see ArScene.log)");
            return;
        }
        state.SetIterationTime(mainThread ? run.mainThreadFrame : run.medianFrame);
        state.counters["peak_MiB"] = run.peakMebibytes;
    }
}

void MeasureSampleMainThread(benchmark::State& state, bool threadedClient)
{
    PlayerBenchmarkData& data = GetPlayerBenchmarkData();
    if (!data.ready)
    {
        state.SkipWithError("the sample data could not be written");
        return;
    }
    for (auto _ : state)
    {
        const ProgramRun run = data.RunSampleScene(threadedClient);
        if (!run.succeeded || run.mainThreadFrame <= 0.0)
        {
            state.SkipWithError("the player did not finish the sample scene's frames (see SampleThreaded.log, SampleDirect.log)");
            return;
        }
        state.SetIterationTime(run.mainThreadFrame);
    }
}

const bool s_Registered = [] {
    const auto add = [](const char* name, Figure figure, bool player) {
        benchmark::RegisterBenchmark(name, [figure, player](benchmark::State& state) { MeasureRun(state, figure, player); })
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    };
    add("PlayerFrame/Orlen", Figure::kMedianFrame, true);
    add("PlayerFrame/Peer:RawGLES", Figure::kMedianFrame, false);
    add("PlayerFirstFrame/Orlen", Figure::kFirstFrame, true);
    add("PlayerFirstFrame/Peer:RawGLES", Figure::kFirstFrame, false);
    for (bool threaded : {true, false})
        benchmark::RegisterBenchmark(threaded ? "SampleFrameMainThread/Orlen" : "SampleFrameMainThread/Peer:DirectDevice",
                                     [threaded](benchmark::State& state) { MeasureSampleMainThread(state, threaded); })
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    for (bool mainThread : {false, true})
        for (bool scene : {true, false})
        {
            const char* name = mainThread ? (scene ? "ArSceneMainThread/Orlen" : "ArSceneMainThread/Budget:10 ms of the main thread a frame")
                                          : (scene ? "ArSceneFrame/Orlen" : "ArSceneFrame/Budget:33.3 ms frame at 30 fps");
            benchmark::RegisterBenchmark(name, [scene, mainThread](benchmark::State& state) { MeasureArScene(state, scene, mainThread); })
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    for (bool deep : {true, false})
        for (bool intact : {false, true})
        {
            const std::string figure = deep ? "DeepHierarchyLoadAndQuit/" : "WideHierarchyLoadAndQuit/";
            benchmark::RegisterBenchmark((figure + (intact ? "Floor:the intact AR scene" : "Orlen")).c_str(),
                                         [deep, intact](benchmark::State& state) { MeasureHierarchyLoadAndQuit(state, deep, intact); })
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    for (const SweepShape& shape : kSweepShapes)
        for (bool intact : {false, true})
        {
            const std::string figure = "LoadAndQuitSweep/" + SweepRowName(shape) +
                                       (intact ? (shape.menu ? "/Floor:the intact menu" : "/Floor:the intact AR scene") : "/Orlen");
            benchmark::RegisterBenchmark(figure.c_str(), [&shape, intact](benchmark::State& state) { MeasureSweepShape(state, shape, intact); })
                ->Arg(shape.size)
                ->Arg(2 * shape.size)
                ->Iterations(1)
                ->Repetitions(shape.repetitions)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    for (const ScalingShape& shape : kScalingShapes)
        for (bool intact : {false, true})
        {
            const std::string figure = std::string("LoadAndQuitScaling/") + shape.name + (intact ? "/Floor:the intact AR scene" : "/Orlen");
            benchmark::RegisterBenchmark(figure.c_str(), [&shape, intact](benchmark::State& state) { MeasureScalingShape(state, shape, intact); })
                ->Arg(shape.sizes[0])
                ->Arg(shape.sizes[1])
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    return true;
}();
}

ORLEN_BENCHMARK_MAIN();
