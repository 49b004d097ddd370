/*
 * Checks how build settings map scenes to files and indices, and how they are stored. The fixture
 * makes settings objects, awakes them and by default installs them in the manager slot, which is
 * where ResolveSceneToLoad finds them. Lookup tests compare paths, index and captured log
 * messages. The last two tests leave the slot alone and check the packed version number and the
 * exact serialised bytes.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Files/Scenes/BuildSettings.h"
#include "Runtime/Files/Scenes/SceneLookup.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/Transfer/ByteBuilder.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"

namespace
{
// Must match the text in ResolveSceneToLoad character for character, as the tests compare whole
// messages.
const char* const kNotInBuildSettings =
    "Scene '%s' (%d) couldn't be loaded because it has not been added to the build settings or the asset bundle has "
    "not been loaded.\nTo add a scene to the build settings use the menu File->Build Settings...";

std::string NotInBuildSettingsMessage(const std::string& name, int buildIndex)
{
    char text[512];
    std::snprintf(text, sizeof(text), kNotInBuildSettings, name.c_str(), buildIndex);
    return text;
}

// Build settings in slot 10, gone again after the test.
class BuildSettingsTest : public testing::Test
{
protected:
    // The slot is emptied before the objects are destroyed, so it does not point at a destroyed
    // one.
    void TearDown() override
    {
        SetManagerInSlot(kBuildSettingsSlot, nullptr);
        for (BuildSettings* settings : m_Made)
            DestroyObject(settings);
    }

    // Scenes are assigned before the awake step so that it works on the test's list. Pass false
    // for install when a test needs no lookup through the slot. Each object is remembered for
    // TearDown, and with several installs the last one stays in the slot.
    BuildSettings& Make(const std::vector<std::string>& scenes, bool install = true)
    {
        BuildSettings* settings =
            static_cast<BuildSettings*>(CreateObjectOfClass(BuildSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Made.push_back(settings);
        settings->scenes = scenes;
        settings->AwakeAfterLoad(0);
        if (install)
            SetManagerInSlot(kBuildSettingsSlot, settings);
        return *settings;
    }

    std::vector<BuildSettings*> m_Made;
};

// Covers a path with folder and extension as well as a bare name.
const std::vector<std::string> kThreeScenes = {"Scenes/Menu.dat", "Scenes/Game.dat", "End"};

TEST_F(BuildSettingsTest, TheFirstSceneIsMainDataAndTheOthersAreLevelFilesCountedFromZero)
{
    BuildSettings& settings = Make(kThreeScenes);
    EXPECT_EQ(settings.GetLevelCount(), 3);
    // Index 0 is the special name and index n above it gives level n-1. Index 3 is one past the
    // end, and out-of-range values give an empty path, which ResolveSceneToLoad treats as not
    // found.
    const struct
    {
        int buildIndex;
        const char* path;
    } cases[] = {{0, "mainData"}, {1, "level0"}, {2, "level1"}, {3, ""}, {-1, ""}, {100, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(settings.GetLevelPath(c.buildIndex), c.path) << c.buildIndex;
    // The stored paths themselves are kept.
    EXPECT_EQ(settings.scenes, kThreeScenes);
}

TEST_F(BuildSettingsTest, AnEmptySceneListStillHasMainDataAndOneEmptyScene)
{
    BuildSettings& settings = Make({});
    EXPECT_EQ(settings.GetLevelCount(), 1);
    EXPECT_EQ(settings.GetLevelPath(0), "mainData");
    EXPECT_EQ(settings.scenes, std::vector<std::string>({""}));

    LogCapture capture;
    // The outputs start with values that differ from the failure results, which proves that the
    // call resets them.
    std::string scenePath = "x", sharedAssetsPath = "x";
    int index = 5;
    EXPECT_FALSE(ResolveSceneToLoad("Menu", -1, scenePath, sharedAssetsPath, index));
    EXPECT_EQ(scenePath, "");
    EXPECT_EQ(sharedAssetsPath, "");
    EXPECT_EQ(index, -1);
    EXPECT_EQ(capture.Count(NotInBuildSettingsMessage("Menu", -1)), 1);
}

TEST_F(BuildSettingsTest, NamesMatchWithoutFoldersExtensionOrLetterCaseAndTheFirstMatchWins)
{
    // The second and fourth entries both reduce to "game", so a lookup must return 1 and not 3.
    BuildSettings& settings = Make({"Scenes/Menu.dat", "Scenes/Game.dat", "End", "Other/game.level"});
    const struct
    {
        const char* name;
        int index;
    } cases[] = {{"Menu", 0},  {"menu", 0},  {"MENU", 0},         {"Game", 1},  {"GAME", 1}, {"End", 2},
                 {"end", 2},   {"Menu.dat", -1}, {"Scenes/Menu", -1}, {"Men", -1}, {"", -1},   {"Level", -1}};
    // Folder and extension are stripped from the stored paths but not from the name asked for, so
    // "Menu.dat" and "Scenes/Menu" fail. "Men" shows that a prefix is not enough, and "Level" that
    // an extension does not count as a name.
    for (const auto& c : cases)
        EXPECT_EQ(settings.GetSceneIndex(c.name), c.index) << c.name;
}

TEST_F(BuildSettingsTest, LookupGivesTheSceneFileItsSharedAssetsAndItsIndex)
{
    Make(kThreeScenes);
    // The first three rows resolve by name and the last two by index. The row named "ignored"
    // shows that a name has no say once an index is given.
    const struct
    {
        const char* name;
        int buildIndex;
        const char* scenePath;
        const char* sharedAssetsPath;
        int resolvedIndex;
    } cases[] = {
        {"Menu", -1, "mainData", "sharedassets0.assets", 0},
        {"game", -1, "level0", "sharedassets1.assets", 1},
        {"End", -1, "level1", "sharedassets2.assets", 2},
        {"", 0, "mainData", "sharedassets0.assets", 0},
        {"ignored", 2, "level1", "sharedassets2.assets", 2},
    };
    for (const auto& c : cases)
    {
        LogCapture capture;
        std::string scenePath, sharedAssetsPath;
        // Neither success nor failure yields -7, so a call that left the index alone would be
        // caught.
        int index = -7;
        EXPECT_TRUE(ResolveSceneToLoad(c.name, c.buildIndex, scenePath, sharedAssetsPath, index)) << c.name;
        EXPECT_EQ(scenePath, c.scenePath) << c.name;
        EXPECT_EQ(sharedAssetsPath, c.sharedAssetsPath) << c.name;
        EXPECT_EQ(index, c.resolvedIndex) << c.name;
        EXPECT_TRUE(capture.Entries().empty()) << c.name;
    }
}

TEST_F(BuildSettingsTest, ScenesOutsideTheBuildSettingsAreReportedWithTheIndexAsked)
{
    Make(kThreeScenes);
    // One unknown name, then indices outside 0 to 2. "Menu" with 7 fails although the name exists,
    // because the index decides, and -2 and -5 are not taken as requests by name.
    const struct
    {
        const char* name;
        int buildIndex;
    } cases[] = {{"Nowhere", -1}, {"", 3}, {"", -2}, {"Menu", 7}, {"Menu", -5}};
    for (const auto& c : cases)
    {
        LogCapture capture;
        std::string scenePath, sharedAssetsPath;
        // Starts at a valid index, so the -1 expected below must come from the call.
        int index = 0;
        EXPECT_FALSE(ResolveSceneToLoad(c.name, c.buildIndex, scenePath, sharedAssetsPath, index));
        EXPECT_EQ(index, -1);
        EXPECT_TRUE(scenePath.empty() && sharedAssetsPath.empty());
        // Asserted rather than expected, because the checks after it read the first entry.
        ASSERT_EQ(capture.Entries().size(), 1u) << c.name << c.buildIndex;
        EXPECT_EQ(capture.Entries()[0].message, NotInBuildSettingsMessage(c.name, c.buildIndex));
        EXPECT_EQ(capture.Entries()[0].mode, static_cast<uint32_t>(kLogModeError));
    }
}

TEST_F(BuildSettingsTest, TheVersionNumberIsThePackedVersionTextAndThePlatformIsEight)
{
    BuildSettings& fresh = Make({}, false);
    EXPECT_EQ(fresh.m_Version, "1.6.0");
    // The text splits into 01, 6 and 0, followed by an 8 and 000. Below, "2.6.1f3" gives 02, 6, 1,
    // the same 8 and 003, so the number after the letter fills the last three digits.
    EXPECT_EQ(fresh.GetVersionNumber(), 0x01608000u);

    BuildSettings& loaded = Make({}, false);
    loaded.m_Version = "2.6.1f3";
    // The awake step runs again because Make already ran it with the default version text.
    loaded.AwakeAfterLoad(3);
    EXPECT_EQ(loaded.GetVersionNumber(), 0x02618003u);
    EXPECT_EQ(GetRuntimePlatform(), 8);
}

TEST_F(BuildSettingsTest, TheStoredFormKeepsTheUnnamedBytesAndAlignsBeforeTheVersion)
{
    BuildSettings& settings = Make({"A"}, false);
    // These two flags are set to opposite values and sit at different places in the flag block, so
    // a swapped or shifted byte shows up in the comparison.
    settings.hasShadows = false;
    settings.hasClusterRendering = true;
    settings.m_GraphicsAPIs.push_back(16);
    settings.m_GraphicsAPIs.push_back(8);
    Hash128 hash;
    // Just the first byte is set. The expected bytes below follow it with fifteen zeros, which
    // fixes the stored hash at sixteen bytes.
    hash.bytes[0] = 0xAB;
    settings.runtimeClassHashes.push_back({114, hash});

    ByteBuilder expected(false);
    // Lists are written as a count followed by their elements, and text as a length followed by
    // its characters: one scene, length 1, then "A".
    expected.I32(1).I32(1).Text("A").Pad(); // scenes
    expected.I32(0);                         // preloadedPlugins
    // hasRenderTexture, four unused, isEmbedded, unused, hasShadows, hasSoftShadows,
    // hasLocalLightShadows, unused, enableDynamicBatching, isDebugBuild, usesOnMouseEvents, unused,
    // hasClusterRendering
    for (uint8_t flag : {1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 1, 1, 1, 0, 1})
        expected.U8(flag);
    expected.Pad();
    expected.I32(5).Text("1.6.0").Pad().I32(0); // m_Version, m_AuthToken
    expected.I32(1).I32(114).U8(0xAB);
    for (int i = 1; i < 16; ++i)
        expected.U8(0);
    expected.I32(0);             // scriptHashes
    expected.I32(2).I32(16).I32(8); // m_GraphicsAPIs

    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    SaveObjectToBytes(settings, bytes, 0);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), expected.Bytes());

    // Reading starts from a second object with an empty scene list, so the values checked below
    // come from the bytes and not from the object that was saved.
    BuildSettings& read = Make({}, false);
    LoadObjectFromBytes(read, bytes, 0);
    read.AwakeAfterLoad(3);
    EXPECT_EQ(read.scenes, std::vector<std::string>({"A"}));
    EXPECT_FALSE(read.hasShadows);
    EXPECT_TRUE(read.hasClusterRendering);
    EXPECT_TRUE(read.hasRenderTexture && read.hasSoftShadows && read.usesOnMouseEvents);
    ASSERT_EQ(read.m_GraphicsAPIs.size(), 2u);
    EXPECT_EQ(read.m_GraphicsAPIs[0], 16);
    ASSERT_EQ(read.runtimeClassHashes.size(), 1u);
    EXPECT_EQ(read.runtimeClassHashes[0].first, 114);
    EXPECT_EQ(read.runtimeClassHashes[0].second.bytes[0], 0xAB);
    EXPECT_EQ(read.GetLevelPath(0), "mainData");
}
} // namespace
