/*
 * Keeps nine coefficients per colour channel and sums ambient, directional and L1 light into them,
 * all in the premultiplied stored form. The adding methods work directly on that form, so their
 * order affects the sum only through rounding. LinearToGammaSpace is the nonlinear step: it
 * unscales each channel, builds its square and cube with ProjectSphericalHarmonicsProduct and
 * scales the cubic back. Those products read a table of triple integrals that is computed
 * numerically on first use and shared from then on.
 */
#include "Runtime/Core/Foundation/Color/SphericalHarmonicsL2.h"

#include <cmath>

namespace
{
// Unpremultiplied basis values at a unit direction, in the coefficient order of the stored form.
void EvaluateBasis(double x, double y, double z, double basis[9])
{
    basis[0] = 0.28209479177387814;
    // The minus signs on entries 1, 3, 5 and 7 match those of kPremultiply. Flipping one here
    // would flip every product term that contains that entry an odd number of times.
    basis[1] = -0.4886025119029199 * y;
    basis[2] = 0.4886025119029199 * z;
    basis[3] = -0.4886025119029199 * x;
    basis[4] = 1.0925484305920792 * x * y;
    basis[5] = -1.0925484305920792 * y * z;
    // The same function as entry 6 in AddDirectionalLight, where the factor 3 is moved out:
    // 0.9461747 is 3 × 0.3153916.
    basis[6] = 0.31539156525252005 * (3.0 * z * z - 1.0);
    basis[7] = -1.0925484305920792 * x * z;
    basis[8] = 0.5462742152960396 * (x * x - y * y);
}

// The nonzero triple-product integrals ∫ Y_i Y_j Y_k over the sphere (the Clebsch–Gordan
// constants of the order-2 product). The integrand is a polynomial of degree 6 in x, y, z, so
// Gauss–Legendre in z with 6 nodes times 16 even steps in the azimuth integrates it exactly;
// computing the table once keeps the signs consistent with EvaluateBasis by construction.
struct ProductTerm
{
    int i;
    int j;
    int k;
    float weight;
};

struct ProductTable
{
    // Room for all 729 index triples, so filling cannot overrun; only the first count entries are
    // meaningful.
    ProductTerm terms[9 * 9 * 9];
    int count = 0;

    ProductTable()
    {
        constexpr int kLatitudeNodes = 6;
        constexpr int kAzimuthSteps = 16;
        const double pi = 3.14159265358979323846;

        double nodes[kLatitudeNodes];
        double weights[kLatitudeNodes];
        ComputeGaussLegendre(kLatitudeNodes, nodes, weights);

        double integrals[9][9][9] = {};
        for (int a = 0; a < kLatitudeNodes; ++a)
        {
            const double z = nodes[a];
            const double ring = std::sqrt(1.0 - z * z);
            for (int b = 0; b < kAzimuthSteps; ++b)
            {
                const double phi = 2.0 * pi * (b + 0.5) / kAzimuthSteps;
                double basis[9];
                EvaluateBasis(ring * std::cos(phi), ring * std::sin(phi), z, basis);
                // The ring weights sum to 2, so all the w together sum to 4π, the area of the
                // sphere. For i = j = k = 0 this gives 0.28209479³ × 4π = 0.28209479.
                const double w = weights[a] * 2.0 * pi / kAzimuthSteps;
                for (int i = 0; i < 9; ++i)
                    for (int j = 0; j < 9; ++j)
                        for (int k = 0; k < 9; ++k)
                            integrals[i][j][k] += w * basis[i] * basis[j] * basis[k];
            }
        }

        // Integrals that are zero in theory come out as rounding noise, and the threshold drops
        // them. Both (i, j) and (j, i) are kept, so the product loop needs no symmetry factor.
        for (int i = 0; i < 9; ++i)
            for (int j = 0; j < 9; ++j)
                for (int k = 0; k < 9; ++k)
                    if (std::fabs(integrals[i][j][k]) > 1e-9)
                        terms[count++] = {i, j, k, float(integrals[i][j][k])};
    }

    // Nodes and weights on [-1, 1] by Newton's method on the Legendre polynomial.
    static void ComputeGaussLegendre(int n, double* nodes, double* weights)
    {
        const double pi = 3.14159265358979323846;
        for (int m = 0; m < n; ++m)
        {
            // A starting guess close to root m, counted down from +1. For n = 6 and m = 0 it is
            // cos(0.3625) = 0.935, and the root is about 0.9325.
            double x = std::cos(pi * (m + 0.75) / (n + 0.5));
            double derivative = 1.0;
            for (int iteration = 0; iteration < 100; ++iteration)
            {
                double p0 = 1.0;
                double p1 = x;
                // Three-term recurrence: p1 ends as the polynomial of degree n at x and p0 as that
                // of degree n - 1, which the derivative formula needs. Degree 2 gives (3x² - 1) /
                // 2.
                for (int degree = 2; degree <= n; ++degree)
                {
                    const double p2 = ((2.0 * degree - 1.0) * x * p1 - (degree - 1.0) * p0) / degree;
                    p0 = p1;
                    p1 = p2;
                }
                derivative = n * (x * p1 - p0) / (x * x - 1.0);
                const double step = p1 / derivative;
                x -= step;
                // The cap of 100 iterations ends the loop even if rounding keeps the step above
                // this limit. After a break the derivative belongs to an x less than 1e-15 away,
                // close enough for the weight.
                if (std::fabs(step) < 1e-15)
                    break;
            }
            nodes[m] = x;
            weights[m] = 2.0 / ((1.0 - x * x) * derivative * derivative);
        }
    }
};

const ProductTable& GetProductTable()
{
    // Constructed on the first call; the language makes concurrent first callers wait until the
    // constructor has finished.
    static const ProductTable table;
    return table;
}

// Scales between the stored form and the one the gamma polynomial is applied to (see
// LinearToGammaSpace): constant term, then every higher coefficient.
constexpr float kUnpremultiplyConstant = 0.2820948f;
constexpr float kUnpremultiplyHigher = 0.33820426f;
// Reciprocals of the two scales above: 0.2820948 × 3.5449078 and 0.33820426 × 2.956793 are both 1
// within rounding. Change them only in pairs, or even the linear term would no longer survive the
// round trip.
constexpr float kPremultiplyConstant = 3.5449078f;
constexpr float kPremultiplyHigher = 2.956793f;

// 16π/17: the normalisation of a directional light's clamped-cosine lobe.
constexpr float kDirectionalLightNormalization = 2.956793f;
} // namespace

