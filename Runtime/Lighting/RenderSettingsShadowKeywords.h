#pragma once
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Runtime/Core/Foundation/Math/Vector4.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderKeywords.h"

class Camera;
class GfxDevice;

// What a lit pass learns of a light's shadow: the shadow keywords of its pass context, the cascade
// parameters and the fade values. Main thread, except GetShadowSphereOffsetFactor.

// "_ShadowMapTexture" and "_ShadowProjectionParams", interned at start-up (-1 before).
int GetShadowMapTexturePropertyName();
int GetShadowProjectionParamsPropertyName();
void InitializeShadowPropertyNames();

// Shadows are built, supported by the device and switched on by the quality level; with bit 0 of
// the argument the quality level's shadow distance must be above 0 as well.
bool AreShadowsEnabled(int requireDistance);
bool AreSoftShadowsEnabled();
// Set while a camera's depth texture is drawn for the screen-space shadows of its directional
// lights.
bool ShadowsServeDepthTexture();
void SetShadowsServeDepthTexture(bool serves);

// Light types and shadow types as the light stores them (0 spot, 1 directional, 2 point; shadow
// type 0 none, 1 hard, 2 soft).
void SetLightShadowKeywords(ShaderKeywordSet& passKeywords, int lightType, int shadowType, bool screenSpace, int softAllowed);
// Bits 5-12 cleared, then "SHADOWS_OFF" set: a light without shadows.
void ClearShadowKeywords(ShaderKeywordSet& passKeywords);
// The names the render loops use for the two operations above.
inline void SetShadowKeywords(ShaderKeywordSet& passKeywords, int lightType, int shadowType, bool screenSpace, int softAllowed)
{
    SetLightShadowKeywords(passKeywords, lightType, shadowType, screenSpace, softAllowed);
}
inline void ResetShadowKeywords(ShaderKeywordSet& passKeywords) { ClearShadowKeywords(passKeywords); }

// The cascade parameters of a directional shadow into the device's built-in values; the caller
// writes "orlen_World2Shadow0" first. Spheres are (centre, squared radius).
void SetCascadedShadowShaderParams(const Matrix4x4f worldToShadow[4], int cascadeCount, const float splitDistances[5],
                                   const Vector4f splitSpheres[4], ShaderKeywordSet& passKeywords, GfxDevice& device);

// 0.4 for orthographic cameras, else 0.4 × clamp(1 - fov / 180, 0, 1) (with 0 below 0 and 0.4 above 1).
float GetShadowSphereOffsetFactor(const Camera& camera);
// False (outputs untouched) when the quality level projects shadows close-fit.
bool CalculateShadowFadeSphere(const Camera& camera, Vector3f& center, float& radius);
// "orlen_ShadowFadeCenterAndType" = (centre, 1 for a stable-fit sphere else 0), which is also
// returned; distance and radius start as the camera's shadow distance.
float GetShadowFadeCenterAndType(const Camera& camera, Vector4f& out, float& outDistance, float& outRadius);
// "_LightShadowData": (1 - strength, far / distance or +inf, fade scale, fade offset).
void CalculateLightShadowFade(const Camera& camera, Vector4f& out, float strength, float distance, float radius);
