/*
 * Builds, for each visible node, the list of lights that touch it, sorted by importance. The
 * scheduling call copies what it needs from the lights and cuts the nodes into blocks; the blocks
 * run as parallel jobs, each filling a light list of its own. A completion step then joins these
 * lists into one flat array with an offset table in the cull results and frees the job data. The
 * cull results must therefore stay alive and unchanged by others until the job has finished.
 */
#include "Runtime/Camera/RenderLoops/PerObjectLightLists.h"
#include <algorithm>
#include <vector>
#include "Runtime/Camera/Core/CameraUtility.h"
#include "Runtime/Core/Foundation/Jobs/WorkSplitting.h"
#include "Runtime/Core/Foundation/Math/Plane.h"
#include "Runtime/Graphics/Renderers/CullResults.h"
#include "Runtime/Graphics/Renderers/CullingGeometry.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightingSceneInputs.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Pipeform/ParsedShader.h"
#include "Runtime/Shaders/Materials/Shader.h"

namespace
{

// Sizes both the block array in the job data and the range array used for splitting, so the two
// must stay equal.
constexpr int kMaxLightListBlocks = 16;

// A visible light without a Light object counts as casting no shadows.
int VisibleLightShadowType(const VisibleLight& light) { return light.light != nullptr ? light.light->GetShadows().m_Type : 0; }

// A contiguous run of nodes and the lights found for them. Each block appends to its own list, so
// workers need no lock.
struct ForwardLightsBlockData
{
    int start = 0;
    int count = 0;
    dynamic_array<PerObjectLight> lights{kMemTempJobAlloc};
};

// Shared by all blocks of one run. Blocks treat it as read-only except for their own entry in
// blocks and the offsets of their own nodes.
struct ForwardLightsJobData
{
    CullResults* results = nullptr;
    int renderingPath = 0;
    // Running sums: group g covers lights groupStart[g] up to, not including, groupStart[g + 1].
    // Counts 1, 2, 0, 3, 1 give 0, 1, 3, 3, 6, 7, so group 2 is empty.
    int groupStart[6] = {};
    bool hasLightmapDataA = false;
    bool hasLightmapDataB = false;
    std::vector<uint8_t> needsLights;
    int blockCount = 0;
    ForwardLightsBlockData blocks[kMaxLightListBlocks];
    dynamic_array<uint32_t> offsets{kMemTempJobAlloc};
    // Per light, the spot cone's world-to-local matrix, read once on the main thread.
    dynamic_array<Matrix4x4f> lightMatrices{kMemTempJobAlloc};
    dynamic_array<float> spotCotangents{kMemTempJobAlloc};
    dynamic_array<int> shadowTypes{kMemTempJobAlloc};
};

// Tests the cheap world boxes first and the exact cone frustum only if they overlap. The matrix
// runs from the node's local space to the light's clip space, so the extracted planes are in local
// space and can be tested against the tight local box.
bool SpotLightTouchesNode(const ForwardLightsJobData& data, int lightIndex, const VisibleLight& light, const VisibleNode& node)
{
    if (!IntersectAABBAABBStrict(node.transformInfo.worldAABB, light.bounds))
        return false;
    Matrix4x4f projection;
    // The near plane scales with the range but never drops below 0.0001: range 20 gives 0.0002,
    // while range 5 would give 0.00005 and is raised to 0.0001.
    projection.SetPerspectiveCotan(data.spotCotangents[lightIndex], std::max(light.range * 0.00001f, 0.0001f), light.range);
    Matrix4x4f flipZ;
    flipZ.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    const Matrix4x4f matrix = projection * flipZ * data.lightMatrices[lightIndex] * node.transformInfo.worldMatrix;
    Plane planes[6];
    ExtractProjectionPlanes(matrix, planes);
    return IntersectAABBPlanes(node.transformInfo.localAABB, planes, 6);
}

// The world box is a quick rejection. A rotated node's world box is larger than the node, so the
// second test uses the local box under its real transform.
bool PointLightTouchesNode(const VisibleLight& light, const VisibleNode& node)
{
    if (!IntersectSphereAABB(node.transformInfo.worldAABB, light.position, light.range))
        return false;
    return IntersectSphereTransformedAABB(node.transformInfo.localAABB, node.transformInfo.worldMatrix, node.transformInfo.transformType,
                                          light.position, light.range);
}

void RunForwardLightsBlock(void* userData, unsigned blockIndex)
{
    ForwardLightsJobData& data = *static_cast<ForwardLightsJobData*>(userData);
    ForwardLightsBlockData& block = data.blocks[blockIndex];
    const CullResults& results = *data.results;
    const VisibleLight* lights = results.visibleLights.data();
    for (int i = block.start; i < block.start + block.count; ++i)
    {
        // Recorded before the early exit below, because the offset array starts uninitialised and
        // a skipped node needs a valid offset too; its list is simply empty. The value counts from
        // the start of this block's list.
        data.offsets[static_cast<size_t>(i)] = static_cast<uint32_t>(block.lights.size());
        // Each node belongs to exactly one block, so writing its flag here does not collide with
        // other workers.
        VisibleNode& node = const_cast<VisibleNode&>(results.visibleNodes[static_cast<size_t>(i)]);
        if (data.needsLights[static_cast<size_t>(i)] == 0)
        {
            node.hasOffscreenLights = 0;
            continue;
        }
        const BaseRenderer& renderer = *node.renderer;
        const uint32_t lightmapWord = renderer.GetLightmapIndexWord();
        const bool noLightmapAtAll = (lightmapWord & 0xFFFF) >= 0xFFFE && (lightmapWord >> 16) >= 0xFFFE;
        // The renderer base carries no global-illumination mode: a renderer without lightmaps is
        // lightmapped only through its static index.
        const bool lightmapped = (lightmapWord & 0xFFFF) < 0xFFFE;
        (void)noLightmapAtAll;
        const uint32_t layerBit = 1u << (renderer.GetLayer() & 31);
        const Vector3f center = node.transformInfo.worldAABB.GetCenter();
        const size_t first = block.lights.size();
        bool offscreen = false;
        for (int group = 0; group < 5; ++group)
        {
            for (int l = data.groupStart[group]; l < data.groupStart[group + 1]; ++l)
            {
                const VisibleLight& light = lights[l];
                // Two filters before any geometry: the light's culling mask must include the
                // node's layer, and lights of lightmapMode 1 are left out for nodes with a static
                // lightmap.
                if ((light.cullingMask & layerBit) == 0 || (lightmapped && light.lightmapMode == 1))
                    continue;
                bool touches = true;
                // Lights of group 0 are taken without a geometric test; every later group has to
                // touch the node.
                if (group > 0)
                    touches = light.lightType == kLightSpot ? SpotLightTouchesNode(data, l, light, node) : PointLightTouchesNode(light, node);
                if (!touches)
                    continue;
                PerObjectLight entry;
                entry.lightIndex = l;
                entry.importance = ComputePerObjectLightImportance(light, data.shadowTypes[static_cast<size_t>(l)], center);
                block.lights.push_back(entry);
                // One touching light from group 3 or 4 is enough to flag the node.
                offscreen |= group >= 3;
            }
        }
        // Sorts only the part this node has just added, strongest light first. The order of
        // equally important lights is not defined.
        std::sort(block.lights.begin() + first, block.lights.end(),
                  [](const PerObjectLight& a, const PerObjectLight& b) { return a.importance > b.importance; });
        node.hasOffscreenLights = offscreen ? 1 : 0;
    }
}

void CompleteForwardLights(void* userData)
{
    ForwardLightsJobData* data = static_cast<ForwardLightsJobData*>(userData);
    CullResults& results = *data->results;
    size_t total = 0;
    for (int b = 0; b < data->blockCount; ++b)
        total += data->blocks[b].lights.size();
    // Drops the lists of an earlier run but leaves room for the exact total, so the appends below
    // do not reallocate.
    results.perObjectLights.resize_uninitialized(0);
    results.perObjectLights.reserve(total);
    const size_t nodeCount = results.visibleNodes.size();
    results.perObjectLightOffsets.resize_uninitialized(nodeCount + 1);
    for (int b = 0; b < data->blockCount; ++b)
    {
        const ForwardLightsBlockData& block = data->blocks[b];
        const uint32_t base = static_cast<uint32_t>(results.perObjectLights.size());
        // Turns block-relative offsets into global ones: if earlier blocks stored 5 lights, an
        // offset of 2 becomes 7. Blocks must be joined in order for this to match the lights
        // appended below.
        for (int i = block.start; i < block.start + block.count; ++i)
            results.perObjectLightOffsets[static_cast<size_t>(i)] = data->offsets[static_cast<size_t>(i)] + base;
        for (const PerObjectLight& light : block.lights)
            results.perObjectLights.push_back(light);
    }
    // The extra last entry closes the table, so node i's lights run from offset i up to offset i +
    // 1 for the last node as well.
    results.perObjectLightOffsets[nodeCount] = static_cast<uint32_t>(results.perObjectLights.size());
    // The data was allocated when the job was scheduled and ends here, after all blocks are done
    // with it.
    delete data;
}
} // namespace

