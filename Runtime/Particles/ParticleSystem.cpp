/*
 * Runs playback, culling, render preparation and particle accounting for a particle system
 * component. Play, Stop, Clear and Simulate steer it through flags in one state record:
 * needsRestart makes the next Play reset the clocks, and stopEmitting lets Clear end playback.
 * Starting puts the system on the manager's list; culling, deactivation or clearing after a stop
 * takes it off. AddParticles limits growth by the system's own budget and by its share of the one
 * all systems draw on, which Clear and the destructor give back.
 */
#include "Runtime/Particles/ParticleSystem.h"
#include <algorithm>
#include "Runtime/Core/Foundation/Containers/LabelledString.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Registration/IParticleSystem.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/GameObjects/ComponentRules.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDefinition.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDispatchTable.h"
#include "Runtime/Particles/ParticleTime.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Particles/ParticleSystemManager.h"
#include "Runtime/Particles/Rendering/ParticleRenderData.h"
#include "Runtime/Particles/Rendering/ParticleSystemRenderer.h"
#include "Runtime/Particles/SharedParticleBudget.h"

namespace
{
constexpr uint64_t kReservationStep = 64;

// The particle jobs may be reading the mesh tables: they finish before the tables change.
void SyncParticleJobs()
{
    if (IParticleSystem* particles = GetIParticleSystem())
        particles->SyncJobs();
}

void HandleMeshModified(Component* receiver, int, MessageData*)
{
    SyncParticleJobs();
    static_cast<ParticleSystem*>(receiver)->GetShapeModule().BuildMeshTables();
}

void HandleMeshDeleted(Component* receiver, int, MessageData*)
{
    SyncParticleJobs();
    static_cast<ParticleSystem*>(receiver)->GetShapeModule().ClearMesh();
}
} // namespace

// A new or a destroyed system changes what the slots naming it resolve to.
ParticleSystem::ParticleSystem(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) { NoteSubEmittersChanged(); }

// The manager's list holds plain pointers, so the system leaves it before its memory goes;
// settling to 0 returns the whole share to the budget.
ParticleSystem::~ParticleSystem()
{
    NoteSubEmittersChanged();
    RemoveFromManager();
    GetSharedParticleBudget().Settle(m_ParticleShare, 0);
}

void ParticleSystem::InitializeClass()
{
    CreateParticleSystemManager();
    RegisterMessageHandlers();
}

void ParticleSystem::RegisterMessageHandlers()
{
    RegisterClassMessageHandler(kClassID, kOnDidModifyMeshDelete, &HandleMeshDeleted, kClassMesh);
    RegisterClassMessageHandler(kClassID, kOnDidModifyMesh, &HandleMeshModified, kMessageParameterNone);
}

void ParticleSystem::CleanupClass() { DestroyParticleSystemManager(); }

void ParticleSystem::CleanupBeforeDestroy()
{
    m_ShapeModule.Detach();
    Super::CleanupBeforeDestroy();
}

void ParticleSystem::AwakeAfterLoad(int awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    ReportStoredBudgetPastBound();
    m_InitialModule.Reseed(m_Settings);
    m_ShapeModule.Prepare(*this, m_Settings);
    if (!IsAttached() || awakeMode == kAwakeDefault || !GetGameObject().IsActive())
        return;
    if (Transform* transform = GetGameObject().GetTransformComponent())
    {
        m_State.localToWorld = transform->GetLocalToWorldMatrixNoScale();
        InvertMatrix4x4General3D(m_State.localToWorld, m_State.worldToLocal);
    }
    m_State.proceduralInvalid = false;
    if (IsPlaying() && awakeMode != 16 && m_Settings.playOnAwake)
        Play(true);
    if (m_Particles.GetCount() != 0 || m_State.playing)
        AddToManager();
}

void ParticleSystem::Deactivate(int deactivateMode)
{
    Super::Deactivate(deactivateMode);
    // Running jobs may be using the storages that Clear empties, so they finish first.
    // stopEmitting has to be set before Clear, which ends playback only when it finds that flag.
    SyncParticleJobs();
    m_State.needsRestart = true;
    m_State.stopEmitting = true;
    Clear(false);
    RemoveFromManager();
}

