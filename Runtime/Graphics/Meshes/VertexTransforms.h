#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Math/BatchTransformKernels.h"

// Flag of TransformMeshVertices: normals go through the inverse transpose of the upper 3x3.
inline constexpr uint32_t kTransformNormalsInverseTranspose = 0x10;

// Bakes vertices into world space for dynamic batching. Per vertex the output holds, packed: the
// position (matrix x (p, 1)), the normal when normalOffset is not -1, copySize bytes copied from
// copyData (copyStride apart) as 32-bit words, and the tangent when tangentOffset is not -1 (xyz
// through the upper 3x3, w kept). Normals and tangents are not renormalised. Layouts a batching
// kernel covers go through it, every other through the general loop; both give the same bytes.
// Answers the end of the output.
uint8_t* TransformMeshVertices(uint8_t* destination, const Matrix4x4f& matrix, uint32_t vertexCount, const uint8_t* source,
                               int normalOffset, int tangentOffset, uint32_t sourceStride, const uint8_t* copyData,
                               uint32_t copySize, uint32_t copyStride, uint32_t flags);

// The general per-vertex loop of TransformMeshVertices, for every layout.
uint8_t* TransformMeshVerticesGeneral(uint8_t* destination, const Matrix4x4f& matrix, uint32_t vertexCount, const uint8_t* source,
                                      int normalOffset, int tangentOffset, uint32_t sourceStride, const uint8_t* copyData,
                                      uint32_t copySize, uint32_t copyStride, uint32_t flags);

// The batching kernel for a TransformMeshVertices layout, or null when the general loop must run:
// with flags, a tangent without a normal, a normal not straight after the position, copied bytes
// that are not whole words up to five (a 21-23-byte tail included), or copied bytes on a stride
// of their own.
BatchTransformKernel ChooseMeshTransformKernel(int normalOffset, int tangentOffset, uint32_t sourceStride, const uint8_t* copyData,
                                               uint32_t copySize, uint32_t copyStride, uint32_t flags);

// Bakes sprite vertices (position, then a texture coordinate: 20 bytes each) into world space:
// position, the normal (the matrix's negated third column) when asked, the colour, the texture
// coordinate, and with both flags the tangent (the first column, w -1). Answers the end of the output.
uint8_t* TransformVerticesStrided(const uint8_t* source, const uint8_t* sourceEnd, const Matrix4x4f& matrix, uint8_t* destination,
                                  uint32_t color, bool withNormal, bool withTangent);
