/*
 * Samples a small clip through its three kinds of curve storage, then checks which malformed clips
 * are refused and what the builder produces. Curves are numbered through the blocks in turn: key
 * stream, sample table, constants. RawClip lays the data out by hand, so the sampling and
 * validation tests need no builder and can damage single words. Key-stream curves depend on a
 * ClipCache that remembers how far the stream has been applied, and FramesApplied turns that
 * position into a count of frames.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>
#include "Runtime/Animation/Kinetra/ClipBuilder.h"
#include "Runtime/Animation/Kinetra/ClipData.h"
#include "Runtime/Animation/Kinetra/ClipValidation.h"
#include "Runtime/Animation/Kinetra/Tests/KinetraTestAllocator.h"

using namespace kinetra;

namespace
{
constexpr float kInfinity = std::numeric_limits<float>::infinity();

uint32_t Word(float value)
{
    // The stream mixes floats and integers in 32-bit words, so the float's bits are copied as they
    // are; a conversion would turn 0.5 into 0.
    uint32_t word;
    std::memcpy(&word, &value, sizeof word);
    return word;
}

// A clip over arrays this object owns: two key-stream curves, a two-column table of three rows at
// 10 frames a second from time 1, and three constants.
struct RawClip
{
    std::vector<uint32_t> stream;
    std::vector<float> samples = {0, 100, 10, 200, 20, 300};
    std::vector<float> constants = {7, 8, 9};
    // Points into the vectors above, so they must not grow after Link.
    ClipData data;

    RawClip()
    {
        // t = 0: curve 0 is 1 + 2u, curve 1 is 5. t = 1: curve 0 is u². t = 2: curve 1 is 3u³.
        AddFrame(0.0f, {{0, 0, 0, 2, 1}, {1, 0, 0, 0, 5}});
        AddFrame(1.0f, {{0, 0, 1, 0, 0}});
        AddFrame(2.0f, {{1, 3, 0, 0, 0}});
        // The stream ends with a frame at +infinity that has no keys, which no finite time can
        // reach.
        AddFrame(kInfinity, {});
        Link();
    }
    void AddFrame(float time, std::vector<std::vector<float>> keys)
    {
        stream.push_back(Word(time));
        // A frame is its time, its number of keys and five words for each key: a curve index, then
        // the coefficients from cubic down to constant. The first frame, with two keys, takes 2 +
        // 5 * 2 = 12 words.
        stream.push_back(uint32_t(keys.size()));
        for (const auto& key : keys)
        {
            stream.push_back(uint32_t(key[0]));
            for (size_t c = 1; c < 5; ++c)
                stream.push_back(Word(key[c]));
        }
    }
    void Link()
    {
        data.keyStream.streamLength = uint32_t(stream.size());
        data.keyStream.keyStream.Set(stream.data());
        data.keyStream.curveCount = 2;
        data.sampleTable = {3, 2, 10.0f, 1.0f, uint32_t(samples.size()), {}};
        data.sampleTable.samples.Set(samples.data());
        data.constants.curveCount = uint32_t(constants.size());
        data.constants.values.Set(constants.data());
    }
};

// The number of key frames the cache has applied so far.
uint32_t FramesApplied(const RawClip& clip, const ClipCache& cache)
{
    uint32_t frames = 0;
    // streamPosition is in bytes while word counts 32-bit words, hence the 4. The frames take 12,
    // 7 and 7 words, so positions 48, 76 and 104 mean one, two and three frames applied.
    for (uint32_t word = 0; word * 4 < cache.streamPosition; ++frames)
        word += 2 + 5 * clip.stream[word + 1];
    return frames;
}
} // namespace

TEST(ClipSampling, KeyStreamCacheMovesForwardAndRescansBackwards)
{
    KinetraTestAllocator allocator;
    RawClip clip;
    ClipCache* cache = CreateClipCache(clip.data, clip.data.CurveCount(), allocator);
    EXPECT_EQ(cache->cachedTime, -kInfinity);
    EXPECT_EQ(cache->constantValueCount, 3u);

    EXPECT_FLOAT_EQ(SampleClipCurve(clip.data, 0.5f, *cache, 0), 2.0f);
    EXPECT_FLOAT_EQ(SampleClipCurve(clip.data, 0.5f, *cache, 1), 5.0f);
    EXPECT_EQ(FramesApplied(clip, *cache), 1u);
    // The same time again applies nothing: a poisoned entry stays as it is.
    cache->keys[0].c3 = 42.0f;
    // The poisoned constant shows through as 42 + 2 * 0.5 = 43, where applying the frame again
    // would give 2.
    EXPECT_FLOAT_EQ(SampleClipCurve(clip.data, 0.5f, *cache, 0), 43.0f);

    EXPECT_FLOAT_EQ(SampleClipCurve(clip.data, 1.5f, *cache, 0), 0.25f);
    EXPECT_EQ(FramesApplied(clip, *cache), 2u);
    EXPECT_FLOAT_EQ(SampleClipCurve(clip.data, 3.0f, *cache, 1), 3.0f);
    EXPECT_EQ(FramesApplied(clip, *cache), 3u) << "the terminating frame is never applied";
    // The sum must not multiply a zero coefficient by u here, since 0 times infinity is NaN.
    EXPECT_FLOAT_EQ(SampleClipCurve(clip.data, kInfinity, *cache, 1), kInfinity);
    EXPECT_EQ(FramesApplied(clip, *cache), 3u) << "not even at +infinity";

    // Backwards: a rescan from frame 0 restores the segments in force then.
    EXPECT_FLOAT_EQ(SampleClipCurve(clip.data, 0.25f, *cache, 0), 1.5f);
    EXPECT_EQ(FramesApplied(clip, *cache), 1u);
    DestroyClipCache(cache, allocator);

    // Before the first frame of a fresh cache no key applies: the curve reads 0.
    cache = CreateClipCache(clip.data, clip.data.CurveCount(), allocator);
    EXPECT_FLOAT_EQ(SampleClipCurve(clip.data, -1.0f, *cache, 0), 0.0f);
    EXPECT_EQ(FramesApplied(clip, *cache), 0u);
    DestroyClipCache(cache, allocator);
}

TEST(ClipSampling, SampleTableRowsExtrapolateBeforeAndClampAfter)
{
    RawClip clip;
    // The table and the constants keep nothing in the cache, so an empty one serves. Curves 2 and
    // 3 are the table's columns, after the two key-stream curves.
    ClipCache cache;
    // Time 1.05 is row 0.5, halfway between 0 and 10. Time 0.95 is row -0.5 and carries the first
    // slope back to -5, while 0.85, at row -1.5, falls back to the first row as it stands.
    const struct
    {
        float time;
        float column0;
        float column1;
    } cases[] = {
        {1.0f, 0, 100},     {1.05f, 5, 150},  {1.2f, 20, 300},  {1.5f, 20, 300}, // past the last row
        {0.95f, -5, 50},                                                         // less than a row early
        {0.85f, 0, 100},    {-10.0f, 0, 100},                                    // a row or more early
    };
    for (const auto& c : cases)
    {
        EXPECT_NEAR(SampleClipCurve(clip.data, c.time, cache, 2), c.column0, 1e-4f) << "time " << c.time;
        EXPECT_NEAR(SampleClipCurve(clip.data, c.time, cache, 3), c.column1, 1e-3f) << "time " << c.time;
    }
    EXPECT_EQ(SampleClipCurve(clip.data, 99.0f, cache, 4 + 2), 9.0f) << "constants do not depend on time";
    // A time no row matches still picks rows inside the table.
    const SampleTableBlock::Rows rows = SampleTableBlock::FindRows(clip.data.sampleTable, std::nanf(""));
    EXPECT_EQ(rows.row0, 0);
    EXPECT_EQ(rows.row1, 0);
}

TEST(ClipSampling, SampleAllWritesEachBlockInTurn)
{
    KinetraTestAllocator allocator;
    RawClip clip;
    ClipValueBuffer* buffer = CreateClipValueBufferForClip(clip.data, allocator);
    ClipCache* cache = CreateClipCache(clip.data, 7, allocator);
    SampleClipData(clip.data, 1.1f, *cache, *buffer);
    // At 1.1 curve 0 is 0.1 squared and curve 1 is still 5; the table is on its second row, and
    // the constants follow.
    const float whole[7] = {0.01f, 5, 10, 200, 7, 8, 9};
    for (int i = 0; i < 7; ++i)
        EXPECT_NEAR(buffer->values[i], whole[i], 1e-4f) << i;
    DestroyClipCache(cache, allocator);

    // A smaller kept count copies only the leading constants; the rest of the buffer stays.
    buffer->values[6] = -1.0f;
    cache = CreateClipCache(clip.data, 6, allocator);
    // Two key curves and two columns come first, so a count of 6 leaves room for 6 - 4 = 2
    // constants.
    EXPECT_EQ(cache->constantValueCount, 2u);
    SampleClipData(clip.data, 1.1f, *cache, *buffer);
    EXPECT_EQ(buffer->values[5], 8.0f);
    EXPECT_EQ(buffer->values[6], -1.0f);
    DestroyClipCache(cache, allocator);
    // A count past the clip's curves copies no more constants than the clip has.
    cache = CreateClipCache(clip.data, 50, allocator);
    EXPECT_EQ(cache->constantValueCount, 3u);
    DestroyClipCache(cache, allocator);

    // Without a key stream the table's values come first.
    clip.data.keyStream.curveCount = 0;
    cache = CreateClipCache(clip.data, 5, allocator);
    EXPECT_EQ(cache->keys, nullptr);
    SampleClipData(clip.data, 1.0f, *cache, *buffer);
    EXPECT_EQ(buffer->values[0], 0.0f);
    EXPECT_EQ(buffer->values[1], 100.0f);
    EXPECT_EQ(buffer->values[2], 7.0f);
    DestroyClipCache(cache, allocator);
    DestroyClipValueBuffer(buffer, allocator);
    DestroyClipCache(nullptr, allocator);
    DestroyClipValueBuffer(nullptr, allocator);

    ClipValueBuffer* empty = CreateClipValueBuffer(0, allocator);
    EXPECT_EQ(empty->values, nullptr);
    DestroyClipValueBuffer(empty, allocator);
}

TEST(ClipValidation, MalformedClipsAreRefused)
{
    // Word 1 is the first frame's key count and word 2 the curve index of its first key, where 0
    // and 1 are valid. Keys are 20 bytes, so 0x40000000 of them come to 0 in 32-bit arithmetic and
    // would seem to fit. Four rows of two columns need 8 samples and there are 6.
    const struct
    {
        const char* what;
        void (*damage)(RawClip&);
    } cases[] = {
        {"a key's curve index", [](RawClip& c) { c.stream[2] = 2; }},
        {"no terminating frame", [](RawClip& c) { c.data.keyStream.streamLength -= 2; }},
        {"a frame past the end", [](RawClip& c) { c.stream[1] = 1000000; }},
        {"a key count that wraps", [](RawClip& c) { c.stream[1] = 0x40000000u; }},
        {"rows without a frame", [](RawClip& c) { c.data.sampleTable.frameCount = 0; }},
        {"rows past the samples", [](RawClip& c) { c.data.sampleTable.frameCount = 4; }},
        {"missing constants", [](RawClip& c) { c.data.constants.values.Set(nullptr); }},
        {"missing stream", [](RawClip& c) { c.data.keyStream.keyStream.Set(nullptr); }},
    };
    RawClip sound;
    EXPECT_EQ(ValidateClipData(sound.data), nullptr);
    for (const auto& c : cases)
    {
        // Each case damages a new clip, so a refusal comes from that one change.
        RawClip clip;
        c.damage(clip);
        EXPECT_NE(ValidateClipData(clip.data), nullptr) << c.what;
    }
    // A NaN frame time ends the stream as the terminator does: the sampler stops there too.
    RawClip nan;
    // This is the time of the first frame, so no key is ever applied, yet the clip is accepted.
    nan.stream[0] = Word(std::nanf(""));
    EXPECT_EQ(ValidateClipData(nan.data), nullptr);
}

TEST(ClipBuilder, BuildsOneBlockWithStartAndStopValues)
{
    KinetraTestAllocator allocator;
    ClipDescription description;
    // The four curves are numbered 0 and 1 in the stream, 2 in the table and 3 for the constant.
    // At 2 samples a second the table's rows fall on 0, 0.5 and 1, so curve 2 ends on 3.
    description.streamCurves = {{ClipCurveSegment::Linear(0, 0, 1, 2), ClipCurveSegment::Constant(1, 2)},
                                {ClipCurveSegment::Constant(0, 3)}};
    description.sampleCurveCount = 1;
    description.samples = {1, 2, 3};
    description.sampleRate = 2.0f;
    description.constants = {4};
    description.slotCurves[kRootCurveSlot] = 0;
    description.startTime = 0.0f;
    description.stopTime = 1.0f;
    ClipConstant* clip = BuildClipConstant(description, allocator);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(allocator.LiveBlocks(), 1u) << "one block holds the constant and all it points to";
    EXPECT_EQ(GetClipCurveCount(*clip), 4u);
    EXPECT_EQ(ValidateClipConstant(*clip), nullptr);
    const ValueDelta* deltas = clip->valueDeltas.Get();
    EXPECT_FLOAT_EQ(deltas[0].start, 0.0f);
    EXPECT_FLOAT_EQ(deltas[0].stop, 2.0f);
    EXPECT_FLOAT_EQ(deltas[2].stop, 3.0f);
    EXPECT_FLOAT_EQ(deltas[3].start, 4.0f);
    EXPECT_FLOAT_EQ(clip->startX.t.x, 0.0f);
    EXPECT_FLOAT_EQ(clip->deltaPose.rootTransform.t.x, -2.0f) << "the cycle's change runs from the stop back to the start";
    DestroyClipConstant(clip, allocator);

    const char* fault = nullptr;
    // The last curve is 3, so 4 is the first index out of range.
    description.slotCurves[kRootCurveSlot] = 4;
    EXPECT_EQ(BuildClipConstant(description, allocator, &fault), nullptr);
    EXPECT_STREQ(fault, "a muscle-clip slot names a curve the clip does not have");
    description.slotCurves[kRootCurveSlot] = 0;
    // The slot is valid again, which leaves one thing wrong: two samples cannot fill a row of
    // three columns.
    description.samples = {1, 2};
    description.sampleCurveCount = 3;
    EXPECT_EQ(BuildClipConstant(description, allocator, &fault), nullptr);
    // The first clip is already destroyed, so a block left by either refused build would show
    // here.
    EXPECT_EQ(allocator.LiveBlocks(), 0u);
}
