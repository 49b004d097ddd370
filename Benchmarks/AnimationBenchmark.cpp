// The animation runtime's hot loops against plain code doing the same memory traffic or arithmetic:
// - a skeleton pose's local-to-global pass over 100 nodes (translation, rotation, scale per node,
//   parents before children) against a plain chain of 3x4 matrix products over the same hierarchy;
// - sampling all 300 curves of a clip in forward playback at 60 frames a second (keys at 30)
//   against memcpy of the floats written plus the key bytes the sampler read at each step;
// - accumulating weighted muscle poses against the same arithmetic over plain float arrays.
#include "Benchmarks/Common/RatioReporter.h"
#include <cmath>
#include <cstring>
#include <vector>
#include "Runtime/Animation/Kinetra/ClipBuilder.h"
#include "Runtime/Animation/Kinetra/Human.h"
#include "Runtime/Animation/Kinetra/Skeleton.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"

namespace
{
// Builds three sets of synthetic animation data and times two functions on each, one calling the
// runtime and one doing the comparable plain work. Each set is a function-local static built on
// first request, which the benchmarks make before their timed loops, so set-up stays out of the
// figures. Both sides of a comparison draw on the same set, so a change to the data reaches both.
// The clip set also runs the sampler from start to end while it is built, because the memcpy side
// replays the byte ranges that run recorded.
constexpr int kNodeCount = 100;

// A branching hierarchy: node i hangs under node (i - 1) / 2.
struct SkeletonBenchmarkData
{
    std::vector<kinetra::SkeletonNode> nodes = std::vector<kinetra::SkeletonNode>(kNodeCount);
    std::vector<uint32_t> ids = std::vector<uint32_t>(kNodeCount);
    std::vector<kinetra::xform> local = std::vector<kinetra::xform>(kNodeCount);
    std::vector<kinetra::xform> global = std::vector<kinetra::xform>(kNodeCount);
    std::vector<Matrix4x4f> localMatrices = std::vector<Matrix4x4f>(kNodeCount);
    std::vector<Matrix4x4f> globalMatrices = std::vector<Matrix4x4f>(kNodeCount);
    kinetra::Skeleton skeleton;
    kinetra::SkeletonPose localPose, globalPose;

