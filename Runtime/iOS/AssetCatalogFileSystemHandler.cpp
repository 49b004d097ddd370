/*
 * Serves read-only files out of the main bundle's data assets. Open turns the entry's path into an
 * asset name, loads the asset and hangs a stream on the entry's handle; the reads, Seek, Tell and
 * Close then work on that stream. Both reads share one copy routine, which cuts the request to the
 * asset's length and moves the stream's position. Exists, and Size for an entry without a stream,
 * load the asset by its path instead, so they need no Open first.
 */
#include "Runtime/iOS/AssetCatalogFileSystemHandler.h"
#include <algorithm>
#include <cstring>
#include <memory>
#include "Platform/Shell/Bundle.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Utilities/PathNameUtility.h"
#include "Runtime/Files/FileSystem/FileEntry.h"

namespace
{
// One open file: the asset stays held while the stream lives, and its bytes are read in place.
struct AssetCatalogStream
{
    // Holding a share of the asset keeps the bytes pointer below valid, since it points into the
    // asset and not at a copy.
    std::shared_ptr<const plat::DataAsset> asset;
    const uint8_t* bytes;
    uint64_t length;
    uint64_t position;
};

AssetCatalogStream* OpenStreamOf(FileEntry* entry) { return static_cast<AssetCatalogStream*>(entry->handle); }

// Fails only without a stream or bytes; a read at or past the end succeeds with fewer bytes or
// none. With a length of 10, start 8 and size 5 copy 2 bytes and leave the position at 10. ReadAt
// comes through here too, so it also moves the position from which the next Read continues.
bool CopyFromAssetStream(AssetCatalogStream* stream, uint64_t start, uint64_t size, void* buffer, uint64_t* readCount)
{
    if (stream == nullptr || stream->bytes == nullptr)
        return false;
    uint64_t copied = 0;
    // Keeps the unsigned subtraction below from wrapping: a start past the length would otherwise
    // give a huge byte count.
    if (start <= stream->length)
    {
        copied = std::min(size, stream->length - start);
        if (copied != 0)
            std::memcpy(buffer, stream->bytes + start, copied);
    }
    stream->position = start + copied;
    if (readCount != nullptr)
        *readCount = copied;
    return true;
}
}

std::string AssetCatalogFileSystemHandler::StripPathPrefix(const char* path) const
{
    const char* p = path;
    const char* q = m_Prefix.c_str();
    while (*p != '\0' && *q != '\0' && *p == *q)
    {
        ++p;
        ++q;
    }
    while (*p == '/')
        ++p;
    return std::string(p);
}

namespace
{
// An asset of no bytes has no data (as an empty data object has no bytes): it neither opens nor
// exists.
bool HasAssetData(const std::shared_ptr<const plat::DataAsset>& asset) { return asset && asset->GetLength() > 0 && asset->GetBytes() != nullptr; }
}

bool AssetCatalogFileSystemHandler::Open(FileEntry* entry, uint32_t mode, uint32_t)
{
    // The mode must equal kFileOpenRead exactly; read combined with any other bit is refused as
    // well.
    if (mode != kFileOpenRead)
        return false;
    std::shared_ptr<const plat::DataAsset> asset = plat::Bundle::Main().LoadDataAsset(StripPathPrefix(entry->path));
    if (!HasAssetData(asset))
        return false;
    // Allocated only after every check has passed, so a failed open leaves the entry untouched.
    // The entry's handle owns the stream from here until Close deletes it.
    AssetCatalogStream* stream = ORLEN_NEW(AssetCatalogStream, kMemFile)();
    stream->asset = asset;
    stream->bytes = asset->GetBytes();
    stream->length = asset->GetLength();
    stream->position = 0;
    entry->handle = stream;
    entry->error = 0;
    entry->handler = this;
    entry->accessor = this;
    return true;
}

bool AssetCatalogFileSystemHandler::ReadAt(FileEntry* entry, uint64_t position, uint64_t size, void* buffer, uint64_t* readCount)
{
    return CopyFromAssetStream(OpenStreamOf(entry), position, size, buffer, readCount);
}

bool AssetCatalogFileSystemHandler::Read(FileEntry* entry, uint64_t size, void* buffer, uint64_t* readCount)
{
    AssetCatalogStream* stream = OpenStreamOf(entry);
    // Without a stream there is no position to take; the 0 is only a filler, as the copy routine
    // then answers false.
    return CopyFromAssetStream(stream, stream != nullptr ? stream->position : 0, size, buffer, readCount);
}

bool AssetCatalogFileSystemHandler::Close(FileEntry* entry)
{
    AssetCatalogStream* stream = OpenStreamOf(entry);
    if (stream == nullptr)
        return false;
    // Deleting the stream also gives up its share of the asset. The handle is cleared next, so a
    // second Close answers false instead of deleting twice.
    ORLEN_DELETE(stream, kMemFile);
    entry->handle = nullptr;
    entry->error = 0;
    return true;
}

bool AssetCatalogFileSystemHandler::Seek(FileEntry* entry, int64_t offset, int origin)
{
    AssetCatalogStream* stream = OpenStreamOf(entry);
    if (stream == nullptr || stream->bytes == nullptr)
        return false;
    // Computed signed: a target before the start must fail, not wrap to a huge position.
    const int64_t length = static_cast<int64_t>(stream->length);
    int64_t target = 0;
    switch (origin)
    {
        case kFileSeekBegin: target = offset; break;
        case kFileSeekCurrent: target = static_cast<int64_t>(stream->position) + offset; break;
        // With a length of 100, an offset of 10 lands at 90 and an offset of 0 at the end; a
        // negative offset would lie past the end and fails below.
        case kFileSeekEnd: target = length - offset; break;
        default: stream->position = 0; return true;
    }
    if (target < 0 || target > length)
        return false;
    stream->position = static_cast<uint64_t>(target);
    return true;
}

uint64_t AssetCatalogFileSystemHandler::Tell(FileEntry* entry)
{
    AssetCatalogStream* stream = OpenStreamOf(entry);
    return stream != nullptr ? stream->position : 0;
}

uint64_t AssetCatalogFileSystemHandler::Size(FileEntry* entry)
{
    // An open entry answers from its stream without loading anything. Otherwise the asset is
    // looked up, and a missing one counts as 0 bytes.
    if (AssetCatalogStream* stream = OpenStreamOf(entry))
        return stream->length;
    std::shared_ptr<const plat::DataAsset> asset = plat::Bundle::Main().LoadDataAsset(StripPathPrefix(entry->path));
    return asset ? asset->GetLength() : 0;
}

bool AssetCatalogFileSystemHandler::HandlesPath(const char* path)
{
    return path != nullptr && std::strncmp(path, m_Prefix.c_str(), m_Prefix.size()) == 0;
}

std::string AssetCatalogFileSystemHandler::ToAbsolutePath(const char* path) { return AppendPathName(m_Prefix, path); }

bool AssetCatalogFileSystemHandler::Exists(FileEntry* entry)
{
    return HasAssetData(plat::Bundle::Main().LoadDataAsset(StripPathPrefix(entry->path)));
}
