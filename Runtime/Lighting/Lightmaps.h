#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Color/SphericalHarmonicsL2.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Runtime/Core/Foundation/Math/Vector4.h"

class Texture;

// Baked lighting as the render loops and the render settings ask for it: the lightmaps and light
// probes of the current lightmap settings. Main thread.

inline constexpr uint16_t kLightmapIndexNone = 0xFFFF;
inline constexpr uint16_t kLightmapIndexNoneOtherwise = 0xFFFE;
inline bool IsLightmapIndexNone(uint16_t index) { return index >= kLightmapIndexNoneOtherwise; }

// The number of baked lightmaps of the loaded scenes.
int GetLightmapCount();
// The texture's device ID, or the built-in black texture's for null.
uint32_t GetTextureIDOrBlack(const Texture* texture);
// "orlen_Lightmap_HDR": the first lightmap's decode values; without one those of format 0
// without sRGB, (1, 0.01, 0, 0).
Vector4f GetLightmapDecodeValues();
// "orlen_DynamicLightmap_HDR": (5, 1, 0, 0) unless the colour space is gamma, then (5, 0.45454547, 0, 0).
Vector4f GetDynamicLightmapDecodeValues();

// Whether the scene's light probes have cells and positions.
bool HasLightProbeTetrahedra();
bool HasLightProbePositions();
// The probes' light at a position, walking from the cached cell (updated); one probe's light.
// Without probes the light is zero and the cached cell becomes -1 (none).
void InterpolateLightProbes(const Vector3f& position, int32_t& cachedCellIndex, SphericalHarmonicsL2& out);
void GetLightProbe(int32_t probeIndex, SphericalHarmonicsL2& out);