// One material that cannot go through the deferred path is enough for a true answer: none to draw
// with, a queue above 2500, no parsed shader, or no sub-shader for the path. A renderer with no
// material slots answers false.
bool NodeNeedsLightListForDeferredPath(const VisibleNode& node, int renderingPath)
{
    // The path's sub-shader slot: light pre-pass 3, deferred shading 4.
    const int pathSlot = renderingPath == 2 ? 3 : 4;
    const BaseRenderer& renderer = *node.renderer;
    const int count = renderer.GetMaterialCount();
    for (int i = 0; i < count; ++i)
    {
        Orlen::Material* material = renderer.GetMaterial(i);
        if (material == nullptr)
            material = Orlen::GetDefaultMaterial();
        if (material == nullptr || material->GetActualRenderQueue() > 2500)
            return true;
        const Shader* shader = material->GetShader();
        const Pipeform::ParsedShader* parsed = shader != nullptr ? shader->GetParsedShader() : nullptr;
        if (parsed == nullptr || parsed->subShaderForPath[pathSlot] == -1)
            return true;
    }
    return false;
}

// Falls off with squared distance over squared range: at range 10, a node 2 away gives 4 / 100 and
// halves the base, and one 10 away leaves 1/26 of it. Directional lights have no falloff but count
// 16 times as much with shadows.
float ComputePerObjectLightImportance(const VisibleLight& light, int shadowType, const Vector3f& nodeCenter)
{
    float importance = light.importanceBase;
    if (light.lightType == kLightDirectional)
    {
        if (shadowType != 0)
            importance *= 16.0f;
    }
    else
    {
        const float d2 = SqrMagnitude(light.position - nodeCenter);
        const float r2 = light.range * light.range;
        // A light of no range would divide by zero; a NaN importance would break the list's sort.
        if (r2 > 0.0f)
            importance *= 1.0f / (1.0f + 25.0f * d2 / r2);
        else if (d2 > 0.0f)
            importance = 0.0f;
    }
    // The offset puts lights of mode 1 ahead of the rest and those of mode 2 behind, as long as
    // the computed values stay well below 1000.
    if (light.renderMode == 1)
        importance += 1000.0f;
    else if (light.renderMode == 2)
        importance -= 1000.0f;
    return importance;
}

