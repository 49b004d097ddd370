/*
 * Sorts the lights that reach one object into a main light, per-pixel lights, per-vertex lights
 * and spherical harmonics, and appends the result to a byte buffer. BuildForwardLightsBlock walks
 * the entries in order, giving each the best place still free, and softens the borders between
 * places with fade values from the neighbouring importances. AddLightToSH takes the lights that
 * get no slot of their own. AppendVertexLightList writes a plain list with only a count in front.
 * The buffers hold pointers into the cull results, which must therefore outlive them.
 */
#include "Runtime/Lighting/ForwardLights.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightShaderParams.h"
#include "Runtime/Lighting/LightingSceneInputs.h"

namespace
{
// An importance gap this wide means the list was cut by render mode, not by brightness.
constexpr float kForwardNoFadeGap = 1000.0f;

// Shows where entry k lies between its neighbours: importances 10, 4 and 2 give (4 - 2) / (10 - 2
// + 0.001), about 0.25. It reaches 0 when k is no more important than the next entry. The small
// constant avoids dividing by zero when all three are equal. Entries k - 1 and k + 1 must exist,
// which ForwardFadeApplies checks.
float ForwardFadeAt(const ForwardLightEntry* entries, int k)
{
    const float t = (entries[k].importance - entries[k + 1].importance) /
                    (entries[k - 1].importance - entries[k + 1].importance + 0.001f);
    return std::clamp(t, 0.0f, 1.0f);
}

bool ForwardFadeApplies(const ForwardLightEntry* entries, int n, int k)
{
    return k > 0 && k < n - 1 && entries[k - 1].importance - entries[k + 1].importance < kForwardNoFadeGap;
}

void AppendForwardBytes(dynamic_array<uint8_t>& buffer, const void* data, size_t size)
{
    // The old size is the write position, so it is read before the buffer grows. Growing may move
    // the buffer, so callers keep offsets and not pointers.
    const size_t at = buffer.size();
    buffer.resize_uninitialized(at + size, true);
    std::memcpy(buffer.data() + at, data, size);
}
} // namespace

bool RendererUsesLightProbes(const BaseRenderer& renderer, bool interpolationAllowed, bool singleProbeAllowed)
{
    const int usage = renderer.GetUseLightProbes();
    const bool wanted = (usage == 1 && interpolationAllowed) || (usage == 2 && singleProbeAllowed);
    // A lightmap index below 0xFFFE, static or dynamic, rules probes out.
    return wanted && renderer.GetLightmapIndex() >= 0xFFFE && renderer.GetLightmapIndexDynamic() >= 0xFFFE;
}

void AddLightToSH(const VisibleNode& node, const Light& light, ForwardLightsBlock& block, float weight)
{
    const ColorRGBAf& color = light.GetFinalColor();
    if (light.GetType() == kLightDirectional)
    {
        block.sh.AddDirectionalLight(light.GetDirectionTowardsLight(),
                                     ColorRGBAf(color.r * weight, color.g * weight, color.b * weight, color.a * weight));
        return;
    }
    const Vector3f toLight = light.GetWorldPosition() - node.transformInfo.worldAABB.GetCenter();
    const float sqrDistance = SqrMagnitude(toLight);
    const float distance = std::sqrt(sqrDistance);
    // At the very centre there is no direction, and zero stands in for the division.
    const Vector3f direction = distance > 1e-5f ? toLight / distance : Vector3f(0.0f, 0.0f, 0.0f);
    const float sqrExtent = SqrMagnitude(node.transformInfo.localAABB.GetExtent());
    // The distance is never taken as less than the object's extent, so a light inside a large
    // object does not count as if it touched all of it.
    float attenuation = light.GetAttenuationForSqrDistance(std::max(sqrDistance, sqrExtent));
    const float sqrRange = light.GetRange() * light.GetRange();
    // An object larger than the light's reach takes only the part of the light that falls on it.
    if (sqrExtent > sqrRange)
        attenuation *= sqrRange / sqrExtent;
    const float scale = attenuation * weight;
    block.sh.AddDirectionalLight(direction, ColorRGBAf(color.r * scale, color.g * scale, color.b * scale, color.a * scale));
}

