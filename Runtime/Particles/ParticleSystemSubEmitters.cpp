/*
 * Turns the birth, collision and death of a parent's particles into particles of its child
 * systems. BuildSubEmitterData copies what the step needs of the children into the parent's state;
 * EmitOnBirth and EmitEventSubEmitters then pass one particle and one child at a time to
 * EmitSubEmitter, which counts the emission and fills a PendingSubEmission. EmitFromParent turns
 * that record into particles in the child's own space. The copies have to be built before
 * particles step, and the queue flushed before the state releases it.
 */
#include <algorithm>
#include <cmath>
#include <vector>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Math/Matrix3x3.h"
#include "Runtime/Core/Foundation/Math/MatrixQuaternionConversion.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleTime.h"

// Sub-emitters: child systems that emit where this system's particles are born, collide and die.
// Inside a job the emissions are queued in the parent's own pending array; the main thread
// applies them after the jobs. A synchronous update emits into the child's staging storage at once.

namespace
{
constexpr float kLargestFloat = 3.4028235e38f;
// Deaths and collisions take a window this long with no carry: a burst at 0 fires once.
constexpr float kEventWindow = 1e-4f;

// Packs the children that resolve to the front of out. If only the second slot resolves it gets
// index 0, so an index such as PendingSubEmission::index counts resolved children, not slots.
int ResolveSlots(const SubEmitterSlot& first, const SubEmitterSlot& second, ParticleSystem* out[2])
{
    int count = 0;
    for (const SubEmitterSlot* slot : {&first, &second})
        if (ParticleSystem* system = slot->Resolve())
            out[count++] = system;
    return count;
}
} // namespace

// SubModule ------------------------------------------------------------------------------------------

int SubModule::GetBirthSubEmitters(ParticleSystem* out[2]) const { return ResolveSlots(subEmitterBirth, subEmitterBirth1, out); }
int SubModule::GetCollisionSubEmitters(ParticleSystem* out[2]) const { return ResolveSlots(subEmitterCollision, subEmitterCollision1, out); }
int SubModule::GetDeathSubEmitters(ParticleSystem* out[2]) const { return ResolveSlots(subEmitterDeath, subEmitterDeath1, out); }

int SubModule::GetSubEmitters(int kind, ParticleSystem* out[2]) const
{
    switch (kind)
    {
        case kSubEmitterBirth:
            return GetBirthSubEmitters(out);
        case kSubEmitterCollision:
            return GetCollisionSubEmitters(out);
        case kSubEmitterDeath:
            return GetDeathSubEmitters(out);
        default:
            return 0;
    }
}

int SubModule::GetAllSubEmitters(ParticleSystem* out[6]) const
{
    int count = 0;
    for (int kind = kSubEmitterBirth; kind <= kSubEmitterDeath; ++kind)
        count += GetSubEmitters(kind, out + count);
    return count;
}

int SubModule::CountSubEmitters(int kind) const
{
    ParticleSystem* children[2];
    return GetSubEmitters(kind, children);
}

void SubModule::EmitOnBirth(ParticleSystem& parent, const ParticleSystemSettings& settings, ParticleSystemState& state,
                            ParticleStorage& storage, uint64_t first, uint64_t end, float step) const
{
    std::vector<SubEmitterData>& births = state.subEmitters[kSubEmitterBirth];
    // The storage may carry fewer accumulators than there are birth children; the smaller number
    // keeps b valid for both.
    const int accumulators = std::min<int>(int(births.size()), storage.GetEmitAccumulatorCount());
    for (int b = 0; b < accumulators; ++b)
    {
        SubEmitterData& entry = births[uint64_t(b)];
        for (uint64_t j = first; j < end; ++j)
        {
            // The stored age is a percentage of the lifetime: 50 with invStartLifetime 0.5, a
            // lifetime of 2 s, gives 50 × 0.01 / 0.5 = 1 s.
            const float age = storage.age[j] * 0.01f / storage.invStartLifetime[j];
            const float childTime = age - entry.startDelay;
            // The child's clock starts once its delay has passed: an age of 0.3 s with a delay of
            // 0.5 s gives -0.2 and is skipped. A NaN time fails the test too.
            if (!(childTime >= 0.0f && childTime < entry.cycleEnd))
                continue;
            // Only the carry is kept between steps, one per particle and child, so particles do
            // not share a fraction.
            float interval = 0.0f;
            float carry = storage.emitAccumulator[b][j];
            parent.EmitSubEmitter(interval, carry, entry, settings, state, storage, kSubEmitterBirth, b, j, childTime, step, entry.cycleEnd);
            storage.emitAccumulator[b][j] = carry;
        }
    }
}

// ParticleSystem ----------------------------------------------------------------------------------

