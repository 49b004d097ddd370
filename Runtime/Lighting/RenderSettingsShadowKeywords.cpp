/*
 * Decides whether shadows can be drawn, picks the shader keywords for a light's shadow map, and
 * computes the cascade and fade values that shaders use. The quality level in force is looked up
 * on every query, and a missing one counts as shadows off. The fade functions work as a chain:
 * GetShadowFadeCenterAndType supplies the distance and radius that CalculateLightShadowFade takes.
 * InitializeShadowPropertyNames has to run before the two property names are usable.
 */
#include "Runtime/Lighting/RenderSettingsShadowKeywords.h"
#include <cmath>
#include <limits>
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Camera/Core/QualitySettings.h"
#include "Runtime/Camera/Core/RenderingProjectSettings.h"
#include "Runtime/GfxDevice/Core/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderKeywords.h"

namespace
{
int32_t s_ShadowMapTextureName = -1;
int32_t s_ShadowProjectionParamsName = -1;

constexpr float kShadowSphereOffset = 0.4f;
// Keeps the cascade scales finite when a matrix has a zero first column, as an unused cascade may
// have.
constexpr float kCascadeScaleEpsilon = 1e-6f;

const QualitySetting* CurrentShadowQuality()
{
    QualitySettings* settings = GetQualitySettingsPointer();
    return settings != nullptr ? &settings->GetCurrent() : nullptr;
}

// The device has no separate support level: a device that renders shadows at all has one.
bool DeviceSupportsShadows()
{
    return gGraphicsCaps.hasRenderToTexture && gGraphicsCaps.hasRenderToCubemap && gGraphicsCaps.hasShadows && gGraphicsCaps.shadowSupportLevel != 0;
}

// The ID stays -1 if the lookup does not set it, and the range test in
// SetCascadedShadowShaderParams then skips that matrix.
int ShadowBuiltinMatrix(const char* name)
{
    int id = -1;
    FindBuiltinMatrix(name, &id);
    return id;
}

void SetShadowVector(GfxDevice& device, int id, const Vector4f& value)
{
    if (id >= 0 && id < kBuiltinVectorCount)
        device.GetBuiltinParamValues().GetVector(id) = value;
}

// Measures how much the matrix scales a step along world x, which makes cascades of different size
// comparable.
float FirstColumnLength(const Matrix4x4f& matrix)
{
    const float x = matrix.Get(0, 0);
    const float y = matrix.Get(1, 0);
    const float z = matrix.Get(2, 0);
    return std::sqrt(x * x + y * y + z * z);
}
} // namespace

int GetShadowMapTexturePropertyName() { return s_ShadowMapTextureName; }
int GetShadowProjectionParamsPropertyName() { return s_ShadowProjectionParamsName; }

void InitializeShadowPropertyNames()
{
    FastPropertyName::Init(&s_ShadowMapTextureName, "_ShadowMapTexture");
    FastPropertyName::Init(&s_ShadowProjectionParamsName, "_ShadowProjectionParams");
}

// Only bit 0 of requireDistance counts: 1 and 3 also demand a positive shadow distance, 0 and 2 do
// not.
bool AreShadowsEnabled(int requireDistance)
{
    const ShadowBuildFlags build = GetShadowBuildFlags();
    const QualitySetting* quality = CurrentShadowQuality();
    if (!build.hasShadows || !DeviceSupportsShadows() || quality == nullptr || quality->shadows == 0)
        return false;
    // Written as a negated comparison so that a NaN distance is refused too.
    if ((requireDistance & 1) != 0 && !(quality->shadowDistance > 0.0f))
        return false;
    return true;
}

namespace
{
// Nothing else here reads or resets this flag, so it keeps its value until the next
// SetShadowsServeDepthTexture.
bool gShadowsServeDepthTexture = false;
}

bool ShadowsServeDepthTexture() { return gShadowsServeDepthTexture; }
void SetShadowsServeDepthTexture(bool serves) { gShadowsServeDepthTexture = serves; }

// Does not repeat the device checks of AreShadowsEnabled, so a true result alone does not mean
// that shadows can be drawn.
bool AreSoftShadowsEnabled()
{
    const ShadowBuildFlags build = GetShadowBuildFlags();
    const QualitySetting* quality = CurrentShadowQuality();
    return build.hasShadows && build.hasSoftShadows && !gGraphicsCaps.softShadowsUnsupported && quality != nullptr && quality->shadows > 1 &&
           quality->shadowDistance > 0.0f;
}

