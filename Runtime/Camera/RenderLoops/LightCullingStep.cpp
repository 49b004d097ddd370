#include "Runtime/Camera/RenderLoops/LightCullingStep.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include "Runtime/Camera/QualitySettings.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Graphics/Renderers/CullResults.h"
#include "Runtime/Lighting/ActiveLightList.h"
#include "Runtime/Lighting/Light.h"

namespace
{
struct LocalLightCandidate
{
    Light* light;
    Vector4f sphere;
    float fade;
    int index;
};

float LightScore(const Light& light)
{
    const ColorRGBAf& c = light.GetColor();
    return light.GetIntensity() * (0.3f * c.r + 0.59f * c.g + 0.11f * c.b);
}

int LightmapModeOf(const Light& light)
{
    if (light.GetType() == kLightArea)
        return 2;
    if (light.GetActuallyLightmapped())
        return light.GetLightmapping() == 1 ? 1 : 2;
    return 0;
}

bool LightReachesCamera(const Light& light, uint32_t cullingMask)
{
    if (light.GetType() == kLightArea)
        return false;
    if (light.GetActuallyLightmapped() && light.GetLightmapping() != 1)
        return false;
    if ((cullingMask & light.GetCullingMask()) == 0 || light.GetIntensity() < 0.001f)
        return false;
    return light.IsValidToRender();
}

void FillCommonVisibleLight(Light& light, int index, VisibleLight& out)
{
    out.light = &light;
    out.lightmapMode = LightmapModeOf(light);
    out.cullingMask = light.GetCullingMask();
    out.hasCookie = light.GetCookie() != nullptr ? 1 : 0;
    out.renderMode = light.GetRenderMode();
    out.lightType = light.GetType();
    out.lightIndex = index;
    out.importanceBase = LightScore(light);
}

// Distance from the centre to the farthest plane it lies behind; 0 inside every plane.
float DistanceOutsidePlanes(const CullingParameters& parameters, const Vector3f& centre)
{
    float outside = 0.0f;
    for (int i = 0; i < parameters.cullingPlaneCount && i < kMaxCullingPlanes; ++i)
        outside = std::max(outside, -parameters.cullingPlanes[i].GetDistanceToPoint(centre));
    return outside;
}
} // namespace

void AllocateShadowCullRecords(dynamic_array<VisibleLight>& visibleLights, dynamic_array<ShadowCullRecord>& records, int first, int end)
{
    for (int i = first; i < end; ++i)
    {
        VisibleLight& light = visibleLights[static_cast<size_t>(i)];
        const bool castsShadows = light.light != nullptr && light.light->GetShadows().m_Type != kLightShadowsNone;
        if (light.shadowsVisible != 0 && light.affectsView != 0 && castsShadows)
        {
            ShadowCullRecord& record = records.push_back(ShadowCullRecord());
            record.visibleLightIndex = i;
            light.shadowCullRecord = &record;
        }
        else
        {
            light.shadowCullRecord = nullptr;
        }
    }
}