// Without needsRestart this resumes: clocks and particles stay as they were. A restart resets the
// clocks after the prewarm, so prewarmed particles exist while the cycle stands at 0.
void ParticleSystem::Play(bool withPrewarm)
{
    if (!IsAttached() || !GetGameObject().IsActive())
        return;
    ParticleSystemState& state = m_State;
    if (state.isSubEmitter)
    {
        // A sub-emitter only receives what its parents emit.
        if (!state.playing)
        {
            state.playing = true;
            state.needsRestart = true;
            AddToManager();
        }
        return;
    }
    state.stopEmitting = false;
    state.playing = true;
    state.firstUpdate = true;
    if (state.needsRestart)
    {
        // A prewarmed system skips the start delay. Simulate passes withPrewarm as false, which
        // keeps Play and Simulate from calling each other without end.
        if (!m_Settings.prewarm)
            state.delayLeft = m_Settings.startDelay;
        else if (withPrewarm)
            Prewarm();
        state.cycleTime = 0.0f;
        // Prewarm goes through Simulate, which leaves playing false and the system off the list;
        // the flag is restored here, the list entry below.
        state.playing = true;
        state.loopCount = 0;
        state.proceduralInvalid = false;
        state.accumulatedTime = 0.0f;
        state.emitInterval = 0.0f;
        state.emitCarry = 0.0f;
    }
    if (state.culled && IsProcedural())
        Cull();
    else
        AddToManager();
}

void ParticleSystem::Prewarm()
{
    if (m_Settings.looping)
        Simulate(true, 0.0f);
}

void ParticleSystem::Stop()
{
    // Only flags change here. The manager's EndUpdate clears playing and drops the system once it
    // finds no particles left.
    m_State.needsRestart = true;
    m_State.stopEmitting = true;
}

// Both storages are emptied before settling, because the share shrinks to what they hold. Unless
// stopEmitting is set, the system keeps playing and fills up again.
void ParticleSystem::Clear(bool updateBounds)
{
    m_Particles.Resize(0);
    m_StagedParticles.Resize(0);
    SettleParticleShare();
    m_State.emissionRecords.clear();
    if (m_State.stopEmitting)
    {
        m_State.playing = false;
        RemoveFromManager();
    }
    if (updateBounds)
    {
        CaptureRendererFacts();
        UpdateBounds(m_Particles);
        FinishUpdate();
    }
}

// A restart stops first, so that Clear drops playing and Play finds needsRestart and resets the
// clocks. ConsumeStartDelay takes time by reference, and PrewarmSetup works with what it leaves.
void ParticleSystem::Simulate(bool restart, float time)
{
    if (!restart)
    {
        m_State.playing = true;
        UpdateImmediate(true, false, 0, time);
    }
    else
    {
        m_InitialModule.Reseed(m_Settings);
        m_ShapeModule.Reseed(m_Settings);
        m_State.needsRestart = true;
        m_State.stopEmitting = true;
        Clear(true);
        Play(false);
        ConsumeStartDelay(m_State.delayLeft, time);
        float length = 0.0f;
        // With nothing to simulate, the system ends stopped and empty, and needsRestart stays set
        // for the next Play.
        if (!PrewarmSetup(time, length))
        {
            m_State.needsRestart = true;
            m_State.stopEmitting = true;
            Clear(true);
            return;
        }
        UpdateImmediate(true, IsProcedural(), 0, length);
    }
    // Clearing needsRestart makes this a pause: a later Play goes on from the simulated point.
    m_State.playing = false;
    m_State.needsRestart = false;
    RemoveFromManager();
}

void ParticleSystem::BecameInvisible()
{
    ParticleSystemRenderer* renderer = GetRenderer();
    if (renderer != nullptr && renderer->GetSceneHandle() != kInvalidSceneHandle && !m_State.culled && IsProcedural())
        Cull();
}

void ParticleSystem::Cull()
{
    if (!IsPlaying())
        return;
    m_State.culled = true;
    Clear(false);
    m_State.cullTime = ParticleCurrentTime();
    RemoveFromManager();
}

void ParticleSystem::BecameVisible()
{
    if (!m_State.culled)
        return;
    m_State.culled = false;
    if (m_State.stopEmitting || !m_State.playing || !IsPlaying())
        return;
    const double elapsed = ParticleCurrentTime() - m_State.cullTime;
    // A one-shot system whose cycle and start lifetime ran out while hidden is ended, not rebuilt.
    // With length 5 and lifetime 2, culled at cycle time 4 and seen 3.5 s later, 7.5 exceeds 7.
    if (!m_Settings.looping &&
        elapsed + double(m_State.cycleTime) > double(m_Settings.lengthInSec) + double(m_InitialModule.startLifetime.scalar))
    {
        m_State.needsRestart = true;
        m_State.stopEmitting = true;
        Clear(true);
        return;
    }
    // The age is whole loops, the current cycle and the hidden time: 3 loops of 5 s, cycle time 2
    // and 10 s hidden give 27 s. It is summed before Simulate resets the counters; Play then
    // resumes the paused system.
    Simulate(true, float(elapsed + (double(m_State.loopCount) * double(m_Settings.lengthInSec) + double(m_State.cycleTime))));
    Play(true);
}

