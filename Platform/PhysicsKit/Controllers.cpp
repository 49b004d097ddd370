/*
 * Turns a requested displacement into a chain of capsule sweeps, each starting where the last one
 * stopped. The double-precision m_position is what counts; the kinematic actor's pose is derived
 * from it and written back once a move or a direct placement is done. The manager creates the
 * controllers and lists them, and a controller takes itself off that list on release, so the
 * manager must outlive them. During a move the same list turns a hit actor back into its
 * controller, which lets the pair filter decide whether it blocks.
 */
#include "Platform/PhysicsKit/Controllers.h"
#include <algorithm>
#include <cmath>
#include "Platform/PhysicsKit/KitInternal.h"

namespace physx
{
namespace
{
using namespace physicskit;

// A move is this many sweeps at most: the first, then slides along what it met.
constexpr int kMovePasses = 4;

// The rotation that turns the kit's capsule axis (x) onto the up direction.
PxQuat CapsuleOnto(const PxVec3& up)
{
    // Uses the half-angle form: the cross product with 1 + cosine as w, normalized. For up = (0,
    // 1, 0) the cosine is 0 and the axis (0, 0, 1), giving (0, 0, 1, 1) before normalizing, a
    // quarter turn about z.
    const PxVec3 x(1.0f, 0.0f, 0.0f);
    const float cosine = x.dot(up);
    if (cosine > 0.99999f)
        return PxQuat();
    // Facing the opposite way, both the axis and 1 + cosine shrink to zero and cannot be
    // normalized, so a half turn about z is given outright.
    if (cosine < -0.99999f)
        return PxQuat(0.0f, 0.0f, 1.0f, 0.0f);
    const PxVec3 axis = x.cross(up);
    return PxQuat(axis.x, axis.y, axis.z, 1.0f + cosine).getNormalized();
}

// The move's scene filter: the controller's own actor, the controllers the controller filter let
// through and trigger shapes are passed; the rest is the caller's filter's to decide.
class MoveFilter : public PxQueryFilterCallback
{
public:
    // Keeps references only, so the actor, the filters and the list must outlive the filter.
    MoveFilter(const PxRigidActor& self, const PxControllerFilters& filters, const std::vector<const PxRigidActor*>& passed)
        : m_Self(self), m_Filters(filters), m_Passed(passed)
    {
    }
    PxQueryHitType::Enum preFilter(const PxFilterData& data, const PxShape* shape, const PxRigidActor* actor, PxHitFlags& flags) override
    {
        if (actor == &m_Self || (shape->getFlags() & PxShapeFlag::eTRIGGER_SHAPE) ||
            std::find(m_Passed.begin(), m_Passed.end(), actor) != m_Passed.end())
            return PxQueryHitType::eNONE;
        // The caller's callback is asked only if the caller's own flags request it. A touch is
        // raised to a block, because the move looks at nothing but blocking hits.
        if (m_Filters.mFilterCallback != nullptr && (m_Filters.mFilterFlags & PxQueryFlag::ePREFILTER))
            return m_Filters.mFilterCallback->preFilter(data, shape, actor, flags) == PxQueryHitType::eNONE ? PxQueryHitType::eNONE
                                                                                                           : PxQueryHitType::eBLOCK;
        return PxQueryHitType::eBLOCK;
    }
    PxQueryHitType::Enum postFilter(const PxFilterData&, const PxQueryHit&) override { return PxQueryHitType::eBLOCK; }

private:
    const PxRigidActor& m_Self;
    const PxControllerFilters& m_Filters;
    // Deliberately not a copy: move appends to the list between sweeps, and the next sweep has to
    // see the addition.
    const std::vector<const PxRigidActor*>& m_Passed;
};

// Added in double precision, so small steps are not lost far from the origin.
PxExtendedVec3 Offset(const PxExtendedVec3& a, const PxVec3& b) { return PxExtendedVec3(a.x + b.x, a.y + b.y, a.z + b.z); }
} // namespace

bool PxCapsuleControllerDesc::isValid() const
{
    // A height of zero is allowed and leaves a sphere. The range tests on the slope limit and the
    // up direction's length also turn away NaN, since every comparison with it is false.
    return std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z) && std::isfinite(radius) && radius > 0.0f &&
           std::isfinite(height) && height >= 0.0f && std::isfinite(contactOffset) && contactOffset > 0.0f && std::isfinite(stepOffset) &&
           stepOffset >= 0.0f && slopeLimit >= 0.0f && slopeLimit <= 1.0f && std::fabs(upDirection.magnitude() - 1.0f) < 1e-3f && material != nullptr;
}

