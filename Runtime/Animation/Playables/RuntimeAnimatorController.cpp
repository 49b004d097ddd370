#include "Runtime/Animation/Playables/RuntimeAnimatorController.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"

template<class Kind>
void RuntimeAnimatorController::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
}

ORLEN_IMPLEMENT_TRANSFER_SLOTS(RuntimeAnimatorController)

void RegisterClassCallbacks_RuntimeAnimatorController()
{
    RegisterClassCallbacks(RuntimeAnimatorController::kClassID, &RegisterObjectClass<RuntimeAnimatorController>, nullptr, nullptr,
                           nullptr);
}
