/*
 * Drives the frame update of the listed particle systems through one global manager. BeginUpdate
 * prepares each active system on the main thread, fixes the budget shares and schedules one job
 * per system, with colliding systems in a group of their own. SyncJobs waits for the remaining
 * jobs and runs the main-thread finishing, either from EndUpdate or earlier when other code needs
 * the particle data. EndUpdate then sends collision messages and drops the systems that have run
 * out.
 */
#include "Runtime/Particles/ParticleSystemManager.h"
#include <algorithm>
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Particles/ParticleTime.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/SharedParticleBudget.h"

namespace
{
ParticleSystemManager* gParticleSystemManager = nullptr;

// In seconds: a frame shorter than 0.1 ms prepares no systems and starts no jobs.
constexpr float kSmallestFrameDelta = 1e-4f;
// Up to this many systems the job lists live on the stack.
constexpr int kStackJobCount = 124;

// The job lists of one frame: on the stack for a usual scene, from the temporary allocator above.
class JobListBuffer
{
public:
    explicit JobListBuffer(uint64_t count)
    {
        if (count > kStackJobCount)
        {
            m_Heap.resize_uninitialized(count);
            m_Entries = m_Heap.data();
        }
    }
    JobListEntry* data() { return m_Entries; }

private:
    JobListEntry m_Stack[kStackJobCount];
    dynamic_array<JobListEntry> m_Heap{kMemTempAlloc};
    // Points into the object itself unless the constructor switches to the heap, so a copied
    // buffer would still refer to the original's stack array.
    JobListEntry* m_Entries = m_Stack;
};

// Largest systems first, so they start before the small ones.
void SortByParticleCount(JobListEntry* entries, int count)
{
    // Reads live particle counts, which the jobs change, so both lists are sorted before either is
    // scheduled.
    std::sort(entries, entries + count, [](const JobListEntry& a, const JobListEntry& b) {
        return static_cast<ParticleSystem*>(a.userData)->GetParticleCount() > static_cast<ParticleSystem*>(b.userData)->GetParticleCount();
    });
}
} // namespace

ParticleSystemManager::ParticleSystemManager() { m_Systems.reserve(32); }

void ParticleSystemManager::Add(ParticleSystem& system)
{
    if (system.IsInManager())
        return;
    if (m_Systems.size() == m_Systems.capacity())
        m_Systems.reserve(m_Systems.capacity() == 0 ? 1 : m_Systems.capacity() * 2);
    system.SetManagerIndex(int32_t(m_Systems.size()));
    m_Systems.push_back(&system);
}

// Constant time, at the cost of list order: the last system fills the gap. Removing B from A, B,
// C, D leaves A, D, C, with D's index now 1. The index is set to -1 last because the removed
// system may itself be the last one.
void ParticleSystemManager::Remove(ParticleSystem& system)
{
    const int32_t index = system.GetManagerIndex();
    if (index < 0)
        return;
    ParticleSystem* last = m_Systems.back();
    m_Systems[uint64_t(index)] = last;
    last->SetManagerIndex(index);
    m_Systems.pop_back();
    system.SetManagerIndex(-1);
}

void ParticleSystemManager::BeginUpdate()
{
    const float dt = ParticleFrameDeltaTime();
    if (dt < kSmallestFrameDelta)
        return;
    GetSharedParticleBudget().BeginFrame();
    for (uint64_t i = 0; i < m_Systems.size();)
    {
        ParticleSystem& system = *m_Systems[i];
        if (system.IsActiveInHierarchy())
        {
            system.GetState().queueSubEmissions = true;
            system.PrepareUpdate(false, dt);
            ++i;
        }
        else
        {
            system.RemoveFromManager(); // the system moved into slot i is prepared next
        }
    }
    m_JobsInFlight = true;
    // The shares the preparations set aside are what the jobs emit within.
    GetSharedParticleBudget().SetSharesFixed(true);
    AssignRaycastBudgets(m_Systems.data(), m_Systems.size());

    const uint64_t count = m_Systems.size();
    JobListBuffer collisionJobs(count), otherJobs(count);
    int collisionCount = 0, otherCount = 0;
    for (ParticleSystem* system : m_Systems)
    {
        // The job receives only the system pointer, so the time step travels in the system.
        system->SetJobTimeStep(dt);
        const JobListEntry entry{&ParticleSystem::UpdateJob, system};
        if (system->GetCollisionModule().enabled)
            collisionJobs.data()[collisionCount++] = entry;
        else
            otherJobs.data()[otherCount++] = entry;
    }
    SortByParticleCount(collisionJobs.data(), collisionCount);
    SortByParticleCount(otherJobs.data(), otherCount);
    ScheduleJobList(m_CollisionJobGroup, collisionJobs.data(), collisionCount, kJobReleaseImmediately);
    ScheduleJobList(m_JobGroup, otherJobs.data(), otherCount, kJobScheduleThroughQueue);
    // Collision jobs are finished when this function returns; the other group may run on until
    // SyncJobs waits for it.
    WaitForJobGroup(m_CollisionJobGroup);
}

