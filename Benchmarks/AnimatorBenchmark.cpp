// A frame of 200 Animators, each playing its own generic clip on a child (position, rotation and
// scale: ten curves), through the director's two stages, against the sampling of the same 200
// clips at the same times: the Animator's whole frame (state machine, evaluation, bindings,
// writes) for what the clips alone cost. Once on one worker and once on all the machine's
// workers, the peer spread over the same workers.
#include "Benchmarks/Common/RatioReporter.h"
#include <memory>
#include <vector>
#include "Runtime/Animation/Animator/AnimationClip.h"
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Animator/AnimatorClasses.h"
#include "Runtime/Animation/Animator/AnimatorHash.h"
#include "Runtime/Animation/Animator/AnimatorController.h"
#include "Runtime/Animation/Director/DirectorManager.h"
#include "Runtime/Animation/Director/DirectorPlayState.h"
#include "Runtime/Animation/Kinetra/ClipConstant.h"
#include "Runtime/Animation/Kinetra/ClipData.h"
#include "Runtime/Animation/Playables/AnimationSetBindings.h"
#include "Runtime/Core/Foundation/Jobs/JobQueue.h"
#include "Runtime/Core/ObjectModel/GameObjects/ComponentRules.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Testing/ObjectModel/ObjectModelTestEnvironment.h"
#include "Runtime/Testing/ObjectModel/SceneBuilder.h"

namespace
{
// Builds 200 small hierarchies with an Animator and a clip each, then times either a full Animator
// frame or the bare sampling of those clips. Both use one static data set, and each sampled clip
// has its own cache and value buffer, so the sampling jobs can run side by side. A worker pool
// lives for one call of a benchmark function and is created after the data is fetched. The
// Animator side advances its play states and runs the director stages, while the sampling side
// keeps its own clock.
constexpr int kAnimatorCount = 200;
constexpr float kFrameTime = 1.0f / 60.0f;

// Makes one curve set for the child "Cube", with keys at 0, 0.5 and 1 s. Component 2 with offset
// 0.1 runs 2.1, -1.9, 1.1, while component 0 stays at the offset.
GenericClipCurve Ramp(int32_t kind, float offset)
{
    GenericBinding binding;
    // The hashed path has to match the name given to the child in the constructor. If only one is
    // renamed, the curves no longer name that child.
    binding.path = AnimatorStringToHash("Cube");
    binding.attribute = uint32_t(kind);
    binding.classID = kTransformBindingClassID;
    GenericClipCurve curve{binding, {}};
    const int components = kind == kBindRotation ? 4 : 3;
    for (int c = 0; c < components; ++c)
        curve.components.push_back({{0, offset + float(c)}, {0.5f, offset - float(c)}, {1, offset + 0.5f * float(c)}});
    if (kind == kBindRotation)
        curve.components[3] = {{0, 1}, {1, 0.8f}};
    return curve;
}

struct AnimatorBenchmarkData
{
    // Held by pointer so that it is created in the constructor body, after the classes are
    // registered and the environment is set up. A direct member would be constructed before both.
    std::unique_ptr<SceneBuilder> scene;
    std::vector<AnimationClip*> clips;
    std::vector<Animator*> animators;
    std::vector<kinetra::ClipCache*> caches;
    std::vector<kinetra::ClipValueBuffer*> buffers;
    kinetra::memory::KinetraAllocator allocator{kMemAnimation};
    float time = 0.0f;

