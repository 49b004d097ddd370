#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"
#include "Runtime/Core/Foundation/Color/SphericalHarmonicsL2.h"
#include "Runtime/Core/ObjectModel/BaseClasses/GameManager.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"

namespace Orlen
{
class Material;
}
class Cubemap;
class Light;
class Texture2D;

// Where the ambient light comes from (m_AmbientMode). 2 names no mode and is treated like the
// three-colour gradient.
enum AmbientMode : int32_t
{
    kAmbientModeSkybox = 0,
    kAmbientModeTrilight = 1,
    kAmbientModeUnused = 2,
    kAmbientModeFlat = 3,
    kAmbientModeCustom = 4,
};

// m_FogMode; 0 is the effective mode while fog is off.
enum FogMode : int32_t
{
    kFogModeNone = 0,
    kFogModeLinear = 1,
    kFogModeExp = 2,
    kFogModeExp2 = 3,
};

// The per-scene manager of fog, ambient light, the skybox, halo and flare strengths, the default
// spot cookie, the default reflection and the sun. While awake it pushes its fog, ambient and
// texture settings into the global shader state and the device's built-in vectors, which every
// camera render reads. Manager slot 22; main thread only.
// Fog as new settings have it.
inline constexpr int32_t kDefaultFogMode = kFogModeExp2;
inline constexpr float kDefaultLinearFogStart = 0.0f;
inline constexpr float kDefaultLinearFogEnd = 300.0f;
inline constexpr float kDefaultFogDensity = 0.01f;

class RenderSettings : public LevelGameManager
{
    ORLEN_DECLARE_OBJECT_CLASS(RenderSettings, LevelGameManager, false)
public:
    static constexpr int16_t kStoredVersion = 6;

    RenderSettings(MemoryLabel label, ObjectCreationMode mode);
    ~RenderSettings() override;

    // Field renames, the active-light list and the reflection-probe manager.
    static void InitializeClass();
    // The built-in textures.
    static void PostInitializeClass();
    // Destroys what InitializeClass created.
    static void CleanupClass();

    void Reset() override;
    // Clamps density and halo strength to [0, 1], the reflection resolution to at least 2, the
    // bounces to [1, 5], keeps the linear fog end beyond its start, and brings fog and ambient
    // modes that name nothing back to their defaults (they index keyword tables later).
    void CheckConsistency() override;
    // Bit 0 of the mode set: just read from a file, the lights are left alone.
    void AwakeAfterLoad(int awakeMode) override;

    // Version 6, 26 fields; the upgrade steps of older versions run inside the matching read.
    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    // 0 with fog off, else 1 - exp(-(density² × distance²)).
    float CalcFogFactor(float distance) const;
    // m_SpotCookie resolved, null when it does not resolve.
    Texture2D* GetDefaultSpotCookie() const;
    ColorRGBAf GetScaledAmbientSkyColor() const;
    // The halved, intensity-scaled sky colour (made linear in linear colour space).
    ColorRGBAf GetLegacyAmbientColor() const;
    // "glstate_lightmodel_ambient", "orlen_AmbientSky", "orlen_AmbientEquator" and
    // "orlen_AmbientGround" of the current device; the render loops call it before they draw.
    void SetupAmbient() const;
    // m_Sun resolved, else the main directional light (which may be null).
    Light* GetSun() const;
    void SetFogEnabled(bool enabled);

    void UpdateAmbientProbe();
    void ApplyFog() const;
    void ApplyHaloTexture() const;
    // 0: every live light's texture and keyword, halo and flare; 1: halos only; 2: flares only.
    static void RefreshLights(int which);

    // The instance ID of the cube the reflection-probe manager uses as default reflection.
    int GetDefaultReflectionInstanceID() const;

    // Fields other parts of the engine read and the scripting API writes.
    ColorRGBAf m_AmbientSkyColor;
    ColorRGBAf m_AmbientEquatorColor;
    ColorRGBAf m_AmbientGroundColor;
    SphericalHarmonicsL2 m_AmbientProbe;
    SphericalHarmonicsL2 m_AmbientProbeInGamma;
    float m_AmbientIntensity = 1.0f;
    int32_t m_AmbientMode = kAmbientModeSkybox;
    // Not stored: the probe the renderers use, rebuilt by UpdateAmbientProbe.
    SphericalHarmonicsL2 m_EffectiveAmbientProbe;
    float m_HaloStrength = 0.5f;
    float m_FlareStrength = 1.0f;
    float m_FlareFadeSpeed = 3.0f;
    bool m_Fog = false;
    int32_t m_FogMode = kDefaultFogMode;
    ColorRGBAf m_FogColor; // gamma space
    float m_LinearFogStart = kDefaultLinearFogStart;
    float m_LinearFogEnd = kDefaultLinearFogEnd;
    float m_FogDensity = kDefaultFogDensity;
    PPtr<Texture2D> m_SpotCookie;
    PPtr<Texture2D> m_HaloTexture;
    PPtr<Orlen::Material> m_SkyboxMaterial;
    float m_ReflectionIntensity = 1.0f;
    int32_t m_DefaultReflectionMode = 0;
    int32_t m_DefaultReflectionResolution = 128;
    int32_t m_ReflectionBounces = 1;
    PPtr<Cubemap> m_CustomReflection;
    PPtr<Cubemap> m_GeneratedSkyboxReflection;
    PPtr<Light> m_Sun;
};

// The manager in slot 22, or null.
RenderSettings* GetRenderSettings();

void RegisterClassCallbacks_RenderSettings();
