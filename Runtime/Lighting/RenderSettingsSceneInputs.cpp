/*
 * Answers the lighting code's questions about the scene by asking the render settings and lightmap
 * settings managers anew on each call. The one object behind it has no fields; only the lightmap
 * lists are kept between calls, one set per thread, and they are refilled each time. A missing
 * manager leaves the affected answers at their defaults or null.
 */
#include "Runtime/Lighting/RenderSettingsSceneInputs.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightProbeUsage.h"
#include "Runtime/Lighting/LightingSceneInputs.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Lighting/Lightmaps.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Shaders/Materials/Material.h"

namespace
{
class RenderSettingsSceneInputs final : public ILightingSceneInputs
{
public:
    LightSceneInputs GetLightInputs() override
    {
        LightSceneInputs inputs;
        const RenderSettings* settings = GetRenderSettings();
        if (settings == nullptr)
            return inputs;
        const Texture2D* cookie = settings->GetDefaultSpotCookie();
        // An ID of 0 stands for no cookie, so the reader needs no texture pointer.
        inputs.spotCookieTextureID = cookie != nullptr ? cookie->GetInstanceID() : 0;
        inputs.haloStrength = settings->m_HaloStrength;
        inputs.flareStrength = settings->m_FlareStrength;
        inputs.flareFadeSpeed = settings->m_FlareFadeSpeed;
        return inputs;
    }

    Orlen::Material* GetSkyboxMaterial() override
    {
        const RenderSettings* settings = GetRenderSettings();
        return settings != nullptr ? settings->m_SkyboxMaterial.Resolve() : nullptr;
    }

    // Returns only the sun chosen in the settings. Unlike RenderSettings::GetSun it does not fall
    // back to the main directional light.
    Light* GetSun() override
    {
        const RenderSettings* settings = GetRenderSettings();
        return settings != nullptr ? settings->m_Sun.Resolve() : nullptr;
    }

    // The lightmap settings' lightmaps (the indirect half as the directional texture) and mode:
    // mode 1 is combined directional, 2 separate directional, anything else non-directional. One
    // per thread, as the light-block jobs read it.
    const LightmapInputSource* GetLightmapSource() override
    {
        static thread_local LightmapInputSource source;
        static thread_local dynamic_array<LightmapTextures> lightmaps(kMemTempAlloc);
        static thread_local dynamic_array<LightmapTextures> dynamicLightmaps(kMemTempAlloc);
        // The three objects outlive the call, so the previous results have to be cleared first. A
        // pointer returned earlier on the same thread therefore sees the new contents.
        source = LightmapInputSource();
        lightmaps.clear();
        dynamicLightmaps.clear();
        if (const LightmapSettings* settings = GetLightmapSettings())
        {
            const dynamic_array<TextureInfo>& textures = settings->GetLightmapTextureInfos();
            // The infos come in pairs, lightmap then directional texture. Testing i + 1 skips an
            // incomplete last pair, so 5 infos give 2 entries, and an empty array gives none
            // without size() - 1 wrapping around. The entries point into the settings' array and
            // are valid only while it is unchanged.
            for (size_t i = 0; i + 1 < textures.size(); i += 2)
            {
                LightmapTextures entry;
                entry.lightmap = &textures[i];
                entry.directionality = &textures[i + 1];
                lightmaps.push_back(entry);
            }
            const dynamic_array<TextureInfo>& realtime = settings->GetDynamicLightmapTextureInfos();
            // Realtime infos come in threes with the normal in the middle: lightmap, normal,
            // directionality.
            for (size_t i = 0; i + 2 < realtime.size(); i += 3)
            {
                LightmapTextures entry;
                entry.lightmap = &realtime[i];
                entry.directionality = &realtime[i + 2];
                entry.normal = &realtime[i + 1];
                dynamicLightmaps.push_back(entry);
            }
            source.lightmapsMode = settings->m_LightmapsMode;
            source.directionalMode = settings->m_LightmapsMode == 1 || settings->m_LightmapsMode == 2 ? settings->m_LightmapsMode : 0;
        }
        // The pointers are taken only after the last push_back, since growing an array can move
        // its storage.
        source.lightmaps = lightmaps.data();
        source.lightmapCount = int(lightmaps.size());
        source.dynamicLightmaps = dynamicLightmaps.data();
        source.dynamicLightmapCount = int(dynamicLightmaps.size());
        source.lightmapDecodeValues = GetLightmapDecodeValues();
        source.dynamicLightmapDecodeValues = GetDynamicLightmapDecodeValues();
        return &source;
    }

    void GetLightmapDataFlags(bool& hasLightmapDataA, bool& hasLightmapDataB) override
    {
        hasLightmapDataA = GetLightmapCount() > 0;
        hasLightmapDataB = false;
    }

    // The renderer's cached cell starts the walk and keeps where it ended (the forward loop builds
    // its light blocks on the main thread).
    bool GetRendererProbeSH(const BaseRenderer& renderer, const Vector3f& position, SphericalHarmonicsL2& out) override
    {
        int32_t cachedCell = renderer.GetLightProbeIndex();
        // The leading :: is required, because the plain name would find this method instead of the
        // free function. The cell is stored back whether or not the probe lookup answered.
        const bool answered = ::GetRendererProbeSH(renderer, position, cachedCell, out);
        const_cast<BaseRenderer&>(renderer).SetLightProbeIndex(cachedCell);
        return answered;
    }

    ProbeLightingInputs GetProbeLightingInputs() override
    {
        ProbeLightingInputs inputs;
        if (const LightmapSettings* lightmaps = GetLightmapSettings())
        {
            inputs.hasProbeTetrahedra = lightmaps->HasLightProbeTetrahedra();
            inputs.hasProbePositions = lightmaps->HasLightProbePositions();
        }
        // This is the probe as UpdateAmbientProbe last left it, so ambient fields changed since
        // then do not show yet.
        if (const RenderSettings* settings = GetRenderSettings())
            inputs.ambient = settings->m_EffectiveAmbientProbe;
        return inputs;
    }
};
} // namespace

ILightingSceneInputs& GetRenderSettingsSceneInputs()
{
    // Built on the first call and owned here; callers must not delete it.
    static RenderSettingsSceneInputs inputs;
    return inputs;
}
