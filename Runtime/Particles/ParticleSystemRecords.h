#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"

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
};
