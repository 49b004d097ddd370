/*
 * Prepares one light's shadow map in two stages that share a job header. CreateShadowMapJob waits
 * for the light's caster culling, gathers renderers with their materials, settles cascades, size
 * and format, and schedules the second stage. ComputeShadowMapJob then turns the renderers into
 * casters with drawable parts and computes the matrices for the light's type. The header points
 * into the cull results and the visible light, so both must outlive the job. Its computed fields
 * may be read only after its fence, and ReleaseShadowMapJob gives it back.
 */
#include "Runtime/Lighting/ShadowMapJob.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Camera/Core/QualitySettings.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Registration/CallbackListRegistry.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Graphics/Renderers/BaseRenderer.h"
#include "Runtime/Graphics/Renderers/LODGroupManager.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/ShadowCascades.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/ReplacementSubShader.h"
#include "Runtime/Shaders/Materials/Shader.h"

namespace
{
// The float formats a point light's cube shadow map tries, in order.
constexpr int kPointShadowFormats[3] = {kRTFormatRFloat, kRTFormatRGFloat, kRTFormatRHalf};
// A shadow map keeps within this share of the video memory textures do not use yet.
constexpr float kShadowMemoryShare = 0.3f;
// Each caster's material slots are reserved for up front (pairs of pointers).
constexpr size_t kMaterialBytesPerCaster = 64;

// Kept as raw bytes in materialStorage: written with memcpy and read back through a cast, so it
// must stay trivially copyable.
struct MaterialPair
{
    Orlen::Material* material;
    Shader* shader;
};


// Null when there are no settings or no levels; SetSplits then falls back to one cascade.
const QualitySetting* CurrentQuality()
{
    const QualitySettings* settings = GetQualitySettingsPointer();
    return settings != nullptr && settings->GetLevelCount() > 0 ? &settings->GetCurrent() : nullptr;
}


const Transform& LightTransformOf(const VisibleLight& light) { return *light.light->GetGameObject().GetTransformComponent(); }

// Entries 0 to count bound the real cascades and later ones are filler. With near 1, distance 101
// and four-way splits 0.1, 0.3 and 0.6, the distances become 1, 11, 31, 61 and 101. Needs
// lightType to be set already.
void SetSplits(ShadowMapJobHeader& job)
{
    const ShadowCullData& data = job.cullData;
    const QualitySetting* quality = CurrentQuality();
    const bool perspective = data.camera != nullptr && !data.camera->GetOrthographic();
    const float nearPlane = data.nearClip, distance = data.shadowDistance;
    int count = 1;
    if (job.lightType == kLightDirectional && perspective)
        count = gGraphicsCaps.supportsShadowCascades && quality != nullptr ? quality->shadowCascades : 1;
    // Any other setting counts as one cascade. A count of 2 or 4 can only have come from a
    // non-null quality, which is why the branches below use it unchecked.
    if (count != 2 && count != 4)
        count = 1;
    job.cascadeCount = count;
    job.splitDistances[0] = nearPlane;
    job.splitDistances[count] = distance;
    job.splitFractions[0] = 0.0f;
    job.splitFractions[count] = 1.0f;
    if (count == 4)
    {
        job.splitFractions[1] = quality->shadowCascade4Split.x;
        job.splitFractions[2] = quality->shadowCascade4Split.y;
        job.splitFractions[3] = quality->shadowCascade4Split.z;
    }
    else if (count == 2)
        job.splitFractions[1] = quality->shadowCascade2Split;
    for (int j = 1; j < count; ++j)
        job.splitDistances[j] = nearPlane + (distance - nearPlane) * job.splitFractions[j];
    // Filler entries keep rising by one percent, so the array stays ordered past the real end: one
    // cascade to 100 is followed by 101, 102.01 and about 103.03.
    for (int j = count + 1; j <= 4; ++j)
    {
        job.splitDistances[j] = job.splitDistances[j - 1] * 1.01f;
        job.splitFractions[j] = job.splitFractions[j - 1] * 1.01f;
    }
    for (Vector4f& sphere : job.splitSpheres)
        sphere = Vector4f(0.0f, 0.0f, 0.0f, -std::numeric_limits<float>::infinity());
    for (int j = count; j < 4; ++j)
        job.worldToShadow[j].SetZero();
}

// The device's format for the map, or -1 when it cannot make one; a point light's map is a cube.
int ChooseShadowMapFormat(ShadowMapJobHeader& job)
{
    if (job.lightType == kLightPoint)
    {
        if (!gGraphicsCaps.hasRenderToCubemap)
            return -1;
        job.cube = 1;
        // A device that prefers this format gets no fallback to the float formats: without support
        // for it there is no map.
        if (gGraphicsCaps.prefersRGBACubeShadowMaps)
            return gGraphicsCaps.supportsRenderTextureFormat[kRTFormatARGB32] ? int(kRTFormatARGB32) : -1;
        for (int format : kPointShadowFormats)
            if (gGraphicsCaps.supportsRenderTextureFormat[format])
                return format;
        return -1;
    }
    job.cube = 0;
    // Two cascades need only half the height, so 2048 x 2048 becomes 2048 x 1024. This has to
    // happen before the memory fit, which estimates from the final shape.
    if (job.cascadeCount == 2)
        job.height /= 2;
    return gGraphicsCaps.hasNativeShadowMap ? int(kRTFormatShadowMap) : int(kRTFormatDepth);
}

// Halves the map until it fits within the share of video memory left; false when it ends at 4
// pixels or less.
bool FitShadowMapIntoMemory(ShadowMapJobHeader& job)
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    const int64_t usedKiB =
        device != nullptr ? int64_t((device->GetFrameStats().GetTextureBytes() + device->GetFrameStats().GetRenderTextureBytes()) / 1024) : 0;
    // With 1000000 KiB of video memory and 500000 KiB used, the budget is 150000 KiB. It turns
    // negative when textures exceed the video memory; then no estimate fits and the loop shrinks
    // the map until it is rejected.
    const int64_t budgetKiB = int64_t(kShadowMemoryShare * float(int64_t(gGraphicsCaps.videoMemoryMB * 1024.0f) - usedKiB));
    for (;;)
    {
        const int estimate = EstimateRenderTextureMemory(job.width, job.height, 1, job.format, 1, job.cube ? 4 : 2, false);
        if (estimate / 1024 < budgetKiB)
            break;
        // Decided before the halving, so the final step leaves without a new estimate. A map of 8
        // that still does not fit goes to 4 and is refused below, while 8 that fits is accepted.
        const bool last = job.width < 10 || job.height < 10;
        job.width /= 2;
        job.height /= 2;
        if (last)
            break;
    }
    return job.width > 4 && job.height > 4;
}

} // namespace