void ProjectSphericalHarmonicsProduct(const float a[9], const float b[9], float product[9])
{
    // Summing into a local array lets product be the same array as a or b.
    float result[9] = {};
    const ProductTable& table = GetProductTable();
    for (int t = 0; t < table.count; ++t)
    {
        const ProductTerm& term = table.terms[t];
        result[term.k] += a[term.i] * b[term.j] * term.weight;
    }
    for (int k = 0; k < 9; ++k)
        product[k] = result[k];
}

void SphericalHarmonicsL2::SetZero()
{
    for (float& coefficient : sh)
        coefficient = 0.0f;
}

SphericalHarmonicsL2& SphericalHarmonicsL2::operator+=(const SphericalHarmonicsL2& other)
{
    for (int i = 0; i < kFloatCount; ++i)
        sh[i] += other.sh[i];
    return *this;
}

void SphericalHarmonicsL2::AddWeighted(const SphericalHarmonicsL2& other, float weight)
{
    for (int i = 0; i < kFloatCount; ++i)
        sh[i] += other.sh[i] * weight;
}

void SphericalHarmonicsL2::SetFromL1(const Vector4f& red, const Vector4f& green, const Vector4f& blue)
{
    const Vector4f* channels[kChannelCount] = {&red, &green, &blue};
    for (int channel = 0; channel < kChannelCount; ++channel)
    {
        const Vector4f& l1 = *channels[channel];
        float* c = &sh[channel * kCoefficientCount];
        c[0] = l1.x;
        // The input holds x, y, z in its y, z, w members, while the stored order is y, z, x.
        // Values are copied unscaled, so they must already be in the stored form.
        c[1] = l1.z;
        c[2] = l1.w;
        c[3] = l1.y;
        for (int i = 4; i < kCoefficientCount; ++i)
            c[i] = 0.0f;
    }
}

void SphericalHarmonicsL2::AddWeightedL1(const Vector4f& red, const Vector4f& green, const Vector4f& blue, float weight)
{
    SphericalHarmonicsL2 l1;
    // SetFromL1 leaves band 2 of the temporary at zero, so with a finite weight only coefficients
    // 0 to 3 of each channel change.
    l1.SetFromL1(red, green, blue);
    AddWeighted(l1, weight);
}

void SphericalHarmonicsL2::AddAmbient(const ColorRGBAf& color)
{
    sh[0] += color.r;
    sh[kCoefficientCount] += color.g;
    sh[2 * kCoefficientCount] += color.b;
}

void SphericalHarmonicsL2::AddDirectionalLight(const Vector3f& direction, const ColorRGBAf& color)
{
    const float x = direction.x;
    const float y = direction.y;
    const float z = direction.z;
    const float basis[kCoefficientCount] = {
        0.2820948f,
        -0.4886025f * y,
        0.4886025f * z,
        -0.4886025f * x,
        1.0925485f * x * y,
        -1.0925485f * y * z,
        0.9461747f * (z * z - 0.3333333f),
        -1.0925485f * x * z,
        0.5462742f * (x * x - y * y),
    };
    const float channelValues[kChannelCount] = {color.r, color.g, color.b};
    for (int channel = 0; channel < kChannelCount; ++channel)
    {
        const float scaled = channelValues[channel] * kDirectionalLightNormalization;
        float* c = &sh[channel * kCoefficientCount];
        // The basis constant enters twice, once to project the light and once, inside
        // kPremultiply, for the stored form. White light along +z adds 2.956793 × 0.2820948² =
        // 0.2353 to coefficient 0 and 2.956793 × 0.4886025 × 0.325735 = 0.4706 to coefficient 2.
        for (int i = 0; i < kCoefficientCount; ++i)
            c[i] += scaled * basis[i] * kPremultiply[i];
    }
}

// Not idempotent: a second call applies the curve again. Light added afterwards is not converted,
// so all of it has to be summed first.
void SphericalHarmonicsL2::LinearToGammaSpace()
{
    for (int channel = 0; channel < kChannelCount; ++channel)
    {
        float* c = &sh[channel * kCoefficientCount];

        float f[kCoefficientCount];
        for (int i = 0; i < kCoefficientCount; ++i)
            f[i] = c[i] * (1.0f / kPremultiply[i]) * (i == 0 ? kUnpremultiplyConstant : kUnpremultiplyHigher);

        float f2[kCoefficientCount];
        float f3[kCoefficientCount];
        ProjectSphericalHarmonicsProduct(f, f, f2);
        // The cube is built from the square already cut to order 2, so what the first projection
        // drops does not come back here.
        ProjectSphericalHarmonicsProduct(f2, f, f3);

        for (int i = 0; i < kCoefficientCount; ++i)
        {
            const float g = 2.3f * f[i] - 2.05455f * f2[i] + 0.754545f * f3[i];
            c[i] = kPremultiply[i] * (i == 0 ? kPremultiplyConstant : kPremultiplyHigher) * g;
        }
    }
}
