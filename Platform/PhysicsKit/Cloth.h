#pragma once
#include <cstdint>
#include <vector>
#include "Platform/PhysicsKit/PhysicsKit.h"

// The kit's cloth: a fabric of distance constraints cooked from a triangle mesh, and cloth actors
// simulated by a position-based solver of ours inside their scene's step. Particles live in the
// cloth's own frame (its global pose); gravity, inertia and the collision spheres are expressed
// in that frame. The solver is single-threaded and deterministic: the same inputs give the same
// particles on every run.
namespace physx
{
struct PxClothParticle
{
    PxClothParticle() = default;
    PxClothParticle(const PxVec3& pos_, float invWeight_) : pos(pos_), invWeight(invWeight_) {}
    PxVec3 pos;
    // 0 holds the particle in place (it follows its motion constraint only).
    float invWeight = 0.0f;
};

// A particle stays within radius of pos.
struct PxClothParticleMotionConstraint
{
    PxVec3 pos;
    float radius = 0.0f;
};

// A particle stays outside radius of pos.
struct PxClothParticleSeparationConstraint
{
    PxVec3 pos;
    float radius = 0.0f;
};

struct PxClothCollisionSphere
{
    PxVec3 pos;
    float radius = 0.0f;
};

namespace PxClothFabricPhaseType
{
enum Enum : uint32_t
{
    eINVALID = 0,
    eVERTICAL = 1,   // edges closer to the gravity direction
    eHORIZONTAL = 2, // the other edges
    eBENDING = 3,    // across the shared edge of two triangles
    eSHEARING = 4,
    eCOUNT = 5,
};
}

struct PxClothStretchConfig
{
    float stiffness = 1.0f;
    float stiffnessMultiplier = 1.0f;
    float compressionLimit = 1.0f;
    float stretchLimit = 1.0f;
};

struct PxClothTetherConfig
{
    float stiffness = 1.0f;
    float stretchLimit = 1.0f;
};

namespace PxClothFlag
{
enum Enum : uint16_t
{
    eGPU = 1,
    eSWEPT_CONTACT = 2,
};
}
using PxClothFlags = uint16_t;

namespace PxClothMeshFlag
{
enum Enum : uint16_t
{
    e16_BIT_INDICES = 2,
};
}

// The mesh a fabric is cooked from: particles (position and inverse weight, stride at least 16)
// and triangles (three 32-bit indices, or 16-bit with the flag).
struct PxClothMeshDesc
{
    PxBoundedData points;
    PxBoundedData triangles;
    uint16_t flags = 0;
    bool isValid() const;
};

// The cloth's distance constraints by phase, and its tethers: for every particle the nearest held
// particle and the distance to it (over the mesh's edges when geodesic).
class PxClothFabric : public PxUserAllocated
{
public:
    struct Constraint
    {
        uint32_t first, second;
        float restLength;
    };
    struct Tether
    {
        uint32_t anchor; // 0xFFFFFFFF: no held particle to tie to
        float length;
    };

    uint32_t getNbParticles() const { return m_particleCount; }
    uint32_t getNbPhases() const { return PxClothFabricPhaseType::eCOUNT - 1; }
    const std::vector<Constraint>& getPhase(PxClothFabricPhaseType::Enum type) const { return m_phases[type]; }
    const std::vector<Tether>& getTethers() const { return m_tethers; }
    void release();
    uint32_t getReferenceCount() const { return m_references; }

private:
    friend PxClothFabric* PxClothFabricCreate(PxPhysics&, const PxClothMeshDesc&, const PxVec3&, bool);
    friend class PxCloth;
    PxClothFabric() = default;
    void acquireReference() { ++m_references; }
    void releaseReference();

    uint32_t m_particleCount = 0;
    std::vector<Constraint> m_phases[PxClothFabricPhaseType::eCOUNT];
    std::vector<Tether> m_tethers;
    uint32_t m_references = 1;
};

// Cooks a fabric; gravityDirection sorts the edges into vertical and horizontal phases. Null (with
// a report) for a description that is not usable.
PxClothFabric* PxClothFabricCreate(PxPhysics& physics, const PxClothMeshDesc& desc, const PxVec3& gravityDirection, bool useGeodesicTether);

// The particles of the last step, locked for reading and writing until unlock.
struct PxClothParticleData
{
    PxClothParticle* particles = nullptr;
    PxClothParticle* previousParticles = nullptr;
    void unlock();

private:
    friend class PxCloth;
    PxCloth* m_cloth = nullptr;
};

class PxCloth : public PxActor
{
public:
    uint32_t getNbParticles() const { return static_cast<uint32_t>(m_particles.size()); }
    PxClothFabric* getFabric() const { return m_fabric; }
    // Null while another lock is held.
    PxClothParticleData* lockParticleData();
    // Sets the current and (when given) previous particles; null keeps that set.
    void setParticles(const PxClothParticle* currentParticles, const PxClothParticle* previousParticles);

    PxTransform getGlobalPose() const { return m_pose; }
    // Moves the frame at once: the particles move with it.
    void setGlobalPose(const PxTransform& pose);
    // Where the frame goes during the next step; the particles feel the move as inertia.
    void setTargetPose(const PxTransform& pose);
    // The next step starts from rest relative to the frame.
    void clearInertia();

