/*
 * Turns kit geometries into newly allocated Bullet collision shapes. A triangle mesh is wrapped in
 * a scaling shape around the Bullet mesh it already has; other types go through the convex path,
 * which builds a primitive or a hull and yields null for a type it doesn't handle. Margins are
 * chosen so that rounding does not enlarge boxes and hulls.
 */
#include "Platform/PhysicsKit/BulletShapes.h"
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <LinearMath/btConvexHullComputer.h>
#include <algorithm>
#include <vector>
#include "Platform/PhysicsKit/KitAccess.h"
#include "Platform/PhysicsKit/KitInternal.h"

namespace physicskit
{
namespace
{
// Bullet keeps a margin inside boxes; a thin box gets a thinner one so it stays a box.
constexpr float kBoxMargin = 0.04f;
// The hull is shrunk by its margin so that, with the margin added back, its surface is the hull's.
constexpr float kHullMargin = 0.01f;

btConvexShape* CreateHull(const PxConvexMeshGeometry& geometry)
{
    std::vector<btVector3> points;
    const PxConvexMesh& mesh = *geometry.convexMesh;
    for (uint32_t i = 0; i < mesh.getNbVertices(); ++i)
        points.push_back(ToBullet(mesh.getVertices()[i].multiply(geometry.scale.scale)));
    btConvexHullComputer shrunk;
    // The 0.25 caps the shrink at a quarter of the hull's inner radius, so a small hull moves its
    // faces by less than kHullMargin. The returned value is the distance really moved, and must be
    // the margin set below.
    const float shrink = shrunk.compute(&points[0].x(), sizeof(btVector3), static_cast<int>(points.size()), kHullMargin, 0.25f);
    btConvexHullShape* hull = nullptr;
    if (shrink > 0.0f && shrunk.vertices.size() >= 4)
    {
        hull = new btConvexHullShape(&shrunk.vertices[0].x(), shrunk.vertices.size(), sizeof(btVector3));
        hull->setMargin(shrink);
    }
    else
    {
        // Without a usable shrunk hull, the full-size points are taken with no margin, so the size
        // still matches.
        hull = new btConvexHullShape(&points[0].x(), static_cast<int>(points.size()), sizeof(btVector3));
        hull->setMargin(0.0f);
    }
    hull->optimizeConvexHull();
    return hull;
}
} // namespace

btConvexShape* CreateBulletConvexShape(const PxGeometry& geometry)
{
    switch (geometry.getType())
    {
    case PxGeometryType::eBOX:
    {
        const PxVec3& h = static_cast<const PxBoxGeometry&>(geometry).halfExtents;
        btBoxShape* box = new btBoxShape(ToBullet(h));
        // Half extents of 0.5 give a margin of 0.04; a smallest half extent of 0.02 gives 0.01.
        box->setMargin(std::min(kBoxMargin, 0.5f * h.minElement()));
        return box;
    }
    case PxGeometryType::eSPHERE: return new btSphereShape(static_cast<const PxSphereGeometry&>(geometry).radius);
    case PxGeometryType::eCAPSULE:
    {
        const PxCapsuleGeometry& capsule = static_cast<const PxCapsuleGeometry&>(geometry);
        // Bullet takes the full distance between the cap centres: halfHeight 0.5 becomes 1.0.
        return new btCapsuleShapeX(capsule.radius, 2.0f * capsule.halfHeight);
    }
    case PxGeometryType::eCONVEXMESH: return CreateHull(static_cast<const PxConvexMeshGeometry&>(geometry));
    default: return nullptr;
    }
}

btCollisionShape* CreateBulletShape(const PxGeometryHolder& geometry, void* userPointer)
{
    btCollisionShape* shape = nullptr;
    if (geometry.getType() == PxGeometryType::eTRIANGLEMESH)
    {
        const PxTriangleMeshGeometry& mesh = geometry.triangleMesh();
        // The wrapper only points at the mesh's own Bullet shape, which must outlive it.
        shape = new btScaledBvhTriangleMeshShape(PxTriangleMeshAccess::Shape(*mesh.triangleMesh), ToBullet(mesh.scale.scale));
    }
    else
        shape = CreateBulletConvexShape(geometry.any());
    if (shape != nullptr)
        shape->setUserPointer(userPointer);
    return shape;
}
} // namespace physicskit
