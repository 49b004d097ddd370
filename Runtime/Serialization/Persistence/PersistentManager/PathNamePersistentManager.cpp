/*
 * Gives every distinct path a stream index, its position in m_PathNames, and finds it again by the
 * ASCII-lowercased path. The spelling first inserted is the one handed back, so "Level0" and
 * "level0" share one index and one name.
 */
#include "Runtime/Core/Foundation/Strings/AsciiCase.h"
#include "Runtime/Serialization/Persistence/PersistentManager/PersistentManager.h"

int32_t PathNamePersistentManager::InsertPathName(const char* path, bool create)
{
    std::string lower = ToLowerASCII(path);
    auto found = m_PathToStreamIndex.find(lower);
    if (found != m_PathToStreamIndex.end())
        return found->second;
    if (!create)
        return -1;
    const int32_t streamIndex = static_cast<int32_t>(m_PathNames.size());
    m_PathNames.emplace_back(path);
    m_PathToStreamIndex.emplace(std::move(lower), streamIndex);
    // Adds the slot for the new index. Names and slots must grow together, because the same index
    // is used for both.
    AddStreamSlot();
    return streamIndex;
}

int32_t PathNamePersistentManager::InsertLabelledPathName(const LabelledString& path, bool create)
{
    return InsertPathName(path.c_str(), create);
}

std::string PathNamePersistentManager::PathIndexToPathName(int32_t streamIndex)
{
    if (streamIndex < 0 || static_cast<size_t>(streamIndex) >= m_PathNames.size())
        return std::string();
    return m_PathNames[streamIndex];
}

LabelledString PathNamePersistentManager::PathIndexToLabelledPathName(int32_t streamIndex)
{
    const std::string name = PathIndexToPathName(streamIndex);
    return LabelledString(name.data(), name.size());
}
