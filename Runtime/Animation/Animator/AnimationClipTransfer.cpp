// The clip's stored form (version 1): its length and looping, its curves (binding, then one key
// list per component) and its events.
#include "Runtime/Animation/Animator/AnimationClip.h"
#include "Runtime/Animation/Animator/AnimationStoredRecords.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"

namespace
{
constexpr int kClipStoredVersion = 1;
}

template<class Kind>
void AnimationClip::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kClipStoredVersion);
    GenericClipDescription& description = m_Description;
    transfer.Transfer(description.length, "m_Length");
    transfer.Transfer(description.loop, "m_Loop");
    transfer.Align();
    TransferListField(transfer, description.curves, "m_Curves", 0);
    TransferListField(transfer, description.events, "m_Events", 0);
    // A read replaces the description: the constant is built again on awakening.
    if constexpr (Kind::IsReading())
        m_BuildTried = false;
}

ORLEN_IMPLEMENT_TRANSFER_SLOTS(AnimationClip)
