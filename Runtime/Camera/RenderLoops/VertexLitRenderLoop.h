#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Camera/RenderLoops/RenderObjectData.h"

struct RenderLoop;
struct VisibleLight;
namespace Pipeform
{
class Pass;
}

// The rendering path 0 loop: every object drawn with the passes of its shader's vertex-lit
// sub-shader, lit per vertex by the lights the cull gave it, with lightmaps where it has them.

// Light modes of the vertex-lit passes.
enum VertexLitLightMode : int
{
    kVertexLitAlways = 0,
    kVertexLitVertex = 1,
    kVertexLitVertexLM = 2,
    kVertexLitVertexLMRGBM = 3,
};

// One accepted pass of one object.
struct VertexLitPassEntry
{
    static constexpr uint32_t kFirstPassBit = 1u << 16;
    static constexpr uint32_t kMultiplePassesBit = 1u << 17;

    const Pipeform::Pass* pass = nullptr;
    uint32_t objectIndex = 0;
    uint32_t flags = 0; // bits 0-7 the pass index

    int GetPassIndex() const { return int(flags & 0xFF); }
    bool IsFirstPass() const { return (flags & kFirstPassBit) != 0; }
};

bool VertexLitPassAllowed(uint32_t qualityOptions, uint32_t requiredOptions, int lightMode, bool lightmapped, bool rgbmLightmaps);
// Sort orders of the opaque and the transparent call; flag: distance buckets decide early.
bool CompareVertexLitOpaque(const RenderObjectData* objects, bool flag, const VertexLitPassEntry& a, const VertexLitPassEntry& b);
bool CompareVertexLitTransparent(const RenderObjectData* objects, bool flag, const VertexLitPassEntry& a, const VertexLitPassEntry& b);

// The object's accepted passes, appended in pass order (none when its shader has no vertex-lit
// sub-shader); the object's sub-shader is chosen on first use.
void AppendVertexLitPasses(RenderObjectData& object, uint32_t objectIndex, uint32_t qualityOptions, bool rgbmLightmaps,
                           dynamic_array<VertexLitPassEntry>& entries);

void RenderVertexLitLoop(RenderLoop& loop, dynamic_array<RenderObjectData>& objects, bool opaque, const dynamic_array<VisibleLight>& lights,
                         bool clearFirst);