bool ParticleSystem::IsProcedural() const
{
    const ParticleSystemRenderer* renderer = GetRenderer();
    return IsProceduralFor(renderer != nullptr && renderer->GetRenderMode() == kParticleRenderStretchedAlongVelocity);
}

bool ParticleSystem::IsProceduralFor(bool stretchedRenderer) const
{
    return !stretchedRenderer && m_State.supportsProcedural && !m_State.proceduralInvalid;
}

// The closed form skips the steps in between, so whatever depends on them rules it out:
// world-space particles and emission over distance follow the emitter's past path, and per-frame
// random forces differ from step to step. Curves of disabled modules are not looked at.
bool ParticleSystem::ComputeSupportsProcedural() const
{
    const int16_t lifetimeState = m_InitialModule.startLifetime.minMaxState;
    if (!m_Settings.moveWithTransform || (lifetimeState != kMinMaxCurveConstant && lifetimeState != kMinMaxCurveCurve))
        return false;
    if (m_EmissionModule.m_Type == EmissionModule::kEmissionOverDistance)
        return false;
    if (m_ExternalForcesModule.enabled || m_ClampVelocityModule.enabled || m_RotationBySpeedModule.enabled || m_CollisionModule.enabled ||
        m_SubModule.enabled)
        return false;
    if (m_RotationModule.enabled && !m_RotationModule.curve.CanBuildSegmented())
        return false;
    if (m_VelocityModule.enabled &&
        !(m_VelocityModule.x.CanBuildSegmented() && m_VelocityModule.y.CanBuildSegmented() && m_VelocityModule.z.CanBuildSegmented()))
        return false;
    if (m_ForceModule.enabled &&
        (!(m_ForceModule.x.CanBuildSegmented() && m_ForceModule.y.CanBuildSegmented() && m_ForceModule.z.CanBuildSegmented()) ||
         m_ForceModule.randomizePerFrame))
        return false;
    return true;
}

void ParticleSystem::PrepareRenderData(const ParticleStorage& storage, ParticleRenderData& data, uint64_t first, uint64_t end)
{
    std::copy(storage.color.begin() + first, storage.color.begin() + end, data.colors + first);
    std::copy(storage.size.begin() + first, storage.size.begin() + end, data.sizes + first);
    if (m_ColorModule.enabled)
        m_ColorModule.Apply(storage, data.colors, first, end);
    if (m_ColorBySpeedModule.enabled)
        m_ColorBySpeedModule.Apply(storage, data.colors, first, end);
    if (m_SizeModule.enabled)
        m_SizeModule.Apply(storage, data.sizes, first, end);
    if (m_SizeBySpeedModule.enabled)
        m_SizeBySpeedModule.Apply(storage, data.sizes, first, end);
    if (m_UVModule.enabled)
    {
        // The array is allocated uninitialised on first need. Slots before this range have had no
        // values written, so they are zeroed: a range starting at 64 clears 0 to 63.
        if (data.sheetPositions == nullptr)
        {
            data.sheetPositions = static_cast<float*>(ORLEN_MALLOC(kMemTempAlloc, data.capacity * sizeof(float)));
            std::fill(data.sheetPositions, data.sheetPositions + first, 0.0f);
        }
        m_UVModule.Update(storage, data.sheetPositions, first, end);
    }
    else if (data.sheetPositions != nullptr)
    {
        std::fill(data.sheetPositions + first, data.sheetPositions + end, 0.0f);
    }
}

void ParticleSystem::GetTileCounts(int32_t& tilesX, int32_t& tilesY) const
{
    tilesX = tilesY = 1;
    if (m_UVModule.enabled)
        m_UVModule.GetNumTiles(tilesX, tilesY);
}

// Both storages need the channel, because staged particles are later merged into the main one.
void ParticleSystem::EnableAngularVelocity()
{
    m_Particles.EnableAngularVelocity();
    m_StagedParticles.EnableAngularVelocity();
}

