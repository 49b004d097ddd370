/*
 * Answers the shell's questions about the device and keeps what it finds in file-level variables
 * that no lock protects. Most texts go through KeptOrQueried, while numbers start at a value that
 * means "not known yet". Answers build on one another: the density comes from the generation, the
 * generation from the model, and the unique identifier usually from the vendor identifier.
 * SeedPreferredLanguages supplies the default list that OrlenPreferredLanguage reads, so it has to
 * run before a language is first kept to have an effect on that answer.
 */
#include "Platform/Shell/DeviceInformation.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include "Platform/Shell/DeviceDescription.h"
#include "Platform/Shell/Md5.h"
#include "Platform/Shell/ProcessorCount.h"
#include "Platform/Shell/UserDefaults.h"

namespace
{
// A kept text: once set, its pointer stays valid for the process.
struct KeptDeviceText
{
    std::optional<std::string> value;

    // Copies the text and returns a pointer into the copy. Storing a second text could move or
    // overwrite the buffer behind pointers already handed out, so callers try Get first. Empty
    // text leaves the value unset, which is what makes the next call query again.
    const char* Keep(const std::string& text)
    {
        if (text.empty())
            return nullptr;
        value = text;
        return value->c_str();
    }
    const char* Get() const { return value ? value->c_str() : nullptr; }
};

KeptDeviceText g_Model, g_SystemName, g_SystemVersion, g_VendorIdentifier, g_PreferredLanguage, g_UniqueIdentifier;
int g_ProcessorCount = -1;
int g_Generation = 0;
float g_Dpi = -1.0f;

// The query is a plain function pointer, so the lambdas passed in cannot capture anything.
const char* KeptOrQueried(KeptDeviceText& kept, std::string (*query)())
{
    if (const char* known = kept.Get())
        return known;
    return kept.Keep(query());
}

// Tests the prefix and, when number is given, reads the digits after it: "iPad4,5" with prefix
// "iPad4," gives 5. With no digits there atoi gives 0. The number is left untouched when the
// prefix does not match.
bool ModelHasPrefix(const std::string& model, const char* prefix, int* number)
{
    const size_t length = std::strlen(prefix);
    if (model.compare(0, length, prefix) != 0)
        return false;
    if (number != nullptr)
        *number = std::atoi(model.c_str() + length);
    return true;
}

std::string LanguageFromLocaleName(std::string name)
{
    // The codeset and modifier are cut before the name is tested, so "C.UTF-8" becomes "C" and
    // counts as no language, while "pt_BR.UTF-8" ends as "pt-BR".
    const size_t cut = name.find_first_of(".@");
    if (cut != std::string::npos)
        name.resize(cut);
    if (name.empty() || name == "C" || name == "POSIX")
        return std::string();
    for (char& c : name)
    {
        if (c == '_')
            c = '-';
    }
    return name;
}

std::string LinkLevelIdentifier()
{
    uint8_t address[6];
    if (!plat::GetLinkLevelAddress(plat::GetDeviceDescription().primaryInterfaceName, address))
        return std::string();
    // Six pairs of digits and five colons make 17 characters, plus the terminator. Only the 17 are
    // hashed below.
    char text[18];
    std::snprintf(text, sizeof(text), "%02X:%02X:%02X:%02X:%02X:%02X", address[0], address[1], address[2], address[3],
                  address[4], address[5]);
    uint8_t digest[plat::kMd5DigestLength];
    plat::ComputeMd5(text, 17, digest);
    char hex[2 * plat::kMd5DigestLength + 1];
    for (size_t i = 0; i < plat::kMd5DigestLength; ++i)
        std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
    return hex;
}
}

const char* OrlenDeviceModel()
{
    return KeptOrQueried(g_Model, [] { return plat::QueryDeviceModel(); });
}

const char* OrlenSystemName()
{
    return KeptOrQueried(g_SystemName, [] { return plat::GetDeviceDescription().systemName; });
}

const char* OrlenSystemVersion()
{
    return KeptOrQueried(g_SystemVersion, [] { return plat::GetDeviceDescription().systemVersion; });
}

const char* OrlenVendorIdentifier()
{
    return KeptOrQueried(g_VendorIdentifier, [] { return plat::GetDeviceDescription().vendorIdentifier; });
}

const char* OrlenPreferredLanguage()
{
    return KeptOrQueried(g_PreferredLanguage, [] {
        // The list is held by reference, so the value it came from stays in a named local until
        // the first entry has been copied out.
        const plat::PropertyValue languages = plat::GetStandardUserDefaults().GetValue("AppleLanguages");
        const plat::PropertyValue::Array& list = languages.AsArray();
        return list.empty() ? std::string() : list.front().AsString();
    });
}

