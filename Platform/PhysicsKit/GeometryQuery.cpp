/*
 * Answers ray, overlap and bounds queries for one geometry or a pair, each at a given pose. A ray
 * is checked, then dispatched by type: boxes and convex meshes are clipped against planes, spheres
 * and capsules solved as quadratics, and triangle meshes walked by Bullet. Apart from the
 * sphere's, the ray helpers work in the geometry's local frame with a direction that is not
 * renormalised, so a parameter found there is also the distance along the world ray. Overlap uses
 * separating axes for two boxes and Bullet's closest-point detector otherwise, triangle by
 * triangle against a mesh. The triangle ray cast also uses getWorldBounds, to choose how far to
 * walk.
 */
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <algorithm>
#include <cmath>
#include <memory>
#include "Platform/PhysicsKit/BulletShapes.h"
#include "Platform/PhysicsKit/KitAccess.h"
#include "Platform/PhysicsKit/KitInternal.h"

namespace physx
{
using namespace physicskit;

namespace
{
constexpr float kLargest = 3.4028235e38f;

// A ray in a geometry's local frame: origin and direction, with t the distance along the world ray.
struct LocalRay
{
    // Under a scale the direction is not a unit vector, and code using it must not assume so.
    PxVec3 origin, direction;
};

LocalRay ToLocal(const PxVec3& origin, const PxVec3& direction, const PxTransform& pose, const PxVec3& scale = PxVec3(1.0f))
{
    // Each scale component must be nonzero. With a uniform scale of 2, a surface 10 units away in
    // the world is 5 away locally, but the direction shrinks to length 0.5, so t is still 10.
    const PxVec3 inverse(1.0f / scale.x, 1.0f / scale.y, 1.0f / scale.z);
    // Undoes the pose first and the scale second, the reverse of how a local point is placed in
    // the world.
    return {pose.transformInv(origin).multiply(inverse), pose.rotateInv(direction).multiply(inverse)};
}

// The world normal of a local normal under a scale (the inverse transpose, then the rotation).
PxVec3 WorldNormal(const PxVec3& localNormal, const PxTransform& pose, const PxVec3& scale = PxVec3(1.0f))
{
    // Dividing keeps the normal perpendicular to the stretched surface: under scale (2, 1, 1) a
    // normal along (1, 1, 0) turns towards (0.5, 1, 0).
    return pose.rotate(PxVec3(localNormal.x / scale.x, localNormal.y / scale.y, localNormal.z / scale.z).getNormalized());
}

void FillHit(PxRaycastHit& hit, const PxVec3& origin, const PxVec3& direction, float t, const PxVec3& normal, PxHitFlags flags)
{
    hit.distance = t;
    hit.position = origin + direction * t;
    hit.normal = normal;
    // All the fields are filled whatever was asked for, but only the requested ones among these
    // three are flagged.
    hit.flags = flags & (PxHitFlag::ePOSITION | PxHitFlag::eNORMAL | PxHitFlag::eDISTANCE);
    // Marks a hit without a face. The triangle ray cast overwrites it, and u and v too when asked.
    hit.faceIndex = 0xFFFFFFFFu;
    hit.u = hit.v = 0.0f;
}

// A ray that starts inside reports distance 0 at its origin, facing back along the ray.
void FillInitialOverlap(PxRaycastHit& hit, const PxVec3& origin, const PxVec3& direction, PxHitFlags flags)
{
    FillHit(hit, origin, direction, 0.0f, -direction, flags);
}

// Clips the ray against planes n.x + d <= 0 (the inside); the entering plane's normal comes back.
bool ClipAgainstPlanes(const LocalRay& ray, const PxVec3* normals, const float* distances, size_t count, float maxDist, float& t, PxVec3& normal,
                       bool& inside)
{
    // The ray is inside all planes seen so far for t between enter and leave. Each plane can only
    // narrow that interval.
    float enter = -kLargest, leave = maxDist;
    inside = true;
    for (size_t i = 0; i < count; ++i)
    {
        // Offset is positive when the origin is outside this plane, and rate is how fast it
        // changes along the ray.
        const float offset = normals[i].dot(ray.origin) + distances[i];
        const float rate = normals[i].dot(ray.direction);
        if (offset > 0.0f)
            inside = false;
        // A ray parallel to the plane never crosses it: outside it misses the solid, inside the
        // plane sets no limit. This also keeps the division below from dividing by zero.
        if (rate == 0.0f)
        {
            if (offset > 0.0f)
                return false;
            continue;
        }
        // For a box of half extent 1 and a ray from x = -5 along +x, the -x plane has offset 4 and
        // rate -1, so enter is 4. The +x plane has offset -6 and rate 1, so leave is 6. The hit is
        // at 4 with normal (-1, 0, 0).
        const float at = -offset / rate;
        if (rate < 0.0f)
        {
            if (at > enter)
            {
                enter = at;
                normal = normals[i];
            }
        }
        else
            leave = std::min(leave, at);
        // As leave starts at maxDist, this also rejects a solid that begins beyond the ray's
        // reach.
        if (enter > leave)
            return false;
    }
    // The caller must look at inside before t and normal, which do not describe a hit in this
    // case. An origin exactly on a face counts as inside.
    if (inside)
        return true;
    // A negative entry with the origin outside means the solid lies behind the ray.
    if (enter < 0.0f || enter > maxDist)
        return false;
    t = enter;
    return true;
}

uint32_t RaycastBox(const PxVec3& origin, const PxVec3& direction, const PxBoxGeometry& box, const PxTransform& pose, float maxDist,
                    PxHitFlags flags, PxRaycastHit& hit)
{
    const LocalRay ray = ToLocal(origin, direction, pose);
    const PxVec3& h = box.halfExtents;
    const PxVec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    // Each face satisfies n.x - h = 0, so both faces of an axis share the same distance.
    const float distances[6] = {-h.x, -h.x, -h.y, -h.y, -h.z, -h.z};
    float t = 0.0f;
    PxVec3 normal;
    bool inside = false;
    if (!ClipAgainstPlanes(ray, normals, distances, 6, maxDist, t, normal, inside))
        return 0;
    if (inside)
        FillInitialOverlap(hit, origin, direction, flags);
    else
        FillHit(hit, origin, direction, t, pose.rotate(normal), flags);
    return 1;
}

// The nearest t >= 0 where the ray meets a sphere, or -1; 0 when it starts inside.
float RaySphere(const PxVec3& origin, const PxVec3& direction, const PxVec3& center, float radius)
{
    const PxVec3 m = origin - center;
    const float c = m.dot(m) - radius * radius;
    // c is the squared distance to the centre less the squared radius, so zero or below means
    // inside or on the surface.
    if (c <= 0.0f)
        return 0.0f;
    const float b = m.dot(direction);
    const float a = direction.dot(direction);
    const float discriminant = b * b - a * c;
    // From outside, b > 0 means the ray is moving away from the centre and cannot meet the sphere.
    if (b > 0.0f || discriminant < 0.0f)
        return -1.0f;
    // The smaller root is the entry point. Dividing by a allows a direction that is not unit
    // length. From 5 units away towards a sphere of radius 1, b = -5 and c = 24, so the
    // discriminant is 1 and t is 4.
    return (-b - std::sqrt(discriminant)) / a;
}

uint32_t RaycastSphere(const PxVec3& origin, const PxVec3& direction, const PxSphereGeometry& sphere, const PxTransform& pose, float maxDist,
                       PxHitFlags flags, PxRaycastHit& hit)
{
    const float t = RaySphere(origin, direction, pose.p, sphere.radius);
    if (t < 0.0f || t > maxDist)
        return 0;
    // Zero is how RaySphere reports a start inside, where a surface normal would have no meaning.
    if (t == 0.0f)
        FillInitialOverlap(hit, origin, direction, flags);
    else
        FillHit(hit, origin, direction, t, (origin + direction * t - pose.p).getNormalized(), flags);
    return 1;
}

uint32_t RaycastCapsule(const PxVec3& origin, const PxVec3& direction, const PxCapsuleGeometry& capsule, const PxTransform& pose, float maxDist,
                        PxHitFlags flags, PxRaycastHit& hit)
{
    // In the capsule's frame its segment runs along x from -h to h.
    const LocalRay ray = ToLocal(origin, direction, pose);
    const float r = capsule.radius, h = capsule.halfHeight;
    // The point of the segment nearest the origin. Being within r of it is the same as being
    // inside the capsule, and settling that first means the code below only looks for entries from
    // outside.
    const float along = std::clamp(ray.origin.x, -h, h);
    if ((ray.origin - PxVec3(along, 0, 0)).magnitudeSquared() <= r * r)
    {
        FillInitialOverlap(hit, origin, direction, flags);
        return 1;
    }
    float best = -1.0f;
    PxVec3 bestNormal;
    // The cylinder: y^2 + z^2 = r^2 within |x| <= h.
    const float a = ray.direction.y * ray.direction.y + ray.direction.z * ray.direction.z;
    // Zero when the ray runs parallel to the axis. Only the end spheres can then be hit.
    if (a > 0.0f)
    {
        const float b = ray.origin.y * ray.direction.y + ray.origin.z * ray.direction.z;
        const float c = ray.origin.y * ray.origin.y + ray.origin.z * ray.origin.z - r * r;
        const float discriminant = b * b - a * c;
        if (discriminant >= 0.0f)
        {
            const float t = (-b - std::sqrt(discriminant)) / a;
            const PxVec3 p = ray.origin + ray.direction * t;
            // The root belongs to an endless cylinder, so a point beyond the segment's ends is
            // refused and left to the spheres.
            if (t >= 0.0f && std::fabs(p.x) <= h)
            {
                best = t;
                bestNormal = PxVec3(0.0f, p.y, p.z).getNormalized();
            }
        }
    }
    // Whole spheres can be tested, not just the outer halves: the inner halves lie within the
    // capsule, so a ray from outside never reaches them before its true entry point.
    for (float end : {-h, h})
    {
        const PxVec3 center(end, 0.0f, 0.0f);
        const float t = RaySphere(ray.origin, ray.direction, center, r);
        if (t >= 0.0f && (best < 0.0f || t < best))
        {
            best = t;
            bestNormal = (ray.origin + ray.direction * t - center).getNormalized();
        }
    }
    if (best < 0.0f || best > maxDist)
        return 0;
    FillHit(hit, origin, direction, best, pose.rotate(bestNormal), flags);
    return 1;
}

uint32_t RaycastConvex(const PxVec3& origin, const PxVec3& direction, const PxConvexMeshGeometry& convex, const PxTransform& pose, float maxDist,
                       PxHitFlags flags, PxRaycastHit& hit)
{
    const PxConvexMesh& mesh = *convex.convexMesh;
    // The ray is taken into unscaled mesh space, so the stored planes can be used as they are and
    // only the resulting normal needs the scale.
    const LocalRay ray = ToLocal(origin, direction, pose, convex.scale.scale);
    std::vector<PxVec3> normals(mesh.getNbPolygons());
    std::vector<float> distances(mesh.getNbPolygons());
    for (uint32_t i = 0; i < mesh.getNbPolygons(); ++i)
    {
        PxHullPolygon polygon;
        mesh.getPolygonData(i, polygon);
        normals[i] = PxVec3(polygon.mPlane[0], polygon.mPlane[1], polygon.mPlane[2]);
        distances[i] = polygon.mPlane[3];
    }
    float t = 0.0f;
    PxVec3 normal;
    bool inside = false;
    if (!ClipAgainstPlanes(ray, normals.data(), distances.data(), normals.size(), maxDist, t, normal, inside))
        return 0;
    if (inside)
        FillInitialOverlap(hit, origin, direction, flags);
    else
        FillHit(hit, origin, direction, t, WorldNormal(normal, pose, convex.scale.scale), flags);
    return 1;
}

// Bullet's triangle walk, keeping the nearest hit (or every hit) in mesh space.
struct TriangleRayCallback : btTriangleRaycastCallback
{
    TriangleRayCallback(const btVector3& from, const btVector3& to, unsigned flags, bool everyHit)
        : btTriangleRaycastCallback(from, to, flags), m_everyHit(everyHit)
    {
    }
    struct Found
    {
        // The share of the segment from start to end, between 0 and 1, not a distance.
        float fraction;
        btVector3 normal;
        int triangle;
    };
    btScalar reportHit(const btVector3& normal, btScalar fraction, int, int triangleIndex) override
    {
        // Bullet takes the returned value as the new limit of the walk. Returning the old one
        // keeps farther triangles in play, so all hits are gathered.
        if (m_everyHit)
        {
            hits.push_back({fraction, normal, triangleIndex});
            return m_hitFraction;
        }
        // Returning the fraction shortens the ray, so a later report can only be nearer and may
        // replace the single stored hit.
        hits.assign(1, {fraction, normal, triangleIndex});
        return fraction;
    }
    bool m_everyHit;
    std::vector<Found> hits;
};

uint32_t RaycastTriangles(const PxVec3& origin, const PxVec3& direction, const PxTriangleMeshGeometry& geometry, const PxTransform& pose,
                          float maxDist, PxHitFlags flags, uint32_t maxHits, PxRaycastHit* hits)
{
    const PxTriangleMesh& mesh = *geometry.triangleMesh;
    const PxVec3& scale = geometry.scale.scale;
    // The walk needs a finite segment: it ends past the far side of the mesh's bounds.
    const PxBounds3 bounds = PxGeometryQuery::getWorldBounds(geometry, pose, 1.0f);
    // Distance to the centre plus the half diagonal, with one unit to spare. An origin 10 from the
    // centre of bounds with half diagonal 2 gives 13, so a maxDist of 1e6 is cut to a 13-unit
    // segment.
    const float reach = (origin - bounds.getCenter()).magnitude() + bounds.getExtents().magnitude() + 1.0f;
    const float length = std::min(maxDist, reach);
    const LocalRay ray = ToLocal(origin, direction, pose, scale);
    // Either the query or the geometry can ask for back faces. Without both, triangles facing away
    // are skipped.
    const bool bothSides = (flags & PxHitFlag::eMESH_BOTH_SIDES) || (geometry.meshFlags & PxMeshGeometryFlag::eDOUBLE_SIDED);
    TriangleRayCallback callback(ToBullet(ray.origin), ToBullet(ray.origin + ray.direction * length),
                                 bothSides ? 0u : unsigned(btTriangleRaycastCallback::kF_FilterBackfaces), (flags & PxHitFlag::eMESH_MULTIPLE) != 0);
    PxTriangleMeshAccess::Shape(mesh)->performRaycast(&callback, callback.m_from, callback.m_to);
    // The walk visits triangles in tree order, so without sorting the cut at maxHits could drop
    // the nearest ones.
    std::sort(callback.hits.begin(), callback.hits.end(), [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
    uint32_t written = 0;
    for (const auto& found : callback.hits)
    {
        if (written == maxHits)
            break;
        PxRaycastHit& hit = hits[written++];
        // The local segment stands for length world units, so a fraction of 0.5 on a 13-unit
        // segment is a distance of 6.5.
        FillHit(hit, origin, direction, found.fraction * length, WorldNormal(FromBullet(found.normal), pose, scale), flags);
        // Numbered like the triangles from getTriangles(), which is indexed with the same value
        // below.
        hit.faceIndex = static_cast<uint32_t>(found.triangle);
        if (flags & PxHitFlag::eUV)
        {
            // Barycentric coordinates of the hit in its triangle, in mesh space.
            const uint32_t* index = static_cast<const uint32_t*>(mesh.getTriangles()) + 3 * size_t(found.triangle);
            const PxVec3 p = ray.origin + ray.direction * (found.fraction * length);
            const PxVec3 v0 = mesh.getVertices()[index[0]], e1 = mesh.getVertices()[index[1]] - v0, e2 = mesh.getVertices()[index[2]] - v0;
            const PxVec3 w = p - v0;
            // Solves w = u * e1 + v * e2 by least squares from dot products. With perpendicular
            // unit edges and w = 0.25 * e1 + 0.5 * e2, w1 is 0.25 and w2 is 0.5, so u = 0.25 and v
            // = 0.5. The first corner's weight is the rest, 1 - u - v.
            const float d11 = e1.dot(e1), d12 = e1.dot(e2), d22 = e2.dot(e2), w1 = w.dot(e1), w2 = w.dot(e2);
            const float denominator = d11 * d22 - d12 * d12;
            // Zero for a triangle without area. In that case u and v keep the zeros from FillHit.
            if (denominator != 0.0f)
            {
                hit.u = (d22 * w1 - d12 * w2) / denominator;
                hit.v = (d11 * w2 - d12 * w1) / denominator;
            }
            hit.flags |= PxHitFlag::eUV;
        }
    }
    return written;
}

bool ConvexOverlap(const btConvexShape& a, const btTransform& poseA, const btConvexShape& b, const btTransform& poseB)
{
    // Solver and simplex are made afresh for each pair, so no state carries over from an earlier
    // test.
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver penetration;
    btGjkPairDetector detector(&a, &b, &simplex, &penetration);
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA = poseA;
    input.m_transformB = poseB;
    btPointCollector result;
    detector.getClosestPoints(input, result, nullptr);
    // The input keeps its default, very large distance limit, so shapes that are apart are
    // expected to give a result with a positive distance. No result is therefore read as an
    // overlap.
    return !result.m_hasResult || result.m_distance <= 0.0f;
}

// Two boxes overlap unless one of the 15 axes of the separating-axis test separates them (touching
// counts as overlapping, as for the other shapes).
bool BoxesOverlap(const PxBoxGeometry& a, const PxTransform& poseA, const PxBoxGeometry& b, const PxTransform& poseB)
{
    const PxVec3 axesA[3] = {poseA.q.rotate(PxVec3(1, 0, 0)), poseA.q.rotate(PxVec3(0, 1, 0)), poseA.q.rotate(PxVec3(0, 0, 1))};
    const PxVec3 axesB[3] = {poseB.q.rotate(PxVec3(1, 0, 0)), poseB.q.rotate(PxVec3(0, 1, 0)), poseB.q.rotate(PxVec3(0, 0, 1))};
    const PxVec3 between = poseB.p - poseA.p;
    // Compares the distance between centres along the axis with the sum of both boxes' half widths
    // along it. The axis need not be unit length, since both sides grow with it. Along x, boxes of
    // half extent 1 separate with centres 3 apart (3 > 2) but not at 2.
    const auto separates = [&](const PxVec3& axis) {
        const float length = axis.magnitudeSquared();
        if (length < 1e-12f)
            return false; // parallel edges: the face axes decide
        float reach = 0.0f;
        for (int i = 0; i < 3; ++i)
            reach += a.halfExtents[i] * std::fabs(axesA[i].dot(axis)) + b.halfExtents[i] * std::fabs(axesB[i].dot(axis));
        return std::fabs(between.dot(axis)) > reach;
    };
    // The six face normals go first, as they are cheap and an early separation skips the nine edge
    // pairs.
    for (int i = 0; i < 3; ++i)
        if (separates(axesA[i]) || separates(axesB[i]))
            return false;
    // Boxes can also be kept apart edge against edge, which no face normal shows.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (separates(axesA[i].cross(axesB[j])))
                return false;
    return true;
}

// Walks the mesh's triangles near the convex shape and stops at the first that overlaps it.
struct TriangleOverlapCallback : btTriangleCallback
{
    TriangleOverlapCallback(const btConvexShape& shape, const btTransform& pose) : m_shape(shape), m_pose(pose) {}
    void processTriangle(btVector3* triangle, int, int) override
    {
        // The callback has no way to end Bullet's walk, so the remaining triangles are passed over
        // here.
        if (overlaps)
            return;
        btTriangleShape shape(triangle[0], triangle[1], triangle[2]);
        // Bullet shapes start with a collision margin, which would make the triangle thicker than
        // it is.
        shape.setMargin(0.0f);
        // The triangle arrives in the mesh's frame and the convex pose is given in that frame too,
        // hence the identity.
        overlaps = ConvexOverlap(m_shape, m_pose, shape, btTransform::getIdentity());
    }
    // Held by reference, so the shape must outlive the walk.
    const btConvexShape& m_shape;
    btTransform m_pose;
    bool overlaps = false;
};
} // namespace

uint32_t PxGeometryQuery::raycast(const PxVec3& origin, const PxVec3& unitDir, const PxGeometry& geometry, const PxTransform& pose, float maxDist,
                                  PxHitFlags hitFlags, uint32_t maxHits, PxRaycastHit* rayHits)
{
    static const char* const kCall = "PxGeometryQuery::raycast";
    // Each check reports its own failure, so a bad argument returns no hits with one report. The
    // direction's length is not tested, and distances come out in multiples of it.
    if (!CheckFinite(origin, kCall) || !CheckFinite(unitDir, kCall) || !CheckFinite(maxDist, kCall) || !CheckPose(pose, kCall))
        return 0;
    // Has to precede the dispatch, which refers to rayHits[0]. Neither case is reported as an
    // error.
    if (maxHits == 0 || maxDist < 0.0f)
        return 0;
    // Only triangle meshes can give more than one hit. The others write the first element at most.
    switch (geometry.getType())
    {
    case PxGeometryType::eBOX: return RaycastBox(origin, unitDir, static_cast<const PxBoxGeometry&>(geometry), pose, maxDist, hitFlags, rayHits[0]);
    case PxGeometryType::eSPHERE:
        return RaycastSphere(origin, unitDir, static_cast<const PxSphereGeometry&>(geometry), pose, maxDist, hitFlags, rayHits[0]);
    case PxGeometryType::eCAPSULE:
        return RaycastCapsule(origin, unitDir, static_cast<const PxCapsuleGeometry&>(geometry), pose, maxDist, hitFlags, rayHits[0]);
    case PxGeometryType::eCONVEXMESH:
        return RaycastConvex(origin, unitDir, static_cast<const PxConvexMeshGeometry&>(geometry), pose, maxDist, hitFlags, rayHits[0]);
    case PxGeometryType::eTRIANGLEMESH:
        return RaycastTriangles(origin, unitDir, static_cast<const PxTriangleMeshGeometry&>(geometry), pose, maxDist, hitFlags, maxHits, rayHits);
    default: return 0;
    }
}

bool PxGeometryQuery::overlap(const PxGeometry& geometry0, const PxTransform& pose0, const PxGeometry& geometry1, const PxTransform& pose1)
{
    static const char* const kCall = "PxGeometryQuery::overlap";
    if (!CheckPose(pose0, kCall) || !CheckPose(pose1, kCall))
        return false;
    if (geometry0.getType() == PxGeometryType::eBOX && geometry1.getType() == PxGeometryType::eBOX)
        return BoxesOverlap(static_cast<const PxBoxGeometry&>(geometry0), pose0, static_cast<const PxBoxGeometry&>(geometry1), pose1);
    const PxGeometry* a = &geometry0;
    const PxGeometry* b = &geometry1;
    PxTransform poseA = pose0, poseB = pose1;
    // Puts a mesh, if there is one, second, so that one branch below serves both argument orders.
    // The poses must be swapped along with the geometries.
    if (a->getType() == PxGeometryType::eTRIANGLEMESH)
    {
        std::swap(a, b);
        std::swap(poseA, poseB);
    }
    // Two meshes still leave a mesh in first place after the swap, and that pair ends in the
    // report below.
    std::unique_ptr<btConvexShape> shapeA(CreateBulletConvexShape(*a));
    if (!shapeA)
    {
        PHYSICSKIT_REPORT(PxErrorCode::eINVALID_OPERATION, "%s: the pair of geometries is not supported", kCall);
        return false;
    }
    if (b->getType() == PxGeometryType::eTRIANGLEMESH)
    {
        const PxTriangleMeshGeometry& mesh = static_cast<const PxTriangleMeshGeometry&>(*b);
        // A temporary wrapper around the mesh's own shape that hands out triangles with the scale
        // applied. The mesh must stay alive while it is in use.
        btScaledBvhTriangleMeshShape scaled(PxTriangleMeshAccess::Shape(*mesh.triangleMesh), ToBullet(mesh.scale.scale));
        // The convex shape in the mesh's frame, and the mesh's triangles near its bounds.
        const btTransform inMesh = ToBullet(poseB.getInverse().transform(poseA));
        btVector3 minimum, maximum;
        // These bounds are in the mesh's frame, as processAllTriangles expects, and limit the test
        // to triangles near the convex shape.
        shapeA->getAabb(inMesh, minimum, maximum);
        TriangleOverlapCallback callback(*shapeA, inMesh);
        scaled.processAllTriangles(&callback, minimum, maximum);
        return callback.overlaps;
    }
    std::unique_ptr<btConvexShape> shapeB(CreateBulletConvexShape(*b));
    if (!shapeB)
    {
        PHYSICSKIT_REPORT(PxErrorCode::eINVALID_OPERATION, "%s: the pair of geometries is not supported", kCall);
        return false;
    }
    return ConvexOverlap(*shapeA, ToBullet(poseA), *shapeB, ToBullet(poseB));
}

PxBounds3 PxGeometryQuery::getWorldBounds(const PxGeometry& geometry, const PxTransform& pose, float inflation)
{
    PxBounds3 bounds = PxBounds3::empty();
    auto includeLocalBox = [&](const PxVec3& center, const PxVec3& extents) {
        // The rotated box's extents are the absolute rotation times the local extents.
        const PxVec3 worldCenter = pose.transform(center);
        // Taking absolute values adds up the reach of each axis whatever its direction. Extents
        // (1, 2, 0) turned 90 degrees about z give (0, 1, 0) and (2, 0, 0), which sum to (2, 1,
        // 0).
        const PxVec3 x = pose.rotate(PxVec3(extents.x, 0, 0)).abs(), y = pose.rotate(PxVec3(0, extents.y, 0)).abs(),
                     z = pose.rotate(PxVec3(0, 0, extents.z)).abs();
        const PxVec3 worldExtents = x + y + z;
        bounds.include(worldCenter - worldExtents);
        bounds.include(worldCenter + worldExtents);
    };
    switch (geometry.getType())
    {
    case PxGeometryType::eBOX: includeLocalBox(PxVec3(0.0f), static_cast<const PxBoxGeometry&>(geometry).halfExtents); break;
    case PxGeometryType::eSPHERE: includeLocalBox(PxVec3(0.0f), PxVec3(static_cast<const PxSphereGeometry&>(geometry).radius)); break;
    case PxGeometryType::eCAPSULE:
    {
        const PxCapsuleGeometry& capsule = static_cast<const PxCapsuleGeometry&>(geometry);
        // The rotated half segment gives the reach of the end points, and the radius adds the same
        // amount on each axis. Lying along world x, half height 2 and radius 0.5 give extents
        // (2.5, 0.5, 0.5).
        const PxVec3 axis = pose.rotate(PxVec3(capsule.halfHeight, 0, 0)).abs();
        bounds = PxBounds3::centerExtents(pose.p, axis + PxVec3(capsule.radius));
        break;
    }
    case PxGeometryType::eCONVEXMESH:
    {
        const PxConvexMeshGeometry& convex = static_cast<const PxConvexMeshGeometry&>(geometry);
        // Visits each vertex, scale before pose, so the bounds fit the hull closely at a cost that
        // grows with its vertex count.
        for (uint32_t i = 0; i < convex.convexMesh->getNbVertices(); ++i)
            bounds.include(pose.transform(convex.convexMesh->getVertices()[i].multiply(convex.scale.scale)));
        break;
    }
    case PxGeometryType::eTRIANGLEMESH:
    {
        const PxTriangleMeshGeometry& mesh = static_cast<const PxTriangleMeshGeometry&>(geometry);
        // Rotates the mesh's stored box instead of its vertices: the cost does not depend on the
        // mesh's size, but the result can be looser than the triangles need.
        const PxBounds3 local = mesh.triangleMesh->getLocalBounds();
        const PxVec3 a = local.minimum.multiply(mesh.scale.scale), b = local.maximum.multiply(mesh.scale.scale);
        // A negative scale component swaps minimum and maximum on its axis. The centre is
        // unaffected, and abs keeps the extents positive.
        includeLocalBox((a + b) * 0.5f, ((b - a) * 0.5f).abs());
        break;
    }
    // A type not handled above gets a single point at the pose, returned before any inflation.
    default: return PxBounds3(pose.p, pose.p);
    }
    // Inflation multiplies the half extents about the centre: 1.1 turns 2 into 2.2. Empty bounds
    // are left alone, as they have no meaningful centre to grow from.
    if (inflation != 1.0f && !bounds.isEmpty())
        bounds = PxBounds3::centerExtents(bounds.getCenter(), bounds.getExtents() * inflation);
    return bounds;
}
} // namespace physx