// Needs the light's pose and range in the job. The product applies right to left: world to light
// view, view to clip, clip to texture coordinates.
void ComputeSpotShadowMatrices(ShadowMapJobHeader& job)
{
    const Light& light = *job.visibleLight->light;
    // The light shines along its positive Z, while the projection looks down negative Z, so the
    // view flips that axis.
    job.spotView.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    Matrix4x4f worldToLight;
    worldToLight.SetTRInverse(job.lightPosition, job.lightRotation);
    job.spotView *= worldToLight;
    // The near plane scales with the range to keep the depth ratio fixed at 25: a range of 10
    // gives 0.4 to 10.
    job.spotProjection.SetPerspectiveCotan(light.GetSpotCotangent(), job.range * 0.04f, job.range);
    job.worldToShadow[0] = ShadowClipToTextureMatrix() * job.spotProjection * job.spotView;
}

// Builds one view and projection per cube face, in the order +X, -X, +Y, -Y, +Z, -Z. The faces
// follow the world axes: only the light's position is used, so turning the light changes nothing.
void ComputePointShadowMatrices(ShadowMapJobHeader& job)
{
    static const float kRows[6][3][3] = {
        {{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}}, {{0, 0, 1}, {0, -1, 0}, {1, 0, 0}},  {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},   {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}, {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
    };
    Matrix4x4f toLight;
    toLight.SetTranslate(-job.lightPosition);
    for (int f = 0; f < 6; ++f)
    {
        const Vector3f r0(kRows[f][0][0], kRows[f][0][1], kRows[f][0][2]);
        const Vector3f r1(kRows[f][1][0], kRows[f][1][1], kRows[f][1][2]);
        const Vector3f r2(kRows[f][2][0], kRows[f][2][1], kRows[f][2][2]);
        Matrix4x4f basis;
        basis.SetBasisTransposed(r0, r1, r2);
        job.pointViews[f] = basis * toLight;
        // The third row points backwards out of the face; for face 0 it is (-1, 0, 0), so the face
        // looks along +X.
        job.pointFaceDirections[f] = -r2;
        // Ninety degrees makes the six faces meet without gaps. The near plane is 0.01 for ranges
        // of 1 and above and shrinks below that, so a range of 0.5 gives 0.005. The far plane lies
        // one percent past the range.
        job.pointProjections[f].SetPerspective(90.0f, 1.0f, std::min(0.01f, job.range * 0.01f), job.range * 1.01f);
    }
}

// A box that nothing was added to keeps its inverted infinite corners. One such corner is enough,
// but all three of its axes must be infinite, so a box unbounded along a single axis is not empty.
bool IsEmptyShadowBounds(const MinMaxAABB& box)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    const Vector3f& a = box.GetMin();
    const Vector3f& b = box.GetMax();
    return (a.x == inf && a.y == inf && a.z == inf) || (b.x == -inf && b.y == -inf && b.z == -inf);
}

