/*
 * Turns a scene's fog, ambient, halo, cookie and reflection settings into what shaders and lights
 * read: built-in vectors on the device, global keywords and textures, and one effective ambient
 * probe. AwakeAfterLoad pushes these after loading, except the ambient colour vectors, which
 * SetupAmbient writes when called. The settings are plain public fields, so a direct write shows
 * only once the matching Apply or Update method has run. InitializeClass has to intern the texture
 * names before a texture can be bound. The methods that write built-in vectors, rebuild the probe
 * or walk the lights assert the main thread.
 */
#include "Runtime/Lighting/RenderSettings.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Core/Foundation/Color/ColorSpace.h"
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Files/Resources/BuiltinResourceManager.h"
#include "Runtime/GfxDevice/Core/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/Graphics/Textures/BuiltinTextures.h"
#include "Runtime/Graphics/Textures/Cubemap.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Lighting/ActiveLightList.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightCulling.h"
#include "Runtime/Lighting/LightProbeUsage.h"
#include "Runtime/Lighting/ReflectionProbes.h"
#include "Runtime/Lighting/RenderSettingsShadowKeywords.h"
#include "Runtime/Serialization/Transfer/MatchingRead/FieldRenames.h"
#include "Runtime/Shaders/Core/Pipeform/ColorSpaceConversion.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderKeywords.h"

namespace
{
// Fog off moves start and end far beyond any scene, so shaders that ignore the keywords fog nothing.
constexpr float kFogOffStart = 10000.0f;
constexpr float kFogOffEnd = 20000.0f;
// The shaders evaluate fog with exp2: density / sqrt(ln 2) for the squared form, density / ln 2
// for the plain exponential one.
constexpr float kFogExp2Factor = 1.2011224f;
// For density 0.01 the shaders get 0.01443 here and 0.01201 for the squared form; exp2 then gives
// the same curve as exp with the unscaled density.
constexpr float kFogExpFactor = 1.442695f;
constexpr float kLinearFogMinimumRange = 0.0001f;

constexpr const char* kDefaultSpotCookieName = "Soft.psd";

// Shader property names, interned when the program starts.
int32_t s_LightTextureB0Name = -1;
// This name and the one above stay -1 until InitializeClass runs, and SetGlobalShaderTexture binds
// nothing under -1.
int32_t s_HaloFalloffName = -1;

bool IsLinearSpace() { return GetActiveColorSpace() == kLinearColorSpace; }

// Red, green and blue times the intensity, made linear in linear colour space; alpha times the
// intensity, never converted.
ColorRGBAf ScaledAmbientColorInActiveSpace(const ColorRGBAf& color, float intensity)
{
    // The intensity goes in before the conversion, so in linear space it is not a plain factor on
    // the result.
    ColorRGBAf result(color.r * intensity, color.g * intensity, color.b * intensity, color.a * intensity);
    if (IsLinearSpace())
    {
        result.r = GammaToLinearComponent(result.r);
        result.g = GammaToLinearComponent(result.g);
        result.b = GammaToLinearComponent(result.b);
    }
    return result;
}

// An ID outside the built-in table is dropped here, which keeps a name without a valid ID from
// writing past the parameter block.
void WriteBuiltinVector(GfxDevice& device, int id, const Vector4f& value)
{
    if (id >= 0 && id < kBuiltinVectorCount)
        device.GetBuiltinParamValues().GetVector(id) = value;
}

// The built-in vector IDs, looked up once.
struct RenderSettingsVectorIDs
{
    int ambient = GetBuiltinVectorID("glstate_lightmodel_ambient");
    int ambientSky = GetBuiltinVectorID("orlen_AmbientSky");
    int ambientEquator = GetBuiltinVectorID("orlen_AmbientEquator");
    int ambientGround = GetBuiltinVectorID("orlen_AmbientGround");
    int fogStart = GetBuiltinVectorID("orlen_FogStart");
    int fogEnd = GetBuiltinVectorID("orlen_FogEnd");
    int fogDensity = GetBuiltinVectorID("orlen_FogDensity");
    int fogColor = GetBuiltinVectorID("orlen_FogColor");
    int fogParams = GetBuiltinVectorID("orlen_FogParams");
};

// The local static is filled on the first call rather than during static initialisation, and the
// IDs are then kept for the rest of the run.
const RenderSettingsVectorIDs& GetRenderSettingsVectorIDs()
{
    static const RenderSettingsVectorIDs ids;
    return ids;
}

Vector4f Splat(float value) { return Vector4f(value, value, value, value); }

// A null texture does not unbind: whatever was bound under the name stays. A caller that needs a
// fallback has to choose it first, as ApplyHaloTexture does.
void SetGlobalShaderTexture(int32_t name, Texture* texture)
{
    if (texture == nullptr)
        return;
    if (name == -1)
        return;
    const TextureInfo info = texture->GetTextureInfo();
    Pipeform::GetGlobalShaderState().properties->SetTexture(name, &info);
}
} // namespace

