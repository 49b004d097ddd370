#pragma once

// The device-backup exclusion mark. Apple's file systems keep it as the extended attribute
// "com.apple.MobileBackup"; Linux allows unprivileged attributes only in the "user." namespace,
// so here it is "user.com.apple.MobileBackup" holding the single byte 1.
inline constexpr const char* kExcludeFromBackupAttributeName = "user.com.apple.MobileBackup";

// flag != 0 sets the attribute, flag 0 removes it. Answers whether the system call succeeded:
// removing an attribute the path does not have, or a file system without user attributes, fails.
bool OrlenSetExcludeFromBackup(const char* path, int flag);

namespace plat
{
// Whether the path carries the exclusion mark (for tests and tools).
bool HasExcludeFromBackupAttribute(const char* path);
}