// Maps clip coordinates from -1 to 1 onto 0 to 1, depth included: -1 * 0.5 + 0.5 = 0 and 1 * 0.5 +
// 0.5 = 1.
Matrix4x4f ShadowClipToTextureMatrix()
{
    Matrix4x4f bias;
    bias.SetScale(Vector3f(0.5f, 0.5f, 0.5f));
    bias.Get(0, 3) = 0.5f;
    bias.Get(1, 3) = 0.5f;
    bias.Get(2, 3) = 0.5f;
    return bias;
}

int NextPowerOfTwo(int value)
{
    if (value <= 0)
        return 0;
    int result = 1;
    // Exact powers stay as they are and 1000 gives 1024. The cap keeps the shift from overflowing,
    // so a value above 2^30 gets a result smaller than itself.
    while (result < value && result < (1 << 30))
        result <<= 1;
    return result;
}

// Takes the pixels the light covers on screen, rounds up to a power of two, then halves once per
// resolution step. The lower bound is tested before the limit, so a light covering nothing still
// gets a small map.
int CalculateShadowMapSize(const ShadowCullData& cullData, const VisibleLight& light, int lightType, int resolutionShift)
{
    const float viewportWidth = cullData.viewport[2], viewportHeight = cullData.viewport[3];
    const float rectWidth = light.screenRect[2], rectHeight = light.screenRect[3];
    const bool smallMemory = gGraphicsCaps.videoMemoryMB < 480.0f;
    // A negative shift is undefined, so a resolution above the top step counts as the top one.
    const int shift = std::max(resolutionShift, 0);
    switch (lightType)
    {
    case kLightSpot:
    {
        const int limit = std::min(smallMemory ? 1024 : 2048, gGraphicsCaps.maxRenderTextureSize);
        // A light covering a quarter of a 1920 x 1080 view each way gives 2 * 480 = 960, rounded
        // to 1024, or 512 with a shift of 1.
        const int raw = NextPowerOfTwo(int(2.0f * std::max(rectWidth * viewportWidth, rectHeight * viewportHeight))) >> shift;
        return raw < 16 ? 16 : std::min(raw, limit);
    }
    case kLightDirectional:
    {
        const int limit = std::min(smallMemory ? 2048 : 4096, gGraphicsCaps.maxRenderTextureSize);
        // Uses the whole viewport, not the light's rectangle: 1920 * 3.8 = 7296 rounds to 8192,
        // which the limit cuts to 4096 or less.
        const int raw = NextPowerOfTwo(int(float(int(std::max(viewportWidth, viewportHeight))) * 3.8f)) >> shift;
        return raw < 32 ? 32 : std::min(raw, limit);
    }
    case kLightPoint:
    {
        const int limit = std::min(smallMemory ? 512 : 1024, gGraphicsCaps.maxCubeMapSize);
        const int raw = NextPowerOfTwo(int(std::max(rectWidth * viewportWidth, rectHeight * viewportHeight))) >> shift;
        return raw < 16 ? 16 : std::min(raw, limit);
    }
    default: return 128;
    }
}

ShadowMapJobHeader::ShadowMapJobHeader(const CullResults& results, const VisibleLight& light, const MinMaxAABB& bounds)
    : cullResults(&results), visibleLight(&light), cullData(results.shadowCullData), casterBounds(bounds)
{
    // The creator's reference is the object's first.
    for (Matrix4x4f& matrix : worldToShadow)
        matrix.SetZero();
}

ShadowMapJobHeader::~ShadowMapJobHeader() = default;

