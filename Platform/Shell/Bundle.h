#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>
#include "Platform/Shell/PropertyValue.h"

namespace plat
{
class View;

// One data asset of the app's asset catalog: a named block of bytes, read in place while held.
class DataAsset
{
public:
    explicit DataAsset(std::vector<uint8_t> bytes) : m_Bytes(std::move(bytes)) {}
    const uint8_t* GetBytes() const { return m_Bytes.data(); }
    uint64_t GetLength() const { return m_Bytes.size(); }

private:
    std::vector<uint8_t> m_Bytes;
};

// The app bundle: its folder (OrlenBundlePath), its Info.plist values and its data assets.
// On Linux the Info.plist is "Info.json" in the bundle (one JSON object), and the data assets are
// the files of its "DataAssets" folder, by file name. The engine's data is the bundle's "Data".
class Bundle
{
public:
    // How many objects and arrays may hold an Info.plist value, the outermost object included; a
    // value held deeper reads as null, with one message naming the file when it is read.
    static constexpr int kMaxInfoNestingDepth = 32;

    static Bundle& Main();

    std::string GetPath() const;
    std::string GetDataPath() const { return GetPath() + "/Data"; }

    // The Info.plist value, null when absent. The file is read on the first call; one that is there
    // but cannot be read (a folder in its place) is said in one message naming it and holds nothing.
    PropertyValue GetInfoValue(const std::string& key);
    // How many times the Info.plist was read (tests check that it is read once).
    int GetInfoReadCount() const;

    // The named asset, or null when the catalog has none of that name (names holding "/" or
    // ".." name nothing). A name whose file cannot be read (a folder in its place) is missing too,
    // said once in a message naming the file.
    std::shared_ptr<const DataAsset> LoadDataAsset(const std::string& name);

    // The path of the bundle's resource file "<name>.<type>", empty when there is none.
    std::string PathForResource(const std::string& name, const std::string& type) const;
    // The asset catalog's image of that name: "Images/<name>.png" in the bundle; empty when absent.
    std::string PathForImageAsset(const std::string& name) const;
    // The top-level views of the bundle's interface file "<name>.nib". The desktop cannot read a
    // nib's contents: an existing file gives one plain view named after it; none gives nothing.
    std::vector<std::shared_ptr<View>> LoadNibNamed(const std::string& name) const;

    // Tests and tools: fixed Info.plist values instead of the file (null: the file again), and
    // assets held in memory, found before the folder's.
    void SetInfoValuesForTesting(const PropertyValue* values);
    void AddDataAssetForTesting(const std::string& name, std::vector<uint8_t> bytes);
    void ClearDataAssetsForTesting();

private:
    mutable std::mutex m_Lock;
    bool m_InfoLoaded = false;
    int m_InfoReadCount = 0;
    PropertyValue m_Info;
    std::map<std::string, std::shared_ptr<const DataAsset>> m_TestAssets;
    std::set<std::string> m_RefusedAssetsSaid; // assets that are there but not files, said once each
};
}
