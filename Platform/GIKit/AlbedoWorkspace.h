#pragma once
#include <cstddef>
#include <cstdint>
#include "Platform/GIKit/PrecomputedData.h"

namespace Geo
{
// The kit's 128-bit identifier of systems, probe sets and materials.
struct GeoGuid
{
    uint64_t a = 0;
    uint64_t b = 0;
};
inline bool operator<(const GeoGuid& x, const GeoGuid& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; }
inline bool operator==(const GeoGuid& x, const GeoGuid& y) { return x.a == y.a && x.b == y.b; }
} // namespace Geo

namespace Enlighten
{
// Our layout of a system core's metadata header: the system's GUID, int32 output width, output
// height, albedo width and albedo height, then the rest of the 48 bytes.
struct SystemCoreMetaData
{
    Geo::GeoGuid systemId;
    int32_t outputWidth;
    int32_t outputHeight;
    int32_t albedoWidth;
    int32_t albedoHeight;
};

// Our layout of an albedo workspace: block 0 a run of texels per record (int32 material index into
// block 1, int32 first texel, int32 texel count), block 1 the materials' 16-byte GUIDs.
struct MaterialRun
{
    int32_t material;
    int32_t firstTexel;
    int32_t texelCount;
};

// The albedo (and emission) image size of a system; false when the core holds none.
bool GetTextureAlbedoSize(const RadSystemCore& core, int32_t& width, int32_t& height);

// Scratch bytes UpdateMaterialInAlbedoTextures needs for the workspace.
size_t CalcMaterialGuidsLookupWorkspaceSize(const TextureAlbedoWorkspaceMaterialData& workspace);

// Writes the colours of every texel run of the material (a GUID equal under the two masks) into
// the albedo and emissive images that are given (RGBA8, width × height texels): each channel is
// clamped to [0, its range], then stored as a byte of [0, 1], brighter values saturating. False when the
// workspace is malformed, the scratch memory is missing or no run names the material.
bool UpdateMaterialInAlbedoTextures(const TextureAlbedoWorkspaceMaterialData& workspace, uint8_t* albedoTexels, uint8_t* emissiveTexels,
                                    int32_t width, int32_t height, const Geo::GeoGuid& material, const Geo::GeoGuid& maskA,
                                    const Geo::GeoGuid& maskB, const float (&albedoRange)[4], const float (&albedoColour)[4],
                                    const float (&emissiveColour)[4], const float (&transparencyColour)[4], const float (&emissiveRange)[4],
                                    void* scratch);
} // namespace Enlighten
