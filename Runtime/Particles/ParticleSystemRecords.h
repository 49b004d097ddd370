#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Runtime/Particles/Modules/EmissionModule.h"

class ParticleSystem;

// A particle system's stored settings. Times are seconds.
struct ParticleSystemSettings
{
    float lengthInSec = 5.0f;   // cycle length
    float startDelay = 0.0f;    // between play and the first emission
    float speed = 1.0f;         // multiplies the frame time
    uint32_t randomSeed = 0;    // 0: each restart takes the next automatic seed
    bool looping = true;
    bool prewarm = false;       // a looping system starts as if one cycle had run
    bool playOnAwake = true;
    bool moveWithTransform = true; // simulate in the emitter's space; false: world space

    // Run after every transfer: the cycle length in [0.1, 100000], delay and speed not negative.
    void CheckConsistency();
};

// One past emission step, kept for the closed-form prewarm.
struct EmissionRecord
{
    float cycleTime;        // the system's cycle time at the end of the step
    float elapsed;          // since that step; grows with every later step
    float fractionalOffset; // the emission carry when the record was made
    float spacing;          // emission interval × step length
    int32_t count;          // particles of the step, already capped
    uint64_t rateCount;     // of them emitted by rate; the rest came from bursts
    int32_t reserved;
};

// One scene wind source as a system's update sees it, resolved on the main thread before the jobs.
struct WindRecord
{
    Vector3f position;  // world
    Vector3f direction; // the source's local z axis in world space, scale included
    int32_t mode;       // 0 directional, 1 spherical, anything else ignored
    float radius;       // the reach of a spherical source
    float strength;     // pulsed, at this update
};

// A collision plane in the simulation space: a point p lies on it when normal · p + distance = 0.
struct CollisionPlane
{
    Vector3f normal;
    float distance;
};

// What a parent's job needs of one sub-emitter, copied before the jobs: the job never reads the
// child itself.
struct SubEmitterData
{
    EmissionModule emission;     // the child's, curves with their keys
    float lifetime = 1.0f;       // the scalar of its start lifetime
    float startDelay = 0.0f;
    float cycleEnd = 3.4028235e38f; // its cycle length, or the largest float when it loops
    ParticleSystem* system = nullptr;
};

// One emission into a child, queued by a parent's job and applied on the main thread.
struct PendingSubEmission
{
    float interval;     // the spacing pair after the count was taken
    float carry;
    Vector3f position;  // of the parent particle, world space
    Vector3f velocity;  // velocity + animated velocity, world space
    int32_t kind;       // birth, collision, death
    int32_t index;      // which child of that kind
    int32_t totalCount;
    int32_t rateCount;  // of them spread over the step
    float step;
    float childTime;    // the child's cycle time at the emission
    float age;          // since the emission
};

// A particle system's runtime state; never stored.
struct ParticleSystemState
{
    float accumulatedTime = 0.0f; // simulation time still to step
    float delayLeft = 0.0f;
    bool playing = false;
    bool needsRestart = true;     // the next Play starts a new run
    bool stopEmitting = false;    // the system stops once its particles are gone
    int64_t rayBudget = 0;        // world-collision rays left in this step
    int64_t rayCursor = 0;        // first particle of the next budgeted ray batch
    bool isSubEmitter = false;    // only its parents emit into it
    bool queueSubEmissions = false;
    bool supportsProcedural = true;  // the settings and modules allow the closed-form simulation
    bool proceduralInvalid = false;  // not allowed until the next restart or awake
    bool culled = false;
    bool firstUpdate = true;      // takes the emitter position as the previous one, loads the delay
    double cullTime = 0.0;
    int32_t loopCount = 0;
    Matrix4x4f localToWorld;      // rotation and translation of the emitter, no scale
    Matrix4x4f worldToLocal;
    Vector3f emitterVelocity;     // per second, 0 in local simulation
    Vector3f emitterScale = Vector3f(1.0f, 1.0f, 1.0f);
    Vector3f boundsMin;
    Vector3f boundsMax;
    float cycleTime = 0.0f;
    dynamic_array<EmissionRecord> emissionRecords{kMemDynamicArray};
    float emitInterval = 0.0f;    // the emission accumulator of the rate
    float emitCarry = 0.0f;
    // A stored maxNumParticles past the bound, kept from the read (which held it to the bound) until
    // the awake reports it, when the system's game object and so its name are known; 0 for none.
    int32_t storedBudgetPastBound = 0;
    // The shared budget cut an emission of this update; FinishUpdate reports it.
    bool emissionCutByBudget = false;
    // The renderer as the update saw it on the main thread before the job: the job reads these
    // instead of the object's components, which a script may change while it runs.
    bool stretchedRenderer = false; // stretched along velocity
    float stretchVelocityScale = 0.0f;
    float stretchLengthScale = 0.0f;

    // Per-frame buffers, from PrepareUpdate to FinishUpdate.
    dynamic_array<WindRecord> windRecords{kMemTempAlloc};
    dynamic_array<CollisionPlane> collisionPlanes{kMemTempAlloc};
    std::vector<SubEmitterData> subEmitters[3]; // by kind; the curves own memory, so not a dynamic_array
    dynamic_array<PendingSubEmission> pendingSubEmissions{kMemTempAlloc};
    uint64_t pendingCapacity = 0;

    // Ages the pending sub-emissions with the system's clock.
    void AgePendingSubEmissions(float step)
    {
        for (PendingSubEmission& pending : pendingSubEmissions)
            pending.age += step;
    }
    void ReleaseSubEmitterData()
    {
        for (std::vector<SubEmitterData>& data : subEmitters)
            std::vector<SubEmitterData>().swap(data);
        pendingSubEmissions.clear_dealloc();
        pendingCapacity = 0;
    }
};
