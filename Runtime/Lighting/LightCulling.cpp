/*
 * Turns the active lights into the visible-light list of one camera view. CullLights drives it:
 * CollectActiveLights filters the lights into directional ones and parallel arrays of local ones,
 * the directional entries are built at once, and range jobs test the local spheres against the
 * culling planes. A combine step merges the per-range lists and frees the job block; after the
 * wait, BuildLocalVisibleLights appends the on-screen and then the off-screen entries. One index
 * into the collected local arrays identifies a light through these stages, so the arrays must stay
 * unchanged until the last one ends.
 */
#include "Runtime/Lighting/LightCulling.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Core/Foundation/Jobs/WorkSplitting.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Graphics/Renderers/CullingGeometry.h"
#include "Runtime/Lighting/ActiveLightList.h"

namespace
{
constexpr float kLightCullInfinity = std::numeric_limits<float>::infinity();
// Size of the fixed per-range arrays in the job block. ScheduleLightCullingJobsInRanges clamps the
// requested range count to it, so that a range index stays inside them.
constexpr int kLightCullMaxRanges = 16;
constexpr int kLightCullMinimumPerRange = 16;

// Everything the local-light jobs read and write; one block, freed by the combine step.
struct LightCullingJobData
{
    Plane planes[kMaxCullingPlanes];
    int planeCount = 0;
    ShadowCullData cullData;
    // Borrowed from the caller's CollectedLights, like the spheres and matrices below; the block
    // does not own them.
    Light* const* lights = nullptr;
    const Vector4f* spheres = nullptr;
    const Matrix4x4f* lightToWorld = nullptr;
    LightCullingOutput* output = nullptr;
    BlockRange ranges[kLightCullMaxRanges];
    int rangeCount = 0;
    // Each range writes its lists at its own start index.
    int visibleCounts[kLightCullMaxRanges] = {};
    int fadingCounts[kLightCullMaxRanges] = {};
    // Sized to the number of local lights, so a range that accepts all its lights still fits into
    // its own stretch.
    dynamic_array<int32_t> visible{kMemTempJobAlloc};
    dynamic_array<int32_t> fading{kMemTempJobAlloc};
    dynamic_array<float> fades{kMemTempJobAlloc};
};

// The camera's view plane for depths of light volumes.
struct LightViewPlane
{
    Vector3f normal;
    // Minus the dot product of the forward direction and the camera position, which makes Distance
    // a depth: a camera at z = 5 looking along +z has offset −5, so a point at z = 12 has depth 7.
    float offset = 0.0f;
    float farDistance = 0.0f;
    // True when the shadow distance reaches beyond the near plane; otherwise no local light gets
    // shadowsVisible.
    bool shadowsPossible = false;
    float Distance(const Vector3f& p) const { return Dot(normal, p) + offset; }
};

// Weights the set colour, not the final one, by luminance and scales it by the intensity:
// intensity 2 with colour (1, 0.5, 0) gives 2 × (0.3 + 0.295) = 1.19.
float LightImportanceBase(const Light& light)
{
    const ColorRGBAf& c = light.GetColor();
    return light.GetIntensity() * (0.3f * c.r + 0.59f * c.g + 0.11f * c.b);
}

// 0 is a light that is not lightmapped, 1 a lightmapped one with lightmapping mode 1, and 2 an
// area light or another lightmapped one. Lights that passed IsLightVisibleToCamera yield 0 or 1,
// because it rejects the cases that give 2.
int32_t VisibleLightmapMode(const Light& light)
{
    if (light.GetType() == kLightArea)
        return 2;
    if (light.GetActuallyLightmapped())
        return light.GetLightmapping() == 1 ? 1 : 2;
    return 0;
}

Matrix4x4f LightToWorldNoScale(const Light& light)
{
    const GameObject* gameObject = light.GetGameObjectPtr();
    const Transform* transform = gameObject != nullptr ? gameObject->GetTransformComponent() : nullptr;
    if (transform != nullptr)
        return transform->GetLocalToWorldMatrixNoScale();
    // There is no transform to ask, so the cached world-to-light matrix is inverted to get the
    // mapping back to world space.
    Matrix4x4f out;
    InvertMatrix4x4General3D(light.GetWorldToLightMatrix(), out);
    return out;
}

// Handles one range on a worker. It writes only the slots from its own start index, its own two
// counts and the rects of its own lights, so the ranges need no locking between them.
void CullLocalLightsJob(void* userData, unsigned rangeIndex)
{
    LightCullingJobData& data = *static_cast<LightCullingJobData*>(userData);
    const BlockRange& range = data.ranges[rangeIndex];
    int visibleCount = 0;
    int fadingCount = 0;
    for (int i = range.startIndex; i < range.startIndex + range.rangeSize; ++i)
    {
        const Vector4f& sphere = data.spheres[i];
        const Vector3f center(sphere.x, sphere.y, sphere.z);
        const float r = sphere.w;
        const float d = PointOutsideDistance(center, data.planes, data.planeCount);
        // The sphere reaches inside when its radius exceeds the centre's distance outside the
        // planes. Equality is not visible and falls through to the fading test.
        if (r > d)
        {
            data.visible[range.startIndex + visibleCount++] = i;
            const Light& light = *data.lights[i];
            LightScreenRect& rect = data.output->rects[i];
            // Projecting here spreads the work over the jobs. A rect left with valid = 0 later
            // moves the light to the off-screen group.
            if (light.GetType() == kLightSpot || light.GetType() == kLightPoint)
                rect.valid = ComputeLightScreenRect(data.cullData, light, data.lightToWorld[i], rect) ? 1 : 0;
        }
        else if (d < 2.0f * r)
        {
            data.fading[range.startIndex + fadingCount] = i;
            // Falls from 1 at d = r towards 0 at d = 2r: r = 10 and d = 15 give 1 − 5 / 10 = 0.5.
            // This branch needs r ≤ d < 2r, which a radius of zero cannot meet, so the division is
            // never by zero.
            data.fades[range.startIndex + fadingCount] = 1.0f - (d - r) / r;
            ++fadingCount;
        }
    }
    data.visibleCounts[rangeIndex] = visibleCount;
    data.fadingCounts[rangeIndex] = fadingCount;
}

// Runs once, after the range jobs. It walks the ranges by index, so the order of the merged lists
// does not depend on which job finished first.
void CombineLightCullingResults(void* userData)
{
    LightCullingJobData* data = static_cast<LightCullingJobData*>(userData);
    LightCullingOutput& output = *data->output;
    output.visible.clear_dealloc();
    output.fading.clear_dealloc();
    output.fades.clear_dealloc();
    for (int r = 0; r < data->rangeCount; ++r)
    {
        const int start = data->ranges[r].startIndex;
        for (int k = 0; k < data->visibleCounts[r]; ++k)
            output.visible.push_back(data->visible[start + k]);
        for (int k = 0; k < data->fadingCounts[r]; ++k)
        {
            output.fading.push_back(data->fading[start + k]);
            output.fades.push_back(data->fades[start + k]);
        }
    }
    // The block was allocated by ScheduleLightCullingJobsInRanges and ends here, so the scheduling
    // code must not touch it once the jobs are queued.
    ORLEN_DELETE(data, kMemTempJobAlloc);
}

// Overwrites the whole entry of one spot or point light. onScreen sets affectsView at first, but
// the distance and lightmap checks further down can still clear it together with the screen rect.
void FillVisibleLight(const LightViewPlane& viewPlane, const ShadowCullData& cullData, Light& light,
                      const Matrix4x4f& lightToWorld, const Vector4f& sphere, bool onScreen, int lightIndex,
                      VisibleLight& out, const LightScreenRect& rect, float fade)
{
    const Vector3f center(sphere.x, sphere.y, sphere.z);
    const float r = sphere.w;
    out = VisibleLight();
    out.light = &light;
    out.shadowCullRecord = nullptr;
    out.affectsView = onScreen ? 1 : 0;
    out.screenRect[0] = rect.x;
    out.screenRect[1] = rect.y;
    out.screenRect[2] = rect.width;
    out.screenRect[3] = rect.height;
    out.fade = fade;
    // Also the index into CullResults::lightSpheres, which CullLights copies from the same
    // collected lights.
    out.lightIndex = lightIndex;
    out.position = light.GetWorldPosition();
    out.range = light.GetRange();
    out.importanceBase = LightImportanceBase(light);
    out.isOffscreen = onScreen ? 0 : 1;
    out.lightmapMode = VisibleLightmapMode(light);
    out.cullingMask = light.GetCullingMask();
    out.hasCookie = light.GetCookie() != nullptr ? 1 : 0;
    out.renderMode = light.GetRenderMode();
    out.lightType = light.GetType();

    const float nearClip = cullData.nearClip;
    const float farClip = cullData.farClip;
    const float z = viewPlane.Distance(center);
    float nearest = z - r;
    if (light.GetType() == kLightPoint)
    {
        out.bounds = AABB(center, Vector3f(r, r, r));
        // Both factors push the test towards reporting an intersection: with r = 10 and a near
        // plane at 0.3, the flag is set up to a depth of about 13.
        out.intersectsNear = z - 1.27f * r <= 1.001f * nearClip ? 1 : 0;
        out.intersectsFar = z + 1.27f * r >= 0.999f * farClip ? 1 : 0;
    }
    else
    {
        Vector3f cone[5];
        // A spot's sphere is centred on its tip and also reaches behind it, so the depths and the
        // box are taken from the tip, cone[0], and the four base corners instead.
        GetSpotLightPyramid(lightToWorld, light.GetRange(), light.GetSpotCotangent(), cone);
        float minDepth = viewPlane.Distance(cone[0]);
        float maxDepth = minDepth;
        Vector3f boxMin = cone[0];
        Vector3f boxMax = cone[0];
        for (int k = 1; k < 5; ++k)
        {
            const float depth = viewPlane.Distance(cone[k]);
            minDepth = std::min(minDepth, depth);
            maxDepth = std::max(maxDepth, depth);
            boxMin = Vector3f(std::min(boxMin.x, cone[k].x), std::min(boxMin.y, cone[k].y), std::min(boxMin.z, cone[k].z));
            boxMax = Vector3f(std::max(boxMax.x, cone[k].x), std::max(boxMax.y, cone[k].y), std::max(boxMax.z, cone[k].z));
        }
        out.intersectsNear = minDepth <= 1.001f * nearClip ? 1 : 0;
        out.intersectsFar = maxDepth >= 0.999f * farClip ? 1 : 0;
        // Both values bound the spot's depth from below, so the larger is the tighter one. A spot
        // with its tip at depth 50, facing away from the camera, with r = 10.35 gives max(39.65,
        // 50) = 50.
        nearest = std::max(z - r, minDepth);
        if (nearest > viewPlane.farDistance)
        {
            out.affectsView = 0;
            std::fill(out.screenRect, out.screenRect + 4, 0.0f);
        }
        out.bounds = AABB((boxMax + boxMin) * 0.5f, (boxMax - boxMin) * 0.5f);
    }

    // shadowsVisible tells whether the volume comes near enough for shadows; the light's own
    // shadow type is not read here.
    if (nearest < cullData.shadowDistance)
    {
        out.shadowsVisible = viewPlane.shadowsPossible ? 1 : 0;
        // Without a region sphere, a light with visible shadows returns early below, because the
        // lightmap check at the end concerns only entries without them.
        if (out.shadowsVisible != 0 && cullData.useSphere != 0)
        {
            // Two spheres are apart when their centres are further away than the sum of the radii:
            // with 10 and 40 the limit is 50, compared as 2500 to avoid a square root. Only lights
            // that pass go on to the box test.
            const float reach = r + cullData.shadowRegionRadius;
            if (SqrMagnitude(center - cullData.shadowRegionCenter) > reach * reach)
                out.shadowsVisible = 0;
            else
                out.shadowsVisible = IntersectShadowRegion(cullData, out.bounds) ? 1 : 0;
        }
        else if (out.shadowsVisible != 0)
            return;
    }
    else
        out.shadowsVisible = 0;

    // A light baked into the lightmaps that casts no shadow here draws nothing for this view.
    if (out.lightmapMode == 1 && out.shadowsVisible == 0)
    {
        out.affectsView = 0;
        std::fill(out.screenRect, out.screenRect + 4, 0.0f);
    }
}
} // namespace

