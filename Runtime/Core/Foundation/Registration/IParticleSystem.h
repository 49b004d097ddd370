#pragma once

// The particle module as the renderers and the scripting calls reach it (GetIParticleSystem,
// ModuleInterfaces.h). Null without the module.
class IParticleSystem
{
public:
    virtual ~IParticleSystem() = default;
    // Waits for the particle jobs of the frame and finishes their systems; anything on the main
    // thread that reads or writes particles between the frame's begin and end of the particle
    // update calls it first.
    virtual void SyncJobs() = 0;
};
