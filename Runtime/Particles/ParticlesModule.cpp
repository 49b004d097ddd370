/*
 * Connects the particle manager to the engine through callbacks. Registration only adds three
 * functions to the static module lists; the one for initialization publishes the module object and
 * points the two player loop hooks and the after-load callback at the manager, and cleanup
 * withdraws them all. The frame update goes straight from the hooks to the manager, while the
 * interface object passes on only the job sync.
 */
#include "Runtime/Particles/ParticlesModule.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Registration/CallbackListRegistry.h"
#include "Runtime/Core/Foundation/Registration/IParticleSystem.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Core/Foundation/Registration/PlayerLoopHooks.h"
#include "Runtime/Core/Foundation/Registration/StaticModuleCallbacks.h"
#include "Runtime/Particles/ParticleSystemManager.h"

namespace
{
class ParticlesModule : public IParticleSystem
{
public:
    void SyncJobs() override { ParticleSystemManagerSyncJobs(); }
};

// Owned by this file: created on the first initialization and set back to null in cleanup, so a
// later initialization creates a new one.
ParticlesModule* gParticlesModule = nullptr;

// A scene that finished loading is stepped at once, so its systems start from their first frame.
void UpdateParticlesAfterSceneLoad()
{
    ParticleSystemManagerBeginUpdate();
    ParticleSystemManagerEndUpdate();
}

void ParticlesModulePerModule() {}
} // namespace

void InitializeParticlesModule()
{
    if (gParticlesModule == nullptr)
        gParticlesModule = ORLEN_NEW(ParticlesModule, kMemParticles)();
    SetIParticleSystem(gParticlesModule);
    SetPlayerLoopHook(kParticlesBeginUpdateHook, &ParticleSystemManagerBeginUpdate);
    SetPlayerLoopHook(kParticlesEndUpdateHook, &ParticleSystemManagerEndUpdate);
    GetCallbackListRegistry().afterSceneLoadIntegrated.Register(&UpdateParticlesAfterSceneLoad);
}

void CleanupParticlesModule()
{
    // The interface is cleared before the object is deleted, so that it is not left pointing at
    // freed memory.
    SetIParticleSystem(nullptr);
    SetPlayerLoopHook(kParticlesBeginUpdateHook, nullptr);
    SetPlayerLoopHook(kParticlesEndUpdateHook, nullptr);
    GetCallbackListRegistry().afterSceneLoadIntegrated.Unregister(&UpdateParticlesAfterSceneLoad);
    if (gParticlesModule != nullptr)
    {
        ORLEN_DELETE(gParticlesModule, kMemParticles);
        gParticlesModule = nullptr;
    }
}

void RegisterParticlesModule()
{
    StaticModuleCallbacks& callbacks = GetStaticModuleCallbacks();
    callbacks.initialize.Register(&InitializeParticlesModule);
    callbacks.perModule.Register(&ParticlesModulePerModule);
    callbacks.cleanup.Register(&CleanupParticlesModule);
}
