// Random streams through LinearRead and LinearReadSwapped of every shared type: reads must stay
// inside the stream, refuse impossible counts without allocating for them, and never crash.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <vector>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Serialization/Transfer/MemoryCacheReader.h"
#include "Runtime/Testing/Foundation/TestEnvironment.h"
#include "Runtime/Testing/ObjectModel/SerializationTestTypes.h"

namespace
{
int SwallowConsole(int, const char*, va_list) { return 0; }

const std::vector<uint8_t>& SampleStream()
{
    static const std::vector<uint8_t> bytes = [] {
        SharedTypesRecord record;
        record.FillWithSampleValues();
        return WriteToVector(record);
    }();
    return bytes;
}

template<class Kind>
void ReadEverything(CacheReaderBase& reader, uint64_t begin, uint64_t size)
{
    SharedTypesRecord record;
    Kind transfer(0, kMemDefault);
    transfer.GetCursor().InitRead(reader, begin, size);
    SerializeTraits<SharedTypesRecord>::Transfer(record, transfer);
    transfer.GetCursor().EndRead();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    EnsureFoundationTestEnvironment();
    SetConsoleHook(&SwallowConsole);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t mode = data[0];
    std::vector<uint8_t> stream(data + 1, data + size);
    if (mode & 1)
    {
        // Mutations of a valid stream reach deeper than random bytes: overlay the input on it.
        std::vector<uint8_t> sample = SampleStream();
        for (size_t i = 0; i < stream.size(); ++i)
            sample[(i * 13) % sample.size()] ^= stream[i];
        if (mode & 4)
            sample.resize(sample.size() * (mode >> 3) / 32);
        stream.swap(sample);
    }

    const uint64_t length = stream.size();
    MemoryCacheReader memory(stream.data(), length);
    ReadEverything<LinearRead>(memory, 0, length);
    ReadEverything<LinearReadSwapped>(memory, 0, length);

    // The same bytes as 256-byte blocks with the object in the middle of the stream.
    std::vector<std::vector<uint8_t>> storage((length + 255) / 256 + 1, std::vector<uint8_t>(256));
    std::vector<uint8_t*> blocks;
    for (size_t i = 0; i < length; ++i)
        storage[i / 256][i % 256] = stream[i];
    for (auto& block : storage)
        blocks.push_back(block.data());
    MemoryCacherReadBlocks blocked(blocks.data(), length, 256);
    const uint64_t begin = length > 8 ? (mode >> 1) % 8 : 0;
    ReadEverything<LinearRead>(blocked, begin, length - begin);
    return 0;
}
