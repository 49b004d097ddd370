/*
 * Finds, for each shadowed light, the scene nodes that can throw a shadow into the part of the
 * view within the shadow distance. SetupShadowCullData first derives the shared camera region;
 * each light then gets planes that bound its caster volume, and its node lists are cut into blocks
 * for worker jobs. A block filters nodes into its own stretch of the record's index list, and a
 * final job packs the stretches together. The jobs point into CullResults, so its records, visible
 * lights and shadow data must stay in place until a record's casterCullingJob has finished.
 */
#include "Runtime/Lighting/ShadowCasterCulling.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Camera/Core/CameraUtility.h"
#include "Runtime/Core/Foundation/Jobs/WorkSplitting.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/RenderSettingsShadowKeywords.h"

namespace
{
// Shadow casters are culled in blocks of at least this many nodes.
constexpr int kMinimumNodesPerCasterBlock = 4096;
// A frustum edge is off the camera when its far end misses the near end's ray by more than this
// share of its length (squared).
constexpr float kOffCentreTolerance = 0.01f;
// The side planes in ring order, each meeting the next along a near-to-far edge.
constexpr int kSideRing[4] = {0, 2, 1, 3};
// Each row is also the centre of its face of the clip cube, so three adjacent faces add up to a
// corner: rows 0, 2 and 5 give (-1, -1, 1).
constexpr float kClipNormals[6][3] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};

Vector3f ClipNormal(int plane) { return Vector3f(kClipNormals[plane][0], kClipNormals[plane][1], kClipNormals[plane][2]); }

Vector3f NormalizedOrZero(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length > 1e-5f ? v / length : Vector3f(0.0f, 0.0f, 0.0f);
}

// The blocks one light's caster culling is cut into, and what its jobs share.
struct CasterCullingBlock
{
    // start counts into both the node list and its index list. survivors is 0 until the block's
    // job writes it, and is read when the blocks are combined.
    int32_t nodeList;
    int32_t start;
    int32_t count;
    int32_t survivors;
};

// Allocated by ScheduleLightCasterCulling and deleted by CombineCasterCullingBlocks. Each job
// writes just its own entry in blocks, so the jobs need no lock here. There is room for 16 blocks
// per node list, the size of the range array that the splitting fills.
struct CasterCullingJobData
{
    const CullResults* results;
    ShadowCasterCullRecord* record;
    const VisibleLight* light;
    ShadowCasterCullInput input;
    bool local;
    int32_t blockCount;
    CasterCullingBlock blocks[kNodeListCount * 16];
};

// The plane test fills the stretch; the layer, LOD and distance test then thins out that list in
// place.
void CullShadowCasterNodesByPlanes(const CasterCullingJobData& data, const CasterCullingBlock& block, IndexList& stretch)
{
    const CullingParameters& parameters = data.record->shadowParameters;
    const NodeList& nodes = parameters.nodeLists[block.nodeList];
    CullAABBRangeByPlanes(stretch, parameters, nodes.bounds, block.start, block.start + block.count);
    CullNodesByLayerLODAndDistance(parameters, nodes.nodes, nodes.bounds, stretch);
}

void CullShadowCastersBlockJob(void* userData, unsigned blockIndex)
{
    CasterCullingJobData& data = *static_cast<CasterCullingJobData*>(userData);
    CasterCullingBlock& block = data.blocks[blockIndex];
    const CullingParameters& parameters = data.record->shadowParameters;
    const NodeList& nodes = parameters.nodeLists[block.nodeList];
    // The block writes only its own stretch of the list, from its first node on.
    IndexList stretch;
    // Survivors cannot outnumber the block's nodes, so a stretch as long as the block suffices and
    // does not run into the next one.
    stretch.indices = data.record->casterIndices[block.nodeList].indices + block.start;
    stretch.capacity = uint32_t(block.count);
    CullShadowCasterNodesByPlanes(data, block, stretch);
    // The custom callback belongs to the directional branch and runs inside the job, so it may be
    // called for several blocks at once. A local light that is neither spot nor point keeps what
    // the planes and layers left.
    if (!data.local)
    {
        CullShadowCasters(data.input, nodes.nodes, nodes.bounds, stretch);
        if (parameters.customCullFunction != nullptr)
            parameters.customCullFunction(nodes.nodes, nodes.bounds, stretch, parameters.customCullUserData);
    }
    else if (data.light->lightType == kLightSpot)
        CullShadowCastersInVolume(data.input, nodes.nodes, nodes.bounds, stretch);
    else if (data.light->lightType == kLightPoint)
        CullShadowCastersInSphere(data.input, nodes.nodes, nodes.bounds, stretch);
    block.survivors = int32_t(stretch.size);
}

