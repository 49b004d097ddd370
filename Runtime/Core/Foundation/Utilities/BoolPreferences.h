#pragma once
#include <string>

// Boolean preferences stored as the strings "yes" and "no" in the string preference store (the
// shell's user defaults). Anything else stored under the key reads as the default.

// The string store the boolean preferences go through. By default the platform's user defaults;
// tests and other hosts may install their own.
class StringPreferenceStore
{
public:
    virtual ~StringPreferenceStore() = default;
    // The stored value when it is a string, else defaultValue.
    virtual std::string GetString(const std::string& key, const std::string& defaultValue) = 0;
    // True when the value was stored.
    virtual bool SetString(const std::string& key, const std::string& value) = 0;
};

// Null restores the platform's store. The store must outlive its use; main thread.
void SetStringPreferenceStore(StringPreferenceStore* store);

bool GetBoolPreference(const std::string& key, bool defaultValue);
// Stores "yes" or "no"; returns what the store answered.
bool SetBoolPreference(const std::string& key, bool value);
