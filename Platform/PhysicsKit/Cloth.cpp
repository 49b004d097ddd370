// The cloth actor and its position-based solver. A step is split into substeps by the solver
// frequency; each substep moves the frame a part of the way to its target (the particles keep
// their world motion by the inertia scale), integrates with damping and gravity, then projects
// the stretch phases, the tethers, the motion and separation constraints and the collision
// spheres and capsules, in that order.
#include "Platform/PhysicsKit/Cloth.h"
#include <algorithm>
#include <cmath>
#include "Platform/PhysicsKit/KitInternal.h"

namespace physx
{
namespace
{
using namespace physicskit;

constexpr float kUnlimited = 3.4028235e38f;
// Radii from here up mean no limit. A threshold well below the largest float avoids relying on an
// exact match.
constexpr float kUnlimitedFrom = kUnlimited * 0.5f;

// Blends the position linearly and the rotation by a normalized linear blend. At t = 1 it gives
// the target pose, so the last substep ends where simulate leaves the frame.
PxTransform Interpolate(const PxTransform& from, const PxTransform& to, float t)
{
    // q and -q are the same rotation, so flipping the sign when the dot product is negative
    // changes only the path taken.
    PxQuat target = to.q;
    // The shorter way round.
    if (from.q.x * target.x + from.q.y * target.y + from.q.z * target.z + from.q.w * target.w < 0.0f)
        target = PxQuat(-target.x, -target.y, -target.z, -target.w);
    const PxQuat q(from.q.x + (target.x - from.q.x) * t, from.q.y + (target.y - from.q.y) * t, from.q.z + (target.z - from.q.z) * t,
                   from.q.w + (target.w - from.q.w) * t);
    return PxTransform(from.p + (to.p - from.p) * t, q.getNormalized());
}

// The closest point to p on the segment a..b, as the parameter along it.
float SegmentParameter(const PxVec3& p, const PxVec3& a, const PxVec3& b)
{
    const PxVec3 ab = b - a;
    const float lengthSquared = ab.magnitudeSquared();
    // Coinciding ends have no direction; 0 picks the first end and avoids a division by zero.
    if (lengthSquared <= 0.0f)
        return 0.0f;
    return std::clamp((p - a).dot(ab) / lengthSquared, 0.0f, 1.0f);
}

// Where the move from `from` to `to` first enters the sphere, as a fraction; false when it stays out.
bool SweepEntersSphere(const PxVec3& from, const PxVec3& to, const PxVec3& centre, float radius, float& fraction)
{
    // Solves |offset + t * move| = radius for the smaller t, with b as half the usual linear term.
    // Moving from x = -3 to x = 3 past a unit sphere at the origin gives a = 36, b = -18, c = 8, a
    // discriminant of 36 and a fraction of 1/3, which is x = -1.
    const PxVec3 move = to - from;
    const float a = move.magnitudeSquared();
    if (a <= 0.0f)
        return false;
    const PxVec3 offset = from - centre;
    const float b = offset.dot(move);
    const float c = offset.magnitudeSquared() - radius * radius;
    if (c <= 0.0f)
        return false; // starts inside: the discrete test handles it
    // A negative discriminant means the line misses the sphere; b >= 0 means the move does not
    // approach the centre.
    const float discriminant = b * b - a * c;
    if (discriminant < 0.0f || b >= 0.0f)
        return false;
    fraction = (-b - std::sqrt(discriminant)) / a;
    return fraction >= 0.0f && fraction <= 1.0f;
}
} // namespace

void PxClothParticleData::unlock()
{
    if (m_cloth != nullptr)
        m_cloth->m_locked = false;
}

PxCloth* PxActor::isCloth() { return m_type == PxActorType::eCLOTH ? static_cast<PxCloth*>(this) : nullptr; }

// The particle array must hold as many entries as the fabric has particles; the constructor copies
// that many.
PxCloth* PxPhysics::createCloth(const PxTransform& globalPose, PxClothFabric& fabric, const PxClothParticle* particles, uint16_t flags)
{
    if (!CheckPose(globalPose, "PxPhysics::createCloth"))
        return nullptr;
    if (particles == nullptr)
    {
        PHYSICSKIT_REPORT(PxErrorCode::eINVALID_PARAMETER, "PxPhysics::createCloth: no particles");
        return nullptr;
    }
    return new PxCloth(*this, globalPose, fabric, particles, flags);
}

// Takes a reference on the fabric, which the destructor gives back, so the fabric's constraint
// lists stay available while the cloth lives. Previous positions start equal to the current ones,
// so the cloth begins at rest. The particle count is fixed here, and the fabric's constraint
// indices rely on it.
PxCloth::PxCloth(PxPhysics& physics, const PxTransform& pose, PxClothFabric& fabric, const PxClothParticle* particles, PxClothFlags flags)
    : PxActor(physics, PxActorType::eCLOTH), m_pose(pose), m_targetPose(pose), m_fabric(&fabric), m_flags(flags)
{
    fabric.acquireReference();
    m_particles.assign(particles, particles + fabric.getNbParticles());
    m_previous = m_particles;
    m_collided.assign(m_particles.size(), 0);
    m_lock.m_cloth = this;
}

PxCloth::~PxCloth() { m_fabric->releaseReference(); }

// Hands out pointers into the live arrays, not copies, so edits take effect in the next step that
// is solved. Locking and writing do not wake a sleeping cloth; setParticles does.
PxClothParticleData* PxCloth::lockParticleData()
{
    if (m_locked)
        return nullptr;
    m_locked = true;
    m_lock.particles = m_particles.data();
    m_lock.previousParticles = m_previous.data();
    return &m_lock;
}

// Each array given must hold getNbParticles() entries. Velocity is not stored but is the
// difference between current and previous positions, so replacing only one set also changes the
// speed.
void PxCloth::setParticles(const PxClothParticle* currentParticles, const PxClothParticle* previousParticles)
{
    if (currentParticles != nullptr)
        std::copy(currentParticles, currentParticles + m_particles.size(), m_particles.begin());
    if (previousParticles != nullptr)
        std::copy(previousParticles, previousParticles + m_previous.size(), m_previous.begin());
    m_sleeping = false;
}

void PxCloth::setGlobalPose(const PxTransform& pose)
{
    if (!CheckPose(pose, "PxCloth::setGlobalPose"))
        return;
    // Particles are stored in the frame, so leaving them untouched carries them along. Setting
    // both poses and dropping a pending target means the next step sees no frame motion and adds
    // no inertia.
    m_pose = m_targetPose = pose;
    m_hasTarget = false;
    m_sleeping = false;
}

void PxCloth::setTargetPose(const PxTransform& pose)
{
    if (!CheckPose(pose, "PxCloth::setTargetPose"))
        return;
    m_targetPose = pose;
    m_hasTarget = true;
    // Setting the pose the cloth already has does not wake it, so a caller may do so each step and
    // still let it sleep.
    if (!(pose.p == m_pose.p) || !(pose.q == m_pose.q))
        m_sleeping = false;
}

void PxCloth::clearInertia()
{
    // Equal positions remove the particles' velocity; the flag makes the next solved step skip the
    // inertia shift for its frame motion. A step that returns early leaves the flag set.
    m_previous = m_particles;
    m_inertiaCleared = true;
}

void PxCloth::setMotionConstraints(const PxClothParticleMotionConstraint* constraints)
{
    if (constraints == nullptr)
        m_motionConstraints.clear();
    else
        m_motionConstraints.assign(constraints, constraints + m_particles.size());
}

bool PxCloth::getMotionConstraints(PxClothParticleMotionConstraint* constraintsBuffer) const
{
    // With no constraints set the buffer is left untouched; otherwise it needs room for one entry
    // per particle.
    if (m_motionConstraints.empty())
        return false;
    std::copy(m_motionConstraints.begin(), m_motionConstraints.end(), constraintsBuffer);
    return true;
}

void PxCloth::setSeparationConstraints(const PxClothParticleSeparationConstraint* constraints)
{
    if (constraints == nullptr)
        m_separationConstraints.clear();
    else
        m_separationConstraints.assign(constraints, constraints + m_particles.size());
}

// Capsules are stored as a flat list of sphere index pairs, and collidePoint uses them without a
// range check, so pairs that no longer fit must go. With pairs (0,1) and (1,3) and a count of 3,
// only (0,1) remains.
void PxCloth::setCollisionSpheres(const PxClothCollisionSphere* spheres, uint32_t count)
{
    m_spheres.assign(spheres, spheres + count);
    std::vector<uint32_t> kept;
    for (size_t i = 0; i + 1 < m_capsules.size(); i += 2)
        if (m_capsules[i] < count && m_capsules[i + 1] < count)
            kept.insert(kept.end(), {m_capsules[i], m_capsules[i + 1]});
    m_capsules.swap(kept);
}

void PxCloth::addCollisionCapsule(uint32_t first, uint32_t second)
{
    // Both spheres must exist already, so spheres are set before the capsules that join them.
    if (first >= m_spheres.size() || second >= m_spheres.size())
    {
        PHYSICSKIT_REPORT(PxErrorCode::eINVALID_PARAMETER, "PxCloth::addCollisionCapsule: no sphere %u or %u", first, second);
        return;
    }
    m_capsules.insert(m_capsules.end(), {first, second});
}

void PxCloth::removeCollisionCapsule(uint32_t index)
{
    if (index >= getNbCollisionCapsules())
        return;
    // A capsule takes two entries: index 1 erases elements 2 and 3. Later capsules move down by
    // one index.
    m_capsules.erase(m_capsules.begin() + ptrdiff_t(index) * 2, m_capsules.begin() + ptrdiff_t(index) * 2 + 2);
}

// Replaces the whole set; a null index array just clears it. One bad entry drops all virtual
// particles, so solveCollisions can index particles and weights without checks. With a null weight
// table no entry can pass.
void PxCloth::setVirtualParticles(uint32_t numParticles, const uint32_t* triangleVertexAndWeightIndices, uint32_t numWeights, const PxVec3* weights)
{
    m_virtualParticles.clear();
    m_virtualWeights.assign(weights, weights + (weights != nullptr ? numWeights : 0));
    for (uint32_t i = 0; i < numParticles && triangleVertexAndWeightIndices != nullptr; ++i)
    {
        const uint32_t* entry = triangleVertexAndWeightIndices + size_t(i) * 4;
        if (entry[0] >= m_particles.size() || entry[1] >= m_particles.size() || entry[2] >= m_particles.size() || entry[3] >= m_virtualWeights.size())
        {
            PHYSICSKIT_REPORT(PxErrorCode::eINVALID_PARAMETER, "PxCloth::setVirtualParticles: entry %u names no particle or weight", i);
            m_virtualParticles.clear();
            return;
        }
        m_virtualParticles.insert(m_virtualParticles.end(), entry, entry + 4);
    }
}

void PxCloth::setStretchConfig(PxClothFabricPhaseType::Enum type, const PxClothStretchConfig& config)
{
    // The type indexes m_stretch directly, so values outside the real phases must be refused.
    if (type <= PxClothFabricPhaseType::eINVALID || type >= PxClothFabricPhaseType::eCOUNT)
    {
        PHYSICSKIT_REPORT(PxErrorCode::eINVALID_PARAMETER, "PxCloth::setStretchConfig: no phase type %u", uint32_t(type));
        return;
    }
    m_stretch[type] = config;
}

void PxCloth::setDampingCoefficient(const PxVec3& damping)
{
    // The range 0 to 1 keeps the retained share of velocity, 1 - damping, from turning negative or
    // growing.
    m_damping = PxVec3(std::clamp(damping.x, 0.0f, 1.0f), std::clamp(damping.y, 0.0f, 1.0f), std::clamp(damping.z, 0.0f, 1.0f));
}

void PxCloth::setClothFlag(PxClothFlag::Enum flag, bool value) { m_flags = value ? (m_flags | flag) : (m_flags & ~flag); }

void PxCloth::setSolverFrequency(float frequency)
{
    if (!CheckFinite(frequency, "PxCloth::setSolverFrequency"))
        return;
    // The floor of 1 also covers zero and negative frequencies.
    m_solverFrequency = std::max(frequency, 1.0f);
}

PxBounds3 PxCloth::getWorldBounds(float inflation) const
{
    PxBounds3 bounds = PxBounds3::empty();
    for (const PxClothParticle& particle : m_particles)
        bounds.include(m_pose.transform(particle.pos));
    if (bounds.isEmpty())
        return bounds;
    // Scales about the centre: 1.01 makes each extent 1% larger. An axis with zero extent stays
    // flat whatever the factor.
    return PxBounds3::centerExtents(bounds.getCenter(), bounds.getExtents() * inflation);
}

// Advances the cloth by dt and uses up the target pose. Even when nothing is solved, the frame
// still goes to its target, so the pose never lags behind.
void PxCloth::simulate(float dt, const PxVec3& gravity)
{
    const PxTransform start = m_pose, end = m_hasTarget ? m_targetPose : m_pose;
    m_hasTarget = false;
    // Written as a negation so that a NaN dt is also turned away.
    if (!(dt > 0.0f) || m_particles.empty() || m_sleeping)
    {
        m_pose = end;
        return;
    }
    // The small subtraction keeps rounding from adding a substep: 1/60 s at 60 Hz may come out
    // just above 1 and should still give one. A dt of 0.02 gives 1.2, hence two substeps of 0.01.
    const int substeps = std::max(1, int(std::ceil(dt * m_solverFrequency - 1e-4f)));
    const float h = dt / float(substeps);
    const bool inertia = !m_inertiaCleared;
    m_inertiaCleared = false;
    PxTransform frame = start;
    float fastest = 0.0f;
    for (int step = 1; step <= substeps; ++step)
    {
        // Each pose is taken from the start rather than from the last substep, so errors do not
        // build up.
        const PxTransform next = Interpolate(start, end, float(step) / float(substeps));
        // Particles keep their world place by the inertia scale, or move with the frame.
        if (inertia && (!(next.p == frame.p) || !(next.q == frame.q)))
            for (size_t i = 0; i < m_particles.size(); ++i)
                for (PxClothParticle* particle : {&m_particles[i], &m_previous[i]})
                {
                    // This is where the particle must be in the new frame to stay put in the
                    // world. If the frame moves 0.1 along x, a scale of 1 lowers the local x by
                    // 0.1, and a scale of 0 leaves it, so the particle rides along. Current and
                    // previous positions are both shifted, or the shift of one would show up as
                    // velocity.
                    const PxVec3 kept = next.transformInv(frame.transform(particle->pos));
                    particle->pos += (kept - particle->pos).multiply(m_linearInertia);
                }
        frame = next;
        // Gravity comes in world space and the solver works in the frame, so it is rotated again
        // for each substep's orientation.
        const PxVec3 localGravity = (m_actorFlags & PxActorFlag::eDISABLE_GRAVITY) ? PxVec3(0.0f) : frame.q.rotateInv(gravity);
        solveSubstep(h, localGravity);
        // m_previous now holds the positions at the start of the substep, so this speed is
        // relative to the frame and includes the constraint corrections. The maximum runs over all
        // substeps.
        for (size_t i = 0; i < m_particles.size(); ++i)
            fastest = std::max(fastest, (m_particles[i].pos - m_previous[i].pos).magnitude() / h);
    }
    m_pose = end;
    // A threshold of 0 turns sleeping off. Once asleep, the cloth is skipped until a setter or
    // wakeUp clears the flag.
    if (m_sleepVelocity > 0.0f && fastest < m_sleepVelocity)
        m_sleeping = true;
}

// Position-based integration: the last displacement serves as velocity, and the projections after
// it change positions directly, so their corrections carry into the next substep's velocity.
void PxCloth::solveSubstep(float h, const PxVec3& localGravity)
{
    // Damping applies per substep: 0.1 over two substeps leaves 0.81 of the velocity.
    const PxVec3 keep = PxVec3(1.0f) - m_damping;
    // Displacements are per substep, so gravity is scaled by h squared: 9.81 at 1/60 s adds about
    // 0.0027.
    const PxVec3 fall = localGravity * (h * h);
    for (size_t i = 0; i < m_particles.size(); ++i)
    {
        PxClothParticle& particle = m_particles[i];
        // Must be read before the previous position is overwritten below.
        const PxVec3 velocity = (particle.pos - m_previous[i].pos).multiply(keep);
        m_previous[i].pos = particle.pos;
        m_previous[i].invWeight = particle.invWeight;
        if (particle.invWeight > 0.0f)
            particle.pos += velocity + fall;
    }
    for (uint32_t phase = PxClothFabricPhaseType::eVERTICAL; phase < PxClothFabricPhaseType::eCOUNT; ++phase)
    {
        const PxClothStretchConfig& config = m_stretch[phase];
        // A stiffness above 1 would overshoot the rest length, so the product is clamped.
        solveDistances(m_fabric->getPhase(PxClothFabricPhaseType::Enum(phase)), std::clamp(config.stiffness * config.stiffnessMultiplier, 0.0f, 1.0f));
    }
    // Each projection can undo part of an earlier one, so the later ones win. Collisions run last,
    // so that stretch or tethers cannot pull a particle back into a collider within the same
    // substep.
    solveTethers();
    solveMotionAndSeparation();
    solveCollisions();
}

// Moves both ends of each constraint towards its rest length, whether it is too long or too short.
// Corrections take effect at once, so later constraints see them and the order of the list affects
// the result.
void PxCloth::solveDistances(const std::vector<PxClothFabric::Constraint>& constraints, float stiffness)
{
    if (stiffness <= 0.0f)
        return;
    // A particle that touched a collider last substep weighs more for the others.
    const float collidedWeight = 1.0f / (1.0f + std::max(m_collisionMassScale, 0.0f));
    for (const PxClothFabric::Constraint& constraint : constraints)
    {
        PxClothParticle& a = m_particles[constraint.first];
        PxClothParticle& b = m_particles[constraint.second];
        // With a mass scale of 1, a collided particle has half its inverse weight and yields less
        // to its neighbours. The flags come from the previous substep because solveCollisions runs
        // after this.
        const float wa = a.invWeight * (m_collided[constraint.first] ? collidedWeight : 1.0f);
        const float wb = b.invWeight * (m_collided[constraint.second] ? collidedWeight : 1.0f);
        // Two held ends cannot move, and would divide by zero below.
        if (wa + wb <= 0.0f)
            continue;
        const PxVec3 delta = b.pos - a.pos;
        const float length = delta.magnitude();
        // Coinciding particles give no direction to push along.
        if (length <= 1e-9f)
            continue;
        // The split follows inverse weight. At length 1.2, rest length 1, stiffness 1 and equal
        // weights, each end moves 0.1; if one end is held, the other moves the full 0.2.
        const PxVec3 correction = delta * (stiffness * (length - constraint.restLength) / (length * (wa + wb)));
        a.pos += correction * wa;
        b.pos -= correction * wb;
    }
}

// Limits how far each particle may stray from its anchor. Only the particle moves, and only when
// it is too far away; a slack tether does nothing.
void PxCloth::solveTethers()
{
    if (m_tether.stiffness <= 0.0f)
        return;
    const std::vector<PxClothFabric::Tether>& tethers = m_fabric->getTethers();
    for (size_t i = 0; i < m_particles.size() && i < tethers.size(); ++i)
    {
        PxClothParticle& particle = m_particles[i];
        // The range test also catches the 0xFFFFFFFF that marks a particle without an anchor.
        if (particle.invWeight <= 0.0f || tethers[i].anchor >= m_particles.size())
            continue;
        const PxVec3 delta = particle.pos - m_particles[tethers[i].anchor].pos;
        const float length = delta.magnitude();
        const float limit = tethers[i].length * m_tether.stretchLimit;
        // With a length of 2 and a stretch limit of 1.1 the bound is 2.2; a particle at 2.5 is
        // pulled in by 0.3 at full stiffness.
        if (length > limit && length > 0.0f)
            particle.pos -= delta * (std::min(m_tether.stiffness, 1.0f) * (length - limit) / length);
    }
}

void PxCloth::solveMotionAndSeparation()
{
    // Unlike the separation loop, this one does not test the weight, because held particles must
    // follow their motion constraints too.
    for (size_t i = 0; i < m_motionConstraints.size(); ++i)
    {
        const PxClothParticleMotionConstraint& constraint = m_motionConstraints[i];
        if (!(constraint.radius < kUnlimitedFrom))
            continue;
        const PxVec3 delta = m_particles[i].pos - constraint.pos;
        const float length = delta.magnitude();
        // A radius of zero or less pins the particle to the constraint's position. As length must
        // exceed this radius, the division below never meets zero.
        const float radius = std::max(constraint.radius, 0.0f);
        if (length > radius)
            m_particles[i].pos = constraint.pos + delta * (radius / length);
    }
    // Runs after the motion constraints, so separation wins where the two conflict. A particle
    // exactly at the centre is left alone, as it has no direction to leave by.
    for (size_t i = 0; i < m_separationConstraints.size(); ++i)
    {
        const PxClothParticleSeparationConstraint& constraint = m_separationConstraints[i];
        if (!(constraint.radius < kUnlimitedFrom) || m_particles[i].invWeight <= 0.0f)
            continue;
        const PxVec3 delta = m_particles[i].pos - constraint.pos;
        const float length = delta.magnitude();
        if (length < constraint.radius && length > 0.0f)
            m_particles[i].pos = constraint.pos + delta * (constraint.radius / length);
    }
}

// Runs a copy of the point past each collider in turn, so later ones see what earlier ones did.
// The correction is the net move, and is zero when nothing was touched. Nothing is written to the
// cloth, which lets particles and virtual particles share the test.
bool PxCloth::collidePoint(const PxVec3& point, const PxVec3& previous, PxVec3& correction) const
{
    PxVec3 moved = point;
    bool inside = false;
    auto pushOut = [&](const PxVec3& centre, float radius) {
        const PxVec3 delta = moved - centre;
        const float length = delta.magnitude();
        // A point exactly on the surface counts as outside.
        if (length >= radius)
            return;
        inside = true;
        // At the exact centre there is no outward direction, so the frame's +Y is used.
        moved = length > 0.0f ? centre + delta * (radius / length) : centre + PxVec3(0.0f, radius, 0.0f);
    };
    const bool swept = (m_flags & PxClothFlag::eSWEPT_CONTACT) != 0;
    for (const PxClothCollisionSphere& sphere : m_spheres)
    {
        float fraction = 0.0f;
        // Only spheres are swept; capsules below test the end position alone. After a swept stop
        // the point lies on the surface, and pushOut corrects at most rounding.
        if (swept && SweepEntersSphere(previous, moved, sphere.pos, sphere.radius, fraction))
        {
            // A fast particle that would pass through the sphere stops where it enters.
            moved = previous + (moved - previous) * fraction;
            inside = true;
        }
        pushOut(sphere.pos, sphere.radius);
    }
    for (size_t c = 0; c + 1 < m_capsules.size(); c += 2)
    {
        const PxClothCollisionSphere& a = m_spheres[m_capsules[c]];
        const PxClothCollisionSphere& b = m_spheres[m_capsules[c + 1]];
        // The radius is blended along the axis, so capsules may taper: end radii of 1 and 0.5 give
        // 0.75 halfway. Their end spheres are in m_spheres and have been handled above.
        const float t = SegmentParameter(moved, a.pos, b.pos);
        pushOut(a.pos + (b.pos - a.pos) * t, a.radius + (b.radius - a.radius) * t);
    }
    correction = moved - point;
    return inside;
}

void PxCloth::solveCollisions()
{
    // Cleared even when there are no spheres, or solveDistances would go on using old contacts.
    std::fill(m_collided.begin(), m_collided.end(), uint8_t(0));
    // Capsules refer to spheres, so without spheres there is nothing to hit.
    if (m_spheres.empty())
        return;
    const float friction = std::clamp(m_friction, 0.0f, 1.0f);
    for (size_t i = 0; i < m_particles.size(); ++i)
    {
        PxClothParticle& particle = m_particles[i];
        PxVec3 correction;
        if (particle.invWeight <= 0.0f || !collidePoint(particle.pos, m_previous[i].pos, correction))
            continue;
        particle.pos += correction;
        m_collided[i] = 1;
        const float pushed = correction.magnitude();
        // A zero push has no normal to divide out, so friction is skipped.
        if (friction > 0.0f && pushed > 0.0f)
        {
            // Friction takes away part of the move along the surface.
            const PxVec3 normal = correction / pushed;
            const PxVec3 move = particle.pos - m_previous[i].pos;
            // Only the part of the move across the normal is reduced. A move of (0.3, 0.1, 0) with
            // a +Y normal and friction 0.5 loses 0.15 in x and nothing in y. This also slows the
            // next substep, whose velocity comes from these positions.
            particle.pos -= (move - normal * normal.dot(move)) * friction;
        }
    }
    // Runs after the real particles, so each weighted point is built from corners already pushed
    // out.
    for (size_t v = 0; v + 4 <= m_virtualParticles.size(); v += 4)
    {
        const uint32_t* entry = &m_virtualParticles[v];
        const PxVec3& w = m_virtualWeights[entry[3]];
        PxClothParticle* corners[3] = {&m_particles[entry[0]], &m_particles[entry[1]], &m_particles[entry[2]]};
        const PxVec3 point = corners[0]->pos * w.x + corners[1]->pos * w.y + corners[2]->pos * w.z;
        const PxVec3 previous = m_previous[entry[0]].pos * w.x + m_previous[entry[1]].pos * w.y + m_previous[entry[2]].pos * w.z;
        PxVec3 correction;
        if (!collidePoint(point, previous, correction))
            continue;
        // The correction is shared out so that the weighted point lands on the surface.
        float norm = 0.0f;
        // Held corners take no share, so they are left out of the sum. Weights of 1/3 give a norm
        // of 1/3 and each corner moves by the full correction; with one corner held the norm is
        // 2/9 and the other two move 1.5 times as far, which again moves the point by exactly the
        // correction.
        for (int k = 0; k < 3; ++k)
            norm += corners[k]->invWeight > 0.0f ? w[k] * w[k] : 0.0f;
        // No corner that counts can move, so there is nothing to share out and the division is
        // avoided.
        if (norm <= 0.0f)
            continue;
        for (int k = 0; k < 3; ++k)
            if (corners[k]->invWeight > 0.0f)
            {
                corners[k]->pos += correction * (w[k] / norm);
                m_collided[entry[k]] = 1;
            }
    }
}
} // namespace physx