// Block 0's survivors stay where they are; each further block's move down behind the previous ones.
void CombineCasterCullingBlocks(void* userData)
{
    CasterCullingJobData* data = static_cast<CasterCullingJobData*>(userData);
    for (IndexList& list : data->record->casterIndices)
        list.size = 0;
    // Blocks of one list are stored by ascending start, so survivors move to lower or equal
    // positions and keep their block order. If block 0 keeps 100 and block 1 starts at 4096 with
    // 50, those land at 100 to 149.
    for (int32_t b = 0; b < data->blockCount; ++b)
    {
        const CasterCullingBlock& block = data->blocks[b];
        IndexList& list = data->record->casterIndices[block.nodeList];
        std::copy_n(list.indices + block.start, block.survivors, list.indices + list.size);
        list.size += uint32_t(block.survivors);
    }
    ORLEN_DELETE(data, kMemTempJobAlloc);
}

const Transform& LightTransform(const Light& light) { return *light.GetGameObject().GetTransformComponent(); }

// The caster filters' view of the light: the camera's region, the light's mask with the camera's,
// and whether baked lightmaps already hold its shadows.
ShadowCasterCullInput CasterInput(const CullResults& results, const VisibleLight& visible)
{
    const Light& light = *visible.light;
    ShadowCasterCullInput input;
    input.cullData = &results.shadowCullData;
    input.casterCullingMask = light.GetCullingMask() & results.cullingParameters.cullingMask;
    input.excludeLightmapped = light.GetType() != kLightArea && light.GetActuallyLightmapped() && light.GetLightmapping() == 1 &&
                               results.cullingParameters.isForwardPath != 0;
    if (visible.lightType == kLightSpot)
    {
        // The cone: Perspective(cot(angle / 2), 1e-4, range) × Scale(1, 1, −1) × world-to-light.
        Matrix4x4f view;
        // The light shines along its own +z while the perspective matrix looks down -z, so z is
        // flipped in between.
        view.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
        view *= LightTransform(light).GetWorldToLocalMatrixNoScale();
        input.lightView = view;
        // A perspective matrix cannot have its near plane at 0, so the cone starts a hair in front
        // of the light.
        input.lightProjection.SetPerspectiveCotan(light.GetSpotCotangent(), 1e-4f, light.GetRange());
        Matrix4x4f volume = input.lightProjection;
        volume *= view;
        ExtractProjectionPlanes(volume, input.volumePlanes);
    }
    else if (visible.lightType == kLightPoint)
    {
        input.sphereCenter = visible.position;
        input.sphereRadius = visible.range;
    }
    return input;
}

// One light's jobs over the non-empty node lists of its record, as one group on its fence.
void ScheduleLightCasterCulling(CullResults& results, ShadowCasterCullRecord& record, bool local)
{
    const VisibleLight& light = results.visibleLights[size_t(record.visibleLightIndex)];
    // Runs before the empty check, so a light without nodes still gets its parameters and index
    // lists. Such a light returns with no job scheduled and its fence untouched.
    SetupLightShadowCullingParameters(light, results.shadowCullData, record.shadowParameters, record);
    const NodeList* nodeLists = record.shadowParameters.nodeLists;
    bool anyNodes = false;
    for (int list = 0; list < kNodeListCount; ++list)
        anyNodes |= nodeLists[list].count != 0;
    if (!anyNodes)
        return;
    CasterCullingJobData* data = ORLEN_NEW(CasterCullingJobData, kMemTempJobAlloc)();
    data->results = &results;
    data->record = &record;
    data->light = &light;
    data->input = CasterInput(results, light);
    data->local = local;
    data->blockCount = 0;
    for (int list = 0; list < kNodeListCount; ++list)
    {
        const int count = int(nodeLists[list].count);
        if (count == 0)
            continue;
        BlockRange ranges[16];
        const int blocks = SplitIntoBlockRangesForWorkers(ranges, count, kMinimumNodesPerCasterBlock);
        for (int b = 0; b < blocks; ++b)
            data->blocks[data->blockCount++] = CasterCullingBlock{list, ranges[b].startIndex, ranges[b].rangeSize, 0};
    }
    // Local lights wait for the camera's own culling; directional ones start at once.
    const JobGroupHandle after = local ? results.sceneCullingJobs : JobGroupHandle();
    // The combine job takes over data with this call and deletes it, so it must not be used
    // afterwards.
    ScheduleJobForEachDepends(record.casterCullingJob, &CullShadowCastersBlockJob, data, data->blockCount, after, &CombineCasterCullingBlocks);
}
} // namespace

