/*
 * Draws one of two solids at a given place and size through the device's immediate vertex calls: a
 * cube sent as six quads, or a fixed list of triangles built from the corners of a dodecahedron.
 * The triangle list is computed on the first request and then shared, while the cube's corners are
 * worked out on each call. Each branch sends its whole solid between one ImmediateBegin and one
 * ImmediateEnd, then returns, so control reaches the log entry at the bottom only for a shape
 * number that neither branch handles.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"

namespace
{
struct ShapePoint
{
    float x, y, z;
};

// The 12 pentagons of a regular dodecahedron with unit circumradius, 3 triangles each: the
// vertices nearest each face normal (an icosahedron vertex), ordered around it.
const std::vector<ShapePoint>& GetDodecahedronTriangles()
{
    // A function-local static is built once, on the first call, even when several threads arrive
    // together; the reference handed out stays valid until the program ends.
    static const std::vector<ShapePoint> triangles = [] {
        const float phi = (1.0f + std::sqrt(5.0f)) * 0.5f;
        const float inverse = 1.0f / phi;
        std::vector<ShapePoint> corners;
        // The three bits of i pick the signs of x, y and z: i = 5 gives (1, -1, 1).
        for (int i = 0; i < 8; ++i)
            corners.push_back({i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f});
        // The other twelve corners, three per pass: i = 1 gives a = 0.618 and b = -1.618, so (0,
        // 0.618, -1.618) and its two rotations through the axes.
        for (int i = 0; i < 4; ++i)
        {
            const float a = i & 1 ? inverse : -inverse;
            const float b = i & 2 ? phi : -phi;
            corners.push_back({0.0f, a, b});
            corners.push_back({a, b, 0.0f});
            corners.push_back({b, 0.0f, a});
        }
        // Both groups of corners have this length, since 1 + 1 + 1 = 3 and 0.382 + 2.618 = 3, so
        // one division brings all twenty to unit length.
        const float radius = std::sqrt(3.0f);
        for (ShapePoint& corner : corners)
            corner = {corner.x / radius, corner.y / radius, corner.z / radius};
        std::vector<ShapePoint> normals;
        for (int i = 0; i < 4; ++i)
        {
            const float a = i & 1 ? 1.0f : -1.0f;
            const float b = i & 2 ? phi : -phi;
            normals.push_back({0.0f, a, b});
            normals.push_back({a, b, 0.0f});
            normals.push_back({b, 0.0f, a});
        }
        std::vector<ShapePoint> result;
        for (const ShapePoint& n : normals)
        {
            std::vector<std::pair<float, ShapePoint>> byDot;
            for (const ShapePoint& c : corners)
                byDot.push_back({c.x * n.x + c.y * n.y + c.z * n.z, c});
            std::sort(byDot.begin(), byDot.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
            // A frame around the normal to order the face's five corners by angle.
            const ShapePoint u = {byDot[0].second.x, byDot[0].second.y, byDot[0].second.z};
            const ShapePoint v = {n.y * u.z - n.z * u.y, n.z * u.x - n.x * u.z, n.x * u.y - n.y * u.x};
            std::array<std::pair<float, ShapePoint>, 5> face;
            for (int i = 0; i < 5; ++i)
            {
                const ShapePoint& c = byDot[size_t(i)].second;
                face[size_t(i)] = {std::atan2(c.x * v.x + c.y * v.y + c.z * v.z, c.x * u.x + c.y * u.y + c.z * u.z), c};
            }
            std::sort(face.begin(), face.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            // A fan around the first corner: (0, 1, 2), (0, 2, 3), (0, 3, 4), which makes nine
            // points per normal and 108 in all.
            for (int i = 1; i < 4; ++i)
            {
                result.push_back(face[0].second);
                result.push_back(face[size_t(i)].second);
                result.push_back(face[size_t(i) + 1].second);
            }
        }
        return result;
    }();
    return triangles;
}
}

// The point (x, y, z) is the solid's centre. For the cube, size is half an edge: the corners lie
// at plus and minus size from the centre.
void GfxDevice::DrawImmediateShape(int shape, float x, float y, float z, float size)
{
    if (shape == 0)
    {
        ImmediateBegin(kPrimitiveQuads, nullptr);
        ImmediateNormal(0.0f, 0.0f, 0.0f);
        // Per face: the axis it faces along, its sign, then four corners around it.
        for (int axis = 0; axis < 3; ++axis)
            for (int side = -1; side <= 1; side += 2)
            {
                // The two axes across the face, taken in cyclic order so that u, v and the facing
                // axis keep the same handedness for all three axes.
                const int u = (axis + 1) % 3;
                const int v = (axis + 2) % 3;
                const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
                for (int corner = 0; corner < 4; ++corner)
                {
                    float point[3];
                    point[axis] = float(side);
                    // The far side walks its corners backwards, so that both faces of an axis have
                    // the same winding seen from outside. For axis 0, side 1 starts at (1, -1, -1)
                    // and side -1 at (-1, -1, 1).
                    point[u] = corners[side > 0 ? corner : 3 - corner][0];
                    point[v] = corners[side > 0 ? corner : 3 - corner][1];
                    ImmediateVertex(x + point[0] * size, y + point[1] * size, z + point[2] * size);
                }
            }
        ImmediateEnd();
        return;
    }
    if (shape == 1)
    {
        // Circumradius chosen so that the faces touch the sphere of the given size.
        const float radius = 1.258408f * size;
        ImmediateBegin(kPrimitiveTriangles, nullptr);
        ImmediateNormal(0.0f, 0.0f, 0.0f);
        for (const ShapePoint& point : GetDodecahedronTriangles())
            ImmediateVertex(x + point.x * radius, y + point.y * radius, z + point.z * radius);
        ImmediateEnd();
        return;
    }
    // Logged as a grave error, as the device's other reports of impossible requests are.
    ORLEN_LOG_ENTRY("Unknown ImmediateShape", kLogModeFatal, 0);
}
