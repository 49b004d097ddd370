// Any bytes as the download cache's info files: the cache's own "__info" and those of up to four
// entry folders (the input's parts between NUL bytes, in that order). Opening the cache indexes
// the entries; then the entries' names are read back and space is freed. Nothing reads past a
// file, the bytes used always equal the listed entries' sizes, and freeing never leaves more used
// than the maximum allows.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Files/FileSystem/FileFunctions.h"
#include "Runtime/Files/FileSystem/FileSystem.h"
#include "Runtime/Files/Streams/DownloadCache.h"
#include "Platform/Shell/AppPaths.h"
#include "Runtime/Testing/FileSystem/FileTestSupport.h"
#include "Runtime/Testing/Foundation/TestEnvironment.h"

namespace
{
uint64_t FixedNow()
{
    return 1700000000;
}

TemporaryFolder& FuzzLibrary()
{
    static TemporaryFolder folder;
    return folder;
}

std::vector<std::string> SplitParts(const uint8_t* data, size_t size, size_t most)
{
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < size; ++i)
    {
        if (data[i] == 0 && parts.size() < most)
            parts.emplace_back();
        else
            parts.back().push_back(char(data[i]));
    }
    return parts;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    EnsureFoundationTestEnvironment();
    CreateFileSystem();
    const std::string root = FuzzLibrary().Path();
    plat::SetAppPathsOverride((root + "/App").c_str(), (root + "/Library").c_str(), (root + "/Caches").c_str());
    SetCacheTimeFunctionForTesting(&FixedNow);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<std::string> parts = SplitParts(data, size, 5);
    const std::string cacheFolder = GetCachingPath("Fuzz", true);
    DeleteFileOrDirectory(cacheFolder.c_str());
    CreateDirectoryRecursive(cacheFolder.c_str());
    WriteFileDirectly(cacheFolder + "/" + kCacheInfoFileName, parts[0]);
    for (size_t i = 1; i < parts.size(); ++i)
    {
        const std::string entry = cacheFolder + "/entry" + std::to_string(i);
        CreateDirectoryRecursive(entry.c_str());
        WriteFileDirectly(entry + "/" + kCacheInfoFileName, parts[i]);
        WriteFileDirectly(entry + "/CAB-" + std::to_string(i), std::string(i * 100, 'x'));
    }

    DownloadCache cache;
    cache.SetMaximumBytes(size % 700);
    cache.Open("Fuzz", true);
    cache.WaitForIndex();
    uint64_t listed = 0;
    for (const DownloadCache::CacheEntry& entry : cache.GetEntries())
    {
        listed += entry.size;
        uint64_t time = 0;
        std::vector<std::string> names;
        ReadEntryInfo(entry.path, &time, &names);
    }
    if (listed != cache.GetBytesUsed())
        __builtin_trap();
    if (cache.FreeSpace(size % 300) && cache.GetBytesUsed() + size % 300 > cache.GetMaximumBytes())
        __builtin_trap();
    return 0;
}
