#pragma once

#include <cstdint>

#include "Runtime/Core/Foundation/Math/Matrix4x4.h"

// Vertex transforms of dynamic batching. Positions become M·(p, 1); normals and the xyz of
// tangents go through M's upper-left 3x3 (not renormalised, no inverse transpose); a tangent's w
// is copied. Output fields follow each other with no gaps, and nothing is written past the last
// vertex. An empty range (end equal to the start) writes nothing.

// source: first vertex, position (3 floats) then, when the member handles normals, the normal
// (3 floats). sourceEnd = source + count × sourceStride. extraSource and tangentSource are read
// through their own pointers, advanced by the same stride. Destination vertex: position (12 bytes),
// normal (12, when present), the extra bytes copied unchanged, tangent (16, when present).
typedef void (*BatchTransformKernel)(const void* source, const void* sourceEnd, const void* extraSource, const Matrix4x4f& matrix,
                                     void* destination, int sourceStride, const void* tangentSource);

// The 18 members in blocks of six per channel set (position; position and normal; position,
// normal and tangent), each block indexed by extra bytes ÷ 4 (0, 4, … 20 extra bytes).
inline constexpr int kBatchTransformKernelCount = 18;
inline constexpr int kBatchTransformMaxExtraBytes = 20;
extern const BatchTransformKernel BatchTransformKernelTable[kBatchTransformKernelCount];

// The member for a vertex layout; extraBytes must be a multiple of 4 up to 20.
BatchTransformKernel GetBatchTransformKernel(bool hasNormal, bool hasTangent, int extraBytes);

// Raw quad geometry: 20-byte source records of position (3 floats) and uv (2 floats). Destination
// records: position M·(p, 1), colour (the ColorRGBA32 as a UInt32), uv: 24 bytes; the Normal member
// adds normal = −(column 2 of M).xyz after the position: 36 bytes; the NormalTangent member then
// appends tangent = ((column 0 of M).xyz, −1): 52 bytes.
void TransformQuadVertices(const void* source, const void* sourceEnd, const Matrix4x4f& matrix, void* destination, uint32_t color);
void TransformQuadVerticesNormal(const void* source, const void* sourceEnd, const Matrix4x4f& matrix, void* destination, uint32_t color);
void TransformQuadVerticesNormalTangent(const void* source, const void* sourceEnd, const Matrix4x4f& matrix, void* destination,
                                        uint32_t color);
