#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Utilities/FileTimestamp.h"

// Why the last operation on a file entry failed. The values are shared with callers that store them.
enum FileErrorCode : int32_t
{
    kFileErrorNone = 0,
    kFileErrorNotFound = 1,
    kFileErrorAccessDenied = 9,
    kFileErrorCrossDevice = 10,
    kFileErrorOther = 14,
};

enum FileOpenMode : uint32_t
{
    kFileOpenRead = 0,
    kFileOpenWrite = 1,     // create or truncate
    kFileOpenReadWrite = 2, // created when missing
    kFileOpenAppend = 3,    // positioned at the end
};

enum FileSeekOrigin : int
{
    kFileSeekBegin = 1,
    kFileSeekCurrent = 2,
    kFileSeekEnd = 3,
};

// Bits of FileSystemHandler::SetFileFlags: 1 and 8 both mean "exclude from device backup";
// 2 has no effect on this platform.
enum FileFlags : uint32_t
{
    kFileFlagExcludeFromBackup = 1,
    kFileFlagNoEffect = 2,
    kFileFlagExcludeFromBackupAlso = 8,
    kFileFlagsBackupMask = kFileFlagExcludeFromBackup | kFileFlagExcludeFromBackupAlso,
};

// Paths in entries hold at most 1039 characters plus the terminating NUL; longer ones are cut.
inline constexpr size_t kFilePathCapacity = 1040;
inline constexpr size_t kFilePathMaxLength = kFilePathCapacity - 1;

// One item of a folder listing.
struct DirectoryEntry
{
    char path[kFilePathCapacity] = {}; // full path of the item
    FileTimestamp lastModified;
    bool isDirectory = false;
    bool isSymLink = false;
    bool isHidden = false; // the name begins with "."
};

// Listings are made under the memory label File: DirectoryListing listing(kMemFile).
using DirectoryListing = dynamic_array<DirectoryEntry>;

// Copies at most kFilePathMaxLength characters and always terminates.
void CopyPathIntoEntryBuffer(char (&destination)[kFilePathCapacity], const char* source);
