#pragma once
#include <cstdint>
#include "Runtime/UI/CanvasBatchBuild.h"

namespace UI
{
// A flat instruction over the root-space rectangle, numbered as the sort expects (its position).
inline RenderInstruction FlatInstruction(int index, float minX, float minY, float maxX, float maxY, int32_t material, uint32_t texture = 0)
{
    RenderInstruction instruction;
    instruction.index = index;
    instruction.material = material;
    instruction.texture = texture;
    instruction.rootBounds = MinMaxAABB(Vector3f(minX, minY, 0.0f), Vector3f(maxX, maxY, 0.0f));
    instruction.overlap = CanvasOverlapVectors::FromBounds(instruction.rootBounds);
    instruction.valid = true;
    return instruction;
}
} // namespace UI
