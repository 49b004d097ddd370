#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"
#include "Runtime/Particles/Modules/MinMaxTransfer.h"
#include "Runtime/Particles/Modules/ParticleSystemModule.h"

class ParticleStorage;

// Scales the per-frame copies of the sizes by a curve over the particle's age.
class SizeModule : public ParticleSystemModule
{
public:
    SizeModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "SizeModule"; }
    template<class Kind>
    void Transfer(Kind& transfer)
    {
        TransferBase(transfer);
        transfer.Transfer(curve, "curve");
    }
    // sizes[i] for i in [first, end); a negative factor gives size 0.
    void Apply(const ParticleStorage& particles, float* sizes, uint64_t first, uint64_t end);

    MinMaxCurve curve;
};

// Adds a spin (radians per second) over the particle's age to the stored angular velocities.
class RotationModule : public ParticleSystemModule
{
public:
    RotationModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "RotationModule"; }
    template<class Kind>
    void Transfer(Kind& transfer)
    {
        TransferBase(transfer);
        transfer.Transfer(curve, "curve");
    }
    // Nothing when the storage keeps no angular velocities.
    void Apply(ParticleStorage& particles, uint64_t first, uint64_t end);
    // The closed-form simulation: the whole spin of each particle's life so far into its rotation.
    void ApplyClosedForm(ParticleStorage& particles);

    MinMaxCurve curve;
};

// Tints the per-frame copies of the colours by a colour over the particle's age.
class ColorModule : public ParticleSystemModule
{
public:
    ColorModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "ColorModule"; }
    template<class Kind>
    void Transfer(Kind& transfer)
    {
        TransferBase(transfer);
        transfer.Transfer(gradient, "gradient");
    }
    void Apply(const ParticleStorage& particles, ColorRGBA32* colors, uint64_t first, uint64_t end);

    MinMaxGradient gradient;
};
