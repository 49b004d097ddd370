/*
 * Reads and writes the engine's preferences in the standard user defaults. Each read and write
 * passes its key through PrefKeyFor first, so a value is found again under the same spelling. The
 * store class at the end only forwards to the string functions, which gives the yes/no flags the
 * same keys and values.
 */
#include "Runtime/iOS/Preferences.h"
#include "Platform/Shell/UserDefaults.h"

// For example, "user@home" becomes "user_home", so both spellings name the same stored value.
std::string PrefKeyFor(const std::string& key)
{
    std::string safe = key;
    for (char& c : safe)
    {
        if (c == '@')
            c = '_';
    }
    return safe;
}

bool SetPrefString(const std::string& key, const std::string& value)
{
    // The store keeps the value in memory when its file cannot be written: the set took place.
    plat::GetStandardUserDefaults().SetString(PrefKeyFor(key), value);
    return true;
}

int GetPrefInt(const std::string& key, int defaultValue)
{
    const plat::PropertyValue value = plat::GetStandardUserDefaults().GetValue(PrefKeyFor(key));
    // The type is checked first, so a number stored as text gives the default and is not parsed.
    return value.IsInteger() ? static_cast<int>(value.AsInteger()) : defaultValue;
}

std::string GetPrefString(const std::string& key, const std::string& defaultValue)
{
    return plat::GetStandardUserDefaults().GetString(PrefKeyFor(key), defaultValue);
}

// Setting a value does not call this; callers that want the defaults synchronised must ask for it.
void SynchronizePrefs() { plat::GetStandardUserDefaults().Synchronize(); }

namespace
{
class UserDefaultsPreferenceStore final : public IStringPreferenceStore
{
public:
    std::string GetString(const std::string& key, const std::string& defaultValue) override { return GetPrefString(key, defaultValue); }
    bool SetString(const std::string& key, const std::string& value) override { return SetPrefString(key, value); }
};
}

IStringPreferenceStore& GetUserDefaultsPreferenceStore()
{
    // One shared instance, built on the first call and kept for the process, so the reference can
    // be held by whoever installs it.
    static UserDefaultsPreferenceStore store;
    return store;
}
