#pragma once
// Scene objects hold each other by pointer in memory but are stored by reference (an instance ID,
// or a file identifier mapped to one). These turn one form into the other inside a transfer.
#include <cstdint>
#include <type_traits>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Serialization/Transfer/TransferKinds.h"
#include "Runtime/Core/ObjectModel/Serialization/TransferPPtr.h"
#include "Runtime/Serialization/Transfer/MatchingRead/MatchingReadTransfers.h"

// The live object a stored reference names, or null when it names nothing of class T. Never
// starts a file read: it runs while a file is being read (objects the loading thread has read
// but not yet integrated are found too).
template<class T>
T* ResolveStoredObjectPointer(int32_t instanceID)
{
    return ObjectCast<T>(FindOrLoadObject(instanceID, kFindOrLoadNeverRead));
}

// After a remap pass visited a reference: when the functor's answers are stored back, the pointer
// follows the remapped instance ID.
template<class T>
void RemapObjectPointer(IdRemap& transfer, T*& pointer, int32_t remappedInstanceID)
{
    if (transfer.GetWriteBack())
        pointer = ResolveStoredObjectPointer<T>(remappedInstanceID);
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
            pointer = ResolveStoredObjectPointer<T>(reference.GetInstanceID());
        }
        transfer.EndField();
    }
    else
    {
        transfer.Transfer(reference, name, metaFlags);
        if constexpr (Kind::IsReading())
            pointer = ResolveStoredObjectPointer<T>(reference.GetInstanceID());
        else if constexpr (Kind::IsRemapping())
            RemapObjectPointer(transfer, pointer, reference.GetInstanceID());
    }
}
