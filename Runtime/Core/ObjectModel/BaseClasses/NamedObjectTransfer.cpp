/*
 * Moves an object's name between the object and a transfer, with one template serving writing,
 * reading, type tree building and ID remapping. The text passes through a temporary string, and
 * only reading kinds assign it back to the object.
 */
#include <type_traits>
#include "Runtime/Core/ObjectModel/BaseClasses/NamedObject.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/Foundation/Containers/LabelledString.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"

template<class Kind>
void NamedObject::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    // A name holds no object references.
    if constexpr (Kind::IsRemapping())
        return;

    constexpr bool kIsMatchingRead = std::is_same_v<Kind, MatchingRead>;
    TempString name;
    // The matching read starts from the current name: a name missing from the data stays.
    if constexpr (!Kind::IsReading() || kIsMatchingRead)
        name = m_Name.c_str();
    transfer.Transfer(name, "m_Name", kMetaHideInInspector);
    if constexpr (Kind::IsReading())
    {
        bool stored = true;
        // Only the matching read asks whether the field was found; the other reading kinds assign
        // what they read.
        if constexpr (kIsMatchingRead)
            stored = transfer.DidReadLastField();
        if (stored)
            m_Name.Assign(name.c_str(), kMemString);
    }
}

// The template body is visible only in this source file, so a kind used elsewhere needs its
// instantiation here to link.
template void NamedObject::Transfer<LinearWrite>(LinearWrite&);
template void NamedObject::Transfer<LinearRead>(LinearRead&);
template void NamedObject::Transfer<LinearReadSwapped>(LinearReadSwapped&);
template void NamedObject::Transfer<IdRemap>(IdRemap&);
template void NamedObject::Transfer<TreeBuild>(TreeBuild&);
template void NamedObject::Transfer<MatchingRead>(MatchingRead&);

ORLEN_IMPLEMENT_TRANSFER_SLOTS(NamedObject)