RenderSettings::RenderSettings(MemoryLabel label, ObjectCreationMode mode) : LevelGameManager(label, mode)
{
    // The object references and both stored probes start cleared; Reset fills in the rest.
    m_AmbientProbe.SetZero();
    m_AmbientProbeInGamma.SetZero();
    m_EffectiveAmbientProbe.SetZero();
}

RenderSettings::~RenderSettings() = default;

void RenderSettings::InitializeClass()
{
    RegisterFieldRename(kClassName, "m_Ambient", "m_AmbientLight");
    // m_AmbientIntensity is the field this class has, so a value stored as m_AmbientSkyboxAmount
    // ends up in it.
    RegisterFieldRename(kClassName, "m_AmbientSkyboxAmount", "m_AmbientIntensity");
    FastPropertyName::Init(&s_LightTextureB0Name, "_LightTextureB0");
    FastPropertyName::Init(&s_HaloFalloffName, "_HaloFalloff");
    InitializeShadowPropertyNames();
    InitializeActiveLightList();
    CreateReflectionProbes();
}

void RenderSettings::PostInitializeClass()
{
    InitializeBuiltinTextures();
}

void RenderSettings::CleanupClass()
{
    CleanupActiveLightList();
    DestroyReflectionProbes();
}

// Sets fields and the effective probe only; fog vectors, keywords and textures wait for
// AwakeAfterLoad or an Apply call. The skybox material, the sun, the generated reflection and both
// stored probes are not touched here.
void RenderSettings::Reset()
{
    Super::Reset();
    m_Fog = false;
    m_FogMode = kDefaultFogMode;
    m_FogColor = ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f);
    m_LinearFogStart = kDefaultLinearFogStart;
    m_LinearFogEnd = kDefaultLinearFogEnd;
    m_FogDensity = kDefaultFogDensity;
    m_AmbientSkyColor = ColorRGBAf(0.212f, 0.227f, 0.259f, 1.0f);
    m_AmbientEquatorColor = ColorRGBAf(0.114f, 0.125f, 0.133f, 1.0f);
    m_AmbientGroundColor = ColorRGBAf(0.047f, 0.043f, 0.035f, 1.0f);
    m_AmbientIntensity = 1.0f;
    m_AmbientMode = kAmbientModeSkybox;
    m_HaloStrength = 0.5f;
    m_FlareStrength = 1.0f;
    m_FlareFadeSpeed = 3.0f;
    m_HaloTexture = PPtr<Texture2D>();
    // Only the table's instance ID: the texture itself is not loaded here.
    m_SpotCookie = PPtr<Texture2D>(GetBuiltinResourceManager().GetResourceInstanceID(kClassTexture2D, kDefaultSpotCookieName));
    m_DefaultReflectionMode = 0;
    m_DefaultReflectionResolution = 128;
    m_ReflectionBounces = 1;
    m_ReflectionIntensity = 1.0f;
    m_CustomReflection = PPtr<Cubemap>();
    // Has to come after the ambient mode, colours and intensity are set, because the probe is
    // computed from them.
    UpdateAmbientProbe();
}

