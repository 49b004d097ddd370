/*
 * Samples a clip's curves at a given time from three sources, laid out in this order: cubic
 * segments in a key stream, rows of a baked table, and constants. Only the key stream carries
 * state between calls: the cache holds the segment in force for each stream curve and the place
 * where reading stopped, so playing forwards reads each frame once. Sampling all curves and
 * sampling a single one advance the same cache, which therefore has to stay with the clip it was
 * created for.
 */
#include "Runtime/Animation/Kinetra/ClipData.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include "Runtime/Animation/Kinetra/ClipConstant.h"

namespace kinetra
{
namespace
{
constexpr uint32_t kFrameHeaderWords = 2;
// A frame header is the time and the key count; a key is the curve index and four coefficients, as
// BuildKeyStream writes them.
constexpr uint32_t kKeyWords = 5;
constexpr float kEndOfStream = std::numeric_limits<float>::infinity();


// The segment from (1, 10) to (3, 20) has c2 = 5 and c3 = 10, so x = 2 gives u = 1 and the value
// 15.
float EvaluateKey(const ClipCacheKey& key, float x)
{
    const float u = x - key.time;
    return ((key.c0 * u + key.c1) * u + key.c2) * u + key.c3;
}

float SampleTableColumn(const SampleTableBlock& block, float x, uint32_t column)
{
    const SampleTableBlock::Rows rows = SampleTableBlock::FindRows(block, x);
    const float* samples = block.samples.Get();
    // Samples are stored row by row: with 3 columns, row 2 and column 1 are at index 7. Widening
    // to size_t first keeps the product from wrapping at 32 bits.
    const float s0 = samples[size_t(rows.row0) * block.curveCount + column];
    const float s1 = samples[size_t(rows.row1) * block.curveCount + column];
    return s0 + rows.fraction * (s1 - s0);
}
} // namespace

void ClipCache::InitKeys(uint32_t count, memory::Allocator& allocator)
{
    keys = allocator.AllocateArray(count, alignof(float), ClipCacheKey());
    keyCount = count;
    // Lies before any finite time, so the first sample reads the stream from its beginning.
    cachedTime = -std::numeric_limits<float>::infinity();
    streamPosition = 0;
}

void ClipCache::FreeKeys(memory::Allocator& allocator)
{
    allocator.Deallocate(keys);
    keys = nullptr;
    keyCount = 0;
}

uint32_t GetClipCurveCount(const ClipConstant& clipConstant) { return clipConstant.clip->CurveCount(); }

ClipCache* CreateClipCache(const ClipData& clip, uint32_t keptCurveCount, memory::Allocator& allocator)
{
    ClipCache* cache = allocator.New<ClipCache>(8);
    if (cache == nullptr)
        return nullptr;
    // Never more constants than the clip holds, whatever count the caller keeps.
    const uint32_t streamed = clip.keyStream.curveCount + clip.sampleTable.curveCount;
    // With 2 stream curves, 3 columns and 4 constants, keeping 7 gives 2 constants, keeping 4
    // gives none and keeping 20 gives 4. The comparison guards the unsigned subtraction. Stream
    // and table curves are sampled in full even when fewer are kept, so the value buffer needs
    // room for them.
    cache->constantValueCount = keptCurveCount > streamed ? std::min(keptCurveCount - streamed, clip.constants.curveCount) : 0;
    cache->InitKeys(clip.keyStream.curveCount, allocator);
    if (memory::Missing(cache->keys, cache->keyCount))
    {
        DestroyClipCache(cache, allocator);
        return nullptr;
    }
    return cache;
}

void DestroyClipCache(ClipCache* cache, memory::Allocator& allocator)
{
    if (cache == nullptr)
        return;
    // The keys go first, because their pointer is stored in the cache itself.
    cache->FreeKeys(allocator);
    allocator.Deallocate(cache);
}

ClipValueBuffer* CreateClipValueBuffer(uint32_t count, memory::Allocator& allocator)
{
    ClipValueBuffer* buffer = allocator.New<ClipValueBuffer>(8);
    if (buffer == nullptr)
        return nullptr;
    buffer->values = allocator.AllocateArray(count, alignof(float), 0.0f);
    if (memory::Missing(buffer->values, count))
    {
        DestroyClipValueBuffer(buffer, allocator);
        return nullptr;
    }
    return buffer;
}

ClipValueBuffer* CreateClipValueBufferForClip(const ClipData& clip, memory::Allocator& allocator)
{
    return CreateClipValueBuffer(clip.CurveCount(), allocator);
}

void DestroyClipValueBuffer(ClipValueBuffer* buffer, memory::Allocator& allocator)
{
    if (buffer == nullptr)
        return;
    allocator.Deallocate(buffer->values);
    allocator.Deallocate(buffer);
}

// Applies each frame up to and including x, leaving the position at the first later frame. With
// frames at 0 and 1, x = 0.5 loads the first and stops before the second, and x = 1 then loads
// only the second. The stream must end in an infinite frame, and its curve indices must be below
// the cache's key count.
void KeyStreamBlock::AdvanceCache(const KeyStreamBlock& block, ClipCache& cache, float x)
{
    if (x == cache.cachedTime)
        return;
    if (cache.cachedTime > x)
    {
        // Backwards or restarted: the segments in force at x are found from the first frame again.
        cache.cachedTime = -std::numeric_limits<float>::infinity();
        cache.streamPosition = 0;
    }
    const uint32_t* stream = block.keyStream.Get();
    uint32_t word = cache.streamPosition / sizeof(uint32_t);
    // The terminating frame is never stepped over, even by a time of +infinity.
    while (KeyStreamBlock::FloatOfWord(stream[word]) <= x && KeyStreamBlock::FloatOfWord(stream[word]) < kEndOfStream)
    {
        const float frameTime = KeyStreamBlock::FloatOfWord(stream[word]);
        const uint32_t keyCount = stream[word + 1];
        const uint32_t* key = stream + word + kFrameHeaderWords;
        for (uint32_t k = 0; k < keyCount; ++k, key += kKeyWords)
        {
            ClipCacheKey& entry = cache.keys[key[0]];
            // Keys carry no time of their own; EvaluateKey measures u from the frame's.
            entry.time = frameTime;
            entry.c0 = KeyStreamBlock::FloatOfWord(key[1]);
            entry.c1 = KeyStreamBlock::FloatOfWord(key[2]);
            entry.c2 = KeyStreamBlock::FloatOfWord(key[3]);
            entry.c3 = KeyStreamBlock::FloatOfWord(key[4]);
        }
        word += kFrameHeaderWords + kKeyWords * keyCount;
    }
    cache.cachedTime = x;
    // The position is kept in bytes while the scan counts words, so word 12 is stored as 48.
    cache.streamPosition = word * sizeof(uint32_t);
}

void KeyStreamBlock::SampleAll(const KeyStreamBlock& block, ClipCache& cache, float x, float* output)
{
    AdvanceCache(block, cache, x);
    const ClipCacheKey* keys = cache.keys;
    const uint32_t count = block.curveCount;
    uint32_t i = 0;
    // Four curves per step in four lanes: the same formula as EvaluateKey, lane by lane.
    using Lanes = float __attribute__((vector_size(16)));
    // Six curves take one pass here and leave two for the scalar loop below.
    for (; i + 4 <= count; i += 4)
    {
        const ClipCacheKey* k = keys + i;
        const Lanes u = Lanes{x, x, x, x} - Lanes{k[0].time, k[1].time, k[2].time, k[3].time};
        const Lanes c0{k[0].c0, k[1].c0, k[2].c0, k[3].c0};
        const Lanes c1{k[0].c1, k[1].c1, k[2].c1, k[3].c1};
        const Lanes c2{k[0].c2, k[1].c2, k[2].c2, k[3].c2};
        const Lanes c3{k[0].c3, k[1].c3, k[2].c3, k[3].c3};
        const Lanes value = ((c0 * u + c1) * u + c2) * u + c3;
        std::memcpy(output + i, &value, sizeof value);
    }
    for (; i < count; ++i)
        output[i] = EvaluateKey(keys[i], x);
}

// At 30 samples per second from time 0, x = 0.05 gives v = 1.5, hence rows 1 and 2 with fraction
// 0.5. In a table of 3 frames, v = 5.5 is bounded to 3 and both rows become 2, so the fraction no
// longer matters.
SampleTableBlock::Rows SampleTableBlock::FindRows(const SampleTableBlock& block, float x)
{
    const float v = (x - block.beginTime) * block.sampleRate;
    float whole = std::trunc(v);
    const float fraction = v - whole;
    // Only -1 … frameCount matter; bounding first keeps the conversion defined for any time.
    const float last = float(block.frameCount - 1);
    // Written as a negation so that NaN also ends up at -1 and the integer conversion stays
    // defined.
    if (!(whole >= -1.0f))
        whole = -1.0f;
    else if (whole > last + 1.0f)
        whole = last + 1.0f;
    const int32_t i = static_cast<int32_t>(whole);
    Rows rows;
    // Needs at least one frame, since clamp requires its upper bound not to be below the lower.
    rows.row0 = std::clamp(i, 0, block.frameCount - 1);
    rows.row1 = i + 1 <= 0 ? 0 : std::min(i + 1, block.frameCount - 1);
    rows.fraction = fraction;
    return rows;
}

void SampleClipData(const ClipData& clip, float time, ClipCache& cache, ClipValueBuffer& buffer)
{
    float* output = buffer.values;
    if (clip.keyStream.curveCount > 0)
    {
        KeyStreamBlock::SampleAll(clip.keyStream, cache, time, output);
        output += clip.keyStream.curveCount;
    }
    const SampleTableBlock& table = clip.sampleTable;
    if (table.curveCount > 0)
    {
        const SampleTableBlock::Rows rows = SampleTableBlock::FindRows(table, time);
        const float* samples = table.samples.Get();
        const float* row0 = samples + size_t(rows.row0) * table.curveCount;
        const float* row1 = samples + size_t(rows.row1) * table.curveCount;
        for (uint32_t c = 0; c < table.curveCount; ++c)
            output[c] = row0[c] + rows.fraction * (row1[c] - row0[c]);
        output += table.curveCount;
    }
    // Only the constants the cache keeps are copied; buffer entries after them are not written.
    if (cache.constantValueCount > 0)
        std::copy_n(clip.constants.values.Get(), cache.constantValueCount, output);
}

// With 2 stream curves, 3 columns and 4 constants, index 6 becomes j = 4 and reads constant 1. The
// index is not checked, so it must be below the clip's curve count. Constants are read here even
// if the cache keeps none.
float SampleClipCurve(const ClipData& clip, float time, ClipCache& cache, uint32_t curveIndex)
{
    if (curveIndex < clip.keyStream.curveCount)
    {
        KeyStreamBlock::AdvanceCache(clip.keyStream, cache, time);
        return EvaluateKey(cache.keys[curveIndex], time);
    }
    const uint32_t j = curveIndex - clip.keyStream.curveCount;
    if (j < clip.sampleTable.curveCount)
        return SampleTableColumn(clip.sampleTable, time, j);
    return clip.constants.values[j - clip.sampleTable.curveCount];
}
} // namespace kinetra
