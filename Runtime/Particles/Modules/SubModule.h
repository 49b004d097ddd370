#pragma once
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Core/ObjectModel/Serialization/TransferPPtr.h"
#include "Runtime/Particles/Modules/ParticleSystemModule.h"

class ParticleSystem;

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

    PPtr<ParticleSystem> subEmitterBirth;
    PPtr<ParticleSystem> subEmitterBirth1;
    PPtr<ParticleSystem> subEmitterCollision;
    PPtr<ParticleSystem> subEmitterCollision1;
    PPtr<ParticleSystem> subEmitterDeath;
    PPtr<ParticleSystem> subEmitterDeath1;
};
