#pragma once
#include <cstddef>
#include <cstdint>

class BaseRenderer;
class GfxDevice;

// "orlen_LightmapMatrix" of the vertex-lit loop: the identity with the renderer's baked scale in
// elements 0 and 5 and its offset in 12 and 13, or the plain identity when forced or unlit.
void SetLightmapMatrix(const BaseRenderer& renderer, GfxDevice& device, bool forceIdentity);

// The light pre-pass loop's stencil table: [0] the mask, [1 ... 32] the stencil bit (0 ... 3) of
// layer 0 ... 31 or -1, [33] the number of layers in the mask. The first four layers of the mask
// get bits 3, 2, 1 and 0; later ones none.
inline constexpr int kLightLayerTableSize = 34;
void BuildLightLayerTable(int32_t table[kLightLayerTableSize], uint32_t layerMask);

// The layers that at least one light does not light: NOT of the AND of the lights' culling masks,
// lights whose mask is 0 left out; 0 without lights.
uint32_t GetLayersExcludedByLights(const uint32_t* cullingMasks, size_t count);
// The same over the active lights; 0 while there are none.
uint32_t GetLayersExcludedByLights();
