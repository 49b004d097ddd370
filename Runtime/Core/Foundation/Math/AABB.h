#pragma once

#include <cstdint>
#include <limits>

#include "Runtime/Core/Foundation/Math/Quaternion.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"

class Matrix4x4f;

// Axis-aligned box as centre and half size (extent, non-negative for a valid box). Serialised as
// "AABB" with "m_Center" and "m_Extent".
class AABB
{
public:
    Vector3f m_Center;
    Vector3f m_Extent;

    constexpr AABB() = default;
    constexpr AABB(const Vector3f& center, const Vector3f& extent) : m_Center(center), m_Extent(extent) {}

    const Vector3f& GetCenter() const { return m_Center; }
    const Vector3f& GetExtent() const { return m_Extent; }
    Vector3f GetMin() const { return m_Center - m_Extent; }
    Vector3f GetMax() const { return m_Center + m_Extent; }

    // Eight corners, x varying fastest, then y, then z: (−,−,−), (+,−,−), (−,+,−), (+,+,−), (−,−,+) …
    void GetCorners(Vector3f corners[8]) const;
    // Faces belong to the box.
    bool ContainsPoint(const Vector3f& point) const;
    // True when this box lies within outer, faces included.
    bool IsInside(const AABB& outer) const;

    bool operator==(const AABB& o) const { return m_Center == o.m_Center && m_Extent == o.m_Extent; }

    static const AABB zero;
};

// Constant-initialised, so it holds its value before any start-up code reads it.
inline constexpr AABB AABB::zero{Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f)};

// Axis-aligned box as minimum and maximum corner. The default box is empty (min +∞, max −∞),
// so the first point or box encapsulated defines it.
class MinMaxAABB
{
public:
    Vector3f m_Min{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                   std::numeric_limits<float>::infinity()};
    Vector3f m_Max{-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                   -std::numeric_limits<float>::infinity()};

    constexpr MinMaxAABB() = default;
    constexpr MinMaxAABB(const Vector3f& min, const Vector3f& max) : m_Min(min), m_Max(max) {}
    explicit MinMaxAABB(const AABB& box) : m_Min(box.GetMin()), m_Max(box.GetMax()) {}

    const Vector3f& GetMin() const { return m_Min; }
    const Vector3f& GetMax() const { return m_Max; }
    Vector3f GetCenter() const { return (m_Min + m_Max) * 0.5f; }
    Vector3f GetExtent() const { return (m_Max - m_Min) * 0.5f; }
    bool IsValid() const { return m_Min.x <= m_Max.x && m_Min.y <= m_Max.y && m_Min.z <= m_Max.z; }

    void Encapsulate(const Vector3f& point);
    void Encapsulate(const MinMaxAABB& other);

    // Around the rectangle at min z, then the same at max z: (min.x, min.y), (max.x, min.y),
    // (max.x, max.y), (min.x, max.y).
    void GetCorners(Vector3f corners[8]) const;
};

// The squared distance from point to the nearest point of box; 0 inside.
float SqrDistancePointAABB(const Vector3f& point, const AABB& box);
// The nearest point of box and its squared distance; an inside point is its own closest point.
void ClosestPointOnAABB(const Vector3f& point, const AABB& box, Vector3f& closest, float& sqrDistance);

// Conservative box of an affine transform: centre M·centre, extent |M 3x3| · extent.
void TransformAABB(const AABB& box, const Matrix4x4f& matrix, AABB& result);
void TransformAABBByPositionRotation(const AABB& box, const Vector3f& position, const Quaternionf& rotation, AABB& result);
// Into the local frame of (position, rotation).
void InverseTransformAABBByPositionRotation(const AABB& box, const Vector3f& position, const Quaternionf& rotation, AABB& result);
// Bounds of the eight corners transformed as points (M·(p, 1), no perspective divide): tight
// where TransformAABB is conservative.
void TransformAABBExact(const AABB& box, const Matrix4x4f& matrix, AABB& result);
void TransformAABBByCorners(const MinMaxAABB& box, const Matrix4x4f& matrix, MinMaxAABB& result);

// Boxes overlap when on every axis the centres are at most the sum of the extents apart
// (touching boxes overlap).
bool IntersectAABBAABB(const AABB& a, const AABB& b);

// A bounds record of the physics module's batched ray query: an index followed by its box.
struct BoundsRecord
{
    int32_t index = 0;
    MinMaxAABB bounds;
};

// Whether the record's box overlaps any of the count boxes (false for a count of 0).
bool IntersectAABBWithAny(const BoundsRecord& record, const AABB* boxes, int count);
// Union of the records' boxes; the empty MinMaxAABB for no records.
MinMaxAABB UnionOfBoundsRecords(const BoundsRecord* records, int count);
