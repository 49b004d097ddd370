/*
 * Checks the radiosity solver against answers worked out separately: closed forms for one patch
 * and a uniform sky, and a dense double-precision solve for a twelve-point scene. The helpers in
 * the unnamed namespace build points and recompute falloff and direct light, and DenseSolve turns
 * that light into what each point sends out. The scene test then gathers the result through the
 * transfers and compares it with the kit's texels before and after encoding. The remaining tests
 * cover light cut-offs, reading a system from its packed blocks, and probe records.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>
#include "Platform/GIKit/AlbedoWorkspace.h"
#include "Platform/GIKit/GeoMemory.h"
#include "Platform/GIKit/Solver.h"

namespace
{
using namespace Enlighten;

// The normal is divided by its length, so callers may pass a direction such as (1, -2, 0.5),
// though not a zero one. Albedo falls off as 1, 0.8, 0.6 across the channels, which makes a mix-up
// of channels show in the results, while emission is the same in all three.
InputPoint Point(float x, float y, float z, float nx, float ny, float nz, float albedo, float emission = 0.0f)
{
    const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
    return InputPoint{{x, y, z}, {nx / length, ny / length, nz / length}, {albedo, albedo * 0.8f, albedo * 0.6f}, {emission, emission, emission}};
}

std::vector<float> LinearFalloff()
{
    // The table is filled in a local array and copied out, so the vector owns its entries. Lights
    // hold only a pointer to them and need the vector to outlive every solve that uses it.
    float table[kLightFalloffTableSize];
    FillDefaultLightFalloffTable(table);
    return std::vector<float>(table, table + kLightFalloffTableSize);
}

// The table's attenuation at x = distance / range, in double precision: entry i lies at
// sqrt((15 - i) / (14 i)), linear between entries in position 15 / (1 + 14 x²).
double ReferenceFalloff(const std::vector<float>& table, double x)
{
    // At x = 1 the position is 15 / 15 = 1, so entry 1 is the last one used and light ends there
    // rather than fading on towards entry 0.
    if (x >= 1.0)
        return 0.0;
    const double at = 15.0 / (1.0 + 14.0 * x * x);
    // At x = 0 the position is exactly 15, and without the limit of 14 the next entry read would
    // be 16, past the end. With it, low is 14 and the fraction 1, which gives entry 15 itself.
    const int low = std::min(int(at), 14);
    return table[size_t(low)] + (table[size_t(low) + 1] - table[size_t(low)]) * (at - low);
}

// The same light arriving, in double precision, written apart from the kit's.
double ReferenceLight(const InputPoint& p, const InputLight& light, int c)
{
    double towards[3];
    double attenuation = 1.0;
    // A directional light has no position: it arrives against its direction, and its attenuation
    // stays 1 with no range or table involved.
    if (light.type == kInputLightDirectional)
    {
        for (int k = 0; k < 3; ++k)
            towards[k] = -double(light.direction[k]);
    }
    else
    {
        double d = 0.0;
        for (int k = 0; k < 3; ++k)
        {
            towards[k] = double(light.position[k]) - p.position[k];
            d += towards[k] * towards[k];
        }
        // Until here d holds the squared distance. The root is taken once, and then both
        // normalises the vector and gives the share of the range.
        d = std::sqrt(d);
        for (double& k : towards)
            k /= d;
        const double t = d / light.range;
        if (t >= 1.0)
            return 0.0;
        attenuation = ReferenceFalloff(LinearFalloff(), t);
        if (light.type == kInputLightSpot)
        {
            // The vector towards the light and the spot's direction point opposite ways on the
            // axis, hence the minus sign, which makes the cosine 1 there. The spot's direction
            // must have unit length for this to be a cosine.
            const double cosine = -(towards[0] * light.direction[0] + towards[1] * light.direction[1] + towards[2] * light.direction[2]);
            const double angle = std::acos(std::clamp(cosine, -1.0, 1.0));
            // Both angles are full cone angles in radians, so they are halved to compare with the
            // angle off the axis. With 1.6 and 0.8, the edges are 0.8 and 0.4, and a point at 0.6
            // gets (0.8 - 0.6) / 0.4 = 0.5.
            const double outer = light.spotAngle * 0.5, inner = light.spotFalloffAngle * 0.5;
            attenuation *= angle >= outer ? 0.0 : angle <= inner ? 1.0 : (outer - angle) / (outer - inner);
        }
    }
    // A point facing away from the light has a negative cosine, which is raised to 0 so that it
    // never takes light away.
    const double cosine = std::max(0.0, towards[0] * p.normal[0] + towards[1] * p.normal[1] + towards[2] * p.normal[2]);
    return light.colour[c] * cosine * attenuation;
}

// (I - diag(albedo) Tᵀ) B = emission + albedo × received, by Gaussian elimination.
std::vector<double> DenseSolve(const SolveSystem& system, const std::vector<double>& received, int c)
{
    // Builds one row per receiving point and reduces the whole matrix to its diagonal, so no back
    // substitution is needed. It covers one colour channel at a time, and the points' own order is
    // the order of the unknowns.
    const size_t n = system.points.size();
    std::vector<double> a(n * n, 0.0), b(n, 0.0);
    for (size_t i = 0; i < n; ++i)
    {
        a[i * n + i] = 1.0;
        b[i] = system.points[i].emission[c] + system.points[i].albedo[c] * received[i];
    }
    // The receiving point chooses both the row and the albedo, since it is the one that reflects
    // what arrives. Subtracting in place lets several transfers between the same two points add
    // up.
    for (const PointTransfer& t : system.transfers)
        a[size_t(t.to) * n + size_t(t.from)] -= double(system.points[size_t(t.to)].albedo[c]) * t.weight;
    for (size_t col = 0; col < n; ++col)
    {
        // The largest remaining entry of the column becomes the pivot, which keeps the divisor
        // away from zero and the rounding error small.
        size_t pivot = col;
        for (size_t r = col + 1; r < n; ++r)
            if (std::fabs(a[r * n + col]) > std::fabs(a[pivot * n + col]))
                pivot = r;
        for (size_t k = 0; k < n; ++k)
            std::swap(a[col * n + k], a[pivot * n + k]);
        // The right-hand side moves with its row. The columns stay where they are, so b[i] still
        // belongs to point i at the end.
        std::swap(b[col], b[pivot]);
        // Rows above the pivot are cleared as well as those below.
        for (size_t r = 0; r < n; ++r)
        {
            if (r == col)
                continue;
            const double f = a[r * n + col] / a[col * n + col];
            // Columns left of col are already zero in the pivot row, so the subtraction can start
            // at col.
            for (size_t k = col; k < n; ++k)
                a[r * n + k] -= f * a[col * n + k];
            b[r] -= f * b[col];
        }
    }
    for (size_t i = 0; i < n; ++i)
        b[i] /= a[i * n + i];
    return b;
}
} // namespace

TEST(GIKitSolver, OnePatchMatchesItsClosedForm)
{
    SolveSystem system;
    system.points = {Point(0, 0, 0, 0, 1, 0, 0.5f, 0.2f)};
    // The patch sends 0.6 of its light back to itself, which turns the solve into a geometric
    // series with the ratio 0.5 × 0.6 = 0.3.
    system.transfers = {{0, 0, 0.6f}};
    InputLight sun;
    sun.type = kInputLightDirectional;
    sun.direction[0] = 0.0f;
    sun.direction[1] = -1.0f;
    sun.direction[2] = 0.0f;
    sun.colour[0] = sun.colour[1] = sun.colour[2] = 1.0f;
    // B = (e + ρD) Σ (ρf)^k, converging to (e + ρD) / (1 - ρf); what arrives is f × B.
    for (int bounces : {0, 1, 3, 60})
    {
        const SolveResult result = SolveRadiosity(system, &sun, 1, EnvironmentInput(), bounces);
        // The sun shines straight onto the patch with colour 1, so d is 1 and the patch first
        // sends out 0.2 + 0.5 × 1 = 0.7.
        const double rho = 0.5, f = 0.6, e = 0.2, d = 1.0;
        double sum = 0.0, previous = 0.0;
        for (int k = 0; k <= bounces; ++k)
        {
            // The light arriving was sent one bounce earlier, so its sum lags one term behind.
            // With one bounce the patch sends 0.7 × 1.3 = 0.91, while 0.6 × 0.7 = 0.42 arrives.
            previous = sum;
            sum += std::pow(rho * f, k);
        }
        EXPECT_NEAR(result.outgoing[0], (e + rho * d) * sum, 1e-5) << bounces;
        EXPECT_NEAR(result.indirect[0], bounces == 0 ? 0.0 : f * (e + rho * d) * previous, 1e-5) << bounces;
    }
    const SolveResult converged = SolveRadiosity(system, &sun, 1, EnvironmentInput(), 60);
    // The limit is 0.7 / (1 - 0.3) = 1; after 60 bounces the terms left out are far below the
    // tolerance.
    EXPECT_NEAR(converged.outgoing[0], 0.7 / 0.7, 1e-5);
}

TEST(GIKitSolver, AOneColourSkyLightsEveryNormalWithItsColour)
{
    const int n = 8;
    // Six faces of n × n texels with four floats each; the fourth float stays 0 and takes no part
    // in the checks.
    std::vector<float> sky(6 * n * n * 4);
    for (size_t i = 0; i < sky.size(); i += 4)
    {
        sky[i] = 0.25f;
        sky[i + 1] = 0.5f;
        sky[i + 2] = 1.0f;
    }
    const EnvironmentInput environment{n, sky.data()};
    // The weights over the sky have to add up to 1 for each normal, whether it lies along an axis
    // or not, for the sky's own colour to come back.
    for (const InputPoint& p : {Point(0, 0, 0, 0, 1, 0, 1), Point(0, 0, 0, 1, -2, 0.5f, 1), Point(0, 0, 0, 0, 0, -1, 1)})
    {
        float light[3];
        EnvironmentAtPoint(p, environment, light);
        EXPECT_NEAR(light[0], 0.25f, 1e-5f);
        EXPECT_NEAR(light[2], 1.0f, 1e-5f);
    }
    // Only the upper faces lit: a floor facing up sees most of it, a ceiling facing down little.
    std::fill(sky.begin(), sky.end(), 0.0f);
    // Lights the red channel of all 64 texels of face 2 and leaves the other five faces black.
    for (int i = 0; i < n * n; ++i)
        sky[(size_t(2) * n * n + size_t(i)) * 4] = 1.0f;
    float up[3], down[3];
    EnvironmentAtPoint(Point(0, 0, 0, 0, 1, 0, 1), environment, up);
    EnvironmentAtPoint(Point(0, 0, 0, 0, -1, 0, 1), environment, down);
    EXPECT_GT(up[0], 0.3f);
    // The comparison is exact because each lit texel lies behind the downward normal and must add
    // nothing at all.
    EXPECT_EQ(down[0], 0.0f);
}

// A small scene against a dense double-precision solve of the same equations: every output texel
// within 1 % before encoding, and one RGBM code at most after it.
TEST(GIKitSolver, ASmallSceneMatchesADenseReferenceSolve)
{
    // The generator's sequence is fixed by the standard, but the distribution's use of it is not,
    // so the scene can differ between standard libraries. The checks therefore compare with a
    // reference built from the same scene and not with stored numbers.
    std::mt19937 random(5);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    SolveSystem system;
    for (int i = 0; i < 12; ++i)
        system.points.push_back(Point(4 * unit(random), 2 * unit(random), 4 * unit(random), unit(random) - 0.5f, 1.0f, unit(random) - 0.5f,
                                      0.3f + 0.5f * unit(random), i == 3 ? 0.5f : 0.0f));
    // Each ordered pair is drawn on its own, so light may pass one way and not back, and no point
    // sends to itself. The condition tests from != to first, so the diagonal uses up no random
    // number.
    for (int from = 0; from < 12; ++from)
        for (int to = 0; to < 12; ++to)
            if (from != to && unit(random) < 0.4f)
                system.transfers.push_back({from, to, 0.12f * unit(random)});
    system.outputWidth = 4;
    system.outputHeight = 3;
    // Each texel blends two different points with weights that add up to 1; texel 9, for example,
    // takes 0.7 of point 9 and 0.3 of point 2.
    for (int texel = 0; texel < 12; ++texel)
    {
        system.texelWeights.push_back({texel, texel, 0.7f});
        system.texelWeights.push_back({texel, (texel + 5) % 12, 0.3f});
    }
    const std::vector<float> falloff = LinearFalloff();
    InputLight lights[3];
    lights[0].type = kInputLightDirectional;
    lights[0].direction[1] = -1.0f;
    lights[0].direction[2] = 0.0f;
    lights[1].type = kInputLightPoint;
    lights[1].position[0] = 2.0f;
    lights[1].position[1] = 3.0f;
    lights[1].position[2] = 2.0f;
    lights[1].range = 6.0f;
    lights[2].type = kInputLightSpot;
    lights[2].position[1] = 4.0f;
    lights[2].direction[0] = 0.5f;
    lights[2].direction[1] = -0.8f;
    lights[2].direction[2] = 0.33f;
    lights[2].range = 9.0f;
    lights[2].spotAngle = 1.6f;
    lights[2].spotFalloffAngle = 0.8f;
    for (int l = 0; l < 3; ++l)
    {
        lights[l].falloffTable = falloff.data();
        lights[l].colour[0] = 0.8f + 0.1f * l;
        lights[l].colour[1] = 0.6f;
        lights[l].colour[2] = 0.4f + 0.2f * l;
    }
    const float* d = lights[2].direction;
    // The length is taken before the loop because d points into the very direction being divided.
    // ReferenceLight uses this direction in a dot product as a cosine, so it must have unit
    // length.
    const float spotLength = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    for (int k = 0; k < 3; ++k)
        lights[2].direction[k] /= spotLength;

    // Eighty bounces stand in for the endless series that the dense solve sums exactly.
    const SolveResult result = SolveRadiosity(system, lights, 3, EnvironmentInput(), 80);
    const std::vector<float> texels = ComputeSystemOutput(system, result);
    // Four texels fill 16 bytes of each 32-byte row, so an output written without regard to the
    // pitch would land in the wrong place.
    std::vector<uint8_t> encoded(size_t(system.outputHeight) * 32);
    WriteSystemOutput(system, result, encoded.data(), 32);

    for (int c = 0; c < 3; ++c)
    {
        std::vector<double> received(12);
        for (size_t i = 0; i < 12; ++i)
            for (const InputLight& light : lights)
                received[i] += ReferenceLight(system.points[i], light, c);
        const std::vector<double> outgoing = DenseSolve(system, received, c);
        // The output holds light arriving at the points, not light leaving them, so the dense
        // answer goes once more through the transfers.
        std::vector<double> arriving(12, 0.0);
        for (const PointTransfer& t : system.transfers)
            arriving[size_t(t.to)] += t.weight * outgoing[size_t(t.from)];
        for (int texel = 0; texel < 12; ++texel)
        {
            const double expected = 0.7 * arriving[size_t(texel)] + 0.3 * arriving[size_t((texel + 5) % 12)];
            const double got = texels[size_t(texel) * 3 + size_t(c)];
            // The small fixed part of the tolerance keeps the check meaningful when the expected
            // value is near zero.
            EXPECT_NEAR(got, expected, 0.01 * expected + 1e-6) << "texel " << texel << " channel " << c;
            // The three channels share one multiplier in RGBM, so a channel cannot be encoded
            // alone. The other two are taken from the tested texels, and only channel c comes from
            // the reference.
            float reference[3] = {0, 0, 0};
            for (int k = 0; k < 3; ++k)
                reference[k] = texels[size_t(texel) * 3 + size_t(k)];
            reference[c] = float(expected);
            uint8_t want[4];
            EncodeRGBM(reference, want);
            // Texel 6 lies in row 1, column 2, and so at byte 1 × 32 + 2 × 4 = 40.
            const uint8_t* have = &encoded[size_t(texel / 4) * 32 + size_t(texel % 4) * 4];
            EXPECT_LE(std::abs(int(have[c]) - int(want[c])), 1) << "texel " << texel << " channel " << c;
        }
    }
}

TEST(GIKitSolver, LightsStopAtTheirRangeAndSpotCone)
{
    const std::vector<float> falloff = LinearFalloff();
    InputLight point;
    point.type = kInputLightPoint;
    point.position[1] = 2.0f;
    point.range = 4.0f;
    point.falloffTable = falloff.data();
    point.colour[0] = 1.0f;
    float light[3];
    LightAtPoint(Point(0, 0, 0, 0, 1, 0, 1), &point, 1, light);
    // Half the range lies at table position 15 / 4.5, between entries 3 and 4.
    EXPECT_NEAR(light[0], falloff[3] + (falloff[4] - falloff[3]) * (15.0f / 4.5f - 3.0f), 1e-5f);
    // Entry 8 lies at sqrt(7 / 112) = 0.25 of the range.
    EXPECT_NEAR(LightFalloffSampleDistance(8), 0.25f, 1e-6f);
    EXPECT_EQ(LightFalloffSampleDistance(15), 0.0f);
    EXPECT_EQ(LightFalloffSampleDistance(1), 1.0f);
    // The point is still 2 away, now beyond the range of 1.5.
    point.range = 1.5f;
    LightAtPoint(Point(0, 0, 0, 0, 1, 0, 1), &point, 1, light);
    EXPECT_EQ(light[0], 0.0f);

    // The spot takes over the position, colour and table pointer. Its range has to be widened
    // again, or the shortened one would darken the axis too.
    InputLight spot = point;
    spot.type = kInputLightSpot;
    spot.range = 10.0f;
    spot.direction[0] = 0.0f;
    spot.direction[1] = -1.0f;
    spot.direction[2] = 0.0f;
    spot.spotAngle = 0.5f;
    spot.spotFalloffAngle = 0.25f;
    LightAtPoint(Point(0, 0, 0, 0, 1, 0, 1), &spot, 1, light);
    EXPECT_GT(light[0], 0.7f) << "on the axis";
    // The light is about 3.6 away, well within the range of 10, but about 0.98 radians off the
    // axis against a half angle of 0.25. The zero therefore comes from the cone alone.
    LightAtPoint(Point(3, 0, 0, 0, 1, 0, 1), &spot, 1, light);
    EXPECT_EQ(light[0], 0.0f) << "outside the cone";
}

TEST(GIKitSolver, SystemsAndProbeWeightsComeFromTheirBlocks)
{
    InputWorkspace* workspace = NewPrecomputedObject<InputWorkspace>();
    RadSystemCore* core = NewPrecomputedObject<RadSystemCore>();
    const InputPoint points[2] = {Point(0, 0, 0, 0, 1, 0, 0.5f), Point(1, 0, 0, 0, 1, 0, 0.5f)};
    workspace->blocks[0].length = int32_t(sizeof(points));
    workspace->blocks[0].data = Geo::AlignedMalloc(sizeof(points), 16);
    std::memcpy(workspace->blocks[0].data, points, sizeof(points));
    const SystemCoreMetaData meta{{}, 2, 1, 2, 1};
    std::memcpy(core->header, &meta, sizeof(meta));
    // The block begins with its counts, one transfer and two texel weights, followed by the two
    // arrays with no gap between them.
    const int32_t counts[2] = {1, 2};
    const PointTransfer transfer{0, 1, 0.25f};
    const TexelWeight weights[2] = {{0, 0, 1.0f}, {1, 1, 1.0f}};
    const size_t bytes = sizeof(counts) + sizeof(transfer) + sizeof(weights);
    core->blocks[0].length = int32_t(bytes);
    core->blocks[0].data = Geo::AlignedMalloc(bytes, 16);
    // This pointer stays within the block, so the later writes through it change what the next
    // read sees.
    uint8_t* at = static_cast<uint8_t*>(core->blocks[0].data);
    std::memcpy(at, counts, sizeof(counts));
    std::memcpy(at + sizeof(counts), &transfer, sizeof(transfer));
    std::memcpy(at + sizeof(counts) + sizeof(transfer), weights, sizeof(weights));

    SolveSystem system;
    ASSERT_TRUE(ReadSolveSystem(*workspace, *core, system));
    EXPECT_EQ(system.points.size(), 2u);
    EXPECT_EQ(system.transfers.size(), 1u);
    EXPECT_EQ(system.outputWidth, 2);
    // A transfer to a point that does not exist is refused.
    reinterpret_cast<PointTransfer*>(at + sizeof(counts))->to = 7;
    EXPECT_FALSE(ReadSolveSystem(*workspace, *core, system));
    // Counts the block cannot hold are refused.
    const int32_t tooMany[2] = {1000, 0};
    std::memcpy(at, tooMany, sizeof(tooMany));
    EXPECT_FALSE(ReadSolveSystem(*workspace, *core, system));
    ReleasePrecomputedObject(workspace);
    ReleasePrecomputedObject(core);
}

TEST(GIKitSolver, ProbesTakeTheFirstTwoBandsOfTheLightAroundThem)
{
    SolveResult result;
    result.outgoing = {1.0f, 0.5f, 0.0f, 2.0f, 2.0f, 2.0f};
    const std::vector<ProbeWeight> weights = {{0, 0, 0.5f, {1, 0, 0}}, {0, 1, 0.25f, {0, 1, 0}}, {1, 1, 1.0f, {0, 0, -1}}};
    // Each probe takes 12 floats: for each colour a constant and then x, y and z.
    float records[24];
    WriteProbeOutput(weights, 2, result, records);
    // Point 0 adds 0.5 × 1 and point 1 adds 0.25 × 2. Their directions differ, so x receives only
    // the first share and y only the second.
    EXPECT_FLOAT_EQ(records[0], 0.5f + 0.5f);  // red constant
    EXPECT_FLOAT_EQ(records[1], 0.5f);         // red x
    EXPECT_FLOAT_EQ(records[2], 0.5f);         // red y
    EXPECT_FLOAT_EQ(records[12 + 3], -2.0f);   // probe 1, red z
}
