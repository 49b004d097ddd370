#pragma once
#include "Runtime/Serialization/Transfer/SerializeTraits.h"

// The base of every particle module: the enabled flag, stored first as "enabled" and aligned.
class ParticleSystemModule
{
public:
    explicit ParticleSystemModule(bool enabledByDefault) : enabled(enabledByDefault) {}
    virtual ~ParticleSystemModule() = default;

    bool GetEnabled() const { return enabled; }
    void SetEnabled(bool on) { enabled = on; }

    bool enabled;

protected:
    template<class Kind>
    void TransferBase(Kind& transfer)
    {
        transfer.Transfer(enabled, "enabled");
        transfer.Align();
    }
};
