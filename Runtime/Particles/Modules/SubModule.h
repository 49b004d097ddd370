#pragma once
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Core/ObjectModel/Serialization/TransferPPtr.h"
#include "Runtime/Particles/Modules/ParticleSystemModule.h"
#include "Runtime/Particles/SubEmitterChains.h"

class ParticleStorage;
class ParticleSystem;
struct ParticleSystemSettings;
struct ParticleSystemState;

// One sub-emitter slot: a reference to the child system. Setting it moves the chains through it.
class SubEmitterSlot
{
public:
    SubEmitterSlot() = default;
    SubEmitterSlot& operator=(const PPtr<ParticleSystem>& child)
    {
        m_Child = child;
        NoteSubEmittersChanged();
        return *this;
    }
    ParticleSystem* Resolve() const { return m_Child.Resolve(); }
    int GetInstanceID() const { return m_Child.GetInstanceID(); }
    // For the system's transfer, which notes the change.
    PPtr<ParticleSystem>& Stored() { return m_Child; }

private:
    PPtr<ParticleSystem> m_Child;
};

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
        transfer.Transfer(subEmitterBirth.Stored(), "subEmitterBirth");
        transfer.Transfer(subEmitterBirth1.Stored(), "subEmitterBirth1");
        transfer.Transfer(subEmitterCollision.Stored(), "subEmitterCollision");
        transfer.Transfer(subEmitterCollision1.Stored(), "subEmitterCollision1");
        transfer.Transfer(subEmitterDeath.Stored(), "subEmitterDeath");
        transfer.Transfer(subEmitterDeath1.Stored(), "subEmitterDeath1");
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

    SubEmitterSlot subEmitterBirth;
    SubEmitterSlot subEmitterBirth1;
    SubEmitterSlot subEmitterCollision;
    SubEmitterSlot subEmitterCollision1;
    SubEmitterSlot subEmitterDeath;
    SubEmitterSlot subEmitterDeath1;
};
