/*
 * Empties blend shape data and checks the links between its lists, from channels to frames to
 * vertex records to mesh vertices.
 */
#include "Runtime/Graphics/Meshes/BlendShapeData.h"

void BlendShapeData::Clear()
{
    vertices.clear();
    shapes.clear();
    channels.clear();
    fullWeights.clear();
}

bool BlendShapeData::HasValidRanges(uint32_t vertexCount) const
{
    for (const MeshBlendShape& shape : shapes)
    {
        // The sum is made in 64 bits because in 32 bits 0xFFFFFFFF + 2 would wrap to 1 and pass.
        if (static_cast<uint64_t>(shape.firstVertex) + shape.vertexCount > vertices.size())
            return false;
    }
    for (const MeshBlendShapeChannel& channel : channels)
    {
        // Negatives go first: once cast, -1 + 1 would wrap to 0 and pass.
        if (channel.frameIndex < 0 || channel.frameCount < 0 ||
            static_cast<uint64_t>(channel.frameIndex) + static_cast<uint64_t>(channel.frameCount) > shapes.size())
            return false;
    }
    for (const BlendShapeVertex& vertex : vertices)
    {
        if (vertex.index >= vertexCount)
            return false;
    }
    return true;
}
