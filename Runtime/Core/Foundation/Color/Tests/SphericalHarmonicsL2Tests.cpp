/*
 * Checks the arithmetic on colour spherical harmonics of 27 floats and the function that projects
 * the product of two 9-coefficient sets. Each channel owns nine consecutive floats, so red starts
 * at 0, green at 9 and blue at 18. One helper fills a set with a linear ramp, the other states
 * which indices may be non-zero. Several tests add to a freshly declared set without clearing it,
 * so they also depend on default construction giving zeros.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <set>
#include "Runtime/Core/Foundation/Color/SphericalHarmonicsL2.h"

namespace
{
// A step of 0 fills the whole set with start, a known background to overwrite or add to.
SphericalHarmonicsL2 MakeRamp(float start, float step)
{
    SphericalHarmonicsL2 sh;
    for (int i = 0; i < SphericalHarmonicsL2::kFloatCount; ++i)
        sh.sh[i] = start + step * float(i);
    return sh;
}

// A listed coefficient that is zero fails just like an unlisted one that is not. The comparison is
// exact, so even a rounding residue fails, and an empty set demands all zeros.
void ExpectOnlyCoefficients(const SphericalHarmonicsL2& sh, std::set<int> nonzero)
{
    for (int i = 0; i < SphericalHarmonicsL2::kFloatCount; ++i)
    {
        if (nonzero.count(i))
            EXPECT_NE(0.0f, sh.sh[i]) << "coefficient " << i;
        else
            EXPECT_EQ(0.0f, sh.sh[i]) << "coefficient " << i;
    }
}
} // namespace

TEST(SphericalHarmonicsL2, CoefficientArithmetic)
{
    SphericalHarmonicsL2 sh = MakeRamp(1.0f, 1.0f);
    sh.SetZero();
    ExpectOnlyCoefficients(sh, {});

    SphericalHarmonicsL2 sum = MakeRamp(1.0f, 1.0f);
    sum += MakeRamp(0.5f, -2.0f);
    SphericalHarmonicsL2 weighted = MakeRamp(1.0f, 1.0f);
    weighted.AddWeighted(MakeRamp(2.0f, 4.0f), 0.25f);
    for (int i = 0; i < SphericalHarmonicsL2::kFloatCount; ++i)
    {
        // Sum: (1 + i) + (0.5 - 2i) = 1.5 - i. Weighted: (1 + i) + 0.25 · (2 + 4i) = 1.5 + 2i.
        // Index 26 therefore holds -24.5 and 53.5.
        EXPECT_FLOAT_EQ(1.5f - float(i), sum.sh[i]) << i;
        EXPECT_FLOAT_EQ(1.0f + float(i) + 0.5f + float(i), weighted.sh[i]) << i;
    }
}

TEST(SphericalHarmonicsL2, FirstOrderVectorsGoToConstantYZX)
{
    SphericalHarmonicsL2 sh = MakeRamp(9.0f, 0.0f);
    sh.SetFromL1(Vector4f(1, 2, 3, 4), Vector4f(5, 6, 7, 8), Vector4f(9, 10, 11, 12));
    // Each input vector is ordered constant, x, y, z, but a channel stores constant, y, z, x: (1,
    // 2, 3, 4) becomes 1, 3, 4, 2. The zeros require SetFromL1 to clear the 9s that the ramp left
    // in the second-order places.
    const float expected[27] = {1, 3, 4, 2, 0, 0, 0, 0, 0, 5, 7, 8, 6, 0, 0, 0, 0, 0, 9, 11, 12, 10, 0, 0, 0, 0, 0};
    for (int i = 0; i < 27; ++i)
        EXPECT_EQ(expected[i], sh.sh[i]) << i;

    SphericalHarmonicsL2 accumulated = MakeRamp(1.0f, 0.0f);
    accumulated.AddWeightedL1(Vector4f(1, 2, 3, 4), Vector4f(5, 6, 7, 8), Vector4f(9, 10, 11, 12), 2.0f);
    // Where expected is 0 the starting 1 must survive: the weighted add leaves second-order terms
    // alone.
    for (int i = 0; i < 27; ++i)
        EXPECT_EQ(1.0f + 2.0f * expected[i], accumulated.sh[i]) << i;
}

TEST(SphericalHarmonicsL2, AmbientAddsToTheConstantTermsUnscaled)
{
    SphericalHarmonicsL2 sh;
    // The alpha of 7 must not show up anywhere, and the second call must add to the first: red
    // ends at 0.25 + 0.25.
    sh.AddAmbient(ColorRGBAf(0.25f, 0.5f, 2.0f, 7.0f));
    sh.AddAmbient(ColorRGBAf(0.25f, 0.0f, 0.0f, 7.0f));
    ExpectOnlyCoefficients(sh, {0, 9, 18});
    EXPECT_EQ(0.5f, sh.sh[0]);
    EXPECT_EQ(0.5f, sh.sh[9]);
    EXPECT_EQ(2.0f, sh.sh[18]);
}

TEST(SphericalHarmonicsL2, DirectionalLightAlongZ)
{
    // 16π/17 times basis times weight works out to 4/17, 8/17 and 2.5/17 for a light along +z.
    SphericalHarmonicsL2 sh;
    sh.AddDirectionalLight(Vector3f(0, 0, 1), ColorRGBAf(1, 0, 0, 1));
    ExpectOnlyCoefficients(sh, {0, 2, 6});
    EXPECT_NEAR(4.0f / 17.0f, sh.sh[0], 1e-5f);
    EXPECT_NEAR(8.0f / 17.0f, sh.sh[2], 1e-5f);
    EXPECT_NEAR(2.5f / 17.0f, sh.sh[6], 1e-5f);
}

TEST(SphericalHarmonicsL2, DirectionalLightEvaluatesLikeTheClampedCosineLobe)
{
    // Evaluated as a shader does (sh0 + sh1·y + sh2·z + sh3·x + …), a light along d seen from
    // direction n depends only on the angle between them, whatever d is.
    const Vector3f directions[] = {{1, 0, 0}, {0, -1, 0}, {0.6f, 0.0f, -0.8f}, {0.48f, 0.6f, 0.64f}};
    auto shade = [](const SphericalHarmonicsL2& sh, const Vector3f& n, int channel) {
        const float* c = &sh.sh[channel * 9];
        return c[0] + c[1] * n.y + c[2] * n.z + c[3] * n.x + c[4] * n.x * n.y + c[5] * n.y * n.z +
               c[6] * (3.0f * n.z * n.z - 1.0f) + c[7] * n.x * n.z + c[8] * (n.x * n.x - n.y * n.y);
    };
    SphericalHarmonicsL2 reference;
    reference.AddDirectionalLight(Vector3f(0, 0, 1), ColorRGBAf(0, 1, 0, 1));
    // With the +z coefficients 4/17, 8/17 and 2.5/17, facing is (4 + 8 + 2 · 2.5)/17 = 1, side is
    // (4 - 2.5)/17 ≈ 0.088 and away is (4 - 8 + 5)/17 ≈ 0.059.
    const float facing = shade(reference, Vector3f(0, 0, 1), 1);
    const float side = shade(reference, Vector3f(1, 0, 0), 1);
    const float away = shade(reference, Vector3f(0, 0, -1), 1);
    EXPECT_GT(facing, side);
    EXPECT_GT(side, away);
    for (const Vector3f& d : directions)
    {
        SphericalHarmonicsL2 sh;
        sh.AddDirectionalLight(d, ColorRGBAf(0, 1, 0, 1));
        EXPECT_NEAR(facing, shade(sh, d, 1), 1e-4f);
        EXPECT_NEAR(away, shade(sh, -d, 1), 1e-4f);
        // The light is pure green, so red must evaluate to exactly zero.
        EXPECT_EQ(0.0f, shade(sh, d, 0));
    }
}

TEST(SphericalHarmonicsProduct, ConstantOneIsTheIdentity)
{
    // The constant function 1 has coefficient 0 = 1 / 0.2820948.
    float one[9] = {1.0f / 0.28209479f, 0, 0, 0, 0, 0, 0, 0, 0};
    const float f[9] = {0.3f, -0.2f, 0.7f, 0.1f, -0.4f, 0.25f, 0.05f, -0.6f, 0.9f};
    float product[9];
    ProjectSphericalHarmonicsProduct(one, f, product);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(f[i], product[i], 1e-5f) << i;
}

TEST(SphericalHarmonicsProduct, IsSymmetricAndMatchesPointwiseProductOfLinearFunctions)
{
    const float a[9] = {0.3f, -0.2f, 0.7f, 0.1f, -0.4f, 0.25f, 0.05f, -0.6f, 0.9f};
    const float b[9] = {-0.1f, 0.5f, 0.2f, -0.3f, 0.15f, 0.0f, 0.35f, 0.45f, -0.05f};
    float ab[9];
    float ba[9];
    ProjectSphericalHarmonicsProduct(a, b, ab);
    ProjectSphericalHarmonicsProduct(b, a, ba);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(ab[i], ba[i], 1e-6f) << i;

    // z · z = z² = 1/3 + (z² - 1/3): exactly representable in order 2. z is coefficient 2 =
    // 1 / 0.4886025, the constant 1/3 is coefficient 0 = (1/3) / 0.2820948 and z² - 1/3 is
    // coefficient 6 = 1 / 0.9461747.
    const float z[9] = {0, 0, 1.0f / 0.48860251f, 0, 0, 0, 0, 0, 0};
    float zz[9];
    ProjectSphericalHarmonicsProduct(z, z, zz);
    EXPECT_NEAR((1.0f / 3.0f) / 0.28209479f, zz[0], 1e-5f);
    EXPECT_NEAR(1.0f / 0.9461747f, zz[6], 1e-5f);
    // z² has no part along the other seven basis functions, so a value here would be leakage
    // between coefficients.
    for (int i : {1, 2, 3, 4, 5, 7, 8})
        EXPECT_NEAR(0.0f, zz[i], 1e-6f) << i;
}

TEST(SphericalHarmonicsL2, GammaConversionOfZeroStaysZero)
{
    SphericalHarmonicsL2 sh;
    sh.LinearToGammaSpace();
    ExpectOnlyCoefficients(sh, {});
}

TEST(SphericalHarmonicsL2, GammaConversionOfAConstantStaysConstant)
{
    // Constant 0.5 in red: f0 = 0.5, (f²)0 = 0.25 · 0.2820948, (f³)0 = (f²)0 · 0.5 · 0.2820948,
    // g0 = 2.3 f0 - 2.05455 (f²)0 + 0.754545 (f³)0, stored back times 0.2820948 · 3.5449078.
    SphericalHarmonicsL2 sh;
    sh.AddAmbient(ColorRGBAf(0.5f, 0.0f, 0.0f, 1.0f));
    sh.LinearToGammaSpace();
    const double f2 = 0.25 * 0.2820948;
    const double f3 = f2 * 0.5 * 0.2820948;
    const double g = 2.3 * 0.5 - 2.05455 * f2 + 0.754545 * f3;
    // Here g is about 1.0126 and the two factors multiply to about 1, so red ends near 1.0126.
    EXPECT_NEAR(g * 0.2820948 * 3.5449078, sh.sh[0], 1e-5);
    for (int i = 1; i < 27; ++i)
        EXPECT_NEAR(0.0f, sh.sh[i], 1e-7f) << i;
}

TEST(SphericalHarmonicsL2, GammaConversionOfAFaintLightIsNearlyLinear)
{
    // For tiny values the cubic is 2.3·v: every coefficient scales by 2.3, channel by channel.
    SphericalHarmonicsL2 sh;
    // This direction gives 3z² - 1 ≈ 0.229 and x² - y² ≈ -0.130, and no component is zero, so none
    // of green's nine coefficients vanishes. The last check needs that.
    sh.AddDirectionalLight(Vector3f(0.48f, 0.6f, 0.64f), ColorRGBAf(0.0f, 1e-5f, 0.0f, 1.0f));
    // The conversion works in place, so the linear values are copied first.
    const SphericalHarmonicsL2 linear = sh;
    sh.LinearToGammaSpace();
    for (int i = 0; i < 27; ++i)
        EXPECT_NEAR(2.3f * linear.sh[i], sh.sh[i], 1e-9f) << i;
    ExpectOnlyCoefficients(sh, {9, 10, 11, 12, 13, 14, 15, 16, 17});
}
