#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Color/SphericalHarmonicsL2.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"

class BaseRenderer;

// How a renderer takes its probe lighting: 0 none, 1 interpolated, 2 one probe.
enum LightProbeUsage : int
{
    kLightProbeUsageOff = 0,
    kLightProbeUsageBlendProbes = 1,
    kLightProbeUsageSingleProbe = 2,
};

// RendererUsesLightProbes (ForwardLights.h) decides whether a renderer takes probe light at all.
// Modes 1 and 2 sample the scene's probes (mode 1 at the anchor's position when the anchor
// resolves, else at the bounds centre) and answer true; any other mode leaves `out` and answers false.
bool GetRendererProbeSH(const BaseRenderer& renderer, const Vector3f& boundsCenter, int32_t& probeCacheIndex, SphericalHarmonicsL2& out);
// The probe lighting when asked for and available, else a copy of the ambient probe.
void GetRendererLightingSH(const BaseRenderer& renderer, const Vector3f& boundsCenter, int32_t& probeCacheIndex,
                           const SphericalHarmonicsL2& ambient, bool useProbes, SphericalHarmonicsL2& out);