const char* OrlenDeviceUniqueIdentifier()
{
    if (const char* known = g_UniqueIdentifier.Get())
        return known;
    // The layer's own version is "9.0", so this branch is taken only when a description set for
    // testing carries a version below 7.0.
    if (!plat::IsSystemVersionAtLeast("7.0"))
    {
        if (const char* kept = g_UniqueIdentifier.Keep(LinkLevelIdentifier()))
            return kept;
    }
    // Going through OrlenVendorIdentifier also keeps the vendor text; the identifier then gets its
    // own copy of it.
    const char* vendor = OrlenVendorIdentifier();
    return vendor != nullptr ? g_UniqueIdentifier.Keep(vendor) : nullptr;
}

int OrlenProcessorCount()
{
    if (g_ProcessorCount <= 0)
        g_ProcessorCount = plat::GetProcessorCount();
    return g_ProcessorCount;
}

int OrlenDeviceGeneration()
{
    // Asks for the model directly rather than through OrlenDeviceModel, so it adds to the model
    // query count. An unknown model gives 0 and is therefore queried again on the next call.
    if (g_Generation == 0)
        g_Generation = plat::DeviceGenerationFromModel(plat::QueryDeviceModel());
    return g_Generation;
}

float OrlenDeviceDPI()
{
    if (g_Dpi < 0.0f)
        g_Dpi = plat::DeviceDpiForGeneration(OrlenDeviceGeneration());
    return g_Dpi;
}

const char* const* OrlenSystemFallbackFonts()
{
    static const char* const names[] = {"Hiragino Kaku Gothic ProN", "Heiti TC", "Heiti SC", "AppleSDGothic Neo",
                                        ".Sukhumvit Set UI", "AppleGothic", "Noto Sans Yi", "Helvetica", ".LastResort",
                                        nullptr};
    return names;
}

