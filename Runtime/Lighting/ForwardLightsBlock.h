#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Color/SphericalHarmonicsL2.h"

struct VisibleLight;

// The lights of one object for the forward and vertex-lit loops. Variable length: the block is
// followed in its byte buffer by pixelLightCount + vertexLightCount VisibleLight pointers, the
// pixel lights first.
struct ForwardLightsBlock
{
    SphericalHarmonicsL2 sh;                 // ambient or probe lighting plus the lights folded in
    const VisibleLight* mainLight = nullptr;  // the main directional light of the base pass
    int32_t pixelLightCount = 0;
    int32_t vertexLightCount = 0;             // at most 4 forward, at most 8 vertex-lit
    float lastPixelLightFade = 1.0f;          // 1 = no fade
    float lastVertexLightFade = 1.0f;

    const VisibleLight* const* GetLights() const { return reinterpret_cast<const VisibleLight* const*>(this + 1); }
    const VisibleLight* const* GetPixelLights() const { return GetLights(); }
    const VisibleLight* const* GetVertexLights() const { return GetLights() + pixelLightCount; }
    int GetTotalLightCount() const { return pixelLightCount + vertexLightCount; }
    // Bytes of the block with its pointers.
    size_t GetByteSize() const { return sizeof(ForwardLightsBlock) + sizeof(void*) * GetTotalLightCount(); }
};
static_assert(sizeof(ForwardLightsBlock) % alignof(const VisibleLight*) == 0, "the pointers follow the block aligned");

// One light of an object's importance-sorted list (the forward-lights jobs build these).
struct ForwardLightEntry
{
    int32_t index = 0;         // into the camera's VisibleLight array
    float importance = 0.0f;   // decreasing along the list
};

// Bits of ForwardLightsObjectSettings::flags, filled by the forward loop.
enum ForwardLightsObjectFlags : uint32_t
{
    kForwardObjectLightmapped = 1u << 0,
    kForwardObjectVertexLit = 1u << 1,
    kForwardObjectNoAdditivePass = 1u << 2,
    kForwardObjectHasProbeTetrahedra = 1u << 3,
    kForwardObjectHasProbePositions = 1u << 4,
};

struct ForwardLightsObjectSettings
{
    uint32_t flags = 0;
    int32_t pixelLightLimit = 0;        // the quality level's pixelLightCount
    SphericalHarmonicsL2 ambientSH;    // from the render settings
};