void SetupShadowCullData(const Camera& camera, const Vector3f& cameraPosition, Shader* replacementShader, int replacementTag,
                         const CullingParameters& cameraParameters, ShadowCullData& out)
{
    const Rectf pixels = camera.GetPixelRect();
    const float shadowDistance = camera.GetShadowCullDistances().x;
    const Matrix4x4f cameraToWorld = camera.GetCameraToWorldMatrix();
    const Vector3f forward = NormalizedOrZero(-cameraToWorld.GetAxisZ());
    const float nearClip = camera.GetNearClipPlane(), farClip = camera.GetFarClipPlane();
    out.camera = &camera;
    out.cameraPosition = cameraPosition;
    out.cameraForward = forward;
    out.viewport[0] = pixels.x;
    out.viewport[1] = pixels.y;
    out.viewport[2] = pixels.width;
    out.viewport[3] = pixels.height;
    out.nearClip = nearClip;
    out.farClip = farClip;
    out.cullingMask = camera.GetCullingMask();
    out.shadowDistance = shadowDistance;
    out.projectionNear = camera.GetProjectionNear();
    out.projectionFar = camera.GetProjectionFar();
    out.shadowDistanceOverProjectionFar = out.projectionFar != 0.0f ? shadowDistance / out.projectionFar : 0.0f;

    out.worldToClip = camera.GetWorldToClipMatrix();
    // Starts as the camera's own matrix and may be replaced below; the caster planes are made from
    // it, while worldToClip keeps the camera's matrix.
    out.cullingClip = out.worldToClip;
    InvertMatrix4x4Full(out.cullingClip, out.clipToWorld);
    // A lens shift or an oblique projection: the frustum's edges do not meet at the camera, and
    // the caster volumes need one that does.
    Vector3f corners[8];
    GetFrustumCorners(out.clipToWorld, corners);
    // When the edges meet at the camera, a near corner scaled by far / near lands on the far
    // corner: near 0.5 and far 100 give 200. The tolerance compares squares, so 0.01 permits a
    // miss of a tenth of the edge's length.
    const float ratio = nearClip != 0.0f ? farClip / nearClip : 0.0f;
    bool offCentre = false;
    for (int edge = 0; edge < 4 && !offCentre; ++edge)
    {
        const Vector3f& a = corners[edge];
        const Vector3f& b = corners[edge + 4];
        const Vector3f miss = cameraPosition + (a - cameraPosition) * ratio - b;
        offCentre = SqrMagnitude(miss) > kOffCentreTolerance * SqrMagnitude(b - a);
    }
    if (offCentre)
    {
        Matrix4x4f projection;
        camera.CalculateProjectionMatrix(projection, nearClip, farClip);
        out.cullingClip = projection * camera.GetWorldToCameraMatrix();
        InvertMatrix4x4Full(out.cullingClip, out.clipToWorld);
    }

    // The side planes come from the matrix; near and far are then rebuilt from the view direction,
    // so the region ends at the shadow distance. With the camera at depth 10, near 1 and distance
    // 50, a point at depth 40 is 40 - 11 = 29 inside the near plane and 60 - 40 = 20 inside the
    // far one.
    ExtractProjectionPlanes(out.cullingClip, out.shadowPlanes);
    out.cameraDepth = Dot(cameraPosition, forward);
    out.shadowPlanes[4] = Plane(forward, -out.cameraDepth - nearClip);
    out.shadowPlanes[5] = Plane(-forward, out.cameraDepth + shadowDistance);
    std::copy_n(out.shadowPlanes, 6, out.cameraPlanes);
    out.cameraPlanes[5].m_Distance = out.cameraDepth + farClip;
    // The casters' layer distances count from the camera along the view, on the shadow far plane.
    out.shadowRegionPlane = out.shadowPlanes[5];
    out.distanceOffset = out.cameraDepth;

    out.shadowRegionCenter = Vector3f(0.0f, 0.0f, 0.0f);
    // Close fit leaves centre and radius untouched, and 1e15 then acts as no limit; its square,
    // 1e30, still fits a float.
    out.shadowRegionRadius = 1e15f;
    out.useSphere = CalculateShadowFadeSphere(camera, out.shadowRegionCenter, out.shadowRegionRadius) ? 1 : 0;
    out.quickAcceptRadiusSq = out.shadowRegionRadius * out.shadowRegionRadius;

    std::copy_n(camera.GetLayerCullDistances(), 32, out.layerCullDistances);
    out.layerCullSpherical = camera.GetLayerCullSpherical() ? 1 : 0;
    out.cameraCullingParameters = &cameraParameters;
    out.replacementShader = replacementShader;
    out.replacementTag = replacementTag;
}

