/*
 * Scales size, adds spin and tints colour by how fast a particle moves. The three Apply methods
 * share one path: the stored range becomes a scale and offset once per call, SpeedTime turns a
 * particle's speed into a time from 0 to 1, and the curve or gradient is read there with a random
 * value drawn from the particle's seed. CheckConsistency keeps the range from collapsing to zero
 * width before that mapping is built.
 */
#include "Runtime/Particles/Modules/BySpeedModules.h"
#include <algorithm>
#include "Runtime/Particles/Modules/ColorTint.h"
#include "Runtime/Particles/Modules/ParticleRandom.h"
#include "Runtime/Particles/ParticleStorage.h"

namespace
{
constexpr float kNarrowestSpeedRange = 0.001f;

// The particle's speed mapped through the range onto [0, 1].
float SpeedTime(const ParticleStorage& particles, uint64_t i, const ScaleOffset& mapping)
{
    // The length of the summed velocities, so opposite ones cancel: (3, 0, 0) and (-3, 0, 0) give
    // speed 0.
    const float speed = Magnitude(particles.velocity[i] + particles.animatedVelocity[i]);
    return std::clamp(mapping.offset + mapping.scale * speed, 0.0f, 1.0f);
}

void WidenDownwards(Vector2f& range)
{
    // The high end stays put: (2, 2) becomes (1.999, 2).
    if (range.y - kNarrowestSpeedRange < range.x)
        range.x = range.y - kNarrowestSpeedRange;
}
} // namespace

void SizeBySpeedModule::CheckConsistency() { WidenDownwards(range); }
void ColorBySpeedModule::CheckConsistency() { WidenDownwards(range); }

void RotationBySpeedModule::CheckConsistency()
{
    // A negated test, so a NaN high end is replaced as well; (2, 2) becomes (2, 2.001).
    if (!(range.x + kNarrowestSpeedRange < range.y))
        range.y = range.x + kNarrowestSpeedRange;
}

void SizeBySpeedModule::Apply(const ParticleStorage& particles, float* sizes, uint64_t first, uint64_t end)
{
    const ScaleOffset mapping = RangeToScaleOffset(range.x, range.y);
    for (uint64_t i = first; i < end; ++i)
    {
        const float value = curve.Evaluate(SpeedTime(particles, i, mapping), ParticleRandom01(particles.randomSeed[i], kParticleRandomSizeBySpeed));
        sizes[i] *= value > 0.0f ? value : 0.0f; // NaN gives 0 too
    }
}

void RotationBySpeedModule::Apply(ParticleStorage& particles, uint64_t first, uint64_t end)
{
    if (!particles.UsesAngularVelocity())
        return;
    const ScaleOffset mapping = RangeToScaleOffset(range.x, range.y);
    for (uint64_t i = first; i < end; ++i)
        particles.angularVelocity[i] +=
            curve.Evaluate(SpeedTime(particles, i, mapping), ParticleRandom01(particles.randomSeed[i], kParticleRandomRotationBySpeed));
}

void ColorBySpeedModule::Apply(const ParticleStorage& particles, ColorRGBA32* colors, uint64_t first, uint64_t end)
{
    // Baked once per call, so the loop reads the baked form for its particles.
    BakedGradientPair baked;
    gradient.Bake(baked);
    const ScaleOffset mapping = RangeToScaleOffset(range.x, range.y);
    for (uint64_t i = first; i < end; ++i)
    {
        const float t = SpeedTime(particles, i, mapping);
        const uint8_t r8 = ParticleRandomByte(particles.randomSeed[i], kParticleRandomColorBySpeed);
        colors[i] = MultiplyByTint(colors[i], EvaluateBakedByState(gradient, baked, t, r8));
    }
}
