/*
 * Chooses the spherical-harmonics light for one renderer: a single probe, a blend of probes around
 * a position, or the ambient fallback. The caller's probeCacheIndex is handed to whichever sampler
 * the mode selects, so its meaning follows the mode.
 */
#include "Runtime/Lighting/LightProbeUsage.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Graphics/Renderers/BaseRenderer.h"
#include "Runtime/Lighting/ForwardLights.h"
#include "Runtime/Lighting/Lightmaps.h"

bool GetRendererProbeSH(const BaseRenderer& renderer, const Vector3f& boundsCenter, int32_t& probeCacheIndex, SphericalHarmonicsL2& out)
{
    const int mode = renderer.GetUseLightProbes();
    if (mode == kLightProbeUsageSingleProbe)
    {
        GetLightProbe(probeCacheIndex, out);
        return true;
    }
    if (mode == kLightProbeUsageBlendProbes)
    {
        const Transform* anchor = renderer.GetProbeAnchor().Resolve();
        const Vector3f position = anchor != nullptr ? anchor->GetPosition() : boundsCenter;
        InterpolateLightProbes(position, probeCacheIndex, out);
        return true;
    }
    return false;
}

void GetRendererLightingSH(const BaseRenderer& renderer, const Vector3f& boundsCenter, int32_t& probeCacheIndex,
                           const SphericalHarmonicsL2& ambient, bool useProbes, SphericalHarmonicsL2& out)
{
    // The order of the test matters: with useProbes false the renderer is not sampled and
    // probeCacheIndex keeps its value.
    if (useProbes && GetRendererProbeSH(renderer, boundsCenter, probeCacheIndex, out))
        return;
    out = ambient;
}
