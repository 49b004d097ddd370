#include "Runtime/Camera/RenderLoops/LightCullingStep.h"
#include <algorithm>
#include "Runtime/Camera/Core/QualitySettings.h"
#include "Runtime/Graphics/Renderers/CullResults.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightCulling.h"
#include "Runtime/Lighting/ShadowCasterCulling.h"

void AllocateShadowCullRecords(dynamic_array<VisibleLight>& visibleLights, dynamic_array<ShadowCasterCullRecord>& records, int first, int end)
{
    for (int i = first; i < end; ++i)
    {
        VisibleLight& light = visibleLights[static_cast<size_t>(i)];
        const bool castsShadows = light.light != nullptr && light.light->GetShadows().m_Type != kLightShadowsNone;
        if (light.shadowsVisible != 0 && light.affectsView != 0 && castsShadows)
        {
            ShadowCasterCullRecord& record = records.push_back(ShadowCasterCullRecord());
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
    // A camera's results are reused from cull to cull: the step starts them empty, since the light
    // culling leaves them alone when no light is listed.
    results.visibleLights.resize_uninitialized(0);
    results.lightSpheres.resize_uninitialized(0);
    ReleaseShadowCasterCullRecords(results);
    std::fill(results.lightGroupCounts, results.lightGroupCounts + 5, 0);
    CullLights(parameters, results.shadowCullData, results);
    // Reserved for every light up front: the records never move while lights point at them.
    results.shadowCullRecords.reserve(results.visibleLights.size());
    const int directionalCount = results.lightGroupCounts[kVisibleLightGroupDirectional];
    AllocateShadowCullRecords(results.visibleLights, results.shadowCullRecords, 0, directionalCount);
    // The directional lights' casters are culled while the camera's own culling runs.
    const int directionalRecords = int(results.shadowCullRecords.size());
    CullShadowCastersForLights(directionalRecords, parameters, results);

    const QualitySettings* quality = GetQualitySettingsPointer();
    if (quality != nullptr && quality->GetCurrent().shadows != 0 && parameters.renderingPath != 0)
    {
        const int end = directionalCount + results.lightGroupCounts[kVisibleLightGroupOnscreenSpot] +
                        results.lightGroupCounts[kVisibleLightGroupOnscreenPoint];
        AllocateShadowCullRecords(results.visibleLights, results.shadowCullRecords, directionalCount, end);
        ScheduleShadowCasterCullingJobs(directionalRecords, int(results.shadowCullRecords.size()), results);
    }
}
