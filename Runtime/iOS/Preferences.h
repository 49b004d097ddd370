#pragma once
#include <string>
#include "Runtime/Core/Foundation/Utilities/BoolPreferences.h"

// The engine's preferences in the app's standard user defaults. Keys are made safe by PrefKeyFor.
// Yes/no flags on top of the strings are GetBoolPreference / SetBoolPreference.

// The key with every "@" replaced by "_".
std::string PrefKeyFor(const std::string& key);
// Always true.
bool SetPrefString(const std::string& key, const std::string& value);
// The stored value when it is an integer (truncated to 32 bits); the default for anything else:
// absent, floating-point, boolean or text.
int GetPrefInt(const std::string& key, int defaultValue);
// The stored value when it is text, else the default.
std::string GetPrefString(const std::string& key, const std::string& defaultValue);
void SynchronizePrefs();

// The string store of the yes/no flags over these preferences, keys made safe the same way; the
// player installs it (IStringPreferenceStore).
IStringPreferenceStore& GetUserDefaultsPreferenceStore();
