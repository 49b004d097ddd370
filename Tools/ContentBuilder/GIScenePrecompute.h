#pragma once
#include <cstdint>
#include <vector>
#include "Platform/GIKit/AlbedoWorkspace.h"
#include "Platform/GIKit/Solver.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Tools/ContentBuilder/GIDataFileWriter.h"

// An offline precompute of a small realtime-GI scene made of quads: each quad sampled by
// samplesPerSide × samplesPerSide input points (one output texel each, the quad its chart and its
// material), the light passed between points by a point-to-point form factor (cosines over
// distance, without occlusion), and probes that see the points the same way.

struct GISceneQuad
{
    Vector3f corner;
    Vector3f edgeU; // the normal is edgeU × edgeV
    Vector3f edgeV;
    float albedo[3];
    float emission[3];
};

// A grey quad: the same albedo and emission in red, green and blue.
GISceneQuad MakeGreyGISceneQuad(const Vector3f& corner, const Vector3f& edgeU, const Vector3f& edgeV, float albedo, float emission = 0.0f);

struct GISceneDescription
{
    // What the system core and the probe-set core carry as their GUIDs (the probe set's weights
    // read the system's points).
    Geo::GeoGuid systemGuid;
    Geo::GeoGuid probeSetGuid;
    std::vector<GISceneQuad> quads;
    int samplesPerSide = 2;
    std::vector<Vector3f> probes;
};

struct GIScenePrecompute
{
    Geo::GeoGuid systemGuid;
    Geo::GeoGuid probeSetGuid;
    Enlighten::SolveSystem system;
    std::vector<float> pointAreas;
    std::vector<uint32_t> chartIds;  // per output texel: its quad
    std::vector<uint32_t> normals;   // per output texel: its normal, RGBA8 in [0, 1]
    std::vector<Enlighten::MaterialRun> materialRuns;
    std::vector<Geo::GeoGuid> materials; // one per quad
    int32_t probeCount = 0;
    std::vector<Enlighten::ProbeWeight> probeWeights;
};

// A room of 2 × 2 × 2 open on two sides: floor (facing up), ceiling, the wall at x = 0 and the wall
// at x = 2, facing inwards, with these albedos; only the ceiling glows.
GISceneDescription MakeGISceneRoom(const float (&albedos)[4], float ceilingEmission, int samplesPerSide);

// Output texels lie quad after quad along x, rows of a quad's samples along y. The light a point
// receives from all others is kept below 0.95 of what they send.
GIScenePrecompute PrecomputeGIScene(const GISceneDescription& scene);

// The seven files of the system and the probe set, in the stored framing: iws, vis, rsc, rnt,
// ecm, taw for the system, rpc for the probe set (as named by the caller, with its extension).
struct GISceneFile
{
    const char* kind;         // "iws", "vis", "rsc", "rnt", "ecm", "taw" or "rpc"
    std::vector<uint8_t> bytes;
};
std::vector<GISceneFile> MakeGISceneFiles(const GIScenePrecompute& precompute);
