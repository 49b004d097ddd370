#pragma once
#include <string>
#include <vector>
#include "Platform/Shell/PropertyValue.h"

// The shell's answers about the device. Texts are copied once into buffers that live for the
// process and the same pointer comes back on every later call; a call that finds nothing keeps
// nothing and asks again next time. Numbers are kept the same way: the processor count while
// positive, the generation while not 0, the density while not negative. Main thread (start-up).
const char* OrlenDeviceModel();
const char* OrlenSystemName();
const char* OrlenSystemVersion();
const char* OrlenVendorIdentifier();
// The first entry of the user default "AppleLanguages"; null when the list is empty.
const char* OrlenPreferredLanguage();
// From OS 7.0 on the vendor identifier; before, the MD5 (32 lower-case hex digits) of the primary
// interface's link-level address written as "%02X:%02X:%02X:%02X:%02X:%02X", falling back to the
// vendor identifier.
const char* OrlenDeviceUniqueIdentifier();
int OrlenProcessorCount();
int OrlenDeviceGeneration();
float OrlenDeviceDPI();
// The null-terminated list of nine fallback font names.
const char* const* OrlenSystemFallbackFonts();

namespace plat
{
// The generation number of a model identifier ("iPhone7,2" → 21; 0 when unknown) and the
// density of a generation (−1 when unknown).
int DeviceGenerationFromModel(const std::string& model);
float DeviceDpiForGeneration(int generation);

// Version texts compared numerically, part by part ("8.10" > "8.9"; a missing part counts as 0):
// negative, 0 or positive.
int CompareNumericVersions(const std::string& a, const std::string& b);
bool IsSystemVersionAtLeast(const std::string& threshold);

// The preferred-language list from LANGUAGE (colon-separated) or else LANG, each "ll_CC.codeset"
// turned into "ll-CC"; "C" and "POSIX" name no language.
PropertyValue::Array PreferredLanguagesFromEnvironment(const char* language, const char* lang);
// Registers that list as the "AppleLanguages" default of the standard user defaults, which the
// device's own setting (a stored value) overrides.
void SeedPreferredLanguages();

// The device's user-interface idiom: phone, pad, or unspecified when it reports none (the
// desktop, unless set).
inline constexpr int kUserInterfaceIdiomUnspecified = -1;
inline constexpr int kUserInterfaceIdiomPhone = 0;
inline constexpr int kUserInterfaceIdiomPad = 1;
int GetUserInterfaceIdiom();
void SetUserInterfaceIdiom(int idiom);

// Forgets every kept answer and the idiom set (tests).
void ResetDeviceInformation();

// The current device's orientation notifications: begun by the application as it finishes
// launching (as the platform does for an app whose interface turns), ended by the engine's input
// shutdown. Begins and ends nest; notifications are generated while more have begun than ended.
bool IsGeneratingDeviceOrientationNotifications();
void BeginGeneratingDeviceOrientationNotifications();
void EndGeneratingDeviceOrientationNotifications();
}
