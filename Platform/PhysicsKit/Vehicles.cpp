/*
 * Implements batched raycasts and a raycast-wheel vehicle model on top of the scene's queries and
 * rigid bodies. PxVehicleSuspensionRaycasts queues a ray for each enabled wheel while results
 * last, runs the batch and leaves in the wheel's state a pointer to its result. PxVehicleUpdates
 * must follow, since it reads those pointers, turns hits into spring and tire forces and changes
 * the body's velocities directly; the scene step then moves the body. The friction table supplies
 * the grip for the material under a wheel, and PxVehicleComputeSprungMasses helps to choose the
 * masses that the springs carry.
 */
#include "Platform/PhysicsKit/Vehicles.h"
#include <algorithm>
#include <cmath>
#include "Platform/PhysicsKit/KitInternal.h"

namespace physx
{
namespace
{
using namespace physicskit;

// The batch's shaders as the scene query's filter callback: the shape's query words meet the ray's.
class ShaderFilter : public PxQueryFilterCallback
{
public:
    explicit ShaderFilter(const PxBatchQueryDesc& desc) : m_Desc(desc) {}
    PxQueryHitType::Enum preFilter(const PxFilterData& data, const PxShape* shape, const PxRigidActor*, PxHitFlags& flags) override
    {
        // execute requests pre-filtering for every ray, so this is reached even when no shader was
        // given; blocking is then the neutral answer.
        if (m_Desc.preFilterShader == nullptr)
            return PxQueryHitType::eBLOCK;
        return m_Desc.preFilterShader(data, shape->getQueryFilterData(), m_Desc.filterShaderData, m_Desc.filterShaderDataSize, flags);
    }
    PxQueryHitType::Enum postFilter(const PxFilterData& data, const PxQueryHit& hit) override
    {
        if (m_Desc.postFilterShader == nullptr)
            return PxQueryHitType::eBLOCK;
        return m_Desc.postFilterShader(data, hit.shape->getQueryFilterData(), m_Desc.filterShaderData, m_Desc.filterShaderDataSize, hit);
    }

private:
    // A reference, not a copy: the filter must not outlive the description. execute builds it on
    // the stack from the batch's own one.
    const PxBatchQueryDesc& m_Desc;
};

// The world pose of the mass frame. Wheel offsets are taken relative to it, and the inertia tensor
// is diagonal in it.
PxTransform CentreOfMassPose(const PxRigidDynamic& body) { return body.getGlobalPose().transform(body.getCMassLocalPose()); }

// Changes the body's velocities as the impulse at the world point would.
void ApplyImpulseAtPoint(PxRigidDynamic& body, const PxVec3& impulse, const PxVec3& point)
{
    // A kinematic body follows its targets and not forces, so its velocities are left alone.
    if (body.getRigidBodyFlags() & PxRigidBodyFlag::eKINEMATIC)
        return;
    const PxTransform com = CentreOfMassPose(body);
    body.setLinearVelocity(body.getLinearVelocity() + impulse * body.getInvMass());
    // The angular impulse is the lever arm crossed with the impulse. It is turned into the mass
    // frame because only there can each component be divided by its own inertia.
    const PxVec3 angular = com.rotateInv((point - com.p).cross(impulse));
    const PxVec3 inertia = body.getMassSpaceInertiaTensor();
    // A zero inertia stands for an axis that cannot be turned, so that component gets no change
    // instead of a division by zero.
    const PxVec3 change(inertia.x > 0.0f ? angular.x / inertia.x : 0.0f, inertia.y > 0.0f ? angular.y / inertia.y : 0.0f,
                        inertia.z > 0.0f ? angular.z / inertia.z : 0.0f);
    body.setAngularVelocity(body.getAngularVelocity() + com.rotate(change));
}

// Solves the 3x3 system m x = b; false when m is singular.
bool Solve3(const float m[3][3], const float b[3], float x[3])
{
    const float det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                      m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    // The threshold is absolute, not scaled to the size of the entries. Points that all lie on one
    // line give a determinant of zero, and x is then left unwritten.
    if (std::fabs(det) < 1e-12f)
        return false;
    // Cramer's rule: each unknown is the determinant with its column replaced by b, divided by
    // det.
    for (int column = 0; column < 3; ++column)
    {
        float replaced[3][3];
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                replaced[r][c] = c == column ? b[r] : m[r][c];
        x[column] = (replaced[0][0] * (replaced[1][1] * replaced[2][2] - replaced[1][2] * replaced[2][1]) -
                     replaced[0][1] * (replaced[1][0] * replaced[2][2] - replaced[1][2] * replaced[2][0]) +
                     replaced[0][2] * (replaced[1][0] * replaced[2][1] - replaced[1][1] * replaced[2][0])) /
                    det;
    }
    return true;
}
} // namespace

// ---- batch queries ----

PxBatchQuery* PxCreateBatchQuery(PxScene& scene, const PxBatchQueryDesc& desc)
{
    if (!desc.isValid())
    {
        PHYSICSKIT_REPORT(PxErrorCode::eINVALID_PARAMETER, "PxScene::createBatchQuery: the description has no result buffer");
        return nullptr;
    }
    // The caller owns the batch and must end it with release, which deletes it.
    return new PxBatchQuery(scene, desc);
}

PxBatchQuery* PxScene::createBatchQuery(const PxBatchQueryDesc& desc) { return PxCreateBatchQuery(*this, desc); }

// Only queues the ray; nothing is traced before execute. The unnamed argument is ignored. A ray's
// place in the queue is also the index of its result.
void PxBatchQuery::raycast(const PxVec3& origin, const PxVec3& unitDir, float distance, uint16_t, PxHitFlags hitFlags,
                           const PxQueryFilterData& filterData, void* userData)
{
    // This bound is what lets execute index the result buffer without a check of its own.
    if (m_rays.size() >= m_desc.queryMemory.raycastResultBufferSize)
    {
        PHYSICSKIT_REPORT(PxErrorCode::eINVALID_OPERATION, "PxBatchQuery::raycast: more rays than results (%u)", m_desc.queryMemory.raycastResultBufferSize);
        return;
    }
    m_rays.push_back({origin, unitDir, distance, hitFlags, filterData, userData});
}

void PxBatchQuery::execute()
{
    ShaderFilter filter(m_desc);
    PxRaycastQueryResult* results = m_desc.queryMemory.userRaycastResultBuffer;
    for (size_t i = 0; i < m_rays.size(); ++i)
    {
        const Ray& ray = m_rays[i];
        // Works on a copy, so the flags added here do not alter the queued ray.
        PxQueryFilterData data = ray.filterData;
        // Post-filtering is requested only when there is a shader for it, whereas the pre-filter
        // callback is always wanted.
        data.flags |= PxQueryFlag::ePREFILTER | (m_desc.postFilterShader != nullptr ? PxQueryFlag::ePOSTFILTER : 0);
        PxRaycastBuffer hit;
        m_scene->raycast(ray.origin, ray.direction, ray.distance, hit, ray.flags, data, &filter);
        PxRaycastQueryResult& result = results[i];
        // Resets the slot first, so a miss does not keep the block of an earlier batch in a reused
        // buffer.
        result = PxRaycastQueryResult();
        result.userData = ray.userData;
        result.hasBlock = hit.hasBlock;
        if (hit.hasBlock)
            result.block = hit.block;
        result.queryStatus = PxBatchQueryStatus::eSUCCESS;
    }
    // Empties the queue so that the next batch starts again at result 0.
    m_rays.clear();
}

void PxBatchQuery::release() { delete this; }

// ---- the wheels' description ----

PxVehicleWheelsSimData* PxVehicleWheelsSimData::allocate(uint32_t nbWheels) { return new PxVehicleWheelsSimData(nbWheels); }

void PxVehicleWheelsSimData::free() { delete this; }

// mWheelsSimData is a reference bound to a heap object made here. The vehicle owns it, and the
// destructor gives it back.
PxVehicleWheels::PxVehicleWheels(uint32_t type, uint32_t nbWheels)
    : mWheelsSimData(*PxVehicleWheelsSimData::allocate(nbWheels)), m_type(type), m_wheelStates(nbWheels)
{
}

PxVehicleWheels::~PxVehicleWheels() { mWheelsSimData.free(); }

// The velocity's component along the body's +z axis: negative in reverse, near zero when sliding
// sideways, and zero without an actor.
float PxVehicleWheels::computeForwardSpeed() const
{
    if (m_actor == nullptr)
        return 0.0f;
    return m_actor->getLinearVelocity().dot(m_actor->getGlobalPose().rotate(PxVec3(0.0f, 0.0f, 1.0f)));
}

PxVehicleNoDrive::PxVehicleNoDrive(uint32_t nbWheels)
    : PxVehicleWheels(PxVehicleTypes::eNODRIVE, nbWheels), m_drive(nbWheels, 0.0f), m_brake(nbWheels, 0.0f), m_steer(nbWheels, 0.0f)
{
}

PxVehicleNoDrive::~PxVehicleNoDrive() = default;

PxVehicleNoDrive* PxVehicleNoDrive::allocate(uint32_t nbWheels) { return new PxVehicleNoDrive(nbWheels); }

void PxVehicleNoDrive::setup(PxPhysics*, PxRigidDynamic* vehicleActor, const PxVehicleWheelsSimData& wheelsData)
{
    m_actor = vehicleActor;
    // Callers may pass the vehicle's own description after editing it in place, which needs no
    // copy. Another description should have the wheel count given to allocate, since the per-wheel
    // states and controls are not resized here.
    if (&wheelsData != &mWheelsSimData)
        mWheelsSimData = wheelsData;
}

void PxVehicleNoDrive::free() { release(); }

// id is not checked and must be below the wheel count. PxVehicleUpdates reads the torques and
// steer angle of each wheel through this.
void PxVehicleNoDrive::getWheelControls(uint32_t id, float& drive, float& brake, float& steer) const
{
    drive = m_drive[id];
    brake = m_brake[id];
    steer = m_steer[id];
}

// ---- friction ----

PxVehicleDrivableSurfaceToTireFrictionPairs* PxVehicleDrivableSurfaceToTireFrictionPairs::allocate(uint32_t maxNbTireTypes, uint32_t maxNbSurfaceTypes)
{
    return new PxVehicleDrivableSurfaceToTireFrictionPairs(maxNbTireTypes, maxNbSurfaceTypes);
}

void PxVehicleDrivableSurfaceToTireFrictionPairs::setup(uint32_t nbTireTypes, uint32_t nbSurfaceTypes, const PxMaterial** drivableSurfaceMaterials,
                                                        const PxVehicleDrivableSurfaceType* drivableSurfaceTypes)
{
    // Counts above the allocated maxima are cut down, and surfaces past the limit are dropped
    // without a report.
    m_tireTypes = std::min(nbTireTypes, m_maxTireTypes);
    m_surfaceTypes = std::min(nbSurfaceTypes, m_maxSurfaceTypes);
    m_materials.assign(drivableSurfaceMaterials, drivableSurfaceMaterials + m_surfaceTypes);
    m_materialTypes.resize(m_surfaceTypes);
    for (uint32_t i = 0; i < m_surfaceTypes; ++i)
        m_materialTypes[i] = drivableSurfaceTypes[i].mType;
    // Every pair starts again at friction 1, so setTypePairFriction has to come after setup or its
    // values are lost.
    m_friction.assign(size_t(m_tireTypes) * m_surfaceTypes, 1.0f);
}

void PxVehicleDrivableSurfaceToTireFrictionPairs::setTypePairFriction(uint32_t surfaceType, uint32_t tireType, float value)
{
    if (surfaceType < m_surfaceTypes && tireType < m_tireTypes)
        m_friction[size_t(surfaceType) * m_tireTypes + tireType] = value;
}

float PxVehicleDrivableSurfaceToTireFrictionPairs::getTypePairFriction(uint32_t surfaceType, uint32_t tireType) const
{
    // Unknown pairs get the same friction of 1 that setup gives, so an incomplete table still
    // yields grip.
    if (surfaceType >= m_surfaceTypes || tireType >= m_tireTypes)
        return 1.0f;
    return m_friction[size_t(surfaceType) * m_tireTypes + tireType];
}

// A linear search in which the first match wins. A material that was not registered counts as
// surface type 0.
uint32_t PxVehicleDrivableSurfaceToTireFrictionPairs::getSurfaceType(const PxMaterial* material) const
{
    for (size_t i = 0; i < m_materials.size(); ++i)
        if (m_materials[i] == material)
            return m_materialTypes[i];
    return 0;
}

void PxVehicleDrivableSurfaceToTireFrictionPairs::release() { delete this; }

// ---- raycasts and updates ----

void PxVehicleSuspensionRaycasts(PxBatchQuery* batchQuery, uint32_t nbVehicles, PxVehicleWheels** vehicles, uint32_t nbSceneQueryResults,
                                 PxRaycastQueryResult* sceneQueryResults, const bool* vehiclesToRaycast)
{
    if (batchQuery == nullptr)
        return;
    // Redirects the batch to the caller's buffer and size, so the batch's own limit agrees with
    // the one checked below. The queue should be empty on entry, because result slots are counted
    // from 0 here.
    PxBatchQueryMemory memory = batchQuery->getUserMemory();
    memory.userRaycastResultBuffer = sceneQueryResults;
    memory.raycastResultBufferSize = nbSceneQueryResults;
    batchQuery->setUserMemory(memory);
    // Counts rays across all vehicles. Skipped vehicles and disabled wheels use no slot, so the
    // results are packed in queue order.
    uint32_t next = 0;
    for (uint32_t v = 0; v < nbVehicles; ++v)
    {
        PxVehicleWheels& vehicle = *vehicles[v];
        if ((vehiclesToRaycast != nullptr && !vehiclesToRaycast[v]) || vehicle.m_actor == nullptr)
            continue;
        const PxTransform com = CentreOfMassPose(*vehicle.m_actor);
        const PxVehicleWheelsSimData& data = vehicle.mWheelsSimData;
        for (uint32_t w = 0; w < data.getNbWheels(); ++w)
        {
            PxVehicleWheels::WheelState& state = vehicle.m_wheelStates[w];
            // Cleared before the checks, so a disabled wheel or one without a result slot counts
            // as airborne in the update.
            state.raycast = nullptr;
            if (data.getIsWheelDisabled(w) || next >= nbSceneQueryResults)
                continue;
            const PxVehicleSuspensionData& suspension = data.getSuspensionData(w);
            const PxVec3 travel = data.getSuspTravelDirection(w);
            // The ray starts where the wheel centre would be at full compression, which keeps the
            // start above the ground even when the spring is pressed in completely.
            state.rayStart = com.transform(data.getWheelCentreOffset(w) - travel * suspension.mMaxCompression);
            state.rayDirection = com.rotate(travel);
            // Reaches from that start to the bottom of the wheel at full droop; ground farther
            // away cannot touch the tire.
            state.rayLength = suspension.mMaxCompression + suspension.mMaxDroop + data.getWheelData(w).mRadius;
            batchQuery->raycast(state.rayStart, state.rayDirection, state.rayLength, 0,
                                PxHitFlag::ePOSITION | PxHitFlag::eNORMAL | PxHitFlag::eDISTANCE,
                                PxQueryFilterData(data.getSceneQueryFilterData(w), PxQueryFlag::eSTATIC | PxQueryFlag::eDYNAMIC | PxQueryFlag::ePREFILTER));
            // Points into the caller's buffer, which is filled only by execute below and must stay
            // alive and unchanged until PxVehicleUpdates has read it.
            state.raycast = &sceneQueryResults[next++];
        }
    }
    batchQuery->execute();
}

void PxVehicleUpdates(float timestep, const PxVec3& gravity, const PxVehicleDrivableSurfaceToTireFrictionPairs& frictionPairs, uint32_t nbVehicles,
                      PxVehicleWheels** vehicles, PxVehicleWheelQueryResult* vehicleWheelQueryResults)
{
    // Written as a negation so that NaN is turned away together with zero and negative steps.
    if (!(timestep > 0.0f))
        return;
    // Only the strength of gravity is used; the springs push along the suspension line, whatever
    // direction gravity has.
    const float g = gravity.magnitude();
    for (uint32_t v = 0; v < nbVehicles; ++v)
    {
        PxVehicleWheels& vehicle = *vehicles[v];
        if (vehicle.m_actor == nullptr)
            continue;
        PxRigidDynamic& body = *vehicle.m_actor;
        const PxVehicleWheelsSimData& data = vehicle.mWheelsSimData;
        const uint32_t wheels = data.getNbWheels();
        PxWheelQueryResult* results = vehicleWheelQueryResults != nullptr ? vehicleWheelQueryResults[v].wheelQueryResults : nullptr;
        // Without a result array the count is 0, so the null pointer above is never written
        // through.
        const uint32_t resultCount = vehicleWheelQueryResults != nullptr ? vehicleWheelQueryResults[v].nbWheelQueryResults : 0;
        // Wheels are handled one after another, and each impulse changes the body at once, so
        // later wheels see the velocities left by earlier ones.
        for (uint32_t w = 0; w < wheels; ++w)
        {
            PxVehicleWheels::WheelState& state = vehicle.m_wheelStates[w];
            PxWheelQueryResult result;
            const PxVehicleWheelData& wheel = data.getWheelData(w);
            const PxVehicleSuspensionData& suspension = data.getSuspensionData(w);
            float drive = 0.0f, brake = 0.0f, steer = 0.0f;
            vehicle.getWheelControls(w, drive, brake, steer);
            result.steerAngle = steer;
            result.suspLineStart = state.rayStart;
            result.suspLineDir = state.rayDirection;
            result.suspLineLength = state.rayLength;
            const PxRaycastQueryResult* ray = data.getIsWheelDisabled(w) ? nullptr : state.raycast;
            // How far the wheel centre has travelled from full compression. With a hit at 0.65 and
            // a radius of 0.4 it is 0.25.
            const float centreTravel = ray != nullptr && ray->hasBlock ? ray->block.distance - wheel.mRadius : 0.0f;
            const bool grounded = ray != nullptr && ray->hasBlock && ray->block.shape != nullptr &&
                                  centreTravel <= suspension.mMaxCompression + suspension.mMaxDroop;
            if (!grounded)
            {
                // Forgets the last jounce, so the first contact after a flight has no damper
                // speed. A jump from -0.1 to 0.1 within 0.02 would otherwise count as a speed of
                // 10.
                state.hasJounce = false;
                state.jounce = -suspension.mMaxDroop;
                result.suspJounce = state.jounce;
                if (w < resultCount)
                    results[w] = result;
                continue;
            }
            const PxTransform com = CentreOfMassPose(body);
            // Positive when compressed, zero at the wheel's rest offset, negative in droop. A
            // travel of 0.25 with a maximum compression of 0.3 gives 0.05. The clamp limits the
            // spring when the hit is closer than the wheel radius.
            const float jounce = std::clamp(suspension.mMaxCompression - centreTravel, -suspension.mMaxDroop, suspension.mMaxCompression);
            const float jounceSpeed = state.hasJounce ? (jounce - state.jounce) / timestep : 0.0f;
            state.jounce = jounce;
            state.hasJounce = true;
            // The sprung mass term carries the static load, so a still body balances at zero
            // jounce. The lower bound of zero keeps a fast rebound from pulling the body down to
            // the ground.
            const float springForce =
                std::max(0.0f, suspension.mSprungMass * g + suspension.mSpringStrength * jounce + suspension.mSpringDamperRate * jounceSpeed);
            const PxVec3 up = -state.rayDirection;
            ApplyImpulseAtPoint(body, up * (springForce * timestep), com.transform(data.getSuspForceAppPointOffset(w)));

            // The tire: forward is the body's +z turned by the steer angle, both laid on the surface.
            const PxVec3 normal = ray->block.normal;
            const PxVec3 heading = PxQuat(steer, up).rotate(com.rotate(PxVec3(0.0f, 0.0f, 1.0f)));
            // Removing the part along the normal keeps drive and brake forces in the contact
            // plane, also on a slope.
            const PxVec3 forward = (heading - normal * normal.dot(heading)).getNormalized();
            const PxVec3 lateral = normal.cross(forward).getNormalized();
            const PxVec3 point = ray->block.position;
            // The velocity of the body at the contact point, including its spin. It is read after
            // the spring impulse, so it contains this wheel's own push.
            const PxVec3 pointVelocity = body.getLinearVelocity() + body.getAngularVelocity().cross(point - com.p);
            const float longitudinalSpeed = pointVelocity.dot(forward), lateralSpeed = pointVelocity.dot(lateral);
            const PxMaterial* material = ray->block.shape->getMaterial();
            const uint32_t surfaceType = frictionPairs.getSurfaceType(material);
            const float friction = frictionPairs.getTypePairFriction(surfaceType, data.getTireData(w).mType);
            // The mass this wheel has to slow down or hold sideways; without a sprung mass, an
            // even part of the body's mass.
            const float share = suspension.mSprungMass > 0.0f ? suspension.mSprungMass : body.getMass() / float(std::max(wheels, 1u));
            float longitudinal = wheel.mRadius > 0.0f ? drive / wheel.mRadius : 0.0f;
            // The brake works against the motion and is capped at the force that stops the wheel's
            // share within this step. At a speed of 0.1, a share of 250 and a step of 0.02 the cap
            // is 1250, however strong the brake is.
            if (brake > 0.0f && wheel.mRadius > 0.0f)
                longitudinal -= std::copysign(std::min(brake / wheel.mRadius, std::fabs(longitudinalSpeed) * share / timestep), longitudinalSpeed);
            // The force that would cancel all sideways speed in one step; the friction limit below
            // decides how much of it is left.
            float sideways = -lateralSpeed * share / timestep;
            const float limit = friction * springForce;
            const float total = std::sqrt(longitudinal * longitudinal + sideways * sideways);
            // Both forces share one friction budget and are scaled together, which keeps their
            // direction. With 3000 and 4000 the total is 5000, so a limit of 2500 leaves 1500 and
            // 2000. Hard braking therefore costs side grip.
            if (total > limit && total > 0.0f)
            {
                longitudinal *= limit / total;
                sideways *= limit / total;
            }
            ApplyImpulseAtPoint(body, (forward * longitudinal + lateral * sideways) * timestep, com.transform(data.getTireForceAppPointOffset(w)));
            // The wheel's spin is not simulated: it is derived from the ground speed as if rolling
            // without slip, using the speed before the tire impulse.
            state.rotationSpeed = wheel.mRadius > 0.0f ? longitudinalSpeed / wheel.mRadius : 0.0f;

            result.isInAir = false;
            result.tireContactActor = ray->block.actor;
            result.tireContactShape = ray->block.shape;
            result.tireSurfaceMaterial = material;
            result.tireSurfaceType = surfaceType;
            result.tireContactPoint = point;
            result.tireContactNormal = normal;
            result.tireFriction = friction;
            result.suspJounce = jounce;
            result.suspSpringForce = springForce;
            result.tireLongitudinalDir = forward;
            result.tireLateralDir = lateral;
            // Both slip fields hold speeds of the contact point along the tire's directions, not
            // ratios.
            result.longitudinalSlip = longitudinalSpeed;
            result.lateralSlip = lateralSpeed;
            // Compression moves the wheel against the travel direction, so a positive jounce
            // raises it in the chassis.
            result.localPose = PxTransform(data.getWheelCentreOffset(w) - data.getSuspTravelDirection(w) * jounce, PxQuat(steer, PxVec3(0.0f, 1.0f, 0.0f)));
            if (w < resultCount)
                results[w] = result;
        }
    }
}

void PxVehicleComputeSprungMasses(uint32_t nbSprungMasses, const PxVec3* sprungMassCoordinates, const PxVec3& centreOfMass, float totalMass,
                                  uint32_t gravityDirection, float* sprungMasses)
{
    if (nbSprungMasses == 0)
        return;
    // The two axes across gravity; height does not affect the balance. Direction 1, the y axis,
    // gives a = 2 and b = 0, so z and x.
    const int a = int((gravityDirection + 1) % 3), b = int((gravityDirection + 2) % 3);
    const float even = totalMass / float(nbSprungMasses);
    if (nbSprungMasses == 1)
    {
        sprungMasses[0] = totalMass;
        return;
    }
    if (nbSprungMasses == 2)
    {
        // The lever rule along the line between the two points.
        const PxVec3 p0 = sprungMassCoordinates[0] - centreOfMass, p1 = sprungMassCoordinates[1] - centreOfMass;
        const float d0 = std::hypot(p0[a], p0[b]), d1 = std::hypot(p1[a], p1[b]);
        // Both points lie on the centre's vertical line, so there is no lever to weigh them by and
        // the mass is halved.
        if (d0 + d1 <= 0.0f)
        {
            sprungMasses[0] = sprungMasses[1] = even;
            return;
        }
        sprungMasses[0] = totalMass * d1 / (d0 + d1);
        sprungMasses[1] = totalMass * d0 / (d0 + d1);
        return;
    }
    // The masses nearest an even share with the given total and no moment about the centre:
    // m = even + Aᵀ (A Aᵀ)⁻¹ (target - A even), A's rows the ones, the a and the b coordinates.
    float product[3][3] = {};
    float residual[3] = {0.0f, 0.0f, 0.0f};
    for (uint32_t i = 0; i < nbSprungMasses; ++i)
    {
        // Coordinates relative to the centre make the wanted moments zero, so only the total mass
        // has a nonzero target.
        const PxVec3 p = sprungMassCoordinates[i] - centreOfMass;
        const float row[3] = {1.0f, p[a], p[b]};
        for (int r = 0; r < 3; ++r)
        {
            for (int c = 0; c < 3; ++c)
                product[r][c] += row[r] * row[c];
            residual[r] -= row[r] * even;
        }
    }
    // Completes target minus even share. For z values 1, 1, -3, -3, x values of -1 and 1 and a
    // mass of 1000, the residual is 0, 1000, 0, and lambda becomes 62.5, 62.5, 0.
    residual[0] += totalMass;
    float lambda[3];
    // Points on one line, or all at one place, do not fix a unique balance, so every point gets
    // the even share.
    if (!Solve3(product, residual, lambda))
    {
        for (uint32_t i = 0; i < nbSprungMasses; ++i)
            sprungMasses[i] = even;
        return;
    }
    for (uint32_t i = 0; i < nbSprungMasses; ++i)
    {
        const PxVec3 p = sprungMassCoordinates[i] - centreOfMass;
        // With the numbers above, z = 1 gives 250 + 62.5 + 62.5 = 375 and z = -3 gives 250 + 62.5
        // - 187.5 = 125. Nothing is clamped, so a centre outside the points can produce negative
        // shares.
        sprungMasses[i] = even + lambda[0] + lambda[1] * p[a] + lambda[2] * p[b];
    }
}
} // namespace physx