// Stores one pair for each material slot, even when the material or shader is null, so that a
// pair's position still equals the renderer's slot number when the worker looks up the subset.
void AddShadowCasterRenderer(dynamic_array<ShadowCasterRenderer>& renderers, dynamic_array<uint8_t>& materialStorage, BaseRenderer& renderer,
                             int nodeList, int nodeIndex)
{
    // Doubling keeps repeated appends cheap when the caller has not reserved enough.
    if (renderers.size() == renderers.capacity())
        renderers.reserve(std::max<size_t>(1, renderers.capacity() * 2));
    ShadowCasterRenderer entry;
    entry.renderer = &renderer;
    entry.nodeList = nodeList;
    entry.nodeIndex = nodeIndex;
    entry.materialCount = renderer.GetMaterialCount();
    // A byte offset rather than a pointer, because the storage may move as it grows. With 16-byte
    // pairs, a first renderer with three slots puts the second one's offset at 48.
    entry.materialOffset = int64_t(materialStorage.size());
    renderers.push_back(entry);
    for (int slot = 0; slot < entry.materialCount; ++slot)
    {
        MaterialPair pair;
        pair.material = renderer.GetMaterial(slot).Resolve();
        pair.shader = pair.material != nullptr ? pair.material->GetShader() : nullptr;
        const size_t at = materialStorage.size();
        materialStorage.resize_uninitialized(at + sizeof(pair));
        std::memcpy(materialStorage.data() + at, &pair, sizeof(pair));
    }
}

// Returns null when there is nothing to cast or no usable map; otherwise the caller owns a
// reference and must end it with ReleaseShadowMapJob. Cascades are settled before the format,
// since the format step reads their count.
ShadowMapJobHeader* CreateShadowMapJob(const CullResults& results, const VisibleLight& light, const MinMaxAABB& casterBounds)
{
    auto* record = static_cast<ShadowCasterCullRecord*>(light.shadowCullRecord);
    if (IsEmptyShadowBounds(casterBounds) || record == nullptr || light.light == nullptr)
        return nullptr;
    ShadowMapJobHeader* job = ORLEN_NEW(ShadowMapJobHeader, kMemTempJobAlloc)(results, light, casterBounds);
    // Each step below 3 halves the map: resolution 3 gives no shift, and 1 gives a shift of 2, a
    // quarter of the width.
    job->resolutionShift = 3 - light.light->GetShadowResolution();
    job->lightType = light.lightType;
    // The light's pose is read here, from the kept poses: on the worker the read would walk the
    // light's whole chain, for each shadowed light.
    LightTransformOf(light).GetPositionAndRotation(job->lightPosition, job->lightRotation);
    job->lightDirection = RotateVectorByQuat(job->lightRotation, Vector3f(0.0f, 0.0f, 1.0f));
    SetSplits(*job);

    // The casters the light's culling kept, and what any listener of the culling results removes.
    WaitForJobGroup(record->casterCullingJob);
    NodeList* nodeLists = record->shadowParameters.nodeLists;
    GetCallbackListRegistry().afterCulling.Invoke(record->casterIndices, nodeLists);
    // Counted after the callback, which may change the lists. It counts indices, so nodes without
    // a renderer are included and the reservation can be larger than needed.
    size_t total = 0;
    for (const IndexList& list : record->casterIndices)
        total += list.size;
    job->renderers.reserve(total);
    job->materialStorage.reserve(total * kMaterialBytesPerCaster);
    for (int list = 0; list < kNodeListCount; ++list)
        for (uint32_t i = 0; i < record->casterIndices[list].size; ++i)
        {
            const int32_t index = record->casterIndices[list].indices[i];
            if (BaseRenderer* renderer = nodeLists[list].nodes[index].renderer)
                AddShadowCasterRenderer(job->renderers, job->materialStorage, *renderer, list, index);
        }
    if (total == 0)
    {
        ReleaseShadowMapJob(job);
        return nullptr;
    }

    job->width = job->height = CalculateShadowMapSize(job->cullData, light, light.lightType, job->resolutionShift);
    job->format = ChooseShadowMapFormat(*job);
    // The format comes first because choosing it also sets the cube flag and height that the
    // memory estimate reads.
    if (job->format < 0 || !FitShadowMapIntoMemory(*job))
    {
        ReleaseShadowMapJob(job);
        return nullptr;
    }
    // Scheduled last, when everything the worker reads is in place. From here the worker writes to
    // the header, so its results must wait for the fence. The scheduled call takes no reference of
    // its own.
    ScheduleJob(job->fence, [](void* data) { ComputeShadowMapJob(static_cast<ShadowMapJobHeader*>(data)); }, job, 0);
    return job;
}

