/*
 * Turns a clip description into one allocated block holding the constant, its curve data and each
 * curve's start and stop value. The key stream is built first because its length decides the
 * layout; the arrays are then copied in and the result is validated before anything samples it.
 * Sampling fills the value deltas, and the cycle's start references and pose change are derived
 * from those last. A failure after allocation gives the block back.
 */
#include "Runtime/Animation/Kinetra/ClipBuilder.h"
#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include "Runtime/Animation/Kinetra/ClipValidation.h"

namespace kinetra
{
namespace
{
// Works by masking, so the alignment must be a power of two: offset 20 at alignment 8 gives 27 &
// ~7 = 24.
size_t AlignUp(size_t offset, size_t alignment) { return (offset + alignment - 1) & ~(alignment - 1); }

uint32_t FloatWord(float value)
{
    uint32_t word;
    std::memcpy(&word, &value, sizeof word);
    return word;
}

// The segments of every curve merged into frames of equal time, in time order, then the
// terminating frame.
std::vector<uint32_t> BuildKeyStream(const std::vector<std::vector<ClipCurveSegment>>& curves)
{
    struct Key
    {
        ClipCurveSegment segment;
        uint32_t curve;
    };
    std::vector<Key> keys;
    for (uint32_t curve = 0; curve < curves.size(); ++curve)
        for (const ClipCurveSegment& segment : curves[curve])
            keys.push_back({segment, curve});
    // Stable, so if one curve has two segments at the same time they keep their given order; the
    // reader applies keys in stream order and the later one wins.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.segment.time < b.segment.time; });
    std::vector<uint32_t> stream;
    // Only exactly equal times share a frame. With segments at 0 and 1 for curve 0 and at 0 for
    // curve 1, the stream is a frame of two keys (2 + 5·2 words), a frame of one key (2 + 5) and
    // the terminator (2), 21 words in all.
    for (size_t first = 0; first < keys.size();)
    {
        size_t last = first;
        while (last < keys.size() && keys[last].segment.time == keys[first].segment.time)
            ++last;
        stream.push_back(FloatWord(keys[first].segment.time));
        stream.push_back(static_cast<uint32_t>(last - first));
        for (size_t k = first; k < last; ++k)
        {
            const ClipCurveSegment& s = keys[k].segment;
            stream.insert(stream.end(), {keys[k].curve, FloatWord(s.c0), FloatWord(s.c1), FloatWord(s.c2), FloatWord(s.c3)});
        }
        first = last;
    }
    // The infinite time is what stops the reader's scan, so it is written even when there are no
    // curves.
    stream.push_back(FloatWord(std::numeric_limits<float>::infinity()));
    stream.push_back(0);
    return stream;
}

// Where each part of the block goes.
struct BlockLayout
{
    size_t data, stream, samples, constants, deltas, size;
};

// From the key stream on, everything is made of four-byte elements, so the arrays follow one
// another without padding. With 21 stream words, 6 samples, 2 constants and 7 curves they take 84,
// 24, 8 and 56 bytes.
BlockLayout LayOut(size_t streamWords, size_t sampleCount, size_t constantCount, size_t curveCount)
{
    BlockLayout layout;
    layout.data = AlignUp(sizeof(ClipConstant), alignof(ClipData));
    layout.stream = AlignUp(layout.data + sizeof(ClipData), alignof(uint32_t));
    layout.samples = layout.stream + sizeof(uint32_t) * streamWords;
    layout.constants = layout.samples + sizeof(float) * sampleCount;
    layout.deltas = layout.constants + sizeof(float) * constantCount;
    layout.size = layout.deltas + sizeof(ValueDelta) * curveCount;
    return layout;
}

// Every curve's values at the clip's start and stop, sampled forward through one cache; false
// when the cache or buffer could not be allocated.
bool FillValueDeltas(ClipConstant& clip, memory::Allocator& allocator)
{
    const ClipData& data = *clip.clip;
    const uint32_t count = data.CurveCount();
    // Keeping the full curve count makes the cache include the constants, so their deltas are
    // filled too.
    ClipCache* cache = CreateClipCache(data, count, allocator);
    ClipValueBuffer* buffer = CreateClipValueBufferForClip(data, allocator);
    if (cache == nullptr || buffer == nullptr)
    {
        DestroyClipValueBuffer(buffer, allocator);
        DestroyClipCache(cache, allocator);
        return false;
    }
    ValueDelta* deltas = clip.valueDeltas.Get();
    SampleClipData(data, clip.startTime, *cache, *buffer);
    for (uint32_t i = 0; i < count; ++i)
        deltas[i].start = buffer->values[i];
    // Start goes before stop so that, with stop the later time, the cache reads on through the
    // stream instead of beginning again.
    SampleClipData(data, clip.stopTime, *cache, *buffer);
    for (uint32_t i = 0; i < count; ++i)
        deltas[i].stop = buffer->values[i];
    DestroyClipValueBuffer(buffer, allocator);
    DestroyClipCache(cache, allocator);
    return true;
}

// The start references and the pose change from the stop back to the start.
void FillCycleReferences(ClipConstant& clip)
{
    const ValueDelta* deltas = clip.valueDeltas.Get();
    // The pose function takes start values only, so the stop pose comes from a copy in which a
    // delta of 2 to 5 becomes 5 to 5. The clip's own deltas stay unchanged.
    std::vector<ValueDelta> stops(deltas, deltas + clip.valueDeltaCount);
    for (ValueDelta& delta : stops)
        delta.start = delta.stop;
    HumanMusclePose start, stop;
    PoseFromClipStartValues(clip, deltas, start);
    PoseFromClipStartValues(clip, stops.data(), stop);
    clip.startX = start.rootTransform;
    clip.leftFootStartX = start.goals[kLeftFootGoal].transform;
    clip.rightFootStartX = start.goals[kRightFootGoal].transform;
    HumanMusclePose::Subtract(clip.deltaPose, start, stop);
}
} // namespace

ClipConstant* BuildClipConstant(const ClipDescription& description, memory::Allocator& allocator, const char** fault)
{
    auto refuse = [fault](const char* reason) -> ClipConstant* {
        if (fault != nullptr)
            *fault = reason;
        return nullptr;
    };
    const uint32_t curveCount = description.CurveCount();
    const uint32_t columns = description.sampleCurveCount;
    // Seven samples in three columns are refused, six make two frames. Zero columns must skip the
    // test, as the remainder would divide by zero.
    if (columns > 0 && description.samples.size() % columns != 0)
        return refuse("the samples do not make whole rows");
    // An unbound slot holds -1, so with 7 curves the accepted values run from -1 to 6.
    for (int32_t curve : description.slotCurves)
        if (curve < -1 || curve >= static_cast<int32_t>(curveCount))
            return refuse("a muscle-clip slot names a curve the clip does not have");

    const std::vector<uint32_t> stream = BuildKeyStream(description.streamCurves);
    const BlockLayout layout = LayOut(stream.size(), description.samples.size(), description.constants.size(), curveCount);
    uint8_t* block = static_cast<uint8_t*>(allocator.Allocate(layout.size, alignof(ClipConstant)));
    if (block == nullptr)
        return refuse("out of memory");
    // Placed at offset zero, so the clip's address is also the block's and DestroyClipConstant can
    // release everything through it.
    ClipConstant* clip = new (block) ClipConstant();
    ClipData* data = new (block + layout.data) ClipData();
    uint32_t* words = reinterpret_cast<uint32_t*>(block + layout.stream);
    float* samples = reinterpret_cast<float*>(block + layout.samples);
    float* constants = reinterpret_cast<float*>(block + layout.constants);
    ValueDelta* deltas = reinterpret_cast<ValueDelta*>(block + layout.deltas);
    std::copy(stream.begin(), stream.end(), words);
    std::copy(description.samples.begin(), description.samples.end(), samples);
    std::copy(description.constants.begin(), description.constants.end(), constants);
    std::fill_n(deltas, curveCount, ValueDelta());

    data->keyStream.streamLength = static_cast<uint32_t>(stream.size());
    // Set even without stream curves, because the terminating frame is still there to be read. The
    // other arrays are null when empty, since their offset would then be where the next part
    // begins or the block ends.
    data->keyStream.keyStream.Set(words);
    data->keyStream.curveCount = static_cast<uint32_t>(description.streamCurves.size());
    data->sampleTable.curveCount = columns;
    data->sampleTable.frameCount = columns > 0 ? static_cast<int32_t>(description.samples.size() / columns) : 0;
    data->sampleTable.sampleRate = description.sampleRate;
    data->sampleTable.beginTime = description.beginTime;
    data->sampleTable.sampleCount = static_cast<uint32_t>(description.samples.size());
    data->sampleTable.samples.Set(description.samples.empty() ? nullptr : samples);
    data->constants.curveCount = static_cast<uint32_t>(description.constants.size());
    data->constants.values.Set(description.constants.empty() ? nullptr : constants);

    clip->clip.Set(data);
    std::copy(std::begin(description.slotCurves), std::end(description.slotCurves), clip->curveIndex);
    clip->valueDeltaCount = curveCount;
    clip->valueDeltas.Set(curveCount > 0 ? deltas : nullptr);
    clip->startTime = description.startTime;
    clip->stopTime = description.stopTime;
    clip->orientationOffset = description.orientationOffset;
    clip->level = description.level;
    clip->cycleOffset = description.cycleOffset;
    clip->mirror = description.mirror;
    clip->loopTime = description.loopTime;
    clip->loopBlend = description.loopBlend;
    clip->lockRotation = description.lockRotation;
    clip->lockHeight = description.lockHeight;
    clip->lockPlanar = description.lockPlanar;
    clip->relativeRotation = description.relativeRotation;
    clip->relativeHeight = description.relativeHeight;
    clip->relativePlanar = description.relativePlanar;
    clip->heightFromFeet = description.heightFromFeet;

    // This has to come before the first sampling, which uses the stream's curve indices without
    // checking them.
    if (const char* reason = ValidateClipConstant(*clip))
    {
        DestroyClipConstant(clip, allocator);
        return refuse(reason);
    }
    if (!FillValueDeltas(*clip, allocator))
    {
        DestroyClipConstant(clip, allocator);
        return refuse("out of memory");
    }
    // Both poses are computed from the deltas just filled. On success fault is left unwritten, so
    // it has a meaning only when null is returned.
    FillCycleReferences(*clip);
    return clip;
}

void DestroyClipConstant(ClipConstant* clip, memory::Allocator& allocator)
{
    if (clip == nullptr)
        return;
    // An object made by placement new needs its destructor called by hand; the arrays lie in the
    // same block and go with it.
    clip->~ClipConstant();
    allocator.Deallocate(clip);
}
} // namespace kinetra
