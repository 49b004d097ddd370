#include "Runtime/Graphics/Meshes/VertexTransforms.h"
#include <cstring>
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"

namespace
{
Vector3f LoadBatchVector3(const uint8_t* at)
{
    Vector3f v;
    std::memcpy(&v, at, sizeof(v));
    return v;
}

uint8_t* StoreBatchFloats(uint8_t* out, const float* values, int count)
{
    std::memcpy(out, values, sizeof(float) * static_cast<size_t>(count));
    return out + sizeof(float) * static_cast<size_t>(count);
}

uint8_t* StoreBatchVector3(uint8_t* out, const Vector3f& v)
{
    const float values[3] = {v.x, v.y, v.z};
    return StoreBatchFloats(out, values, 3);
}
} // namespace

uint8_t* TransformMeshVertices(uint8_t* destination, const Matrix4x4f& matrix, uint32_t vertexCount, const uint8_t* source,
                               int normalOffset, int tangentOffset, uint32_t sourceStride, const uint8_t* copyData,
                               uint32_t copySize, uint32_t copyStride, uint32_t flags)
{
    Matrix4x4f normalMatrix = matrix;
    if ((flags & kTransformNormalsInverseTranspose) != 0)
    {
        Matrix4x4f linear = matrix;
        linear.Get(0, 3) = linear.Get(1, 3) = linear.Get(2, 3) = 0.0f;
        linear.Get(3, 0) = linear.Get(3, 1) = linear.Get(3, 2) = 0.0f;
        linear.Get(3, 3) = 1.0f;
        Matrix4x4f inverse;
        InvertMatrix4x4Full(linear, inverse);
        TransposeMatrix4x4(inverse, normalMatrix);
    }
    uint8_t* out = destination;
    for (uint32_t v = 0; v < vertexCount; ++v)
    {
        const uint8_t* vertex = source + static_cast<uint64_t>(v) * sourceStride;
        out = StoreBatchVector3(out, matrix.MultiplyPoint3(LoadBatchVector3(vertex)));
        if (normalOffset != -1)
            out = StoreBatchVector3(out, normalMatrix.MultiplyVector3(LoadBatchVector3(vertex + normalOffset)));
        if (copyData != nullptr && copySize != 0)
        {
            // Whole 32-bit words, as the batch's layout packs them.
            const uint32_t words = (copySize + 3) / 4;
            std::memcpy(out, copyData + static_cast<uint64_t>(v) * copyStride, copySize);
            if (words * 4 > copySize)
                std::memset(out + copySize, 0, words * 4 - copySize);
            out += words * 4;
        }
        if (tangentOffset != -1)
        {
            out = StoreBatchVector3(out, matrix.MultiplyVector3(LoadBatchVector3(vertex + tangentOffset)));
            float w;
            std::memcpy(&w, vertex + tangentOffset + 12, 4);
            out = StoreBatchFloats(out, &w, 1);
        }
    }
    return out;
}

uint8_t* TransformVerticesStrided(const uint8_t* source, const uint8_t* sourceEnd, const Matrix4x4f& matrix, uint8_t* destination,
                                  uint32_t color, bool withNormal, bool withTangent)
{
    const Vector3f normal(-matrix.Get(0, 2), -matrix.Get(1, 2), -matrix.Get(2, 2));
    const float tangent[4] = {matrix.Get(0, 0), matrix.Get(1, 0), matrix.Get(2, 0), -1.0f};
    uint8_t* out = destination;
    for (const uint8_t* vertex = source; vertex + 20 <= sourceEnd; vertex += 20)
    {
        out = StoreBatchVector3(out, matrix.MultiplyPoint3(LoadBatchVector3(vertex)));
        if (withNormal)
            out = StoreBatchVector3(out, normal);
        std::memcpy(out, &color, 4);
        out += 4;
        std::memcpy(out, vertex + 12, 8);
        out += 8;
        if (withNormal && withTangent)
            out = StoreBatchFloats(out, tangent, 4);
    }
    return out;
}
