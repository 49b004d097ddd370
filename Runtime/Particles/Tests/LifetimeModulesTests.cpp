/*
 * Checks the size, rotation and colour modules on particles whose ages are round percentages, so
 * that expected results can be worked out by hand. A test sets the state, scalar and keys of a
 * module's curve or gradient, then builds or switches off the polynomial forms where it needs
 * them, and calls Apply on a half-open index range. Apply works on what the array already holds:
 * sizes and colours are multiplied, spin is added. Results therefore carry over between calls
 * unless a test refills the buffer.
 */
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Particles/Modules/LifetimeModules.h"
#include "Runtime/Particles/Modules/ParticleRandom.h"
#include "Runtime/Particles/ParticleStorage.h"

namespace
{
// n particles with ages 0, 10, 20, … percent, seeds 1, 2, 3, …, lifetime 2 s.
ParticleStorage Aged(uint64_t n)
{
    ParticleStorage particles;
    particles.EnableAngularVelocity();
    particles.Resize(n);
    for (uint64_t i = 0; i < n; ++i)
    {
        particles.age[i] = 10.0f * float(i);
        particles.randomSeed[i] = uint32_t(i + 1);
        particles.angularVelocity[i] = 0.0f;
        particles.rotation[i] = 0.0f;
        particles.invStartLifetime[i] = 0.5f;
    }
    return particles;
}

// The keys lie one unit of time apart, so to − from used as slope on both sides makes the cubic a
// straight line. Forms built earlier do not follow the new keys: call BuildPolynomials afterwards.
void SetRamp(MinMaxCurve& curve, float from, float to)
{
    const float slope = to - from;
    const Keyframe keys[] = {Keyframe(0.0f, from, slope, slope), Keyframe(1.0f, to, slope, slope)};
    curve.maxCurve.Assign(keys, keys + 2);
}
} // namespace

TEST(SizeModule, ScalesByTheCurveAndNeverBelowZero)
{
    SizeModule module;
    EXPECT_FALSE(module.enabled);
    ParticleStorage particles = Aged(11);
    std::vector<float> sizes(11, 2.0f);
    // The module is still disabled, yet Apply does its work, so looking at enabled is up to the
    // caller. Size 2 × −2 would be −4 and is held at 0.
    module.curve.scalar = -2.0f;
    module.Apply(particles, sizes.data(), 0, 11);
    for (float size : sizes)
        EXPECT_EQ(size, 0.0f);

    // A ramp from 1 to 3 over the life, with and without the polynomial form.
    module.curve.scalar = 1.0f;
    module.curve.minMaxState = kMinMaxCurveCurve;
    SetRamp(module.curve, 1.0f, 3.0f);
    for (bool polynomial : {true, false})
    {
        // The build must come after scalar and keys are set, because the forms contain both. In
        // the second pass the short circuit skips the build and clears the flag, which sends Apply
        // to the curves.
        module.curve.isPolynomial = polynomial && module.curve.BuildPolynomials();
        std::fill(sizes.begin(), sizes.end(), 2.0f);
        module.Apply(particles, sizes.data(), 1, 11);
        EXPECT_EQ(sizes[0], 2.0f) << "outside the range";
        EXPECT_NEAR(sizes[5], 2.0f * 2.0f, 1e-4f);
        EXPECT_NEAR(sizes[10], 2.0f * 3.0f, 1e-4f);
    }

    // Two constants: each particle its own pick, the same pick every frame.
    module.curve.minMaxState = kMinMaxCurveTwoConstants;
    module.curve.scalar = 4.0f;
    const Keyframe low(0.0f, 0.25f);
    module.curve.minCurve.Assign(&low, &low + 1);
    module.curve.isPolynomial = module.curve.BuildPolynomials();
    std::vector<float> first(11, 1.0f), second(11, 1.0f);
    module.Apply(particles, first.data(), 0, 11);
    module.Apply(particles, second.data(), 0, 11);
    EXPECT_EQ(first, second);
    // Particle 1 has seed 2, and the pick depends on that seed and the module's own constant, not
    // on the frame.
    const float r = ParticleRandom01(2, kParticleRandomSizeOverLifetime);
    EXPECT_NEAR(first[1], (1.0f - r) * 1.0f + r * 4.8f, 1e-5f) << "min form 0.25 × 4, max form the ramp × 4 at 10 %";
    module.curve.isPolynomial = false;
    // first[1] still holds the earlier result, equal to second[1], and is now multiplied once more
    // by 1.2 × 4 = 4.8.
    module.Apply(particles, first.data(), 1, 2);
    EXPECT_NEAR(first[1], second[1] * 4.8f, 1e-4f) << "without the forms: the max curve alone";
}

