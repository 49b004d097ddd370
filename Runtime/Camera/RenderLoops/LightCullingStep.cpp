#include "Runtime/Camera/RenderLoops/LightCullingStep.h"
#include <algorithm>
#include "Runtime/Camera/QualitySettings.h"
#include "Runtime/Graphics/Renderers/CullResults.h"
#include "Runtime/Lighting/ActiveLightList.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightCulling.h"

void AllocateShadowCullRecords(dynamic_array<VisibleLight>& visibleLights, dynamic_array<ShadowCullRecord>& records, int first, int end)
{
    for (int i = first; i < end; ++i)
    {
        VisibleLight& light = visibleLights[static_cast<size_t>(i)];
        const bool castsShadows = light.light != nullptr && light.light->GetShadows().m_Type != kLightShadowsNone;
        if (light.shadowsVisible != 0 && light.affectsView != 0 && castsShadows)
        {
            // Reserved for every light up front: the records never move while lights point at them.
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
    const ActiveLightList* list = GetActiveLightList();
    const int listed = list != nullptr ? list->Count() : 0;
    results.visibleLights.resize_uninitialized(0);
    results.shadowCullRecords.resize_uninitialized(0);
    std::fill(results.lightGroupCounts, results.lightGroupCounts + 5, 0);
    if (listed == 0)
    {
        results.hasMainDirectionalLight = 0;
        results.directionalLightsCastShadows = 0;
        return;
    }

    CollectedLights lights;
    ReserveAndCollectActiveLights(listed, results.shadowCullData, lights);
    results.lightSpheres.assign(lights.spheres.begin(), lights.spheres.end());

    const size_t total = lights.directional.size() + lights.local.size();
    results.visibleLights.reserve(total);
    BuildDirectionalVisibleLights(lights.directional.data(), static_cast<int>(lights.directional.size()), results);
    const int directionalCount = static_cast<int>(results.visibleLights.size());

    results.shadowCullRecords.reserve(total);
    AllocateShadowCullRecords(results.visibleLights, results.shadowCullRecords, 0, directionalCount);

    CullAndAddLocalLights(parameters, lights, results.shadowCullData, results);

    const QualitySettings* quality = GetQualitySettingsPointer();
    if (quality != nullptr && quality->GetCurrent().shadows != 0 && parameters.renderingPath != 0)
    {
        const int end = directionalCount + results.lightGroupCounts[kVisibleLightGroupOnscreenSpot] +
                        results.lightGroupCounts[kVisibleLightGroupOnscreenPoint];
        AllocateShadowCullRecords(results.visibleLights, results.shadowCullRecords, directionalCount, end);
    }
}