bool IsLightVisibleToCamera(const Light& light, uint32_t cullingMask)
{
    if (light.GetType() == kLightArea)
        return false;
    // Of the lightmapped lights only those with lightmapping mode 1 go on; FillVisibleLight
    // decides later whether such a local light still affects the view.
    if (light.GetActuallyLightmapped() && light.GetLightmapping() != 1)
        return false;
    // One shared bit is enough: masks 6 and 4 share bit 2 and pass. A light with mask 0 is
    // rejected for every camera.
    if ((cullingMask & light.GetCullingMask()) == 0)
        return false;
    if (light.GetIntensity() < 0.001f)
        return false;
    return light.IsValidToRender();
}

// Fills the local arrays in step: entry i of local, spheres, shadowFlags and lightToWorld
// describes the same light, so a push to one needs a push to all four. Without an active-light
// list, out stays as it was.
void CollectActiveLights(CollectedLights& out, const ShadowCullData& cullData)
{
    const ActiveLightList* list = GetActiveLightList();
    if (list == nullptr)
        return;
    for (Light& light : *list)
    {
        if (!IsLightVisibleToCamera(light, cullData.cullingMask))
            continue;
        switch (light.GetType())
        {
        case kLightDirectional:
            out.directional.push_back(&light);
            break;
        case kLightSpot:
        case kLightPoint:
        {
            // The rim of a spot's flat base lies further from the tip than the range, by the
            // secant of half the angle. At 30 degrees and range 10 the radius is 10 × 1.0352762,
            // about 10.35.
            const float radius = light.GetType() == kLightSpot ? light.GetRange() * light.GetSpotSecant() : light.GetRange();
            out.local.push_back(&light);
            out.spheres.push_back(Vector4f(light.GetWorldPosition(), radius));
            out.shadowFlags.push_back(light.GetShadows().m_Type != kLightShadowsNone ? 1 : 0);
            out.lightToWorld.push_back(LightToWorldNoScale(light));
            break;
        }
        default:
            // Reached only for a type value outside the enum, since area lights were already
            // rejected above.
            ErrorStringObject("Unsupported light type", light.GetInstanceID());
            break;
        }
    }
}

