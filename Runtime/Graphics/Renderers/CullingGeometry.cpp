/*
 * Intersection, clipping and projection helpers for culling, with the shadow-caster filters built
 * on them. Planes face inwards throughout: a negative signed distance means outside, and zero
 * still counts as inside. The caster filters take a list of node indices, drop casters by flags,
 * layer and distance first, then test the survivors against a sphere or a light volume, and shrink
 * the list in place. The frustum helpers share one corner order, the near face in 0 to 3 and the
 * far face in 4 to 7, which slicing, bounding and volume building rely on. Nothing here keeps
 * state between calls.
 */
#include "Runtime/Graphics/Renderers/CullingGeometry.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>
#include "Runtime/Core/Foundation/Math/RayIntersection.h"
#include "Runtime/Graphics/Renderers/BaseRenderer.h"

namespace
{
// Compared with raw dot products and determinants, so what counts as parallel also depends on the
// lengths of the vectors passed in.
constexpr float kParallelEpsilon = 0.000001f;
constexpr float kDivideEpsilon = 0.0000001f;

// Signed distance of the box corner that lies farthest along the normal; below zero the whole box
// is outside. With normal (1,0,0), distance 0 and centre x = -2, an extent of 1 gives -1 (outside)
// and an extent of 3 gives 1 (reaches in). The sign holds for normals of any length.
float PlaneBoxDistance(const Plane& plane, const AABB& box)
{
    const Vector3f& n = plane.m_Normal;
    return Dot(n, box.m_Center) + plane.m_Distance + std::fabs(n.x) * box.m_Extent.x + std::fabs(n.y) * box.m_Extent.y +
           std::fabs(n.z) * box.m_Extent.z;
}

// Expands along row 0: each entry is multiplied by the determinant of the 3x3 matrix left without
// its row and column, with alternating signs.
double Determinant4(const double m[4][4])
{
    double result = 0.0;
    for (int column = 0; column < 4; ++column)
    {
        double minor[3][3];
        for (int row = 1; row < 4; ++row)
        {
            int k = 0;
            for (int j = 0; j < 4; ++j)
            {
                if (j != column)
                    minor[row - 1][k++] = m[row][j];
            }
        }
        const double det3 = minor[0][0] * (minor[1][1] * minor[2][2] - minor[1][2] * minor[2][1]) -
                            minor[0][1] * (minor[1][0] * minor[2][2] - minor[1][2] * minor[2][0]) +
                            minor[0][2] * (minor[1][0] * minor[2][1] - minor[1][1] * minor[2][0]);
        result += (column % 2 == 0 ? 1.0 : -1.0) * m[0][column] * det3;
    }
    return result;
}

// The six planes of a clip matrix (left, right, bottom, top, near, far), not normalised.
void ExtractClipPlanesForVolume(const Matrix4x4f& m, Plane planes[6])
{
    // A point is inside when -w <= x, y, z <= w, so each plane is the w row plus or minus one
    // coordinate row. The planes apply in whatever space the matrix transforms from.
    for (int i = 0; i < 3; ++i)
    {
        for (int side = 0; side < 2; ++side)
        {
            const float sign = side == 0 ? 1.0f : -1.0f;
            Plane& plane = planes[i * 2 + side];
            plane.m_Normal = Vector3f(m.Get(3, 0) + sign * m.Get(i, 0), m.Get(3, 1) + sign * m.Get(i, 1),
                                      m.Get(3, 2) + sign * m.Get(i, 2));
            plane.m_Distance = m.Get(3, 3) + sign * m.Get(i, 3);
        }
    }
}
} // namespace

// The matrix is stored by columns, so m[12] to m[14] hold the translation. A w close to zero
// yields the origin, which callers can't tell from a real result, and a negative w is divided like
// any other, which mirrors the point.
Vector3f ProjectPointDividingByW(const Matrix4x4f& m, const Vector3f& p)
{
    const float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    const float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    const float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
    const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    if (std::fabs(w) <= kDivideEpsilon)
        return Vector3f(0.0f, 0.0f, 0.0f);
    return Vector3f(x / w, y / w, z / w);
}

