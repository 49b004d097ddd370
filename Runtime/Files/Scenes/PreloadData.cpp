/*
 * Defines how PreloadData's fields are transferred, with one template for every kind of transfer,
 * and registers the class.
 */
#include "Runtime/Files/Scenes/PreloadData.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Serialization/TransferPPtr.h"
#include "Runtime/Core/ObjectModel/Tags/TransferStringVector.h"

template<class Kind>
void PreloadData::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    // Runs for remapping as well, unlike the names below, because these PPtrs are references whose
    // IDs may have to change.
    transfer.Transfer(m_Assets, "m_Assets");
    // The bundle names hold no references.
    if constexpr (!Kind::IsRemapping())
        TransferListField(transfer, m_Dependencies, "m_Dependencies", 0);
}

ORLEN_IMPLEMENT_TRANSFER_SLOTS(PreloadData)

void RegisterClassCallbacks_PreloadData()
{
    RegisterClassCallbacks(PreloadData::kClassID, &RegisterObjectClass<PreloadData>, nullptr, nullptr, nullptr);
}
