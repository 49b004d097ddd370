/*
 * Turns triangle strips into index lists and builds smooth vertex normals from such lists.
 * Counting and writing both run through one strip walker, so the size reserved for a list and the
 * number of indices written cannot disagree. The normal kernel is separate: it reads 32-bit
 * triangle lists and works on raw strided bytes.
 */
#include "Runtime/Graphics/Meshes/TriangleStrips.h"
#include <cmath>
#include <cstring>
#include "Runtime/Core/Foundation/Math/Vector3.h"

namespace
{
// The parity test uses the position in the strip, not the number of triangles emitted, so dropped
// joints still flip the winding. For the strip 5 5 6 7, position 0 is dropped and position 1 emits
// 6, 5, 7. With fewer than three indices the strip is never read.
template<class Index, class Emit>
void VisitStripTriangles(const uint16_t* strip, uint32_t count, Emit emit)
{
    if (count < 3)
        return;
    for (uint32_t p = 0; p + 2 < count; ++p)
    {
        const uint16_t a = strip[p];
        const uint16_t b = strip[p + 1];
        const uint16_t c = strip[p + 2];
        if (a == b || b == c || a == c)
            continue;
        if ((p & 1) == 0)
            emit(static_cast<Index>(a), static_cast<Index>(b), static_cast<Index>(c));
        else
            emit(static_cast<Index>(b), static_cast<Index>(a), static_cast<Index>(c));
    }
}

template<class Index>
void WriteStripTriangles(const uint16_t* strip, uint32_t count, Index* out)
{
    // out is captured by reference so that the write position carries over from one triangle to
    // the next.
    VisitStripTriangles<Index>(strip, count, [&out](Index a, Index b, Index c) {
        *out++ = a;
        *out++ = b;
        *out++ = c;
    });
}

Vector3f LoadStridedVector3(const uint8_t* base, uint32_t stride, uint32_t index)
{
    Vector3f v;
    std::memcpy(&v, base + static_cast<uint64_t>(index) * stride, sizeof(v));
    return v;
}
} // namespace

uint32_t CountTrianglesInStrip(const uint16_t* strip, uint32_t count)
{
    uint32_t triangles = 0;
    VisitStripTriangles<uint16_t>(strip, count, [&triangles](uint16_t, uint16_t, uint16_t) { ++triangles; });
    return triangles;
}

void ConvertStripToTriangles(const uint16_t* strip, uint32_t count, uint16_t* triangles)
{
    WriteStripTriangles(strip, count, triangles);
}

void ConvertStripToTriangles32(const uint16_t* strip, uint32_t count, uint32_t* triangles)
{
    WriteStripTriangles(strip, count, triangles);
}

void AppendStripAsTriangles(const uint16_t* strip, uint32_t count, dynamic_array<uint32_t>& triangles)
{
    // The old size is taken before the resize, and data() is called after it because growing may
    // move the storage.
    const size_t start = triangles.size();
    triangles.resize_uninitialized(start + 3 * static_cast<size_t>(CountTrianglesInStrip(strip, count)));
    ConvertStripToTriangles32(strip, count, triangles.data() + start);
}

void RecalculateNormalsKernel(const uint8_t* positions, uint32_t positionStride, const uint32_t* triangles, uint32_t vertexCount,
                              uint32_t triangleCount, uint8_t* normals, uint32_t normalStride)
{
    const Vector3f zero(0.0f, 0.0f, 0.0f);
    // The sums accumulate in the output itself, so it must start at zero. Positions and normals
    // may be interleaved in one buffer, but their fields must not overlap, because positions are
    // still read while normals are written.
    for (uint32_t v = 0; v < vertexCount; ++v)
        std::memcpy(normals + static_cast<uint64_t>(v) * normalStride, &zero, sizeof(zero));
    // Going through memcpy means neither the base pointer nor the stride has to be aligned for
    // floats.
    auto addTo = [&](uint32_t index, const Vector3f& n) {
        uint8_t* at = normals + static_cast<uint64_t>(index) * normalStride;
        Vector3f sum;
        std::memcpy(&sum, at, sizeof(sum));
        sum = sum + n;
        std::memcpy(at, &sum, sizeof(sum));
    };
    for (uint32_t t = 0; t < triangleCount; ++t)
    {
        const uint32_t a = triangles[3 * t];
        const uint32_t b = triangles[3 * t + 1];
        const uint32_t c = triangles[3 * t + 2];
        const Vector3f pa = LoadStridedVector3(positions, positionStride, a);
        // Corners (0,0,0), (2,0,0), (0,2,0) give (0,0,4), whose length is twice the triangle's
        // area.
        const Vector3f n = Cross(LoadStridedVector3(positions, positionStride, b) - pa, LoadStridedVector3(positions, positionStride, c) - pa);
        addTo(a, n);
        addTo(b, n);
        addTo(c, n);
    }
    for (uint32_t v = 0; v < vertexCount; ++v)
    {
        uint8_t* at = normals + static_cast<uint64_t>(v) * normalStride;
        Vector3f n;
        std::memcpy(&n, at, sizeof(n));
        const float squared = SqrMagnitude(n);
        // Vertices that no triangle uses, or whose face normals cancel out, keep a zero normal
        // instead of dividing by zero.
        if (squared == 0.0f)
            continue;
        n = n * (1.0f / std::sqrt(squared));
        std::memcpy(at, &n, sizeof(n));
    }
}
