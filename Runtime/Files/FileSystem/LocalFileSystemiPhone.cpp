/*
 * Takes the application and caches paths from the shell on each call, turning a null answer into
 * an empty string, and passes backup exclusion on as 1 or 0.
 */
#include "Runtime/Files/FileSystem/LocalFileSystemiPhone.h"
#include "Platform/Shell/AppPaths.h"
#include "Platform/Shell/ExtendedAttributes.h"
#include "Runtime/Files/FileSystem/FileEntry.h"

bool LocalFileSystemiPhone::SetFileFlags(FileEntry* entry, uint32_t mask, uint32_t flags)
{
    // A mask without backup bits succeeds and leaves the attribute alone, whatever the flags say.
    if ((mask & kFileFlagsBackupMask) == 0)
        return true;
    return OrlenSetExcludeFromBackup(entry->path, (flags & kFileFlagsBackupMask) != 0 ? 1 : 0);
}

std::string LocalFileSystemiPhone::GetApplicationPath()
{
    const char* bundle = OrlenBundlePath();
    return bundle != nullptr ? bundle : "";
}

std::string LocalFileSystemiPhone::GetCachesPath()
{
    const char* caches = OrlenCachesPath();
    return caches != nullptr ? caches : "";
}
