/*
 * Applies one matrix to an array of vectors, either packed or spread through larger records.
 * TransformDirections is the packed case of the strided loop; the two strided functions differ
 * only in using MultiplyVector3 or MultiplyPoint3.
 */
#include "Runtime/Core/Math/TransformPoints.h"

#include <cstring>

void TransformDirections(const Matrix4x4f& matrix, const Vector3f* source, Vector3f* destination, int count)
{
    TransformDirectionsStrided(matrix, source, sizeof(Vector3f), destination, sizeof(Vector3f), count);
}

// Strides are in bytes: with a stride of 32, elements 0, 1 and 2 start at bytes 0, 32 and 64, and
// the bytes between elements are left alone. A count of zero or less does nothing.
void TransformDirectionsStrided(const Matrix4x4f& matrix, const void* source, size_t sourceStride, void* destination,
                                size_t destinationStride, int count)
{
    const unsigned char* in = static_cast<const unsigned char*>(source);
    unsigned char* out = static_cast<unsigned char*>(destination);
    for (int i = 0; i < count; ++i, in += sourceStride, out += destinationStride)
    {
        // Strided vertex data is only float-aligned: go through memcpy.
        Vector3f v;
        std::memcpy(&v, in, sizeof(v));
        const Vector3f r = matrix.MultiplyVector3(v);
        std::memcpy(out, &r, sizeof(r));
    }
}

void TransformPointsStrided(const Matrix4x4f& matrix, const void* source, size_t sourceStride, void* destination,
                            size_t destinationStride, int count)
{
    const unsigned char* in = static_cast<const unsigned char*>(source);
    unsigned char* out = static_cast<unsigned char*>(destination);
    for (int i = 0; i < count; ++i, in += sourceStride, out += destinationStride)
    {
        // The element is read in full before its result is written, so source and destination may
        // be the same array if their strides are equal.
        Vector3f p;
        std::memcpy(&p, in, sizeof(p));
        const Vector3f r = matrix.MultiplyPoint3(p);
        std::memcpy(out, &r, sizeof(r));
    }
}
