/*
 * Samples a keyframed float curve through a cache of one segment. Evaluate answers from m_Cache
 * while the time stays inside the cached range; otherwise it wraps the time, finds the segment and
 * rebuilds the cubic, or hands over to EvaluateWithoutCache when the wrap mode does not suit a
 * cache. That second path computes the Hermite blend straight from the keys and takes only a
 * search hint from m_Cache. A hit is decided by time alone, so a change to keys or wrap modes has
 * to invalidate the cache. The searches rely on keys sorted by time.
 */
#include "Runtime/Core/Foundation/Curves/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Segments shorter than this are cached as if they had this length, so the cubic stays finite.
constexpr float kMinimumSegmentLength = 0.0001f;

// An infinite tangent on either end makes the segment a step that holds its left value.
bool IsStepSegment(float outSlope, float inSlope)
{
    return std::isinf(outSlope) || std::isinf(inSlope);
}

// first + ((t - first) mod length), the modulo floored so that it is never negative. A curve
// whose keys all share one time has no length to repeat; it maps everything to that time
// instead of dividing by zero.
float RepeatTime(float time, float first, float length)
{
    if (!(length > 0.0f))
        return first;
    const float offset = time - first;
    // With first 1, length 2 and time 0.5, the offset -0.5 floors to -1 lengths, giving 1.5 and so
    // 2.5.
    return first + (offset - length * std::floor(offset / length));
}

// A triangle wave with a period of twice the length: keys from 1 to 3 and time 5.5 give offset
// 4.5, folded to 0.5 within the period of 4, then 2 - |0.5 - 2| = 0.5, so 1.5.
float PingPongTime(float time, float first, float length)
{
    if (!(length > 0.0f))
        return first;
    const float offset = time - first;
    const float doubled = 2.0f * length;
    return first + (length - std::fabs(offset - doubled * std::floor(offset / doubled) - length));
}
} // namespace

AnimationCurve::AnimationCurve()
    : m_Curve(kMemAnimation), m_PreInfinity(kWrapClamp), m_PostInfinity(kWrapClamp)
{
    // Cache has no default initializers, so its fields are indeterminate until this runs.
    InvalidateCache();
}

void AnimationCurve::InvalidateCache()
{
    for (Cache* cache : {&m_Cache, &m_ClampCache})
    {
        cache->index = 0;
        // Even t = +∞ misses: it passes the start test but fails time < timeEnd.
        cache->time = kInfinity;
        cache->timeEnd = kInfinity;
        cache->coeff[0] = cache->coeff[1] = cache->coeff[2] = cache->coeff[3] = 0.0f;
    }
}

float AnimationCurve::EvaluateCache(const Cache& cache, float time) const
{
    const float delta = time - cache.time;
    return cache.coeff[3] + delta * (cache.coeff[2] + delta * (cache.coeff[1] + delta * cache.coeff[0]));
}

void AnimationCurve::CacheSegment(float wrappedTime, float timeOffset)
{
    int left = 0;
    int right = 0;
    FindIndexForSampling(m_Cache, wrappedTime, left, right);
    CalculateCacheData(m_Cache, left, right, timeOffset);
}

