/*
 * Writes transformed vertices into tightly packed output streams. One template covers the batching
 * layouts, with its flags fixed at compile time; its instantiations fill a table from which
 * GetBatchTransformKernel picks by layout. A second template expands raw quad records and adds a
 * constant colour, normal and tangent, and three plain functions expose it. Table order and lookup
 * arithmetic must agree, since nothing else ties an entry to its layout.
 */
#include "Runtime/Core/Foundation/Math/BatchTransformKernels.h"

#include <cstring>

#include "Runtime/Core/Foundation/Math/Float4.h"

// Every output field is written with a store of exactly its size. Four-lane stores that spill
// into the next field would save little over these, and would corrupt the next vertex when a
// caller transforms a buffer in place.

namespace
{
// The layout flags are resolved by if constexpr, so the loop doesn't test them per vertex.
template <bool kNormal, bool kTangent, int kExtraBytes>
void TransformVerticesForBatching(const void* source, const void* sourceEnd, const void* extraSource, const Matrix4x4f& matrix,
                                  void* destination, int sourceStride, const void* tangentSource)
{
    // The columns are held in locals because the output is written through byte pointers, which
    // may alias the matrix as far as the compiler knows; reading them here avoids reloading them
    // after each store.
    const Float4 c0 = LoadFloat4(matrix.m_Data + 0);
    const Float4 c1 = LoadFloat4(matrix.m_Data + 4);
    const Float4 c2 = LoadFloat4(matrix.m_Data + 8);
    const Float4 c3 = LoadFloat4(matrix.m_Data + 12);

    const unsigned char* in = static_cast<const unsigned char*>(source);
    const unsigned char* const end = static_cast<const unsigned char*>(sourceEnd);
    const unsigned char* extra = static_cast<const unsigned char*>(extraSource);
    const unsigned char* tangent = static_cast<const unsigned char*>(tangentSource);
    unsigned char* out = static_cast<unsigned char*>(destination);

    // The range must span whole records and the stride must be positive: the test only compares
    // start addresses, so a partial last record would be read in full.
    for (; in < end; in += sourceStride)
    {
        StoreFloat3(out, TransformPointFloat4(c0, c1, c2, c3, LoadFloat3(in)));
        out += 12;
        if constexpr (kNormal)
        {
            // The normal is read after the position has been written. When a buffer is transformed
            // in place, the 12-byte position store ends just before this normal.
            StoreFloat3(out, TransformDirectionFloat4(c0, c1, c2, LoadFloat3(in + 12)));
            out += 12;
        }
        if constexpr (kExtraBytes > 0)
        {
            std::memcpy(out, extra, kExtraBytes);
            // The source steps by its full stride while the output steps only by the bytes
            // written. With normal, tangent and 8 extra bytes an output vertex takes 12 + 12 + 8 +
            // 16 = 48 bytes.
            extra += sourceStride;
            out += kExtraBytes;
        }
        if constexpr (kTangent)
        {
            const Float4 t = LoadFloat4(tangent);
            Float4 r = TransformDirectionFloat4(c0, c1, c2, t);
            // The transform leaves the product with the matrix's bottom row in lane 3, so the
            // original w is put back.
            r[3] = t[3];
            StoreFloat4(out, r);
            tangent += sourceStride;
            out += 16;
        }
    }
}

template <bool kNormal, bool kTangent>
void TransformQuadVerticesImpl(const void* source, const void* sourceEnd, const Matrix4x4f& matrix, void* destination, uint32_t color)
{
    const Float4 c0 = LoadFloat4(matrix.m_Data + 0);
    const Float4 c1 = LoadFloat4(matrix.m_Data + 4);
    const Float4 c2 = LoadFloat4(matrix.m_Data + 8);
    const Float4 c3 = LoadFloat4(matrix.m_Data + 12);
    // The normal and tangent are the same for every vertex of the quad geometry.
    const Float4 normal = -c2;
    // The matrix images of the directions (0, 0, −1) and (1, 0, 0) are just −column 2 and column
    // 0, so no per-vertex transform is needed. Neither is normalised, so a scaled matrix gives
    // scaled vectors.
    Float4 tangentValue = c0;
    tangentValue[3] = -1.0f;

    const unsigned char* in = static_cast<const unsigned char*>(source);
    const unsigned char* const end = static_cast<const unsigned char*>(sourceEnd);
    unsigned char* out = static_cast<unsigned char*>(destination);

    constexpr int kSourceStride = 20;
    for (; in < end; in += kSourceStride)
    {
        StoreFloat3(out, TransformPointFloat4(c0, c1, c2, c3, LoadFloat3(in)));
        out += 12;
        if constexpr (kNormal)
        {
            StoreFloat3(out, normal);
            out += 12;
        }
        // Colour fills bytes 0–3 and uv bytes 4–11 of this 12-byte group. Even the smallest output
        // record (24 bytes) is longer than a source record (20), so writing over the source would
        // destroy the next position before it is read.
        std::memcpy(out, &color, 4);
        std::memcpy(out + 4, in + 12, 8);
        out += 12;
        if constexpr (kTangent)
        {
            StoreFloat4(out, tangentValue);
            out += 16;
        }
    }
}
}

// Expands to six entries in rising order of extra bytes; the lookup divides by 4 to find the place
// within the block.
#define ORLEN_BATCH_BLOCK(normal, tangent)                                                                   \
    &TransformVerticesForBatching<normal, tangent, 0>, &TransformVerticesForBatching<normal, tangent, 4>,    \
        &TransformVerticesForBatching<normal, tangent, 8>, &TransformVerticesForBatching<normal, tangent, 12>, \
        &TransformVerticesForBatching<normal, tangent, 16>, &TransformVerticesForBatching<normal, tangent, 20>

const BatchTransformKernel BatchTransformKernelTable[kBatchTransformKernelCount] = {
    ORLEN_BATCH_BLOCK(false, false),
    ORLEN_BATCH_BLOCK(true, false),
    ORLEN_BATCH_BLOCK(true, true),
};

#undef ORLEN_BATCH_BLOCK

BatchTransformKernel GetBatchTransformKernel(bool hasNormal, bool hasTangent, int extraBytes)
{
    // A tangent without a normal has no member of its own; the graphics device never asks for one.
    const int block = hasTangent ? 2 : (hasNormal ? 1 : 0);
    // With a normal, no tangent and 12 extra bytes the index is 1·6 + 12/4 = 9. The largest, 2·6 +
    // 20/4 = 17, is the last entry. Values above 20 break the scheme: 24 in block 0 gives 6, which
    // belongs to block 1.
    return BatchTransformKernelTable[block * 6 + extraBytes / 4];
}

void TransformQuadVertices(const void* source, const void* sourceEnd, const Matrix4x4f& matrix, void* destination, uint32_t color)
{
    TransformQuadVerticesImpl<false, false>(source, sourceEnd, matrix, destination, color);
}

void TransformQuadVerticesNormal(const void* source, const void* sourceEnd, const Matrix4x4f& matrix, void* destination, uint32_t color)
{
    TransformQuadVerticesImpl<true, false>(source, sourceEnd, matrix, destination, color);
}

void TransformQuadVerticesNormalTangent(const void* source, const void* sourceEnd, const Matrix4x4f& matrix, void* destination,
                                        uint32_t color)
{
    // The flags passed here fix the output record size, so the caller's destination buffer must
    // match the function it picks.
    TransformQuadVerticesImpl<true, true>(source, sourceEnd, matrix, destination, color);
}