// Filters the gathered renderers down to those with a shadow caster pass, then computes matrices.
// With no casters left it returns early and the matrices are not computed, so check the caster
// list before using them.
void ComputeShadowMapJob(ShadowMapJobHeader* job)
{
    const VisibleLight& visible = *job->visibleLight;
    const Light& light = *visible.light;
    job->lightType = light.GetType();
    job->range = light.GetRange();
    const ShadowSettings& shadows = light.GetShadows();
    job->shadowType = shadows.m_Type;
    job->bias = shadows.m_Bias;
    job->normalBias = shadows.m_NormalBias;

    const ShadowCullData& data = job->cullData;
    const auto& record = *static_cast<const ShadowCasterCullRecord*>(visible.shadowCullRecord);
    const bool directional = job->lightType == kLightDirectional;
    const CullingParameters* cameraParameters = data.cameraCullingParameters;
    const int32_t tag = data.replacementTag;
    for (size_t r = 0; r < job->renderers.size(); ++r)
    {
        const ShadowCasterRenderer& entry = job->renderers[r];
        const NodeList& nodeList = record.shadowParameters.nodeLists[entry.nodeList];
        const AABB& bounds = nodeList.bounds[entry.nodeIndex];
        const SceneNode& node = nodeList.nodes[entry.nodeIndex];
        // Other light types skip the frustum test and leave visibleCasterBounds untouched.
        const bool inView = directional && IntersectAABBFrustum(bounds, data.cameraPlanes);
        // Marks the start of this caster's half-open part range. A caster with two usable slots
        // gets 0 to 2, and a following one with a single slot gets 2 to 3.
        const int64_t firstPart = int64_t(job->casterParts.size());
        const auto* pairs = reinterpret_cast<const MaterialPair*>(job->materialStorage.data() + entry.materialOffset);
        for (int slot = 0; slot < entry.materialCount; ++slot)
        {
            Orlen::Material* material = pairs[slot].material;
            if (material == nullptr || pairs[slot].shader == nullptr)
                continue;
            Shader* effective = data.replacementShader != nullptr ? data.replacementShader : pairs[slot].shader;
            // The material's tag value is looked up only when a replacement tag is set; -1 stands
            // for none. A negative result drops this slot, not the whole renderer.
            const int subShader = FindReplacementSubShader(*pairs[slot].shader, data.replacementShader, tag, tag >= 0 ? material->GetTag(tag) : -1);
            if (subShader < 0)
                continue;
            int passIndex = -1;
            if (effective->GetShadowCasterPass(subShader, passIndex) == nullptr)
                continue;
            ShadowCasterPart part;
            part.subsetIndex = entry.renderer->GetSubsetIndex(slot);
            part.subShaderIndex = subShader;
            part.shader = effective;
            part.material = material;
            job->casterParts.push_back(part);
        }
        // A renderer without parts makes no caster, so positions in the two lists can differ;
        // rendererIndex links a caster back to its renderer.
        if (int64_t(job->casterParts.size()) == firstPart)
            continue;
        ShadowCasterData caster;
        // Points into the node list, which must stay unchanged while the casters are in use.
        caster.bounds = &bounds;
        caster.lodFade = 0.0f;
        // Nodes outside any LOD group, or a camera without LOD data, keep a fade of zero.
        if (node.lodMask != 0 && cameraParameters != nullptr && cameraParameters->lodData != nullptr)
        {
            const LODDataArray& lod = cameraParameters->lodData[node.lodDataIndex];
            caster.lodFade = CalculateLODFade(node.lodGroupIndex, node.lodMask, lod.activeLODMasks, lod.lodFades);
        }
        caster.rendererIndex = int32_t(r);
        caster.cascadeMask = 1;
        caster.firstPart = firstPart;
        caster.endPart = int64_t(job->casterParts.size());
        job->casters.push_back(caster);
        // Placed after the part check so that renderers with nothing to draw cannot enlarge the
        // bounds.
        if (inView)
            job->visibleCasterBounds.Encapsulate(MinMaxAABB(bounds));
    }
    if (job->casters.empty())
        return;
    // Runs after the loop because the caster list and the visible bounds are final only then.
    if (directional)
        FitDirectionalShadowCascades(*job);
    else if (job->lightType == kLightSpot)
        ComputeSpotShadowMatrices(*job);
    else if (job->lightType == kLightPoint)
        ComputePointShadowMatrices(*job);
}

void ReleaseShadowMapJob(ShadowMapJobHeader* job)
{
    if (job == nullptr)
        return;
    // The last holder waits, since the worker still uses the header and would otherwise write to
    // freed memory. With other references left, this one is dropped without waiting.
    if (job->GetRefCount() == 1)
        WaitForJobGroup(job->fence);
    job->Release(kMemTempJobAlloc);
}
