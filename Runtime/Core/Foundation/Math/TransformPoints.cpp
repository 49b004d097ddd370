/*
 * Applies a matrix to arrays of vectors, either packed or embedded in larger records. The public
 * functions differ only in the lambda they hand to one shared loop: directions use the 3x3 part,
 * points also get the translation.
 */
#include "Runtime/Core/Foundation/Math/TransformPoints.h"

#include <cstring>

namespace
{
// destination = transform(source) vector by vector. Strided vertex data is only float-aligned,
// so each vector goes through memcpy.
template <class Transform>
void TransformStrided(const void* source, size_t sourceStride, void* destination, size_t destinationStride, int count,
                      Transform transform)
{
    const unsigned char* in = static_cast<const unsigned char*>(source);
    unsigned char* out = static_cast<unsigned char*>(destination);
    // Strides are in bytes, hence the byte pointers. The signed count makes zero or a negative
    // value skip the loop.
    for (int i = 0; i < count; ++i, in += sourceStride, out += destinationStride)
    {
        // The vector is read completely before anything is written, so transforming in place with
        // equal strides works.
        Vector3f v;
        std::memcpy(&v, in, sizeof(v));
        const Vector3f r = transform(v);
        // Writes only the vector's own bytes; whatever else lies within the destination stride
        // keeps its value.
        std::memcpy(out, &r, sizeof(r));
    }
}
}

void TransformDirections(const Matrix4x4f& matrix, const Vector3f* source, Vector3f* destination, int count)
{
    TransformDirectionsStrided(matrix, source, sizeof(Vector3f), destination, sizeof(Vector3f), count);
}

void TransformDirectionsStrided(const Matrix4x4f& matrix, const void* source, size_t sourceStride, void* destination,
                                size_t destinationStride, int count)
{
    TransformStrided(source, sourceStride, destination, destinationStride, count,
                     [&matrix](const Vector3f& v) { return matrix.MultiplyVector3(v); });
}

void TransformPointsStrided(const Matrix4x4f& matrix, const void* source, size_t sourceStride, void* destination,
                            size_t destinationStride, int count)
{
    TransformStrided(source, sourceStride, destination, destinationStride, count,
                     [&matrix](const Vector3f& p) { return matrix.MultiplyPoint3(p); });
}