// Conservative: a box is rejected only when it lies wholly behind a single plane, so one just
// beyond a frustum edge can still pass. A count of zero accepts the box.
bool IntersectAABBPlanes(const AABB& box, const Plane* planes, int count)
{
    for (int i = 0; i < count; ++i)
    {
        if (PlaneBoxDistance(planes[i], box) < 0.0f)
            return false;
    }
    return true;
}

bool IntersectAABBFrustum(const AABB& box, const Plane planes[6])
{
    return IntersectAABBPlanes(box, planes, 6);
}

// Bit i selects planes[i]; mask 5 tests planes 0 and 2. The loop stops after the highest set bit,
// so the array needs no entries beyond it, and mask 0 accepts the box.
bool IntersectAABBPlanesMasked(const AABB& box, const Plane* planes, uint32_t mask)
{
    for (int i = 0; mask != 0; ++i, mask >>= 1)
    {
        if ((mask & 1u) != 0 && PlaneBoxDistance(planes[i], box) < 0.0f)
            return false;
    }
    return true;
}

// Boxes that merely touch don't count: centres 2 apart with extents of 1 give 2 < 2, which fails.
// IntersectMinMaxAABB accepts the same contact.
bool IntersectAABBAABBStrict(const AABB& a, const AABB& b)
{
    const Vector3f distance = Abs(a.m_Center - b.m_Center);
    const Vector3f reach = a.m_Extent + b.m_Extent;
    return distance.x < reach.x && distance.y < reach.y && distance.z < reach.z;
}

bool IntersectMinMaxAABB(const MinMaxAABB& a, const MinMaxAABB& b)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        if (a.m_Min[axis] > b.m_Max[axis] || b.m_Min[axis] > a.m_Max[axis])
            return false;
    }
    return true;
}

// Leaves out untouched when the boxes are apart. Boxes that touch give a result of zero thickness
// on that axis.
bool IntersectAABBAABBOut(const MinMaxAABB& a, const MinMaxAABB& b, MinMaxAABB& out)
{
    if (!IntersectMinMaxAABB(a, b))
        return false;
    for (int axis = 0; axis < 3; ++axis)
    {
        out.m_Min[axis] = std::max(a.m_Min[axis], b.m_Min[axis]);
        out.m_Max[axis] = std::min(a.m_Max[axis], b.m_Max[axis]);
    }
    return true;
}

// Strict comparison, so a radius of zero fails even when the centre is inside the box.
bool IntersectSphereAABB(const AABB& box, const Vector3f& center, float radius)
{
    return SqrDistancePointAABB(center, box) < radius * radius;
}

