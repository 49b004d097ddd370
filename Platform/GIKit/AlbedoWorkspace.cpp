/*
 * Repaints one material's texels in the albedo and emissive textures. The workspace holds runs of
 * texels in blocks[0] and material GUIDs in blocks[1], and a run names its material by index into
 * the second. UpdateMaterialInAlbedoTextures first flags the GUIDs that match, in scratch memory
 * sized by CalcMaterialGuidsLookupWorkspaceSize, then fills the runs of flagged materials with one
 * encoded colour.
 */
#include "Platform/GIKit/AlbedoWorkspace.h"
#include <algorithm>
#include <cstring>

namespace Enlighten
{
namespace
{
// Clamped to [0, range], then stored as bytes of [0, 1] (brighter values saturate).
uint8_t EncodeChannel(float value, float range)
{
    // A negative range counts as zero, so the channel becomes 0. With range 1, a value of 0.5
    // gives 128; with range 0.25 it is cut to 0.25 and gives 64.
    const float clamped = std::min(std::max(value, 0.0f), std::max(range, 0.0f));
    return uint8_t(std::min(clamped, 1.0f) * 255.0f + 0.5f);
}

void WriteRun(uint8_t* texels, const MaterialRun& run, const float (&colour)[4], const float (&range)[4])
{
    uint8_t encoded[4];
    for (int c = 0; c < 4; ++c)
        encoded[c] = EncodeChannel(colour[c], range[c]);
    for (int32_t i = 0; i < run.texelCount; ++i)
        std::memcpy(texels + size_t(run.firstTexel + i) * 4, encoded, 4);
}

// Only bits set in both masks are compared. If the masks share no bit, any two GUIDs match.
bool SameUnderMasks(const Geo::GeoGuid& x, const Geo::GeoGuid& y, const Geo::GeoGuid& maskA, const Geo::GeoGuid& maskB)
{
    return ((x.a ^ y.a) & maskA.a & maskB.a) == 0 && ((x.b ^ y.b) & maskA.b & maskB.b) == 0;
}
} // namespace

bool GetTextureAlbedoSize(const RadSystemCore& core, int32_t& width, int32_t& height)
{
    SystemCoreMetaData meta;
    // Copied out rather than cast, so the header bytes need no particular alignment.
    std::memcpy(&meta, core.header, sizeof(meta));
    if (meta.albedoWidth <= 0 || meta.albedoHeight <= 0)
        return false;
    width = meta.albedoWidth;
    height = meta.albedoHeight;
    return true;
}

size_t CalcMaterialGuidsLookupWorkspaceSize(const TextureAlbedoWorkspaceMaterialData& workspace)
{
    // One match flag per material.
    const int32_t materials = workspace.blocks[1].length / int32_t(sizeof(Geo::GeoGuid));
    // At least one byte, so a workspace with no materials still asks for a real buffer; the update
    // rejects a null one.
    return size_t(std::max(materials, 1));
}

bool UpdateMaterialInAlbedoTextures(const TextureAlbedoWorkspaceMaterialData& workspace, uint8_t* albedoTexels, uint8_t* emissiveTexels,
                                    int32_t width, int32_t height, const Geo::GeoGuid& material, const Geo::GeoGuid& maskA,
                                    const Geo::GeoGuid& maskB, const float (&albedoRange)[4], const float (&albedoColour)[4],
                                    const float (&emissiveColour)[4], const float (&transparencyColour)[4], const float (&emissiveRange)[4],
                                    void* scratch)
{
    (void)transparencyColour; // the solver has no transparency
    const DataBlock& runs = workspace.blocks[0];
    const DataBlock& guids = workspace.blocks[1];
    if (scratch == nullptr || width <= 0 || height <= 0 || runs.data == nullptr || guids.data == nullptr)
        return false;
    const int32_t materialCount = guids.length / int32_t(sizeof(Geo::GeoGuid));
    uint8_t* matches = static_cast<uint8_t*>(scratch);
    for (int32_t m = 0; m < materialCount; ++m)
    {
        Geo::GeoGuid guid;
        std::memcpy(&guid, static_cast<const uint8_t*>(guids.data) + size_t(m) * sizeof(guid), sizeof(guid));
        matches[m] = SameUnderMasks(guid, material, maskA, maskB) ? 1 : 0;
    }
    const int64_t texels = int64_t(width) * int64_t(height);
    const int32_t runCount = runs.length / int32_t(sizeof(MaterialRun));
    bool found = false;
    for (int32_t r = 0; r < runCount; ++r)
    {
        MaterialRun run;
        std::memcpy(&run, static_cast<const uint8_t*>(runs.data) + size_t(r) * sizeof(run), sizeof(run));
        if (run.material < 0 || run.material >= materialCount || !matches[run.material])
            continue;
        // Summed in 64 bits so that a large start and count cannot wrap round and pass. Only runs
        // of matched materials get this far.
        if (run.firstTexel < 0 || run.texelCount < 0 || int64_t(run.firstTexel) + run.texelCount > texels)
            return false;
        found = true;
        if (albedoTexels != nullptr)
            WriteRun(albedoTexels, run, albedoColour, albedoRange);
        if (emissiveTexels != nullptr)
            WriteRun(emissiveTexels, run, emissiveColour, emissiveRange);
    }
    // True means a matching run was found, even if both textures were null.
    return found;
}
} // namespace Enlighten
