/*
 * Carries the link from a component to its game object through one template for each kind of
 * transfer.
 */
#include "Runtime/Core/ObjectModel/GameObjects/Component.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObjectTransferFlags.h"
#include "Runtime/Core/ObjectModel/GameObjects/StoredObjectPointer.h"

template<class Kind>
void Component::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    // An in-memory copy stops after the base class's data, so this function leaves the target's
    // m_GameObject as it was.
    if (transfer.GetOptions() & kTransferInMemoryCopy)
        return;
    TransferObjectPointer(transfer, m_GameObject, "m_GameObject", kGameObjectLinkMetaFlags);
}

// The template body is visible only in this file, so other files can link only against the kinds
// instantiated here.
template void Component::Transfer<LinearWrite>(LinearWrite&);
template void Component::Transfer<LinearRead>(LinearRead&);
template void Component::Transfer<LinearReadSwapped>(LinearReadSwapped&);
template void Component::Transfer<IdRemap>(IdRemap&);
template void Component::Transfer<TreeBuild>(TreeBuild&);
template void Component::Transfer<MatchingRead>(MatchingRead&);

ORLEN_IMPLEMENT_TRANSFER_SLOTS(Component)