size_t BuildForwardLightsBlock(dynamic_array<uint8_t>& buffer, const ForwardLightEntry* entries, int count,
                               const CullResults& results, const VisibleNode& node,
                               const ForwardLightsObjectSettings& settings)
{
    const uint32_t flags = settings.flags;
    const bool lightmapped = (flags & kForwardObjectLightmapped) != 0;
    const bool vertexLit = (flags & kForwardObjectVertexLit) != 0;
    const bool hasAdditivePass = (flags & kForwardObjectNoAdditivePass) == 0;
    const bool usesProbes = node.renderer != nullptr &&
                            RendererUsesLightProbes(*node.renderer, (flags & kForwardObjectHasProbeTetrahedra) != 0,
                                                    (flags & kForwardObjectHasProbePositions) != 0);
    const VisibleLight* visibleLights = results.visibleLights.data();

    // Declared out here because entries points into it for the rest of the function.
    dynamic_array<ForwardLightEntry> withoutFading(kMemTempAlloc);
    if (!vertexLit && node.hasOffscreenLights != 0)
    {
        for (int j = 0; j < count; ++j)
        {
            // Offscreen lights are dropped before anything is counted, so they take no slot and do
            // not affect the fades.
            if (visibleLights[entries[j].index].isOffscreen == 0)
                withoutFading.push_back(entries[j]);
        }
        entries = withoutFading.data();
        count = static_cast<int>(withoutFading.size());
    }
    const int n = count;

    ForwardLightsBlock block;
    dynamic_array<const VisibleLight*> pixelLights(kMemTempAlloc);
    const VisibleLight* vertexLights[kMaxVertexLights] = {};
    int vertexCount = 0;

    // Vertex-lit objects take the first entries as they come, with no main light, no ambient and
    // no fades.
    if (vertexLit)
    {
        block.sh.SetZero();
        vertexCount = std::min(n, kMaxVertexLights);
        for (int j = 0; j < vertexCount; ++j)
            vertexLights[j] = &visibleLights[entries[j].index];
    }
    else
    {
        if (results.hasMainDirectionalLight != 0 && !results.visibleLights.empty())
        {
            const VisibleLight& first = visibleLights[0];
            // The mask keeps the shift within 32 bits; layer 5 gives bit value 32. Nodes without a
            // renderer count as layer 0.
            const uint32_t layerBit = node.renderer != nullptr ? 1u << (node.renderer->GetLayer() & 31) : 1u;
            if ((first.cullingMask & layerBit) != 0 && first.hasCookie == 0 && !(usesProbes && first.lightmapMode == 1))
                block.mainLight = &first;
        }
        // Probes replace the ambient light; their value is added after the loop.
        if (usesProbes)
            block.sh.SetZero();
        else
            block.sh = settings.ambientSH;

        int fadeEntry = -1;
        for (int j = 0; j < n; ++j)
        {
            const VisibleLight& visible = visibleLights[entries[j].index];
            const int mode = visible.renderMode;
            const bool realtimeOnLightmapped = lightmapped && visible.lightmapMode == 0;
            if (entries[j].index == 0 && block.mainLight != nullptr && !realtimeOnLightmapped)
                continue;
            // With no main light chosen so far, the first suitable directional entry takes the
            // place.
            if (block.mainLight == nullptr && visible.lightType == kLightDirectional && mode != kLightRenderModeNotImportant &&
                visible.hasCookie == 0 && !realtimeOnLightmapped)
            {
                block.mainLight = &visible;
                continue;
            }
            const int pixelCount = static_cast<int>(pixelLights.size());
            // Important lights are per-pixel beyond the limit too, but they use up its slots: with
            // a limit of 2 and one important light first, only one automatic light follows.
            const bool isPixel = hasAdditivePass && (mode == kLightRenderModeImportant ||
                                                     (mode != kLightRenderModeNotImportant && pixelCount < settings.pixelLightLimit));
            if (isPixel)
            {
                pixelLights.push_back(&visible);
                // Remembers the automatic light that filled the last slot, the one that would be
                // next to lose it. If an important light fills it, there is no fade.
                if (mode != kLightRenderModeImportant && static_cast<int>(pixelLights.size()) == settings.pixelLightLimit)
                    fadeEntry = j;
                continue;
            }
            // Lightmapped objects get neither vertex lights nor harmonics from the remaining
            // lights.
            if (lightmapped)
                continue;
            if (visible.lightType == kLightDirectional || vertexCount >= kMaxForwardVertexLights)
                AddLightToSH(node, *visible.light, block, 1.0f);
            else
                vertexLights[vertexCount++] = &visible;
        }

        // Counted before the faded light is inserted, as that light is already among the pixel
        // lights.
        const int pixelAndVertexBefore = static_cast<int>(pixelLights.size()) + vertexCount;
        bool insertedIntoFull = false;
        if (fadeEntry != -1 && ForwardFadeApplies(entries, n, fadeEntry))
        {
            const float t = ForwardFadeAt(entries, fadeEntry);
            block.lastPixelLightFade = t;
            if (!lightmapped)
            {
                const VisibleLight& faded = visibleLights[entries[fadeEntry].index];
                // What the pixel light loses is given back more cheaply: at a fade of 0.25, the
                // harmonics take the other 0.75.
                if (faded.lightType == kLightDirectional)
                    AddLightToSH(node, *faded.light, block, 1.0f - t);
                else
                {
                    insertedIntoFull = vertexCount == kMaxForwardVertexLights;
                    // The faded light goes to the front and the others move back one; if the slots
                    // were full, the last one drops out.
                    const int moved = std::min(vertexCount, kMaxForwardVertexLights - 1);
                    for (int v = moved; v > 0; --v)
                        vertexLights[v] = vertexLights[v - 1];
                    vertexLights[0] = &faded;
                    vertexCount = moved + 1;
                }
            }
        }
        if (vertexCount >= 1)
        {
            block.lastVertexLightFade = 1.0f;
            // Index of the last vertex light kept: 2 pixel and 3 vertex lights give entry 4. If
            // the insertion pushed one out, the last one kept is an entry earlier.
            const int k = pixelAndVertexBefore - (insertedIntoFull ? 2 : 1);
            if (ForwardFadeApplies(entries, n, k))
                block.lastVertexLightFade = ForwardFadeAt(entries, k);
        }
        if (usesProbes)
        {
            SphericalHarmonicsL2 probe;
            if (GetLightingSceneInputs().GetRendererProbeSH(*node.renderer, node.transformInfo.worldAABB.GetCenter(), probe))
                block.sh += probe;
        }
    }

    block.pixelLightCount = static_cast<int32_t>(pixelLights.size());
    block.vertexLightCount = vertexCount;
    // The block comes first, then the pixel light pointers, then the vertex light pointers. A
    // reader finds both arrays from the counts in the block, so this order must not change.
    const size_t offset = buffer.size();
    AppendForwardBytes(buffer, &block, sizeof(block));
    if (!pixelLights.empty())
        AppendForwardBytes(buffer, pixelLights.data(), sizeof(const VisibleLight*) * pixelLights.size());
    if (vertexCount > 0)
        AppendForwardBytes(buffer, vertexLights, sizeof(const VisibleLight*) * static_cast<size_t>(vertexCount));
    return offset;
}

// Writes a 32-bit count and then that many pointers, with no padding between them. An empty list
// is just the count 0.
void AppendVertexLightList(dynamic_array<uint8_t>& buffer, const ForwardLightEntry* entries, int count,
                           const CullResults& results)
{
    const int32_t n = std::min(count, kMaxVertexLights);
    AppendForwardBytes(buffer, &n, sizeof(n));
    for (int j = 0; j < n; ++j)
    {
        const VisibleLight* light = &results.visibleLights[entries[j].index];
        AppendForwardBytes(buffer, &light, sizeof(light));
    }
}
