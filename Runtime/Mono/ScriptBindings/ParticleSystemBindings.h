#pragma once
#include "Runtime/Mono/Core/Bindings/ScriptingObjectArg.h"
#include "Runtime/Particles/ParticleSystem.h"

// The internal calls of the managed ParticleSystem: they wait for the frame's particle jobs before
// they touch the system. A null or destroyed system raises NullReferenceException first. Main thread.
void ParticleSystem_CUSTOM_Internal_Play(ScriptingObjectArg<ParticleSystem> self);
void ParticleSystem_CUSTOM_Internal_Stop(ScriptingObjectArg<ParticleSystem> self);
