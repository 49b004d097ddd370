/*
 * Bakes vertices into a tightly packed output with their positions, normals and tangents
 * transformed by a matrix. TransformMeshVertices asks ChooseMeshTransformKernel whether a batching
 * kernel covers the layout and otherwise runs the general loop. Both paths must write the same
 * layout and bytes, so a change to one has to be matched in the other. TransformVerticesStrided is
 * a separate path for 20-byte vertices whose normal and tangent come from the matrix. Each
 * transform returns the end of its output, so calls can be chained into one buffer.
 */
#include "Runtime/Graphics/Meshes/VertexTransforms.h"
#include <cstdint>
#include <cstring>
#include "Runtime/Core/Foundation/Math/Float4.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"

namespace
{
// Copied with memcpy because the source is a plain byte pointer that need not be aligned for
// floats.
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

uint8_t* TransformMeshVerticesGeneral(uint8_t* destination, const Matrix4x4f& matrix, uint32_t vertexCount, const uint8_t* source,
                                      int normalOffset, int tangentOffset, uint32_t sourceStride, const uint8_t* copyData,
                                      uint32_t copySize, uint32_t copyStride, uint32_t flags)
{
    Matrix4x4f normalMatrix = matrix;
    if ((flags & kTransformNormalsInverseTranspose) != 0)
    {
        // With translation and bottom row cleared, the 4x4 inverse holds just the inverse of the
        // upper 3x3. Under a scale of (2, 1, 1), normal (1, 1, 0) becomes (0.5, 1, 0) and stays
        // perpendicular to its surface; the plain matrix would give (2, 1, 0).
        Matrix4x4f linear = matrix;
        linear.Get(0, 3) = linear.Get(1, 3) = linear.Get(2, 3) = 0.0f;
        linear.Get(3, 0) = linear.Get(3, 1) = linear.Get(3, 2) = 0.0f;
        linear.Get(3, 3) = 1.0f;
        Matrix4x4f inverse;
        InvertMatrix4x4Full(linear, inverse);
        TransposeMatrix4x4(inverse, normalMatrix);
    }
    // The batching kernels' lane arithmetic (same products, same order of sums), so a layout gives
    // the same bytes whichever path transforms it.
    const Float4 c0 = LoadFloat4(matrix.m_Data + 0);
    const Float4 c1 = LoadFloat4(matrix.m_Data + 4);
    const Float4 c2 = LoadFloat4(matrix.m_Data + 8);
    const Float4 c3 = LoadFloat4(matrix.m_Data + 12);
    // Three columns are enough, since a direction takes no translation.
    const Float4 n0 = LoadFloat4(normalMatrix.m_Data + 0);
    const Float4 n1 = LoadFloat4(normalMatrix.m_Data + 4);
    const Float4 n2 = LoadFloat4(normalMatrix.m_Data + 8);
    uint8_t* out = destination;
    for (uint32_t v = 0; v < vertexCount; ++v)
    {
        // Widened before multiplying, so the byte offset does not wrap at 32 bits in a large
        // source.
        const uint8_t* vertex = source + static_cast<uint64_t>(v) * sourceStride;
        StoreFloat3(out, TransformPointFloat4(c0, c1, c2, c3, LoadFloat3(vertex)));
        out += 12;
        if (normalOffset != -1)
        {
            StoreFloat3(out, TransformDirectionFloat4(n0, n1, n2, LoadFloat3(vertex + normalOffset)));
            out += 12;
        }
        if (copyData != nullptr && copySize != 0)
        {
            // Whole 32-bit words, as the batch's layout packs them.
            const uint32_t words = (copySize + 3) / 4;
            std::memcpy(out, copyData + static_cast<uint64_t>(v) * copyStride, copySize);
            // Zeroes the padding so that the output is fully defined: a copySize of 6 takes two
            // words, and the last two bytes become 0.
            if (words * 4 > copySize)
                std::memset(out + copySize, 0, words * 4 - copySize);
            out += words * 4;
        }
        if (tangentOffset != -1)
        {
            // Tangents go through the original matrix even when normals use the inverse transpose,
            // because they lie along the surface. The source w is then put back, as it is not part
            // of the direction.
            const Float4 tangent = LoadFloat4(vertex + tangentOffset);
            Float4 transformed = TransformDirectionFloat4(c0, c1, c2, tangent);
            transformed[3] = tangent[3];
            StoreFloat4(out, transformed);
            out += 16;
        }
    }
    return out;
}

BatchTransformKernel ChooseMeshTransformKernel(int normalOffset, int tangentOffset, uint32_t sourceStride, const uint8_t* copyData,
                                               uint32_t copySize, uint32_t copyStride, uint32_t flags)
{
    // Without copyData nothing is copied whatever copySize says, the same rule as in the general
    // loop.
    const uint32_t copyBytes = copyData != nullptr ? copySize : 0;
    // A kernel receives a single matrix, so flagged normals cannot go through it. Sizes that are
    // not whole words need the zero padding of the general loop.
    if (flags != 0 || copyBytes > kBatchTransformMaxExtraBytes || copyBytes % 4 != 0)
        return nullptr;
    // The kernels advance the copied bytes and the tangent by the vertex stride and stop at the
    // source end, which a zero stride would put at the start.
    if ((copyBytes != 0 && copyStride != sourceStride) || sourceStride == 0 || sourceStride > uint32_t(INT32_MAX))
        return nullptr;
    // They read the normal straight after the position, and a tangent only with a normal.
    if ((normalOffset != -1 && normalOffset != 12) || (tangentOffset != -1 && normalOffset == -1))
        return nullptr;
    return GetBatchTransformKernel(normalOffset != -1, tangentOffset != -1, static_cast<int>(copyBytes));
}

uint8_t* TransformMeshVertices(uint8_t* destination, const Matrix4x4f& matrix, uint32_t vertexCount, const uint8_t* source,
                               int normalOffset, int tangentOffset, uint32_t sourceStride, const uint8_t* copyData,
                               uint32_t copySize, uint32_t copyStride, uint32_t flags)
{
    const BatchTransformKernel kernel =
        ChooseMeshTransformKernel(normalOffset, tangentOffset, sourceStride, copyData, copySize, copyStride, flags);
    // With no vertices the general loop writes nothing and returns destination.
    if (kernel == nullptr || vertexCount == 0)
        return TransformMeshVerticesGeneral(destination, matrix, vertexCount, source, normalOffset, tangentOffset, sourceStride, copyData,
                                            copySize, copyStride, flags);
    const uint32_t copyBytes = copyData != nullptr ? copySize : 0;
    // Must add up to what the kernel writes per vertex, as the returned end is computed from it:
    // normal, tangent and 8 copied bytes give 12 + 12 + 8 + 16 = 48, so ten vertices end 480 bytes
    // on.
    const uint64_t outputStride = 12 + (normalOffset != -1 ? 12 : 0) + copyBytes + (tangentOffset != -1 ? 16 : 0);
    kernel(source, source + static_cast<uint64_t>(vertexCount) * sourceStride, copyData, matrix, destination,
           static_cast<int>(sourceStride), tangentOffset != -1 ? source + tangentOffset : nullptr);
    return destination + static_cast<uint64_t>(vertexCount) * outputStride;
}

uint8_t* TransformVerticesStrided(const uint8_t* source, const uint8_t* sourceEnd, const Matrix4x4f& matrix, uint8_t* destination,
                                  uint32_t color, bool withNormal, bool withTangent)
{
    // Computed once because all the vertices share them; an identity matrix gives normal (0, 0,
    // -1) and tangent (1, 0, 0, -1). Any scale in the matrix carries over into their length.
    const Vector3f normal(-matrix.Get(0, 2), -matrix.Get(1, 2), -matrix.Get(2, 2));
    const float tangent[4] = {matrix.Get(0, 0), matrix.Get(1, 0), matrix.Get(2, 0), -1.0f};
    uint8_t* out = destination;
    // Takes whole vertices only: a 50-byte range yields two and ignores the last 10 bytes.
    for (const uint8_t* vertex = source; vertex + 20 <= sourceEnd; vertex += 20)
    {
        out = StoreBatchVector3(out, matrix.MultiplyPoint3(LoadBatchVector3(vertex)));
        if (withNormal)
            out = StoreBatchVector3(out, normal);
        std::memcpy(out, &color, 4);
        out += 4;
        std::memcpy(out, vertex + 12, 8);
        out += 8;
        // A tangent is written only along with a normal, so a vertex takes 24 bytes, 36 with the
        // normal or 52 with both.
        if (withNormal && withTangent)
            out = StoreBatchFloats(out, tangent, 4);
    }
    return out;
}