void RenderSettings::CheckConsistency()
{
    Super::CheckConsistency();
    m_FogDensity = std::clamp(m_FogDensity, 0.0f, 1.0f);
    m_HaloStrength = std::clamp(m_HaloStrength, 0.0f, 1.0f);
    if (m_DefaultReflectionResolution < 2)
        m_DefaultReflectionResolution = 2;
    // Only a reversed pair is changed: start 50 with end 20 gives end 50.01, while 50 and 50 stay
    // equal and rely on the range test in ApplyFog.
    if (m_LinearFogEnd < m_LinearFogStart)
        m_LinearFogEnd = m_LinearFogStart + 0.01f;
    m_ReflectionBounces = std::clamp(m_ReflectionBounces, 1, 5);
    // Stored modes pick keywords and probe rules; a value that names no mode takes the default.
    if (m_FogMode < kFogModeNone || m_FogMode > kFogModeExp2)
        m_FogMode = kFogModeExp2;
    // Mode 2 lies inside the range and is kept; UpdateAmbientProbe then takes the three-colour
    // path for it.
    if (m_AmbientMode < kAmbientModeSkybox || m_AmbientMode > kAmbientModeCustom)
        m_AmbientMode = kAmbientModeSkybox;
}

void RenderSettings::AwakeAfterLoad(int awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    SetGlobalShaderTexture(s_LightTextureB0Name, GetAttenuationTexture());
    // Covers an empty reference as well as one that no longer resolves. If the built-in cookie
    // does not resolve either, the reference becomes 0 and GetDefaultSpotCookie returns null.
    if (m_SpotCookie.Resolve() == nullptr)
    {
        // Resolved directly rather than through GetResource: data without the built-in cookie is
        // no error, the spot lights then simply go without one.
        const int listed = GetBuiltinResourceManager().GetResourceInstanceID(kClassTexture2D, kDefaultSpotCookieName);
        const Texture2D* cookie = listed != 0 ? PPtr<Texture2D>(listed).Resolve() : nullptr;
        m_SpotCookie = PPtr<Texture2D>(cookie != nullptr ? cookie->GetInstanceID() : 0);
    }
    // Loading fills the fields without going through a setter, so the state derived from them is
    // rebuilt here.
    UpdateAmbientProbe();
    ApplyFog();
    ApplyHaloTexture();
    if ((awakeMode & 1) == 0)
        RefreshLights(0);
    if (ReflectionProbes* probes = GetReflectionProbes())
        probes->SetDefaultReflection(GetDefaultReflectionInstanceID(), m_ReflectionIntensity);
}

// Uses the squared exponential whatever m_FogMode holds. With density 0.01 and distance 100 the
// exponent is -1 and the result about 0.632.
float RenderSettings::CalcFogFactor(float distance) const
{
    if (!m_Fog)
        return 0.0f;
    return 1.0f - std::exp(-(m_FogDensity * m_FogDensity * distance * distance));
}

Texture2D* RenderSettings::GetDefaultSpotCookie() const
{
    return m_SpotCookie.Resolve();
}

// Stays in gamma space, unlike GetLegacyAmbientColor, so the two are not comparable in linear
// colour space. Nothing is clamped: an intensity above 1 can push components past 1.
ColorRGBAf RenderSettings::GetScaledAmbientSkyColor() const
{
    const float k = m_AmbientIntensity;
    return ColorRGBAf(m_AmbientSkyColor.r * k, m_AmbientSkyColor.g * k, m_AmbientSkyColor.b * k, m_AmbientSkyColor.a * k);
}

ColorRGBAf RenderSettings::GetLegacyAmbientColor() const
{
    // The conversion comes before the halving. Halving first would give a darker colour in linear
    // space, because the gamma curve is not proportional.
    ColorRGBAf color = ScaledAmbientColorInActiveSpace(m_AmbientSkyColor, m_AmbientIntensity);
    color.r *= 0.5f;
    color.g *= 0.5f;
    color.b *= 0.5f;
    color.a *= 0.5f;
    return color;
}

void RenderSettings::SetupAmbient() const
{
    ORLEN_ASSERT_MAIN_THREAD();
    GfxDevice* device = GetGfxDeviceUnchecked();
    // Nothing is remembered for later when there is no device, so the call has to be repeated once
    // one exists.
    if (device == nullptr)
        return;
    const RenderSettingsVectorIDs& ids = GetRenderSettingsVectorIDs();
    const ColorRGBAf legacy = GetLegacyAmbientColor();
    WriteBuiltinVector(*device, ids.ambient, Vector4f(legacy.r, legacy.g, legacy.b, legacy.a));
    // Both arrays run in parallel, entry i of one belonging to entry i of the other. All three
    // colours are written in every ambient mode, even where UpdateAmbientProbe uses the sky colour
    // alone.
    const ColorRGBAf* colors[3] = {&m_AmbientSkyColor, &m_AmbientEquatorColor, &m_AmbientGroundColor};
    const int targets[3] = {ids.ambientSky, ids.ambientEquator, ids.ambientGround};
    for (int i = 0; i < 3; ++i)
    {
        const ColorRGBAf c = ScaledAmbientColorInActiveSpace(*colors[i], m_AmbientIntensity);
        WriteBuiltinVector(*device, targets[i], Vector4f(c.r, c.g, c.b, c.a));
    }
}

