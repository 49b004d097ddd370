#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Math/Vector2.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Runtime/Core/Foundation/Math/Vector4.h"

class ParticleSystemRenderer;

// The constants of one particle pass that every vertex writer reads, computed once per pass.
struct ParticleRenderParams
{
    Matrix4x4f viewMatrix;        // V: world to camera
    Matrix4x4f simulationToWorld; // L: identity, or the system's local-to-world without scale
    Matrix4x4f simulationToView;  // V × L
    Matrix4x4f viewToWorld;       // C: the affine inverse of V
    Vector3f cameraVelocityInView;
    const ParticleSystemRenderer* settings = nullptr;
    const uint16_t* meshIndexLists[4] = {};
    uint32_t meshIndexCounts[4] = {};
    int meshCount = 0;
    int tilesX = 1;
    int tilesY = 1;
    float maxSizeSlope = 0.0f;
    float maxSizeConstant = -1.0f; // a negative limit never applies
    float tileCount = 1.0f;
    float invTilesX = 1.0f;
    float invTilesY = 1.0f;
    Vector3f axisA;
    Vector3f axisB;
    bool hasSheet = false;
    float cornerNormalWeight = 0.0f;
    Vector3f baseNormal;
};

// One corner of a particle quad: the layout of channel mask 0x8F (vertex, normal, colour, first
// texture coordinate, tangent). The tangent carries the same corner in the next sheet frame and
// the blend towards it.
struct ParticleQuadVertex
{
    Vector3f position;
    Vector3f normal;
    ColorRGBA32 color;
    Vector2f uv;
    Vector4f tangent;
};
static_assert(sizeof(ParticleQuadVertex) == 52, "the quad vertex layout is 52 bytes");

inline constexpr uint32_t kParticleQuadChannels = 0x8F;
inline constexpr uint32_t kParticleQuadStride = 52;
// The most quads in one buffer chunk, and the most particles in one batch of renderers.
inline constexpr uint64_t kMaxParticleQuadsPerChunk = 5333;
