#pragma once
#include <cstdint>
#include <cstring>
#include "Runtime/Animation/Kinetra/KinetraMemory.h"

namespace kinetra
{
struct ClipConstant;
struct ClipCache;

// A clip's curves in three blocks: cubic segments in a stream of key frames (curves 0 … K-1), a
// table of baked samples (K … K+D-1) and values that never change (K+D … K+D+C-1).
//
// The key stream is little-endian 32-bit words, frames back to back in increasing time: frame time
// (float), key count n, then n keys of (curve index, c0, c1, c2, c3). A key starts its curve's
// segment at the frame time T; the value at x is ((c0·u + c1)·u + c2)·u + c3 with u = x - T. The
// stream ends with a frame whose time lies past every time sampled (+infinity).
struct KeyStreamBlock
{
    uint32_t streamLength = 0; // in 32-bit words
    OffsetPtr<uint32_t> keyStream;
    uint32_t curveCount = 0;

    static float FloatOfWord(uint32_t word)
    {
        float value;
        std::memcpy(&value, &word, sizeof value);
        return value;
    }
    // Brings the cache to time x: nothing for the same time, a rescan from the first frame for an
    // earlier one, else the frames from the cached position up to x.
    static void AdvanceCache(const KeyStreamBlock& block, ClipCache& cache, float x);
    // All curves at x after one advance, four at a time.
    static void SampleAll(const KeyStreamBlock& block, ClipCache& cache, float x, float* output);
};

// frameCount rows of curveCount floats, row-major, row 0 at beginTime, sampleRate rows a second.
struct SampleTableBlock
{
    int32_t frameCount = 0;
    uint32_t curveCount = 0;
    float sampleRate = 0.0f;
    float beginTime = 0.0f;
    uint32_t sampleCount = 0; // floats in the table
    OffsetPtr<float> samples;

    // The two rows a time falls between and how far along: times past the last row read the last
    // row, less than a row before the first extrapolate along rows 0 and 1, further ones read row 0.
    struct Rows
    {
        int32_t row0;
        int32_t row1;
        float fraction;
    };
    static Rows FindRows(const SampleTableBlock& block, float x);
};

struct ConstantBlock
{
    uint32_t curveCount = 0;
    OffsetPtr<float> values;
};

struct ClipData
{
    KeyStreamBlock keyStream;
    SampleTableBlock sampleTable;
    ConstantBlock constants;

    uint32_t CurveCount() const { return keyStream.curveCount + sampleTable.curveCount + constants.curveCount; }
};

// Segment start time and coefficients of one key-stream curve.
struct ClipCacheKey
{
    float time = 0.0f;
    float c0 = 0.0f, c1 = 0.0f, c2 = 0.0f, c3 = 0.0f;
};

// One clip player's place in the key stream: the segments in force at cachedTime, and the byte
// offset of the first frame not applied yet. Forward playback applies each frame once.
struct ClipCache
{
    ClipCacheKey* keys = nullptr;
    uint32_t keyCount = 0;
    float cachedTime = 0.0f;
    uint32_t streamPosition = 0;
    uint32_t constantValueCount = 0; // how many constants SampleClipData copies

    void InitKeys(uint32_t count, memory::Allocator& allocator);
    void FreeKeys(memory::Allocator& allocator);
};

// Scratch for one evaluation: one float per sampled curve.
struct ClipValueBuffer
{
    float* values = nullptr;
};

uint32_t GetClipCurveCount(const ClipConstant& clipConstant);

// keptCurveCount is the clip's curve count, or less when trailing constants are not bound.
ClipCache* CreateClipCache(const ClipData& clip, uint32_t keptCurveCount, memory::Allocator& allocator);
void DestroyClipCache(ClipCache* cache, memory::Allocator& allocator);
ClipValueBuffer* CreateClipValueBuffer(uint32_t count, memory::Allocator& allocator);
ClipValueBuffer* CreateClipValueBufferForClip(const ClipData& clip, memory::Allocator& allocator);
void DestroyClipValueBuffer(ClipValueBuffer* buffer, memory::Allocator& allocator);

// The key-stream values, then the sample-table values, then the cache's constants, at time.
void SampleClipData(const ClipData& clip, float time, ClipCache& cache, ClipValueBuffer& buffer);
// One curve at time (the index below the clip's curve count).
float SampleClipCurve(const ClipData& clip, float time, ClipCache& cache, uint32_t curveIndex);

} // namespace kinetra