PxControllerManager* PxCreateControllerManager(PxScene& scene) { return new PxControllerManager(scene); }

PxController* PxControllerManager::createController(const PxCapsuleControllerDesc& desc)
{
    if (!desc.isValid())
    {
        PHYSICSKIT_REPORT(PxErrorCode::eINVALID_PARAMETER, "PxControllerManager::createController: the description is not valid");
        return nullptr;
    }
    PxPhysics& physics = m_scene->getPhysics();
    PxRigidDynamic* actor = physics.createRigidDynamic(PxTransform(toVec3(desc.position), CapsuleOnto(desc.upDirection)));
    if (actor == nullptr)
        return nullptr;
    actor->setRigidBodyFlag(PxRigidBodyFlag::eKINEMATIC, true);
    // The geometry takes half the distance between the cap centres, the description the whole. The
    // actor is not in the scene yet, so releasing it is all the undoing a failure needs.
    if (actor->createShape(PxCapsuleGeometry(desc.radius, desc.height * 0.5f), *desc.material) == nullptr)
    {
        actor->release();
        return nullptr;
    }
    m_scene->addActor(*actor);
    PxController* controller = new PxController(*this, desc, *actor);
    m_controllers.push_back(controller);
    return controller;
}

PxController* PxControllerManager::findController(const PxRigidActor* actor) const
{
    for (PxController* controller : m_controllers)
        if (controller->getActor() == actor)
            return controller;
    return nullptr;
}

void PxControllerManager::purgeControllers()
{
    // Each release erases its controller from this list, which is what ends the loop; iterating
    // over the list instead would leave the iterator invalid.
    while (!m_controllers.empty())
        m_controllers.back()->release();
}

void PxControllerManager::release()
{
    // Must come before the delete, because a controller's release reaches into the manager's list.
    purgeControllers();
    delete this;
}

PxController::PxController(PxControllerManager& manager, const PxCapsuleControllerDesc& desc, PxRigidDynamic& actor)
    : m_manager(&manager), m_actor(&actor), m_position(desc.position), m_up(desc.upDirection), m_radius(desc.radius), m_height(desc.height),
      m_contactOffset(desc.contactOffset), m_stepOffset(desc.stepOffset), m_slopeLimit(desc.slopeLimit), m_report(desc.reportCallback),
      m_userData(desc.userData)
{
}

PxController::~PxController() = default;

void PxController::release()
{
    std::vector<PxController*>& controllers = m_manager->m_controllers;
    // Later controllers move down one place, so indices passed to getController do not stay valid
    // across a release.
    controllers.erase(std::remove(controllers.begin(), controllers.end(), this), controllers.end());
    m_actor->release();
    delete this;
}

// Rounded to float only here, so the rounding does not build up in m_position from move to move.
PxTransform PxController::pose() const { return PxTransform(toVec3(m_position), CapsuleOnto(m_up)); }

void PxController::placeActor() { m_actor->setGlobalPose(pose()); }

bool PxController::setPosition(const PxExtendedVec3& position)
{
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z))
    {
        PHYSICSKIT_REPORT(PxErrorCode::eINVALID_PARAMETER, "PxController::setPosition: the position is not finite");
        return false;
    }
    // A direct placement: nothing is swept, so the capsule may end up overlapping other shapes.
    m_position = position;
    placeActor();
    return true;
}

// Includes the contact offset, the gap a move keeps to the ground. With height 1, radius 0.5 and
// offset 0.1 the foot lies 1.1 below the centre.
PxExtendedVec3 PxController::getFootPosition() const { return Offset(m_position, m_up * -(m_height * 0.5f + m_radius + m_contactOffset)); }

bool PxController::setRadius(float radius)
{
    if (!std::isfinite(radius) || radius <= 0.0f)
        return false;
    // Stored before the shape is updated, because geometry() reads it. The centre stays put, so a
    // larger radius also lowers the foot position.
    m_radius = radius;
    PxShape* shape = nullptr;
    m_actor->getShapes(&shape, 1);
    shape->setGeometry(geometry());
    return true;
}

bool PxController::setHeight(float height)
{
    if (!std::isfinite(height) || height < 0.0f)
        return false;
    // The capsule grows or shrinks about its centre: going from height 1 to 2 lowers the foot by
    // 0.5, and a caller who wants the foot to stay must set the position too.
    m_height = height;
    PxShape* shape = nullptr;
    m_actor->getShapes(&shape, 1);
    shape->setGeometry(geometry());
    return true;
}

