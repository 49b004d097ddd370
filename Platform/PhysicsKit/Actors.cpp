/*
 * Implements the physx actor classes on top of Bullet. A dynamic actor has one btRigidBody whose
 * origin is the centre of mass, so poses pass through the centre-of-mass pose on the way in and
 * out; shapes that cannot be part of that body, and those of static actors, get a collision object
 * each. Changes to the shapes, the centre of mass or the kinematic flag go through rebuildShapes,
 * which takes the actor's objects out of the scene, remakes them and puts them back. A setter
 * whose CheckPose or CheckFinite fails returns with nothing changed.
 */
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <algorithm>
#include "Platform/PhysicsKit/Cloth.h"
#include "Platform/PhysicsKit/KitAccess.h"
#include "Platform/PhysicsKit/KitInternal.h"
#include "Platform/PhysicsKit/MassProperties.h"

namespace physx
{
using namespace physicskit;

namespace
{
// The comparison is exact. A pose off by a rounding error counts as different, and rebuildShapes
// then wraps the shape in a compound, which places it just as well.
bool IsIdentity(const PxTransform& t) { return t.p == PxVec3(0.0f) && t.q == PxQuat(); }

// Whether the shape is a part of its dynamic actor's Bullet body (else it gets an object of its own).
bool IsBodyPart(const PxShape& shape)
{
    // A triangle mesh stays out even with the simulation flag, so a dynamic actor made only of
    // meshes has an empty body shape and a separate object for each mesh.
    return (shape.getFlags() & PxShapeFlag::eSIMULATION_SHAPE) && !(shape.getFlags() & PxShapeFlag::eTRIGGER_SHAPE) &&
           shape.getGeometryType() != PxGeometryType::eTRIANGLEMESH;
}

int ObjectFlags(const PxShape& shape, int kindFlags)
{
    // The callback flag lets Bullet call the contact-added hook for this object's contacts.
    int flags = kindFlags | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    // Without the simulation flag contacts are still detected, but they push nothing.
    if (!(shape.getFlags() & PxShapeFlag::eSIMULATION_SHAPE))
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    return flags;
}

// The caller stores the result in the shape's own-object slot, from which DeleteOwnObjects or
// detachShape frees it. Nothing is added to the world here.
btCollisionObject* CreateOwnObject(PxShape& shape, const PxTransform& worldPose, int kindFlags)
{
    btCollisionObject* object = new btCollisionObject();
    object->setCollisionShape(PxShapeAccess::BulletShape(shape));
    object->setWorldTransform(ToBullet(worldPose));
    object->setInterpolationWorldTransform(object->getWorldTransform());
    object->setCollisionFlags(ObjectFlags(shape, kindFlags));
    // Pointer and index belong together: kShapeObject says the pointer is a PxShape, kBodyObject
    // that it is a PxRigidDynamic. Code that casts the pointer has to look at the index first.
    object->setUserPointer(&shape);
    object->setUserIndex(kShapeObject);
    return object;
}

// The objects must have left the world before this, since Bullet keeps plain pointers to them.
// Slots of body parts are null, which delete accepts; clearing the others keeps later null tests
// on the slot true.
void DeleteOwnObjects(std::vector<PxShape*>& shapes)
{
    for (PxShape* shape : shapes)
    {
        delete PxShapeAccess::OwnObject(*shape);
        PxShapeAccess::OwnObject(*shape) = nullptr;
    }
}
} // namespace

// ---- actors ----

PxActor::PxActor(PxPhysics& physics, PxActorType::Enum type) : m_physics(&physics), m_type(type) { physics.m_actors.push_back(this); }

// Undoes the registration made by the constructor, so the PxPhysics has to outlive its actors.
PxActor::~PxActor()
{
    std::vector<PxActor*>& actors = m_physics->m_actors;
    actors.erase(std::remove(actors.begin(), actors.end(), this), actors.end());
}

// Every type but cloth is cast to PxRigidActor, so another non-rigid type would have to be
// excluded here and in getWorldBounds.
PxRigidActor* PxActor::isRigidActor() { return m_type == PxActorType::eCLOTH ? nullptr : static_cast<PxRigidActor*>(this); }
PxRigidStatic* PxActor::isRigidStatic() { return m_type == PxActorType::eRIGID_STATIC ? static_cast<PxRigidStatic*>(this) : nullptr; }
PxRigidDynamic* PxActor::isRigidDynamic() { return m_type == PxActorType::eRIGID_DYNAMIC ? static_cast<PxRigidDynamic*>(this) : nullptr; }
PxRigidBody* PxActor::isRigidBody() { return m_type == PxActorType::eRIGID_DYNAMIC ? static_cast<PxRigidBody*>(this) : nullptr; }

void PxActor::setActorFlag(PxActorFlag::Enum flag, bool value)
{
    m_actorFlags = value ? (m_actorFlags | flag) : (m_actorFlags & ~flag);
    if (flag != PxActorFlag::eDISABLE_GRAVITY || m_type != PxActorType::eRIGID_DYNAMIC)
        return;
    btRigidBody* body = PxActorAccess::Body(*isRigidDynamic());
    if (value)
    {
        // The flag keeps Bullet from giving the body the world's gravity later, but the gravity it
        // already holds would go on acting, so that is set to zero as well.
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(btVector3(0, 0, 0));
    }
    else
    {
        body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        // Outside a scene there is no gravity to copy and -9.81 stands in; Bullet sets the world's
        // own when a moving body without the flag is added.
        body->setGravity(ToBullet(m_scene != nullptr ? m_scene->getGravity() : PxVec3(0.0f, -9.81f, 0.0f)));
    }
}

PxBounds3 PxActor::getWorldBounds(float inflation) const
{
    if (m_type == PxActorType::eCLOTH)
        return static_cast<const PxCloth&>(*this).getWorldBounds(inflation);
    const PxRigidActor& actor = static_cast<const PxRigidActor&>(*this);
    // Starts as the empty box, which is also the result for an actor without shapes.
    PxBounds3 bounds = PxBounds3::empty();
    // Shapes are fetched in pages of 64 to avoid an allocation: 150 shapes come as 64, 64 and 22.
    PxShape* shapes[64];
    for (uint32_t start = 0; start < actor.getNbShapes(); start += 64)
    {
        const uint32_t count = actor.getShapes(shapes, 64, start);
        for (uint32_t i = 0; i < count; ++i)
        {
            const PxBounds3 shapeBounds = PxShapeExt::getWorldBounds(*shapes[i], actor, inflation);
            bounds.include(shapeBounds.minimum);
            bounds.include(shapeBounds.maximum);
        }
    }
    return bounds;
}

void PxActor::release()
{
    // The scene has to let go of the actor before the memory goes, as the Bullet world points at
    // its objects.
    if (m_scene != nullptr)
        m_scene->removeActor(*this, true);
    delete this;
}

// Runs after the derived destructor, which has already deleted the collision objects that use
// these shapes.
PxRigidActor::~PxRigidActor()
{
    for (PxShape* shape : m_shapes)
        delete shape;
}

PxTransform PxRigidActor::getGlobalPose() const
{
    if (m_type == PxActorType::eRIGID_DYNAMIC)
    {
        const PxRigidDynamic& dynamic = static_cast<const PxRigidDynamic&>(*this);
        // The body's transform is that of the centre of mass, so its offset is taken off again: an
        // unrotated body at (0, 5, 0) with the centre at (0, 1, 0) gives an actor at (0, 4, 0).
        return FromBullet(PxActorAccess::Body(dynamic)->getWorldTransform()).transform(dynamic.getCMassLocalPose().getInverse());
    }
    // Valid for static actors only; for a dynamic one m_pose does not follow the simulation.
    return m_pose;
}

void PxRigidActor::setGlobalPose(const PxTransform& pose, bool autowake)
{
    if (!CheckPose(pose, "PxRigidActor::setGlobalPose"))
        return;
    // Bullet turns the quaternion into a matrix, so one that is not of unit length must not be
    // kept.
    const PxTransform normalised(pose.p, pose.q.getNormalized());
    m_pose = normalised;
    if (m_type == PxActorType::eRIGID_DYNAMIC)
    {
        PxRigidDynamic& dynamic = static_cast<PxRigidDynamic&>(*this);
        btRigidBody* body = PxActorAccess::Body(dynamic);
        const btTransform transform = ToBullet(normalised.transform(dynamic.getCMassLocalPose()));
        body->setWorldTransform(transform);
        // Both transforms are set, so that the jump is not taken for motion from the old place.
        body->setInterpolationWorldTransform(transform);
        PxActorAccess::SyncOwnObjects(dynamic);
        // A sleeping body is not simulated and would hang in the air at its new place.
        if (autowake && m_scene != nullptr && !(dynamic.getRigidBodyFlags() & PxRigidBodyFlag::eKINEMATIC))
            dynamic.wakeUp();
    }
    else
    {
        for (PxShape* shape : m_shapes)
            if (btCollisionObject* object = PxShapeAccess::OwnObject(*shape))
                object->setWorldTransform(ToBullet(normalised.transform(shape->getLocalPose())));
    }
    // The bounds held for the old place would otherwise go on deciding which pairs and queries
    // find the actor.
    if (m_scene != nullptr)
        UpdateActorBounds(*m_scene, *this);
}

PxShape* PxRigidActor::createShape(const PxGeometry& geometry, const PxMaterial& material, PxShapeFlags flags)
{
    PxMaterial* materials[1] = {const_cast<PxMaterial*>(&material)};
    return createShape(geometry, materials, 1, flags);
}

// All checks come before the allocation, so a refused call returns null and leaves the actor as it
// was. The actor owns the new shape; detachShape or the actor's destructor deletes it.
PxShape* PxRigidActor::createShape(const PxGeometry& geometry, PxMaterial* const* materials, uint16_t materialCount, PxShapeFlags flags)
{
    static const char* const kCall = "PxRigidActor::createShape";
    if (!IsUsableGeometry(geometry))
    {
        PHYSICSKIT_REPORT(PxErrorCode::eINVALID_PARAMETER, "%s: the geometry is not valid", kCall);
        return nullptr;
    }
    // The count and the array pointer are tested before std::find reads the array; a single null
    // material refuses the whole call.
    if (materialCount == 0 || materials == nullptr || std::find(materials, materials + materialCount, nullptr) != materials + materialCount)
    {
        PHYSICSKIT_REPORT(PxErrorCode::eINVALID_PARAMETER, "%s: at least one material is needed", kCall);
        return nullptr;
    }
    if ((flags & PxShapeFlag::eTRIGGER_SHAPE) && (flags & PxShapeFlag::eSIMULATION_SHAPE))
    {
        PHYSICSKIT_REPORT(PxErrorCode::eINVALID_PARAMETER, "%s: a shape cannot be a trigger and a simulation shape at once", kCall);
        return nullptr;
    }
    if (m_scene != nullptr && RefuseWhileSimulating(*m_scene, kCall))
        return nullptr;
    PxShape* shape = new PxShape(*this, geometry, materials, materialCount, flags);
    m_shapes.push_back(shape);
    rebuildShapes();
    return shape;
}

// Returns how many were written, which is 0 for a start index at or past the end, so callers can
// page through the list.
uint32_t PxRigidActor::getShapes(PxShape** buffer, uint32_t bufferSize, uint32_t startIndex) const
{
    uint32_t written = 0;
    for (uint32_t i = startIndex; i < m_shapes.size() && written < bufferSize; ++i)
        buffer[written++] = m_shapes[i];
    return written;
}

void PxRigidActor::detachShape(PxShape& shape, bool)
{
    const auto found = std::find(m_shapes.begin(), m_shapes.end(), &shape);
    if (found == m_shapes.end())
    {
        PHYSICSKIT_REPORT(PxErrorCode::eINVALID_PARAMETER, "PxRigidActor::detachShape: the shape is not one of this actor's");
        return;
    }
    if (m_scene != nullptr)
    {
        // A refusal leaves the shape attached and the caller's reference valid.
        if (RefuseWhileSimulating(*m_scene, "PxRigidActor::detachShape"))
            return;
        ForgetShape(*m_scene, shape, false);
        // The shape's own collision object leaves the world while the actor still lists it.
        RemoveActorObjects(*m_scene, *this);
    }
    delete PxShapeAccess::OwnObject(shape);
    PxShapeAccess::OwnObject(shape) = nullptr;
    // The iterator is still good here because nothing since the search has changed m_shapes.
    m_shapes.erase(found);
    rebuildShapes();
    // Has to come last: until rebuildShapes has given the body a new collision shape, the body may
    // still use this shape's Bullet shape, directly or inside a compound.
    delete &shape;
}

// ---- static actors ----

PxRigidStatic::~PxRigidStatic() { DeleteOwnObjects(m_shapes); }

// A static actor has no rigid body: each shape, whatever its flags, becomes a static collision
// object at the actor's pose times its local pose.
void PxRigidStatic::rebuildShapes()
{
    if (m_scene != nullptr)
        RemoveActorObjects(*m_scene, *this);
    DeleteOwnObjects(m_shapes);
    for (PxShape* shape : m_shapes)
        PxShapeAccess::OwnObject(*shape) = CreateOwnObject(*shape, m_pose.transform(shape->getLocalPose()), btCollisionObject::CF_STATIC_OBJECT);
    if (m_scene != nullptr)
        AddActorObjects(*m_scene, *this);
}

// ---- dynamic actors ----

PxRigidDynamic::PxRigidDynamic(PxPhysics& physics, const PxTransform& pose) : PxRigidBody(physics, pose)
{
    m_bodyShape = new btEmptyShape();
    m_ownsBodyShape = true;
    // No motion state is given, so the body's own world transform is the one place where the pose
    // lives, and getGlobalPose reads it there.
    btRigidBody::btRigidBodyConstructionInfo info(m_mass, nullptr, m_bodyShape, ToBullet(m_inertia));
    info.m_startWorldTransform = ToBullet(PxTransform(pose.p, pose.q.getNormalized()));
    info.m_linearDamping = m_linearDamping;
    info.m_angularDamping = m_angularDamping;
    m_body = new btRigidBody(info);
    m_body->setUserPointer(this);
    m_body->setUserIndex(kBodyObject);
    // Added to the present flags, because Bullet's constructor has already set some of its own
    // from the mass.
    m_body->setCollisionFlags(m_body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    setSleepThreshold(m_sleepThreshold);
}

PxRigidDynamic::~PxRigidDynamic()
{
    DeleteOwnObjects(m_shapes);
    // The body goes before the shape it points to. A shape that is not owned belongs to a part and
    // is deleted with it by the base destructor.
    delete m_body;
    if (m_ownsBodyShape)
        delete m_bodyShape;
}

void PxRigidDynamic::rebuildShapes()
{
    if (m_scene != nullptr)
        RemoveActorObjects(*m_scene, *this);
    DeleteOwnObjects(m_shapes);
    // Worked out from the body's transform and m_massLocalPose, so these two must agree before
    // this method is called.
    const PxTransform pose = getGlobalPose();
    const int kindFlags = (m_bodyFlags & PxRigidBodyFlag::eKINEMATIC) ? btCollisionObject::CF_KINEMATIC_OBJECT : 0;
    std::vector<PxShape*> parts;
    for (PxShape* shape : m_shapes)
    {
        if (IsBodyPart(*shape))
            parts.push_back(shape);
        else
            PxShapeAccess::OwnObject(*shape) = CreateOwnObject(*shape, pose.transform(shape->getLocalPose()), kindFlags);
    }
    // Only a shape made here may be deleted, and not before the body has been switched to the new
    // one.
    btCollisionShape* previous = m_ownsBodyShape ? m_bodyShape : nullptr;
    // Parts are placed relative to the actor while the body's origin is the centre of mass: with
    // the centre at (0, 1, 0), a part at the actor's origin sits at (0, -1, 0) in the body.
    const PxTransform toBody = m_massLocalPose.getInverse();
    if (parts.empty())
    {
        m_bodyShape = new btEmptyShape();
        m_ownsBodyShape = true;
    }
    else if (parts.size() == 1 && IsIdentity(toBody.transform(parts[0]->getLocalPose())))
    {
        // A lone part exactly on the body's frame needs no compound. Its Bullet shape is used
        // directly and stays the part's, hence no ownership.
        m_bodyShape = PxShapeAccess::BulletShape(*parts[0]);
        m_ownsBodyShape = false;
    }
    else
    {
        btCompoundShape* compound = new btCompoundShape(true, static_cast<int>(parts.size()));
        for (PxShape* part : parts)
            compound->addChildShape(ToBullet(toBody.transform(part->getLocalPose())), PxShapeAccess::BulletShape(*part));
        m_bodyShape = compound;
        m_ownsBodyShape = true;
    }
    m_parts = std::move(parts);
    m_body->setCollisionShape(m_bodyShape);
    delete previous;
    // Done while the body is out of the world, because a mass of zero makes Bullet mark the body
    // as static, and that counts when it is added.
    applyMassProperties();
    if (m_scene != nullptr)
        AddActorObjects(*m_scene, *this);
}

// A kinematic body gets zero mass in Bullet, but m_mass and m_inertia keep their values, so the
// body has them back when it stops being kinematic.
void PxRigidDynamic::applyMassProperties()
{
    const bool kinematic = (m_bodyFlags & PxRigidBodyFlag::eKINEMATIC) != 0;
    if (kinematic)
        m_body->setMassProps(0.0f, btVector3(0, 0, 0));
    else
        m_body->setMassProps(m_mass, ToBullet(m_inertia));
    // setMassProps changes only the local inertia; the world-space tensor, which depends on the
    // rotation, has to be refreshed separately.
    m_body->updateInertiaTensor();
}

void PxRigidDynamic::syncOwnObjects()
{
    // If every shape is a part of the body, no shape has an object of its own to move.
    if (m_parts.size() == m_shapes.size())
        return;
    const PxTransform pose = getGlobalPose();
    for (PxShape* shape : m_shapes)
        if (btCollisionObject* object = PxShapeAccess::OwnObject(*shape))
        {
            // The old pose is saved before the new one is written; the other way round both would
            // be equal and the previous place lost.
            object->setInterpolationWorldTransform(object->getWorldTransform());
            object->setWorldTransform(ToBullet(pose.transform(shape->getLocalPose())));
        }
}

void PxRigidBody::setCMassLocalPose(const PxTransform& pose)
{
    if (!CheckPose(pose, "PxRigidBody::setCMassLocalPose"))
        return;
    // The cast holds because, as in isRigidBody, a dynamic actor is the only kind of rigid body.
    PxRigidDynamic& dynamic = static_cast<PxRigidDynamic&>(*this);
    // Read before m_massLocalPose changes, since getGlobalPose uses it. Moving the centre of an
    // actor at the origin to (0, 1, 0) then moves the body there while the actor stays at the
    // origin.
    const PxTransform actorPose = getGlobalPose();
    m_massLocalPose = PxTransform(pose.p, pose.q.getNormalized());
    const btTransform transform = ToBullet(actorPose.transform(m_massLocalPose));
    dynamic.m_body->setWorldTransform(transform);
    dynamic.m_body->setInterpolationWorldTransform(transform);
    dynamic.rebuildShapes();
}

void PxRigidBody::setMass(float mass)
{
    if (!CheckFinite(mass, "PxRigidBody::setMass"))
        return;
    if (mass < 0.0f)
    {
        PHYSICSKIT_REPORT(PxErrorCode::eINVALID_PARAMETER, "PxRigidBody::setMass: the mass must not be negative");
        return;
    }
    // Only the mass changes; the inertia is not scaled with it. Zero is accepted, and Bullet takes
    // it as infinite mass.
    m_mass = mass;
    static_cast<PxRigidDynamic&>(*this).applyMassProperties();
}

void PxRigidBody::setMassSpaceInertiaTensor(const PxVec3& inertia)
{
    if (!CheckFinite(inertia, "PxRigidBody::setMassSpaceInertiaTensor"))
        return;
    if (inertia.x < 0.0f || inertia.y < 0.0f || inertia.z < 0.0f)
    {
        PHYSICSKIT_REPORT(PxErrorCode::eINVALID_PARAMETER, "PxRigidBody::setMassSpaceInertiaTensor: the inertia must not be negative");
        return;
    }
    // The moments are about the axes of the centre-of-mass pose. Bullet takes a zero moment as no
    // rotation about that axis from torques.
    m_inertia = inertia;
    static_cast<PxRigidDynamic&>(*this).applyMassProperties();
}

PxVec3 PxRigidBody::getLinearVelocity() const { return FromBullet(static_cast<const PxRigidDynamic&>(*this).m_body->getLinearVelocity()); }

void PxRigidBody::setLinearVelocity(const PxVec3& velocity, bool autowake)
{
    if (!CheckFinite(velocity, "PxRigidBody::setLinearVelocity"))
        return;
    PxRigidDynamic& dynamic = static_cast<PxRigidDynamic&>(*this);
    dynamic.m_body->setLinearVelocity(ToBullet(velocity));
    // Bullet does not move a sleeping body whatever its velocity, so a speed other than zero wakes
    // it, while setting zero lets it sleep on.
    if (autowake && !(velocity == PxVec3(0.0f)))
        dynamic.wakeUp();
}

PxVec3 PxRigidBody::getAngularVelocity() const { return FromBullet(static_cast<const PxRigidDynamic&>(*this).m_body->getAngularVelocity()); }

void PxRigidBody::setAngularVelocity(const PxVec3& velocity, bool autowake)
{
    if (!CheckFinite(velocity, "PxRigidBody::setAngularVelocity"))
        return;
    PxRigidDynamic& dynamic = static_cast<PxRigidDynamic&>(*this);
    dynamic.m_body->setAngularVelocity(ToBullet(velocity));
    if (autowake && !(velocity == PxVec3(0.0f)))
        dynamic.wakeUp();
}

void PxRigidBody::setLinearDamping(float damping)
{
    if (!CheckFinite(damping, "PxRigidBody::setLinearDamping"))
        return;
    // The stored value may exceed 1, but Bullet gets at most 1: a damping of 3 is kept as 3 and
    // passed on as 1, and -2 becomes 0. Bullet takes both dampings in one call, so the angular one
    // is sent again.
    m_linearDamping = std::max(damping, 0.0f);
    static_cast<PxRigidDynamic&>(*this).m_body->setDamping(std::min(m_linearDamping, 1.0f), std::min(m_angularDamping, 1.0f));
}

void PxRigidBody::setAngularDamping(float damping)
{
    if (!CheckFinite(damping, "PxRigidBody::setAngularDamping"))
        return;
    m_angularDamping = std::max(damping, 0.0f);
    static_cast<PxRigidDynamic&>(*this).m_body->setDamping(std::min(m_linearDamping, 1.0f), std::min(m_angularDamping, 1.0f));
}

void PxRigidBody::setRigidBodyFlag(PxRigidBodyFlag::Enum flag, bool value)
{
    const PxRigidBodyFlags flags = value ? (m_bodyFlags | flag) : (m_bodyFlags & ~flag);
    // Setting a flag to the value it has does nothing, which spares the body a trip out of the
    // world and back.
    if (flags == m_bodyFlags)
        return;
    PxRigidDynamic& dynamic = static_cast<PxRigidDynamic&>(*this);
    btRigidBody* body = dynamic.m_body;
    // Stored before rebuildShapes runs, because that method and applyMassProperties read the
    // kinematic flag from here.
    m_bodyFlags = flags;
    if (flag == PxRigidBodyFlag::eKINEMATIC)
    {
        // Bullet keeps kinematic and moving bodies in different lists: the body leaves the world and
        // comes back as the other kind.
        PxScene* scene = m_scene;
        if (scene != nullptr)
            RemoveActorObjects(*scene, *this);
        if (value)
        {
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            body->setLinearVelocity(btVector3(0, 0, 0));
            body->setAngularVelocity(btVector3(0, 0, 0));
            // A kinematic body must not fall asleep. The state is forced here and on the way back
            // because the plain setter does not leave DISABLE_DEACTIVATION.
            body->forceActivationState(DISABLE_DEACTIVATION);
        }
        else
        {
            body->setCollisionFlags(body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            body->forceActivationState(ACTIVE_TAG);
            // Otherwise a target from this kinematic spell would still be there at the next one.
            dynamic.m_hasKinematicTarget = false;
        }
        // Besides remaking the shapes with the new kind, this sets or clears the zero mass and
        // puts the actor back into the scene.
        dynamic.rebuildShapes();
        if (scene != nullptr && value)
            body->setGravity(btVector3(0, 0, 0));
    }
    else if (flag == PxRigidBodyFlag::eENABLE_CCD)
    {
        btVector3 center;
        btScalar radius = 0.0f;
        // The sizes come from the body shape at the time of the call: a radius of 1 gives a motion
        // threshold of 0.5 and a swept sphere of 0.2. A threshold of 0 turns Bullet's continuous
        // test off.
        dynamic.m_bodyShape->getBoundingSphere(center, radius);
        body->setCcdMotionThreshold(value ? 0.5f * radius : 0.0f);
        body->setCcdSweptSphereRadius(value ? 0.2f * radius : 0.0f);
    }
}

void PxRigidDynamic::setKinematicTarget(const PxTransform& destination)
{
    if (!CheckPose(destination, "PxRigidDynamic::setKinematicTarget"))
        return;
    if (!(m_bodyFlags & PxRigidBodyFlag::eKINEMATIC) || m_scene == nullptr)
    {
        PHYSICSKIT_REPORT(PxErrorCode::eINVALID_OPERATION, "PxRigidDynamic::setKinematicTarget: the body is not kinematic or not in a scene");
        return;
    }
    // The target is only stored, and a later call replaces it; getGlobalPose goes on returning the
    // present pose.
    m_kinematicTarget = PxTransform(destination.p, destination.q.getNormalized());
    m_hasKinematicTarget = true;
}

bool PxRigidDynamic::getKinematicTarget(PxTransform& target) const
{
    if (!m_hasKinematicTarget)
        return false;
    target = m_kinematicTarget;
    return true;
}

// A body that Bullet merely wants to put to sleep still counts as awake.
bool PxRigidDynamic::isSleeping() const { return m_body->getActivationState() == ISLAND_SLEEPING; }

void PxRigidDynamic::wakeUp()
{
    if (m_scene != nullptr && !(m_bodyFlags & PxRigidBodyFlag::eKINEMATIC))
        m_body->activate(true);
}

void PxRigidDynamic::putToSleep()
{
    if (m_bodyFlags & PxRigidBodyFlag::eKINEMATIC)
        return;
    // Cleared first, so that the body does not carry on with its old motion when it is woken.
    m_body->setLinearVelocity(btVector3(0, 0, 0));
    m_body->setAngularVelocity(btVector3(0, 0, 0));
    m_body->setActivationState(ISLAND_SLEEPING);
}

void PxRigidDynamic::setSleepThreshold(float threshold)
{
    if (!CheckFinite(threshold, "PxRigidDynamic::setSleepThreshold"))
        return;
    m_sleepThreshold = std::max(threshold, 0.0f);
    // The threshold is a kinetic energy per unit mass; Bullet wants speeds.
    const float speed = std::sqrt(2.0f * m_sleepThreshold);
    // From e = v² / 2 follows v = sqrt(2e): a threshold of 0.5 gives a speed of 1. The same number
    // serves as the linear and the angular limit.
    m_body->setSleepingThresholds(speed, speed);
}

void PxRigidDynamic::setSolverIterationCounts(uint32_t minPositionIterations, uint32_t minVelocityIterations)
{
    // Kept within 1 to 255, so 0 becomes 1 and 1000 becomes 255, and the getter returns these
    // values. The Bullet body is not told.
    m_positionIterations = std::clamp<uint32_t>(minPositionIterations, 1, 255);
    m_velocityIterations = std::clamp<uint32_t>(minVelocityIterations, 1, 255);
}

void PxRigidDynamic::getSolverIterationCounts(uint32_t& minPositionIterations, uint32_t& minVelocityIterations) const
{
    minPositionIterations = m_positionIterations;
    minVelocityIterations = m_velocityIterations;
}

// ---- mass from shapes ----

bool PxRigidBodyExt::setMassAndUpdateInertia(PxRigidBody& body, float mass, const PxVec3* massLocalPose)
{
    // The body is changed only at the very end, so each return of false leaves it as it was.
    if (!CheckFinite(mass, "PxRigidBodyExt::setMassAndUpdateInertia") || !(mass > 0.0f))
        return false;
    std::vector<MassProperties> parts;
    PxShape* shapes[64];
    for (uint32_t start = 0; start < body.getNbShapes(); start += 64)
    {
        const uint32_t count = body.getShapes(shapes, 64, start);
        for (uint32_t i = 0; i < count; ++i)
        {
            const PxShape& shape = *shapes[i];
            // Triggers and query-only shapes add no mass.
            if (!(shape.getFlags() & PxShapeFlag::eSIMULATION_SHAPE))
                continue;
            const PxGeometryHolder& geometry = shape.getGeometry();
            MassProperties part;
            switch (geometry.getType())
            {
            case PxGeometryType::eBOX: part = BoxMass(geometry.box().halfExtents); break;
            case PxGeometryType::eSPHERE: part = SphereMass(geometry.sphere().radius); break;
            case PxGeometryType::eCAPSULE: part = CapsuleMass(geometry.capsule().radius, geometry.capsule().halfHeight); break;
            case PxGeometryType::eCONVEXMESH:
            {
                const PxConvexMeshGeometry& convex = geometry.convexMesh();
                std::vector<PxVec3> vertices;
                // The scale is applied to the vertices before the integration, so volume, centre
                // and inertia all follow it.
                for (uint32_t v = 0; v < convex.convexMesh->getNbVertices(); ++v)
                    vertices.push_back(convex.convexMesh->getVertices()[v].multiply(convex.scale.scale));
                std::vector<uint32_t> triangles;
                for (uint32_t p = 0; p < convex.convexMesh->getNbPolygons(); ++p)
                {
                    PxHullPolygon polygon;
                    convex.convexMesh->getPolygonData(p, polygon);
                    const uint8_t* loop = convex.convexMesh->getIndexBuffer() + polygon.mIndexBase;
                    // Each polygon is split into a fan around its first vertex: a quad gives (0,
                    // 1, 2) and (0, 2, 3), and n corners give n - 2 triangles.
                    for (uint16_t k = 1; k + 1 < polygon.mNbVerts; ++k)
                        triangles.insert(triangles.end(), {loop[0], loop[k], loop[k + 1]});
                }
                part = PolyhedronMass(vertices, triangles);
                break;
            }
            // The other geometries get no mass; the continue goes on to the next shape of the
            // page.
            default: continue;
            }
            // Each part is moved from its shape's frame to the actor's, since only values in one
            // frame can be summed.
            if (part.mass > 0.0f)
                parts.push_back(part.transformed(shape.getLocalPose()));
        }
    }
    const MassProperties total = Sum(parts);
    if (!(total.mass > 0.0f))
        return false;
    // Only the proportions between the parts count up to here: parts of 2 and 6 with a wanted mass
    // of 4 end up as 1 and 3.
    const MassProperties scaled = total.scaledToMass(mass);
    PxVec3 moments;
    PxQuat axes;
    // Bullet takes just three moments, so the tensor is turned to its principal axes and that
    // rotation goes into the centre-of-mass pose.
    Diagonalize(scaled.inertia, moments, axes);
    // A position given by the caller replaces only the computed centre; the axes and moments still
    // come from the shapes.
    body.setCMassLocalPose(PxTransform(massLocalPose != nullptr ? *massLocalPose : scaled.centerOfMass, axes));
    // Rounding can leave a tiny negative moment, which the setter would refuse, so it is raised to
    // zero.
    body.setMassSpaceInertiaTensor(PxVec3(std::max(moments.x, 0.0f), std::max(moments.y, 0.0f), std::max(moments.z, 0.0f)));
    body.setMass(mass);
    return true;
}
} // namespace physx