namespace plat
{
// Tries specific models first and the bare family names last; in the other order "iPhone" would
// catch every phone. Where one prefix covers several generations, the number after the comma
// decides: "iPhone5,2" gives 13 and "iPhone5,3" gives 17.
int DeviceGenerationFromModel(const std::string& model)
{
    int n = 0;
    if (model == "iPhone2,1")
        return 3;
    if (ModelHasPrefix(model, "iPhone3,", nullptr))
        return 8;
    if (ModelHasPrefix(model, "iPhone4,", nullptr))
        return 11;
    if (ModelHasPrefix(model, "iPhone5,", &n))
        return n < 3 ? 13 : 17;
    if (ModelHasPrefix(model, "iPhone6,", nullptr))
        return 18;
    if (ModelHasPrefix(model, "iPhone7,2", nullptr))
        return 21;
    if (ModelHasPrefix(model, "iPhone7,1", nullptr))
        return 22;
    if (ModelHasPrefix(model, "iPhone8,1", nullptr))
        return 25;
    if (ModelHasPrefix(model, "iPhone8,2", nullptr))
        return 26;
    if (model == "iPod4,1")
        return 9;
    if (ModelHasPrefix(model, "iPod5,", nullptr))
        return 14;
    if (ModelHasPrefix(model, "iPad2,", &n))
        return n < 5 ? 10 : 15;
    if (ModelHasPrefix(model, "iPad3,", &n))
        return n < 4 ? 12 : 16;
    // Numbers below 4 give 19, 4 to 6 give 20, and anything higher gives 23.
    if (ModelHasPrefix(model, "iPad4,", &n))
        return n < 4 ? 19 : (n <= 6 ? 20 : 23);
    // The range is part of the condition, so "iPad5,1" is not answered here and falls through to
    // the general 10002.
    if (ModelHasPrefix(model, "iPad5,", &n) && n >= 3)
        return 24;
    if (ModelHasPrefix(model, "iPad6,", &n) && (n == 7 || n == 8))
        return 27;
    if (ModelHasPrefix(model, "iPad6,", &n) && (n == 3 || n == 4))
        return 28;
    if (ModelHasPrefix(model, "iPhone", nullptr))
        return 10001;
    if (ModelHasPrefix(model, "iPad", nullptr))
        return 10002;
    if (ModelHasPrefix(model, "iPod", nullptr))
        return 10003;
    return 0;
}

float DeviceDpiForGeneration(int generation)
{
    switch (generation)
    {
        case 3: case 15: return 163.0f;
        case 10: return 132.0f;
        case 12: case 16: case 19: case 24: case 27: case 10002: return 264.0f;
        case 8: case 9: case 11: case 13: case 14: case 17: case 18: case 20: case 21: case 23: case 25: case 28:
        case 10001: case 10003: return 326.0f;
        case 22: case 26: return 401.0f;
        // A negative density is what OrlenDeviceDPI takes as not known, so it works the value out
        // again on the next call.
        default: return -1.0f;
    }
}

// Walks both texts one dotted part at a time and stops at the first difference. A text that has
// run out keeps yielding 0, so "9" equals "9.0", and an empty version is below "7.0". Characters
// other than digits are skipped without ending the part: "9b2" reads as 92.
int CompareNumericVersions(const std::string& a, const std::string& b)
{
    size_t i = 0, j = 0;
    while (i < a.size() || j < b.size())
    {
        unsigned long long partA = 0, partB = 0;
        for (; i < a.size() && a[i] != '.'; ++i)
            partA = (a[i] >= '0' && a[i] <= '9') ? partA * 10 + static_cast<unsigned>(a[i] - '0') : partA;
        for (; j < b.size() && b[j] != '.'; ++j)
            partB = (b[j] >= '0' && b[j] <= '9') ? partB * 10 + static_cast<unsigned>(b[j] - '0') : partB;
        if (partA != partB)
            return partA < partB ? -1 : 1;
        // Steps over the dot, but never past the end, so the index stays valid for the shorter
        // text.
        if (i < a.size())
            ++i;
        if (j < b.size())
            ++j;
    }
    return 0;
}

bool IsSystemVersionAtLeast(const std::string& threshold)
{
    return CompareNumericVersions(GetDeviceDescription().systemVersion, threshold) >= 0;
}

PropertyValue::Array PreferredLanguagesFromEnvironment(const char* language, const char* lang)
{
    PropertyValue::Array languages;
    if (language != nullptr && language[0] != '\0')
    {
        std::string list = language;
        size_t start = 0;
        // With "de_DE.UTF-8:en" the first pass takes "de-DE" and the second "en". The last piece
        // has no colon, so colon is clamped to the size and start then moves one past it, which
        // ends the loop. Empty pieces are dropped.
        while (start <= list.size())
        {
            const size_t colon = std::min(list.find(':', start), list.size());
            const std::string name = LanguageFromLocaleName(list.substr(start, colon - start));
            if (!name.empty())
                languages.emplace_back(name);
            start = colon + 1;
        }
    }
    // Decided by the result, not by whether LANGUAGE was set: a LANGUAGE of "C" yields nothing and
    // LANG is still used.
    if (languages.empty() && lang != nullptr)
    {
        const std::string name = LanguageFromLocaleName(lang);
        if (!name.empty())
            languages.emplace_back(name);
    }
    return languages;
}

void SeedPreferredLanguages()
{
    GetStandardUserDefaults().RegisterDefault(
        "AppleLanguages", PropertyValue(PreferredLanguagesFromEnvironment(std::getenv("LANGUAGE"), std::getenv("LANG"))));
}

namespace
{
int g_UserInterfaceIdiom = kUserInterfaceIdiomUnspecified;
}

int GetUserInterfaceIdiom() { return g_UserInterfaceIdiom; }
void SetUserInterfaceIdiom(int idiom) { g_UserInterfaceIdiom = idiom; }

// Ends the life of the text pointers handed out so far, so callers must not use them afterwards.
// The numbers return to the values that make their getters query again.
void ResetDeviceInformation()
{
    g_UserInterfaceIdiom = kUserInterfaceIdiomUnspecified;
    for (KeptDeviceText* kept : {&g_Model, &g_SystemName, &g_SystemVersion, &g_VendorIdentifier, &g_PreferredLanguage, &g_UniqueIdentifier})
        kept->value.reset();
    g_ProcessorCount = -1;
    g_Generation = 0;
    g_Dpi = -1.0f;
}

namespace
{
int g_OrientationNotificationBegins = 0;
}

bool IsGeneratingDeviceOrientationNotifications() { return g_OrientationNotificationBegins > 0; }
void BeginGeneratingDeviceOrientationNotifications() { ++g_OrientationNotificationBegins; }
void EndGeneratingDeviceOrientationNotifications()
{
    // Surplus ends are ignored instead of going negative; otherwise the next begin would only
    // bring the count back to 0 and start nothing.
    if (g_OrientationNotificationBegins > 0)
        --g_OrientationNotificationBegins;
}
}
