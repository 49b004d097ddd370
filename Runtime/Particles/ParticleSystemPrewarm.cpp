#include <algorithm>
#include <cmath>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectMessageName.h"
#include "Runtime/Particles/ParticleTime.h"
#include "Runtime/Particles/ParticleSystem.h"

// Prewarm and catch-up: a restarted system simulated for a stretch of time in fixed steps, with a
// closed form for the systems whose particles follow from their age alone (emission steps are
// recorded and their surviving particles rebuilt at the end).

bool ParticleSystem::PrewarmSetup(float time, float& simulationLength)
{
    ParticleSystemState& state = m_State;
    const float step = ParticleFixedStep();
    const float lifetime = m_InitialModule.startLifetime.ValueRange().highest;
    const float cycle = m_Settings.lengthInSec;
    if (!m_Settings.looping && lifetime + cycle < time)
        return false;
    // Long enough for the particles down the sub-emitter chain too, but no longer than an update
    // catches up: past that the simulation would end at another point of the cycle.
    const float chain = m_SubModule.enabled ? SubEmitterChainLifetime(lifetime) : 0.0f;
    float longest = std::max(chain, lifetime);
    if (longest > kParticleLongestCatchUp)
    {
        if (!m_PrewarmCutReported)
            WarningStringObject(Format("ParticleSystem %s has a sub-emitter chain living %g s, longer than a prewarm simulates; "
                                       "it is prewarmed for %g s.",
                                       ObjectNameForMessage(*this).c_str(), double(longest), double(kParticleLongestCatchUp)),
                                GetInstanceID());
        m_PrewarmCutReported = true;
        longest = kParticleLongestCatchUp;
    }
    const float remainder = std::fmod(time, step);
    float start = time - longest - remainder;
    simulationLength = remainder + longest;
    if (!m_Settings.prewarm)
    {
        start = std::max(start, 0.0f);
        simulationLength = std::min(simulationLength, time);
    }
    const float sign = start < 0.0f ? -1.0f : 1.0f;
    const float span = std::fabs(start);
    while (start < 0.0f)
        start += cycle;
    const float end = span + start;
    state.cycleTime = std::fmod(start, cycle);
    if (!(end + step > end) || !(start + step > start))
    {
        ErrorStringObject("Precision issue while prewarming particle system - 'Duration' or 'Start Lifetime' is likely a too large value.",
                          GetInstanceID());
        return false;
    }
    // Replays the emission accumulator over the skipped stretch.
    float interval = 0.0f, carry = 0.0f;
    while (start + 1e-4f < end)
    {
        if (m_EmissionModule.enabled)
            m_EmissionModule.ComputeEmitCount(interval, carry, Vector3f(), std::fmod(start, cycle), std::fmod(start + step, cycle), step,
                                              cycle);
        start += step;
    }
    state.emitCarry = (sign > 0.0f ? carry : 1.0f - carry) + 1e-4f;
    return true;
}

void ParticleSystem::QueueEmissionRecord(uint64_t rate, uint64_t total, float cycleTime, float step)
{
    dynamic_array<EmissionRecord>& records = m_State.emissionRecords;
    uint64_t recorded = 0;
    for (const EmissionRecord& record : records)
        recorded += uint64_t(std::max(record.count, 0));
    const uint64_t budget = m_InitialModule.GetParticleBudget();
    // The records become the main storage's particles: they take its share of the shared budget.
    const uint64_t n = LengthWithinShare(m_Particles, std::min(budget, total + recorded));
    if (n <= recorded)
        return;
    EmissionRecord record{};
    record.cycleTime = cycleTime;
    record.elapsed = 0.0f;
    record.fractionalOffset = m_State.emitCarry;
    record.spacing = m_State.emitInterval * step;
    record.count = int32_t(n - recorded);
    record.rateCount = rate;
    record.reserved = 0;
    records.push_back(record);
}

void ParticleSystem::EmitRecordsClosedForm(ParticleStorage& storage)
{
    storage.Resize(0);
    dynamic_array<EmissionRecord>& records = m_State.emissionRecords;
    const Matrix4x4f emitter = EmitterMatrix();
    const Vector3f gravity = m_InitialModule.GetGravity(m_Settings, m_State);
    for (uint64_t r = 0; r < records.size();)
    {
        const EmissionRecord record = records[r];
        const uint64_t before = storage.GetCount();
        m_InitialModule.StartFromRecord(m_Settings, m_State, storage, record);
        if (m_ShapeModule.enabled)
            m_ShapeModule.Emit(m_Settings, m_State, storage, emitter, before);
        const float t = record.cycleTime / m_Settings.lengthInSec;
        for (uint64_t i = before, b = 0; i < storage.GetCount(); ++i, ++b)
        {
            const float speed = m_InitialModule.startSpeed.Evaluate(t, ParticleRandom01(storage.randomSeed[i], kParticleRandomStartSpeed));
            storage.velocity[i] = storage.velocity[i] * speed;
            const float tau = b < record.rateCount ? record.elapsed + (float(b) + record.fractionalOffset) * record.spacing : record.elapsed;
            storage.position[i] = storage.position[i] + storage.velocity[i] * tau + gravity * (0.5f * tau * tau);
            storage.velocity[i] = storage.velocity[i] + gravity * tau;
        }
        if (storage.GetCount() == before)
        {
            // Nothing of this step is alive: the last record takes its place and is processed next.
            records[r] = records.back();
            records.pop_back();
            continue;
        }
        ++r;
    }
    if (m_RotationModule.enabled)
        m_RotationModule.ApplyClosedForm(storage);
    if (m_VelocityModule.enabled)
        m_VelocityModule.ApplyClosedForm(m_Settings, m_State, storage);
    if (m_ForceModule.enabled)
        m_ForceModule.ApplyClosedForm(m_Settings, m_State, storage);
}
