#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Runtime/Particles/Modules/MinMaxTransfer.h"
#include "Runtime/Particles/Modules/ParticleSystemModule.h"

// The particles of one step as the emission counts them.
struct EmitCounts
{
    uint64_t total; // by rate and by bursts
    uint64_t rate;  // by rate alone
};

// How many particles a step emits: a rate over time or over distance, plus up to four bursts.
class EmissionModule : public ParticleSystemModule
{
public:
    static constexpr int kMaxBursts = 4;
    enum Type : int32_t
    {
        kEmissionOverTime = 0,
        kEmissionOverDistance = 1, // any value but 0
    };

    EmissionModule();

    static const char* GetTypeString() { return "EmissionModule"; }
    template<class Kind>
    void Transfer(Kind& transfer)
    {
        TransferBase(transfer);
        transfer.Transfer(m_Type, "m_Type");
        transfer.Transfer(rate, "rate");
        static const char* const kCountNames[kMaxBursts] = {"cnt0", "cnt1", "cnt2", "cnt3"};
        static const char* const kTimeNames[kMaxBursts] = {"time0", "time1", "time2", "time3"};
        for (int i = 0; i < kMaxBursts; ++i)
            transfer.Transfer(burstCounts[i], kCountNames[i]);
        for (int i = 0; i < kMaxBursts; ++i)
            transfer.Transfer(burstTimes[i], kTimeNames[i]);
        transfer.Transfer(m_BurstCount, "m_BurstCount");
        transfer.Align();
        // Only four bursts are held; a larger stored count would index past them.
        if constexpr (Kind::IsReading())
            if (m_BurstCount > kMaxBursts)
                m_BurstCount = kMaxBursts;
    }

    // The rate's scalar not negative (its polynomial forms rebuilt), burst times not negative.
    void CheckConsistency();

    // The counts of one step from cycle time t0 to t1 (already wrapped or clamped into the cycle)
    // of length dt, in a cycle of the given length. emitCarry carries the fraction not yet
    // emitted from step to step; emitInterval is set to the spacing of the rate's particles.
    EmitCounts ComputeEmitCount(float& emitInterval, float& emitCarry, const Vector3f& emitterVelocity, float t0, float t1, float dt,
                                float length);
    // At least what the steps of `time` seconds emit in a cycle of the given length, the emitter
    // moving at emitterSpeed: the rate's highest value over the whole time (per unit of travel for
    // distance emission), every burst once a cycle the time may touch, and the carried fraction.
    uint64_t MostEmittedIn(float time, float length, float emitterSpeed) const;

    int32_t m_Type = kEmissionOverTime;
    MinMaxCurve rate;
    float burstTimes[kMaxBursts] = {0.0f, 0.0f, 0.0f, 0.0f};
    uint16_t burstCounts[kMaxBursts] = {30, 30, 30, 30};
    uint8_t m_BurstCount = 0;

private:
    float RateAt(float normalizedTime);
};