// Tests the box where the transform puts it instead of a world-space box around it. Bit 2 of
// transformType picks the slower path, which allows axes of different lengths or axes that aren't
// perpendicular.
bool IntersectSphereTransformedAABB(const AABB& localBox, const Matrix4x4f& world, int transformType,
                                    const Vector3f& center, float radius)
{
    const Vector3f axisX = world.GetAxisX();
    const Vector3f axisY = world.GetAxisY();
    const Vector3f axisZ = world.GetAxisZ();
    const Vector3f translation = world.GetPosition();
    if ((transformType & 2) == 0)
    {
        // Moves the sphere into local space without a matrix inverse, which needs perpendicular
        // axes of equal length. One factor f makes the axis a unit vector, the other undoes the
        // scale: with scale 2, an offset of 4 along X gives a dot product of 8, times 0.25 is 2,
        // and a radius of 1 becomes 0.5.
        const float f = transformType != 0 ? 1.0f / Magnitude(axisX) : 1.0f;
        const Vector3f relative = center - translation;
        const Vector3f local(Dot(relative, axisX) * f * f, Dot(relative, axisY) * f * f, Dot(relative, axisZ) * f * f);
        const float scaledRadius = radius * f;
        return SqrDistancePointAABB(local, localBox) < scaledRadius * scaledRadius;
    }
    const Vector3f& c = localBox.m_Center;
    const Vector3f boxCenter = translation + axisX * c.x + axisY * c.y + axisZ * c.z;
    const Vector3f delta = center - boxCenter;
    if (SqrMagnitude(delta) < radius * radius)
        return true;
    const Vector3f axes[3] = {axisX, axisY, axisZ};
    Vector3f unit[3];
    for (int i = 0; i < 3; ++i)
    {
        const float length = Magnitude(axes[i]);
        // An axis scaled to zero stays a zero vector instead of being divided by its length.
        unit[i] = length > 0.0f ? axes[i] / length : axes[i];
    }
    // The largest cosine between two axes; above 0.0001 they no longer count as perpendicular.
    const float k = std::max({std::fabs(Dot(unit[0], unit[1])), std::fabs(Dot(unit[0], unit[2])), std::fabs(Dot(unit[1], unit[2]))});
    Vector3f directions[3];
    float halfSizes[3];
    const bool skewed = k > 0.0001f;
    if (skewed)
    {
        Matrix4x4f basis;
        basis.SetIdentity();
        basis.SetBasis(axisX, axisY, axisZ);
        Matrix4x4f inverse;
        InvertMatrix4x4General3D(basis, inverse);
        inverse.Transpose();
        for (int i = 0; i < 3; ++i)
        {
            Vector3f row(inverse.Get(i, 0), inverse.Get(i, 1), inverse.Get(i, 2));
            const float length = Magnitude(row);
            // A zero direction makes both the projection and the half size zero, so this axis adds
            // no gap and can't reject the sphere.
            directions[i] = length < 0.00001f ? Vector3f(0.0f, 0.0f, 0.0f) : row / length;
            halfSizes[i] = localBox.m_Extent[i] * Dot(axes[i], directions[i]);
        }
    }
    else
    {
        for (int i = 0; i < 3; ++i)
        {
            directions[i] = unit[i];
            halfSizes[i] = localBox.m_Extent[i] * Magnitude(axes[i]);
        }
    }
    float largest = 0.0f;
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        // How far the sphere's centre lies beyond the box along this direction, zero when within
        // it. The half size can come out negative in the skewed case, hence its absolute value.
        const float g = std::max(0.0f, std::fabs(Dot(delta, directions[i])) - std::fabs(halfSizes[i]));
        largest = std::max(largest, g);
        sum += g * g;
    }
    // Along perpendicular directions the squared gaps add up to the squared distance. Skewed
    // directions don't allow that sum, so just the largest gap counts. Gaps of 3 and 4 with radius
    // 4.5 miss in the first case (25 against 20.25) and hit in the second (4 against 4.5).
    return skewed ? largest < radius : sum < radius * radius;
}

// The smallest distance among the planes the point is behind, or zero when it is behind none:
// behind two planes by 2 and 5 it returns 2. Needs unit normals for the result to be a length.
float PointOutsideDistance(const Vector3f& point, const Plane* planes, int count)
{
    float result = 0.0f;
    bool outside = false;
    for (int i = 0; i < count; ++i)
    {
        const float distance = planes[i].GetDistanceToPoint(point);
        if (distance >= 0.0f)
            continue;
        result = outside ? std::min(result, -distance) : -distance;
        outside = true;
    }
    return result;
}

// t counts in lengths of the ray direction. It is left alone for a parallel ray but is written
// when the plane lies behind the origin, so read it only after true. An origin on the plane
// returns false.
bool IntersectRayPlane(const Plane& plane, const Ray& ray, float& t)
{
    const float denominator = Dot(plane.m_Normal, ray.m_Direction);
    if (std::fabs(denominator) <= kParallelEpsilon)
        return false;
    t = (-Dot(plane.m_Normal, ray.m_Origin) - plane.m_Distance) / denominator;
    return t > 0.0f;
}

bool IntersectSegmentPlane(const Vector3f& p0, const Vector3f& p1, const Plane& plane, Vector3f& point)
{
    const Vector3f segment = p1 - p0;
    const float denominator = Dot(plane.m_Normal, segment);
    if (std::fabs(denominator) <= kParallelEpsilon)
        return false;
    // Both ends count as hits. For signed distances of 1 at p0 and -3 at p1 the denominator is -4
    // and t is 0.25, a quarter of the way along.
    const float t = (-Dot(plane.m_Normal, p0) - plane.m_Distance) / denominator;
    if (t < 0.0f || t > 1.0f)
        return false;
    point = p0 + segment * t;
    return true;
}

