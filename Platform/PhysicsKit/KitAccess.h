/*
 * Forwards to private members of meshes, shapes and actors through static functions that add no
 * checks or bookkeeping. Accessors returning a non-const reference let the caller overwrite the
 * field itself, so keeping related state in step is the caller's job; the others read a value or
 * pass a call on.
 */
#pragma once
#include "Platform/PhysicsKit/PhysicsKit.h"

// The kit's own files reach the private Bullet side of its objects through these friends.
namespace physx
{
struct PxTriangleMeshAccess
{
    static btBvhTriangleMeshShape* Shape(const PxTriangleMesh& mesh) { return mesh.m_bulletShape; }
    static void Acquire(PxTriangleMesh& mesh) { mesh.acquireReference(); }
    static void Release(PxTriangleMesh& mesh) { mesh.releaseReference(); }
};

struct PxConvexMeshAccess
{
    static void Acquire(PxConvexMesh& mesh) { mesh.acquireReference(); }
    static void Release(PxConvexMesh& mesh) { mesh.releaseReference(); }
};

struct PxShapeAccess
{
    static btCollisionShape* BulletShape(const PxShape& shape) { return shape.m_bulletShape; }
    // A reference to the pointer, so the caller can set or clear it; the const overload below
    // returns only a copy.
    static btCollisionObject*& OwnObject(PxShape& shape) { return shape.m_ownObject; }
    static btCollisionObject* OwnObject(const PxShape& shape) { return shape.m_ownObject; }
};

struct PxActorAccess
{
    static std::vector<PxShape*>& Shapes(PxRigidActor& actor) { return actor.m_shapes; }
    static PxScene*& Scene(PxActor& actor) { return actor.m_scene; }
    static btRigidBody* Body(const PxRigidDynamic& body) { return body.m_body; }
    static const std::vector<PxShape*>& Parts(const PxRigidDynamic& body) { return body.m_parts; }
    // Both conditions count: a body with parts whose shape it does not own gives false, as does an
    // owned shape without parts.
    static bool PartsAreCompound(const PxRigidDynamic& body) { return body.m_ownsBodyShape && !body.m_parts.empty(); }
    static void SyncOwnObjects(PxRigidDynamic& body) { body.syncOwnObjects(); }
    static bool& HasKinematicTarget(PxRigidDynamic& body) { return body.m_hasKinematicTarget; }
    static const PxTransform& KinematicTarget(const PxRigidDynamic& body) { return body.m_kinematicTarget; }
    static bool& WasSleeping(PxRigidDynamic& body) { return body.m_wasSleeping; }
    static uint32_t PositionIterations(const PxRigidDynamic& body) { return body.m_positionIterations; }
};
} // namespace physx
