/*
 * Geometry on axis-aligned boxes: corners, containment, growth, distance to a point, transforms
 * and overlap. Centre-and-extent boxes go through a matrix either cheaply, by turning centre and
 * extent separately, or tightly, by collecting the transformed corners in a MinMaxAABB that starts
 * out empty and grows. Both routes read what they need from the input before they overwrite it, so
 * the result may be the input box. The overlap tests work on the centre-and-extent form, and a
 * bounds record is converted to it first.
 */
#include "Runtime/Core/Foundation/Math/AABB.h"

#include <cmath>

#include "Runtime/Core/Foundation/Math/Matrix3x3.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Math/MatrixQuaternionConversion.h"

// Each bit of i picks the low or high side of one axis: i = 5 (binary 101) gives (hi.x, lo.y,
// hi.z).
void AABB::GetCorners(Vector3f corners[8]) const
{
    const Vector3f lo = GetMin();
    const Vector3f hi = GetMax();
    for (int i = 0; i < 8; ++i)
        corners[i] = Vector3f((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
}

bool AABB::ContainsPoint(const Vector3f& point) const
{
    // The range test is negated as a whole, so a NaN coordinate, which fails every comparison,
    // counts as outside.
    for (int axis = 0; axis < 3; ++axis)
        if (!(m_Center[axis] - m_Extent[axis] <= point[axis] && point[axis] <= m_Center[axis] + m_Extent[axis]))
            return false;
    return true;
}

bool AABB::IsInside(const AABB& outer) const
{
    const Vector3f innerMin = GetMin(), innerMax = GetMax();
    const Vector3f outerMin = outer.GetMin(), outerMax = outer.GetMax();
    for (int axis = 0; axis < 3; ++axis)
        if (!(innerMin[axis] >= outerMin[axis] && innerMax[axis] <= outerMax[axis]))
            return false;
    return true;
}

// Both corners are updated for each point. On an empty box the first point must replace +∞ in the
// minimum and −∞ in the maximum, so an either-or update would leave one side infinite.
void MinMaxAABB::Encapsulate(const Vector3f& point)
{
    m_Min = Min(m_Min, point);
    m_Max = Max(m_Max, point);
}

// Adding an empty box changes nothing, because its +∞ minimum and −∞ maximum lose each comparison.
void MinMaxAABB::Encapsulate(const MinMaxAABB& other)
{
    m_Min = Min(m_Min, other.m_Min);
    m_Max = Max(m_Max, other.m_Max);
}

void MinMaxAABB::GetCorners(Vector3f corners[8]) const
{
    for (int layer = 0; layer < 2; ++layer)
    {
        const float z = layer == 0 ? m_Min.z : m_Max.z;
        // Layer 1 starts at corners[4]. The order differs from AABB::GetCorners: index 2 is
        // (max.x, max.y) here but (min.x, max.y) there, so code that relies on indices can't swap
        // the two.
        Vector3f* c = corners + layer * 4;
        c[0] = Vector3f(m_Min.x, m_Min.y, z);
        c[1] = Vector3f(m_Max.x, m_Min.y, z);
        c[2] = Vector3f(m_Max.x, m_Max.y, z);
        c[3] = Vector3f(m_Min.x, m_Max.y, z);
    }
}

float SqrDistancePointAABB(const Vector3f& point, const AABB& box)
{
    float sqrDistance = 0.0f;
    for (int axis = 0; axis < 3; ++axis)
    {
        const float offset = point[axis] - box.m_Center[axis];
        // Folding the offset with fabs handles both sides of the box at once. With centre 0,
        // extents 1 and point (3, 0, 2), beyond is 2, −1 and 1, so the result is 4 + 1 = 5.
        const float beyond = std::fabs(offset) - box.m_Extent[axis];
        // A negative value means the point lies between the two faces on this axis; squaring it
        // would add a false distance.
        if (beyond > 0.0f)
            sqrDistance += beyond * beyond;
    }
    return sqrDistance;
}

void ClosestPointOnAABB(const Vector3f& point, const AABB& box, Vector3f& closest, float& sqrDistance)
{
    Vector3f offset = point - box.m_Center;
    float accumulated = 0.0f;
    for (int axis = 0; axis < 3; ++axis)
    {
        const float extent = box.m_Extent[axis];
        float clamped = offset[axis];
        if (clamped < -extent)
            clamped = -extent;
        else if (clamped > extent)
            clamped = extent;
        // Taken before offset is overwritten with the clamped value, since it needs the original.
        // An offset of 3 with extent 1 clamps to 1 and adds 2² = 4.
        const float delta = offset[axis] - clamped;
        accumulated += delta * delta;
        offset[axis] = clamped;
    }

    if (accumulated != 0.0f)
    {
        closest = box.m_Center + offset;
        sqrDistance = accumulated;
    }
    else
    {
        // Returning the point itself keeps its exact bits, where centre plus offset could differ
        // by rounding.
        closest = point;
        sqrDistance = 0.0f;
    }
}

namespace
{
// Extent of a box whose axes went through the linear part: extent i = Σj |L(i, j)| · extent j.
Vector3f AbsTransformExtent(const Matrix3x3f& linear, const Vector3f& extent)
{
    // Absolute values choose, for each output axis, the corner signs that reach furthest. A
    // quarter turn about z takes extent (1, 2, 3) to (2, 1, 3); plain signed products could cancel
    // or go negative.
    Vector3f result;
    for (int i = 0; i < 3; ++i)
        result[i] = std::fabs(linear.Get(i, 0)) * extent.x + std::fabs(linear.Get(i, 1)) * extent.y + std::fabs(linear.Get(i, 2)) * extent.z;
    return result;
}
}

void TransformAABB(const AABB& box, const Matrix4x4f& matrix, AABB& result)
{
    const Vector3f center = matrix.MultiplyPoint3(box.m_Center);
    result.m_Extent = AbsTransformExtent(Matrix3x3f(matrix), box.m_Extent);
    result.m_Center = center;
}

void TransformAABBByPositionRotation(const AABB& box, const Vector3f& position, const Quaternionf& rotation, AABB& result)
{
    Matrix3x3f r;
    QuaternionToMatrix3x3(rotation, r);
    const Vector3f center = r.MultiplyPoint3(box.m_Center) + position;
    result.m_Extent = AbsTransformExtent(r, box.m_Extent);
    result.m_Center = center;
}

void InverseTransformAABBByPositionRotation(const AABB& box, const Vector3f& position, const Quaternionf& rotation, AABB& result)
{
    Matrix3x3f r;
    // The conjugate equals the inverse only for a unit quaternion, so rotation must be normalised.
    QuaternionToMatrix3x3(Conjugate(rotation), r);
    // Undoing "rotate, then move" means moving back first and rotating second. With no rotation
    // and position (10, 0, 0), a centre at (12, 0, 0) becomes (2, 0, 0).
    const Vector3f center = r.MultiplyPoint3(box.m_Center - position);
    result.m_Extent = AbsTransformExtent(r, box.m_Extent);
    result.m_Center = center;
}

namespace
{
// Exact bounds of a box under any matrix (projective ones too): the bounds of its eight corners.
template <class Box>
MinMaxAABB BoundsOfTransformedCorners(const Box& box, const Matrix4x4f& matrix)
{
    // Works for both box types although their corner orders differ, because the union doesn't
    // depend on order.
    Vector3f corners[8];
    box.GetCorners(corners);
    MinMaxAABB bounds;
    for (const Vector3f& corner : corners)
        bounds.Encapsulate(matrix.MultiplyPoint3(corner));
    return bounds;
}
}

void TransformAABBExact(const AABB& box, const Matrix4x4f& matrix, AABB& result)
{
    const MinMaxAABB bounds = BoundsOfTransformedCorners(box, matrix);
    result.m_Center = (bounds.m_Max + bounds.m_Min) * 0.5f;
    result.m_Extent = (bounds.m_Max - bounds.m_Min) * 0.5f;
}

void TransformAABBByCorners(const MinMaxAABB& box, const Matrix4x4f& matrix, MinMaxAABB& result)
{
    result = BoundsOfTransformedCorners(box, matrix);
}

bool IntersectAABBAABB(const AABB& a, const AABB& b)
{
    // Looks for one axis that separates the boxes. Extents 1 and 2 with centres 3 apart give 3 >
    // 3, which is false, so boxes that just touch still overlap.
    for (int axis = 0; axis < 3; ++axis)
        if (std::fabs(a.m_Center[axis] - b.m_Center[axis]) > a.m_Extent[axis] + b.m_Extent[axis])
            return false;
    return true;
}

bool IntersectAABBWithAny(const BoundsRecord& record, const AABB* boxes, int count)
{
    const Vector3f size = record.bounds.m_Max - record.bounds.m_Min;
    // The probe is built once for the whole loop. Abs keeps the extent non-negative when a record
    // has its corners swapped: min 4 and max 2 give size −2, centre 3 and extent 1.
    const AABB probe(record.bounds.m_Min + size * 0.5f, Abs(size * 0.5f));
    for (int i = 0; i < count; ++i)
        if (IntersectAABBAABB(probe, boxes[i]))
            return true;
    return false;
}

MinMaxAABB UnionOfBoundsRecords(const BoundsRecord* records, int count)
{
    MinMaxAABB bounds;
    for (int i = 0; i < count; ++i)
        bounds.Encapsulate(records[i].bounds);
    return bounds;
}
