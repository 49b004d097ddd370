#include "Platform/Shell/ExtendedAttributes.h"
#include <sys/xattr.h>

bool OrlenSetExcludeFromBackup(const char* path, int flag)
{
    if (path == nullptr)
        return false;
    if (flag != 0)
    {
        const unsigned char excluded = 1;
        return setxattr(path, kExcludeFromBackupAttributeName, &excluded, sizeof(excluded), 0) == 0;
    }
    return removexattr(path, kExcludeFromBackupAttributeName) == 0;
}

namespace plat
{
bool HasExcludeFromBackupAttribute(const char* path)
{
    if (path == nullptr)
        return false;
    unsigned char value = 0;
    return getxattr(path, kExcludeFromBackupAttributeName, &value, sizeof(value)) == 1 && value == 1;
}
}