// Builds the plane through the edge where i and j meet that also holds the light's direction or
// position, so it continues the frustum toward the light. k names the face where the edge ends;
// the opposite face gives the other end. Returns false, with out not written, when the edge runs
// along a directional light.
bool CalculateEdgeCullingPlane(bool orthographic, int i, int j, int k, const Plane frustum[6], const Matrix4x4f& clipToWorld,
                               const Vector3f& cameraPosition, int lightType, const Vector3f& lightVector, float nearRatio, float farRatio,
                               Plane& out)
{
    const Vector3f clipEnds[2] = {ClipNormal(i) + ClipNormal(j) - ClipNormal(k), ClipNormal(i) + ClipNormal(j) + ClipNormal(k)};
    Vector3f ends[2];
    for (int e = 0; e < 2; ++e)
    {
        ends[e] = ProjectPointDividingByW(clipToWorld, clipEnds[e]);
        // Slides the corner along its ray from the camera to another depth: projection far 1000
        // and shadow distance 50 give a ratio of 0.05. Orthographic edges run parallel and have no
        // such common point.
        if (!orthographic)
            ends[e] = cameraPosition + (ends[e] - cameraPosition) * (clipEnds[e].z < 0.0f ? nearRatio : farRatio);
    }
    const Vector3f edge = ends[1] - ends[0];
    Vector3f normal;
    if (lightType == kLightDirectional)
    {
        normal = Cross(NormalizedOrZero(edge), lightVector);
        if (Magnitude(normal) < 0.001f)
            return false;
        normal = Normalize(normal);
    }
    else
        normal = NormalizedOrZero(Cross(edge, lightVector - ends[0]));
    // Frustum normals point inward, so their sum tells which side of the new plane has to be the
    // positive one.
    if (Dot(frustum[i].m_Normal + frustum[j].m_Normal, normal) < 0.0f)
        normal = -normal;
    out = Plane(normal, -Dot(ends[0], normal));
    return true;
}

// Bounds the space from which a shadow can reach the frustum. Planes with the light on their inner
// side stay, since nothing beyond them can shadow the inside; the others are dropped, and an edge
// plane closes the gap where a kept plane meets a dropped one. Returns the number written, at most
// kMaxCullingPlanes; leaving a plane out just lets more casters through.
int CalculateShadowCasterCullingPlanes(bool orthographic, const Plane frustum[6], const Matrix4x4f& clipToWorld, const Vector3f& cameraPosition,
                                       int lightType, const Vector3f& lightVector, Plane* out, const bool skip[6], float nearRatio,
                                       float farRatio)
{
    // back: the plane faces the light and stays (casters lie beyond it toward the light); valid: the
    // light is not on the plane, so the plane can make an edge.
    bool back[6], valid[6];
    Plane planes[6];
    int count = 0;
    for (int i = 0; i < 6; ++i)
    {
        planes[i] = frustum[i];
        bool candidate;
        if (lightType == kLightDirectional)
        {
            // Normals point inward and lightVector is the way the light travels. For light going
            // straight down, (0, -1, 0), a floor plane with normal (0, 1, 0) gives -1 and stays;
            // the top gives 1 and goes, as casters above it still shadow what is below.
            back[i] = Dot(frustum[i].m_Normal, lightVector) < 0.0f;
            valid[i] = true;
            candidate = back[i];
        }
        else
        {
            const float offset = frustum[i].GetDistanceToPoint(lightVector);
            // A light 5 inside keeps the plane, one 3 outside drops it. Within 0.01 of the plane
            // it counts as inside but makes no edge; at -0.005 the plane's distance grows by
            // 0.005, which puts the light on it.
            candidate = offset > -0.01f;
            back[i] = candidate;
            valid[i] = !(candidate && offset < 0.01f);
            // A light just outside the plane: the plane moves to pass through it.
            if (candidate && offset < 0.0f)
                planes[i].m_Distance -= offset;
        }
        if (candidate && !skip[i] && count < kMaxCullingPlanes)
            out[count++] = planes[i];
    }
    auto addEdge = [&](int a, int b, int across) {
        if (count >= kMaxCullingPlanes)
            return;
        Plane plane;
        if (CalculateEdgeCullingPlane(orthographic, a, b, across, planes, clipToWorld, cameraPosition, lightType, lightVector, nearRatio, farRatio,
                                      plane))
            out[count++] = plane;
    };
    // The silhouette along the four side edges, then around the near and far ends.
    for (int r = 0; r < 4; ++r)
    {
        const int a = kSideRing[r], b = kSideRing[(r + 1) % 4];
        // One plane kept and the other dropped means that this edge lies on the frustum's outline
        // as the light sees it.
        if (!skip[a] && back[a] != back[b] && valid[a] && valid[b])
            addEdge(a, b, 5);
    }
    for (const int end : {4, 5})
    {
        if (skip[end])
            continue;
        for (int r = 0; r < 4; ++r)
        {
            // The edge between an end face and a side runs to that side's two ring neighbours, so
            // the next side in the ring marks where it ends.
            const int side = kSideRing[r];
            if (back[end] != back[side] && valid[end] && valid[side])
                addEdge(end, side, kSideRing[(r + 1) % 4]);
        }
    }
    return count;
}

