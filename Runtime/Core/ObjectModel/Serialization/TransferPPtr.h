#pragma once
#include <cstdio>
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Serialization/Transfer/TransferKinds.h"
#include "Runtime/Serialization/Transfer/MatchingRead/MatchingRead.h"

// An object reference: in memory one instance ID; stored as Int32 "m_FileID" and SInt64
// "m_PathID", 12 bytes with nothing between them. With kTransferFileLocalReferences the pair is a
// file identifier mapped through the persistent manager; without it m_FileID carries the instance
// ID and m_PathID is 0.

template<class T>
void TransferPPtrFields(PPtr<T>& reference, TreeBuild& transfer)
{
    int64_t pathID = 0;
    transfer.BeginField("m_FileID", "int", &reference, kMetaHideInInspector);
    transfer.CurrentNode().byteSize = 4;
    transfer.EndField();
    transfer.BeginField("m_PathID", "SInt64", &pathID, kMetaHideInInspector);
    transfer.CurrentNode().byteSize = 8;
    transfer.EndField();
}

template<class T, class LinearReadKind>
void ReadPPtrFields(PPtr<T>& reference, LinearReadKind& transfer)
{
    FileIdentifier identifier;
    transfer.ReadValue(identifier.fileID);
    transfer.ReadValue(identifier.pathID);
    if (transfer.GetOptions() & kTransferFileLocalReferences)
    {
        int instanceID = 0;
        MapFileIdentifierToInstanceID(identifier, instanceID);
        reference.SetInstanceID(instanceID);
    }
    else
    {
        reference.SetInstanceID(identifier.fileID);
    }
}

template<class T>
void TransferPPtrFields(PPtr<T>& reference, LinearRead& transfer) { ReadPPtrFields(reference, transfer); }
template<class T>
void TransferPPtrFields(PPtr<T>& reference, LinearReadSwapped& transfer) { ReadPPtrFields(reference, transfer); }

template<class T>
void TransferPPtrFields(PPtr<T>& reference, LinearWrite& transfer)
{
    FileIdentifier identifier;
    if (transfer.GetOptions() & kTransferFileLocalReferences)
        MapInstanceIDToFileIdentifier(reference.GetInstanceID(), identifier);
    else
        identifier.fileID = reference.GetInstanceID();
    transfer.WriteValue(identifier.fileID);
    transfer.WriteValue(identifier.pathID);
}

template<class T>
void TransferPPtrFields(PPtr<T>& reference, IdRemap& transfer)
{
    reference.SetInstanceID(transfer.RemapInstanceID(reference.GetInstanceID()));
}

// "m_FileID" and "m_PathID", each read at its stored position or converted. With file-local
// references the pair is mapped to an instance ID (a missing m_PathID reads as 0); otherwise
// m_FileID is the instance ID and m_PathID is dropped.
template<class T>
void TransferPPtrFields(PPtr<T>& reference, MatchingRead& transfer)
{
    if (transfer.GetOptions() & kTransferFileLocalReferences)
    {
        FileIdentifier identifier;
        identifier.fileID = 0;
        identifier.pathID = 0;
        transfer.Transfer(identifier.fileID, "m_FileID");
        transfer.Transfer(identifier.pathID, "m_PathID");
        int instanceID = 0;
        MapFileIdentifierToInstanceID(identifier, instanceID);
        reference.SetInstanceID(instanceID);
    }
    else
    {
        int32_t instanceID = reference.GetInstanceID();
        transfer.Transfer(instanceID, "m_FileID");
        int64_t pathID = 0;
        transfer.Transfer(pathID, "m_PathID");
        reference.SetInstanceID(instanceID);
    }
}

// "PPtr<" + class name + ">", composed once per pointee class.
template<class T>
const char* PPtrTypeName()
{
    static const struct Name
    {
        char text[128];
        Name()
        {
            if constexpr (LibraryClassName<T>::kName != nullptr)
                std::snprintf(text, sizeof(text), "PPtr<%s>", LibraryClassName<T>::kName);
            else
                std::snprintf(text, sizeof(text), "PPtr<%s>", T::kClassName);
        }
    } name;
    return name.text;
}

template<class T>
struct SerializeTraits<PPtr<T>>
{
    static const char* GetTypeString() { return PPtrTypeName<T>(); }
    template<class Kind>
    static void Transfer(PPtr<T>& data, Kind& transfer) { TransferPPtrFields(data, transfer); }

    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = true;
    static constexpr bool kIsRawCopyable = false;
    static constexpr uint32_t kMinimumStoredSize = 12;
};
