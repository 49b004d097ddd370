#pragma once

// The particle module of the engine's module list: the IParticleSystem interface and the player
// loop's two particle hooks.
void RegisterParticlesModule();
void InitializeParticlesModule();
void CleanupParticlesModule();
