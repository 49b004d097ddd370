#pragma once
#include <cstdint>
#include <vector>
#include "Platform/GIKit/AlbedoWorkspace.h"
#include "Platform/GIKit/PrecomputedData.h"

namespace Enlighten
{
// The kit's light types.
enum InputLightType : int32_t
{
    kInputLightSpot = 0,
    kInputLightPoint = 1,
    kInputLightDirectional = 2,
};

inline constexpr int kLightFalloffTableSize = 16;

// A light's falloff table: entry i holds the attenuation at distance / range
// d_i = sqrt((15 - i) / (14 i)), so that entry 1 lies at the range, entry 15 at the light and the
// entries crowd near the light where the light changes fastest (entry 0 lies beyond the range).
// Between entries the attenuation is interpolated in table position 15 / (1 + 14 x²).
float LightFalloffTablePosition(float distanceOverRange);
float LightFalloffSampleDistance(int index);
// The kit's own table: 1 - d_i, falling linearly to 0 at the range.
void FillDefaultLightFalloffTable(float (&table)[kLightFalloffTableSize]);

// One realtime light as the solver takes it: linear colour, world position (w 1) and forward axis
// (w 0), range and the spot's full cone and inner cone angles in radians, and a falloff table
// (above; beyond the range no light).
struct InputLight
{
    int32_t type = kInputLightPoint;
    float position[4] = {0, 0, 0, 1};
    float direction[4] = {0, 0, 1, 0};
    float colour[4] = {0, 0, 0, 0};
    int32_t reserved = 0;
    float range = 10.0f;
    float spotAngle = 0.0f;
    float spotFalloffAngle = 0.0f;
    const float* falloffTable = nullptr;
};

// Our contents of the precomputed blocks. An input point: where the solver samples light, its
// surface normal, albedo and emission (linear RGB).
struct InputPoint
{
    float position[3];
    float normal[3];
    float albedo[3];
    float emission[3];
};
// Of the light leaving point `from`, the share `weight` reaches point `to`.
struct PointTransfer
{
    int32_t from;
    int32_t to;
    float weight;
};
// Output texel `texel` (y × width + x) takes `weight` of point `point`'s incoming light.
struct TexelWeight
{
    int32_t texel;
    int32_t point;
    float weight;
};
// Probe `probe` sees `weight` of point `point`'s outgoing light from the unit direction towards it.
struct ProbeWeight
{
    int32_t probe;
    int32_t point;
    float weight;
    float direction[3];
};

// One system's solve: its points, transfers and output weights, and the output image it writes
// (RGBM, four bytes a texel, rowPitch bytes a row).
struct SolveSystem
{
    std::vector<InputPoint> points;
    std::vector<PointTransfer> transfers;
    std::vector<TexelWeight> texelWeights;
    int32_t outputWidth = 0;
    int32_t outputHeight = 0;
};

// The sky: 6 faces of N × N texels of linear RGBA, face order +X, -X, +Y, -Y, +Z, -Z, each face
// seen from the centre with rows top to bottom.
struct EnvironmentInput
{
    int32_t resolution = 0;
    const float* texels = nullptr; // 6 × N × N × 4 floats; null for a black sky
};

// Builds a system from its data: the input workspace's block 0 (points), the system core's
// block 0 (int32 transfer count, int32 texel-weight count, then both arrays) and the core's
// metadata (output size). False when a block is missing or its counts do not fit its length.
bool ReadSolveSystem(const InputWorkspace& workspace, const RadSystemCore& core, SolveSystem& out);
// A probe set's weights from its core's block 0 (int32 probe count, int32 weight count, weights).
bool ReadProbeWeights(const RadProbeSetCore& core, int32_t& probeCount, std::vector<ProbeWeight>& out);
// The GUIDs a core starts with: a system core's own; a probe set core's own, then the GUID of the
// system whose points its weights read.
Geo::GeoGuid GetSystemCoreGuid(const RadSystemCore& core);
Geo::GeoGuid GetProbeSetCoreGuid(const RadProbeSetCore& core);
Geo::GeoGuid GetProbeSetCoreSystemGuid(const RadProbeSetCore& core);

// Light arriving directly at a point from the lights (linear RGB).
void LightAtPoint(const InputPoint& point, const InputLight* lights, int lightCount, float out[3]);
// Light arriving at a point from the sky, cosine-weighted, so that a sky of one colour gives that
// colour to any point.
void EnvironmentAtPoint(const InputPoint& point, const EnvironmentInput& environment, float out[3]);

struct SolveResult
{
    std::vector<float> outgoing; // 3 per point: the light each point sends on
    std::vector<float> indirect; // 3 per point: sky plus bounced light arriving (what the output shows)
    std::vector<float> input;    // 3 per point: the lights' and the sky's light arriving (the input lighting)
};
// The light bounced `bounces` times: outgoing = emission + albedo × (direct + sky + arriving), the
// arriving part taken over the transfers from the previous bounce's outgoing light.
// Each bounce's arriving light is scaled by bounceScale.
SolveResult SolveRadiosity(const SolveSystem& system, const InputLight* lights, int lightCount, const EnvironmentInput& environment,
                           int bounces, float bounceScale = 1.0f);

// RGBM with the range 5 the engine decodes realtime lightmaps with: rgb / (m × 5), m in 1/255 steps.
void EncodeRGBM(const float rgb[3], uint8_t out[4]);
void DecodeRGBM(const uint8_t in[4], float out[3]);
// Each texel's weighted indirect light, RGBM-encoded into output (rowPitch bytes a row).
void WriteSystemOutput(const SolveSystem& system, const SolveResult& result, uint8_t* output, int32_t rowPitch);
// Linear texel values before encoding (for checks): width × height × 3 floats.
std::vector<float> ComputeSystemOutput(const SolveSystem& system, const SolveResult& result);
// The debug view of an input workspace's points (block 0 of our layout).
struct InputWorkspaceDebugPoint
{
    float position[3];
    float normal[3];
    float litColour[3]; // from an input-lighting buffer; zero without one
};
int32_t GetNumberOfPointsInInputWorkspace(const InputWorkspace& workspace);
bool GetInputWorkspaceDebugPoint(const InputWorkspace& workspace, InputWorkspaceDebugPoint& out, int32_t index);
// With the lit colour from an input-lighting buffer (3 floats a point, as the worker copies it).
bool GetInputWorkspaceLitDebugPoint(const InputWorkspace& workspace, InputWorkspaceDebugPoint& out, int32_t index, const float* inputLighting);

// Each probe's L1 spherical harmonics per channel (constant, x, y, z), 12 floats a probe.
void WriteProbeOutput(const std::vector<ProbeWeight>& weights, int32_t probeCount, const SolveResult& result, float* records);
} // namespace Enlighten
