#pragma once
#include <algorithm>
#include <cstdint>
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Particles/Modules/MinMaxTransfer.h"
#include "Runtime/Particles/Modules/ParticleRandom.h"
#include "Runtime/Particles/Modules/ParticleSystemModule.h"

struct ParticleSystemSettings;
struct ParticleSystemState;
struct EmissionRecord;
class ParticleStorage;

// The process-wide counter behind a random seed of 0: 4920 first, then one more each call.
uint32_t NextAutoRandomSeed();

// The start values of every new particle, gravity and the particle budget. Always enabled.
class InitialModule : public ParticleSystemModule
{
public:
    InitialModule();

    static const char* GetTypeString() { return "InitialModule"; }
    template<class Kind>
    void Transfer(Kind& transfer)
    {
        enabled = true;
        TransferBase(transfer);
        transfer.Transfer(startLifetime, "startLifetime");
        transfer.Transfer(startSpeed, "startSpeed");
        transfer.Transfer(startColor, "startColor");
        transfer.Transfer(startSize, "startSize");
        transfer.Transfer(startRotation, "startRotation");
        transfer.Transfer(gravityModifier, "gravityModifier");
        transfer.Transfer(inheritVelocity, "inheritVelocity");
        transfer.Transfer(maxNumParticles, "maxNumParticles");
    }

    // After the fields were read or changed: lifetime scalar in [0.05, 100000], size scalar not
    // negative, both curves' polynomial forms rebuilt, the budget not negative.
    void CheckConsistency();
    // The system's seed, or the next automatic one for 0.
    void Reseed(const ParticleSystemSettings& settings);
    // Scene gravity × gravityModifier, in simulation space.
    Vector3f GetGravity(const ParticleSystemSettings& settings, const ParticleSystemState& state) const;
    // Per step on [first, end): gravity into the velocities, the step's animated velocities and
    // angular velocities cleared for the modules to add to.
    void Update(const ParticleSystemSettings& settings, const ParticleSystemState& state, ParticleStorage& particles, uint64_t first,
                uint64_t end, float dt) const;
    // The start values of the particles from first to the end of the storage.
    void Start(const ParticleSystemSettings& settings, ParticleStorage& particles, const Matrix4x4f& emitterMatrix, uint64_t first,
               float cycleTime);
    // Re-creates the particles of one past emission step, already aged; those whose life has run
    // out are skipped.
    void StartFromRecord(const ParticleSystemSettings& settings, const ParticleSystemState& state, ParticleStorage& particles,
                         const EmissionRecord& record);

    XorshiftRandom& GetRandom() { return m_Random; }

    MinMaxCurve startLifetime;
    MinMaxCurve startSpeed;
    MinMaxGradient startColor;
    MinMaxCurve startSize;
    MinMaxCurve startRotation;
    float gravityModifier = 0.0f;
    float inheritVelocity = 0.0f;
    int32_t maxNumParticles = 1000;
    // The most particles a system holds, whatever is stored. Each costs about 1.3 KB while drawn:
    // up to 84 B in the storage, 220 B of quad vertices and indices a frame that the GLES device
    // keeps for four frames, and the driver's own copies; at this bound one system stays near
    // 130 MB and the software rasteriser still advances its frames.
    static constexpr int32_t kMaxParticleBudget = 100000;
    uint64_t GetParticleBudget() const { return uint64_t(std::clamp(maxNumParticles, 0, kMaxParticleBudget)); }

private:
    struct StartValues
    {
        ColorRGBA32 color;
        float size;
        float lifetime;
        float rotation;
    };
    StartValues DrawStartValues(float t);

    XorshiftRandom m_Random;
};
