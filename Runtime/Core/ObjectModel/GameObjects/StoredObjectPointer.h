#pragma once
// Scene objects hold each other by pointer in memory but are stored by reference (an instance ID,
// or a file identifier mapped to one). These turn one form into the other inside a transfer.
#include <cstdint>
#include <type_traits>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Serialization/Transfer/TransferKinds.h"
#include "Runtime/Serialization/Transfer/TransferOptions.h"
#include "Runtime/Core/ObjectModel/Serialization/TransferPPtr.h"
#include "Runtime/Serialization/Transfer/MatchingRead/MatchingReadTransfers.h"

// The object a stored reference names, or null when it names nothing of class T. In a read for the
// loading paths an object not read yet resolves to its placeholder (which the same load reads
// before anything is integrated), so the links come out whole whatever the file order. Any other
// transfer resolves as a typed reference does.
template<class T>
T* ResolveStoredObjectPointer(int32_t instanceID, uint32_t transferOptions)
{
    return ObjectCast<T>(ResolveInstanceID(instanceID, (transferOptions & kTransferReadOnLoadingThread) != 0));
}

// After a remap pass visited a reference: when the functor's answers are stored back, the pointer
// follows the remapped instance ID.
template<class T>
void RemapObjectPointer(IdRemap& transfer, T*& pointer, int32_t remappedInstanceID)
{
    if (transfer.GetWriteBack())
        pointer = ResolveStoredObjectPointer<T>(remappedInstanceID, transfer.GetOptions());
}

// A pointer member transferred as the field (name, "PPtr<T>", metaFlags) in any kind. The
// matching read changes the pointer only when the field is stored with that type.
template<class T, class Kind>
void TransferObjectPointer(Kind& transfer, T*& pointer, const char* name, uint32_t metaFlags)
{
    PPtr<T> reference(pointer);
    if constexpr (std::is_same_v<Kind, MatchingRead>)
    {
        const int32_t result = transfer.BeginField(name, SerializeTraits<PPtr<T>>::GetTypeString(), nullptr, 0);
        if (result == kMatchingFieldNotStored)
            return;
        if (result > 0)
        {
            SerializeTraits<PPtr<T>>::Transfer(reference, transfer);
            pointer = ResolveStoredObjectPointer<T>(reference.GetInstanceID(), transfer.GetOptions());
        }
        transfer.EndField();
    }
    else
    {
        transfer.Transfer(reference, name, metaFlags);
        if constexpr (Kind::IsReading())
            pointer = ResolveStoredObjectPointer<T>(reference.GetInstanceID(), transfer.GetOptions());
        else if constexpr (Kind::IsRemapping())
            RemapObjectPointer(transfer, pointer, reference.GetInstanceID());
    }
}