// Returns an index into lights, or −1 when there are none or all are marked not important. On
// equal scores the earlier light wins.
int FindBrightestLight(Light* const* lights, int count)
{
    int best = -1;
    float bestScore = -kLightCullInfinity;
    for (int i = 0; i < count; ++i)
    {
        const Light& light = *lights[i];
        if (light.GetRenderMode() == kLightRenderModeNotImportant)
            continue;
        float score = LightImportanceBase(light);
        // A shadow caster counts sixteenfold: a white one of intensity 0.1 scores 1.6 and beats a
        // white light of intensity 1 without shadows.
        if (light.GetShadows().m_Type != kLightShadowsNone)
            score *= 16.0f;
        if (best == -1 || score > bestScore)
        {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

// A directional light has no position to cull by, so it gets infinite bounds, the full screen rect
// and fade 1. lightIndex, position and range keep the defaults of VisibleLight.
void FillDirectionalVisibleLight(Light& light, VisibleLight& out)
{
    out = VisibleLight();
    out.light = &light;
    out.shadowsVisible = 1;
    out.affectsView = 1;
    out.lightmapMode = VisibleLightmapMode(light);
    out.cullingMask = light.GetCullingMask();
    out.bounds = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(kLightCullInfinity, kLightCullInfinity, kLightCullInfinity));
    out.screenRect[0] = 0.0f;
    out.screenRect[1] = 0.0f;
    out.screenRect[2] = 1.0f;
    out.screenRect[3] = 1.0f;
    out.hasCookie = light.GetCookie() != nullptr ? 1 : 0;
    out.renderMode = light.GetRenderMode();
    out.lightType = light.GetType();
    out.importanceBase = LightImportanceBase(light);
    out.isOffscreen = 0;
    out.fade = 1.0f;
}

// Puts the brightest light first, so when hasMainDirectionalLight is set, the main light is the
// first entry appended here. The others follow in their given order.
void BuildDirectionalVisibleLights(Light* const* lights, int count, CullResults& results)
{
    results.directionalLightsCastShadows = 0;
    for (int i = 0; i < count; ++i)
    {
        // Lights marked not important count here too, although they cannot become the main light.
        if (lights[i]->GetShadows().m_Type != kLightShadowsNone)
            results.directionalLightsCastShadows = 1;
    }
    const int brightest = FindBrightestLight(lights, count);
    results.hasMainDirectionalLight = brightest >= 0 ? 1 : 0;
    if (brightest >= 0)
        FillDirectionalVisibleLight(*lights[brightest], results.visibleLights.push_back(VisibleLight()));
    // When there is no brightest light, −1 matches no index and this loop appends them all.
    for (int i = 0; i < count; ++i)
    {
        if (i != brightest)
            FillDirectionalVisibleLight(*lights[i], results.visibleLights.push_back(VisibleLight()));
    }
    results.lightGroupCounts[kVisibleLightGroupDirectional] = count;
}

// Projects a box for a point light or a pyramid for a spot and gives its screen rect in units of 0
// to 1. False comes with a zeroed rect when the projection has no extent; for another light type,
// out is not touched.
bool ComputeLightScreenRect(const ShadowCullData& cullData, const Light& light, const Matrix4x4f& lightToWorld,
                            LightScreenRect& out)
{
    // Room for the larger case, six box faces with four corners each; a spot uses 4 + 4 × 3 = 16.
    Vector3f corners[24];
    const Vector3f* polygons[6];
    int counts[6];
    int polygonCount = 0;
    const float range = light.GetRange();
    if (light.GetType() == kLightPoint)
    {
        const Vector3f p = light.GetWorldPosition();
        const Vector3f c[8] = {
            p + Vector3f(-range, -range, -range), p + Vector3f(range, -range, -range),
            p + Vector3f(range, range, -range),   p + Vector3f(-range, range, -range),
            p + Vector3f(-range, -range, range),  p + Vector3f(range, -range, range),
            p + Vector3f(range, range, range),    p + Vector3f(-range, range, range),
        };
        // Each row goes round one side of the box, so every corner is copied into three faces.
        static const int kFaces[6][4] = {{0, 1, 2, 3}, {5, 4, 7, 6}, {4, 0, 3, 7}, {1, 5, 6, 2}, {3, 2, 6, 7}, {4, 5, 1, 0}};
        for (int f = 0; f < 6; ++f)
        {
            for (int k = 0; k < 4; ++k)
                corners[f * 4 + k] = c[kFaces[f][k]];
            polygons[f] = &corners[f * 4];
            counts[f] = 4;
        }
        polygonCount = 6;
    }
    else if (light.GetType() == kLightSpot)
    {
        Vector3f cone[5];
        GetSpotLightPyramid(lightToWorld, range, light.GetSpotCotangent(), cone);
        for (int k = 0; k < 4; ++k)
            corners[k] = cone[k + 1];
        polygons[0] = &corners[0];
        counts[0] = 4;
        for (int side = 0; side < 4; ++side)
        {
            Vector3f* triangle = &corners[4 + side * 3];
            triangle[0] = cone[0];
            triangle[1] = cone[1 + side];
            // The modulo closes the pyramid: side 3 joins cone[4] to cone[1].
            triangle[2] = cone[1 + (side + 1) % 4];
            polygons[1 + side] = triangle;
            counts[1 + side] = 3;
        }
        polygonCount = 5;
    }
    else
        return false;

    const Vector3f& f = cullData.cameraForward;
    // b is the near plane's position along the forward direction, and the clip plane lies slightly
    // beyond it. A camera at the origin with near 0.3 and range 10 clips at 0.3 + 0.0001 × 10.3 =
    // 0.30103. Clipping has to precede a perspective projection, as points at or behind the camera
    // have no meaningful screen position.
    const float b = Dot(f, cullData.cameraPosition + f * cullData.nearClip);
    const Plane clipPlane(f, -b - 0.0001f * (range + std::fabs(b)));
    MinMaxAABB bounds;
    GetClippedPolygonsClipBounds(polygons, counts, polygonCount, clipPlane, cullData.worldToClip, bounds);
    const float minX = bounds.m_Min.x;
    const float minY = bounds.m_Min.y;
    const float maxX = bounds.m_Max.x;
    const float maxY = bounds.m_Max.y;
    // Fails only if neither axis has an extent. A rect with height but no width still returns
    // true, and BuildLocalVisibleLights drops it by size.
    if (!(minX < maxX || minY < maxY))
    {
        out.x = out.y = out.width = out.height = 0.0f;
        return false;
    }
    // Maps −1 to 1 onto 0 to 1: bounds from −0.5 to 0.5 give x = 0.25 and width 0.5.
    out.x = (minX + 1.0f) * 0.5f;
    out.y = (minY + 1.0f) * 0.5f;
    out.width = (maxX - minX) * 0.5f;
    out.height = (maxY - minY) * 0.5f;
    return true;
}

// The jobs keep pointers into lights and output, so both must outlive the job group and must not
// be resized until the handle has been waited for. Without local lights nothing is queued, and
// output and handle stay as they are.
void ScheduleLightCullingJobsInRanges(JobGroupHandle& handle, int rangeCount, const CullingParameters& parameters,
                                      const CollectedLights& lights, const ShadowCullData& cullData,
                                      LightCullingOutput& output)
{
    const int n = static_cast<int>(lights.local.size());
    if (n == 0)
        return;
    LightCullingJobData* data = ORLEN_NEW(LightCullingJobData, kMemTempJobAlloc)();
    // Planes beyond the size of the block's array are ignored.
    data->planeCount = std::min(parameters.cullingPlaneCount, kMaxCullingPlanes);
    std::copy(parameters.cullingPlanes, parameters.cullingPlanes + data->planeCount, data->planes);
    data->cullData = cullData;
    data->lights = lights.local.data();
    data->spheres = lights.spheres.data();
    data->lightToWorld = lights.lightToWorld.data();
    data->output = &output;
    // These can stay uninitialised, because the combine step reads only as many slots of a range
    // as its counts say.
    data->visible.resize_uninitialized(static_cast<uint64_t>(n));
    data->fading.resize_uninitialized(static_cast<uint64_t>(n));
    data->fades.resize_uninitialized(static_cast<uint64_t>(n));
    output.rects.clear_dealloc();
    // Starts from default rects, because the jobs compute one only for lights that pass the sphere
    // test.
    output.rects.resize_initialized(static_cast<uint64_t>(n), LightScreenRect());
    data->rangeCount = SplitIntoBlockRanges(data->ranges, n, std::clamp(rangeCount, 1, kLightCullMaxRanges));
    ScheduleJobForEachDepends(handle, &CullLocalLightsJob, data, static_cast<int>(data->rangeCount), JobGroupHandle(),
                              &CombineLightCullingResults);
}

void ScheduleLightCullingJobs(JobGroupHandle& handle, const CullingParameters& parameters, const CollectedLights& lights,
                              const ShadowCullData& cullData, LightCullingOutput& output)
{
    const int n = static_cast<int>(lights.local.size());
    if (n == 0)
        return;
    ScheduleLightCullingJobsInRanges(handle, GetJobBlockCount(n, kLightCullMinimumPerRange), parameters, lights,
                                     cullData, output);
}

// Needs the finished output of the jobs. It appends on-screen spots, on-screen points, off-screen
// spots and off-screen points behind the directional entries, so the group counts tell where each
// group starts: 1 directional light and 2 on-screen spots put the first on-screen point at index
// 3.
void BuildLocalVisibleLights(const ShadowCullData& cullData, const CollectedLights& lights, LightCullingOutput& output,
                             CullResults& results)
{
    LightViewPlane viewPlane;
    viewPlane.normal = cullData.cameraForward;
    viewPlane.offset = -Dot(cullData.cameraForward, cullData.cameraPosition);
    viewPlane.farDistance = cullData.farClip;
    viewPlane.shadowsPossible = cullData.shadowDistance > cullData.nearClip;

    const LightScreenRect noRect;
    const int types[2] = {kLightSpot, kLightPoint};
    for (int pass = 0; pass < 2; ++pass)
    {
        int onScreen = 0;
        for (const int32_t index : output.visible)
        {
            Light& light = *lights.local[index];
            if (light.GetType() != types[pass])
                continue;
            const LightScreenRect& rect = output.rects[index];
            // The sphere passed but the projection gave no rect, so the light joins the off-screen
            // lists at full fade. This has to happen before the second loop, which reads those
            // lists.
            if (rect.valid == 0)
            {
                output.fading.push_back(index);
                output.fades.push_back(1.0f);
                continue;
            }
            // Too thin on screen to matter: the light is dropped and gets no entry in either
            // group.
            if (!(rect.width > 1e-5f && rect.height > 1e-5f))
                continue;
            FillVisibleLight(viewPlane, cullData, light, lights.lightToWorld[index], lights.spheres[index], true, index,
                             results.visibleLights.push_back(VisibleLight()), rect, 1.0f);
            // Counts entries, including those whose affectsView FillVisibleLight has cleared, so
            // the groups stay aligned with the list.
            ++onScreen;
        }
        results.lightGroupCounts[pass == 0 ? kVisibleLightGroupOnscreenSpot : kVisibleLightGroupOnscreenPoint] = onScreen;
    }
    for (int pass = 0; pass < 2; ++pass)
    {
        int offScreen = 0;
        // By now fading holds the lights the jobs put there followed by those the first loop
        // moved, with fades in step.
        for (size_t k = 0; k < output.fading.size(); ++k)
        {
            const int32_t index = output.fading[k];
            Light& light = *lights.local[index];
            if (light.GetType() != types[pass])
                continue;
            FillVisibleLight(viewPlane, cullData, light, lights.lightToWorld[index], lights.spheres[index], false, index,
                             results.visibleLights.push_back(VisibleLight()), noRect, output.fades[k]);
            ++offScreen;
        }
        results.lightGroupCounts[pass == 0 ? kVisibleLightGroupOffscreenSpot : kVisibleLightGroupOffscreenPoint] = offScreen;
    }
}

void CullLights(const CullingParameters& parameters, const ShadowCullData& cullData, CullResults& results)
{
    const ActiveLightList* list = GetActiveLightList();
    const int listed = list != nullptr ? list->Count() : 0;
    // With no active lights only these two flags are written; the visible lights, spheres and
    // group counts keep what the caller passed in.
    if (listed == 0)
    {
        results.hasMainDirectionalLight = 0;
        results.directionalLightsCastShadows = 0;
        return;
    }
    CollectedLights lights;
    // The list's length bounds each array, as filtering only removes lights and none lands in both
    // groups.
    lights.directional.reserve(static_cast<uint64_t>(listed));
    lights.local.reserve(static_cast<uint64_t>(listed));
    lights.spheres.reserve(static_cast<uint64_t>(listed));
    lights.shadowFlags.reserve(static_cast<uint64_t>(listed));
    lights.lightToWorld.reserve(static_cast<uint64_t>(listed));
    CollectActiveLights(lights, cullData);
    results.lightSpheres.assign(lights.spheres.begin(), lights.spheres.end());
    results.visibleLights.resize_uninitialized(0);
    // A light yields at most one entry, so this capacity is enough for the directional and local
    // ones together.
    results.visibleLights.reserve(lights.directional.size() + lights.local.size());
    std::fill(results.lightGroupCounts, results.lightGroupCounts + 5, 0);
    BuildDirectionalVisibleLights(lights.directional.data(), static_cast<int>(lights.directional.size()), results);
    LightCullingOutput output;
    JobGroupHandle handle;
    ScheduleLightCullingJobs(handle, parameters, lights, cullData, output);
    // The jobs point into the locals lights and output, so the wait must come before output is
    // read and before either goes out of scope.
    WaitForJobGroup(handle);
    BuildLocalVisibleLights(cullData, lights, output, results);
}

// Scans the active lights afresh, without needing a cull result, and picks by the same score as
// BuildDirectionalVisibleLights. Null when there is no candidate or all are marked not important.
Light* FindMainDirectionalLight(bool onlyVisible)
{
    const ActiveLightList* list = GetActiveLightList();
    if (list == nullptr)
        return nullptr;
    dynamic_array<Light*> directional(kMemTempAlloc);
    for (Light& light : *list)
    {
        if (light.GetType() != kLightDirectional)
            continue;
        // The full mask rejects only lights whose own culling mask is 0, leaving the decision to
        // the other tests.
        if (onlyVisible && !IsLightVisibleToCamera(light, 0xFFFFFFFFu))
            continue;
        directional.push_back(&light);
    }
    const int brightest = FindBrightestLight(directional.data(), static_cast<int>(directional.size()));
    return brightest >= 0 ? directional[brightest] : nullptr;
}

// The range check guards the table index; a mode outside 0 to 2 gets 0, the same as auto.
float GetRenderModeImportanceOffset(int renderMode)
{
    static const float kOffsets[3] = {0.0f, 1000.0f, -1000.0f};
    return renderMode >= 0 && renderMode < 3 ? kOffsets[renderMode] : 0.0f;
}