// Leaves exactly one of the screen, cube and depth keywords enabled, even for shadowType 0;
// ClearShadowKeywords is the call that selects kShadowsOff. A spot light with shadowType 2,
// softAllowed 1 and native shadow maps ends with kShadowsSoft, kShadowsDepth and kShadowsNative.
// The single-cascade keyword is left to SetCascadedShadowShaderParams.
void SetLightShadowKeywords(ShaderKeywordSet& keywords, int lightType, int shadowType, bool screenSpace, int softAllowed)
{
    keywords.Disable(ShaderKeyword::kShadowsOff);
    keywords.Disable(ShaderKeyword::kShadowsSoft);
    keywords.Disable(ShaderKeyword::kShadowsNative);
    if (shadowType == 2 && softAllowed == 1)
        keywords.Enable(ShaderKeyword::kShadowsSoft);

    const QualitySetting* quality = CurrentShadowQuality();
    if (lightType == kLightDirectional && shadowType != 0 && quality != nullptr && quality->shadowProjection == 1)
        keywords.Enable(ShaderKeyword::kShadowsSplitSpheres);
    else
        keywords.Disable(ShaderKeyword::kShadowsSplitSpheres);

    keywords.Disable(ShaderKeyword::kShadowsOff);
    keywords.Disable(ShaderKeyword::kShadowsDepth);
    keywords.Disable(ShaderKeyword::kShadowsScreen);
    keywords.Disable(ShaderKeyword::kShadowsCube);
    keywords.Disable(ShaderKeyword::kShadowsNative);
    // Tested before the light type, so a screen-space request wins for a point light as well.
    if (screenSpace)
    {
        keywords.Enable(ShaderKeyword::kShadowsScreen);
        if (gGraphicsCaps.hasNativeShadowMap && !gGraphicsCaps.supportsShadowCascades)
            keywords.Enable(ShaderKeyword::kShadowsNative);
    }
    else if (lightType == kLightPoint)
    {
        keywords.Enable(ShaderKeyword::kShadowsCube);
    }
    else
    {
        keywords.Enable(ShaderKeyword::kShadowsDepth);
        if (gGraphicsCaps.hasNativeShadowMap)
            keywords.Enable(ShaderKeyword::kShadowsNative);
    }
}

void ClearShadowKeywords(ShaderKeywordSet& keywords)
{
    // Relies on the shadow keywords being numbered without gaps from kShadowsOff to
    // kShadowsSingleCascade; a shadow keyword outside that range would stay enabled. The loop
    // clears kShadowsOff too, so it has to be enabled afterwards.
    for (int keyword = ShaderKeyword::kShadowsOff; keyword <= ShaderKeyword::kShadowsSingleCascade; ++keyword)
        keywords.Disable(keyword);
    keywords.Enable(ShaderKeyword::kShadowsOff);
}

// Reads all four matrices, all four spheres and all five distances whatever cascadeCount is, so
// the caller has to fill the unused entries too.
void SetCascadedShadowShaderParams(const Matrix4x4f worldToShadow[4], int cascadeCount, const float splitDistances[5],
                                   const Vector4f splitSpheres[4], ShaderKeywordSet& keywords, GfxDevice& device)
{
    static const int kWorldToShadow[3] = {ShadowBuiltinMatrix("orlen_World2Shadow1"), ShadowBuiltinMatrix("orlen_World2Shadow2"),
                                          ShadowBuiltinMatrix("orlen_World2Shadow3")};
    static const int kSpheres[4] = {GetBuiltinVectorID("orlen_ShadowSplitSpheres0"), GetBuiltinVectorID("orlen_ShadowSplitSpheres1"),
                                    GetBuiltinVectorID("orlen_ShadowSplitSpheres2"), GetBuiltinVectorID("orlen_ShadowSplitSpheres3")};
    static const int kSplitsNear = GetBuiltinVectorID("_LightSplitsNear");
    static const int kSplitsFar = GetBuiltinVectorID("_LightSplitsFar");
    static const int kSqRadii = GetBuiltinVectorID("orlen_ShadowSplitSqRadii");
    static const int kCascadeScales = GetBuiltinVectorID("orlen_ShadowCascadeScales");

    BuiltinParamBlock& block = device.GetBuiltinParamValues();
    // Only cascades 1 to 3 are written. The matrix of cascade 0 serves just for the scales below
    // and is not stored here.
    for (int i = 0; i < 3; ++i)
    {
        if (kWorldToShadow[i] >= 0 && kWorldToShadow[i] < kBuiltinMatrixCount)
            block.GetMatrix(kWorldToShadow[i]) = worldToShadow[i + 1];
    }
    // Five distances bound four cascades: 0, 10, 25, 60, 150 give near (0, 10, 25, 60) and far
    // (10, 25, 60, 150).
    SetShadowVector(device, kSplitsNear, Vector4f(splitDistances[0], splitDistances[1], splitDistances[2], splitDistances[3]));
    SetShadowVector(device, kSplitsFar, Vector4f(splitDistances[1], splitDistances[2], splitDistances[3], splitDistances[4]));
    for (int i = 0; i < 4; ++i)
        SetShadowVector(device, kSpheres[i], splitSpheres[i]);
    // Each w is copied as it is, with no squaring here.
    SetShadowVector(device, kSqRadii, Vector4f(splitSpheres[0].w, splitSpheres[1].w, splitSpheres[2].w, splitSpheres[3].w));
    // Each scale is relative to cascade 0: first-column lengths 0.1 and 0.025 give a scale of
    // about 4 for the second matrix.
    const float s = FirstColumnLength(worldToShadow[0]) + kCascadeScaleEpsilon;
    SetShadowVector(device, kCascadeScales,
                    Vector4f(1.0f, s / (FirstColumnLength(worldToShadow[1]) + kCascadeScaleEpsilon),
                             s / (FirstColumnLength(worldToShadow[2]) + kCascadeScaleEpsilon),
                             s / (FirstColumnLength(worldToShadow[3]) + kCascadeScaleEpsilon)));
    if (cascadeCount < 2)
        keywords.Enable(ShaderKeyword::kShadowsSingleCascade);
    else
        keywords.Disable(ShaderKeyword::kShadowsSingleCascade);
}

