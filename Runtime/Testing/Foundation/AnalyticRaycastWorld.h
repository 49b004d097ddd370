/*
 * Shapes sit in one flat list, and each query walks all of it, filtering by layer and solving the
 * ray against each remaining shape with the same private routine. The batch query turns segments
 * into a unit direction and a length, while the single-ray queries pass the ray's direction on as
 * given. The routine reports a distance from the origin and leaves range checks to its callers.
 * Only the batch query filters triggers and updates the counters.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Runtime/Core/Foundation/Registration/IRaycast.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"

// A world of infinite planes, spheres and axis-aligned boxes that answers the ray queries the way
// the physics module does: the nearest hit at a distance above 0, trigger shapes never in a batch,
// layers by mask, static shapes only when asked. Installed for its lifetime; counts its batches
// and the segments they held.
class AnalyticRaycastWorld final : public IRaycast
{
public:
    enum ShapeKind
    {
        kPlane,
        kSphere,
        kBox,
    };
    // The Add methods fill the first five fields, so a new shape is on layer 0, solid and static;
    // a test changes that through the public list.
    struct Shape
    {
        ShapeKind kind;
        Vector3f centre;       // a point of a plane, the centre of a sphere or box
        Vector3f size;         // a plane's unit normal, a sphere's radius in x, a box's half-extents
        int32_t colliderID;
        int32_t bodyID;        // the attached body's, or the collider's own
        int layer = 0;
        bool isTrigger = false;
        bool isStatic = true;
    };

    AnalyticRaycastWorld() { SetIRaycast(this); }
    ~AnalyticRaycastWorld() override
    {
        // A world installed after this one stays registered when this one is destroyed.
        if (GetIRaycast() == this)
            SetIRaycast(nullptr);
    }
    AnalyticRaycastWorld(const AnalyticRaycastWorld&) = delete;
    AnalyticRaycastWorld& operator=(const AnalyticRaycastWorld&) = delete;

    void AddPlane(const Vector3f& point, const Vector3f& normal, int32_t colliderID, int32_t bodyID)
    {
        // The normal must have unit length, because its dot products are used as heights above the
        // plane.
        shapes.push_back({kPlane, point, Normalize(normal), colliderID, bodyID});
    }
    void AddSphere(const Vector3f& centre, float radius, int32_t colliderID, int32_t bodyID)
    {
        shapes.push_back({kSphere, centre, Vector3f(radius, 0.0f, 0.0f), colliderID, bodyID});
    }
    void AddBox(const Vector3f& centre, const Vector3f& halfExtents, int32_t colliderID, int32_t bodyID)
    {
        shapes.push_back({kBox, centre, halfExtents, colliderID, bodyID});
    }

    // Writes at most one hit per segment, so hits needs room for segmentCount entries. Misses
    // leave no gap: if the middle one of three segments misses, 2 is returned and the two hits
    // carry the segment indices 0 and 2.
    int BatchQuery(const BatchQuerySegment* segments, int segmentCount, BatchQueryHit* hits, uint32_t layerMask, bool staticOnly,
                   QueryTriggerInteraction) override
    {
        ++batches;
        segmentsQueried += segmentCount;
        lastStaticOnly = staticOnly;
        int written = 0;
        for (int s = 0; s < segmentCount; ++s)
        {
            const Vector3f delta = segments[s].end - segments[s].start;
            const float length = Magnitude(delta);
            // Too short to give a direction, and dividing by a zero length would spoil the
            // results. The segment still counts as queried.
            if (length <= 1e-6f)
                continue;
            const Vector3f direction = delta * (1.0f / length);
            // The search starts at the segment's length and accepts only smaller distances, so a
            // surface exactly at the end is missed and the first of two equally near shapes wins.
            float best = length;
            const Shape* nearest = nullptr;
            Vector3f normal;
            for (const Shape& shape : shapes)
            {
                // A layer is a bit number, so it must be within 0 to 31: layer 3 passes only when
                // the mask contains 8.
                if (shape.isTrigger || (layerMask & (1u << shape.layer)) == 0 || (staticOnly && !shape.isStatic))
                    continue;
                float distance;
                Vector3f shapeNormal;
                if (Intersect(shape, segments[s].start, direction, distance, shapeNormal) && distance > 0.0f && distance < best)
                {
                    best = distance;
                    nearest = &shape;
                    normal = shapeNormal;
                }
            }
            if (nearest == nullptr)
                continue;
            hits[written++] = {s, segments[s].start + direction * best, normal, nearest->colliderID, nearest->bodyID};
        }
        return written;
    }

    // Trigger shapes are hit here too. The hit is left untouched when nothing is found, and the
    // direction should have unit length, which the sphere formula relies on.
    bool Raycast(const Ray& ray, uint32_t layerMask, int, RaycastHit& hit, float distance) override
    {
        bool found = false;
        for (const Shape& shape : shapes)
        {
            float t;
            Vector3f normal;
            if ((layerMask & (1u << shape.layer)) != 0 && Intersect(shape, ray.m_Origin, ray.m_Direction, t, normal) && t > 0.0f &&
                t <= distance)
            {
                // Lowering the limit makes later shapes compete with this hit; since the test
                // accepts equality, the last of equally near shapes wins.
                distance = t;
                hit.point = ray.m_Origin + ray.m_Direction * t;
                hit.normal = normal;
                hit.distance = t;
                found = true;
            }
        }
        return found;
    }
    // Appends one hit per shape in the order the shapes were added, not by distance, and keeps
    // what the array already held.
    void RaycastAll(const Ray& ray, uint32_t layerMask, int, dynamic_array<RaycastHit>& hits, float distance) override
    {
        for (const Shape& shape : shapes)
        {
            float t;
            Vector3f normal;
            if ((layerMask & (1u << shape.layer)) != 0 && Intersect(shape, ray.m_Origin, ray.m_Direction, t, normal) && t > 0.0f &&
                t <= distance)
            {
                RaycastHit& hit = hits.push_back(RaycastHit());
                hit.point = ray.m_Origin + ray.m_Direction * t;
                hit.normal = normal;
                hit.distance = t;
            }
        }
    }
    Object* GetHitGameObject(const RaycastHit&) override { return nullptr; }

    std::vector<Shape> shapes;
    int batches = 0;
    int segmentsQueried = 0;
    bool lastStaticOnly = false;

private:
    // The first crossing of the shape's surface from outside along the unit direction.
    static bool Intersect(const Shape& shape, const Vector3f& origin, const Vector3f& direction, float& distance, Vector3f& normal)
    {
        switch (shape.kind)
        {
            case kPlane:
            {
                // Planes are hit only from the side their normal points to. Rays running parallel
                // or away are rejected first, which also rules out dividing by zero. From 5 above
                // a floor straight down, approach is -1 and height 5, giving distance 5.
                const float approach = Dot(shape.size, direction);
                const float height = Dot(shape.size, origin - shape.centre);
                if (approach >= 0.0f || height < 0.0f)
                    return false;
                distance = -height / approach;
                normal = shape.size;
                return true;
            }
            case kSphere:
            {
                const Vector3f offset = origin - shape.centre;
                const float radius = shape.size.x;
                // Solves t*t + 2*b*t + c = 0 for a unit direction and takes the smaller root, the
                // entry point. With radius 1 and the centre 10 ahead, b is -10, c is 99 and the
                // discriminant 1, so the distance is 9. A negative c means the origin is inside,
                // which gives no hit.
                const float b = Dot(offset, direction);
                const float c = Dot(offset, offset) - radius * radius;
                const float discriminant = b * b - c;
                if (c < 0.0f || discriminant < 0.0f)
                    return false;
                distance = -b - std::sqrt(discriminant);
                normal = Normalize(origin + direction * distance - shape.centre);
                return distance >= 0.0f;
            }
            case kBox:
            {
                // The ray is inside the box while it is between both faces on every axis: nearT
                // keeps the latest entry, farT the earliest exit.
                float nearT = -1e30f, farT = 1e30f;
                int nearAxis = -1;
                float nearSign = 0.0f;
                for (int a = 0; a < 3; ++a)
                {
                    const float low = shape.centre[a] - shape.size[a], high = shape.centre[a] + shape.size[a];
                    // A ray parallel to this pair of faces never crosses them, so it only has to
                    // start between them; this also avoids dividing by almost zero.
                    if (std::fabs(direction[a]) < 1e-12f)
                    {
                        if (origin[a] < low || origin[a] > high)
                            return false;
                        continue;
                    }
                    float t0 = (low - origin[a]) / direction[a], t1 = (high - origin[a]) / direction[a];
                    // Entering through the low face gives a normal along the negative axis; travel
                    // in the negative direction swaps the faces and the sign.
                    float sign = -1.0f;
                    if (t0 > t1)
                    {
                        std::swap(t0, t1);
                        sign = 1.0f;
                    }
                    if (t0 > nearT)
                    {
                        nearT = t0;
                        nearAxis = a;
                        nearSign = sign;
                    }
                    farT = std::min(farT, t1);
                }
                // Rejects a ray with no entry face, one that leaves one pair of faces before
                // entering another, and one that starts inside or past the box. For half-extents
                // of 1 around the origin, a ray from x = -5 along +x gets nearT 4, farT 6 and
                // normal (-1, 0, 0).
                if (nearAxis < 0 || nearT > farT || nearT < 0.0f)
                    return false;
                distance = nearT;
                normal = Vector3f();
                normal[nearAxis] = nearSign;
                return true;
            }
        }
        return false;
    }
};
