/*
 * Registers the lighting classes first, then the particle system and its renderer, once per
 * process: the flag is set before any work, so a repeated call returns at once.
 */
#include "Runtime/Particles/ParticlesClasses.h"
#include <utility>
#include "Runtime/Lighting/LightingClasses.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticlesModule.h"
#include "Runtime/Particles/Rendering/ParticleSystemRenderer.h"

void RegisterParticlesClasses()
{
    static bool s_Registered = false;
    if (std::exchange(s_Registered, true))
        return;
    RegisterLightingClasses();
    RegisterClassCallbacks_ParticleSystem();
    RegisterClassCallbacks_ParticleSystemRenderer();
}
