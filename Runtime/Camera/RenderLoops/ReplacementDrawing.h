#pragma once
#include <cstdint>
#include <string>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"

class Shader;
struct RenderObjectData;
struct VisibleNode;
namespace Orlen
{
class Material;
}
namespace Pipeform
{
struct GlobalShaderState;
}

// The objects of a camera drawn a second time with other shaders: each material's shadow-caster
// pass (depth), or every pass of a replacement shader's sub-shader chosen by a shader tag. The
// camera is the registry's current camera; main thread, inside one camera render.

// One draw of a material slot.
struct ReplacementDrawItem
{
    // Bits 27-31 the sub-shader, 19-26 the static-batch ID, 9-18 the top ten bits of the distance's
    // float representation, 4-8 bits 1-5 of the material's instance ID.
    uint32_t sortKey = 0;
    int32_t subShaderIndex = 0;
    Orlen::Material* material = nullptr;
    const VisibleNode* visibleNode = nullptr;
    Shader* shader = nullptr; // the replacement shader, or the material's shader
    int32_t materialIndex = 0;
    uint32_t sortingKey = 0;  // the renderer's sort key
    uint16_t secondarySortIndex = 0;
};

// A replacement shader and the tag that picks its sub-shaders (-1: none).
struct ReplacementShaderRef
{
    Shader* shader = nullptr;
    int32_t tagID = -1;
};

// What consecutive items of a shadow-caster list must share to be drawn in one batch.
struct DepthDrawState
{
    float lodFade = 0.0f;
    Orlen::Material* material = nullptr;
    Shader* shader = nullptr;
    int32_t subShaderIndex = 0;
    int32_t passIndex = 0; // a placeholder: always 0
    uint32_t propertyBlockKey = 0;
};
// Equal materials, shaders, sub-shaders and blocks, and fades in the same class and step.
bool SameDepthDrawState(const DepthDrawState& a, const DepthDrawState& b);

// The sort key of an item (see ReplacementDrawItem::sortKey).
uint32_t MakeReplacementSortKey(int subShaderIndex, int staticBatchID, float distance, int materialInstanceID);

// Replacement drawing of a cull's visible nodes; an empty tag draws every object with the
// replacement shader's first sub-shader.
void DrawNodesWithReplacementShader(const dynamic_array<VisibleNode>& nodes, Shader* replacement, const std::string& tag,
                                    Pipeform::GlobalShaderState& properties);
void DrawObjectsWithReplacementShader(const dynamic_array<RenderObjectData>& objects, Shader* replacement, const std::string& tag,
                                      Pipeform::GlobalShaderState& properties);
// Depth drawing with shadow-caster passes; flushUnbatched ends the batch at every object without
// a static batch.
void DrawNodesShadowCasterDepth(const dynamic_array<VisibleNode>& nodes, const ReplacementShaderRef& replacement, bool flushUnbatched,
                                Pipeform::GlobalShaderState& properties);
void DrawObjectsShadowCasterDepth(const dynamic_array<RenderObjectData>& objects, const ReplacementShaderRef& replacement,
                                  bool flushUnbatched, Pipeform::GlobalShaderState& properties);
