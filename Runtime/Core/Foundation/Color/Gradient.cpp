#include "Runtime/Core/Foundation/Color/Gradient.h"

#include <algorithm>

GradientNEW::GradientNEW()
{
    for (int i = 0; i < kMaxNumKeys; ++i)
    {
        m_Keys[i] = ColorRGBA32(0, 0, 0, 0);
        m_ColorTimes[i] = 0;
        m_AlphaTimes[i] = 0;
    }
    m_Keys[0] = ColorRGBA32(255, 255, 255, 255);
    m_Keys[1] = ColorRGBA32(255, 255, 255, 255);
    m_ColorTimes[1] = kMaxKeyTime;
    m_AlphaTimes[1] = kMaxKeyTime;
    m_NumColorKeys = 2;
    m_NumAlphaKeys = 2;
}

void GradientNEW::RepairAfterLoad()
{
    if (m_NumColorKeys > kMaxNumKeys)
        m_NumColorKeys = kMaxNumKeys;
    if (m_NumAlphaKeys > kMaxNumKeys)
        m_NumAlphaKeys = kMaxNumKeys;

    if (m_NumColorKeys < 2)
    {
        m_NumColorKeys = 2;
        m_Keys[1].r = m_Keys[0].r;
        m_Keys[1].g = m_Keys[0].g;
        m_Keys[1].b = m_Keys[0].b;
        m_ColorTimes[0] = 0;
        m_ColorTimes[1] = kMaxKeyTime;
    }
    if (m_NumAlphaKeys < 2)
    {
        m_NumAlphaKeys = 2;
        m_Keys[1].a = m_Keys[0].a;
        m_AlphaTimes[0] = 0;
        m_AlphaTimes[1] = kMaxKeyTime;
    }
}

namespace
{
int UsableKeyCount(uint8_t storedCount)
{
    return std::min<int>(storedCount, GradientNEW::kMaxNumKeys);
}

struct KeySegment
{
    int left;       // the segment runs from key left to key left + 1
    uint32_t fraction; // 0 … 256
};

// Finds the segment of a key list at time t and the 8-bit fraction of t inside it. The list needs
// at least two keys. For ascending keys this is exactly: clamp t to the key range, take the first
// segment whose end is not before t, fraction ((t - start) * 65536 / length) >> 8 with a zero
// length taken as 1. Unsorted keys would underflow that unsigned arithmetic, so the fraction is
// held to 0 … 256 and the search to the last segment: the result stays between two key values.
KeySegment FindKeySegment(const uint16_t* keyTimes, int keyCount, uint32_t t)
{
    t = std::max<uint32_t>(t, keyTimes[0]);
    t = std::min<uint32_t>(t, keyTimes[keyCount - 1]);

    int left = keyCount - 2;
    for (int i = 0; i < keyCount - 1; ++i)
    {
        if (keyTimes[i + 1] >= t)
        {
            left = i;
            break;
        }
    }

    const uint32_t start = keyTimes[left];
    const uint32_t end = keyTimes[left + 1];
    const uint64_t offset = t > start ? t - start : 0;
    const uint64_t length = end > start ? end - start : 1;
    const uint64_t fraction = ((offset * 65536u) / length) >> 8;
    return {left, static_cast<uint32_t>(std::min<uint64_t>(fraction, 256))};
}

uint32_t LerpByte(uint8_t a0, uint8_t a1, uint32_t fraction)
{
    return uint32_t(int(a0) + (((int(a1) - int(a0)) * int(fraction)) >> 8)) & 0xFF;
}

// Removes repeated times: a later duplicate of entry i is overwritten by the current last entry,
// which is then compared in its turn.
uint32_t RemoveDuplicateTimes(uint32_t* times, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t j = i + 1;
        while (j < count)
        {
            if (times[j] == times[i])
                times[j] = times[--count];
            else
                ++j;
        }
    }
    return count;
}

// At most 16 entries: an exchange sort that steps back after each swap is plenty.
void SortTimes(uint32_t* times, uint32_t count)
{
    uint32_t k = 1;
    while (k < count)
    {
        if (times[k - 1] > times[k])
        {
            std::swap(times[k - 1], times[k]);
            if (k > 1)
                --k;
        }
        else
        {
            ++k;
        }
    }
}
} // namespace

uint32_t LerpPackedColor(uint32_t c0, uint32_t c1, uint32_t fraction)
{
    const uint32_t low0 = c0 & 0x00FF00FF;
    const uint32_t low1 = c1 & 0x00FF00FF;
    const uint32_t high0 = (c0 >> 8) & 0x00FF00FF;
    const uint32_t high1 = (c1 >> 8) & 0x00FF00FF;
    const uint32_t low = (low0 + (((low1 - low0) * fraction) >> 8)) & 0x00FF00FF;
    const uint32_t high = (high0 + (((high1 - high0) * fraction) >> 8)) & 0x00FF00FF;
    return low | (high << 8);
}

uint32_t GradientTimeFromNormalized(float t)
{
    if (t > 1.0f)
        return GradientNEW::kMaxKeyTime;
    return static_cast<uint32_t>(std::max(t, 0.0f) * 65535.0f + 0.5f);
}

uint32_t EvaluateGradientPacked(const GradientNEW& gradient, uint32_t time16)
{
    const int colorKeyCount = UsableKeyCount(gradient.m_NumColorKeys);
    const int alphaKeyCount = UsableKeyCount(gradient.m_NumAlphaKeys);
    uint32_t packed = 0xFFFFFFFFu;
    if (colorKeyCount >= 2)
    {
        const KeySegment segment = FindKeySegment(gradient.m_ColorTimes, colorKeyCount, time16);
        packed = LerpPackedColor(gradient.m_Keys[segment.left].AsUInt32(), gradient.m_Keys[segment.left + 1].AsUInt32(),
                                 segment.fraction);
    }
    if (alphaKeyCount >= 2)
    {
        const KeySegment segment = FindKeySegment(gradient.m_AlphaTimes, alphaKeyCount, time16);
        const uint32_t alpha = LerpByte(gradient.m_Keys[segment.left].a, gradient.m_Keys[segment.left + 1].a, segment.fraction);
        packed = (packed & 0x00FFFFFFu) | (alpha << 24);
    }
    return packed;
}

void BuildOptimizedGradient(const GradientNEW& gradient, OptimizedGradient& optimized)
{
    const int colorKeyCount = UsableKeyCount(gradient.m_NumColorKeys);
    const int alphaKeyCount = UsableKeyCount(gradient.m_NumAlphaKeys);

    uint32_t times[OptimizedGradient::kMaxSampleTimes];
    uint32_t count = 0;
    for (int i = 0; i < colorKeyCount; ++i)
        times[count++] = gradient.m_ColorTimes[i];
    for (int i = 0; i < alphaKeyCount; ++i)
        times[count++] = gradient.m_AlphaTimes[i];
    count = RemoveDuplicateTimes(times, count);
    SortTimes(times, count);

    for (uint32_t k = 0; k < count; ++k)
    {
        optimized.colors[k] = EvaluateGradientPacked(gradient, times[k]);
        optimized.times[k] = times[k];
    }

    optimized.count = count;
    for (uint32_t k = 1; k < count; ++k)
    {
        uint32_t difference = times[k] - times[k - 1];
        if (difference == 0)
            difference = 1;
        optimized.reciprocals[k] = 0x1000000u / difference + 1;
    }
}
