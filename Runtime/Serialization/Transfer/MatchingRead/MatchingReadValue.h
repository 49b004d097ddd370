#pragma once
#include <cstdint>
#include "Runtime/Serialization/Transfer/MatchingRead/MatchingReadTransfers.h"
#include "Runtime/Serialization/Transfer/MemoryCacheReader.h"

// Reads one value that is not an engine object from [data, data + size), laid out as the stored
// tree says: the routine runs inside the stored root "Base" (type name not compared; the given
// typeName, else the value's own, names the root for former field names). Returns the final
// cursor position.
template<class T>
uint64_t ReadValueWithMatchingRead(T& value, const TypeTree& storedTree, const void* data, uint64_t size,
                                   uint32_t options = 0, MemoryLabel label = kMemDefault,
                                   const char* typeName = nullptr)
{
    MemoryCacheReader reader(data, size);
    MatchingRead transfer;
    transfer.Start(storedTree.Root(), 0, options, label);
    transfer.GetCursor().InitRead(reader, 0, size);
    const char* rootType = typeName != nullptr ? typeName : SerializeTraits<T>::GetTypeString();
    if (transfer.BeginField("Base", rootType, nullptr, kMatchingIgnoreTypeName) != kMatchingFieldNotStored)
    {
        SerializeTraits<T>::Transfer(value, transfer);
        transfer.EndField();
    }
    return transfer.GetCursor().EndRead();
}
