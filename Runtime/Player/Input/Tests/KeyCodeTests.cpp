/*
 * Checks the key-code names in both directions: name to code through StringToKey, code to name
 * through KeyToString. The name lookups need the map built beforehand, which the test level's
 * environment does through InputManager's class start-up. The last test takes that shared map down
 * and builds it again, so tests that run after it still find their names.
 */
#include <gtest/gtest.h>
#include <set>
#include <string>
#include "Runtime/Player/Input/KeyCodes.h"

TEST(KeyCodeNames, NamesFindTheirCodesCaseSensitively)
{
    // Joystick buttons lie in blocks of 20 from 330, the first block for names without a joystick
    // number: joystick 3 button 4 is 350 + 2 * 20 + 4 = 394. A name that isn't found gives 0.
    const struct
    {
        const char* name;
        int code;
    } cases[] = {
        {"space", 32},  {"joystick 3 button 4", 394}, {"joystick 11 button 19", 569}, {"mouse 0", 323},
        {"mouse 6", 329}, {"joystick button 19", 349}, {"joystick 1 button 0", 350},  {"backspace", 8},
        {"\"", 34},     {"@", 64},                     {"\\", 92},                     {"z", 122},
        {"delete", 127}, {"world 0", 160},             {"world 95", 255},              {"[0]", 256},
        {"[9]", 265},   {"[.]", 266},                  {"equals", 272},                {"page down", 281},
        {"f1", 282},    {"f15", 296},                  {"numlock", 300},               {"undo", 322},
        {"Space", 0},   {"A", 0},                      {"joystick 12 button 0", 0},    {"", 0},
        {"%", 0},       {"joystick 1 button 20", 0},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(StringToKey(entry.name), entry.code) << entry.name;
}

TEST(KeyCodeNames, CodesOutsideTheTableAndUnnamedCodesHaveTheEmptyName)
{
    EXPECT_EQ(KeyToString(37), "");
    EXPECT_EQ(KeyToString(570), "");
    EXPECT_EQ(KeyToString(-1), "");
    EXPECT_EQ(KeyToString(0), "");
    EXPECT_EQ(KeyToString(65), "");
    EXPECT_EQ(KeyToString(303), "right shift");
    EXPECT_EQ(KeyToString(97), "a");
}

TEST(KeyCodeNames, EveryNamedCodeRoundTripsAndNoTwoCodesShareAName)
{
    const auto isUnnamed = [](int code) {
        return (code >= 0 && code <= 7) || code == 10 || code == 11 || (code >= 14 && code <= 18) ||
               (code >= 20 && code <= 26) || (code >= 28 && code <= 31) || code == 37 || (code >= 65 && code <= 90) ||
               (code >= 123 && code <= 126) || (code >= 128 && code <= 159) || (code >= 297 && code <= 299);
    };
    std::set<std::string> names;
    int named = 0;
    for (int code = 0; code < kKeyCodeCount; ++code)
    {
        const std::string name = KeyToString(code);
        EXPECT_EQ(name.empty(), isUnnamed(code)) << code;
        EXPECT_STREQ(GetKeyCodeNames()[code], name.c_str());
        if (name.empty())
            continue;
        ++named;
        EXPECT_TRUE(names.insert(name).second) << name;
        EXPECT_EQ(StringToKey(name), code) << name;
    }
    // Codes run from 0 to 569, and isUnnamed covers 92 of these 570, which leaves 478.
    EXPECT_EQ(named, 478);
}

TEST(KeyCodeNames, TheMapIsTheOnlyWayFromNameToCode)
{
    DestroyKeyNameMap();
    EXPECT_FALSE(IsKeyNameMapBuilt());
    // Without the map even a valid name gives 0, while code to name still works because it doesn't
    // depend on the map.
    EXPECT_EQ(StringToKey("space"), 0);
    EXPECT_EQ(KeyToString(32), "space");
    BuildKeyNameMap();
    BuildKeyNameMap(); // building again replaces the map
    EXPECT_TRUE(IsKeyNameMapBuilt());
    EXPECT_EQ(StringToKey("space"), 32);
}