void RenderSettings::SetFogEnabled(bool enabled)
{
    ORLEN_ASSERT_MAIN_THREAD();
    m_Fog = enabled;
    ApplyFog();
}

// Has to run again after a change to the ambient mode, colours, intensity, skybox reference,
// stored probes or colour space. The result comes either from a stored probe or from the three
// colours, never from a mix.
void RenderSettings::UpdateAmbientProbe()
{
    ORLEN_ASSERT_MAIN_THREAD();
    const bool linear = IsLinearSpace();
    if (m_AmbientMode == kAmbientModeCustom || (m_AmbientMode == kAmbientModeSkybox && m_SkyboxMaterial.GetInstanceID() != 0))
    {
        // A skybox reference counts even when it does not resolve: the probe was baked from it.
        m_EffectiveAmbientProbe.SetZero();
        // Each colour space has its own stored probe, so only the weight is converted and no
        // coefficient. Intensity 1 gives weight 1 in both spaces.
        const SphericalHarmonicsL2& stored = linear ? m_AmbientProbe : m_AmbientProbeInGamma;
        const float weight = linear ? GammaToLinearComponent(m_AmbientIntensity) : m_AmbientIntensity;
        m_EffectiveAmbientProbe.AddWeighted(stored, weight);
        return;
    }
    ColorRGBAf sky = ScaledAmbientColorInActiveSpace(m_AmbientSkyColor, m_AmbientIntensity);
    ColorRGBAf equator = ScaledAmbientColorInActiveSpace(m_AmbientEquatorColor, m_AmbientIntensity);
    ColorRGBAf ground = ScaledAmbientColorInActiveSpace(m_AmbientGroundColor, m_AmbientIntensity);
    // Skybox mode gets this far only without a skybox reference. Equal colours make both
    // differences below zero, so the probe is the same in all directions.
    if (m_AmbientMode == kAmbientModeSkybox || m_AmbientMode == kAmbientModeFlat)
    {
        equator = sky;
        ground = sky;
    }
    m_EffectiveAmbientProbe.SetZero();
    m_EffectiveAmbientProbe.AddAmbient(equator);
    // The equator colour is the base for all directions, and each pole adds only its difference
    // from it, which may be negative. With the default colours, intensity 1 and gamma space, the
    // red base is 0.114, the light from above carries 0.212 - 0.114 = 0.098 and the one from below
    // 0.047 - 0.114 = -0.067.
    m_EffectiveAmbientProbe.AddDirectionalLight(Vector3f(0.0f, 1.0f, 0.0f),
                                                ColorRGBAf(sky.r - equator.r, sky.g - equator.g, sky.b - equator.b, sky.a - equator.a));
    m_EffectiveAmbientProbe.AddDirectionalLight(Vector3f(0.0f, -1.0f, 0.0f),
                                                ColorRGBAf(ground.r - equator.r, ground.g - equator.g, ground.b - equator.b,
                                                           ground.a - equator.a));
}