    AnimatorBenchmarkData()
    {
        RegisterAnimatorClasses();
        EnsureObjectModelTestEnvironment();
        scene = std::make_unique<SceneBuilder>();
        for (int i = 0; i < kAnimatorCount; ++i)
        {
            GameObject& hero = scene->Create("Hero");
            scene->Create("Cube", &hero);
            SceneBuilder::Activate(hero);
            GenericClipDescription description;
            // The keys span one second, or 60 frames, and a run can go on far longer, so playback
            // has to repeat.
            description.loop = true;
            const float offset = 0.01f * float(i);
            description.curves = {Ramp(kBindPosition, offset), Ramp(kBindRotation, offset), Ramp(kBindScale, 1.0f + offset)};
            AnimationClip* clip = AnimationClip::Create(description);
            clips.push_back(clip);
            LabelledString error;
            auto* animator = static_cast<Animator*>(AddComponentWithRequirements(hero, kClassAnimator, nullptr, &error));
            animator->SetRuntimeAnimatorController(AnimatorController::CreateForClip(*clip));
            animators.push_back(animator);
            const kinetra::ClipData& data = *clip->GetClipConstant()->clip;
            caches.push_back(kinetra::CreateClipCache(data, data.CurveCount(), allocator));
            buffers.push_back(kinetra::CreateClipValueBufferForClip(data, allocator));
        }
    }

    void AnimatorFrame()
    {
        // All play states move on by a frame before the first stage runs, so both stages see every
        // Animator at its new time.
        for (Animator* animator : animators)
            animator->GetPlayState()->Advance(kFrameTime);
        GetDirectorManager().RunStage(3);
        GetDirectorManager().RunStage(4);
    }

    // Job body for one clip: userData is the data set passed by SamplingFrame. The index selects
    // the clip, cache and buffer, so no two jobs write to the same ones, and the time is only
    // read.
    static void SampleOne(void* userData, unsigned index)
    {
        auto& data = *static_cast<AnimatorBenchmarkData*>(userData);
        const kinetra::ClipData& clip = *data.clips[index]->GetClipConstant()->clip;
        // Dropping the whole seconds repeats the one-second clip: 2.25 samples at 0.25. This
        // relies on the time never being negative.
        kinetra::SampleClipData(clip, data.time - float(int(data.time)), *data.caches[index], *data.buffers[index]);
    }

    void SamplingFrame()
    {
        time += kFrameTime;
        JobGroupHandle group;
        ScheduleJobForEach(group, &SampleOne, this, kAnimatorCount);
        // Without this wait the next frame would change the time and reuse the caches while jobs
        // were still running.
        WaitForJobGroup(group);
    }
};

AnimatorBenchmarkData& GetData()
{
    static AnimatorBenchmarkData data;
    return data;
}

// The pool of the figure for the run of one benchmark function.
struct WorkerPoolScope
{
    // Ties the pool to a scope, so it is gone before the next benchmark call creates one with its
    // own worker count.
    explicit WorkerPoolScope(int workers) { CreateWorkerPool(workers); }
    ~WorkerPoolScope() { DestroyWorkerPool(); }
};

int AllWorkers() { return -1; }

void AnimatorsOrlen(benchmark::State& state, int workers)
{
    AnimatorBenchmarkData& data = GetData();
    WorkerPoolScope pool(workers);
    for (auto _ : state)
        data.AnimatorFrame();
    state.SetItemsProcessed(int64_t(state.iterations()) * kAnimatorCount);
}

void ClipSamplingPeer(benchmark::State& state, int workers)
{
    AnimatorBenchmarkData& data = GetData();
    WorkerPoolScope pool(workers);
    for (auto _ : state)
    {
        data.SamplingFrame();
        benchmark::DoNotOptimize(data.buffers.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kAnimatorCount);
}
} // namespace

BENCHMARK_CAPTURE(AnimatorsOrlen, one, 1)->Name("Animators200Generic1Worker/Orlen");
BENCHMARK_CAPTURE(ClipSamplingPeer, one, 1)->Name("Animators200Generic1Worker/Peer:their clips sampled");
// The extra argument is the worker count handed to the pool; here it is -1 instead of a number of
// workers.
BENCHMARK_CAPTURE(AnimatorsOrlen, all, AllWorkers())->Name("Animators200GenericAllWorkers/Orlen");
BENCHMARK_CAPTURE(ClipSamplingPeer, all, AllWorkers())->Name("Animators200GenericAllWorkers/Peer:their clips sampled");
ORLEN_BENCHMARK_MAIN()
