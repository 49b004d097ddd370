/*
 * Serializes a behaviour's enabled flag after the base class data and instantiates the routine for
 * each transfer kind listed below.
 */
#include "Runtime/Core/ObjectModel/GameObjects/Behaviour.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"

namespace
{
// The stored meta flags of "m_Enabled".
constexpr uint32_t kEnabledMetaFlags = 0x101;
}

template<class Kind>
void Behaviour::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Enabled, "m_Enabled", kEnabledMetaFlags);
    // Aligns after the flag, so that what a derived class transfers next does not start right
    // behind it.
    transfer.Align();
}

template void Behaviour::Transfer<LinearWrite>(LinearWrite&);
template void Behaviour::Transfer<LinearRead>(LinearRead&);
template void Behaviour::Transfer<LinearReadSwapped>(LinearReadSwapped&);
template void Behaviour::Transfer<IdRemap>(IdRemap&);
template void Behaviour::Transfer<TreeBuild>(TreeBuild&);
template void Behaviour::Transfer<MatchingRead>(MatchingRead&);

ORLEN_IMPLEMENT_TRANSFER_SLOTS(Behaviour)