float AnimationCurve::Evaluate(float time)
{
    const int count = GetKeyCount();
    if (count == 0)
        return 0.0f;
    if (count == 1)
        return m_Curve[0].value;

    if (time >= m_Cache.time && time < m_Cache.timeEnd)
        return EvaluateCache(m_Cache, time);

    const float first = m_Curve[0].time;
    const float last = m_Curve[count - 1].time;
    // Includes the last key itself: with repeat and keys (0, 0), (1, 1), t = 1 starts the next
    // repetition and gives 0, whereas WrapTime leaves 1 unchanged.
    if (time >= last)
    {
        if (m_PostInfinity == kWrapRepeat)
        {
            float wrapped = RepeatTime(time, first, last - first);
            wrapped = std::min(std::max(wrapped, first), last);
            // The offset makes the cache cover the repetition that contains `time`.
            CacheSegment(wrapped, time - wrapped);
        }
        else if (m_PostInfinity == kWrapClamp)
        {
            m_Cache.index = count - 1;
            m_Cache.time = last;
            m_Cache.timeEnd = kInfinity;
            m_Cache.coeff[0] = m_Cache.coeff[1] = m_Cache.coeff[2] = 0.0f;
            m_Cache.coeff[3] = m_Curve[count - 1].value;
            // Directly, not through the cubic: at t = +∞ the zero terms would make it NaN.
            return m_Cache.coeff[3];
        }
        else
        {
            // Ping-pong plays alternate repetitions backwards, which a cubic shifted in time
            // cannot represent. It and unknown modes therefore leave m_Cache untouched.
            return EvaluateWithoutCache(time);
        }
    }
    else if (time < first)
    {
        if (m_PreInfinity == kWrapRepeat)
        {
            // With keys from 0 to 1, t = -0.75 wraps to 0.25; the offset -1 makes the cache cover
            // [-1, 0).
            const float wrapped = RepeatTime(time, first, last - first);
            CacheSegment(wrapped, time - wrapped);
        }
        else if (m_PreInfinity == kWrapClamp)
        {
            m_Cache.index = 0;
            // Kept finite so that t = -∞ never hits this cache (the cubic would give NaN there).
            m_Cache.time = std::max(time - 1000.0f, std::numeric_limits<float>::lowest());
            m_Cache.timeEnd = first;
            m_Cache.coeff[0] = m_Cache.coeff[1] = m_Cache.coeff[2] = 0.0f;
            m_Cache.coeff[3] = m_Curve[0].value;
            return m_Cache.coeff[3];
        }
        else
        {
            return EvaluateWithoutCache(time);
        }
    }
    else
    {
        CacheSegment(time, 0.0f);
    }
    // Takes the unwrapped time, because the cached start already includes the repetition's offset.
    return EvaluateCache(m_Cache, time);
}

// Looks near the hint first, up to three keys ahead or two back, then falls back on a binary
// search. With distinct key times the hint affects only the cost, not the answer. Needs at least
// one key; with none, right would become -1.
void AnimationCurve::FindIndexForSampling(const Cache& cache, float time, int& left, int& right) const
{
    const int count = GetKeyCount();
    const int hint = cache.index;
    if (hint >= 0 && hint < count)
    {
        if (time > m_Curve[hint].time)
        {
            for (int j = hint + 1; j <= hint + 3 && j < count; ++j)
            {
                if (time < m_Curve[j].time)
                {
                    left = j - 1;
                    right = std::min(j, count - 1);
                    return;
                }
            }
        }
        else
        {
            for (int j = hint; j >= hint - 2 && j >= 0; --j)
            {
                if (time >= m_Curve[j].time)
                {
                    left = j;
                    right = std::min(j + 1, count - 1);
                    return;
                }
            }
        }
    }

    // The first key later than time. A wrapped time that rounding put just before the first key
    // still samples the first segment rather than a key before the array.
    const Keyframe* upper = std::upper_bound(m_Curve.begin(), m_Curve.end(), time,
                                             [](float t, const Keyframe& key) { return t < key.time; });
    const int index = static_cast<int>(upper - m_Curve.begin());
    left = std::max(index - 1, 0);
    right = std::min(index, count - 1);
}

void AnimationCurve::CalculateCacheData(Cache& cache, int left, int right, float timeOffset) const
{
    const Keyframe& leftKey = m_Curve[left];
    const Keyframe& rightKey = m_Curve[right];
    cache.index = left;
    cache.time = leftKey.time + timeOffset;
    cache.timeEnd = rightKey.time + timeOffset;

    // Must come before the cubic, where infinite slopes would produce infinities or NaN.
    if (IsStepSegment(leftKey.outSlope, rightKey.inSlope))
    {
        cache.coeff[0] = cache.coeff[1] = cache.coeff[2] = 0.0f;
        cache.coeff[3] = leftKey.value;
        return;
    }

    float dx = rightKey.time - leftKey.time;
    if (dx < kMinimumSegmentLength)
        dx = kMinimumSegmentLength;
    const float dy = rightKey.value - leftKey.value;
    const float m0 = leftKey.outSlope;
    const float m1 = rightKey.inSlope;
    // The Hermite cubic in powers of the time since the left key. Flat keys (0, 0) and (1, 1) give
    // -2, 3, 0, 0, so at 0.5 the value is 0.75 - 0.25 = 0.5.
    cache.coeff[0] = (m0 * dx + m1 * dx - 2.0f * dy) / (dx * dx * dx);
    cache.coeff[1] = (3.0f * dy - 2.0f * m0 * dx - m1 * dx) / (dx * dx);
    cache.coeff[2] = m0;
    cache.coeff[3] = leftKey.value;
}

