/*
 * Finds assets by path and loads them together with the objects they depend on. Both lists are
 * kept sorted, so a path gives a range of entries and an instance ID gives at most one dependency
 * record, each by binary search. LoadResource ties these together: it resolves an entry, preloads
 * what the records list for it and lets the picker decide. Whoever changes the lists in place has
 * to call SortForLookups before the next lookup.
 */
#include "Runtime/Files/Resources/ResourceManager.h"
#include <algorithm>
#include <set>
#include <string>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/Foundation/Strings/AsciiCase.h"
#include "Runtime/Serialization/Persistence/PersistentManager/PersistentManager.h"

namespace
{
using ResourceVisitedSet = std::set<int, std::less<int>, StlAllocator<int, kMemTempAlloc>>;

// Element first, key second: the argument order std::lower_bound calls with.
bool ResourceKeyLess(const ResourcePathEntry& entry, const LabelledString& key)
{
    return entry.first < key;
}

// Key first, element second, as std::upper_bound calls it; true when the entry lies after the key.
bool ResourceKeyGreater(const LabelledString& key, const ResourcePathEntry& entry)
{
    return key < entry.first;
}

// The class of a dependency without loading it: the live object's, else the class its file records.
int ResourceDependencyClassID(int instanceID)
{
    if (const Object* live = FindInstanceIDInMap(instanceID))
        return live->GetClassID();
    if (PersistentManager* persistent = GetPersistentManagerPtr())
        return persistent->GetClassIDOfInstanceID(instanceID);
    // Matches no script class, so the scripts pass does not load such a dependency but still walks
    // its record.
    return -1;
}
} // namespace

ResourceManager::Range ResourceManager::GetPathRange(const char* path) const
{
    // A null path counts as the empty path, since a std::string cannot be built from null.
    const std::string lower = ToLowerASCII(path != nullptr ? path : "");
    const LabelledString key(lower.data(), lower.size());
    // With the keys "Caps/Logo", "textures/log", "textures/logo", "textures/logo", the query
    // "Textures/LOGO" gives indices 2 and 4, while "caps/logo" gives 1 and 1, an empty range.
    const auto first = std::lower_bound(m_Container.begin(), m_Container.end(), key, &ResourceKeyLess);
    const auto last = std::upper_bound(first, m_Container.end(), key, &ResourceKeyGreater);
    return Range(first, last);
}

void ResourceManager::SortForLookups()
{
    // Stable, because LoadResource offers entries of the same path in this order and the first one
    // picked wins.
    std::stable_sort(m_Container.begin(), m_Container.end(),
                     [](const ResourcePathEntry& a, const ResourcePathEntry& b) { return a.first < b.first; });
    std::sort(m_DependentAssets.begin(), m_DependentAssets.end(),
              [](const ResourceManagerDependency& a, const ResourceManagerDependency& b) {
                  return a.m_Object.GetInstanceID() < b.m_Object.GetInstanceID();
              });
}

const ResourceManagerDependency* ResourceManager::FindDependencyRecord(int instanceID) const
{
    const auto found = std::lower_bound(m_DependentAssets.begin(), m_DependentAssets.end(), instanceID,
                                        [](const ResourceManagerDependency& record, int id) {
                                            return record.m_Object.GetInstanceID() < id;
                                        });
    // lower_bound gives the first record not below the ID, which may belong to another object.
    if (found == m_DependentAssets.end() || found->m_Object.GetInstanceID() != instanceID)
        return nullptr;
    return &*found;
}

template<class VisitedSet>
void ResourceManager::PreloadDependenciesRecursive(int instanceID, VisitedSet& visited, bool scriptsOnly)
{
    if (visited.count(instanceID) != 0)
        return;
    const ResourceManagerDependency* record = FindDependencyRecord(instanceID);
    if (record == nullptr)
        return;
    // Marked before the loop, or a cycle would recurse without end. With 10 listing 11 and 11
    // listing 10, the walk loads 11, then 10, and stops on entering 10 again.
    visited.insert(instanceID);
    for (const PPtr<Object>& dependency : record->m_Dependencies)
    {
        const int dependencyID = dependency.GetInstanceID();
        // In the scripts pass other objects are passed over but still walked, so a script deep in
        // the tree is found.
        if (!scriptsOnly || ResourceDependencyClassID(dependencyID) == kClassMonoScript)
            ResolveInstanceIDToObject(dependencyID);
        // A dependency that did not load still has its own record walked.
        PreloadDependenciesRecursive(dependencyID, visited, scriptsOnly);
    }
}

void ResourceManager::PreloadDependencies(int instanceID)
{
    // Scripts first, so that every behaviour among the others finds its script loaded.
    for (bool scriptsOnly : {true, false})
    {
        // A fresh set for each pass; a shared one would end the second pass at the root.
        ResourceVisitedSet visited;
        PreloadDependenciesRecursive(instanceID, visited, scriptsOnly);
    }
}

Object* ResourceManager::LoadResource(const char* path, ResourcePicker picker, void* userData)
{
    const Range range = GetPathRange(path);
    for (auto entry = range.first; entry != range.second; ++entry)
    {
        if (entry->second.Resolve() == nullptr)
            continue;
        PreloadDependencies(entry->second.GetInstanceID());
        // Resolved anew, since loading the dependencies ran in between.
        Object* object = entry->second.Resolve();
        if (object == nullptr)
            continue;
        if (Object* picked = picker(*object, userData))
            return picked;
    }
    return nullptr;
}

ResourceManager* GetResourceManager()
{
    return ObjectCast<ResourceManager>(GetManagerFromSlot(kResourceManagerSlot));
}

void RegisterClassCallbacks_ResourceManager()
{
    RegisterClassCallbacks(ResourceManager::kClassID, &RegisterObjectClass<ResourceManager>, nullptr, nullptr, nullptr);
}
