/*
 * Joins two actors, or one actor and the world, with a Bullet fixed constraint. Creation checks
 * its arguments before allocating, then enters the joint in the physics object's list, the Bullet
 * world and the scene's list; release takes it out again and ends by deleting it. Both refuse to
 * run while the scene is simulating. The joint owns its constraint and the feedback record from
 * which PxConstraint reads the forces.
 */
#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <algorithm>
#include "Platform/PhysicsKit/KitAccess.h"
#include "Platform/PhysicsKit/SceneState.h"

namespace physx
{
using namespace physicskit;

PxJoint::PxJoint() : m_constraint(*this) {}

// Takes nothing out of the world or the lists, so release calls RemoveJoint and erases the entries
// before it deletes the joint.
PxJoint::~PxJoint()
{
    delete m_bulletConstraint;
    delete m_feedback;
}

void PxJoint::getActors(PxRigidActor*& actor0, PxRigidActor*& actor1) const
{
    actor0 = m_actors[0];
    actor1 = m_actors[1];
}

void PxJoint::setBreakForce(float force, float torque)
{
    // NaN needs its own test because NaN < 0 is false. Zero and infinity pass, and a refused call
    // leaves both old limits in place.
    if (std::isnan(force) || std::isnan(torque) || force < 0.0f || torque < 0.0f)
    {
        PHYSICSKIT_REPORT(PxErrorCode::eINVALID_PARAMETER, "PxJoint::setBreakForce: break force and torque must not be negative");
        return;
    }
    m_breakForce = force;
    m_breakTorque = torque;
}

void PxJoint::getBreakForce(float& force, float& torque) const
{
    force = m_breakForce;
    torque = m_breakTorque;
}

void PxJoint::release()
{
    if (m_scene != nullptr)
    {
        // On refusal the joint stays alive and the caller's pointer stays good; past this point
        // the call ends in delete this.
        if (RefuseWhileSimulating(*m_scene, "PxJoint::release"))
            return;
        PxSceneState& state = m_scene->state();
        state.RemoveJoint(*this);
        state.joints.erase(std::remove(state.joints.begin(), state.joints.end(), this), state.joints.end());
    }
    std::vector<PxJoint*>& joints = m_physics->m_joints;
    joints.erase(std::remove(joints.begin(), joints.end(), this), joints.end());
    delete this;
}

void PxConstraint::getForce(PxVec3& linear, PxVec3& angular) const
{
    // The values are for body A: actor0's body, or the scene's world body when actor0 is null or
    // not dynamic.
    const btJointFeedback* feedback = m_joint->m_feedback;
    linear = feedback != nullptr ? FromBullet(feedback->m_appliedForceBodyA) : PxVec3(0.0f);
    angular = feedback != nullptr ? FromBullet(feedback->m_appliedTorqueBodyA) : PxVec3(0.0f);
}

void* PxConstraint::getExternalReference(uint32_t& typeID) const
{
    typeID = PxJointConcreteType::eFIXED;
    return m_joint;
}

PxJoint* PxFixedJointCreate(PxPhysics& physics, PxRigidActor* actor0, const PxTransform& localFrame0, PxRigidActor* actor1, const PxTransform& localFrame1)
{
    static const char* const kCall = "PxFixedJointCreate";
    if (!CheckPose(localFrame0, kCall) || !CheckPose(localFrame1, kCall))
        return nullptr;
    PxRigidDynamic* dynamic0 = actor0 != nullptr ? actor0->isRigidDynamic() : nullptr;
    PxRigidDynamic* dynamic1 = actor1 != nullptr ? actor1->isRigidDynamic() : nullptr;
    // A given actor0 decides the scene, so an actor0 outside any scene is refused even if actor1
    // is in one.
    PxScene* scene = actor0 != nullptr ? actor0->getScene() : actor1 != nullptr ? actor1->getScene() : nullptr;
    if ((dynamic0 == nullptr && dynamic1 == nullptr) || actor0 == actor1 || scene == nullptr ||
        (actor0 != nullptr && actor0->getScene() != scene) || (actor1 != nullptr && actor1->getScene() != scene))
    {
        PHYSICSKIT_REPORT(PxErrorCode::eINVALID_PARAMETER, "%s: a joint needs a dynamic actor and actors of one scene", kCall);
        return nullptr;
    }
    if (RefuseWhileSimulating(*scene, kCall))
        return nullptr;
    // Bullet's frames are in each body's centre-of-mass frame; a static actor or the world is the
    // scene's fixed body, with the frame in world space.
    auto frameOf = [](PxRigidActor* actor, PxRigidDynamic* dynamic, const PxTransform& local) {
        // Example: with the mass centre at (0, 1, 0), unrotated, a local frame at (0, 3, 0)
        // becomes (0, 2, 0).
        if (dynamic != nullptr)
            return ToBullet(dynamic->getCMassLocalPose().getInverse().transform(local));
        return ToBullet(actor != nullptr ? actor->getGlobalPose().transform(local) : local);
    };
    btRigidBody& worldBody = *scene->state().worldBody;
    btRigidBody& body0 = dynamic0 != nullptr ? *PxActorAccess::Body(*dynamic0) : worldBody;
    btRigidBody& body1 = dynamic1 != nullptr ? *PxActorAccess::Body(*dynamic1) : worldBody;
    PxJoint* joint = new PxJoint();
    joint->m_actors[0] = actor0;
    joint->m_actors[1] = actor1;
    joint->m_scene = scene;
    joint->m_physics = &physics;
    physics.m_joints.push_back(joint);
    joint->m_bulletConstraint = new btFixedConstraint(body0, body1, frameOf(actor0, dynamic0, localFrame0), frameOf(actor1, dynamic1, localFrame1));
    joint->m_feedback = new btJointFeedback();
    // Bullet only borrows this record, which is why the destructor frees it, and fills it when
    // solving only if feedback is enabled.
    joint->m_bulletConstraint->setJointFeedback(joint->m_feedback);
    joint->m_bulletConstraint->enableFeedback(true);
    joint->m_bulletConstraint->setUserConstraintPtr(joint);
    // The true turns off collision between the two linked bodies.
    scene->state().world->addConstraint(joint->m_bulletConstraint, true);
    joint->m_inWorld = true;
    scene->state().joints.push_back(joint);
    return joint;
}
} // namespace physx
