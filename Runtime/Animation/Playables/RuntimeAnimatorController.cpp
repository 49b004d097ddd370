/*
 * Gives the abstract controller asset its serialization, which is just that of its base class, and
 * registers the class.
 */
#include "Runtime/Animation/Playables/RuntimeAnimatorController.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"

// The body is visible only in this file, so each transfer kind needs an explicit instantiation
// below; a new kind without one would fail to link where it is used.
template<class Kind>
void RuntimeAnimatorController::Transfer(Kind& transfer)
{
    // A field added here would come before those of each concrete controller and shift their
    // stored layout.
    Super::Transfer(transfer);
}

// The concrete controllers store their own fields after these.
template void RuntimeAnimatorController::Transfer<LinearWrite>(LinearWrite&);
template void RuntimeAnimatorController::Transfer<LinearRead>(LinearRead&);
template void RuntimeAnimatorController::Transfer<LinearReadSwapped>(LinearReadSwapped&);
template void RuntimeAnimatorController::Transfer<IdRemap>(IdRemap&);
template void RuntimeAnimatorController::Transfer<TreeBuild>(TreeBuild&);
template void RuntimeAnimatorController::Transfer<MatchingRead>(MatchingRead&);

ORLEN_IMPLEMENT_TRANSFER_SLOTS(RuntimeAnimatorController)

void RegisterClassCallbacks_RuntimeAnimatorController()
{
    RegisterClassCallbacks(RuntimeAnimatorController::kClassID, &RegisterObjectClass<RuntimeAnimatorController>, nullptr, nullptr,
                           nullptr);
}
