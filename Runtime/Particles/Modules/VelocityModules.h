#pragma once
#include "Runtime/Particles/Modules/MinMaxTransfer.h"
#include "Runtime/Particles/Modules/ParticleRandom.h"
#include "Runtime/Particles/Modules/ParticleSystemModule.h"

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

    MinMaxCurve x, y, z, magnitude;
    bool separateAxis = false;
    bool inWorldSpace = false;
    float dampen = 1.0f; // of the excess speed, per 1/30 s
};