PxControllerCollisionFlags PxController::move(const PxVec3& disp, float minDist, float, const PxControllerFilters& filters)
{
    if (!CheckFinite(disp, "PxController::move"))
        return 0;
    // The reports carry the length and direction of the whole request, not those of the slide that
    // met the surface.
    const float moveLength = disp.magnitude();
    const PxVec3 moveDirection = disp.getNormalized();
    PxControllerCollisionFlags collisions = 0;
    std::vector<const PxRigidActor*> passed;
    MoveFilter filter(*m_actor, filters, passed);
    // The prefilter flag is forced on so that MoveFilter runs even if the caller left it out;
    // without it the sweep could hit the controller's own capsule. MoveFilter still reads the
    // caller's original flags.
    PxQueryFilterData queryData(filters.mFilterData != nullptr ? *filters.mFilterData : PxFilterData(),
                                PxQueryFlags(filters.mFilterFlags | PxQueryFlag::ePREFILTER));
    PxScene& scene = m_manager->getScene();
    PxVec3 remaining = disp;
    // The pass is counted at the bottom, so a retry for a filtered controller costs nothing. The
    // retries come to an end because each one adds another controller to the passed list.
    for (int pass = 0; pass < kMovePasses;)
    {
        const float length = remaining.magnitude();
        // The zero test also protects the division below when minDist is zero.
        if (length <= 0.0f || length < minDist)
            break;
        const PxVec3 direction = remaining / length;
        PxSweepBuffer hit;
        // Sweeps from pose(), as the actor stays at its old place until the move ends. The extra
        // contact offset finds surfaces just beyond the goal, so the capsule does not finish
        // closer to them than the offset.
        scene.sweep(geometry(), pose(), direction, length + m_contactOffset, hit, PxHitFlag::ePOSITION | PxHitFlag::eNORMAL | PxHitFlag::eDISTANCE,
                    queryData, &filter);
        if (!hit.hasBlock)
        {
            m_position = Offset(m_position, remaining);
            break;
        }
        PxController* other = m_manager->findController(hit.block.actor);
        if (other != nullptr && filters.mCCTFilterCallback != nullptr && !filters.mCCTFilterCallback->filter(*this, *other))
        {
            // The filter lets this controller through: sweep again without it (the pass is not spent).
            passed.push_back(other->getActor());
            continue;
        }
        // Stops one contact offset short. A hit at 0.5 with offset 0.1 and length 1 gives a travel
        // of 0.4; a hit at 0.05 would give a step backwards and is held at 0.
        const float travel = std::max(0.0f, std::min(hit.block.distance - m_contactOffset, length));
        m_position = Offset(m_position, direction * travel);
        const PxVec3 normal = hit.block.normal;
        // The callbacks see the new m_position while the actor is still at its old pose. They must
        // not release this controller, as the loop goes on using it.
        if (m_report != nullptr)
        {
            if (other != nullptr)
            {
                PxControllersHit report;
                report.controller = this;
                report.worldPos = PxExtendedVec3(hit.block.position.x, hit.block.position.y, hit.block.position.z);
                report.worldNormal = normal;
                report.dir = moveDirection;
                report.length = moveLength;
                report.other = other;
                m_report->onControllerHit(report);
            }
            else
            {
                PxControllerShapeHit report;
                report.controller = this;
                report.worldPos = PxExtendedVec3(hit.block.position.x, hit.block.position.y, hit.block.position.z);
                report.worldNormal = normal;
                report.dir = moveDirection;
                report.length = moveLength;
                report.shape = hit.block.shape;
                report.actor = hit.block.actor;
                report.triangleIndex = hit.block.faceIndex;
                m_report->onShapeHit(report);
            }
        }
        const float upness = normal.dot(m_up);
        // Flags add up over the passes. With a slope limit of 0.707, a floor's upness of 1 gives
        // down, a wall's 0 sides and a ceiling's -1 up; a slope exactly at the limit counts as
        // sides.
        collisions |= upness > m_slopeLimit ? PxControllerCollisionFlag::eCOLLISION_DOWN
                                            : (upness < -m_slopeLimit ? PxControllerCollisionFlag::eCOLLISION_UP : PxControllerCollisionFlag::eCOLLISION_SIDES);
        // Slide: what is left of the move, without the part into the surface.
        remaining = direction * (length - travel);
        // A rest of (0.3, -0.4, 0) on a floor with normal (0, 1, 0) has a dot of -0.4 and becomes
        // (0.3, 0, 0). The min leaves motion away from the surface as it is.
        remaining -= normal * std::min(0.0f, remaining.dot(normal));
        ++pass;
    }
    // Reached from every way out of the loop, so the actor matches m_position again before the
    // caller sees the flags.
    placeActor();
    return collisions;
}
} // namespace physx
