// Any bytes as a downloaded web stream, fed in pieces as a download delivers them: the header,
// the LZMA decoder of "OrlenWeb" streams, the directory and the memory files behind it. Every
// input ends failed or finished, and a finished stream's files hold exactly their entries' bytes.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>
#include "Runtime/Files/FileSystem/FileFunctions.h"
#include "Runtime/Files/FileSystem/FileSystem.h"
#include "Runtime/Files/Streams/FileStream.h"
#include "Runtime/Files/Streams/WebStream.h"
#include "Runtime/Testing/Foundation/TestEnvironment.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    EnsureFoundationTestEnvironment();
    CreateFileSystem();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the piece size, from a byte at a time to more than a chunk at once.
    const size_t piece = data[0] < 128 ? size_t(data[0]) + 1 : size_t(data[0] - 127) * 4096;
    const std::vector<uint8_t> bytes(data + 1, data + size);

    WebStream* stream = new WebStream(nullptr, 0, 0, 0);
    size_t offset = 0;
    do
    {
        const size_t count = std::min(piece, bytes.size() - offset);
        // An exact copy of each piece, so that a read past what arrived is caught.
        const std::vector<uint8_t> arrived(bytes.begin() + long(offset), bytes.begin() + long(offset + count));
        offset += count;
        stream->FeedData(arrived.data(), arrived.size(), offset == bytes.size());
    } while (offset < bytes.size());
    // Fed to its end, a stream fails or finishes on its thread; waiting for the thread first would
    // cancel what it has not taken yet.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!stream->IsFailed() && !stream->IsFinished())
    {
        if (std::chrono::steady_clock::now() > deadline)
            __builtin_trap();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    stream->WaitForThread();
    if (!stream->IsFailed())
    {
        const FileStream* files = stream->GetFileStream();
        if (files == nullptr)
            __builtin_trap();
        for (const FileStream::DirectoryEntry& entry : files->GetEntries())
        {
            std::string contents;
            if (!ReadStringFromFile(&contents, entry.path.c_str()) || contents.size() != entry.end - entry.start)
            {
                // What the stream believed, for the report of the failing input.
                std::fprintf(stderr, "finished stream with entry '%s' [%llu, %llu) at '%s' (%zu bytes read); "
                             "%llu of %llu bytes, file stream error '%s'\n",
                             entry.name.c_str(), static_cast<unsigned long long>(entry.start),
                             static_cast<unsigned long long>(entry.end), entry.path.c_str(), contents.size(),
                             static_cast<unsigned long long>(files->GetAvailableBytes()),
                             static_cast<unsigned long long>(files->GetTotalBytes()), files->GetError().c_str());
                __builtin_trap();
            }
        }
    }
    stream->Release();
    return 0;
}
