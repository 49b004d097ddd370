#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"
#include "Runtime/Core/Foundation/Math/Vector2.h"
#include "Runtime/Particles/Modules/MinMaxTransfer.h"
#include "Runtime/Particles/Modules/ParticleSystemModule.h"
#include "Runtime/Serialization/Transfer/Transfers/TransferMath.h"

class ParticleStorage;

// The by-speed modules map a particle's speed through range (x: speed at 0, y: speed at 1) onto
// their curve or gradient. The range node carries this meta flag in stored layouts.
inline constexpr uint32_t kSpeedRangeMetaFlags = 0x200000;

class SizeBySpeedModule : public ParticleSystemModule
{
public:
    SizeBySpeedModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "SizeBySpeedModule"; }
    template<class Kind>
    void Transfer(Kind& transfer)
    {
        TransferBase(transfer);
        transfer.Transfer(curve, "curve");
        transfer.Transfer(range, "range", kSpeedRangeMetaFlags);
    }
    // At least 0.001 wide, by moving the low end down.
    void CheckConsistency();
    // sizes[i] × max(value, 0) for i in [first, end).
    void Apply(const ParticleStorage& particles, float* sizes, uint64_t first, uint64_t end);

    MinMaxCurve curve;
    Vector2f range = Vector2f(0.0f, 1.0f);
};

class RotationBySpeedModule : public ParticleSystemModule
{
public:
    RotationBySpeedModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "RotationBySpeedModule"; }
    template<class Kind>
    void Transfer(Kind& transfer)
    {
        TransferBase(transfer);
        transfer.Transfer(curve, "curve");
        transfer.Transfer(range, "range", kSpeedRangeMetaFlags);
    }
    // At least 0.001 wide, by moving the high end up.
    void CheckConsistency();
    // Adds to the angular velocities; nothing when the storage keeps none.
    void Apply(ParticleStorage& particles, uint64_t first, uint64_t end);

    MinMaxCurve curve;
    Vector2f range = Vector2f(0.0f, 1.0f);
};

class ColorBySpeedModule : public ParticleSystemModule
{
public:
    ColorBySpeedModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "ColorBySpeedModule"; }
    template<class Kind>
    void Transfer(Kind& transfer)
    {
        TransferBase(transfer);
        transfer.Transfer(gradient, "gradient");
        transfer.Transfer(range, "range", kSpeedRangeMetaFlags);
    }
    void CheckConsistency();
    void Apply(const ParticleStorage& particles, ColorRGBA32* colors, uint64_t first, uint64_t end);

    MinMaxGradient gradient;
    Vector2f range = Vector2f(0.0f, 1.0f);
};
