#pragma once
#include <cstdint>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/Object.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/ObjectModel/Serialization/TransferSlots.h"
#include "Runtime/Serialization/Transfer/TransferKinds.h"
#include "Runtime/Serialization/Transfer/TypeTree.h"

// ORLEN_IMPLEMENT_TRANSFER_SLOTS(Class) defines the slots that ORLEN_DECLARE_TRANSFER_SLOTS
// (TransferSlots.h) declares. The TreeBuild and MatchingRead slots wrap the routine in the root
// field "Base" named after the class (the matching read accepts the stored root whatever its type
// name).

// The root node of a stored object is named after the object's own class, so that a class
// without slots of its own (stored exactly as its base) still names itself. An object whose
// recorded class is not a kind of the slot's class (one built by hand, outside the registry) is
// named after the slot's class.
inline const char* StoredRootTypeName(const Object& object, int slotClassID, const char* slotClassName)
{
    if (object.GetClassID() == slotClassID || !IsDerivedFromClassID(object.GetClassID(), slotClassID))
        return slotClassName;
    const char* registered = object.GetClassName();
    return registered != nullptr && registered[0] != '\0' ? registered : slotClassName;
}

#define ORLEN_IMPLEMENT_TRANSFER_SLOTS(ClassName)                                                            \
    void ClassName::RedirectTransferLinearWrite(LinearWrite& transfer) { Transfer(transfer); }             \
    void ClassName::RedirectTransferLinearRead(LinearRead& transfer) { Transfer(transfer); }               \
    void ClassName::RedirectTransferIdRemap(IdRemap& transfer) { Transfer(transfer); }                     \
    void ClassName::RedirectTransferLinearReadSwapped(LinearReadSwapped& transfer) { Transfer(transfer); } \
    void ClassName::RedirectTransferTreeBuild(TreeBuild& transfer)                                         \
    {                                                                                                      \
        transfer.BeginField("Base", StoredRootTypeName(*this, ClassName::kClassID, ClassName::kClassName), \
                            this, 0);                                                                      \
        Transfer(transfer);                                                                                \
        transfer.EndField();                                                                               \
    }                                                                                                      \
    void ClassName::RedirectTransferMatchingRead(MatchingRead& transfer)                                   \
    {                                                                                                      \
        if (transfer.BeginField("Base", StoredRootTypeName(*this, ClassName::kClassID, ClassName::kClassName), \
                                nullptr, kMatchingIgnoreTypeName) == 0)                                    \
            return;                                                                                        \
        Transfer(transfer);                                                                                \
        transfer.EndField();                                                                               \
    }

// Rebuilds tree to describe the object under options, byte offsets relative to the object
// (instance size from its class record, else instanceSize when given).
void BuildTypeTreeOfObject(Object& object, TypeTree& tree, uint32_t options, int32_t instanceSize = 0);

// Replaces the array's content with the object's LinearWrite stream; on failure logs
// "Error while writing serialized data.".
void SaveObjectToBytes(Object& object, dynamic_array<uint8_t>& bytes, uint32_t options);
// Reads the object's fields with LinearRead; reading past the bytes logs
// "Error while reading serialized data." (reading fewer is not reported).
void LoadObjectFromBytes(Object& object, const dynamic_array<uint8_t>& bytes, uint32_t options);
// Copies every stored field of source into destination through their linear streams (in-memory
// copy options), then awakes destination as created from code. Objects of different classes, or
// of one class whose instances lay out differently, log "Source and Destination Types do not
// match" and leave destination untouched.
void CopyObjectFields(Object& source, Object& destination);
