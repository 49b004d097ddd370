/*
 * Tests the platform helpers for language, launch storyboard, idle timer, fallback fonts and the
 * low memory flag, and the system font lookup. Several helpers keep their first answer for the
 * life of the process, so the tests change the source to show that the old answer stays, then call
 * the reset functions to force a new read. The state touched is shared, which is why tests reset
 * it again before they end.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "Platform/Shell/Application.h"
#include "Platform/Shell/Bundle.h"
#include "Platform/Shell/DeviceInformation.h"
#include "Platform/Shell/UserDefaults.h"
#include "Runtime/iOS/PlatformUtilities.h"
#include "Runtime/iOS/SystemFonts.h"

TEST(PlatformUtilities, LanguageCodesByExactMatchThenByTheirFirstTwoCharacters)
{
    struct Case
    {
        const char* code;
        int value;
    };
    // "hu-HU" has the same value as "hu" through its first two characters. "zh-HK", "zh-TW" and
    // "zh-Hans" share those characters but differ in value, so the full code must be tried first.
    // An unknown, empty or one-character code gives 42.
    const Case cases[] = {
        {"hu", 18}, {"hu-HU", 18}, {"zh-HK", 41}, {"zh-TW", 6},  {"zh-Hans", 40}, {"pt-BR", 28}, {"en", 10},
        {"iw", 17}, {"nb-NO", 26}, {"vi", 39},    {"xx-YY", 42}, {"", 42},        {"q", 42},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SystemLanguageFromCode(c.code), c.value) << c.code;
}

TEST(PlatformUtilities, SystemLanguageComesFromTheAppleLanguagesListOncePerProcess)
{
    plat::UserDefaults& defaults = plat::GetStandardUserDefaults();
    defaults.SetValue("AppleLanguages", plat::PropertyValue(plat::PropertyValue::Array{"hu-HU", "en"}));
    plat::ResetDeviceInformation();
    ResetPlatformUtilityCaches();
    EXPECT_EQ(GetSystemLanguage(), 18);
    defaults.SetValue("AppleLanguages", plat::PropertyValue(plat::PropertyValue::Array{"fr"}));
    // The list now says "fr", yet the first answer holds until the caches are reset.
    EXPECT_EQ(GetSystemLanguage(), 18);

    defaults.SetValue("AppleLanguages", plat::PropertyValue(plat::PropertyValue::Array{}));
    plat::ResetDeviceInformation();
    ResetPlatformUtilityCaches();
    // An empty list has no first language to look up, so the answer is the unknown value.
    EXPECT_EQ(GetSystemLanguage(), kSystemLanguageUnknown);
    defaults.SetValue("AppleLanguages", plat::PropertyValue());
    plat::ResetDeviceInformation();
    ResetPlatformUtilityCaches();
}

TEST(PlatformUtilities, LaunchStoryboardNameIsReadOnceAndNullWhenAbsent)
{
    plat::PropertyValue info;
    info["UILaunchStoryboardName"] = "LaunchScreen";
    plat::Bundle::Main().SetInfoValuesForTesting(&info);
    ResetPlatformUtilityCaches();
    const char* name = GetLaunchStoryboardName();
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name, "LaunchScreen");
    plat::PropertyValue changed;
    plat::Bundle::Main().SetInfoValuesForTesting(&changed);
    // Compares addresses, not text: the same cached string must come back although the bundle no
    // longer has the entry.
    EXPECT_EQ(GetLaunchStoryboardName(), name);

    ResetPlatformUtilityCaches();
    EXPECT_EQ(GetLaunchStoryboardName(), nullptr);
    info["UILaunchStoryboardName"] = "Late";
    plat::Bundle::Main().SetInfoValuesForTesting(&info);
    // Absence is remembered too: a name that appears after the first read is not picked up.
    EXPECT_EQ(GetLaunchStoryboardName(), nullptr);
    // Withdraws the pointer while the local property value it refers to still exists.
    plat::Bundle::Main().SetInfoValuesForTesting(nullptr);
    ResetPlatformUtilityCaches();
}

TEST(PlatformUtilities, IdleTimerFallbackFontsAndLowMemoryFlag)
{
    SetIdleTimerEnabled(false);
    EXPECT_FALSE(IsIdleTimerEnabled());
    // The application stores the opposite sense, so enabling the timer must clear its disabled
    // flag.
    EXPECT_TRUE(plat::Application::Shared().IsIdleTimerDisabled());
    SetIdleTimerEnabled(true);
    EXPECT_TRUE(IsIdleTimerEnabled());

    const char* const* names = GetFallbackFontNames();
    int count = 0;
    // The list has no separate length; a null pointer ends it.
    while (names[count] != nullptr)
        ++count;
    EXPECT_EQ(count, 9);
    EXPECT_STREQ(names[0], "Hiragino Kaku Gothic ProN");
    EXPECT_STREQ(names[8], ".LastResort");

    // Cleared first, so that a flag set earlier cannot pass for the effect of the warning.
    ClearLowMemoryFlag();
    OnLowMemoryWarning();
    EXPECT_TRUE(IsLowMemoryFlagged());
    ClearLowMemoryFlag();
}

TEST(SystemFonts, FamiliesFoundByNameAndUnknownFamiliesGiveAnEmptyRecord)
{
    const std::vector<SystemFontInfo> fonts = GetAllSystemFonts();
    ASSERT_FALSE(fonts.empty());
    // The family is taken from the machine's own list, so no particular font is assumed, only that
    // at least one is installed.
    const SystemFontInfo found = GetSystemFontByName(fonts.front().family, false, false);
    EXPECT_EQ(found.family, fonts.front().family);
    EXPECT_FALSE(found.path.empty());
    const SystemFontInfo none = GetSystemFontByName("No Such Family Anywhere", true, true);
    EXPECT_TRUE(none.name.empty() && none.family.empty() && none.style.empty() && none.path.empty());
    EXPECT_FALSE(none.bold || none.italic);
}
