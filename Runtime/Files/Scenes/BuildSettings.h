#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Hashes/Hash128.h"
#include "Runtime/Core/ObjectModel/BaseClasses/GameManager.h"

// One entry of the stored class-hash table.
struct RuntimeClassHash
{
    int32_t first = 0;
    Hash128 second;
};

// One entry of the stored script-hash table.
struct ScriptHash
{
    Hash128 first;
    Hash128 second;
};

// What was built into the app (manager slot 10): the scenes in build order, the rendering
// features the content uses, the graphics APIs to try and the version of the tool that wrote the
// data. The file of each scene follows from its build index: "mainData" for 0, "level%d" with the
// index minus one for the others.
class BuildSettings : public GlobalGameManager
{
    ORLEN_DECLARE_OBJECT_CLASS(BuildSettings, GlobalGameManager, false)
public:
    static constexpr int kStoredVersion = 2;
    static constexpr const char* kDefaultVersion = "1.6.0";

    BuildSettings(MemoryLabel label, ObjectCreationMode mode);

    // Rebuilds the level names from the scenes (an empty list becomes one empty scene, the first
    // scene's file is "mainData") and the version number from m_Version.
    void AwakeAfterLoad(int awakeMode) override;

    // Stored fields in order, with seven unnamed bytes among the switches (BuildSettingsTransfer.cpp).
    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    // The first build index whose scene path, without folders and extension, equals the name
    // ignoring ASCII case; -1 when none does.
    int GetSceneIndex(const std::string& name) const;
    // The name GetSceneIndex finds the build index by; empty outside the scene list.
    std::string GetSceneName(int buildIndex) const;
    // The file of the scene with that build index; empty outside the level list.
    std::string GetLevelPath(int buildIndex) const;
    int GetLevelCount() const { return static_cast<int>(m_LevelNames.size()); }

    // m_Version packed by VersionStringToNumber.
    uint32_t GetVersionNumber() const { return m_VersionNumber; }

    std::vector<std::string> scenes;
    std::vector<std::string> preloadedPlugins;
    bool hasRenderTexture = true;
    bool isEmbedded = false;
    bool hasShadows = true;
    bool hasSoftShadows = true;
    bool hasLocalLightShadows = true;
    bool enableDynamicBatching = true;
    bool isDebugBuild = true;
    bool usesOnMouseEvents = true;
    bool hasClusterRendering = false;
    std::string m_Version = kDefaultVersion;
    std::string m_AuthToken;
    std::vector<RuntimeClassHash> runtimeClassHashes;
    std::vector<ScriptHash> scriptHashes;
    dynamic_array<int32_t> m_GraphicsAPIs{kMemDefault};

private:
    // Stored and read in place; nothing uses them.
    uint8_t m_UnusedBytes[7] = {};
    std::vector<std::string> m_LevelNames;
    uint32_t m_VersionNumber = 0;
};

// The manager of slot 10, or null before the global managers are loaded.
BuildSettings* GetBuildSettingsPtr();
BuildSettings& GetBuildSettings();

// The platform number of this build; tests of code that differs by platform (the desktop's
// in-place text editing) answer another one for their span.
inline constexpr int kRuntimePlatform = 8;
inline int gRuntimePlatformForTests = -1;
inline int GetRuntimePlatform() { return gRuntimePlatformForTests >= 0 ? gRuntimePlatformForTests : kRuntimePlatform; }

// The class's entry in the class list; runs before the class list where this library is linked.
void RegisterClassCallbacks_BuildSettings();