bool IntersectRayAABB(const Ray& ray, const AABB& box, float& tNear, float& tFar)
{
    return IntersectRayAABBRange(ray, box, tNear, tFar);
}

// The Möller–Trumbore test, hitting triangles from either side. As edge1 runs to c and edge2 to b,
// u is the weight of c and v that of b. t is written only on a hit, and a hit at the origin
// counts.
bool IntersectRayTriangle(const Ray& ray, const Vector3f& a, const Vector3f& b, const Vector3f& c, float& t)
{
    const Vector3f edge1 = c - a;
    const Vector3f edge2 = b - a;
    const Vector3f p = Cross(ray.m_Direction, edge2);
    const float determinant = Dot(edge1, p);
    if (std::fabs(determinant) < kParallelEpsilon)
        return false;
    const float inverse = 1.0f / determinant;
    const Vector3f s = ray.m_Origin - a;
    const float u = Dot(s, p) * inverse;
    if (u < 0.0f || u > 1.0f)
        return false;
    const Vector3f q = Cross(s, edge1);
    const float v = Dot(ray.m_Direction, q) * inverse;
    if (v < 0.0f || u + v > 1.0f)
        return false;
    const float hit = Dot(edge2, q) * inverse;
    if (hit < 0.0f)
        return false;
    t = hit;
    return true;
}

float TriangleArea(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    return 0.5f * Magnitude(Cross(b - a, c - a));
}

