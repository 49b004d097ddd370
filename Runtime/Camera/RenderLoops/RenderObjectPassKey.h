#pragma once
#include <cstdint>

class Shader;
class ShaderPropertyBlock;
namespace Orlen { class Material; }

// What decides whether the next object of a render loop can be drawn with the device state of
// the previous one. A loop starts from a key that differs from every real one.
struct RenderObjectPassKey
{
    Orlen::Material* material = nullptr;
    Shader* shader = nullptr;
    uint32_t propertyBlockID = 0xFFFFFFFFu;    // identity of the renderer's own property block, 0 for none
    uint32_t subShaderAndMirror = 0xFFFFFFFFu; // bits 0-14 sub-shader (0x7FFF not chosen), bit 15 mirrored
    uint32_t lightmapIndex = 0xFFFFFFFFu;      // low 16 bits baked index, high 16 realtime (0xFFFE, 0xFFFF none)
    float lodFade = -1.0f;

    // True when the device state must change between a and b. Fades compare in steps of 1/16 and
    // by their sign (zero being a sign of its own); two negative fades compare within 1e-6.
    static bool Differs(const RenderObjectPassKey& a, const RenderObjectPassKey& b);
};

// Two LOD fades need different draw state: their signs differ (zero being one of its own), two
// negative ones lie more than 1e-6 apart, other ones fall in different steps of 1/16.
bool LODFadesDiffer(float a, float b);

inline constexpr uint32_t kRenderObjectSubShaderMask = 0x7FFFu;
inline constexpr uint32_t kRenderObjectMirroredBit = 0x8000u;

// The fields of one render-loop entry that the key is built from.
struct RenderObjectPassKeySource
{
    Orlen::Material* material = nullptr;
    Shader* shader = nullptr;
    uint32_t propertyBlockID = 0;
    uint32_t subShaderIndex = kRenderObjectSubShaderMask; // with the mirrored bit
    uint32_t lightmapIndex = 0xFFFFFFFFu;
    float lodFade = 0.0f;
};
void MakeRenderObjectPassKey(RenderObjectPassKey& key, const RenderObjectPassKeySource& entry);
struct RenderObjectData;
// The key of a render-loop entry: its material, shader, sub-shader and lightmaps with its node's
// property block and LOD fade.
RenderObjectPassKey MakeRenderObjectPassKey(const RenderObjectData& object);

// A renderer's own property block by what it holds (its hash, which every writer of a block
// recomputes): renderers whose blocks hold the same values share draw state and may batch, as
// sprites of one texture do. 0 for none.
uint32_t PropertyBlockIdentity(const ShaderPropertyBlock* block);
