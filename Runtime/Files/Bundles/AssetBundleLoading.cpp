#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Files/Bundles/AssetBundle.h"
#include "Runtime/Files/Bundles/AssetBundleManager.h"
#include "Runtime/Files/Bundles/AssetBundleScripting.h"

ORLEN_DEFINE_INTERFACE_SLOT(IAssetBundleScripting)

namespace
{
bool IsAssetOfType(Object& asset, ScriptingClassPtr type)
{
    IAssetBundleScripting* scripting = GetIAssetBundleScripting();
    return scripting == nullptr || scripting->IsObjectOfManagedType(asset, type);
}

// Walks the entries; stops after the first match when firstOnly.
void LoadMatchingAssets(AssetBundle& bundle, AssetBundle::Range range, ScriptingClassPtr type, bool firstOnly,
                        std::vector<Object*>& assets)
{
    // What one entry brought in with everything it needs is not gathered again for the next.
    std::set<int> loaded;
    for (auto it = range.first; it != range.second; ++it)
    {
        const AssetInfo& entry = it->second;
        // Scripts first, so that the asset's managed type can be examined.
        bundle.PreloadEntry(entry, true, &loaded);
        Object* asset = entry.asset.Resolve();
        if (asset == nullptr || !IsAssetOfType(*asset, type))
            continue;
        bundle.PreloadEntry(entry, false, &loaded);
        assets.push_back(asset);
        if (firstOnly)
            return;
    }
}
} // namespace

void AssetBundle::PreloadEntry(const AssetInfo& entry, bool scriptsOnly, std::set<int>* loaded) const
{
    dynamic_array<int> instanceIDs(kMemTempAlloc);
    const int64_t first = entry.preloadIndex;
    const int64_t end = first + entry.preloadSize;
    // A slice from a damaged file that does not lie inside the table loads nothing.
    if (first < 0 || entry.preloadSize < 0 || end > static_cast<int64_t>(m_PreloadTable.size()))
        return;
    for (int64_t i = first; i < end; ++i)
        instanceIDs.push_back(m_PreloadTable[static_cast<size_t>(i)].GetInstanceID());
    GetAssetBundleManager().PrepareLoadList(m_Dependencies, instanceIDs, scriptsOnly, loaded);
    // An ID that no longer resolves is passed over.
    for (int instanceID : instanceIDs)
        PPtr<Object>(instanceID).Resolve();
    if (loaded != nullptr && !scriptsOnly)
        loaded->insert(instanceIDs.begin(), instanceIDs.end());
}

Object* AssetBundle::LoadAsset(AssetBundle& bundle, const std::string& name, ScriptingClass* type)
{
    std::vector<Object*> assets;
    LoadMatchingAssets(bundle, bundle.GetPathRange(name), type, true, assets);
    return assets.empty() ? nullptr : assets.front();
}

void AssetBundle::LoadAssetWithSubAssets(AssetBundle& bundle, const std::string& name, ScriptingClass* type,
                                         std::vector<Object*>& assets)
{
    const Range range = name.empty() ? bundle.GetAllAssetsRange() : bundle.GetPathRange(name);
    LoadMatchingAssets(bundle, range, type, false, assets);
}
