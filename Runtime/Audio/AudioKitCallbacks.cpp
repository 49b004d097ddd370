/*
 * Serves the kit's memory and file requests from the engine. The allocation calls turn the kit's
 * memory type into an engine label, so audio memory is booked by use. A file open makes the path
 * absolute, tests it against the allowed locations and hands back a heap-allocated FileAccessor as
 * the opaque handle. Reads and seeks cast that handle back, and the close call deletes it, so a
 * handle must not be used after its close.
 */
#include "Runtime/Audio/AudioKitCallbacks.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Utilities/PathNameUtility.h"
#include "Runtime/Files/FileSystem/FileAccessor.h"
#include "Runtime/Files/FileSystem/FileFunctions.h"
#include "Runtime/Files/FileSystem/FileSystem.h"
#include "Runtime/Files/FileSystem/FileSystemHandler.h"
#include "Runtime/Files/FileSystem/FileTypes.h"

MemoryLabel AudioKitMemoryLabel(FMOD_MEMORY_TYPE type)
{
    // Only the low 16 bits choose the label, so a type carrying higher bits still matches its
    // case. A value that combines several types matches none and gets kMemFMOD.
    switch (type & 0xFFFF)
    {
        case FMOD_MEMORY_STREAM_FILE:
        case FMOD_MEMORY_STREAM_DECODE:
            return kMemFMODStream;
        case FMOD_MEMORY_SAMPLEDATA:
            return kMemFMODSample;
        case FMOD_MEMORY_DSP_OUTPUTBUFFER:
            return kMemFMODExtraDSP;
        default:
            return kMemFMOD;
    }
}

void* AudioKitAlloc(unsigned int size, FMOD_MEMORY_TYPE type, const char*)
{
    return MallocWithLabel(size, 16, AudioKitMemoryLabel(type), kAllocateOptionNone, __FILE__, __LINE__);
}

void* AudioKitRealloc(void* pointer, unsigned int size, FMOD_MEMORY_TYPE type, const char*)
{
    return ReallocWithLabel(pointer, size, 16, AudioKitMemoryLabel(type), kAllocateOptionNone, __FILE__, __LINE__);
}

void AudioKitFree(void* pointer, FMOD_MEMORY_TYPE type, const char*)
{
    FreeWithLabel(pointer, AudioKitMemoryLabel(type));
}

namespace
{
// With folder "/data", "/data/a.ogg" passes on to the root check as "a.ogg". "/database/a.ogg"
// fails the separator test, and "/data/" is too short to name anything inside. An empty folder
// matches nothing.
bool IsUnderFolder(const std::string& path, const std::string& folder)
{
    if (folder.empty() || path.size() <= folder.size() + 1 || path.compare(0, folder.size(), folder) != 0 ||
        path[folder.size()] != '/')
        return false;
    return IsPathInsideRoot(std::string_view(path).substr(folder.size() + 1));
}
} // namespace

bool IsAudioKitPathAllowed(const std::string& absolutePath)
{
    FileSystem& fileSystem = GetFileSystem();
    LocalFileSystemHandler* local = fileSystem.GetLocalHandler();
    if (fileSystem.FindHandler(absolutePath.c_str()) != local)
        return true;
    // The path and the roots go through the same canonical form, because IsUnderFolder compares
    // them character by character.
    const std::string path = CanonicalizePath(absolutePath, false);
    for (const std::string& root : {local->GetDataPath(), local->GetCachesPath(), local->GetUserAppDataPath()})
    {
        if (IsUnderFolder(path, CanonicalizePath(root, false)))
            return true;
    }
    return false;
}

FMOD_RESULT AudioKitFileOpen(const char* name, int, unsigned int* fileSize, void** handle, void**)
{
    if (name == nullptr || fileSize == nullptr || handle == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    FileAccessor* file = ORLEN_NEW(FileAccessor, kMemAudio)();
    if (file == nullptr)
        return FMOD_ERR_MEMORY;
    const std::string path = ToAbsolutePath(name);
    // Sound data comes from the player's own folders; anything else is refused as not found.
    if (!IsAudioKitPathAllowed(path) || !file->Open(path.c_str(), kFileOpenRead, 0))
    {
        ORLEN_DELETE(file, kMemAudio);
        return FMOD_ERR_FILE_NOTFOUND;
    }
    *fileSize = unsigned(file->Size());
    *handle = file;
    return FMOD_OK;
}

FMOD_RESULT AudioKitFileClose(void* handle, void*)
{
    if (handle == nullptr)
        return FMOD_ERR_FILE_BAD;
    FileAccessor* file = static_cast<FileAccessor*>(handle);
    // The accessor is deleted even when closing fails, so the handle is dead whatever this
    // returns.
    const bool closed = file->Close();
    ORLEN_DELETE(file, kMemAudio);
    return closed ? FMOD_OK : FMOD_ERR_FILE_BAD;
}

FMOD_RESULT AudioKitFileRead(void* handle, void* buffer, unsigned int sizeBytes, unsigned int* bytesRead, void*)
{
    if (handle == nullptr)
        return FMOD_ERR_FILE_HANDLE;
    uint64_t read = 0;
    if (!static_cast<FileAccessor*>(handle)->Read(sizeBytes, buffer, &read))
        return FMOD_ERR_FILE_BAD;
    if (bytesRead != nullptr)
        *bytesRead = unsigned(read);
    // A short read still reports its count: asking for 4096 bytes with 1000 left sets bytesRead to
    // 1000 and returns end of file.
    return read < sizeBytes ? FMOD_ERR_FILE_EOF : FMOD_OK;
}

FMOD_RESULT AudioKitFileSeek(void* handle, unsigned int position, void*)
{
    if (handle == nullptr)
        return FMOD_ERR_FILE_HANDLE;
    return static_cast<FileAccessor*>(handle)->Seek(int64_t(position), kFileSeekBegin) ? FMOD_OK : FMOD_ERR_FILE_BAD;
}
