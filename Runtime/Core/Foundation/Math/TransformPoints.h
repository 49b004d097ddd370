#pragma once

#include <cstddef>

#include "Runtime/Core/Foundation/Math/Matrix4x4.h"

// destination[i] = M's upper-left 3x3 · source[i] for count packed vectors; nothing for count ≤ 0.
void TransformDirections(const Matrix4x4f& matrix, const Vector3f* source, Vector3f* destination, int count);
// The same with byte strides between consecutive source and destination vectors.
void TransformDirectionsStrided(const Matrix4x4f& matrix, const void* source, size_t sourceStride, void* destination,
                                size_t destinationStride, int count);
// destination = M 3x3 · p + M translation, with byte strides; nothing for count ≤ 0.
void TransformPointsStrided(const Matrix4x4f& matrix, const void* source, size_t sourceStride, void* destination,
                            size_t destinationStride, int count);
