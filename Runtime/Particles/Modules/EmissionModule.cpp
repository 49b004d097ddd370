/*
 * Works out how many particles a step emits, and an upper bound for a longer stretch of time. The
 * rate gives a fractional amount that TakeWholeParticles splits into a whole count and a carry
 * held by the caller, so a slow rate still emits after enough steps. Bursts are whole counts added
 * on top, in time mode only.
 */
#include "Runtime/Particles/Modules/EmissionModule.h"
#include <algorithm>
#include <cmath>

namespace
{
// Far more than any system holds; keeps the truncation to an integer defined for any rate.
constexpr double kMaxEmitPerStep = 4294967295.0;

// Turns n more particles (with the carried fraction) into a whole count, keeping the rest.
uint64_t TakeWholeParticles(float n, float& emitInterval, float& emitCarry)
{
    // The spacing is a fraction of the step: n = 2.5 gives 0.4. Tiny, negative or NaN amounts give
    // 1, which avoids dividing by zero.
    emitInterval = n >= 1e-4f ? 1.0f / n : 1.0f;
    const float sum = n + emitCarry;
    // Written as a negation so that NaN also lands here and cannot stay in the carry.
    if (!(sum >= 0.0f))
    {
        emitCarry = 0.0f;
        return 0;
    }
    if (double(sum) >= kMaxEmitPerStep)
    {
        emitCarry = 0.0f;
        return uint64_t(kMaxEmitPerStep);
    }
    // For example 2.5 new particles and a carry of 0.7 make 3.2: 3 are emitted and about 0.2 is
    // kept.
    const uint64_t whole = uint64_t(sum);
    emitCarry = sum - float(whole);
    return whole;
}

float NotNegative(float value) { return value > 0.0f ? value : 0.0f; }
} // namespace

EmissionModule::EmissionModule() : ParticleSystemModule(true) {}

void EmissionModule::CheckConsistency()
{
    rate.scalar = NotNegative(rate.scalar);
    // Has to follow the clamp, because the polynomial forms are evaluated without a further
    // multiplication by the scalar.
    rate.BuildPolynomials();
    for (int i = 0; i < m_BurstCount && i < kMaxBursts; ++i)
        burstTimes[i] = NotNegative(burstTimes[i]);
}

float EmissionModule::RateAt(float normalizedTime) { return NotNegative(rate.Evaluate(normalizedTime, 1.0f)); }

EmitCounts EmissionModule::ComputeEmitCount(float& emitInterval, float& emitCarry, const Vector3f& emitterVelocity, float t0, float t1,
                                            float dt, float length)
{
    if (m_Type != kEmissionOverTime)
    {
        const float speed = std::sqrt(Dot(emitterVelocity, emitterVelocity));
        // The rate counts per unit of travel here: rate 10 at speed 3 for 0.02 s gives 0.6
        // particles.
        const uint64_t count = TakeWholeParticles(RateAt(t1 / length) * dt * speed, emitInterval, emitCarry);
        return EmitCounts{count, count};
    }

    const float a = NotNegative(t0), b = NotNegative(t1);
    // An end before the start means the cycle restarted within the step. With length 5, going from
    // 4.9 to 0.1 counts 0.1 s at the start of the cycle and 0.1 s at its end.
    const bool wrapped = b < a;
    const float n = wrapped ? b * RateAt(b / length) + (length - a) * RateAt(length / length) : (b - a) * RateAt(b / length);
    const uint64_t rateCount = TakeWholeParticles(n, emitInterval, emitCarry);
    uint64_t total = rateCount;
    const int bursts = std::min<int>(m_BurstCount, kMaxBursts);
    // The range is half open, so a burst on the border between two steps fires in the later one
    // only.
    auto addBurstsIn = [&](float from, float to) {
        for (int j = 0; j < bursts; ++j)
            if (burstTimes[j] >= from && burstTimes[j] < to)
                total += burstCounts[j];
    };
    if (wrapped)
    {
        addBurstsIn(0.0f, b);
        // The small excess lets a burst set exactly at the cycle's end go off before the wrap.
        addBurstsIn(a, length + 1e-4f);
    }
    else
    {
        addBurstsIn(a, b);
    }
    return EmitCounts{total, rateCount};
}

uint64_t EmissionModule::MostEmittedIn(float time, float length, float emitterSpeed) const
{
    if (!enabled)
        return 0;
    double n = double(std::max(rate.ValueRange().highest, 0.0f)) * double(time);
    if (m_Type != kEmissionOverTime)
    {
        n *= double(emitterSpeed);
    }
    else
    {
        double bursts = 0.0;
        for (int j = 0; j < std::min<int>(m_BurstCount, kMaxBursts); ++j)
            bursts += burstCounts[j];
        // The 2 covers the partial cycles at both ends: 7 s in a cycle of 5 gives 1 + 2 = 3, and a
        // span from 4.9 to 11.9 does touch three cycles.
        n += bursts * (std::floor(double(time) / double(length)) + 2.0);
    }
    // A margin for the float sums of the steps; NaN and the huge take the cap.
    n = n * 1.001 + 2.0;
    return n < kMaxEmitPerStep ? uint64_t(n) : uint64_t(kMaxEmitPerStep);
}
