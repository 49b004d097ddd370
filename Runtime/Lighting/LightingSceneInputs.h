#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Color/SphericalHarmonicsL2.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Runtime/Core/Foundation/Math/Vector4.h"

class BaseRenderer;
class Light;
struct TextureInfo;
namespace Orlen { class Material; }

// What a light takes of the scene's render settings: the default spot cookie, the halo strength
// and the flare strength and fade speed. Without render settings a light sees these defaults (no
// cookie, halo 0.5, flare 1 fading at 3 per second).
struct LightSceneInputs
{
    int32_t spotCookieTextureID = 0;
    float haloStrength = 0.5f;
    float flareStrength = 1.0f;
    float flareFadeSpeed = 3.0f;
};

// One lightmap entry: its textures (null when absent).
struct LightmapTextures
{
    const TextureInfo* lightmap = nullptr;
    const TextureInfo* directionality = nullptr;
    const TextureInfo* normal = nullptr;
};

// What the lightmap set-up reads of the scene's lightmap settings.
struct LightmapInputSource
{
    int lightmapsMode = 0;     // 2 turns the directional keywords off
    int directionalMode = 0;   // 0 off, 1 combined, 2 separate
    const LightmapTextures* lightmaps = nullptr;
    int lightmapCount = 0;
    LightmapTextures defaultLightmap;
    const LightmapTextures* dynamicLightmaps = nullptr;
    int dynamicLightmapCount = 0;
    LightmapTextures defaultDynamicLightmap;
    Vector4f lightmapDecodeValues{1.0f, 0.01f, 0.0f, 0.0f};
    Vector4f dynamicLightmapDecodeValues{5.0f, 1.0f, 0.0f, 0.0f};
};

// What lights, the per-object light blocks and the render loops read of the scene's lighting
// set-up. The player's composition installs the render settings' answer
// (RenderSettingsSceneInputs.h); while none is installed every reader takes the answers of
// LightingSceneDefaults. Read on the main thread and by the light-block jobs.
// What the forward light blocks take of the scene: whether its light probes have cells and
// positions, and the render settings' ambient probe for renderers that use none.
struct ProbeLightingInputs
{
    bool hasProbeTetrahedra = false;
    bool hasProbePositions = false;
    SphericalHarmonicsL2 ambient; // zero without render settings
};

class ILightingSceneInputs
{
public:
    virtual ~ILightingSceneInputs() = default;
    virtual LightSceneInputs GetLightInputs() = 0;
    // The scene's skybox material; null when none.
    virtual Orlen::Material* GetSkyboxMaterial() = 0;
    // The scene's sun; null when none, and the skybox then takes the brightest directional light.
    virtual Light* GetSun() = 0;
    // The scene's lightmaps; null answers an empty source: no lightmaps, both modes 0.
    virtual const LightmapInputSource* GetLightmapSource() = 0;
    virtual void GetLightmapDataFlags(bool& hasLightmapDataA, bool& hasLightmapDataB) = 0;
    // A renderer's probe lighting at a position; false (out untouched) when the scene has none.
    virtual bool GetRendererProbeSH(const BaseRenderer& renderer, const Vector3f& position, SphericalHarmonicsL2& out) = 0;
    virtual ProbeLightingInputs GetProbeLightingInputs() = 0;
};
ILightingSceneInputs* GetILightingSceneInputs();
void SetILightingSceneInputs(ILightingSceneInputs* inputs);

// A scene without render settings, lightmaps or probes. Tests derive from it to change one answer.
class LightingSceneDefaults : public ILightingSceneInputs
{
public:
    LightSceneInputs GetLightInputs() override { return {}; }
    Orlen::Material* GetSkyboxMaterial() override { return nullptr; }
    Light* GetSun() override { return nullptr; }
    const LightmapInputSource* GetLightmapSource() override { return nullptr; }
    void GetLightmapDataFlags(bool& hasLightmapDataA, bool& hasLightmapDataB) override
    {
        hasLightmapDataA = false;
        hasLightmapDataB = false;
    }
    bool GetRendererProbeSH(const BaseRenderer&, const Vector3f&, SphericalHarmonicsL2&) override { return false; }
    ProbeLightingInputs GetProbeLightingInputs() override { return {}; }
};

// The installed inputs, else the defaults.
ILightingSceneInputs& GetLightingSceneInputs();
// The installed lightmap source, else an empty one.
const LightmapInputSource& GetLightmapInputSource();
