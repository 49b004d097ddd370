/*
 * Keeps booleans as the strings "yes" and "no" in a replaceable string store, which is the user
 * defaults until SetStringPreferenceStore installs another.
 */
#include "Runtime/Core/Foundation/Utilities/BoolPreferences.h"
#include "Platform/Shell/UserDefaults.h"

namespace
{
class UserDefaultsPreferenceStore final : public StringPreferenceStore
{
public:
    std::string GetString(const std::string& key, const std::string& defaultValue) override
    {
        return plat::GetPreferenceString(key, defaultValue);
    }
    bool SetString(const std::string& key, const std::string& value) override
    {
        return plat::SetPreferenceString(key, value);
    }
};

UserDefaultsPreferenceStore s_UserDefaultsStore;
StringPreferenceStore* s_Store = &s_UserDefaultsStore;
}

// Only the pointer is kept, so the caller's store must outlive its use here.
void SetStringPreferenceStore(StringPreferenceStore* store) { s_Store = store != nullptr ? store : &s_UserDefaultsStore; }

bool GetBoolPreference(const std::string& key, bool defaultValue)
{
    const std::string value = s_Store->GetString(key, std::string());
    if (value == "yes")
        return true;
    if (value == "no")
        return false;
    // The match is exact: other text, such as "true" or "YES", gives the caller's default.
    return defaultValue;
}

bool SetBoolPreference(const std::string& key, bool value) { return s_Store->SetString(key, value ? "yes" : "no"); }