void GetFrustumCorners(const Matrix4x4f& clipToWorld, Vector3f corners[8])
{
    // Counter-clockwise in clip x and y from the lower left, near face first, so corner i + 4 is
    // the far end of the edge that starts at corner i. Clip depth runs from -1 to 1.
    static const float kClipCorners[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                             {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    for (int i = 0; i < 8; ++i)
        corners[i] = ProjectPointDividingByW(clipToWorld, Vector3f(kClipCorners[i][0], kClipCorners[i][1], kClipCorners[i][2]));
}

// Fractions run along each edge from 0 at the near face to 1 at the far face: an edge from depth 1
// to 101 cut at 0.1 lands on 11. The output must not be the input array, since the near corner is
// read again after out[i] is written.
void SliceFrustumCorners(const Vector3f corners[8], Vector3f out[8], float nearFraction, float farFraction)
{
    for (int i = 0; i < 4; ++i)
    {
        const Vector3f& nearCorner = corners[i];
        const Vector3f& farCorner = corners[i + 4];
        out[i] = nearCorner + (farCorner - nearCorner) * nearFraction;
        out[i + 4] = nearCorner + (farCorner - nearCorner) * farFraction;
    }
}

void GetFrustumSliceBoundingSphere(const Vector3f corners[8], Vector3f& center, float& radius)
{
    const Vector3f& c0 = corners[0];
    const Vector3f& c3 = corners[3];
    const Vector3f& c5 = corners[5];
    const Vector3f& c7 = corners[7];
    // First tries the sphere around the far face's diagonal, which is enough for a short, wide
    // slice. Checking two near corners suffices when the near corners are all equally far from the
    // far face's centre, as in a symmetric frustum.
    Vector3f middle = (c5 + c7) * 0.5f;
    float radiusSq = SqrMagnitude(c5 - middle);
    if (SqrMagnitude(c0 - middle) <= radiusSq && SqrMagnitude(c3 - middle) <= radiusSq)
    {
        center = middle;
        radius = std::sqrt(radiusSq);
        return;
    }
    middle = (c0 + c3) * 0.5f;
    radiusSq = SqrMagnitude(c0 - middle);
    if (SqrMagnitude(c5 - middle) <= radiusSq && SqrMagnitude(c7 - middle) <= radiusSq)
    {
        center = middle;
        radius = std::sqrt(radiusSq);
        return;
    }
    // Otherwise takes the sphere through the four points. Each satisfies 2cx*x + 2cy*y + 2cz*z +
    // (r² - |c|²) = x² + y² + z², four linear equations solved by Cramer's rule in doubles. The
    // points must not lie in one plane, or detA is zero.
    const Vector3f* points[4] = {&c0, &c3, &c5, &c7};
    double a[4][4], dx[4][4], dy[4][4], dz[4][4], cm[4][4];
    for (int i = 0; i < 4; ++i)
    {
        const double x = points[i]->x, y = points[i]->y, z = points[i]->z;
        const double lengthSq = x * x + y * y + z * z;
        const double rowA[4] = {x, y, z, 1.0};
        const double rowX[4] = {lengthSq, y, z, 1.0};
        const double rowY[4] = {x, lengthSq, z, 1.0};
        const double rowZ[4] = {x, y, lengthSq, 1.0};
        const double rowC[4] = {lengthSq, x, y, z};
        for (int j = 0; j < 4; ++j)
        {
            a[i][j] = rowA[j];
            dx[i][j] = rowX[j];
            dy[i][j] = rowY[j];
            dz[i][j] = rowZ[j];
            cm[i][j] = rowC[j];
        }
    }
    const double detA = Determinant4(a);
    const double cx = Determinant4(dx) / (2.0 * detA);
    const double cy = Determinant4(dy) / (2.0 * detA);
    const double cz = Determinant4(dz) / (2.0 * detA);
    center = Vector3f(static_cast<float>(cx), static_cast<float>(cy), static_cast<float>(cz));
    // Cramer's rule would put the squared lengths in the last column; cm has them first, which
    // flips the determinant's sign. So r² - |c|² is -det(cm) / detA.
    radius = static_cast<float>(std::sqrt(cx * cx + cy * cy + cz * cz - Determinant4(cm) / detA));
}

void GetSpotLightPyramid(const Matrix4x4f& lightToWorld, float range, float cotangentHalfAngle, Vector3f points[5])
{
    const Vector3f x = lightToWorld.GetAxisX();
    const Vector3f y = lightToWorld.GetAxisY();
    const Vector3f z = lightToWorld.GetAxisZ();
    const Vector3f p = lightToWorld.GetPosition();
    // Dividing by the cotangent multiplies by the tangent: range 10 and a half angle of 45 degrees
    // give a half width of 10. Scaled axes would scale the pyramid as well.
    const float h = range / cotangentHalfAngle;
    const Vector3f farCenter = p + z * range;
    points[0] = p;
    points[1] = farCenter - x * h - y * h;
    points[2] = farCenter + x * h - y * h;
    points[3] = farCenter + x * h + y * h;
    points[4] = farCenter - x * h + y * h;
}

// Walks the edges and writes what each one ends with, so the result starts from the second vertex.
// A square over x = -1 to 1 clipped to x >= 0 keeps four vertices and adds two cap points.
// outCount is reset here but capCount isn't: the caller sets it to zero, or lets cap points pile
// up over several calls. Fewer than three vertices return false.
bool ClipPolygonByPlane(int vertexCount, const Vector3f* vertices, const Plane& plane, Vector3f* out, int& outCount,
                        Vector3f* capPoints, uint8_t& capCount)
{
    outCount = 0;
    if (vertexCount < 3)
        return false;
    for (int k = 0; k < vertexCount; ++k)
    {
        const Vector3f& from = vertices[k];
        const Vector3f& to = vertices[(k + 1) % vertexCount];
        const bool fromOutside = plane.GetDistanceToPoint(from) < 0.0f;
        const bool toOutside = plane.GetDistanceToPoint(to) < 0.0f;
        if (!fromOutside && !toOutside)
        {
            out[outCount++] = to;
            continue;
        }
        if (fromOutside && toOutside)
            continue;
        Vector3f cut;
        if (IntersectSegmentPlane(from, to, plane, cut))
        {
            out[outCount++] = cut;
            capPoints[capCount++] = cut;
        }
        // An edge coming back inside adds its end after the cut, which keeps the winding.
        if (fromOutside)
            out[outCount++] = to;
    }
    return outCount > 0;
}

// Grows the bounds passed in, so they must hold a start value. Clipping comes before projection
// because the projection doesn't reject points with negative w. Polygons of more than 63 vertices
// are skipped.
void GetClippedPolygonsClipBounds(const Vector3f* const* polygons, const int* vertexCounts, int polygonCount,
                                  const Plane& plane, const Matrix4x4f& clip, MinMaxAABB& bounds)
{
    for (int p = 0; p < polygonCount; ++p)
    {
        // A convex polygon clipped by one plane gains at most one vertex.
        Vector3f clipped[64];
        Vector3f cap[64];
        uint8_t capCount = 0;
        int count = 0;
        if (vertexCounts[p] > 63 || !ClipPolygonByPlane(vertexCounts[p], polygons[p], plane, clipped, count, cap, capCount))
            continue;
        for (int i = 0; i < count; ++i)
        {
            const Vector3f projected = ProjectPointDividingByW(clip, clipped[i]);
            for (int axis = 0; axis < 3; ++axis)
            {
                bounds.m_Min[axis] = std::min(bounds.m_Min[axis], projected[axis]);
                bounds.m_Max[axis] = std::max(bounds.m_Max[axis], projected[axis]);
            }
        }
    }
    // Limits x and y to the clip square and leaves depth as it is. Bounds wholly off screen come
    // out inverted: x from 2 to 3 becomes minimum 2, maximum 1.
    bounds.m_Min.x = std::max(bounds.m_Min.x, -1.0f);
    bounds.m_Min.y = std::max(bounds.m_Min.y, -1.0f);
    bounds.m_Max.x = std::min(bounds.m_Max.x, 1.0f);
    bounds.m_Max.y = std::min(bounds.m_Max.y, 1.0f);
}

// Clips the frustum's faces to the box, then adds for each remaining vertex the point where a line
// from it towards the light leaves the box. The points thus also span the space from which casters
// can throw shadows into the view. The list comes out empty when frustum and box don't meet.
void GetShadowCasterVolumePoints(const Vector3f corners[8], const Vector3f& lightDirection, const MinMaxAABB& box,
                                 dynamic_array<Vector3f>& points)
{
    points.resize_uninitialized(0);
    static const int kFaces[6][4] = {{0, 1, 2, 3}, {4, 7, 6, 5}, {0, 3, 7, 4}, {1, 5, 6, 2}, {0, 4, 5, 1}, {3, 2, 6, 7}};
    std::vector<std::vector<Vector3f>> polygons;
    for (const auto& face : kFaces)
        polygons.push_back({corners[face[0]], corners[face[1]], corners[face[2]], corners[face[3]]});
    const Plane boxPlanes[6] = {Plane(Vector3f(0, 1, 0), -box.m_Min.y), Plane(Vector3f(0, -1, 0), box.m_Max.y),
                                Plane(Vector3f(1, 0, 0), -box.m_Min.x), Plane(Vector3f(-1, 0, 0), box.m_Max.x),
                                Plane(Vector3f(0, 0, 1), -box.m_Min.z), Plane(Vector3f(0, 0, -1), box.m_Max.z)};
    for (int p = 0; p < 6 && !polygons.empty(); ++p)
    {
        std::vector<std::vector<Vector3f>> clipped;
        std::vector<Vector3f> cap;
        for (const std::vector<Vector3f>& polygon : polygons)
        {
            // One plane adds at most one vertex per polygon; cap points are counted in a byte.
            std::vector<Vector3f> out(polygon.size() * 2 + 1);
            Vector3f capPoints[256];
            uint8_t capCount = 0;
            int count = 0;
            if (polygon.size() > 127)
                continue;
            if (ClipPolygonByPlane(static_cast<int>(polygon.size()), polygon.data(), boxPlanes[p], out.data(), count,
                                   capPoints, capCount))
            {
                out.resize(static_cast<size_t>(count));
                clipped.push_back(std::move(out));
            }
            cap.insert(cap.end(), capPoints, capPoints + capCount);
        }
        // The cap closes the opening left by this cut, so that the next planes clip it too. After
        // the last plane it would only repeat points, as the cut points are also in the clipped
        // polygons.
        if (p < 5 && !cap.empty())
            clipped.push_back(std::move(cap));
        polygons = std::move(clipped);
    }
    size_t vertexCount = 0;
    for (const std::vector<Vector3f>& polygon : polygons)
        vertexCount += polygon.size();
    points.reserve(vertexCount * 2);
    const Vector3f away = -lightDirection;
    for (const std::vector<Vector3f>& polygon : polygons)
    {
        for (const Vector3f& point : polygon)
        {
            points.push_back(point);
            float nearest = 0.0f;
            float farthest = 1e30f;
            bool empty = false;
            for (int axis = 0; axis < 3 && !empty; ++axis)
            {
                const float m = away[axis];
                // The line runs parallel to this pair of box sides, so they can't limit t; the
                // point is either between them or the line misses the box.
                if (std::fabs(m) <= 1e-10f)
                {
                    empty = point[axis] < box.m_Min[axis] || point[axis] > box.m_Max[axis];
                    continue;
                }
                float t1 = (box.m_Min[axis] - point[axis]) / m;
                float t2 = (box.m_Max[axis] - point[axis]) / m;
                if (t1 > t2)
                    std::swap(t1, t2);
                // Narrows the stretch of the line inside the box, axis by axis. For y from 0 to
                // 10, a point at y = 3 and light shining straight down, the line leaves at t = 7
                // and the added point has y = 10.
                nearest = std::max(nearest, t1);
                farthest = std::min(farthest, t2);
                empty = nearest > farthest;
            }
            if (empty)
                continue;
            const float t = farthest >= 0.0f ? farthest : nearest;
            points.push_back(point + away * t);
        }
    }
}

// Stores four planes per group, component by component, and fills the last group by repeating the
// last plane, which can't change a test's outcome. Six planes make two groups, with plane 5 in
// lanes 1, 2 and 3 of the second.
int PackPlaneGroups(const Plane* planes, int count, PlaneGroup* groups)
{
    const int groupCount = (count + 3) / 4;
    for (int g = 0; g < groupCount; ++g)
    {
        for (int lane = 0; lane < 4; ++lane)
        {
            const Plane& plane = planes[std::min(g * 4 + lane, count - 1)];
            groups[g].a[lane] = plane.m_Normal.x;
            groups[g].b[lane] = plane.m_Normal.y;
            groups[g].c[lane] = plane.m_Normal.z;
            groups[g].d[lane] = plane.m_Distance;
        }
    }
    return groupCount;
}

// Gives the result of IntersectAABBPlanes for groups from PackPlaneGroups. planeCount counts
// planes, not groups, and whole groups are tested, so the spare lanes must be filled.
bool IntersectAABBPlanesSIMD(const AABB& box, const PlaneGroup* groups, int planeCount)
{
    const Vector3f& c = box.m_Center;
    const Vector3f& e = box.m_Extent;
    for (int g = 0; g * 4 < planeCount; ++g)
    {
        const PlaneGroup& group = groups[g];
        float distance[4];
        for (int lane = 0; lane < 4; ++lane)
            distance[lane] = group.a[lane] * c.x + group.b[lane] * c.y + group.c[lane] * c.z + group.d[lane] +
                             std::fabs(group.a[lane]) * e.x + std::fabs(group.b[lane]) * e.y + std::fabs(group.c[lane]) * e.z;
        if (distance[0] < 0.0f || distance[1] < 0.0f || distance[2] < 0.0f || distance[3] < 0.0f)
            return false;
    }
    return true;
}

// The sphere has its centre in xyz and its radius in w. The distance is compared with that radius,
// so the normals must have unit length here, unlike in the box test.
bool IntersectSpherePlanesSIMD(const Vector4f& sphere, const PlaneGroup* groups, int planeCount)
{
    for (int g = 0; g * 4 < planeCount; ++g)
    {
        const PlaneGroup& group = groups[g];
        for (int lane = 0; lane < 4; ++lane)
        {
            const float distance = group.a[lane] * sphere.x + group.b[lane] * sphere.y + group.c[lane] * sphere.z + group.d[lane];
            if (distance < -sphere.w)
                return false;
        }
    }
    return true;
}

// The checks shared by the three caster filters. The null check comes first, so a filter may use
// node.renderer once this has returned true. The layer must be below 32 for the mask shift.
bool IsShadowCasterCandidate(const ShadowCasterCullInput& input, const SceneNode& node, const AABB& bounds)
{
    const BaseRenderer* renderer = node.renderer;
    if (renderer == nullptr || renderer->GetCastShadows() == 0)
        return false;
    if (input.excludeLightmapped && renderer->GetLightmapIndexWord() != 0xFFFFFFFFu)
        return false;
    if ((input.casterCullingMask & (1u << node.layer)) == 0)
        return false;
    const ShadowCullData& data = *input.cullData;
    const float distance = data.layerCullDistances[node.layer];
    // Zero means that the layer has no distance limit.
    if (distance == 0.0f)
        return true;
    // The spherical limit looks at the box centre alone: with a limit of 100, a box centred at 101
    // is dropped however large it is. The plane limit below keeps a box as long as part of it
    // reaches inside.
    if (data.layerCullSpherical)
        return SqrMagnitude(bounds.m_Center - data.cameraPosition) <= distance * distance;
    const Plane plane(data.shadowRegionPlane.m_Normal, distance + data.distanceOffset);
    return PlaneBoxDistance(plane, bounds) >= 0.0f;
}

namespace
{
// Moves the accepted indices to the front in their old order; 4, 7, 9 without 7 becomes 4, 9 with
// size 2. Writing in place works because kept can't pass i.
template<class Test>
void KeepShadowCasterIndices(IndexList& list, Test&& test)
{
    uint32_t kept = 0;
    for (uint32_t i = 0; i < list.size; ++i)
    {
        const int32_t index = list.indices[i];
        if (test(index))
            list.indices[kept++] = index;
    }
    list.size = kept;
}
} // namespace

void CullShadowCasters(const ShadowCasterCullInput& input, const SceneNode* nodes, const AABB* bounds, IndexList& list)
{
    KeepShadowCasterIndices(list, [&](int32_t i) { return IsShadowCasterCandidate(input, nodes[i], bounds[i]); });
}

void CullShadowCastersInSphere(const ShadowCasterCullInput& input, const SceneNode* nodes, const AABB* bounds,
                               IndexList& list)
{
    KeepShadowCasterIndices(list, [&](int32_t i) {
        return IsShadowCasterCandidate(input, nodes[i], bounds[i]) &&
               IntersectSphereAABB(bounds[i], input.sphereCenter, input.sphereRadius);
    });
}

void CullShadowCastersInVolume(const ShadowCasterCullInput& input, const SceneNode* nodes, const AABB* bounds,
                               IndexList& list)
{
    KeepShadowCasterIndices(list, [&](int32_t i) {
        // The world box is tested first since it needs no matrix work. The remaining casters get a
        // tighter test of their local box, which follows the object's rotation.
        if (!IsShadowCasterCandidate(input, nodes[i], bounds[i]) || !IntersectAABBFrustum(bounds[i], input.volumePlanes))
            return false;
        const TransformInfo& info = nodes[i].renderer->GetTransformInfo();
        Matrix4x4f clip = input.lightProjection;
        clip *= input.lightView;
        clip *= info.worldMatrix;
        Plane planes[6];
        // The matrix starts from the renderer's local space, so these planes fit localAABB. They
        // aren't normalised, which is fine as only signs are tested.
        ExtractClipPlanesForVolume(clip, planes);
        return IntersectAABBFrustum(info.localAABB, planes);
    });
}

bool IntersectShadowRegion(const ShadowCullData& data, const AABB& box)
{
    if (!data.useSphere)
        return IntersectAABBPlanes(box, &data.shadowRegionPlane, 1);
    // A centre within the quick radius is accepted without measuring the distance to the box; the
    // field is already squared.
    if (SqrMagnitude(box.m_Center - data.shadowRegionCenter) < data.quickAcceptRadiusSq)
        return true;
    return IntersectSphereAABB(box, data.shadowRegionCenter, data.shadowRegionRadius);
}