// The result lies between 0 and 0.4 and shrinks as the view widens: a field of view of 60 gives c
// = 2/3 and a factor of about 0.267.
float GetShadowSphereOffsetFactor(const Camera& camera)
{
    if (camera.GetOrthographic())
        return kShadowSphereOffset;
    const float c = 1.0f + camera.GetFieldOfView() / -180.0f;
    if (c < 0.0f)
        return 0.0f;
    if (c > 1.0f)
        return kShadowSphereOffset;
    return kShadowSphereOffset * c;
}

// When it returns false, center and radius are left untouched, and GetShadowFadeCenterAndType
// depends on that for its defaults.
bool CalculateShadowFadeSphere(const Camera& camera, Vector3f& center, float& radius)
{
    const QualitySetting* quality = CurrentShadowQuality();
    if (quality == nullptr || quality->shadowProjection == 0)
        return false;
    const float distance = camera.GetShadowCullDistances().x;
    const Matrix4x4f cameraToWorld = camera.GetCameraToWorldMatrix();
    const Vector3f forward = -cameraToWorld.GetAxisZ();
    const float factor = GetShadowSphereOffsetFactor(camera);
    // Offset and radius always add up to the shadow distance, so the sphere ends exactly there
    // along the view axis. Distance 150 with factor 0.4 puts the centre 60 ahead with radius 90.
    center = camera.GetPosition() + forward * (factor * distance);
    radius = (1.0f - factor) * distance;
    return true;
}

float GetShadowFadeCenterAndType(const Camera& camera, Vector4f& out, float& outDistance, float& outRadius)
{
    outDistance = camera.GetShadowCullDistances().x;
    // These defaults, the full distance around the camera position, stand when there is no fade
    // sphere, and type is then 0.
    outRadius = outDistance;
    Vector3f center = camera.GetPosition();
    const float type = CalculateShadowFadeSphere(camera, center, outRadius) ? 1.0f : 0.0f;
    out = Vector4f(center.x, center.y, center.z, type);
    return type;
}

void CalculateLightShadowFade(const Camera& camera, Vector4f& out, float strength, float distance, float radius)
{
    out.x = 1.0f - strength;
    if (radius > 0.0f)
    {
        // The fade covers the last fifth of the shadow distance, as d * z + w rising from 0 to 1.
        // Distance 100 and radius 100 give start 80, z = 0.05 and w = -4, so 0.5 at d = 90.
        const float start = radius - 0.2f * distance;
        out.y = camera.GetFarClipPlane() / distance;
        out.z = 1.0f / (radius - start);
        out.w = -start * out.z;
    }
    else
    {
        // Without a radius the slope is 0 and the offset 1, so the same formula gives a constant
        // 1, the fully faded end, and nothing is divided by zero.
        out.y = std::numeric_limits<float>::infinity();
        out.z = 0.0f;
        out.w = 1.0f;
    }
}
