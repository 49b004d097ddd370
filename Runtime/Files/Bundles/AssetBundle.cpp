/*
 * Finds a bundle's container entries by asset name and the objects to load before each asset, and
 * holds the stream and cache lock the bundle was read from. Each container entry points at a slice
 * of the preload table. An index built from those slices by asset is cached under a mutex and
 * dropped whenever the table or container is handed out for writing.
 */
#include "Runtime/Files/Bundles/AssetBundle.h"
#include <algorithm>
#include "Runtime/Core/Foundation/Strings/AsciiCase.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Files/Streams/DownloadCache.h"
#include "Runtime/Files/Streams/WebStream.h"

namespace
{
// Hide flags of every bundle object: kept out of hierarchies and inspectors, never saved.
constexpr uint32_t kAssetBundleHideFlags = 61;

// Lower-cased ASCII A-Z, backslashes turned into forward slashes.
std::string BundleLookupName(const std::string& name)
{
    std::string folded = ToLowerASCII(name);
    std::replace(folded.begin(), folded.end(), '\\', '/');
    return folded;
}

// Text after the last '.', unless a '/' follows that dot.
bool BundleNameHasExtension(const std::string& name)
{
    const size_t dot = name.rfind('.');
    return dot != std::string::npos && name.find('/', dot) == std::string::npos && dot + 1 < name.size();
}

std::string_view BundleKeyWithoutExtension(std::string_view key)
{
    // A dot inside a folder name is no extension: "a.b/hero" stays whole, while "a/hero.png"
    // becomes "a/hero".
    const size_t dot = key.rfind('.');
    if (dot == std::string_view::npos || key.find('/', dot) != std::string_view::npos)
        return key;
    return key.substr(0, dot);
}

std::string_view BundleLastComponent(std::string_view key)
{
    const size_t slash = key.rfind('/');
    return slash == std::string_view::npos ? key : key.substr(slash + 1);
}
} // namespace

void RegisterClassCallbacks_AssetBundle()
{
    RegisterClassCallbacks(AssetBundle::kClassID, &RegisterObjectClass<AssetBundle>, nullptr, nullptr, nullptr);
}

AssetBundle::AssetBundle(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_PreloadTable(kMemDynamicArray)
{
    SetHideFlags(kAssetBundleHideFlags);
}

AssetBundle::~AssetBundle()
{
    ReleaseHeldResources();
}

void AssetBundle::AddDependency(const char* name)
{
    m_Dependencies.emplace_back();
    m_Dependencies.back().Assign(name, kMemString);
}

void AssetBundle::AdoptStream(WebStream* stream)
{
    if (m_Stream != nullptr)
        m_Stream->Release();
    m_Stream = stream;
}

void AssetBundle::AdoptCacheLock(std::unique_ptr<CachedFolderLock> lock)
{
    m_CacheLock = std::move(lock);
}

void AssetBundle::ReleaseHeldResources()
{
    if (m_Stream != nullptr)
    {
        m_Stream->Release();
        // Cleared so that the destructor's call, after an explicit one, does not release the same
        // reference twice.
        m_Stream = nullptr;
    }
    // The lock record's end deletes its "__lock" and lets the cache evict the folder again.
    m_CacheLock.reset();
}

AssetBundle::Range AssetBundle::GetPathRange(const std::string& name) const
{
    std::string query = BundleLookupName(name);
    // Only the query is folded, so keys are found only if stored in lower case. "Hero" becomes
    // "hero" and matches "assets/hero.prefab"; "hero.png" passes that key over.
    if (query.find('/') == std::string::npos)
    {
        const bool withExtension = BundleNameHasExtension(query);
        for (const auto& [key, info] : m_Container)
        {
            const std::string_view compared = withExtension ? std::string_view(key) : BundleKeyWithoutExtension(key);
            if (BundleLastComponent(compared) == query)
            {
                query = key;
                break;
            }
        }
    }
    // A matched bare name has become the full key by now, so the range also takes in the
    // sub-assets stored under that key.
    return m_Container.equal_range(query);
}

namespace
{
// The container entry's preload slice; an entry whose slice does not lie inside the table (it
// comes from the file) adds nothing.
template<class Add>
void ForEachPreloadOfEntry(const AssetInfo& info, const dynamic_array<PPtr<Object>>& table, Add&& add)
{
    // Added in 64 bits, since the sum of two int32_t values could overflow. Index 2 with size 3
    // visits 2, 3 and 4, but nothing at all when the table holds only 4 entries.
    const int64_t first = info.preloadIndex;
    const int64_t end = first + info.preloadSize;
    if (first < 0 || info.preloadSize < 0 || end > static_cast<int64_t>(table.size()))
        return;
    for (int64_t i = first; i < end; ++i)
        add(table[static_cast<size_t>(i)].GetInstanceID());
}
} // namespace

bool AssetBundle::GetPreloadDataForAsset(int assetInstanceID, dynamic_array<int>& preloadIDs) const
{
    bool found = false;
    for (const auto& [key, info] : m_Container)
    {
        if (info.asset.GetInstanceID() != assetInstanceID)
            continue;
        // Set even when the slice is empty or rejected: the result says that the asset is listed,
        // not that IDs were added.
        found = true;
        ForEachPreloadOfEntry(info, m_PreloadTable, [&](int id) { preloadIDs.push_back(id); });
    }
    return found;
}

std::shared_ptr<const AssetBundle::PreloadByAsset> AssetBundle::GetPreloadIndex() const
{
    MutexGuard guard(m_PreloadIndexMutex);
    if (m_PreloadIndex == nullptr)
        m_PreloadIndex = std::make_shared<const PreloadByAsset>(GetPreloadDataByAsset());
    return m_PreloadIndex;
}

void AssetBundle::ForgetPreloadIndex()
{
    MutexGuard guard(m_PreloadIndexMutex);
    // Callers still holding the shared pointer keep the earlier index alive; the next
    // GetPreloadIndex builds a new one.
    m_PreloadIndex.reset();
}

AssetBundle::PreloadByAsset AssetBundle::GetPreloadDataByAsset() const
{
    std::unordered_map<int, std::vector<int>> byAsset;
    for (const auto& [key, info] : m_Container)
    {
        // The lookup creates the list before the slice is checked, so an asset with nothing to
        // preload still has an entry. CollectDependencies then stops at this bundle instead of
        // searching the next.
        std::vector<int>& preload = byAsset[info.asset.GetInstanceID()];
        ForEachPreloadOfEntry(info, m_PreloadTable, [&](int id) { preload.push_back(id); });
    }
    return byAsset;
}
