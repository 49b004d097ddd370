/*
 * Advances one system by a frame in three stages that share m_State. PrepareUpdate reads the
 * transform, the renderer and the children on the main thread; Update turns the frame time into
 * steps through StepLoop and renews the bounds, either inside a job or directly; FinishUpdate
 * delivers queued sub-emissions, frees the per-frame buffers and hands the bounds to the renderer.
 * UpdateImmediate runs the three in a row, while UpdateJob covers the middle one only. New
 * particles go through StartParticles, whether the system emits them itself or a parent does.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include "Runtime/Particles/ParticleTime.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemManager.h"
#include "Runtime/Particles/Rendering/ParticleSystemRenderer.h"
#include "Runtime/Particles/SharedParticleBudget.h"

// The per-frame simulation of one system: the time is cut into steps of at most 0.03 s; each
// step ages, moves and kills particles, runs the per-step modules and emits, spreading the new
// particles over the step.

namespace
{
constexpr float kLongestStep = 0.03f;
constexpr float kShortestStep = 1e-5f;
constexpr float kSmallestDelta = 1e-4f;
constexpr uint64_t kLargestReservation = 50000;
constexpr float kLongestCatchUp = kParticleLongestCatchUp;
// A parent queues at most this many sub-emissions in one frame; the rest are dropped.
constexpr uint64_t kMostPendingSubEmissions = 1024;

// A float count as an unsigned integer, 0 for negatives and NaN, capped far above any budget.
uint64_t TruncateCount(float value)
{
    if (!(value > 0.0f))
        return 0;
    // The cap comes before the cast, since converting a float beyond the integer's range, infinity
    // included, is undefined.
    return value >= 4294967295.0f ? uint64_t(4294967295u) : uint64_t(value);
}

// A box that starts at plus and minus infinity takes the first point as both corners. A NaN
// coordinate changes nothing, because std::min and std::max then keep their first argument.
void Extend(Vector3f& minimum, Vector3f& maximum, const Vector3f& point)
{
    minimum = Vector3f(std::min(minimum.x, point.x), std::min(minimum.y, point.y), std::min(minimum.z, point.z));
    maximum = Vector3f(std::max(maximum.x, point.x), std::max(maximum.y, point.y), std::max(maximum.z, point.z));
}
} // namespace

// Listing a system twice is prevented here. The reservation is the smallest of the budget, the
// estimate and the fixed cap: an estimate of 80000 under a budget of 100000 reserves 50000.
void ParticleSystem::AddToManager()
{
    ParticleSystemManager* manager = GetParticleSystemManagerPtr();
    if (manager == nullptr || IsInManager())
        return;
    manager->Add(*this);
    const uint64_t budget = m_InitialModule.GetParticleBudget();
    m_Particles.Reserve(std::min(budget, std::min(EstimateMaxParticles(), kLargestReservation)));
}

void ParticleSystem::RemoveFromManager()
{
    if (ParticleSystemManager* manager = GetParticleSystemManagerPtr())
        manager->Remove(*this);
}

// Adds the rate's steady state to the largest sum of bursts within one lifetime. For a lifetime of
// 2 s, a rate of 10 and bursts of 30, 20 and 40 at 0, 1 and 3 s, that is 20 + (20 + 40) = 80. The
// inner loop stops at the first burst out of reach, so it relies on ascending times.
uint64_t ParticleSystem::EstimateMaxParticles()
{
    const float lifetime = m_InitialModule.startLifetime.ValueRange().highest;
    const float rate = m_EmissionModule.rate.ValueRange().highest;
    uint64_t estimate = TruncateCount(lifetime * rate);
    const int bursts = std::min<int>(m_EmissionModule.m_BurstCount, EmissionModule::kMaxBursts);
    uint64_t largestBurstRun = 0;
    for (int i = 0; i < bursts; ++i)
    {
        uint64_t run = m_EmissionModule.burstCounts[i];
        for (int j = i + 1; j < bursts && m_EmissionModule.burstTimes[j] <= m_EmissionModule.burstTimes[i] + lifetime; ++j)
            run += m_EmissionModule.burstCounts[j];
        largestBurstRun = std::max(largestBurstRun, run);
    }
    return estimate + largestBurstRun;
}

// Adds up and caps the time just as Update does, so that the share claimed in PrepareUpdate covers
// the steps that follow.
uint64_t ParticleSystem::EstimateEmittedIn(float dt) const
{
    if (!m_State.playing || m_State.stopEmitting)
        return 0;
    // What the update steps: the time carried from the last one and this one's.
    const float time = std::min(m_State.accumulatedTime + std::max(m_Settings.speed, 0.0f) * dt, kLongestCatchUp);
    return m_EmissionModule.MostEmittedIn(time, m_Settings.lengthInSec, Magnitude(m_State.emitterVelocity));
}

void ParticleSystem::CaptureRendererFacts()
{
    const ParticleSystemRenderer* renderer = GetRenderer();
    m_State.stretchedRenderer = renderer != nullptr && renderer->GetRenderMode() == kParticleRenderStretchedAlongVelocity;
    m_State.stretchVelocityScale = renderer != nullptr ? renderer->GetVelocityScale() : 0.0f;
    m_State.stretchLengthScale = renderer != nullptr ? renderer->GetLengthScale() : 0.0f;
}

void ParticleSystem::PrepareUpdate(bool fixedStep, float dt)
{
    ParticleSystemState& state = m_State;
    CaptureRendererFacts();
    // Taken before the matrix is overwritten below, as the emitter's velocity is the difference of
    // the two positions.
    Vector3f previous = state.localToWorld.GetPosition();
    if (Transform* transform = IsAttached() ? GetGameObject().GetTransformComponent() : nullptr)
    {
        state.localToWorld = transform->GetLocalToWorldMatrixNoScale();
        InvertMatrix4x4General3D(state.localToWorld, state.worldToLocal);
        state.emitterScale = transform->GetLossyScale();
    }
    const Vector3f current = state.localToWorld.GetPosition();
    // There is no earlier position yet; without this the jump from the default matrix would count
    // as emitter velocity.
    if (state.firstUpdate)
    {
        previous = current;
        state.delayLeft = m_Settings.startDelay;
        state.firstUpdate = false;
    }
    // A tiny dt would blow up the quotient, so the last velocity is kept then. Moving 0.5 units in
    // 0.02 s gives 25 per second.
    if (dt > kSmallestDelta && state.playing)
        state.emitterVelocity = m_Settings.moveWithTransform ? Vector3f() : (current - previous) * (1.0f / dt);
    // Has to precede EstimatePendingCapacity, which starts from the number of particles in the
    // main storage.
    MergeStagedParticles();
    if (const ParticleSystemRenderer* renderer = GetRenderer())
        if (renderer->GetRenderMode() == kParticleRenderMeshInstances)
            EnableRotationAxes();
    if (m_RotationModule.enabled || m_RotationBySpeedModule.enabled)
        EnableAngularVelocity();
    // Main and staging storage get the same number of accumulators, so a merge can carry over the
    // sub-emission fractions.
    const int births = m_SubModule.CountSubEmitters(SubModule::kSubEmitterBirth);
    if (births > 0 && m_SubModule.enabled)
    {
        m_Particles.SetEmitAccumulatorCount(births);
        m_StagedParticles.SetEmitAccumulatorCount(births);
    }
    const int subEmitters = BuildSubEmitterData(state);
    if (state.queueSubEmissions)
    {
        state.pendingCapacity = std::min<uint64_t>(EstimatePendingCapacity(fixedStep, dt) * uint64_t(subEmitters), kMostPendingSubEmissions);
        state.pendingSubEmissions.clear();
        state.pendingSubEmissions.reserve(state.pendingCapacity);
    }
    m_Particles.SetUsesCollisionEvents(m_CollisionModule.enabled && m_CollisionModule.collisionMessages);
    if (m_CollisionModule.enabled)
        m_CollisionModule.PreparePlanes(m_Settings, state);
    if (m_ExternalForcesModule.enabled)
        m_ExternalForcesModule.PrepareWindRecords(m_Settings, state);
    // The room of this update's emission, set aside before a job could run it.
    ClaimParticleShare(EstimateEmittedIn(dt));
}

// The job's entry point. The ray budget and the time step travel in members, which must be set
// before the job is scheduled.
void ParticleSystem::UpdateJob(void* userData)
{
    auto* system = static_cast<ParticleSystem*>(userData);
    system->Update(system->m_Particles, false, false, system->m_CollisionBudget.rayBudget, system->m_JobTimeStep);
}

void ParticleSystem::Update(ParticleStorage& storage, bool fixedStep, bool closedForm, int64_t rayBudget, float dt)
{
    ParticleSystemState& state = m_State;
    state.rayBudget = rayBudget;
    const float scaled = std::max(m_Settings.speed, 0.0f) * dt;
    const float h = ComputeStepSize(fixedStep, scaled);
    // Written as a negation so that a NaN step returns as well.
    if (!(h >= kShortestStep))
        return; // frozen: not even the bounds change
    if (state.playing)
    {
        state.accumulatedTime = std::min(state.accumulatedTime + scaled, kLongestCatchUp);
        // Emission over distance is counted once for the whole frame's movement, ahead of the
        // steps; StepLoop leaves this type out. With cycleTime 4.9, 0.3 s to simulate and a
        // looping cycle of 5 s, the window ends at 0.2.
        if (m_EmissionModule.m_Type == EmissionModule::kEmissionOverDistance && !state.stopEmitting)
        {
            const float end = state.accumulatedTime + state.cycleTime;
            const float cycleEnd = m_Settings.looping ? std::fmod(end, m_Settings.lengthInSec) : std::min(m_Settings.lengthInSec, end);
            EmitCounts counts{0, 0};
            if (m_EmissionModule.enabled)
                counts = m_EmissionModule.ComputeEmitCount(state.emitInterval, state.emitCarry, state.emitterVelocity, state.cycleTime,
                                                           cycleEnd, scaled, m_Settings.lengthInSec);
            EmitAtEmitter(storage, counts.rate, counts.total, cycleEnd, scaled, 0.0f);
        }
        // In closed form the loop only records emissions, and the storage is rebuilt from those
        // records afterwards.
        StepLoop(storage, 0, closedForm, h);
        if (closedForm)
            EmitRecordsClosedForm(storage);
    }
    UpdateBounds(storage);
}

float ParticleSystem::ComputeStepSize(bool fixedStep, float scaledDelta)
{
    if (fixedStep)
        return ParticleFixedStep();
    if (scaledDelta <= kLongestStep)
        return scaledDelta;
    return scaledDelta / std::ceil(scaledDelta / kLongestStep);
}

void ParticleSystem::ConsumeStartDelay(float& delay, float& time)
{
    if (!(delay > 0.0f))
        return;
    delay -= time;
    time = delay > -0.0f ? 0.0f : -delay;
    delay = std::max(delay, 0.0f);
}

// A looping clock keeps its overshoot: 4.99 + 0.03 in a 5 s cycle becomes 0.02. One subtraction is
// enough for the coarse steps of StepLoop because they are capped at the cycle length.
void ParticleSystem::AdvanceTime(float step)
{
    ParticleSystemState& state = m_State;
    state.cycleTime += step;
    state.AgePendingSubEmissions(step);
    if (!m_Settings.looping)
    {
        state.cycleTime = std::min(state.cycleTime, m_Settings.lengthInSec);
    }
    else if (state.cycleTime > m_Settings.lengthInSec)
    {
        state.cycleTime -= m_Settings.lengthInSec;
        ++state.loopCount;
    }
}

void ParticleSystem::StepLoop(ParticleStorage& storage, uint64_t first, bool closedForm, float h)
{
    ParticleSystemState& state = m_State;
    ConsumeStartDelay(state.delayLeft, state.accumulatedTime);
    float step = h;
    while (state.accumulatedTime >= step)
    {
        // Long stretches are stepped coarsely to limit the work: with 150 s left and a 5 s cycle,
        // steps of 1 s run until 100 s remain, then steps of h.
        if (state.accumulatedTime > 1000.0f)
            step = std::min(m_Settings.lengthInSec, 10.0f);
        else if (state.accumulatedTime > 100.0f)
            step = std::min(m_Settings.lengthInSec, 1.0f);
        else
            step = h;
        const float t0 = state.cycleTime;
        AdvanceTime(step);
        const float t1 = state.cycleTime;
        // The number of steps still to come after this one: 0.09 s left at a step of 0.03 gives 2.
        // StartParticles uses it to set new particles back along the emitter's path, since the
        // matrix is that of the frame's end.
        const float offset = std::max(state.accumulatedTime / step - 1.0f, 0.0f);
        // Set ahead of the emission below, so the step that reaches the end of the cycle emits
        // nothing.
        if (t1 >= m_Settings.lengthInSec && !m_Settings.looping)
        {
            state.needsRestart = true;
            state.stopEmitting = true;
        }
        if (closedForm)
        {
            for (EmissionRecord& record : state.emissionRecords)
                record.elapsed += step;
        }
        else
        {
            // Existing particles step before the emission; new ones get their own partial step in
            // StartParticles and must not be moved twice.
            StepParticles(storage, first, step);
        }
        if (m_EmissionModule.m_Type != EmissionModule::kEmissionOverDistance && !state.stopEmitting)
        {
            EmitCounts counts{0, 0};
            if (m_EmissionModule.enabled)
                counts = m_EmissionModule.ComputeEmitCount(state.emitInterval, state.emitCarry, state.emitterVelocity, t0, t1, step,
                                                           m_Settings.lengthInSec);
            if (closedForm)
                QueueEmissionRecord(counts.rate, counts.total, t1, step);
            else
                EmitAtEmitter(storage, counts.rate, counts.total, t1, step, offset);
        }
        state.accumulatedTime -= step;
        // Particles staged during the step join only now, when no loop is running over the
        // storage.
        MergeStagedParticles();
        // External forces are given the state with its bounds, so these are renewed before a
        // further step; after the last one Update does it.
        if (!closedForm && m_ExternalForcesModule.enabled && state.accumulatedTime >= step)
            UpdateBounds(storage);
    }
}

// The modules set the velocities that the integration then uses, and sub-emitters and collisions
// see the moved particles. The count is read again for the births because the integration removes
// dead particles.
void ParticleSystem::StepParticles(ParticleStorage& storage, uint64_t first, float step)
{
    UpdateModules(storage, first, storage.GetCount(), step);
    IntegrateParticles(storage, first, step);
    if (m_SubModule.enabled)
        m_SubModule.EmitOnBirth(*this, m_Settings, m_State, storage, first, storage.GetCount(), step);
    if (m_CollisionModule.enabled)
        m_CollisionModule.Apply(*this, m_Settings, m_State, storage, first, step);
}

// Works on the range [first, end), which StartParticles narrows to a single new particle with a
// partial step. The order matters: the clamp follows velocity, force and external forces so that
// it acts on their result, and rotation by speed comes after the clamp.
void ParticleSystem::UpdateModules(ParticleStorage& storage, uint64_t first, uint64_t end, float dt)
{
    m_InitialModule.Update(m_Settings, m_State, storage, first, end, dt);
    if (m_RotationModule.enabled)
        m_RotationModule.Apply(storage, first, end);
    if (m_VelocityModule.enabled)
        m_VelocityModule.Apply(m_Settings, m_State, storage, first, end);
    if (m_ForceModule.enabled)
        m_ForceModule.Apply(m_Settings, m_State, storage, first, end, dt);
    if (m_ExternalForcesModule.enabled)
        m_ExternalForcesModule.Apply(m_Settings, m_State, storage, first, end, dt);
    if (m_ClampVelocityModule.enabled)
        m_ClampVelocityModule.Apply(m_Settings, m_State, storage, first, end, dt);
    if (m_RotationBySpeedModule.enabled)
        m_RotationBySpeedModule.Apply(storage, first, end);
}

// Age counts in percent: a step of 0.02 s in a lifetime of 2 s adds 0.02 × 100 × 0.5 = 1, and a
// particle at exactly 100 lives on. After a kill the index stays, because the particle moved into
// the slot has not been aged yet.
void ParticleSystem::IntegrateParticles(ParticleStorage& storage, uint64_t first, float step)
{
    uint64_t count = storage.GetCount();
    for (uint64_t i = first; i < count;)
    {
        storage.age[i] += step * 100.0f * storage.invStartLifetime[i];
        if (storage.age[i] > 100.0f)
            KillParticle(storage, i, count); // slot i now holds the last particle
        else
            ++i;
    }
    storage.Resize(count);
    for (uint64_t i = first; i < count; ++i)
        storage.position[i] = storage.position[i] + (storage.velocity[i] + storage.animatedVelocity[i]) * step;
    if (storage.UsesAngularVelocity())
        for (uint64_t i = first; i < count; ++i)
            storage.rotation[i] += storage.angularVelocity[i] * step;
}

void ParticleSystem::EmitAtEmitter(ParticleStorage& storage, uint64_t rate, uint64_t total, float cycleTime, float step, float offset)
{
    if (total == 0)
        return;
    // StartParticles runs from first to the storage's end, so it needs no count of the particles
    // added.
    const uint64_t first = AddParticles(storage, total);
    StartParticles(EmitterMatrix(), storage, first, m_State.emitInterval, m_State.emitCarry, m_State.emitterVelocity, step, cycleTime,
                   offset, rate);
}

void ParticleSystem::StartParticles(const Matrix4x4f& emitter, ParticleStorage& storage, uint64_t first, float interval, float carry,
                                    const Vector3f& inheritedVelocity, float step, float cycleTime, float offset, uint64_t rate)
{
    m_InitialModule.Start(m_Settings, storage, emitter, first, cycleTime);
    if (m_ShapeModule.enabled)
        m_ShapeModule.Emit(m_Settings, m_State, storage, emitter, first);
    const float t = cycleTime / m_Settings.lengthInSec;
    const Vector3f inherited = inheritedVelocity * m_InitialModule.inheritVelocity;
    uint64_t count = storage.GetCount();
    for (uint64_t j = first; j < count; ++j)
    {
        // Until here the velocity is a direction for the start speed to scale, so the inherited
        // part is added after the product. The draw comes from the particle's seed, the same one
        // the closed form uses.
        const float speed = m_InitialModule.startSpeed.Evaluate(t, ParticleRandom01(storage.randomSeed[j], kParticleRandomStartSpeed));
        storage.velocity[j] = storage.velocity[j] * speed + inherited;
    }
    for (uint64_t j = first; j < count;)
    {
        const uint64_t k = j - first;
        // Rate particles are spread over the step; burst particles start at its end.
        const float u = k < rate ? std::clamp((float(k) + carry) * interval, 0.0f, 1.0f) : 0.0f;
        // The time since the birth within this step. With interval 0.25, carry 0.5 and step 0.02,
        // the third rate particle has u = 2.5 × 0.25 = 0.625 and tau = 0.0125 s.
        const float tau = u * step;
        UpdateModules(storage, j, j + 1, tau);
        // Puts the particle where the emitter was at its birth: at 10 units per second, u 0.5,
        // offset 2 and step 0.02, that is 10 × 2.5 × 0.02 = 0.5 units back. The full velocity
        // counts here, not the inherited share.
        storage.position[j] = storage.position[j] - inheritedVelocity * ((u + offset) * step);
        storage.age[j] += tau * 100.0f * storage.invStartLifetime[j];
        // A lifetime shorter than tau ends before the step does: 0.01 s with tau 0.015 gives an
        // age of 150.
        if (storage.age[j] > 100.0f)
        {
            KillParticle(storage, j, count); // the particle moved into slot j is new as well
            continue;
        }
        storage.position[j] = storage.position[j] + (storage.velocity[j] + storage.animatedVelocity[j]) * tau;
        if (storage.UsesAngularVelocity())
            storage.rotation[j] += storage.angularVelocity[j] * tau;
        if (m_SubModule.enabled)
            m_SubModule.EmitOnBirth(*this, m_Settings, m_State, storage, j, j + 1, tau);
        ++j;
    }
    storage.Resize(count);
}

void ParticleSystem::MergeStagedParticles()
{
    const uint64_t staged = m_StagedParticles.GetCount();
    if (staged == 0)
        return;
    const uint64_t at = m_Particles.GetCount();
    m_Particles.Resize(at + staged);
    // The main storage decides whether rotation axes and accumulators are carried over.
    m_Particles.AppendFrom(m_StagedParticles, at, m_Particles.UsesRotationAxes(), m_Particles.GetEmitAccumulatorCount() > 0);
    m_StagedParticles.Resize(0);
}

void ParticleSystem::UpdateBounds(const ParticleStorage& storage)
{
    ParticleSystemState& state = m_State;
    const uint64_t count = storage.GetCount();
    if (count == 0)
    {
        state.boundsMin = state.boundsMax = Vector3f();
        return;
    }
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    Vector3f minimum(kInfinity, kInfinity, kInfinity), maximum(-kInfinity, -kInfinity, -kInfinity);
    if (IsProceduralFor(state.stretchedRenderer))
    {
        // From the curves' extremes, without looking at the particles.
        const float lifetime = m_InitialModule.startLifetime.ValueRange().highest;
        const PolynomialRange speeds = m_InitialModule.startSpeed.ValueRange();
        const float a = lifetime * speeds.lowest, b = lifetime * speeds.highest;
        // The box starts at the origin and grows by lifetime × speed along z: 5 s at speeds from 2
        // to 4 gives points at 10 and 20, so z runs from 0 to 20.
        minimum = maximum = Vector3f();
        Extend(minimum, maximum, Vector3f(0.0f, 0.0f, a));
        Extend(minimum, maximum, Vector3f(0.0f, 0.0f, b));
        if (m_ShapeModule.enabled)
        {
            const MinMaxAABB shape = m_ShapeModule.GetBounds(state.emitterScale, a, b);
            Extend(minimum, maximum, shape.m_Min);
            Extend(minimum, maximum, shape.m_Max);
        }
        // Half g t²: 2 s under -9.81 gives -19.62. It widens only the side it points to, since a
        // newborn particle has not fallen yet.
        const Vector3f fall = m_InitialModule.GetGravity(m_Settings, state) * (0.5f * lifetime * lifetime);
        for (int k = 0; k < 3; ++k)
        {
            const float h = (&fall.x)[k];
            (h > 0.0f ? (&maximum.x)[k] : (&minimum.x)[k]) += h;
        }
        MinMaxAABB displacement;
        if (m_VelocityModule.enabled)
        {
            m_VelocityModule.GetDisplacementBounds(displacement, state.localToWorld, lifetime);
            minimum = minimum + displacement.m_Min;
            maximum = maximum + displacement.m_Max;
        }
        if (m_ForceModule.enabled)
        {
            m_ForceModule.GetDisplacementBounds(displacement, state.localToWorld, lifetime);
            minimum = minimum + displacement.m_Min;
            maximum = maximum + displacement.m_Max;
        }
    }
    else
    {
        const bool stretched = state.stretchedRenderer;
        for (uint64_t i = 0; i < count; ++i)
        {
            Extend(minimum, maximum, storage.position[i]);
            if (!stretched)
                continue;
            const Vector3f total = storage.velocity[i] + storage.animatedVelocity[i];
            const float speedSquared = SqrMagnitude(total);
            if (speedSquared > 1e-5f)
            {
                // Speed 4, velocity scale 0.5, length scale 2 and size 1 give 0.5 + 2 / 4 = 1, so
                // the tail ends one second of velocity behind the particle. The threshold above
                // keeps the division away from zero.
                const float tail = state.stretchVelocityScale + state.stretchLengthScale * storage.size[i] / std::sqrt(speedSquared);
                Extend(minimum, maximum, storage.position[i] - storage.velocity[i] * tail);
            }
        }
    }
    // Grows with the highest curve values: start size 2 and a size curve peaking at 1.5 give 2 ×
    // 0.71 × 1.5 = 2.13.
    float margin = m_InitialModule.startSize.ValueRange().highest * 0.71f;
    if (m_SizeModule.enabled)
        margin *= m_SizeModule.curve.ValueRange().highest;
    if (m_SizeBySpeedModule.enabled)
        margin *= m_SizeBySpeedModule.curve.ValueRange().highest;
    // A negative or NaN margin becomes 0, so the box is not turned inside out.
    margin = margin > 0.0f ? margin : 0.0f;
    state.boundsMin = minimum - Vector3f(margin, margin, margin);
    state.boundsMax = maximum + Vector3f(margin, margin, margin);
}

// The order is needed: the queue is flushed before ReleaseSubEmitterData empties it, and staged
// particles are merged before the share is settled. The budget report waits until here because the
// step that set the flag may have run in a job.
void ParticleSystem::FinishUpdate()
{
    if (!m_State.pendingSubEmissions.empty())
        FlushPendingSubEmissions(m_State);
    m_State.ReleaseSubEmitterData();
    CollisionModule::ReleasePlanes(m_State);
    ExternalForcesModule::ReleaseWindRecords(m_State);
    MergeStagedParticles();
    if (m_State.emissionCutByBudget)
    {
        m_State.emissionCutByBudget = false;
        GetSharedParticleBudget().ReportMet(*this);
    }
    SettleParticleShare();
    if (ParticleSystemRenderer* renderer = GetRenderer())
    {
        MinMaxAABB box;
        ParticleSystemRenderer::ComputeSystemBounds(*this, box, true);
        renderer->SetLocalAABB(AABB(box.GetCenter(), box.GetExtent()));
    }
}

void ParticleSystem::UpdateImmediate(bool fixedStep, bool closedForm, int64_t rayBudget, float dt)
{
    // Cleared before PrepareUpdate, which would otherwise size a queue, and before Update, whose
    // sub-emissions then go straight into the children's staging storage.
    m_State.queueSubEmissions = false;
    PrepareUpdate(fixedStep, dt);
    Update(m_Particles, fixedStep, closedForm, rayBudget, dt);
    FinishUpdate();
}