int CalculateLightShadowCullingPlanes(bool orthographic, const Plane frustum[6], const Matrix4x4f& clipToWorld, const Vector3f& cameraPosition,
                                      int lightType, const Transform& lightTransform, Plane* out, float nearRatio, float farRatio)
{
    const Vector3f lightVector =
        lightType == kLightDirectional ? lightTransform.TransformDirection(Vector3f(0.0f, 0.0f, 1.0f)) : lightTransform.GetPosition();
    const bool none[6] = {false, false, false, false, false, false};
    return CalculateShadowCasterCullingPlanes(orthographic, frustum, clipToWorld, cameraPosition, lightType, lightVector, out, none, nearRatio,
                                              farRatio);
}

void SetupLightShadowCullingParameters(const VisibleLight& light, const ShadowCullData& cullData, CullingParameters& out,
                                       ShadowCasterCullRecord& record)
{
    AllocateNodeListIndexLists(out.nodeLists, record.casterIndices);
    const Transform& transform = LightTransform(*light.light);
    const bool orthographic = cullData.camera != nullptr && cullData.camera->GetOrthographic();
    Plane planes[kMaxCullingPlanes];
    // Near corners stay where the matrix puts them, and far corners are drawn in to the shadow
    // distance.
    const int count = CalculateLightShadowCullingPlanes(orthographic, cullData.shadowPlanes, cullData.clipToWorld, cullData.cameraPosition,
                                                        light.lightType, transform, planes, 1.0f, cullData.shadowDistanceOverProjectionFar);
    out.worldToClipMatrix = cullData.worldToClip;
    out.layerCullOrigin = cullData.cameraPosition;
    SetCullingPlanes(out, planes, count);
    // Callers copy the camera's parameters in first, so its layer culling has to be switched off
    // here; ShadowCullData carries the layer distances for the casters.
    out.layerCullMode = kLayerCullNone;
    out.cullingMask = cullData.cullingMask;
    // Points back toward the light, opposite to the vector used for the planes.
    if (light.lightType == kLightDirectional)
        out.lightDirection = transform.TransformDirection(Vector3f(0.0f, 0.0f, -1.0f));
}

// Handles the first lightCount records without waiting for the camera's culling jobs. The planes
// are computed during this call, so results.shadowCullData must be filled before it.
void CullShadowCastersForLights(int lightCount, const CullingParameters& cameraParameters, CullResults& results)
{
    if (lightCount <= 0 || results.shadowCullRecords.empty())
        return;
    for (int i = 0; i < lightCount && size_t(i) < results.shadowCullRecords.size(); ++i)
    {
        ShadowCasterCullRecord& record = results.shadowCullRecords[size_t(i)];
        record.shadowParameters = cameraParameters;
        ScheduleLightCasterCulling(results, record, false);
    }
}

// Takes the records from first up to but not including end, cut off at the number of records. The
// parameters are copied before scheduling, which overwrites just some of their fields and leaves
// the rest as the camera's.
void ScheduleShadowCasterCullingJobs(int first, int end, CullResults& results)
{
    for (int i = first; i < end && size_t(i) < results.shadowCullRecords.size(); ++i)
    {
        ShadowCasterCullRecord& record = results.shadowCullRecords[size_t(i)];
        record.shadowParameters = results.cullingParameters;
        ScheduleLightCasterCulling(results, record, true);
    }
}
