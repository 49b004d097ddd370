#pragma once
#include <cstring>
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/Camera/RenderLoops/LightmapSTSetter.h"
#include "Runtime/Camera/RenderLoops/ObjectLighting.h"
#include "Runtime/Camera/RenderLoops/RenderObjectData.h"
#include "Runtime/Graphics/Renderers/CullResults.h"
#include "Runtime/Lighting/ForwardLights.h"
#include "Runtime/Lighting/LightingSceneInputs.h"
#include "Runtime/Lighting/ReflectionProbes.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"

// The per-object inputs of the deferred loops' geometry passes, kept across objects so that a
// value equal to the last one sets nothing: lightmap scale-offsets, spherical harmonics (the
// object's probe light, else the scene's ambient) and reflection probes.
struct DeferredObjectInputs
{
    DeferredObjectInputs(BatchRenderer& batch, void* loop)
        : lightmapSTBatch(batch), lightmapST(lightmapSTBatch, Pipeform::GetGlobalShaderState()), probes(GetLightingSceneInputs().GetProbeLightingInputs())
    {
        shCache.Init(batch, loop);
        probeCache.Init(batch, loop);
        defaultBlend.Clear();
        if (const ReflectionProbes* manager = GetReflectionProbes())
            defaultBlend = manager->GetDefaultBlendData();
    }

    // The object takes its light from probes: only without lightmaps, by its probe mode.
    bool UsesProbes(const BaseRenderer& renderer) const
    {
        return RendererUsesLightProbes(renderer, probes.hasProbeTetrahedra && probes.hasProbePositions, probes.hasProbePositions);
    }

    void SetLightmapAndSH(const RenderObjectData& object)
    {
        const VisibleNode& node = *object.visibleNode;
        lightmapST.SetForRenderer(*node.renderer, object.staticBatchIndex != 0);
        SphericalHarmonicsL2 sh = probes.ambient;
        SphericalHarmonicsL2 probe;
        if (probes.hasProbePositions && UsesProbes(*node.renderer) &&
            GetLightingSceneInputs().GetRendererProbeSH(*node.renderer, node.transformInfo.worldAABB.GetCenter(), probe))
            sh = probe;
        SHCoefficients coefficients;
        std::memcpy(coefficients.values, sh.sh, sizeof(coefficients.values));
        shCache.Set(coefficients);
    }

    void SetReflectionProbes(const RenderObjectData& object)
    {
        const VisibleNode& node = *object.visibleNode;
        GetRendererReflectionBlendData(*node.renderer, node.transformInfo.worldAABB, defaultBlend, objectBlend);
        ToReflectionProbeData(objectBlend, objectProbes);
        probeCache.Set(objectProbes);
    }

    BatchRendererLightmapST lightmapSTBatch;
    LightmapSTSetter lightmapST;
    const ProbeLightingInputs probes;
    SHInputCache shCache;
    ReflectionProbeInputCache probeCache;
    ReflectionBlendData defaultBlend;
    ReflectionBlendData objectBlend;
    ReflectionProbeData objectProbes;
};
