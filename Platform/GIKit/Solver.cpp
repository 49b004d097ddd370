/*
 * Solves bounced light for precomputed surface points and turns it into an RGBM image and probe
 * harmonics. ReadSolveSystem and ReadProbeWeights unpack the data blocks; SolveRadiosity then
 * gathers lights and sky at each point and passes light along the transfers. The system image is
 * built from the result's indirect part, the probes from its outgoing part. ReadSolveSystem checks
 * the indices once so that the solve and the image can use them untested, while probe weights are
 * checked when they are applied. No state is kept between calls.
 */
#include "Platform/GIKit/Solver.h"
#include <algorithm>
#include <cmath>
#include <cstring>

namespace Enlighten
{
namespace
{
constexpr float kRGBMRange = 5.0f;

float Dot3(const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The range test comes before the table, so a light without a table shines at full strength inside
// its range and gives nothing from the range on.
float Falloff(const float* table, float distanceOverRange)
{
    if (distanceOverRange >= 1.0f)
        return 0.0f;
    if (table == nullptr)
        return 1.0f;
    const float at = LightFalloffTablePosition(distanceOverRange);
    // At distance 0 the position is 15; capping the lower entry at 14 makes t 1, which yields
    // entry 15 without reading past the table.
    const int low = std::min(int(at), kLightFalloffTableSize - 2);
    const float t = at - float(low);
    return table[low] + (table[low + 1] - table[low]) * t;
}

// Fades linearly in the angle between the inner and outer half cones: with half angles 0.5 and
// 0.3, a point 0.4 off the axis gets (0.5 - 0.4) / (0.5 - 0.3) = 0.5.
float SpotFactor(const InputLight& light, const float* towardsLight)
{
    const float fromLight[3] = {-towardsLight[0], -towardsLight[1], -towardsLight[2]};
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN,
    // hence the clamp.
    const float angle = std::acos(std::min(1.0f, std::max(-1.0f, Dot3(fromLight, light.direction))));
    const float outer = light.spotAngle * 0.5f;
    const float inner = std::min(light.spotFalloffAngle * 0.5f, outer);
    if (angle >= outer)
        return 0.0f;
    // When the two cones coincide the edge is hard, and this return keeps the division below from
    // having a zero divisor.
    if (angle <= inner || outer <= inner)
        return 1.0f;
    return (outer - angle) / (outer - inner);
}

// The world direction of texel (x, y) of face f (view rows as the engine's cube faces, the
// camera looking down its -z).
void EnvironmentDirection(int face, int x, int y, int n, float out[3])
{
    // The three rows of a face are its view x, y and z axes in world space. The centre of face 0
    // has view (0, 0, -1), which gives minus the third row, (1, 0, 0), so that face looks along
    // +X.
    static const float kRows[6][3][3] = {
        {{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}}, {{0, 0, 1}, {0, -1, 0}, {1, 0, 0}},  {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},   {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}, {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
    };
    // Samples texel centres: for n = 4, x = 0 gives -0.75 and x = 3 gives 0.75.
    const float u = (2.0f * float(x) + 1.0f) / float(n) - 1.0f;
    const float v = (2.0f * float(y) + 1.0f) / float(n) - 1.0f;
    const float view[3] = {u, v, -1.0f};
    float length = 0.0f;
    for (int c = 0; c < 3; ++c)
    {
        out[c] = view[0] * kRows[face][0][c] + view[1] * kRows[face][1][c] + view[2] * kRows[face][2][c];
        length += out[c] * out[c];
    }
    length = std::sqrt(length);
    for (int c = 0; c < 3; ++c)
        out[c] /= length;
}

// Copies count elements starting at a byte offset, or answers false with out untouched. The offset
// is tested first so that the subtraction cannot wrap, and the division avoids a product that
// could overflow: 32 bytes with offset 8 hold at most two 12-byte elements.
template<class T>
bool ReadArray(const DataBlock& block, size_t offset, int32_t count, std::vector<T>& out)
{
    if (count < 0 || block.data == nullptr || offset > size_t(block.length) ||
        size_t(count) > (size_t(block.length) - offset) / sizeof(T))
        return false;
    out.resize(size_t(count));
    if (count > 0)
        std::memcpy(out.data(), static_cast<const uint8_t*>(block.data) + offset, size_t(count) * sizeof(T));
    return true;
}

bool ReadCounts(const DataBlock& block, int32_t& first, int32_t& second)
{
    if (block.data == nullptr || block.length < 8)
        return false;
    std::memcpy(&first, block.data, 4);
    std::memcpy(&second, static_cast<const uint8_t*>(block.data) + 4, 4);
    return first >= 0 && second >= 0;
}
} // namespace

// Fills out while it reads, so after a false answer out may hold part of the data and must not be
// solved.
bool ReadSolveSystem(const InputWorkspace& workspace, const RadSystemCore& core, SolveSystem& out)
{
    const DataBlock& points = workspace.blocks[0];
    if (points.data == nullptr || points.length % int32_t(sizeof(InputPoint)) != 0)
        return false;
    if (!ReadArray(points, 0, points.length / int32_t(sizeof(InputPoint)), out.points))
        return false;
    int32_t transfers = 0, texelWeights = 0;
    const DataBlock& precomp = core.blocks[0];
    if (!ReadCounts(precomp, transfers, texelWeights) || !ReadArray(precomp, 8, transfers, out.transfers) ||
        !ReadArray(precomp, 8 + size_t(transfers) * sizeof(PointTransfer), texelWeights, out.texelWeights))
        return false;
    SystemCoreMetaData meta;
    std::memcpy(&meta, core.header, sizeof(meta));
    if (meta.outputWidth < 0 || meta.outputHeight < 0)
        return false;
    out.outputWidth = meta.outputWidth;
    out.outputHeight = meta.outputHeight;
    const int32_t pointCount = int32_t(out.points.size());
    // Widened before multiplying, since the product of two int32 sizes can exceed 32 bits.
    const int64_t texels = int64_t(out.outputWidth) * out.outputHeight;
    // SolveRadiosity and ComputeSystemOutput index their arrays with these values directly, so one
    // bad index rejects the whole system.
    for (const PointTransfer& t : out.transfers)
        if (t.from < 0 || t.from >= pointCount || t.to < 0 || t.to >= pointCount)
            return false;
    for (const TexelWeight& w : out.texelWeights)
        if (w.point < 0 || w.point >= pointCount || w.texel < 0 || w.texel >= texels)
            return false;
    return true;
}

float LightFalloffTablePosition(float distanceOverRange)
{
    const float x = std::max(distanceOverRange, 0.0f);
    return float(kLightFalloffTableSize - 1) / (1.0f + float(kLightFalloffTableSize - 2) * x * x);
}

float LightFalloffSampleDistance(int index)
{
    // Position 0 would need an infinite distance, so entry 0 shares the answer 1 with entry 1.
    // Entry 8 gives sqrt(7 / (14 × 8)) = 0.25, and LightFalloffTablePosition(0.25) leads back to
    // 8.
    if (index <= 0)
        return 1.0f;
    const int last = kLightFalloffTableSize - 1;
    return std::sqrt(float(last - index) / float((last - 1) * index));
}

void FillDefaultLightFalloffTable(float (&table)[kLightFalloffTableSize])
{
    table[0] = 0.0f;
    for (int i = 1; i < kLightFalloffTableSize; ++i)
        table[i] = 1.0f - LightFalloffSampleDistance(i);
}

Geo::GeoGuid GetSystemCoreGuid(const RadSystemCore& core)
{
    Geo::GeoGuid guid;
    std::memcpy(&guid, core.header, sizeof(guid));
    return guid;
}

Geo::GeoGuid GetProbeSetCoreGuid(const RadProbeSetCore& core)
{
    Geo::GeoGuid guid;
    std::memcpy(&guid, core.header, sizeof(guid));
    return guid;
}

Geo::GeoGuid GetProbeSetCoreSystemGuid(const RadProbeSetCore& core)
{
    Geo::GeoGuid guid;
    std::memcpy(&guid, core.header + sizeof(guid), sizeof(guid));
    return guid;
}

// Checks only that the arrays fit the block; the probe and point indices are tested in
// WriteProbeOutput, where the solved points are known.
bool ReadProbeWeights(const RadProbeSetCore& core, int32_t& probeCount, std::vector<ProbeWeight>& out)
{
    int32_t weights = 0;
    const DataBlock& block = core.blocks[0];
    return ReadCounts(block, probeCount, weights) && ReadArray(block, 8, weights, out);
}

// Adds up the lights before albedo is applied, with no test for anything standing between light
// and point. Lights of an unknown type add nothing.
void LightAtPoint(const InputPoint& point, const InputLight* lights, int lightCount, float out[3])
{
    out[0] = out[1] = out[2] = 0.0f;
    for (int i = 0; i < lightCount; ++i)
    {
        const InputLight& light = lights[i];
        float towards[3];
        float attenuation = 1.0f;
        if (light.type == kInputLightDirectional)
        {
            for (int c = 0; c < 3; ++c)
                towards[c] = -light.direction[c];
        }
        else if (light.type == kInputLightPoint || light.type == kInputLightSpot)
        {
            float distance = 0.0f;
            for (int c = 0; c < 3; ++c)
            {
                towards[c] = light.position[c] - point.position[c];
                distance += towards[c] * towards[c];
            }
            distance = std::sqrt(distance);
            // A light exactly at the point has no direction to normalise, and the negated
            // comparison turns away a NaN range along with zero and negative ones.
            if (distance <= 0.0f || !(light.range > 0.0f))
                continue;
            for (float& c : towards)
                c /= distance;
            attenuation = Falloff(light.falloffTable, distance / light.range);
            if (light.type == kInputLightSpot)
                attenuation *= SpotFactor(light, towards);
        }
        else
        {
            continue;
        }
        // A surface facing away from the light gets zero; a negative cosine would subtract light
        // from the sum.
        const float cosine = std::max(0.0f, Dot3(point.normal, towards));
        for (int c = 0; c < 3; ++c)
            out[c] += light.colour[c] * cosine * attenuation;
    }
}

void EnvironmentAtPoint(const InputPoint& point, const EnvironmentInput& environment, float out[3])
{
    out[0] = out[1] = out[2] = 0.0f;
    const int n = environment.resolution;
    if (environment.texels == nullptr || n <= 0)
        return;
    float total = 0.0f;
    for (int face = 0; face < 6; ++face)
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
            {
                float direction[3];
                EnvironmentDirection(face, x, y, n, direction);
                const float u = (2.0f * float(x) + 1.0f) / float(n) - 1.0f;
                const float v = (2.0f * float(y) + 1.0f) / float(n) - 1.0f;
                // The texel's solid angle, up to a constant that the normalisation removes.
                const float solidAngle = 1.0f / std::pow(u * u + v * v + 1.0f, 1.5f);
                const float weight = std::max(0.0f, Dot3(point.normal, direction)) * solidAngle;
                // Faces follow one another, rows within a face, four floats a texel: face 1, y 2,
                // x 3 at n = 4 starts at ((4 + 2) × 4 + 3) × 4 = 108.
                const float* texel = environment.texels + ((size_t(face) * size_t(n) + size_t(y)) * size_t(n) + size_t(x)) * 4;
                for (int c = 0; c < 3; ++c)
                    out[c] += texel[c] * weight;
                total += weight;
            }
    // Dividing by the summed weights makes the result a weighted mean. A zero normal gives every
    // texel weight 0, and out then stays black instead of becoming 0 / 0.
    if (total > 0.0f)
        for (int c = 0; c < 3; ++c)
            out[c] /= total;
}

// With bounces = 2, outgoing light is computed three times and transferred twice. If only point A
// is lit, with 1, and has albedo 0.5, it sends 0.5; a transfer of weight 0.2 brings 0.1 to B,
// which joins B's outgoing light in the next pass.
SolveResult SolveRadiosity(const SolveSystem& system, const InputLight* lights, int lightCount, const EnvironmentInput& environment,
                           int bounces, float bounceScale)
{
    const size_t count = system.points.size();
    std::vector<float> received(count * 3, 0.0f); // direct light plus sky, fixed over the bounces
    SolveResult result;
    result.indirect.assign(count * 3, 0.0f);
    for (size_t i = 0; i < count; ++i)
    {
        float direct[3], sky[3];
        LightAtPoint(system.points[i], lights, lightCount, direct);
        EnvironmentAtPoint(system.points[i], environment, sky);
        for (int c = 0; c < 3; ++c)
        {
            received[i * 3 + c] = direct[c] + sky[c];
            result.indirect[i * 3 + c] = sky[c];
        }
    }
    std::vector<float> arriving(count * 3, 0.0f);
    result.outgoing.assign(count * 3, 0.0f);
    for (int bounce = 0; bounce <= std::max(bounces, 0); ++bounce)
    {
        for (size_t i = 0; i < count; ++i)
        {
            const InputPoint& p = system.points[i];
            for (int c = 0; c < 3; ++c)
                result.outgoing[i * 3 + c] = p.emission[c] + p.albedo[c] * (received[i * 3 + c] + arriving[i * 3 + c]);
        }
        // Stopping before another gather keeps the results in step: the final outgoing light
        // contains the same arriving light that is added to indirect below.
        if (bounce == bounces)
            break;
        // Outgoing light is rebuilt from emission and received light in each pass and so already
        // carries the earlier bounces; keeping the old sums would count them twice.
        std::fill(arriving.begin(), arriving.end(), 0.0f);
        for (const PointTransfer& t : system.transfers)
            for (int c = 0; c < 3; ++c)
                arriving[size_t(t.to) * 3 + c] += bounceScale * t.weight * result.outgoing[size_t(t.from) * 3 + c];
    }
    // Indirect already holds the sky. The lights' direct part stays out of it and is found in
    // input and outgoing instead.
    for (size_t i = 0; i < count * 3; ++i)
        result.indirect[i] += arriving[i];
    result.input = std::move(received);
    return result;
}

int32_t GetNumberOfPointsInInputWorkspace(const InputWorkspace& workspace)
{
    const DataBlock& points = workspace.blocks[0];
    return points.data != nullptr ? points.length / int32_t(sizeof(InputPoint)) : 0;
}

bool GetInputWorkspaceDebugPoint(const InputWorkspace& workspace, InputWorkspaceDebugPoint& out, int32_t index)
{
    if (index < 0 || index >= GetNumberOfPointsInInputWorkspace(workspace))
        return false;
    InputPoint point;
    std::memcpy(&point, static_cast<const uint8_t*>(workspace.blocks[0].data) + size_t(index) * sizeof(point), sizeof(point));
    std::memcpy(out.position, point.position, sizeof(out.position));
    std::memcpy(out.normal, point.normal, sizeof(out.normal));
    out.litColour[0] = out.litColour[1] = out.litColour[2] = 0.0f;
    return true;
}

// The buffer's length is not known here: it must hold at least (index + 1) × 3 floats in point
// order, the layout of SolveResult::input.
bool GetInputWorkspaceLitDebugPoint(const InputWorkspace& workspace, InputWorkspaceDebugPoint& out, int32_t index, const float* inputLighting)
{
    if (!GetInputWorkspaceDebugPoint(workspace, out, index))
        return false;
    if (inputLighting != nullptr)
        std::memcpy(out.litColour, inputLighting + size_t(index) * 3, sizeof(out.litColour));
    return true;
}

void EncodeRGBM(const float rgb[3], uint8_t out[4])
{
    const float peak = std::max({rgb[0], rgb[1], rgb[2], 0.0f}) / kRGBMRange;
    // Rounding m up keeps the brightest channel at or below 1 after the division, and the floor of
    // 1/255 keeps black from dividing by zero. A peak of 2.5 is half the range, 127.5 steps, so m
    // becomes 128/255 and that channel is stored as 254. Channels above 5 saturate.
    const float m = std::ceil(std::min(std::max(peak, 1.0f / 255.0f), 1.0f) * 255.0f) / 255.0f;
    for (int c = 0; c < 3; ++c)
        out[c] = uint8_t(std::min(std::max(rgb[c] / (m * kRGBMRange), 0.0f), 1.0f) * 255.0f + 0.5f);
    out[3] = uint8_t(m * 255.0f + 0.5f);
}

void DecodeRGBM(const uint8_t in[4], float out[3])
{
    const float m = float(in[3]) / 255.0f * kRGBMRange;
    for (int c = 0; c < 3; ++c)
        out[c] = float(in[c]) / 255.0f * m;
}

// Weights for the same texel add up and are not normalised here; a texel that no weight names
// stays black.
std::vector<float> ComputeSystemOutput(const SolveSystem& system, const SolveResult& result)
{
    std::vector<float> texels(size_t(system.outputWidth) * size_t(system.outputHeight) * 3, 0.0f);
    for (const TexelWeight& w : system.texelWeights)
        for (int c = 0; c < 3; ++c)
            texels[size_t(w.texel) * 3 + c] += w.weight * result.indirect[size_t(w.point) * 3 + c];
    return texels;
}

// rowPitch may exceed width × 4; the bytes past the last texel of a row are left as they were.
void WriteSystemOutput(const SolveSystem& system, const SolveResult& result, uint8_t* output, int32_t rowPitch)
{
    const std::vector<float> texels = ComputeSystemOutput(system, result);
    for (int32_t y = 0; y < system.outputHeight; ++y)
        for (int32_t x = 0; x < system.outputWidth; ++x)
            EncodeRGBM(&texels[(size_t(y) * size_t(system.outputWidth) + size_t(x)) * 3], output + size_t(y) * size_t(rowPitch) + size_t(x) * 4);
}

// Clears the records first because the weights accumulate into them, so records needs room for
// probeCount × 12 floats even when there are no weights.
void WriteProbeOutput(const std::vector<ProbeWeight>& weights, int32_t probeCount, const SolveResult& result, float* records)
{
    std::fill(records, records + size_t(probeCount) * 12, 0.0f);
    const size_t points = result.outgoing.size() / 3;
    for (const ProbeWeight& w : weights)
    {
        // The weights come from a different core than the solved points, so an entry that fits
        // neither this probe count nor this result is skipped and the others still apply.
        if (w.probe < 0 || w.probe >= probeCount || w.point < 0 || size_t(w.point) >= points)
            continue;
        float* record = records + size_t(w.probe) * 12;
        for (int c = 0; c < 3; ++c)
        {
            // For weight 0.5, outgoing light 2 and direction (0, 1, 0), the channel's four floats
            // gain 1, 0, 1, 0.
            const float light = w.weight * result.outgoing[size_t(w.point) * 3 + c];
            record[c * 4 + 0] += light;
            record[c * 4 + 1] += light * w.direction[0];
            record[c * 4 + 2] += light * w.direction[1];
            record[c * 4 + 3] += light * w.direction[2];
        }
    }
}
} // namespace Enlighten