void RenderSettings::ApplyFog() const
{
    ORLEN_ASSERT_MAIN_THREAD();
    // The stored mode survives while fog is off, so switching fog on again brings the same mode
    // back.
    const int effectiveMode = m_Fog ? m_FogMode : kFogModeNone;
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (device != nullptr)
    {
        const RenderSettingsVectorIDs& ids = GetRenderSettingsVectorIDs();
        if (m_Fog)
        {
            WriteBuiltinVector(*device, ids.fogStart, Splat(m_LinearFogStart));
            WriteBuiltinVector(*device, ids.fogEnd, Splat(m_LinearFogEnd));
            WriteBuiltinVector(*device, ids.fogDensity, Splat(m_FogDensity));
            Vector4f params(m_FogDensity * kFogExp2Factor, m_FogDensity * kFogExpFactor, 0.0f, 0.0f);
            if (effectiveMode == kFogModeLinear)
            {
                // Distance * z + w then equals (end - distance) / (end - start). Start 0 and end
                // 300 give z = -1/300 and w = 1, which is 0.5 at distance 150. A range of nearly
                // zero sets both terms to 0 instead of dividing by it.
                const float range = m_LinearFogEnd - m_LinearFogStart;
                const float inverseRange = std::fabs(range) > kLinearFogMinimumRange ? 1.0f / range : 0.0f;
                params.z = -inverseRange;
                params.w = m_LinearFogEnd * inverseRange;
            }
            WriteBuiltinVector(*device, ids.fogParams, params);
        }
        else
        {
            WriteBuiltinVector(*device, ids.fogStart, Splat(kFogOffStart));
            WriteBuiltinVector(*device, ids.fogEnd, Splat(kFogOffEnd));
            WriteBuiltinVector(*device, ids.fogDensity, Splat(0.0f));
            WriteBuiltinVector(*device, ids.fogParams, Splat(0.0f));
        }
        Vector4f color(m_FogColor.r, m_FogColor.g, m_FogColor.b, m_FogColor.a);
        if (IsLinearSpace())
        {
            color.x = GammaToLinearComponent(color.x);
            color.y = GammaToLinearComponent(color.y);
            color.z = GammaToLinearComponent(color.z);
        }
        WriteBuiltinVector(*device, ids.fogColor, color);
    }

    constexpr int kFogKeywords[3] = {ShaderKeyword::kFogLinear, ShaderKeyword::kFogExp, ShaderKeyword::kFogExp2};
    // Keywords belong to the global shader state and not to the device, so they are set even when
    // there is no device.
    ShaderKeywordSet& keywords = Pipeform::GetGlobalShaderState().keywords;
    // Clearing all three first leaves at most one enabled. Mode 3 then picks index 2, kFogExp2,
    // while mode 0 enables none.
    for (int keyword : kFogKeywords)
        keywords.Disable(keyword);
    if (effectiveMode >= kFogModeLinear && effectiveMode <= kFogModeExp2)
        keywords.Enable(kFogKeywords[effectiveMode - kFogModeLinear]);
}

void RenderSettings::ApplyHaloTexture() const
{
    Texture* halo = m_HaloTexture.Resolve();
    // The fallback is needed because binding null would leave the previously bound halo texture in
    // place.
    if (halo == nullptr)
        halo = GetHaloTexture();
    SetGlobalShaderTexture(s_HaloFalloffName, halo);
}

// A sun that resolves is returned without a check of its light type. The fallback is searched anew
// on each call, so the answer can change as lights come and go.
Light* RenderSettings::GetSun() const
{
    if (Light* sun = m_Sun.Resolve())
        return sun;
    return FindMainDirectionalLight(false);
}

// Any value of which other than 0, 1 or 2 walks the lights without updating them.
void RenderSettings::RefreshLights(int which)
{
    ORLEN_ASSERT_MAIN_THREAD();
    dynamic_array<Object*> lights(kMemTempAlloc);
    CollectLiveObjectsOfClass(Light::kClassID, lights, false);
    for (Object* object : lights)
    {
        Light* light = dynamic_cast<Light*>(object);
        if (light == nullptr)
            continue;
        if (which == 0)
        {
            light->UpdateLightTextureAndKeyword();
            light->UpdateHalo();
            light->UpdateFlare();
        }
        else if (which == 1)
        {
            light->UpdateHalo();
        }
        else if (which == 2)
        {
            light->UpdateFlare();
        }
    }
}

// Any mode other than 0 selects the custom cube. The reference is not resolved, so a non-zero ID
// does not prove that the cube is loaded.
int RenderSettings::GetDefaultReflectionInstanceID() const
{
    return m_DefaultReflectionMode == 0 ? m_GeneratedSkyboxReflection.GetInstanceID() : m_CustomReflection.GetInstanceID();
}

RenderSettings* GetRenderSettings()
{
    GameManager* manager = GetManagerFromSlot(kRenderSettingsSlot);
    // A process that does not register this library keeps the stand-in in the slot.
    return dynamic_cast<RenderSettings*>(manager);
}

void RegisterClassCallbacks_RenderSettings()
{
    RegisterClassCallbacks(RenderSettings::kClassID, &RegisterObjectClass<RenderSettings>, &RenderSettings::InitializeClass,
                           &RenderSettings::PostInitializeClass, &RenderSettings::CleanupClass);
}
