// The realtime GI's frame step and its Meta-pass post-process:
// - EnlightenRuntimeManager::Update over 100 systems whose inputs did not change (the kit on the
//   caller's thread with every system resting, so that the step's own work is measured), against a
//   loop over the same hash comparisons (one per system, the environment's and the lights' set);
// - PostProcessGIImage (one dilation pass, one 2 × 2 downsampling) of a 256 × 256 image against
//   memcpy of the same bytes.
#include "Benchmarks/Common/RatioReporter.h"
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>
#include "Runtime/Core/Foundation/Utilities/PathNameUtility.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Files/FileSystem/FileFunctions.h"
#include "Runtime/GI/EnlightenRuntimeManager.h"
#include "Runtime/GI/GIDataFiles.h"
#include "Runtime/GI/GIMetaPass.h"
#include "Runtime/Lighting/LightingClasses.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Testing/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"
#include "Runtime/Testing/Platform/TemporaryFolder.h"
#include "Tools/ContentBuilder/GIScenePrecompute.h"

namespace
{
// One scene and one image, each a function-local static, serve two benchmarks apiece. The scene
// precomputes its rooms, writes their files to a temporary folder, lists them in the
// LightmapSettings mapping and lets the manager load them, in that order. It then runs frames
// until nothing is left to solve, so a timed Update meets a settled scene. The two floors do the
// least work on data of the same size, which gives the other figures a lower bound to be read
// against.
constexpr int kSystemCount = 100;
constexpr int kImageSize = 256;

// 100 small rooms, each its own system in its own atlas, applied and settled.
struct UnchangedScene
{
    UnchangedScene()
    {
        RegisterLightingClasses();
        EnsurePersistenceTestEnvironment();
        // The device is declared first among the members, so it is destroyed last, after the
        // manager and the folder.
        device = std::make_unique<RecordingGfxDevice>(kGfxRendererNull, 64, 64);
        SetGfxDevice(device.get());
        settings = static_cast<LightmapSettings*>(CreateObjectOfClass(kClassLightmapSettings, 0, kMemBaseObject, kCreateObjectDefault));
        settings->Reset();
        SetManagerInSlot(kLightmapSettingsSlot, settings);
        EnlightenSceneMapping& mapping = settings->GetEnlightenSceneMapping();
        for (int s = 0; s < kSystemCount; ++s)
        {
            // s + 1 makes both values differ from system to system. guid goes into the precompute
            // and inputSystemHash, while hash goes into the file paths and radiositySystemHash, so
            // the mapping and the files must be given the same two values.
            const Hash128 guid(0x6775, uint64_t(s + 1)), hash(0x68617368, uint64_t(s + 1));
            GISceneDescription room;
            room.systemGuid = Geo::GeoGuid{guid.u64[0], guid.u64[1]};
            room.samplesPerSide = 2;
            // The quads lie at y = 0 and y = 1 with their last two vectors swapped: z × x is +y
            // and x × z is -y, so their windings are opposite.
            room.quads = {MakeGreyGISceneQuad({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 0.6f), MakeGreyGISceneQuad({0, 1, 0}, {1, 0, 0}, {0, 0, 1}, 0.5f)};
            for (const GISceneFile& file : MakeGISceneFiles(PrecomputeGIScene(room)))
            {
                const std::string kind = file.kind;
                // The "rpc" output is not written to the folder. The other kinds go to a path made
                // from the hash and the kind's extension.
                if (kind == "rpc")
                    continue;
                const std::string path = AppendPathName(folder.Path(), GetGIFileRelativePath(hash, GetGIFileExtensionOfKind(kind)));
                CreateDirectoryRecursive(DeleteLastPathNameComponent(path).c_str());
                WriteBytesToFile(file.bytes.data(), file.bytes.size(), path.c_str());
            }
            EnlightenSystemInformation system;
            // System s names atlas s and atlas s starts at system s, which holds only while one of
            // each is pushed per turn of the loop.
            system.atlasIndex = s;
            system.inputSystemHash = guid;
            system.radiositySystemHash = hash;
            mapping.GetSystems().push_back(system);
            EnlightenSystemAtlasInformation atlas;
            atlas.atlasSize = 8;
            atlas.atlasHash = Hash128(0x61746c, uint64_t(s + 1));
            atlas.firstSystemId = s;
            mapping.GetSystemAtlases().push_back(atlas);
        }
        // The hook is set before the manager is built and cleared after it is destroyed, so the
        // manager spends its whole life with it on.
        EnlightenRuntimeManager::SetSynchronousKitTestHook(true);
        manager = std::make_unique<EnlightenRuntimeManager>();
        manager->ApplySceneMapping(folder.Path());
        for (int frame = 0; frame < 3; ++frame)
            manager->Update();
        // Every system rests: the kit's update does no solving.
        manager->GetUpdateManager()->EnqueueSetAllRemainingUpdateCounters(0);
        // The counters are set through a queue, so one more untimed frame follows the request
        // before any timed one.
        manager->Update();
        std::mt19937_64 random(5);
        // 102 equal pairs: one per system, one for the environment and one for the lights' set.
        // Equal values make each comparison look at the whole hash.
        for (int i = 0; i < kSystemCount + 2; ++i)
        {
            const Hash128 value(random(), random());
            stored.push_back(value);
            current.push_back(value);
        }
    }
    ~UnchangedScene()
    {
        // The manager goes first, while the settings are still in their slot and the hook is still
        // on.
        manager.reset();
        EnlightenRuntimeManager::SetSynchronousKitTestHook(false);
        SetManagerInSlot(kLightmapSettingsSlot, nullptr);
    }
    std::unique_ptr<RecordingGfxDevice> device;
    TemporaryFolder folder{"gi-runtime-bench"};
    LightmapSettings* settings = nullptr;
    std::unique_ptr<EnlightenRuntimeManager> manager;
    std::vector<Hash128> stored, current;
};

UnchangedScene& Scene()
{
    static UnchangedScene scene;
    return scene;
}

void UnchangedUpdateOrlen(benchmark::State& state)
{
    UnchangedScene& scene = Scene();
    for (auto _ : state)
        scene.manager->Update();
    // The count comes from the manager, so a scene that loaded fewer than 100 systems shows in the
    // results.
    state.counters["systems"] = double(scene.manager->GetSystems().size());
}

void HashComparisonsPeer(benchmark::State& state)
{
    UnchangedScene& scene = Scene();
    for (auto _ : state)
    {
        int changed = 0;
        for (size_t i = 0; i < scene.stored.size(); ++i)
            changed += scene.stored[i] == scene.current[i] ? 0 : 1;
        benchmark::DoNotOptimize(changed);
        // Without this the compiler could assume the arrays unchanged and compare them once for
        // the whole loop.
        benchmark::ClobberMemory();
    }
}

struct MetaImage
{
    // Members are initialised in declaration order, so image has its 256 × 256 × 4 = 262,144 bytes
    // before destination asks for its size.
    MetaImage() : image(size_t(kImageSize) * kImageSize * 4), destination(image.size())
    {
        // Charts of texels with holes between them, as a rendered Meta image has.
        std::mt19937 random(3);
        for (size_t i = 0; i < image.size(); i += 4)
        {
            // About three texels in four are covered. A hole gets random colour as well, and only
            // its alpha of 0 marks it.
            const bool covered = (random() % 4) != 0;
            for (int c = 0; c < 3; ++c)
                image[i + size_t(c)] = uint8_t(random());
            image[i + 3] = covered ? 255 : 0;
        }
    }
    std::vector<uint8_t> image, destination;
};

MetaImage& Image()
{
    static MetaImage image;
    return image;
}

void PostProcessOrlen(benchmark::State& state)
{
    MetaImage& data = Image();
    for (auto _ : state)
    {
        // One halving leaves 128 × 128 texels, or 65,536 bytes, which fits well inside the
        // full-size destination. The throughput below counts the source bytes instead.
        PostProcessGIImage(data.image.data(), kImageSize, kImageSize, 1, 1, data.destination.data(), nullptr);
        benchmark::DoNotOptimize(data.destination.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.image.size()));
}

void MemcpyPeer(benchmark::State& state)
{
    MetaImage& data = Image();
    for (auto _ : state)
    {
        std::memcpy(data.destination.data(), data.image.data(), data.image.size());
        benchmark::DoNotOptimize(data.destination.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.image.size()));
}
} // namespace

BENCHMARK(UnchangedUpdateOrlen)->Name("RealtimeGIUpdate100UnchangedSystems/Orlen");
BENCHMARK(HashComparisonsPeer)->Name("RealtimeGIUpdate100UnchangedSystems/Floor:a loop of the same hash comparisons");
BENCHMARK(PostProcessOrlen)->Name("MetaPostProcess256/Orlen");
BENCHMARK(MemcpyPeer)->Name("MetaPostProcess256/Floor:memcpy of the image");

ORLEN_BENCHMARK_MAIN();
