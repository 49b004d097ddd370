#pragma once
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>
#include "Platform/PhysicsKit/PhysicsKit.h"

// What the kit's files share: its error reports, the checks every entry point makes, and the
// conversions to Bullet's types.
namespace physicskit
{
using namespace physx;

// The process's foundation, null while there is none.
PxFoundation* CurrentFoundation();

// Sends one report to the foundation's error stream (dropped without a foundation).
void Report(PxErrorCode::Enum code, const char* file, int line, const char* format, ...) __attribute__((format(printf, 4, 5)));
#define PHYSICSKIT_REPORT(code, ...) ::physicskit::Report(code, __FILE__, __LINE__, __VA_ARGS__)

// Each is true when the value may be used; otherwise it reports an invalid parameter naming the call.
bool CheckFinite(float value, const char* call);
bool CheckFinite(const PxVec3& value, const char* call);
bool CheckPose(const PxTransform& pose, const char* call);

// Whether the geometry is one a shape can have, with sizes that make sense.
bool IsUsableGeometry(const PxGeometry& geometry);

inline btVector3 ToBullet(const PxVec3& v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion ToBullet(const PxQuat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline btTransform ToBullet(const PxTransform& t) { return btTransform(ToBullet(t.q), ToBullet(t.p)); }
inline PxVec3 FromBullet(const btVector3& v) { return PxVec3(v.x(), v.y(), v.z()); }
inline PxQuat FromBullet(const btQuaternion& q) { return PxQuat(q.x(), q.y(), q.z(), q.w()); }
inline PxTransform FromBullet(const btTransform& t) { return PxTransform(FromBullet(t.getOrigin()), FromBullet(t.getRotation())); }

// A shape's place in Bullet: its collision objects carry the kind below in their user index and
// the shape (or, for a body, the dynamic actor) in their user pointer.
enum ObjectKind : int
{
    kShapeObject = 0,
    kBodyObject = 1,
};

// The scene-side bookkeeping the actors reach (defined by the scene).
void AddActorObjects(PxScene& scene, PxRigidActor& actor);
void RemoveActorObjects(PxScene& scene, PxRigidActor& actor);
// A shape leaves its scene: its touching pairs are reported lost and removed at the next fetch.
void ForgetShape(PxScene& scene, PxShape& shape, bool actorRemoved);
// A shape's filter words or flags changed: its pairs are filtered again.
void RefilterShape(PxScene& scene, PxShape& shape);
// Whether the scene is between simulate and fetchResults; reports an invalid operation if so.
bool RefuseWhileSimulating(const PxScene& scene, const char* call);
// Moves an actor's objects to where the actor now is, in the scene's broadphase too.
void UpdateActorBounds(PxScene& scene, PxRigidActor& actor);
} // namespace physicskit