void ParticleSystemManager::SyncJobs()
{
    if (!m_JobsInFlight)
        return;
    if (!m_JobGroup.IsEmpty())
        WaitForJobGroup(m_JobGroup);
    // The finishing runs the sub-emissions the jobs queued: their children's shares may grow again.
    GetSharedParticleBudget().SetSharesFixed(false);
    if (ParticleFrameDeltaTime() < kSmallestFrameDelta)
        return;
    // The size is read again on each pass, so a system appended to the list during the finishing
    // gets its turn as well.
    for (uint64_t i = 0; i < m_Systems.size(); ++i)
        m_Systems[i]->FinishUpdate();
    m_JobsInFlight = false;
}

void ParticleSystemManager::EndUpdate()
{
    SyncJobs();
    // By instance ID: the messages run scripts, which may stop, destroy or add systems.
    dynamic_array<int> messaging(kMemTempAlloc);
    for (ParticleSystem* system : m_Systems)
        if (system->IsActiveInHierarchy() && system->GetCollisionModule().enabled && system->GetCollisionModule().collisionMessages)
            messaging.push_back(system->GetInstanceID());
    for (int instanceID : messaging)
    {
        Object* object = FindInstanceIDInMap(instanceID);
        // An earlier message may have destroyed this system, in which case the lookup gives null
        // and it is skipped.
        if (object != nullptr && object->IsDerivedFrom(kClassParticleSystem))
            SendCollisionMessages(*static_cast<ParticleSystem*>(object));
    }
    for (uint64_t i = 0; i < m_Systems.size();)
    {
        ParticleSystem& system = *m_Systems[i];
        const ParticleSystemState& state = system.GetState();
        // Completes a Stop: a system that is merely empty but still emitting stays listed.
        if (system.GetParticleCount() == 0 && state.playing && state.stopEmitting)
        {
            system.GetState().playing = false;
            system.RemoveFromManager(); // the system that takes the slot is examined next
            continue;
        }
        ++i;
    }
}

ParticleSystemManager* GetParticleSystemManagerPtr() { return gParticleSystemManager; }

void CreateParticleSystemManager()
{
    if (gParticleSystemManager == nullptr)
        gParticleSystemManager = ORLEN_NEW(ParticleSystemManager, kMemParticles)();
}

void DestroyParticleSystemManager()
{
    if (gParticleSystemManager == nullptr)
        return;
    // Jobs hold pointers to the systems and have to end first. The indices are then reset, so that
    // systems outliving the manager do not count themselves as listed.
    gParticleSystemManager->SyncJobs();
    for (ParticleSystem* system : gParticleSystemManager->GetSystems())
        system->SetManagerIndex(-1);
    ORLEN_DELETE(gParticleSystemManager, kMemParticles);
    gParticleSystemManager = nullptr;
}

void ParticleSystemManagerBeginUpdate()
{
    if (gParticleSystemManager != nullptr)
        gParticleSystemManager->BeginUpdate();
}

void ParticleSystemManagerEndUpdate()
{
    if (gParticleSystemManager != nullptr)
        gParticleSystemManager->EndUpdate();
}

void ParticleSystemManagerSyncJobs()
{
    if (gParticleSystemManager != nullptr)
        gParticleSystemManager->SyncJobs();
}
