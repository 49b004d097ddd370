/*
 * Serves the bundle's contents from ordinary files below the bundle path. Info values are parsed
 * on the first request and then answered from memory, while a data asset is read from disk on each
 * call unless a test asset has its name. One mutex guards the info values, the read count, the
 * test assets and the refused names; the path queries use none of these and take no lock.
 */
#include "Platform/Shell/Bundle.h"
#include <filesystem>
#include <nlohmann/json.hpp>
#include "Platform/Shell/AppPaths.h"
#include "Platform/Shell/RegularFile.h"
#include "Platform/Shell/SystemLogConsole.h"
#include "Platform/Shell/View.h"

namespace plat
{
namespace
{
// depth: how many objects and arrays hold the value. Info.plist files are shallow; a value held
// deeper is cut (null) rather than recursed into, and cut is set.
PropertyValue InfoJsonToProperty(const nlohmann::json& json, int depth, bool& cut)
{
    // The root object has depth 0, so a value inside 32 containers is kept and one inside 33
    // becomes null.
    if (depth > Bundle::kMaxInfoNestingDepth)
    {
        cut = true;
        return PropertyValue();
    }
    if (json.is_boolean())
        return PropertyValue(json.get<bool>());
    // Integers come before the general number test, which is true for them as well: 3 stays an
    // integer, 3.0 becomes a double.
    if (json.is_number_integer())
        return PropertyValue(json.get<int64_t>());
    if (json.is_number())
        return PropertyValue(json.get<double>());
    if (json.is_string())
        return PropertyValue(json.get<std::string>());
    if (json.is_array())
    {
        PropertyValue::Array array;
        for (const nlohmann::json& element : json)
            array.push_back(InfoJsonToProperty(element, depth + 1, cut));
        return PropertyValue(std::move(array));
    }
    if (json.is_object())
    {
        PropertyValue::Dictionary dictionary;
        for (auto it = json.begin(); it != json.end(); ++it)
            dictionary[it.key()] = InfoJsonToProperty(it.value(), depth + 1, cut);
        return PropertyValue(std::move(dictionary));
    }
    return PropertyValue();
}

// Names are joined onto a folder path, so one that holds a separator or is a dot entry could lead
// out of that folder. Dots inside a name, as in "a..b", are accepted.
bool IsPlainAssetName(const std::string& name)
{
    return !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
}
}

Bundle& Bundle::Main()
{
    static Bundle bundle;
    return bundle;
}

std::string Bundle::GetPath() const
{
    const char* path = OrlenBundlePath();
    return path != nullptr ? path : "";
}

PropertyValue Bundle::GetInfoValue(const std::string& key)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (!m_InfoLoaded)
    {
        // Set before the read, so an absent or malformed file is not tried again on every query.
        m_InfoLoaded = true;
        ++m_InfoReadCount;
        const std::string path = GetPath() + "/Info.json";
        std::string text, why;
        const FileOpening read = ReadRegularFile(path, text, why);
        if (read == FileOpening::kRefused)
            SystemLog(("Info file '" + path + "' cannot be read (" + why + "); the app starts without its values.").c_str());
        if (read == FileOpening::kOpened)
        {
            // With exceptions off, malformed text yields a discarded value; that is not an object,
            // so m_Info stays null.
            const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, /*allow_exceptions*/ false);
            bool cut = false;
            if (parsed.is_object())
                m_Info = InfoJsonToProperty(parsed, 0, cut);
            if (cut)
                SystemLog(("Info file '" + path + "': values nested deeper than " + std::to_string(kMaxInfoNestingDepth) +
                           " levels are cut.")
                              .c_str());
        }
    }
    const PropertyValue* value = m_Info.Find(key);
    return value != nullptr ? *value : PropertyValue();
}

int Bundle::GetInfoReadCount() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_InfoReadCount;
}

std::shared_ptr<const DataAsset> Bundle::LoadDataAsset(const std::string& name)
{
    {
        // The lock covers only this lookup, and the file read below runs without it. Test assets
        // are found before the name check, so their names may hold a slash.
        std::lock_guard<std::mutex> lock(m_Lock);
        auto found = m_TestAssets.find(name);
        if (found != m_TestAssets.end())
            return found->second;
    }
    if (!IsPlainAssetName(name))
        return nullptr;
    const std::string path = GetPath() + "/DataAssets/" + name;
    std::vector<uint8_t> bytes;
    std::string why;
    const FileOpening read = ReadRegularFile(path, bytes, why);
    if (read == FileOpening::kOpened)
        return std::make_shared<const DataAsset>(std::move(bytes));
    // Every open, size and existence query loads the asset: its refusal is said once.
    bool firstRefusal = false;
    if (read == FileOpening::kRefused)
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        // insert reports true only for a name not yet in the set; the message itself is written
        // after the lock is released.
        firstRefusal = m_RefusedAssetsSaid.insert(name).second;
    }
    if (firstRefusal)
        SystemLog(("Data asset '" + path + "' cannot be read (" + why + "); it is taken as missing.").c_str());
    return nullptr;
}

std::string Bundle::PathForResource(const std::string& name, const std::string& type) const
{
    // The check runs on the joined name, so a slash in the type is caught too.
    const std::string file = type.empty() ? name : name + "." + type;
    if (!IsPlainAssetName(file))
        return std::string();
    const std::string path = GetPath() + "/" + file;
    std::error_code error;
    // The overload with an error code reports a failed query as false instead of throwing, so such
    // a path counts as absent.
    return std::filesystem::is_regular_file(path, error) ? path : std::string();
}

std::string Bundle::PathForImageAsset(const std::string& name) const
{
    if (!IsPlainAssetName(name))
        return std::string();
    const std::string path = GetPath() + "/Images/" + name + ".png";
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) ? path : std::string();
}

std::vector<std::shared_ptr<View>> Bundle::LoadNibNamed(const std::string& name) const
{
    if (PathForResource(name, "nib").empty())
        return {};
    return {std::make_shared<View>(name)};
}

void Bundle::SetInfoValuesForTesting(const PropertyValue* values)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    // Given values mark the info as loaded, which keeps the file from being opened; null clears
    // the mark and the next query reads the file.
    m_InfoLoaded = values != nullptr;
    m_InfoReadCount = 0;
    m_Info = values != nullptr ? *values : PropertyValue();
}

void Bundle::AddDataAssetForTesting(const std::string& name, std::vector<uint8_t> bytes)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_TestAssets[name] = std::make_shared<const DataAsset>(std::move(bytes));
}

void Bundle::ClearDataAssetsForTesting()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_TestAssets.clear();
    // With the refused names forgotten, a later refusal of the same asset is logged again.
    m_RefusedAssetsSaid.clear();
}
}
