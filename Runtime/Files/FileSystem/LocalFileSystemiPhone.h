#pragma once
#include "Runtime/Files/FileSystem/LocalFileSystemPosix.h"

// The app's local handler: the application folder is the app bundle and the caches folder the
// user's, both from the shell, and the backup-exclusion flags become the shell's attribute.
class LocalFileSystemiPhone : public LocalFileSystemPosix
{
public:
    bool SetFileFlags(FileEntry* entry, uint32_t mask, uint32_t flags) override;
    std::string GetApplicationPath() override;
    std::string GetApplicationContentsPath() override { return GetApplicationPath(); }
    std::string GetCachesPath() override;
};
