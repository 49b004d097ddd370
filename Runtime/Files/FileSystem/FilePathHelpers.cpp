/*
 * Finds the last component without copying: the result points into the caller's string and lives
 * as long as it does.
 */
#include "Runtime/Files/FileSystem/FilePathHelpers.h"
#include <cstring>

namespace filepath
{
const char* LastPathComponentOf(const char* path)
{
    if (path == nullptr)
        return "";
    if (const char* slash = std::strrchr(path, '/'))
        return slash + 1;
    if (const char* backslash = std::strrchr(path, '\\'))
        return backslash + 1;
    return path;
}
}
