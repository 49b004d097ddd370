/*
 * Checks string, integer and yes/no preferences against the standard user defaults, which are
 * shared by the whole process and are therefore pointed at a temporary folder for each test. Keys
 * are made safe on the way in and out, so two spellings can name one entry. Reads fall back to the
 * caller's default when the stored value has the wrong form.
 */
#include <gtest/gtest.h>
#include "Platform/Shell/UserDefaults.h"
#include "Runtime/Core/Foundation/Utilities/BoolPreferences.h"
#include "Runtime/Testing/FileSystem/FileTestSupport.h"
#include "Runtime/iOS/Preferences.h"

namespace
{
class PreferencesTest : public testing::Test
{
protected:
    void SetUp() override { plat::GetStandardUserDefaults().SetFilePath(plat::UserDefaults::DefaultFilePath(m_Folder.Path())); }
    // Runs before m_Folder is destroyed, so the shared store stops pointing into the folder while
    // it still exists.
    void TearDown() override { plat::GetStandardUserDefaults().SetFilePath(std::string()); }
    TemporaryFolder m_Folder;
};
}

TEST_F(PreferencesTest, KeysWithAtSignsShareTheEntryWithUnderscores)
{
    // Every "@" is replaced, not just the first one.
    EXPECT_EQ(PrefKeyFor("a@b@c"), "a_b_c");
    EXPECT_TRUE(SetPrefString("user@example", "first"));
    EXPECT_EQ(GetPrefString("user_example", "none"), "first");
    SetPrefString("user_example", "second");
    EXPECT_EQ(GetPrefString("user@example", "none"), "second");
    EXPECT_EQ(GetPrefString("other", "none"), "none");
}

TEST_F(PreferencesTest, IntegersReadOnlyFromStoredIntegers)
{
    plat::UserDefaults& defaults = plat::GetStandardUserDefaults();
    struct Case
    {
        plat::PropertyValue stored;
        int expected;
    };
    // A stored 2.0, true or "4" is not converted, and an empty value counts as absent. The default
    // 7 differs from all the stored values, so a silent conversion would show up.
    const Case cases[] = {
        {plat::PropertyValue(3), 3},     {plat::PropertyValue(int64_t{-2}), -2}, {plat::PropertyValue(2.0), 7},
        {plat::PropertyValue(true), 7},  {plat::PropertyValue("4"), 7},          {plat::PropertyValue(), 7},
    };
    for (const Case& c : cases)
    {
        defaults.SetValue("OrlenGraphicsQuality", c.stored);
        EXPECT_EQ(GetPrefInt("OrlenGraphicsQuality", 7), c.expected);
    }
}

TEST_F(PreferencesTest, StatsMarkerIsAYesNoFlagAndSynchroniseWritesTheFile)
{
    EXPECT_FALSE(GetBoolPreference("StatsDone", false));
    // "maybe" is neither yes nor no. Asking with both defaults proves that the default decides,
    // not a fixed answer.
    SetPrefString("StatsDone", "maybe");
    EXPECT_TRUE(GetBoolPreference("StatsDone", true));
    EXPECT_FALSE(GetBoolPreference("StatsDone", false));
    SetBoolPreference("StatsDone", true);
    // The file is then read directly, past the store, to show that the value reached the disk.
    SynchronizePrefs();
    EXPECT_NE(ReadFileDirectly(plat::UserDefaults::DefaultFilePath(m_Folder.Path())).find("\"StatsDone\": \"yes\""),
              std::string::npos);
}

TEST_F(PreferencesTest, YesNoFlagsGoThroughTheSafeKeysOnceTheStoreIsInstalled)
{
    // The installed store is process-wide. The checks below are EXPECTs, so a failing one still
    // lets the last line remove it.
    SetIStringPreferenceStore(&GetUserDefaultsPreferenceStore());
    EXPECT_TRUE(SetBoolPreference("Stats@Done", true));
    EXPECT_EQ(GetPrefString("Stats_Done", "none"), "yes");
    EXPECT_TRUE(GetBoolPreference("Stats_Done", false)) << "one entry for both spellings";
    SetPrefString("Stats_Done", "maybe");
    EXPECT_TRUE(GetBoolPreference("Stats@Done", true));
    EXPECT_FALSE(GetBoolPreference("Stats@Done", false)) << "other text reads as the default";
    SetIStringPreferenceStore(nullptr);
}
