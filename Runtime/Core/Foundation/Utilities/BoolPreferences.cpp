#include "Runtime/Core/Foundation/Utilities/BoolPreferences.h"
#include "Platform/Shell/UserDefaults.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"

ORLEN_DEFINE_INTERFACE_SLOT(IStringPreferenceStore)

namespace
{
std::string ReadStoredString(const std::string& key)
{
    IStringPreferenceStore* store = GetIStringPreferenceStore();
    return store != nullptr ? store->GetString(key, std::string()) : plat::GetPreferenceString(key, std::string());
}

bool WriteStoredString(const std::string& key, const std::string& value)
{
    IStringPreferenceStore* store = GetIStringPreferenceStore();
    return store != nullptr ? store->SetString(key, value) : plat::SetPreferenceString(key, value);
}
} // namespace

bool GetBoolPreference(const std::string& key, bool defaultValue)
{
    const std::string value = ReadStoredString(key);
    if (value == "yes")
        return true;
    if (value == "no")
        return false;
    return defaultValue;
}

bool SetBoolPreference(const std::string& key, bool value) { return WriteStoredString(key, value ? "yes" : "no"); }
