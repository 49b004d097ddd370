#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"

// One key of a curve. An infinite slope marks a step: the segment it bounds holds the value of
// its left key.
struct Keyframe
{
    float time = 0.0f;
    float value = 0.0f;
    float inSlope = 0.0f;
    float outSlope = 0.0f;

    Keyframe() = default;
    Keyframe(float inTime, float inValue) : time(inTime), value(inValue) {}
    Keyframe(float inTime, float inValue, float inIn, float inOut)
        : time(inTime), value(inValue), inSlope(inIn), outSlope(inOut) {}
};

// How a curve continues before its first and after its last key.
enum AnimationCurveWrapMode : int32_t
{
    kWrapPingPong = 0,
    kWrapRepeat = 1,
    kWrapClamp = 2,
};

// The engine's keyframed float curve: cubic Hermite segments between keys sorted by time (at
// most one key per time). Particles, audio roll-off and animation evaluate curves many times a
// frame at slowly moving times, so Evaluate keeps the current segment as a ready cubic and only
// rebuilds it when the time leaves the segment. Evaluate writes that cache: one thread at a time
// per curve; EvaluateWithoutCache only reads. Neither allocates.
class AnimationCurve
{
public:
    // The value at time t is d + Δ·(c + Δ·(b + Δ·a)) with Δ = t - time, for time <= t < timeEnd.
    struct Cache
    {
        int32_t index;   // the left key of the cached segment; the search hint
        float time;
        float timeEnd;
        float coeff[4];  // a, b, c, d
    };

    AnimationCurve();

    float Evaluate(float time);
    float EvaluateWithoutCache(float time) const;

    // Both caches: index 0 and a start time of +∞, so that no time hits.
    void InvalidateCache();

    // Inserts before the first key whose time is not less than the key's and returns its index;
    // returns -1 and inserts nothing when a key has exactly that time.
    int AddKey(const Keyframe& key);
    // Erases the keys [first, end).
    void RemoveKeys(int first, int end);
    // Replaces every key; they must be sorted by time.
    void Assign(const Keyframe* first, const Keyframe* last);
    // Every key's time × factor and slopes ÷ factor.
    void ScaleTime(float factor);

    // A time outside the key range mapped back into it by the wrap modes; times inside unchanged.
    float WrapTime(float time) const;

    // The keys left and right around t, starting the search from the cache's index.
    void FindIndexForSampling(const Cache& cache, float time, int& left, int& right) const;
    // Fills the cache with the cubic of the segment [left, right], shifted by timeOffset.
    void CalculateCacheData(Cache& cache, int left, int right, float timeOffset) const;

    int GetKeyCount() const { return static_cast<int>(m_Curve.size()); }
    const Keyframe& GetKey(int index) const { return m_Curve[index]; }
    const dynamic_array<Keyframe>& GetKeys() const { return m_Curve; }

    int GetPreInfinity() const { return m_PreInfinity; }
    int GetPostInfinity() const { return m_PostInfinity; }
    void SetPreInfinity(int mode) { m_PreInfinity = mode; InvalidateCache(); }
    void SetPostInfinity(int mode) { m_PostInfinity = mode; InvalidateCache(); }

    const Cache& GetEvaluationCache() const { return m_Cache; }

private:
    float EvaluateCache(const Cache& cache, float time) const;
    // Finds the segment at wrappedTime and caches it covering the repetition at wrappedTime + offset.
    void CacheSegment(float wrappedTime, float timeOffset);

    Cache m_Cache;
    Cache m_ClampCache; // same layout; kept and invalidated together with m_Cache
    dynamic_array<Keyframe> m_Curve;
    int32_t m_PreInfinity;
    int32_t m_PostInfinity;
};
