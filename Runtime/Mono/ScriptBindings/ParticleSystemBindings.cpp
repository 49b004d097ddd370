/*
 * Starts and stops particle systems for scripts; both calls reach the system through one helper
 * that resolves it and then syncs the particle jobs.
 */
#include "Runtime/Mono/ScriptBindings/ParticleSystemBindings.h"
#include "Runtime/Core/Foundation/Registration/IParticleSystem.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"

namespace
{
ParticleSystem& SyncedSystem(ScriptingObjectArg<ParticleSystem> self)
{
    ParticleSystem* system = self.GetNativeOrThrow();
    // Without a particle module there is nothing to sync, and the system is used at once.
    if (IParticleSystem* particles = GetIParticleSystem())
        particles->SyncJobs();
    return *system;
}
} // namespace

void ParticleSystem_CUSTOM_Internal_Play(ScriptingObjectArg<ParticleSystem> self)
{
    SyncedSystem(self).Play(true);
}

void ParticleSystem_CUSTOM_Internal_Stop(ScriptingObjectArg<ParticleSystem> self)
{
    SyncedSystem(self).Stop();
}
