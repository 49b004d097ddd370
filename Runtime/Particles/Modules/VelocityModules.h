#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Math/AABB.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Particles/Modules/MinMaxTransfer.h"
#include "Runtime/Particles/Modules/ParticleRandom.h"
#include "Runtime/Particles/Modules/ParticleSystemModule.h"
#include "Runtime/Particles/ParticleSystemRecords.h"

class ParticleStorage;


// A velocity per axis over the particle's age, added to the step's animated velocity.
class VelocityModule : public ParticleSystemModule
{
public:
    VelocityModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "VelocityModule"; }
    template<class Kind>
    void Transfer(Kind& transfer)
    {
        TransferBase(transfer);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(inWorldSpace, "inWorldSpace");
        transfer.Align();
    }

    // Adds each particle's curve value to its animated velocity; takes no time step.
    void Apply(const ParticleSystemSettings& settings, const ParticleSystemState& state, ParticleStorage& particles, uint64_t first,
               uint64_t end);
    // The closed-form contribution for every particle of the storage, from its age alone.
    void ApplyClosedForm(const ParticleSystemSettings& settings, const ParticleSystemState& state, ParticleStorage& particles);
    // The widest displacement over a life of maxLifetime, in the system's local space.
    void GetDisplacementBounds(MinMaxAABB& box, const Matrix4x4f& localToWorld, float maxLifetime) const;

    MinMaxCurve x, y, z;
    bool inWorldSpace = false;
};

// An acceleration per axis over the particle's age.
class ForceModule : public ParticleSystemModule
{
public:
    ForceModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "ForceModule"; }
    template<class Kind>
    void Transfer(Kind& transfer)
    {
        TransferBase(transfer);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(inWorldSpace, "inWorldSpace");
        transfer.Transfer(randomizePerFrame, "randomizePerFrame");
        transfer.Align();
    }

    // Adds force × dt to each particle's velocity.
    void Apply(const ParticleSystemSettings& settings, const ParticleSystemState& state, ParticleStorage& particles, uint64_t first,
               uint64_t end, float dt);
    void ApplyClosedForm(const ParticleSystemSettings& settings, const ParticleSystemState& state, ParticleStorage& particles);
    void GetDisplacementBounds(MinMaxAABB& box, const Matrix4x4f& localToWorld, float maxLifetime) const;

    MinMaxCurve x, y, z;
    bool inWorldSpace = false;
    bool randomizePerFrame = false; // new random picks every step instead of once per particle
    XorshiftRandom random;          // never stored, never reseeded
};

// The scene's wind sources acting on the particles.
class ExternalForcesModule : public ParticleSystemModule
{
public:
    ExternalForcesModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "ExternalForcesModule"; }
    template<class Kind>
    void Transfer(Kind& transfer)
    {
        TransferBase(transfer);
        transfer.Transfer(multiplier, "multiplier");
    }

    // Main thread, before the jobs: the scene's active wind sources into the state's records.
    void PrepareWindRecords(const ParticleSystemSettings& settings, ParticleSystemState& state) const;
    static void ReleaseWindRecords(ParticleSystemState& state);
    // The wind of every record on the particles' velocities.
    void Apply(const ParticleSystemSettings& settings, const ParticleSystemState& state, ParticleStorage& particles, uint64_t first,
               uint64_t end, float dt) const;

    float multiplier = 1.0f;
};

// Limits the speed, per axis or as a whole, removing part of the excess.
class ClampVelocityModule : public ParticleSystemModule
{
public:
    ClampVelocityModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "ClampVelocityModule"; }
    template<class Kind>
    void Transfer(Kind& transfer)
    {
        TransferBase(transfer);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(magnitude, "magnitude");
        transfer.Transfer(separateAxis, "separateAxis");
        transfer.Transfer(inWorldSpace, "inWorldSpace");
        transfer.Align();
        transfer.Transfer(dampen, "dampen");
    }

    // dampen in [0, 1]; the limits' scalars not negative (NaN gives 0), their forms rebuilt.
    void CheckConsistency();
    // Pulls the total velocity towards the limit, removing part of the excess.
    void Apply(const ParticleSystemSettings& settings, const ParticleSystemState& state, ParticleStorage& particles, uint64_t first,
               uint64_t end, float dt);

    MinMaxCurve x, y, z, magnitude;
    bool separateAxis = false;
    bool inWorldSpace = false;
    float dampen = 1.0f; // of the excess speed, per 1/30 s
};