int ParticleSystem::BuildSubEmitterData(ParticleSystemState& state)
{
    // Returns the number of entries, by which PrepareUpdate scales the pending queue. It also
    // writes into the children's state, so it must not run inside a job.
    if (!m_SubModule.enabled)
        return 0;
    int total = 0;
    for (int kind = SubModule::kSubEmitterBirth; kind <= SubModule::kSubEmitterDeath; ++kind)
    {
        ParticleSystem* children[2];
        const int count = m_SubModule.GetSubEmitters(kind, children);
        std::vector<SubEmitterData>& entries = state.subEmitters[kind];
        entries.assign(uint64_t(count), SubEmitterData());
        for (int c = 0; c < count; ++c)
        {
            ParticleSystem& child = *children[c];
            SubEmitterData& entry = entries[uint64_t(c)];
            entry.emission = child.m_EmissionModule;
            entry.lifetime = child.m_InitialModule.startLifetime.scalar;
            entry.startDelay = child.m_Settings.startDelay;
            entry.cycleEnd = child.m_Settings.looping ? kLargestFloat : child.m_Settings.lengthInSec;
            entry.system = &child;
            // A child only receives: it never emits by itself again.
            child.m_State.stopEmitting = true;
            // The closed form rebuilds particles from a system's own emission records, and what a
            // parent emits is not among them.
            child.m_State.proceduralInvalid = true;
            child.m_State.isSubEmitter = true;
        }
        total += count;
    }
    return total;
}

void ParticleSystem::GetParticleWorldState(const ParticleSystemSettings& settings, const ParticleSystemState& state,
                                           const ParticleStorage& storage, uint64_t i, Vector3f& position, Vector3f& velocity) const
{
    position = storage.position[i];
    velocity = storage.velocity[i] + storage.animatedVelocity[i];
    if (settings.moveWithTransform)
    {
        position = state.localToWorld.MultiplyPoint3(position);
        velocity = state.localToWorld.MultiplyVector3(velocity);
    }
}

// Counts one child's emission for particle i over the step ending at childTime. The record takes
// interval and carry from after the count, because StartParticles spaces the new particles with
// them.
void ParticleSystem::EmitSubEmitter(float& interval, float& carry, SubEmitterData& entry, const ParticleSystemSettings& settings,
                                    ParticleSystemState& state, const ParticleStorage& storage, int kind, int index, uint64_t i,
                                    float childTime, float step, float cycleEnd)
{
    Vector3f position, velocity;
    GetParticleWorldState(settings, state, storage, i, position, velocity);
    const EmitCounts counts = entry.emission.ComputeEmitCount(interval, carry, velocity, std::max(childTime - step, 0.0f), childTime, step,
                                                              cycleEnd);
    if (counts.total == 0)
        return;
    PendingSubEmission record;
    record.interval = interval;
    record.carry = carry;
    record.position = position;
    record.velocity = velocity;
    record.kind = kind;
    record.index = index;
    record.totalCount = int32_t(std::min<uint64_t>(counts.total, 0x7FFFFFFF));
    record.rateCount = int32_t(std::min<uint64_t>(counts.rate, 0x7FFFFFFF));
    record.step = step;
    record.childTime = childTime;
    record.age = 0.0f;
    // Outside a job the child can be written to directly. Staging keeps its main storage at the
    // same length until the child merges.
    if (!state.queueSubEmissions)
    {
        entry.system->EmitFromParent(record, true);
        return;
    }
    // A full queue drops the record, and the emission is not tried again. The test also keeps
    // push_back within the memory PrepareUpdate reserved, so the array does not grow inside a job.
    if (state.pendingSubEmissions.size() < state.pendingCapacity)
        state.pendingSubEmissions.push_back(record);
}

// Emits for one event of particle i into each child of that kind. The accumulator pair starts at
// zero every time, so no fraction passes to the next event, and the child's start delay is not
// applied.
void ParticleSystem::EmitEventSubEmitters(const ParticleStorage& storage, int kind, uint64_t i)
{
    if (!m_SubModule.enabled)
        return;
    std::vector<SubEmitterData>& entries = m_State.subEmitters[kind];
    for (uint64_t e = 0; e < entries.size(); ++e)
    {
        float interval = 0.0f, carry = 0.0f;
        EmitSubEmitter(interval, carry, entries[e], m_Settings, m_State, storage, kind, int(e), i, kEventWindow, kEventWindow, 1.0f);
    }
}

void ParticleSystem::FlushPendingSubEmissions(ParticleSystemState& state)
{
    ParticleSystem* children[3][2];
    int counts[3];
    for (int kind = SubModule::kSubEmitterBirth; kind <= SubModule::kSubEmitterDeath; ++kind)
        counts[kind] = m_SubModule.GetSubEmitters(kind, children[kind]);
    // A copy: emitting into a child that names this system as its own child appends here.
    const dynamic_array<PendingSubEmission> pending(state.pendingSubEmissions);
    state.pendingSubEmissions.clear();
    for (const PendingSubEmission& record : pending)
    {
        // A child that no longer resolves shortens its kind's list, so a queued index can lie past
        // the end; that record is skipped.
        if (record.kind < 0 || record.kind > SubModule::kSubEmitterDeath || record.index < 0 || record.index >= counts[record.kind])
            continue;
        children[record.kind][record.index]->EmitFromParent(record, false);
    }
}

