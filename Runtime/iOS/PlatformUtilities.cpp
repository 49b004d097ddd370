/*
 * Answers small platform questions for the engine. The language number and the storyboard name are
 * looked up on the first call and then served from file-level variables until the caches are
 * reset; the idle timer calls go straight to the shell's application object. The low-memory flag
 * is atomic, so it can be raised and read on different threads, while the two cached values have
 * no such guard.
 */
#include "Runtime/iOS/PlatformUtilities.h"
#include <atomic>
#include <cstring>
#include <optional>
#include "Platform/Shell/Application.h"
#include "Platform/Shell/Bundle.h"
#include "Platform/Shell/DeviceInformation.h"

namespace
{
struct SystemLanguageCode
{
    const char* code;
    int value;
};

// Order matters for the two-character search: the first entry that fits wins, so plain "zh" has to
// stand before its longer variants.
const SystemLanguageCode kSystemLanguageTable[] = {
    {"af", 0},       {"ar", 1},       {"eu", 2},      {"be", 3},  {"bg", 4},  {"ca", 5},  {"zh", 6},  {"zh-Hans", 40},
    {"zh-Hant", 41}, {"zh-HK", 41},   {"hr", 31},     {"cs", 7},  {"da", 8},  {"nl", 9},  {"en", 10}, {"et", 11},
    {"fo", 12},      {"fi", 13},      {"fr", 14},     {"de", 15}, {"el", 16}, {"he", 17}, {"iw", 17}, {"hu", 18},
    {"is", 19},      {"id", 20},      {"in", 20},     {"it", 21}, {"ja", 22}, {"ko", 23}, {"lv", 24}, {"lt", 25},
    {"no", 26},      {"nb", 26},      {"pl", 27},     {"pt", 28}, {"ro", 29}, {"ru", 30}, {"sr", 31}, {"sk", 32},
    {"sl", 33},      {"es", 34},      {"sv", 35},     {"th", 36}, {"tr", 37}, {"uk", 38}, {"vi", 39},
};
static_assert(sizeof(kSystemLanguageTable) / sizeof(kSystemLanguageTable[0]) == 47);

// Negative means not looked up yet. The unknown number 42 is not negative, so an unknown language
// is kept as well and not looked up again.
int g_SystemLanguage = -1;
// A flag of its own is needed because an empty name is also a finished answer: the key is absent
// or not text.
bool g_StoryboardNameRead = false;
std::optional<std::string> g_StoryboardName;
std::atomic<bool> g_LowMemory{false};
}

// "zh-Hant" matches exactly and gives 41; "zh-TW" has no entry, so the second pass takes "zh" and
// gives 6. Null gives the unknown number.
int SystemLanguageFromCode(const char* code)
{
    if (code == nullptr)
        return kSystemLanguageUnknown;
    for (const SystemLanguageCode& entry : kSystemLanguageTable)
    {
        if (std::strcmp(code, entry.code) == 0)
            return entry.value;
    }
    for (const SystemLanguageCode& entry : kSystemLanguageTable)
    {
        if (std::strncmp(code, entry.code, 2) == 0)
            return entry.value;
    }
    return kSystemLanguageUnknown;
}

int GetSystemLanguage()
{
    if (g_SystemLanguage < 0)
    {
        const char* preferred = OrlenPreferredLanguage();
        g_SystemLanguage = preferred != nullptr ? SystemLanguageFromCode(preferred) : kSystemLanguageUnknown;
    }
    return g_SystemLanguage;
}

const char* GetLaunchStoryboardName()
{
    if (!g_StoryboardNameRead)
    {
        g_StoryboardNameRead = true;
        const plat::PropertyValue value = plat::Bundle::Main().GetInfoValue("UILaunchStoryboardName");
        if (value.IsString())
            g_StoryboardName = value.AsString();
    }
    // The pointer refers to the kept string and stays valid until the caches are reset.
    return g_StoryboardName ? g_StoryboardName->c_str() : nullptr;
}

// The shell stores the opposite sense, disabled, so both the getter and the setter negate.
bool IsIdleTimerEnabled() { return !plat::Application::Shared().IsIdleTimerDisabled(); }

void SetIdleTimerEnabled(bool enabled) { plat::Application::Shared().SetIdleTimerDisabled(!enabled); }

const char* const* GetFallbackFontNames() { return OrlenSystemFallbackFonts(); }

void OnLowMemoryWarning() { g_LowMemory = true; }
bool IsLowMemoryFlagged() { return g_LowMemory; }
void ClearLowMemoryFlag() { g_LowMemory = false; }

// Leaves the low-memory flag alone, since it is a reported state and not a cached lookup.
void ResetPlatformUtilityCaches()
{
    g_SystemLanguage = -1;
    g_StoryboardNameRead = false;
    g_StoryboardName.reset();
}
