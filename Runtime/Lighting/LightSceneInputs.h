#pragma once
#include <cstdint>

// What a light takes of the scene's render settings: the default spot cookie, the halo strength
// and the flare strength and fade speed. The render settings install the query when they exist;
// without one a light sees these defaults (no cookie, halo 0.5, flare 1 fading at 3 per second).
struct LightSceneInputs
{
    int32_t spotCookieTextureID = 0;
    float haloStrength = 0.5f;
    float flareStrength = 1.0f;
    float flareFadeSpeed = 3.0f;
};

using LightSceneInputsQuery = void (*)(LightSceneInputs& inputs);
void SetLightSceneInputsQuery(LightSceneInputsQuery query);
LightSceneInputsQuery GetLightSceneInputsQuery();
LightSceneInputs GetLightSceneInputs();
