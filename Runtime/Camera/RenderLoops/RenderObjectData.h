#pragma once
#include <cstdint>
#include <cstring>

class Shader;
struct VisibleNode;
namespace Orlen
{
class Material;
}

// One drawn material slot of a visible renderer: the sort keys the loops need, so they sort without
// touching materials or renderers.
struct RenderObjectData
{
    static constexpr uint16_t kSubShaderNotChosen = 0x7FFF;
    static constexpr uint16_t kSubShaderIndexMask = 0x7FFF;
    static constexpr uint16_t kMirroredBit = 0x8000;

    Orlen::Material* material = nullptr;
    int16_t queue = 0;
    uint16_t subsetIndex = 0;
    // Low 15 bits the sub-shader (0x7FFF: the loop chooses), bit 15 the transform is mirrored.
    uint16_t subShaderIndex = kSubShaderNotChosen;
    uint16_t materialIndex = 0;
    // Static lightmap index low, dynamic high.
    uint32_t lightmapIndex = 0xFFFFFFFFu;
    int32_t staticBatchIndex = 0;
    float distance = 0.0f;
    float distanceAlongView = 0.0f;
    VisibleNode* visibleNode = nullptr;
    Shader* shader = nullptr;
    uint16_t secondarySortIndex = 0;
    uint32_t sortingKey = 0;

    bool IsMirrored() const { return (subShaderIndex & kMirroredBit) != 0; }
    int GetSubShader() const { return subShaderIndex & kSubShaderIndexMask; }
};

// The distance bucket of the opaque orders: the top byte of the distance's bit pattern.
inline uint32_t GetDistanceBucket(float distance)
{
    uint32_t bits;
    std::memcpy(&bits, &distance, sizeof(bits));
    return bits >> 24;
}

// Render queues: up to 2500 opaque, above transparent.
inline constexpr int kLastOpaqueQueue = 2500;
inline constexpr int kOpaqueQueueStart = 0;
inline constexpr int kOpaqueQueueEnd = 2501;
inline constexpr int kTransparentQueueStart = 2501;
inline constexpr int kTransparentQueueEnd = 5000;
