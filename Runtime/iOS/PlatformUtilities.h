#pragma once
#include <string>

// Small platform services the engine calls. Each keeps at most one cached value.

// The scripting API's system-language number of the device's preferred language, computed on the
// first call and kept for the process (42: unknown).
int GetSystemLanguage();
// A language code's number: an exact table match first, else the first table code that matches
// the code's first two characters, else 42.
int SystemLanguageFromCode(const char* code);
inline constexpr int kSystemLanguageUnknown = 42;

// The Info.plist's "UILaunchStoryboardName", read once; null when absent (also kept).
const char* GetLaunchStoryboardName();

bool IsIdleTimerEnabled();
void SetIdleTimerEnabled(bool enabled);

// The shell's null-terminated fallback font names, appended by the font code after its own.
const char* const* GetFallbackFontNames();

// Set when the shell reports a memory warning; the engine's low-memory flag.
void OnLowMemoryWarning();
bool IsLowMemoryFlagged();
void ClearLowMemoryFlag();

// Forgets the kept language and storyboard name (tests).
void ResetPlatformUtilityCaches();
