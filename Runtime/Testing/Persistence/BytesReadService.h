#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include "Runtime/Serialization/Persistence/SerializedFile/BlockFileReadService.h"

// Serves a span of bytes as the one file every read asks for: what fuzz targets and tests hand
// the serialised-file reader in place of a disk. Reads past the bytes fail.
class BytesReadService : public IBlockFileReadService
{
public:
    const uint8_t* data = nullptr;
    size_t size = 0;

    LabelledString ToAbsolutePath(const char* path) override { return LabelledString(path); }
    bool GetFileSize(const char*, uint64_t& fileSize) override
    {
        fileSize = size;
        return true;
    }
    void Request(AsyncReadCommand& command) override
    {
        if (command.offset > size || command.size > size - command.offset)
        {
            command.status = AsyncReadCommand::kStatusFailed;
            return;
        }
        std::memcpy(command.buffer, data + command.offset, command.size);
        command.status = AsyncReadCommand::kStatusDone;
    }
    void WaitForCompletion(AsyncReadCommand&) override {}
    void CloseCachedFile(const char*) override {}
};
