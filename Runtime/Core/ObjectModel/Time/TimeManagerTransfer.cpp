#include "Runtime/Core/ObjectModel/Time/TimeManager.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"

// The manager holds no object references: a remap pass visits only the base.
template<class Kind>
void TimeManager::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_FixedTime.deltaTime, "Fixed Timestep");
    transfer.Transfer(m_MaximumAllowedTimestep, "Maximum Allowed Timestep");
    transfer.Transfer(m_TimeScale, "m_TimeScale");
}

ORLEN_IMPLEMENT_TRANSFER_SLOTS(TimeManager)