void CullLights(const CullingParameters& parameters, CullResults& results)
{
    results.visibleLights.resize_uninitialized(0);
    results.shadowCullRecords.resize_uninitialized(0);
    for (int32_t& count : results.lightGroupCounts)
        count = 0;
    const ActiveLightList* list = GetActiveLightList();
    const int lightCount = list != nullptr ? list->Count() : 0;
    if (lightCount == 0)
    {
        results.hasMainDirectionalLight = 0;
        results.directionalLightsCastShadows = 0;
        return;
    }

    // Gather: directional lights in list order, spot and point lights with their spheres.
    results.lightSpheres.resize_uninitialized(0);
    results.lightSpheres.reserve(static_cast<size_t>(lightCount));
    dynamic_array<Light*> directional(kMemTempAlloc);
    dynamic_array<Light*> local(kMemTempAlloc);
    directional.reserve(static_cast<size_t>(lightCount));
    local.reserve(static_cast<size_t>(lightCount));
    for (Light& light : *list)
    {
        if (!LightReachesCamera(light, parameters.cullingMask))
            continue;
        const int type = light.GetType();
        if (type == kLightDirectional)
            directional.push_back(&light);
        else if (type == kLightSpot || type == kLightPoint)
        {
            const float radius = type == kLightSpot ? light.GetRange() * light.GetSpotSecant() : light.GetRange();
            local.push_back(&light);
            results.lightSpheres.push_back(Vector4f(light.GetWorldPosition(), radius));
        }
        else
            ErrorStringObject("Unsupported light type", light.GetInstanceID());
    }

    results.visibleLights.reserve(directional.size() + local.size());
    // Directional lights: the brightest (never a not-important one) first, then the others in order.
    int brightest = -1;
    float bestScore = -std::numeric_limits<float>::infinity();
    bool anyShadows = false;
    for (size_t i = 0; i < directional.size(); ++i)
    {
        const Light& light = *directional[i];
        anyShadows |= light.GetShadows().m_Type != kLightShadowsNone;
        if (light.GetRenderMode() == 2)
            continue;
        const float score = LightScore(light) * (light.GetShadows().m_Type != kLightShadowsNone ? 16.0f : 1.0f);
        if (score > bestScore)
        {
            bestScore = score;
            brightest = static_cast<int>(i);
        }
    }
    results.directionalLightsCastShadows = anyShadows ? 1 : 0;
    results.hasMainDirectionalLight = brightest >= 0 ? 1 : 0;
    auto addDirectional = [&](size_t i) {
        VisibleLight& out = results.visibleLights.push_back(VisibleLight());
        FillCommonVisibleLight(*directional[i], static_cast<int>(i), out);
        out.shadowsVisible = 1;
        out.affectsView = 1;
        out.bounds = AABB(Vector3f(0, 0, 0), Vector3f(INFINITY, INFINITY, INFINITY));
        out.screenRect[0] = 0.0f;
        out.screenRect[1] = 0.0f;
        out.screenRect[2] = 1.0f;
        out.screenRect[3] = 1.0f;
        out.fade = 1.0f;
    };
    if (brightest >= 0)
        addDirectional(static_cast<size_t>(brightest));
    for (size_t i = 0; i < directional.size(); ++i)
        if (static_cast<int>(i) != brightest)
            addDirectional(i);
    results.lightGroupCounts[0] = static_cast<int32_t>(directional.size());
    const int directionalCount = static_cast<int>(directional.size());

    results.shadowCullRecords.reserve(directional.size() + local.size());
    AllocateShadowCullRecords(results.visibleLights, results.shadowCullRecords, 0, directionalCount);

    // Local lights against the view: on screen when the sphere reaches inside, off screen within
    // twice its radius outside, with a fade.
    dynamic_array<LocalLightCandidate> onScreen(kMemTempAlloc), offScreen(kMemTempAlloc);
    for (size_t i = 0; i < local.size(); ++i)
    {
        const Vector4f& sphere = results.lightSpheres[i];
        const Vector3f centre(sphere.x, sphere.y, sphere.z);
        const float d = DistanceOutsidePlanes(parameters, centre);
        if (sphere.w > d)
            onScreen.push_back({local[i], sphere, 1.0f, static_cast<int>(i)});
        else if (d < 2.0f * sphere.w)
            offScreen.push_back({local[i], sphere, 1.0f - (d - sphere.w) / sphere.w, static_cast<int>(i)});
    }
    auto addLocal = [&](const LocalLightCandidate& candidate, bool visible) {
        Light& light = *candidate.light;
        VisibleLight& out = results.visibleLights.push_back(VisibleLight());
        FillCommonVisibleLight(light, candidate.index, out);
        out.position = light.GetWorldPosition();
        out.range = light.GetRange();
        out.bounds = AABB(out.position, Vector3f(candidate.sphere.w, candidate.sphere.w, candidate.sphere.w));
        out.shadowsVisible = 1;
        out.affectsView = visible ? 1 : 0;
        out.isOffscreen = visible ? 0 : 1;
        out.fade = candidate.fade;
        if (visible)
        {
            out.screenRect[2] = 1.0f;
            out.screenRect[3] = 1.0f;
        }
    };
    for (int group = 0; group < 4; ++group)
    {
        const bool visible = group < 2;
        const int type = group % 2 == 0 ? kLightSpot : kLightPoint;
        int count = 0;
        for (const LocalLightCandidate& candidate : visible ? onScreen : offScreen)
            if (candidate.light->GetType() == type)
            {
                addLocal(candidate, visible);
                ++count;
            }
        results.lightGroupCounts[1 + group] = count;
    }

    const QualitySettings* quality = GetQualitySettingsPointer();
    if (quality != nullptr && quality->GetCurrent().shadows != 0 && parameters.renderingPath != 0)
        AllocateShadowCullRecords(results.visibleLights, results.shadowCullRecords, directionalCount,
                                  directionalCount + results.lightGroupCounts[1] + results.lightGroupCounts[2]);
}