JobGroupHandle ScheduleForwardLightsJob(JobGroupHandle& handle, int renderingPath, CullResults& results)
{
    const int nodeCount = static_cast<int>(results.visibleNodes.size());
    const int lightCount = static_cast<int>(results.visibleLights.size());
    // With no nodes or no lights nothing is scheduled and the results are not touched, so light
    // lists from an earlier run would still be there.
    if (nodeCount == 0 || lightCount == 0)
        return handle;

    ForwardLightsJobData* data = new ForwardLightsJobData();
    data->results = &results;
    data->renderingPath = renderingPath;
    data->groupStart[0] = 0;
    // Negative counts are read as 0 and the sums stop at the number of lights, so no group can
    // reach past the light array.
    for (int g = 0; g < 5; ++g)
        data->groupStart[g + 1] = std::min(data->groupStart[g] + std::max(results.lightGroupCounts[g], 0), lightCount);
    data->groupStart[5] = std::max(data->groupStart[5], data->groupStart[4]);

    // Aims at about 500 node-light pairs per block, rounded up: 1000 nodes and 30 lights give 60
    // blocks' worth, so at least 16 nodes each; 10 nodes and 4 lights stay in one block.
    const int pairBlocks = (lightCount * nodeCount + 499) / 500;
    const int minimumPerBlock = std::max(1, nodeCount / std::max(pairBlocks, 1));
    BlockRange ranges[kMaxLightListBlocks];
    data->blockCount = SplitIntoBlockRangesForWorkers(ranges, nodeCount, minimumPerBlock);
    data->offsets.resize_uninitialized(static_cast<size_t>(nodeCount));
    for (int b = 0; b < data->blockCount; ++b)
    {
        data->blocks[b].start = ranges[b].startIndex;
        data->blocks[b].count = ranges[b].rangeSize;
        // Room for five lights per node is only a starting size; the list grows if more are found.
        data->blocks[b].lights.reserve(static_cast<size_t>(5 * ranges[b].rangeSize));
    }

    // Every node gets a list by default. For paths 2 and 3 the materials decide, and they are read
    // here, before the jobs start.
    data->needsLights.assign(static_cast<size_t>(nodeCount), 1);
    if (renderingPath == 2 || renderingPath == 3)
        for (int i = 0; i < nodeCount; ++i)
            data->needsLights[static_cast<size_t>(i)] =
                NodeNeedsLightListForDeferredPath(results.visibleNodes[static_cast<size_t>(i)], renderingPath) ? 1 : 0;
    GetLightingSceneInputs().GetLightmapDataFlags(data->hasLightmapDataA, data->hasLightmapDataB);

    data->lightMatrices.resize_uninitialized(static_cast<size_t>(lightCount));
    data->spotCotangents.resize_uninitialized(static_cast<size_t>(lightCount));
    data->shadowTypes.resize_uninitialized(static_cast<size_t>(lightCount));
    for (int l = 0; l < lightCount; ++l)
    {
        const Light* light = results.visibleLights[static_cast<size_t>(l)].light;
        data->lightMatrices[static_cast<size_t>(l)] = light != nullptr ? light->GetWorldToLightMatrix() : Matrix4x4f();
        data->spotCotangents[static_cast<size_t>(l)] = light != nullptr ? light->GetSpotCotangent() : 1.0f;
        data->shadowTypes[static_cast<size_t>(l)] = VisibleLightShadowType(results.visibleLights[static_cast<size_t>(l)]);
    }

    return ScheduleJobForEach(handle, &RunForwardLightsBlock, data, data->blockCount, &CompleteForwardLights);
}
