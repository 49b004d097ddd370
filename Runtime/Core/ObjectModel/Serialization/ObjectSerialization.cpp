/*
 * Turns objects into type trees and linear byte streams and back by handing a transfer to the
 * object's virtual slots. Copying joins these parts: the layouts are compared first, then source
 * is saved to a temporary array, and destination is loaded from it and awakened. A failed read or
 * write is logged and not returned, so callers can learn of it only from the log.
 */
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Serialization/Transfer/MemoryCacheReader.h"
#include "Runtime/Serialization/Transfer/MemoryCacheWriter.h"

void BuildTypeTreeOfObject(Object& object, TypeTree& tree, uint32_t options, int32_t instanceSize)
{
    tree.Reset();
    if (const ClassRecord* record = FindClassRecord(object.GetClassIDVirtual()))
        instanceSize = record->size;
    TreeBuild transfer(tree, options, &object, instanceSize);
    object.RedirectTransferTreeBuild(transfer);
}

void SaveObjectToBytes(Object& object, dynamic_array<uint8_t>& bytes, uint32_t options)
{
    // The array starts empty so that its final size can be compared with the cursor's position
    // below.
    bytes.clear_dealloc();
    MemoryCacheWriter writer(bytes);
    LinearWrite transfer(options);
    transfer.GetCursor().InitWrite(writer);
    object.RedirectTransferLinearWrite(transfer);
    const uint64_t position = transfer.GetCursor().GetPosition();
    // The position is taken before EndWrite and must equal the array's size, so a stream of the
    // wrong length is reported even when EndWrite itself succeeds.
    if (!transfer.GetCursor().EndWrite() || position != bytes.size())
        ErrorString("Error while writing serialized data.");
}

void LoadObjectFromBytes(Object& object, const dynamic_array<uint8_t>& bytes, uint32_t options)
{
    MemoryCacheReader reader(bytes);
    LinearRead transfer(options, object.GetMemoryLabel());
    transfer.GetCursor().InitRead(reader, 0, bytes.size());
    object.RedirectTransferLinearRead(transfer);
    // A read past the data stops at the end with zero bytes, so the cursor's mark tells too.
    const bool outOfBounds = transfer.GetCursor().IsOutOfBounds();
    if (transfer.GetCursor().EndRead() > bytes.size() || outOfBounds)
        ErrorString("Error while reading serialized data.");
}

namespace
{
bool HaveEqualStoredLayouts(Object& source, Object& destination)
{
    if (source.GetClassID() != destination.GetClassID())
        return false;
    // Equal class IDs settle the question for such classes, so the two trees are built only for
    // instances that can differ.
    if (!source.HasInstanceDependentLayout())
        return true;
    TypeTree sourceTree;
    TypeTree destinationTree;
    BuildTypeTreeOfObject(source, sourceTree, kTransferInMemoryCopy);
    BuildTypeTreeOfObject(destination, destinationTree, kTransferInMemoryCopy);
    return TypeTree::IsLayoutEqual(sourceTree.Root(), destinationTree.Root());
}
} // namespace

void CopyObjectFields(Object& source, Object& destination)
{
    if (!HaveEqualStoredLayouts(source, destination))
    {
        ErrorString("Source and Destination Types do not match");
        return;
    }
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    SaveObjectToBytes(source, bytes, kTransferInMemoryCopy);
    LoadObjectFromBytes(destination, bytes, kTransferInMemoryCopy);
    // Comes last, so that the object awakes with its loaded fields in place.
    destination.AwakeAfterLoad(kAwakeCreatedFromCode);
}