float AnimationCurve::EvaluateWithoutCache(float time) const
{
    const int count = GetKeyCount();
    if (count == 0)
        return 0.0f;
    if (count == 1)
        return m_Curve[0].value;

    const float wrapped = WrapTime(time);
    int left = 0;
    int right = 0;
    // Only the index of m_Cache is read, but Evaluate writes it, so the two must not overlap
    // across threads on one curve.
    FindIndexForSampling(m_Cache, wrapped, left, right);
    const Keyframe& leftKey = m_Curve[left];
    const Keyframe& rightKey = m_Curve[right];
    if (IsStepSegment(leftKey.outSlope, rightKey.inSlope))
        return leftKey.value;

    const float dx = rightKey.time - leftKey.time;
    float s = 0.0f;
    float m0 = 0.0f;
    float m1 = 0.0f;
    // A zero length arises at the last key, where left equals right; s stays 0 and the blend
    // reduces to the left value.
    if (dx != 0.0f)
    {
        s = (wrapped - leftKey.time) / dx;
        m0 = dx * leftKey.outSlope;
        m1 = dx * rightKey.inSlope;
    }
    const float s2 = s * s;
    const float s3 = s2 * s;
    return leftKey.value * (2.0f * s3 - 3.0f * s2 + 1.0f) + m0 * (s3 - 2.0f * s2 + s) + m1 * (s3 - s2) +
           rightKey.value * (3.0f * s2 - 2.0f * s3);
}

float AnimationCurve::WrapTime(float time) const
{
    const int count = GetKeyCount();
    if (count == 0)
        return time;
    const float first = m_Curve[0].time;
    const float last = m_Curve[count - 1].time;

    int mode;
    if (time < first)
        mode = m_PreInfinity;
    else if (time > last)
        mode = m_PostInfinity;
    else
        return time;

    if (mode == kWrapClamp)
        return time < first ? first : last;
    if (mode == kWrapPingPong)
        return PingPongTime(time, first, last - first);
    return RepeatTime(time, first, last - first);
}

int AnimationCurve::AddKey(const Keyframe& key)
{
    InvalidateCache();
    Keyframe* position = std::lower_bound(m_Curve.begin(), m_Curve.end(), key.time,
                                          [](const Keyframe& k, float t) { return k.time < t; });
    if (position != m_Curve.end() && position->time == key.time)
        return -1;
    // Taken before the insertion, which may move the buffer and leave position dangling.
    const int index = static_cast<int>(position - m_Curve.begin());
    m_Curve.insert(position, key);
    return index;
}

void AnimationCurve::RemoveKeys(int first, int end)
{
    InvalidateCache();
    const int count = GetKeyCount();
    first = std::max(first, 0);
    end = std::min(end, count);
    if (first >= end)
        return;
    m_Curve.erase(m_Curve.begin() + first, m_Curve.begin() + end);
}

void AnimationCurve::Assign(const Keyframe* first, const Keyframe* last)
{
    m_Curve.assign(first, last);
    InvalidateCache();
}

// Slopes are value per time, so dividing them keeps the shape: the value at factor × t equals the
// former value at t. The factor must be positive, since a negative one reverses the key order and
// zero divides by zero.
void AnimationCurve::ScaleTime(float factor)
{
    for (Keyframe& key : m_Curve)
    {
        key.time *= factor;
        key.inSlope /= factor;
        key.outSlope /= factor;
    }
    InvalidateCache();
}
