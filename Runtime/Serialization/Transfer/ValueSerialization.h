#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Serialization/Transfer/MemoryCacheReader.h"
#include "Runtime/Serialization/Transfer/MemoryCacheWriter.h"
#include "Runtime/Serialization/Transfer/TransferKinds.h"

// One value's linear stream in a byte array and back, for values that are not engine objects
// (the object forms with their messages are in ObjectSerialization.h).

// Replaces the array's content with the value's LinearWrite stream; true when all of it was
// written, false when the writer failed.
template<class T>
bool SaveValueToBytes(T& value, dynamic_array<uint8_t>& bytes, uint32_t options = 0)
{
    bytes.clear_dealloc();
    MemoryCacheWriter writer(bytes);
    LinearWrite transfer(options);
    transfer.GetCursor().InitWrite(writer);
    SerializeTraits<T>::Transfer(value, transfer);
    // EndWrite detaches the cursor: the final position must be taken first.
    const uint64_t position = transfer.GetCursor().GetPosition();
    return transfer.GetCursor().EndWrite() && bytes.size() == position;
}

// Reads the value from [data, data + size) and returns the final stream position.
template<class Kind, class T>
uint64_t LoadValueFromMemory(T& value, const void* data, uint64_t size, uint32_t options = 0,
                             MemoryLabel label = kMemDefault)
{
    MemoryCacheReader reader(data, size);
    // Held apart from the transfer, so that the whole inlined read keeps the cursor in registers.
    CacheReaderBlockState blocks;
    Kind transfer(blocks, options, label);
    transfer.GetCursor().InitRead(reader, 0, size);
    SerializeTraits<T>::Transfer(value, transfer);
    return transfer.GetCursor().EndRead();
}

template<class T>
uint64_t LoadValueFromBytes(T& value, const dynamic_array<uint8_t>& bytes, uint32_t options = 0)
{
    return LoadValueFromMemory<LinearRead>(value, bytes.data(), bytes.size(), options);
}