void ParticleSystem::EnableRotationAxes()
{
    m_Particles.EnableRotationAxes();
    m_StagedParticles.EnableRotationAxes();
}

// With a budget of 1000, 990 held, n = 50 and enough share, the length becomes 1000, 1024 slots
// are reserved and 990 is returned: only 10 are new, so callers must not assume n. A storage above
// its budget is cut down to it.
uint64_t ParticleSystem::AddParticles(ParticleStorage& storage, uint64_t n)
{
    const uint64_t count = storage.GetCount();
    const uint64_t budget = m_InitialModule.GetParticleBudget();
    // 64-bit throughout: count + n cannot wrap for any count a storage can hold.
    uint64_t length = std::min(budget, count + std::min(n, budget));
    if (length > count)
        length = LengthWithinShare(storage, length);
    storage.Reserve((length + kReservationStep - 1) / kReservationStep * kReservationStep);
    storage.Resize(length);
    return std::min(length, count);
}

uint64_t ParticleSystem::LengthWithinShare(const ParticleStorage& storage, uint64_t wanted)
{
    const uint64_t count = storage.GetCount();
    if (wanted <= count)
        return wanted;
    // The share covers both storages, so the other one's particles come off first. With a share of
    // 160 and 20 staged, a main storage growing from 100 to 150 gets 140. The result never drops
    // below count for a growing request.
    const uint64_t other = (&storage == &m_StagedParticles ? m_Particles : m_StagedParticles).GetCount();
    SharedParticleBudget& budget = GetSharedParticleBudget();
    // Shares are fixed while the jobs emit on worker threads; growing one then would change the
    // common budget from several threads at once.
    if (!budget.AreSharesFixed())
        m_ParticleShare = budget.Grow(m_ParticleShare, other + wanted);
    const uint64_t room = m_ParticleShare > other ? m_ParticleShare - other : 0;
    if (wanted <= room)
        return wanted;
    m_State.emissionCutByBudget = true;
    return std::max(count, room);
}

void ParticleSystem::ClaimParticleShare(uint64_t more)
{
    SettleParticleShare();
    const uint64_t bound = m_InitialModule.GetParticleBudget(), count = m_Particles.GetCount();
    // A count past the bound gives 0 rather than a wrapped unsigned difference. With bound 1000,
    // 900 particles and more = 300, only 100 are requested.
    const uint64_t room = bound > count ? bound - count : 0;
    m_ParticleShare = GetSharedParticleBudget().Grow(m_ParticleShare, GetHeldParticleCount() + std::min(more, room));
}

void ParticleSystem::SettleParticleShare() { m_ParticleShare = GetSharedParticleBudget().Settle(m_ParticleShare, GetHeldParticleCount()); }

void ParticleSystem::KillParticle(ParticleStorage& storage, uint64_t i, uint64_t& count)
{
    // The death event reads particle i, so it must precede the copy that overwrites the slot.
    // Afterwards i holds the former last particle, which a forward loop has to visit too; count
    // must be above 0.
    EmitEventSubEmitters(storage, SubModule::kSubEmitterDeath, i);
    storage.Copy(i, count - 1);
    --count;
}

ParticleSystemRenderer* ParticleSystem::GetRenderer() const
{
    if (!IsAttached())
        return nullptr;
    return static_cast<ParticleSystemRenderer*>(GetGameObject().FindComponentByExactClass(kClassParticleSystemRenderer));
}

void ParticleSystem::EnsureRenderer()
{
    if (!IsAttached() || GetRenderer() != nullptr)
        return;
    LabelledString error;
    Component* added = AddComponentWithRequirements(GetGameObject(), kClassParticleSystemRenderer, nullptr, &error);
    if (!error.empty())
    {
        LogString(error.c_str());
        return;
    }
    if (auto* renderer = static_cast<ParticleSystemRenderer*>(added))
        renderer->SetMaterial(PPtr<Orlen::Material>(), 0);
}

Matrix4x4f ParticleSystem::EmitterMatrix() const { return m_Settings.moveWithTransform ? Matrix4x4f() : m_State.localToWorld; }

void RegisterClassCallbacks_ParticleSystem()
{
    RegisterClassCallbacks(ParticleSystem::kClassID, &RegisterObjectClass<ParticleSystem>, &ParticleSystem::InitializeClass, nullptr,
                           &ParticleSystem::CleanupClass);
}