// Places an emitter at the parent particle, looking along its velocity, and starts the record's
// particles from it.
void ParticleSystem::EmitFromParent(const PendingSubEmission& record, bool intoStaging)
{
    if (record.totalCount < 1)
        return;
    const float speed = Magnitude(record.velocity);
    const Vector3f direction = speed > 1e-5f ? record.velocity * (1.0f / speed) : Vector3f();
    // Turns the up hint away from the direction: looking along z gives up (0, 1, 0), looking along
    // y gives up (0, 0, 1).
    const float a = std::fabs(direction.z);
    const Vector3f up = Vector3f(0.0f, 1.0f, 0.0f) * a + Vector3f(0.0f, 0.0f, 1.0f) * (1.0f - a);
    Matrix3x3f rotation;
    Matrix4x4f emitter;
    if (LookRotationToMatrix(direction, up, rotation))
        emitter = Matrix4x4f(rotation);
    emitter[12] = record.position.x;
    emitter[13] = record.position.y;
    emitter[14] = record.position.z;
    Vector3f velocity = record.velocity;
    if (m_Settings.moveWithTransform)
    {
        Matrix4x4f worldToLocal;
        if (Transform* transform = IsAttached() ? GetGameObject().GetTransformComponent() : nullptr)
            InvertMatrix4x4General3D(transform->GetLocalToWorldMatrixNoScale(), worldToLocal);
        emitter = worldToLocal * emitter;
        velocity = worldToLocal.MultiplyVector3(velocity);
    }
    float catchUp = record.age;
    const float fixedStep = ParticleFixedStep();
    // A looping child's time can be several cycles on: 7 s in a 5 s cycle becomes 2 s.
    const float childTime = m_Settings.looping ? std::fmod(record.childTime, m_Settings.lengthInSec) : record.childTime;
    ParticleStorage& storage = intoStaging ? m_StagedParticles : m_Particles;
    const uint64_t first = AddParticles(storage, uint64_t(record.totalCount));
    StartParticles(emitter, storage, first, record.interval, record.carry, velocity, record.step, childTime, 0.0f, uint64_t(record.rateCount));
    // The storage was empty, so the child may be idle. It is set playing and listed for updates,
    // while stopEmitting keeps it from emitting by itself.
    if (first == 0 && IsAttached() && GetGameObject().IsActive())
    {
        m_State.playing = true;
        m_State.stopEmitting = true;
        AddToManager();
    }
    // A zero step would never reduce catchUp, and the loop below would not end.
    if (fixedStep > 1e-4f)
    {
        // The new particles catch up with the time since the emission.
        while (catchUp >= fixedStep)
        {
            // Steps from first on, so older particles are not moved twice. With a fixed step of
            // 0.02 and an age of 0.05 it runs twice and leaves out the last 0.01 s.
            StepParticles(storage, first, fixedStep);
            catchUp -= fixedStep;
        }
    }
}

// Estimates the records one child may get in this update by adding up the particles of each step,
// deaths ignored. With 10 particles, 2 new ones per step and 2 steps, the sum is 12 + 14 = 26 and
// the result 26 + 5 + 14 = 45.
uint64_t ParticleSystem::EstimatePendingCapacity(bool fixedStep, float dt)
{
    uint64_t n = m_Particles.GetCount();
    const float h = ComputeStepSize(fixedStep, dt);
    if (!(h > 0.0f) || h > dt)
        return 5 + n;
    const float length = m_Settings.lengthInSec;
    float t = m_State.cycleTime;
    float remaining = dt;
    uint64_t sum = 0;
    while (remaining >= h)
    {
        remaining -= h;
        const float windowEnd = t + (dt - remaining);
        const float end = m_Settings.looping ? std::fmod(windowEnd, length) : std::min(length, windowEnd);
        const float window = m_Settings.looping ? h : end - t;
        if (m_EmissionModule.enabled)
        {
            float interval = 0.0f, carry = 0.0f; // the state's accumulator stays as it was
            n += m_EmissionModule.ComputeEmitCount(interval, carry, m_State.emitterVelocity, t, end, window, length).total;
        }
        sum += n;
        t = end;
    }
    return sum + 5 + n;
}

// A negative or NaN sum becomes 0, as std::max keeps its first argument when the comparison fails.
float ParticleSystem::SubEmitterChainLifetime(float x) const
{
    return float(std::max(0.0, double(x) + LongestSubEmitterChainBelow(*this)));
}
