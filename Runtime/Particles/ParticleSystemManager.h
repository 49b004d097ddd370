#pragma once
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Jobs/JobQueue.h"

class ParticleSystem;

// The systems updated this frame and the two job groups of their update: systems with an enabled
// collision module in one (waited for before the begin hook returns), the others in the second
// (waited for by SyncJobs). Main-thread data.
class ParticleSystemManager
{
public:
    ParticleSystemManager();

    // The player loop's begin hook: prepares the listed systems and schedules one job each.
    void BeginUpdate();
    // The end hook: waits, finishes, then drops the stopped systems whose particles are gone.
    void EndUpdate();
    // Waits for the jobs in flight and finishes their systems, once per frame.
    void SyncJobs();

    void Add(ParticleSystem& system);
    // The last system takes the freed slot.
    void Remove(ParticleSystem& system);
    dynamic_array<ParticleSystem*>& GetSystems() { return m_Systems; }
    bool HasJobsInFlight() const { return m_JobsInFlight; }

private:
    dynamic_array<ParticleSystem*> m_Systems{kMemDynamicArray};
    JobGroupHandle m_CollisionJobGroup;
    JobGroupHandle m_JobGroup;
    bool m_JobsInFlight = false;
};

// Null outside the particle class's initialisation and clean-up.
ParticleSystemManager* GetParticleSystemManagerPtr();
void CreateParticleSystemManager();
void DestroyParticleSystemManager();
// The hooks the particle module puts into the player loop.
void ParticleSystemManagerBeginUpdate();
void ParticleSystemManagerEndUpdate();
void ParticleSystemManagerSyncJobs();
