/*
 * Writes each decoded window to a folder on the memory file system and deletes the destination
 * with the stream.
 */
#include "Runtime/Files/Streams/CompressedFileStreamMemory.h"
#include "Runtime/Files/FileSystem/FileSystem.h"

CompressedFileStreamMemory::~CompressedFileStreamMemory()
{
    DeleteDestination();
}

void CompressedFileStreamMemory::ProcessDecompressedData(uint64_t size)
{
    WriteStreamData(GetAvailableBytes(), GetWindow(), size);
}

bool CompressedFileStreamMemory::PrepareDestination()
{
    GetFileSystem().MountMemoryFileSystem();
    const std::string folder = MakeMemoryFolderName("mem:/");
    if (folder.empty())
    {
        SetError("Couldn't create cache directory!");
        return false;
    }
    SetDestinationFolder(folder);
    return true;
}

void CompressedFileStreamMemory::FinishedFeeding()
{
    if (IsCancelled() || HasError())
        return;
    // The order matters: caching finishes only after the directory and CRC checks pass, and the
    // decoder is freed only if all three succeed.
    if (CheckDirectoryRead() && CheckCRC() && FinishCaching())
        FreeDecoder();
}
