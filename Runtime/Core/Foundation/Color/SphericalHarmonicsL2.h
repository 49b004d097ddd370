#pragma once
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Runtime/Core/Foundation/Math/Vector4.h"

// Order-2 spherical harmonics of an RGB function: ambient light and light probes.
//
// sh[channel * 9 + i] is coefficient i of channel red, green or blue. Within a channel the basis
// order is constant, y, z, x, xy, yz, (z² - 1/3), xz, (x² - y²). The coefficients are stored
// premultiplied by kPremultiply (basis normalisation times the irradiance convolution weight of
// the band), so a shader evaluates a channel as sh0 + sh1·y + sh2·z + sh3·x + sh4·xy + …
struct SphericalHarmonicsL2
{
    static constexpr int kCoefficientCount = 9;
    static constexpr int kChannelCount = 3;
    static constexpr int kFloatCount = kCoefficientCount * kChannelCount;

    // Basis constants times 1 for band 0, 2/3 for band 1 and 1/4 for band 2, signs included.
    static constexpr float kPremultiply[kCoefficientCount] = {
        0.2820948f, -0.3257350f, 0.3257350f, -0.3257350f, 0.2731371f, -0.2731371f, 0.07884789f, -0.2731371f, 0.1365685f,
    };

    float sh[kFloatCount] = {};

    void SetZero();
    SphericalHarmonicsL2& operator+=(const SphericalHarmonicsL2& other);
    // this += other × weight, coefficient by coefficient.
    void AddWeighted(const SphericalHarmonicsL2& other, float weight);

    // From one (constant, x, y, z) vector per channel, given as (x = constant, y = x, z = y, w = z):
    // coefficient 0 = constant, 1 = y, 2 = z, 3 = x; band 2 is zero.
    void SetFromL1(const Vector4f& red, const Vector4f& green, const Vector4f& blue);
    void AddWeightedL1(const Vector4f& red, const Vector4f& green, const Vector4f& blue, float weight);

    // Adds r, g, b unscaled to the constant coefficient of each channel (alpha is ignored).
    void AddAmbient(const ColorRGBAf& color);
    // Adds the clamped-cosine projection of a directional light shining from `direction` (unit
    // length, not normalised here) with colour rgb (alpha ignored).
    void AddDirectionalLight(const Vector3f& direction, const ColorRGBAf& color);

    // Rewrites the coefficients so that they describe the cubic gamma approximation
    // 2.3·v - 2.05455·v² + 0.754545·v³ of the function they describe, for rendering in gamma
    // colour space. Products are projected back onto order 2.
    void LinearToGammaSpace();
};

static_assert(sizeof(SphericalHarmonicsL2) == 27 * sizeof(float), "SphericalHarmonicsL2 is 27 packed floats");

// The order-2 projection of the product of two nine-coefficient real spherical-harmonic functions,
// in the orthonormal basis whose signs are those of SphericalHarmonicsL2's premultiply table.
void ProjectSphericalHarmonicsProduct(const float a[9], const float b[9], float product[9]);