    SkeletonBenchmarkData()
    {
        for (int i = 0; i < kNodeCount; ++i)
        {
            // A parent's index is always below its child's: node 5 hangs under 2 and node 99 under
            // 49. The matrix loop relies on this to find the parent's result ready, and -1 marks
            // the root.
            nodes[size_t(i)].parentIndex = i == 0 ? -1 : (i - 1) / 2;
            ids[size_t(i)] = uint32_t(i);
            const float angle = 0.1f * float(i);
            kinetra::xform& x = local[size_t(i)];
            x.t = kinetra::float4(std::sin(angle), 1.0f, std::cos(angle), 0.0f);
            x.q = kinetra::QuatNormalize(kinetra::float4(std::sin(angle * 0.5f), 0.2f, 0.1f, std::cos(angle * 0.5f)));
            // The deepest chain, 99-49-24-11-5-2-0, multiplies seven scales, about 1.07 in all, so
            // global values stay in an ordinary range.
            x.s = kinetra::float4(1.01f, 1.01f, 1.01f, 1.0f);
            // The matrix is made from the same translation, rotation and scale as the transform,
            // so both benchmarks walk the same local poses.
            localMatrices[size_t(i)].SetTRS(Vector3f(x.t.x, x.t.y, x.t.z), Quaternionf(x.q.x, x.q.y, x.q.z, x.q.w),
                                            Vector3f(x.s.x, x.s.y, x.s.z));
        }
        skeleton.nodeCount = kNodeCount;
        // The addresses handed over here and below are those of the vectors' own storage, so the
        // vectors must not be resized while the skeleton and poses are in use.
        skeleton.nodes.Set(nodes.data());
        skeleton.nodeIDs.Set(ids.data());
        localPose.count = globalPose.count = kNodeCount;
        localPose.transforms.Set(local.data());
        globalPose.transforms.Set(global.data());
    }
};

SkeletonBenchmarkData& GetSkeletonBenchmarkData()
{
    static SkeletonBenchmarkData data;
    return data;
}

void SkeletonLocalToGlobalOrlen(benchmark::State& state)
{
    SkeletonBenchmarkData& data = GetSkeletonBenchmarkData();
    for (auto _ : state)
    {
        kinetra::SkeletonPoseLocalToGlobal(data.skeleton, data.localPose, data.globalPose);
        // Exposing the result's address keeps the compiler from treating the pass as work without
        // effect.
        benchmark::DoNotOptimize(data.global.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kNodeCount);
}

void SkeletonLocalToGlobalMatrices(benchmark::State& state)
{
    SkeletonBenchmarkData& data = GetSkeletonBenchmarkData();
    for (auto _ : state)
    {
        // The root has no parent to multiply with: its index of -1 would reach outside the array.
        // It is copied, and the loop starts at node 1.
        data.globalMatrices[0] = data.localMatrices[0];
        // Ascending order is required, since each product reads the parent's global matrix written
        // earlier in the same pass.
        for (int i = 1; i < kNodeCount; ++i)
            MultiplyMatrices3x4(data.globalMatrices[size_t(data.nodes[size_t(i)].parentIndex)], data.localMatrices[size_t(i)],
                                data.globalMatrices[size_t(i)]);
        benchmark::DoNotOptimize(data.globalMatrices.data());
    }
    // An item is one node, so the reported rate is nodes per second.
    state.SetItemsProcessed(int64_t(state.iterations()) * kNodeCount);
}
constexpr uint32_t kClipCurves = 300;
constexpr int kClipSteps = 600; // ten seconds at 60 a second, then playback starts over

// A clip of 300 key-stream curves with a cubic segment every 1/30 s, and what each playback step
// of the sampler reads from its stream (recorded once by running the sampler).
struct ClipBenchmarkData
{
    kinetra::memory::KinetraAllocator allocator{kMemAnimation};
    kinetra::ClipConstant* clip = nullptr;
    kinetra::ClipCache* cache = nullptr;
    kinetra::ClipValueBuffer* buffer = nullptr;
    // For each playback step, the byte offset in the key stream where the sampler stood and the
    // number of bytes it moved on.
    std::vector<uint32_t> stepStart, stepBytes;
    std::vector<uint8_t> scratch;
    std::vector<float> output = std::vector<float>(kClipCurves);

    ClipBenchmarkData()
    {
        kinetra::ClipDescription description;
        description.streamCurves.resize(kClipCurves);
        for (uint32_t c = 0; c < kClipCurves; ++c)
            for (int k = 0; k <= kClipSteps / 2; ++k)
                description.streamCurves[c].push_back({float(k) / 30.0f, 0.01f, -0.1f, 0.5f * float(c % 7), float(k + c)});
        description.stopTime = 10.0f;
        clip = kinetra::BuildClipConstant(description, allocator);
        cache = kinetra::CreateClipCache(*clip->clip, kClipCurves, allocator);
        buffer = kinetra::CreateClipValueBufferForClip(*clip->clip, allocator);
        // The steps must run in playback order on the one cache, because each range starts where
        // the previous step left the stream position. Keys lie two steps apart, so the bytes read
        // can differ from step to step and are kept for each.
        for (int step = 0; step < kClipSteps; ++step)
        {
            // Step 0 is counted from the start of the stream instead of from the new cache's
            // position.
            const uint32_t before = step == 0 ? 0 : cache->streamPosition;
            kinetra::SampleClipData(*clip->clip, Time(step), *cache, *buffer);
            stepStart.push_back(before);
            // Both positions are unsigned, so this holds only while the stream position does not
            // move back; otherwise the difference would wrap to a huge size.
            stepBytes.push_back(cache->streamPosition - before);
        }
        // The stream length is in 32-bit words. With room for the whole stream, the range of any
        // single step fits.
        scratch.resize(clip->clip->keyStream.streamLength * sizeof(uint32_t));
    }
    // The last step, 599, gives about 9.98 s, so playback never samples at the stop time itself.
    static float Time(int step) { return float(step) / 60.0f; }
};

ClipBenchmarkData& GetClipBenchmarkData()
{
    static ClipBenchmarkData data;
    return data;
}

void ClipSampleAllOrlen(benchmark::State& state)
{
    ClipBenchmarkData& data = GetClipBenchmarkData();
    // Each run starts at step 0 although the shared cache may still stand at a later time from the
    // recording or an earlier run. The first sample is then a jump back, like the one at the wrap
    // below.
    int step = 0;
    for (auto _ : state)
    {
        kinetra::SampleClipData(*data.clip->clip, ClipBenchmarkData::Time(step), *data.cache, *data.buffer);
        benchmark::DoNotOptimize(data.buffer->values);
        // After step 599 the time returns to 0, so one iteration in 600 includes the sampler's
        // restart. The other 599 go forward.
        step = step + 1 == kClipSteps ? 0 : step + 1;
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kClipCurves);
}

void ClipSampleAllMemcpy(benchmark::State& state)
{
    ClipBenchmarkData& data = GetClipBenchmarkData();
    // The recorded starts are byte offsets, so the stream is addressed as bytes, not as words.
    const uint8_t* stream = reinterpret_cast<const uint8_t*>(data.clip->clip->keyStream.keyStream.Get());
    int step = 0;
    for (auto _ : state)
    {
        std::memcpy(data.scratch.data(), stream + data.stepStart[size_t(step)], data.stepBytes[size_t(step)]);
        // Only the amount matters here, 300 floats or 1200 bytes. The values are whatever the
        // sampler last left in the shared buffer.
        std::memcpy(data.output.data(), data.buffer->values, kClipCurves * sizeof(float));
        benchmark::DoNotOptimize(data.scratch.data());
        benchmark::DoNotOptimize(data.output.data());
        // This wraps exactly as the sampling benchmark does, so the step also stays a valid index
        // into the recorded ranges.
        step = step + 1 == kClipSteps ? 0 : step + 1;
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kClipCurves);
}

constexpr int kPoses = 8;

// Eight muscle poses to blend, and the same values as plain arrays laid out alike.
struct PoseBenchmarkData
{
    kinetra::HumanMusclePose poses[kPoses];
    kinetra::HumanMusclePose sum;
    float weights[kPoses];
    // The root plus the limb goals. The constructor lists the root and goals 0 to 3 by hand, so
    // the list must change with this count: a larger count would leave null pointers to copy from,
    // and a smaller one would not compile.
    static constexpr int kTransforms = 1 + kinetra::kLimbGoalCount;
    // One flat run of floats: body muscles first, then the left fingers, then the right.
    static constexpr int kValues = kinetra::kMuscleCount + 2 * kinetra::kFingerMuscleCount;
    // Must stay a plain aggregate of floats, because the accumulation clears it with memset. Each
    // vector keeps four floats, so the fourth lane is blended as well.
    struct PlainPose
    {
        float t[kTransforms][4];
        float q[kTransforms][4];
        float values[kValues];
        float offsets[kinetra::kTranslationDoFCount][4];
    } plain[kPoses], plainSum;

    PoseBenchmarkData()
    {
        for (int p = 0; p < kPoses; ++p)
        {
            // Eight weights of 0.125 add up to 1, so the sum is an average: the root's x
            // translation comes to (0 + 1 + ... + 7) / 8 = 3.5.
            weights[p] = 1.0f / float(kPoses);
            kinetra::HumanMusclePose& pose = poses[p];
            pose.rootTransform.t = kinetra::float4(float(p), 1, 0, 0);
            pose.rootTransform.q = kinetra::QuatNormalize(kinetra::float4(0.1f * float(p), 0.2f, 0, 1));
            for (int m = 0; m < kinetra::kMuscleCount; ++m)
                pose.muscles[m] = std::sin(float(m + p));
            for (int m = 0; m < kinetra::kFingerMuscleCount; ++m)
                pose.leftFingers.muscles[m] = pose.rightFingers.muscles[m] = std::cos(float(m + p));
            PlainPose& plainPose = plain[p];
            // The order here fixes the row of each transform in the plain arrays, with the root in
            // row 0.
            const kinetra::xform* transforms[kTransforms] = {&pose.rootTransform, &pose.goals[0].transform, &pose.goals[1].transform,
                                                             &pose.goals[2].transform, &pose.goals[3].transform};
            for (int x = 0; x < kTransforms; ++x)
            {
                std::memcpy(plainPose.t[x], &transforms[x]->t, sizeof(float) * 4);
                std::memcpy(plainPose.q[x], &transforms[x]->q, sizeof(float) * 4);
            }
            std::memcpy(plainPose.values, pose.muscles, sizeof pose.muscles);
            std::memcpy(plainPose.values + kinetra::kMuscleCount, pose.leftFingers.muscles, sizeof pose.leftFingers.muscles);
            std::memcpy(plainPose.values + kinetra::kMuscleCount + kinetra::kFingerMuscleCount, pose.rightFingers.muscles,
                        sizeof pose.rightFingers.muscles);
            // The size is that of the destination, so the pose must hold at least
            // kTranslationDoFCount entries of four floats each.
            std::memcpy(plainPose.offsets, pose.translationDoF, sizeof plainPose.offsets);
        }
    }
};

PoseBenchmarkData& GetPoseBenchmarkData()
{
    static PoseBenchmarkData data;
    return data;
}

void MusclePoseAccumulateOrlen(benchmark::State& state)
{
    PoseBenchmarkData& data = GetPoseBenchmarkData();
    for (auto _ : state)
    {
        // The sum is shared and outlives the iteration, so it has to be reset first or every
        // iteration would add to the previous result.
        kinetra::HumanMusclePose::ResetForAccumulation(data.sum);
        for (int p = 0; p < kPoses; ++p)
            kinetra::HumanMusclePose::Accumulate(data.sum, data.poses[p], data.weights[p]);
        benchmark::DoNotOptimize(&data.sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPoses);
}

void MusclePoseAccumulatePlain(benchmark::State& state)
{
    PoseBenchmarkData& data = GetPoseBenchmarkData();
    using Plain = PoseBenchmarkData::PlainPose;
    for (auto _ : state)
    {
        Plain& sum = data.plainSum;
        // All-zero bytes are 0.0f in each float, which is the starting point the sign test below
        // needs.
        std::memset(&sum, 0, sizeof sum);
        for (int p = 0; p < kPoses; ++p)
        {
            const Plain& pose = data.plain[p];
            const float w = data.weights[p];
            for (int x = 0; x < PoseBenchmarkData::kTransforms; ++x)
            {
                // The whole dot product is taken before any component of the sum changes, hence a
                // loop of its own. For the first pose the sum is zero and the dot stays +0, so the
                // weight keeps its sign.
                float dot = 0.0f;
                for (int i = 0; i < 4; ++i)
                    dot += sum.q[x][i] * pose.q[x][i];
                // q and -q are the same rotation, so a quaternion in the opposite half is added
                // negated instead of cancelling the sum. With 0.5 summed in w, a pose w of -1 and
                // weight 0.125, the dot is -0.5 and the sum grows to 0.625 instead of shrinking to
                // 0.375.
                const float signedWeight = std::signbit(dot) ? -w : w;
                for (int i = 0; i < 4; ++i)
                {
                    sum.t[x][i] += w * pose.t[x][i];
                    sum.q[x][i] += signedWeight * pose.q[x][i];
                }
            }
            for (int i = 0; i < PoseBenchmarkData::kValues; ++i)
                sum.values[i] += w * pose.values[i];
            for (int d = 0; d < kinetra::kTranslationDoFCount; ++d)
                for (int i = 0; i < 4; ++i)
                    sum.offsets[d][i] += w * pose.offsets[d][i];
        }
        benchmark::DoNotOptimize(&sum);
    }
    // An item is one accumulated pose, eight to an iteration.
    state.SetItemsProcessed(int64_t(state.iterations()) * kPoses);
}
} // namespace

// The two sides of a comparison share the name up to the slash, so rename them together.
BENCHMARK(ClipSampleAllOrlen)->Name("ClipSampleAll300Curves/Orlen");
BENCHMARK(ClipSampleAllMemcpy)->Name("ClipSampleAll300Curves/Floor:memcpy of values and keys read");
BENCHMARK(MusclePoseAccumulateOrlen)->Name("MusclePoseAccumulate8Poses/Orlen");
BENCHMARK(MusclePoseAccumulatePlain)->Name("MusclePoseAccumulate8Poses/Peer:plain loop");
BENCHMARK(SkeletonLocalToGlobalOrlen)->Name("SkeletonLocalToGlobal100Nodes/Orlen");
BENCHMARK(SkeletonLocalToGlobalMatrices)->Name("SkeletonLocalToGlobal100Nodes/Peer:matrix chain");
ORLEN_BENCHMARK_MAIN()
