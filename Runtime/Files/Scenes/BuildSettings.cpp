/*
 * Answers which build index, scene name and level file belong together. AwakeAfterLoad derives the
 * level names and the packed version from the stored fields, so a later change to scenes or
 * m_Version shows there only after another call. Name lookups read scenes while level paths read
 * the derived list; awakening leaves both equally long, which lets one build index serve both.
 */
#include "Runtime/Files/Scenes/BuildSettings.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/Foundation/Strings/StringUtilities.h"
#include "Runtime/Core/Foundation/Strings/VersionNumber.h"
#include "Runtime/Core/Foundation/Utilities/PathNameUtility.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"

BuildSettings::BuildSettings(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_VersionNumber(VersionStringToNumber(kDefaultVersion))
{
}

void BuildSettings::AwakeAfterLoad(int awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    m_LevelNames = scenes;
    if (m_LevelNames.empty())
    {
        // The first scene always exists: it is the one stored in "mainData".
        m_LevelNames.assign(1, "mainData");
        // Keeps scenes as long as the level names, so build index 0 is in range for both lists.
        scenes.assign(1, std::string());
    }
    else
    {
        m_LevelNames[0] = "mainData";
        // Three scenes give "mainData", "level0" and "level1".
        for (size_t index = 1; index < m_LevelNames.size(); ++index)
            m_LevelNames[index] = Format("level%d", static_cast<int>(index - 1));
    }
    m_VersionNumber = VersionStringToNumber(m_Version.c_str());
}

int BuildSettings::GetSceneIndex(const std::string& name) const
{
    for (size_t index = 0; index < scenes.size(); ++index)
    {
        // A scene stored as "Levels/Menu.scene" is compared as "Menu", so "menu" finds it. Scenes
        // in different folders can share a name; the lowest build index wins.
        if (StringCompareIgnoreCase(GetSceneName(static_cast<int>(index)).c_str(), name.c_str()) == 0)
            return static_cast<int>(index);
    }
    return -1;
}

std::string BuildSettings::GetSceneName(int buildIndex) const
{
    if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= scenes.size())
        return std::string();
    return DeletePathNameExtension(GetLastPathNameComponent(scenes[static_cast<size_t>(buildIndex)]));
}

std::string BuildSettings::GetLevelPath(int buildIndex) const
{
    if (buildIndex < 0 || buildIndex >= GetLevelCount())
        return std::string();
    return m_LevelNames[static_cast<size_t>(buildIndex)];
}

BuildSettings* GetBuildSettingsPtr()
{
    return ObjectCast<BuildSettings>(GetManagerFromSlot(kBuildSettingsSlot));
}

BuildSettings& GetBuildSettings()
{
    // Needs the manager to be in its slot already; code that may run earlier has to take the
    // pointer and test it.
    return *GetBuildSettingsPtr();
}

void RegisterClassCallbacks_BuildSettings()
{
    RegisterClassCallbacks(BuildSettings::kClassID, &RegisterObjectClass<BuildSettings>, nullptr, nullptr, nullptr);
}
