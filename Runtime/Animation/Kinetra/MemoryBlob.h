#pragma once
#include <cstdint>
#include <cstring>
#include "Runtime/Animation/Kinetra/KinetraMemory.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Serialization/Transfer/BlobBuilder.h"

namespace kinetra
{
// The memory and everything it points to as one block, laid out for use in place by this process.
template<class Memory>
void WriteMemoryBlob(const Memory& memory, dynamic_array<uint8_t>& blob)
{
    BlobBuilder builder(blob, 0, kBlobInMemoryTarget);
    builder.Transfer(const_cast<Memory&>(memory));
}

// A snapshot of the memory in one allocation (alignment 16) that can be used, copied and written
// back as it is; the caller frees it with the allocator's Deallocate.
template<class Memory>
Memory* CloneMemoryBlob(const Memory& memory, memory::Allocator& allocator, size_t* blobSize = nullptr)
{
    dynamic_array<uint8_t> blob(kMemTempAlloc);
    WriteMemoryBlob(memory, blob);
    void* copy = allocator.Allocate(blob.size(), 16);
    std::memcpy(copy, blob.data(), blob.size());
    if (blobSize != nullptr)
        *blobSize = blob.size();
    return static_cast<Memory*>(copy);
}
} // namespace kinetra