TEST(RotationModule, AddsTheSpinAfterTheStepClearedIt)
{
    RotationModule module;
    ParticleStorage particles = Aged(4);
    module.curve.scalar = 1.5f;
    module.Apply(particles, 0, 4);
    for (uint64_t i = 0; i < 4; ++i)
        EXPECT_EQ(particles.angularVelocity[i], 1.5f);

    // Without the polynomial form state 3 spins by the max curve alone.
    module.curve.minMaxState = kMinMaxCurveTwoConstants;
    module.curve.isPolynomial = false;
    SetRamp(module.curve, -1.0f, 1.0f);
    module.curve.scalar = 2.0f;
    // The velocities still hold 1.5 from the first call. At age 20 % the ramp gives −0.6, so 1.5 −
    // 1.2 = 0.3 remains.
    module.Apply(particles, 0, 4);
    EXPECT_NEAR(particles.angularVelocity[2], 1.5f + 2.0f * (-1.0f + 2.0f * 0.2f), 1e-4f);

    ParticleStorage noSpin;
    noSpin.Resize(2);
    module.Apply(noSpin, 0, 2); // keeps no angular velocities: nothing to write
    EXPECT_EQ(noSpin.angularVelocity.size(), 0u);
}

TEST(RotationModule, TheClosedFormIntegratesTheSpinOverTheLifeSoFar)
{
    RotationModule module;
    module.curve.minMaxState = kMinMaxCurveCurve;
    module.curve.scalar = 3.0f;
    SetRamp(module.curve, 0.0f, 1.0f); // ω(a) = 3a rad/s at age fraction a
    for (bool polynomial : {true, false})
    {
        module.curve.isPolynomial = polynomial && module.curve.BuildPolynomials();
        // Both passes start from new particles with rotation 0, so neither sees the other's
        // result. The oldest particle ends at 1.5 × 1 × 2 = 3 rad.
        ParticleStorage particles = Aged(11);
        module.ApplyClosedForm(particles);
        // ∫0..a 3u du = 1.5 a², times the 2 s lifetime.
        for (uint64_t i = 0; i < 11; ++i)
        {
            const float a = 0.1f * float(i);
            EXPECT_NEAR(particles.rotation[i], 1.5f * a * a * 2.0f, 1e-4f) << (polynomial ? "polynomial " : "segmented ") << i;
        }
    }
}

TEST(ColorModule, TintsByStateWithTheBakedTables)
{
    ColorModule module;
    ParticleStorage particles = Aged(11);
    std::vector<ColorRGBA32> colors(11, ColorRGBA32(200, 100, 50, 255));
    module.Apply(particles, colors.data(), 0, 11);
    EXPECT_EQ(colors[3], ColorRGBA32(200, 100, 50, 255)) << "white keeps the colour";
    module.gradient.maxColor = ColorRGBA32::FromUInt32(0x80FFFFFFu);
    module.Apply(particles, colors.data(), 0, 1);
    // A tint byte v multiplies by (v + 1) / 256. So 255 is exactly one, and alpha 128 turns 255
    // into 32895 >> 8 = 128.
    EXPECT_EQ(colors[0].a, uint8_t(255 * 129 >> 8));

    // Red to blue over the life: at 50 % the tint is (127, 0, 127, 255).
    module.gradient.minMaxState = kMinMaxGradientGradient;
    GradientNEW& g = module.gradient.maxGradient;
    g.m_Keys[0] = ColorRGBA32(255, 0, 0, 255);
    g.m_Keys[1] = ColorRGBA32(0, 0, 255, 255);
    // White input shows the tint itself, since 255 × (v + 1) >> 8 gives back v for any byte v.
    std::vector<ColorRGBA32> white(11, ColorRGBA32(255, 255, 255, 255));
    module.Apply(particles, white.data(), 0, 11);
    EXPECT_EQ(white[5], ColorRGBA32(127, 0, 127, 255));
    EXPECT_EQ(white[0], ColorRGBA32(255, 0, 0, 255));

    module.gradient.minMaxState = kMinMaxGradientTwoColors;
    module.gradient.minColor = ColorRGBA32(0, 0, 0, 0);
    module.gradient.maxColor = ColorRGBA32(255, 255, 255, 255);
    std::vector<ColorRGBA32> picked(11, ColorRGBA32(255, 255, 255, 255));
    module.Apply(particles, picked.data(), 0, 11);
    // Particle 3 has seed 4. The two colours are blended by the pick first, and the blend then
    // tints the particle.
    const uint8_t r8 = ParticleRandomByte(4, kParticleRandomColorOverLifetime);
    EXPECT_EQ(picked[3].g, uint8_t(255 * (uint32_t(Lerp8(ColorRGBA32(0, 0, 0, 0), ColorRGBA32(255, 255, 255, 255), r8).g) + 1) >> 8));
}
