#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectMessageName.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"
#include "Runtime/Particles/ParticleSystem.h"

void ParticleSystem::ReportStoredBudgetPastBound()
{
    const int32_t stored = m_State.storedBudgetPastBound;
    if (stored == 0)
        return;
    m_State.storedBudgetPastBound = 0;
    WarningStringObject(Format("ParticleSystem %s stores maxNumParticles %d, more than a system may hold; it holds at most %d.",
                               ObjectNameForMessage(*this).c_str(), stored, InitialModule::kMaxParticleBudget),
                        GetInstanceID());
}

// Every transfer kind checks the settings and each module after transferring it; the reads then
// recompute whether the closed form is allowed and hold it back until the next awake or restart.
template<class Kind>
void ParticleSystem::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Settings.lengthInSec, "lengthInSec");
    transfer.Transfer(m_Settings.startDelay, "startDelay");
    transfer.Transfer(m_Settings.speed, "speed");
    transfer.Transfer(m_Settings.randomSeed, "randomSeed");
    transfer.Transfer(m_Settings.looping, "looping");
    transfer.Transfer(m_Settings.prewarm, "prewarm");
    transfer.Transfer(m_Settings.playOnAwake, "playOnAwake");
    transfer.Transfer(m_Settings.moveWithTransform, "moveWithTransform");
    m_Settings.CheckConsistency();

    transfer.Transfer(m_InitialModule, "InitialModule");
    // The check holds the budget to the bound; the object keeps the held value, so only this read
    // has the stored one to report.
    if constexpr (Kind::IsReading())
        if (m_InitialModule.maxNumParticles > InitialModule::kMaxParticleBudget)
            m_State.storedBudgetPastBound = m_InitialModule.maxNumParticles;
    m_InitialModule.CheckConsistency();
    transfer.Transfer(m_ShapeModule, "ShapeModule");
    m_ShapeModule.CheckConsistency();
    transfer.Transfer(m_EmissionModule, "EmissionModule");
    m_EmissionModule.CheckConsistency();
    transfer.Transfer(m_SizeModule, "SizeModule");
    transfer.Transfer(m_RotationModule, "RotationModule");
    transfer.Transfer(m_ColorModule, "ColorModule");
    transfer.Transfer(m_UVModule, "UVModule");
    m_UVModule.CheckConsistency();
    transfer.Transfer(m_VelocityModule, "VelocityModule");
    transfer.Transfer(m_ForceModule, "ForceModule");
    transfer.Transfer(m_ExternalForcesModule, "ExternalForcesModule");
    transfer.Transfer(m_ClampVelocityModule, "ClampVelocityModule");
    m_ClampVelocityModule.CheckConsistency();
    transfer.Transfer(m_SizeBySpeedModule, "SizeBySpeedModule");
    m_SizeBySpeedModule.CheckConsistency();
    transfer.Transfer(m_RotationBySpeedModule, "RotationBySpeedModule");
    m_RotationBySpeedModule.CheckConsistency();
    transfer.Transfer(m_ColorBySpeedModule, "ColorBySpeedModule");
    m_ColorBySpeedModule.CheckConsistency();
    transfer.Transfer(m_CollisionModule, "CollisionModule");
    m_CollisionModule.CheckConsistency();
    transfer.Transfer(m_SubModule, "SubModule");
    // Slots and start lifetime may have moved (a read, or a remap of the references).
    NoteSubEmittersChanged();

    if constexpr (Kind::IsReading())
    {
        m_State.supportsProcedural = ComputeSupportsProcedural();
        m_State.proceduralInvalid = true;
    }
}
ORLEN_IMPLEMENT_TRANSFER_SLOTS(ParticleSystem)
