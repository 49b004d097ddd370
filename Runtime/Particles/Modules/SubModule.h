#pragma once
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Core/ObjectModel/Serialization/TransferPPtr.h"
#include "Runtime/Particles/Modules/ParticleSystemModule.h"

class ParticleStorage;
class ParticleSystem;
struct ParticleSystemSettings;
struct ParticleSystemState;

// The child systems that emit where this system's particles are born, collide and die; two of
// each kind.
class SubModule : public ParticleSystemModule
{
public:
    enum Kind
    {
        kSubEmitterBirth = 0,
        kSubEmitterCollision = 1,
        kSubEmitterDeath = 2,
    };

    SubModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "SubModule"; }
    template<class TransferKind>
    void Transfer(TransferKind& transfer)
    {
        TransferBase(transfer);
        transfer.Transfer(subEmitterBirth, "subEmitterBirth");
        transfer.Transfer(subEmitterBirth1, "subEmitterBirth1");
        transfer.Transfer(subEmitterCollision, "subEmitterCollision");
        transfer.Transfer(subEmitterCollision1, "subEmitterCollision1");
        transfer.Transfer(subEmitterDeath, "subEmitterDeath");
        transfer.Transfer(subEmitterDeath1, "subEmitterDeath1");
    }

    // The resolved children of a kind's two slots, slot 0 first, into out; their number.
    int GetBirthSubEmitters(ParticleSystem* out[2]) const;
    int GetCollisionSubEmitters(ParticleSystem* out[2]) const;
    int GetDeathSubEmitters(ParticleSystem* out[2]) const;
    int GetSubEmitters(int kind, ParticleSystem* out[2]) const;
    // Births, then collisions, then deaths.
    int GetAllSubEmitters(ParticleSystem* out[6]) const;
    // The resolved children of a kind; 0 for any other kind.
    int CountSubEmitters(int kind) const;
    // The birth children emit at the particles [first, end) of the parent's storage after a step.
    void EmitOnBirth(ParticleSystem& parent, const ParticleSystemSettings& settings, ParticleSystemState& state, ParticleStorage& storage,
                     uint64_t first, uint64_t end, float step) const;

    PPtr<ParticleSystem> subEmitterBirth;
    PPtr<ParticleSystem> subEmitterBirth1;
    PPtr<ParticleSystem> subEmitterCollision;
    PPtr<ParticleSystem> subEmitterCollision1;
    PPtr<ParticleSystem> subEmitterDeath;
    PPtr<ParticleSystem> subEmitterDeath1;
};