    // Null removes them; otherwise one per particle.
    void setMotionConstraints(const PxClothParticleMotionConstraint* constraints);
    uint32_t getNbMotionConstraints() const { return static_cast<uint32_t>(m_motionConstraints.size()); }
    bool getMotionConstraints(PxClothParticleMotionConstraint* constraintsBuffer) const;
    void setSeparationConstraints(const PxClothParticleSeparationConstraint* constraints);
    uint32_t getNbSeparationConstraints() const { return static_cast<uint32_t>(m_separationConstraints.size()); }

    // Replaces every sphere; capsules naming spheres beyond the count are dropped.
    void setCollisionSpheres(const PxClothCollisionSphere* spheres, uint32_t count);
    uint32_t getNbCollisionSpheres() const { return static_cast<uint32_t>(m_spheres.size()); }
    void addCollisionCapsule(uint32_t first, uint32_t second);
    void removeCollisionCapsule(uint32_t index);
    uint32_t getNbCollisionCapsules() const { return static_cast<uint32_t>(m_capsules.size() / 2); }
    // Points inside triangles that collide as particles do: four indices each (three particles and
    // a weight entry) and the weight table.
    void setVirtualParticles(uint32_t numParticles, const uint32_t* triangleVertexAndWeightIndices, uint32_t numWeights, const PxVec3* weights);
    uint32_t getNbVirtualParticles() const { return static_cast<uint32_t>(m_virtualParticles.size() / 4); }

    void setStretchConfig(PxClothFabricPhaseType::Enum type, const PxClothStretchConfig& config);
    PxClothStretchConfig getStretchConfig(PxClothFabricPhaseType::Enum type) const { return m_stretch[type]; }
    void setTetherConfig(const PxClothTetherConfig& config) { m_tether = config; }
    PxClothTetherConfig getTetherConfig() const { return m_tether; }
    void setDampingCoefficient(const PxVec3& damping);
    PxVec3 getDampingCoefficient() const { return m_damping; }
    void setLinearInertiaScale(const PxVec3& scale) { m_linearInertia = scale; }
    PxVec3 getLinearInertiaScale() const { return m_linearInertia; }
    void setFrictionCoefficient(float friction) { m_friction = friction; }
    float getFrictionCoefficient() const { return m_friction; }
    void setCollisionMassScale(float scale) { m_collisionMassScale = scale; }
    float getCollisionMassScale() const { return m_collisionMassScale; }
    void setClothFlag(PxClothFlag::Enum flag, bool value);
    PxClothFlags getClothFlags() const { return m_flags; }
    // Solver iterations per second (at least one per step).
    void setSolverFrequency(float frequency);
    float getSolverFrequency() const { return m_solverFrequency; }
    // The cloth sleeps after a step in which no particle moved faster.
    void setSleepLinearVelocity(float threshold) { m_sleepVelocity = threshold; }
    float getSleepLinearVelocity() const { return m_sleepVelocity; }
    bool isSleeping() const { return m_sleeping; }
    void wakeUp() { m_sleeping = false; }

    // The particles' bounds in world space, extents scaled by inflation.
    PxBounds3 getWorldBounds(float inflation = 1.01f) const;

    // One step of dt in its scene (the scene's step calls it), with the scene's gravity.
    void simulate(float dt, const PxVec3& gravity);

private:
    friend class PxPhysics;
    friend struct PxClothParticleData;
    PxCloth(PxPhysics& physics, const PxTransform& pose, PxClothFabric& fabric, const PxClothParticle* particles, PxClothFlags flags);
    ~PxCloth() override;

    void solveSubstep(float h, const PxVec3& localGravity);
    void solveDistances(const std::vector<PxClothFabric::Constraint>& constraints, float stiffness);
    void solveTethers();
    void solveMotionAndSeparation();
    void solveCollisions();
    // Pushes a point out of the spheres and capsules; true with the correction when it was inside.
    bool collidePoint(const PxVec3& point, const PxVec3& previous, PxVec3& correction) const;

    PxTransform m_pose;
    PxTransform m_targetPose;
    bool m_hasTarget = false;
    bool m_inertiaCleared = false;
    PxClothFabric* m_fabric;
    std::vector<PxClothParticle> m_particles;
    std::vector<PxClothParticle> m_previous;
    std::vector<uint8_t> m_collided;
    std::vector<PxClothParticleMotionConstraint> m_motionConstraints;
    std::vector<PxClothParticleSeparationConstraint> m_separationConstraints;
    std::vector<PxClothCollisionSphere> m_spheres;
    std::vector<uint32_t> m_capsules;
    std::vector<uint32_t> m_virtualParticles;
    std::vector<PxVec3> m_virtualWeights;
    PxClothStretchConfig m_stretch[PxClothFabricPhaseType::eCOUNT];
    PxClothTetherConfig m_tether;
    PxVec3 m_damping{0.0f, 0.0f, 0.0f};
    PxVec3 m_linearInertia{1.0f, 1.0f, 1.0f};
    float m_friction = 0.0f;
    float m_collisionMassScale = 0.0f;
    PxClothFlags m_flags = 0;
    float m_solverFrequency = 60.0f;
    float m_sleepVelocity = 0.0f;
    bool m_sleeping = false;
    PxClothParticleData m_lock;
    bool m_locked = false;
};
} // namespace physx
