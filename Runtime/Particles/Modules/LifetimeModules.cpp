/*
 * Applies the size, rotation and colour curves over a particle's life. The stored age is a
 * percentage, hence the factor 0.01, and each random value comes from the particle's seed and a
 * constant for the module, so it stays the same from step to step without being stored. Sizes and
 * colours change in arrays the caller passes, rotation in the storage itself.
 */
#include "Runtime/Particles/Modules/LifetimeModules.h"
#include <algorithm>
#include "Runtime/Particles/Modules/ColorTint.h"
#include "Runtime/Particles/Modules/LifetimeCurve.h"
#include "Runtime/Particles/Modules/ParticleRandom.h"
#include "Runtime/Particles/ParticleStorage.h"

void SizeModule::Apply(const ParticleStorage& particles, float* sizes, uint64_t first, uint64_t end)
{
    for (uint64_t i = first; i < end; ++i)
    {
        const float r = ParticleRandom01(particles.randomSeed[i], kParticleRandomSizeOverLifetime);
        // Scales what the array already holds, so the caller fills it with base sizes first and
        // applies this once. Negative curve values count as 0.
        sizes[i] *= std::max(EvaluateOverLifetime(curve, particles.age[i] * 0.01f, r), 0.0f);
    }
}

void RotationModule::Apply(ParticleStorage& particles, uint64_t first, uint64_t end)
{
    if (!particles.UsesAngularVelocity())
        return;
    for (uint64_t i = first; i < end; ++i)
    {
        const float r = ParticleRandom01(particles.randomSeed[i], kParticleRandomRotationOverLifetime);
        particles.angularVelocity[i] += EvaluateOverLifetime(curve, particles.age[i] * 0.01f, r);
    }
}

// Adds the whole spin since birth in one go, for the entire storage. A second call would add it
// again.
void RotationModule::ApplyClosedForm(ParticleStorage& particles)
{
    // The integral forms, from the polynomial ones or from the segmented pieces.
    auto spinOf = [](auto& maxForm, auto& minForm, ParticleStorage& storage) {
        // Converts the form in place, which is why the callers below hand over copies or freshly
        // built pieces, never the curve's own polynomials.
        maxForm.ToIntegral();
        minForm.ToIntegral();
        for (uint64_t i = 0; i < storage.GetCount(); ++i)
        {
            const float a = storage.age[i] * 0.01f;
            const float r = ParticleRandom01(storage.randomSeed[i], kParticleRandomRotationOverLifetime);
            const float lifetime = 1.0f / storage.invStartLifetime[i];
            // The integral runs over normalised age, so the lifetime turns it into seconds: a
            // constant 90 up to a = 0.25 gives 22.5, and a lifetime of 4 makes that 90.
            storage.rotation[i] += (r * maxForm.EvaluateIntegral(a) + (1.0f - r) * minForm.EvaluateIntegral(a)) * lifetime;
        }
    };
    if (curve.isPolynomial)
    {
        TwoSegmentPolynomial maxForm = curve.polyMax, minForm = curve.polyMin;
        spinOf(maxForm, minForm, particles);
    }
    else
    {
        SegmentedPolynomial maxForm, minForm;
        curve.BuildSegmented(maxForm, minForm);
        spinOf(maxForm, minForm, particles);
    }
}

void ColorModule::Apply(const ParticleStorage& particles, ColorRGBA32* colors, uint64_t first, uint64_t end)
{
    BakedGradientPair baked;
    // Baked once per call, ahead of the loop, and shared by the whole range.
    gradient.Bake(baked);
    for (uint64_t i = first; i < end; ++i)
    {
        const uint8_t r8 = ParticleRandomByte(particles.randomSeed[i], kParticleRandomColorOverLifetime);
        colors[i] = MultiplyByTint(colors[i], EvaluateBakedByState(gradient, baked, particles.age[i] * 0.01f, r8));
    }
}
