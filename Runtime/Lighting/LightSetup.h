#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Math/Rect.h"
#include "Runtime/Graphics/Meshes/MeshUsers.h"
#include "Runtime/Lighting/ForwardLightsBlock.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightShaderParams.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderKeywords.h"

class GfxDevice;
struct VisibleLight;

// Handing lights to the shaders between draw calls: the render loops call these on the main
// thread while they render a camera. Values go to the current device's built-in parameters, the
// light texture and keywords to the global shader state unless a keyword set is passed.

// Fills the eight per-vertex light slots from up to eight records; "orlen_VertexLightParams" ←
// (count, 0, 1, 0). Clears the five light keywords, then sets "SPOT" when a spot was present, else
// "POINT" when any non-directional light was.
void SetupVertexLights(int count, const VertexLightRecord* records, ShaderKeywordSet& keywords);
// The first min(count, 8) lights, their records refreshed when dirty and their colours times the
// visible light's fade (alpha 1), through SetupVertexLights.
void CollectVertexLights(int count, const VisibleLight* const* lights, ShaderKeywordSet& keywords);
// The four forward vertex lights ("orlen_4LightPosX0" …, "VERTEXLIGHT_ON") and the main light.
void SetupForwardBaseLights(const ForwardLightsBlock& block);
// One light for an additive pass: "_WorldSpaceLightPos0", "_LightMatrix0", its keyword, its
// colour × multiplier and texture.
void SetupLightForPass(const Light& light, float multiplier);

// rect: a visible light's screen rectangle (fractions of the viewport); viewport: x, y, width,
// height in pixels. Bit 0 of flags leaves out the viewport's origin.
void SetScissorToLightRect(const float rect[4], const float viewport[4], uint32_t flags, GfxDevice& device);
void RestoreScissor(bool enabled, const RectInt& rect, GfxDevice& device);

// 25 / range².
float ComputeQuadraticAttenuation(float range);
// The light falloff of a normalised squared distance: 1 at 0, 1/17 at 0.64, 0 from 1.
float ComputeAttenuationFalloff(float x);

enum IntermediateRendererNotification
{
    kIntermediateRendererReleaseResources = 0,
    kIntermediateRendererMeshChanged = 1,
};
// Walks a mesh's intermediate users from the first to the head: kind 0 releases their resources,
// kind 1 tells them the mesh changed; other kinds do nothing.
void NotifyIntermediateRendererUsers(MeshIntermediateNode& users, int kind);
