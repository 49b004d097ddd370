#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Hashes/Hash128.h"
#include "Runtime/Core/Foundation/Utilities/PathNameUtility.h"
#include "Runtime/Files/FileSystem/FileFunctions.h"
#include "Runtime/GI/GIDataFiles.h"

// Writes one data file of the GUID where the readers look for it in the folder, making its
// two-digit sub-folder.
inline void WriteGIDataFile(const std::string& folder, const Hash128& guid, const std::string& extension, const std::vector<uint8_t>& bytes)
{
    const std::string path = AppendPathName(folder, GetGIFileRelativePath(guid, extension));
    ASSERT_TRUE(CreateDirectoryRecursive(DeleteLastPathNameComponent(path).c_str())) << path;
    ASSERT_TRUE(WriteBytesToFile(bytes.data(), bytes.size(), path.c_str())) << path;
}
