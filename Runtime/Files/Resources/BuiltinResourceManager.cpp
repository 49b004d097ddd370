/*
 * Looks up the player's built-in resources by name and class ID and maps the paths of the files
 * that hold them. Registration turns each resource's local ID into an instance ID, and lookups
 * then search the sorted rows by binary search. GetResource goes on to resolve the object and
 * check its class, reporting a failure once. The single manager is created and destroyed by the
 * registered init and cleanup callbacks, and path lookups rely on the persistent manager.
 */
#include "Runtime/Files/Resources/BuiltinResourceManager.h"
#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Utilities/InitCleanup.h"
#include "Runtime/Core/Foundation/Utilities/PathNameUtility.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Core/Foundation/Strings/AsciiCase.h"
#include "Runtime/Serialization/Persistence/PersistentManager/PersistentManager.h"

namespace
{
BuiltinResourceManager* gBuiltinResourceManager = nullptr;

void CreateBuiltinResourceManager(void*)
{
    // The memory comes from the labelled allocator, so destruction calls the destructor by hand
    // and frees with the same label instead of using delete.
    void* memory = MallocWithLabel(sizeof(BuiltinResourceManager), 16, kMemResource, kAllocateOptionNone, __FILE__, __LINE__);
    gBuiltinResourceManager = new (memory) BuiltinResourceManager();
}

void DestroyBuiltinResourceManager(void*)
{
    if (gBuiltinResourceManager == nullptr)
        return;
    gBuiltinResourceManager->~BuiltinResourceManager();
    FreeWithLabel(gBuiltinResourceManager, kMemResource);
    gBuiltinResourceManager = nullptr;
}

InitCleanupRegistration s_BuiltinResourceManagerRegistration(&CreateBuiltinResourceManager, &DestroyBuiltinResourceManager, 0);

// By name byte by byte, then by class ID.
bool BuiltinEntryLess(const BuiltinResourceEntry& entry, const char* name, int classID)
{
    const int order = std::strcmp(entry.name, name);
    return order != 0 ? order < 0 : entry.classID < classID;
}

// The row of exactly this name and class ID, or null; the rows are sorted by BuiltinEntryLess.
template <class Entries>
auto* FindBuiltinEntry(Entries& entries, int classID, const char* name)
{
    const auto found = std::lower_bound(entries.begin(), entries.end(), name, [classID](const BuiltinResourceEntry& entry, const char* key) {
        return BuiltinEntryLess(entry, key, classID);
    });
    // lower_bound gives the first row not below the key, which may be a different one. With rows
    // (a, 1), (a, 3), (b, 1), a search for (a, 2) stops at (a, 3) and must yield null.
    return found == entries.end() || found->classID != classID || std::strcmp(found->name, name) != 0 ? nullptr : &*found;
}

// Asked for before every resource is available (the splash and the UI defaults).
bool IsBuiltinResourceAvailableEarly(const char* name)
{
    static const char* const kEarlyNames[] = {
        "Internal-Halo.shader", "Internal-GUITexture.shader", "Soft.psd",
        "UI/UI-Default.shader", "UI/UI-DefaultFont.shader", "Normal-Diffuse.shader",
    };
    for (const char* early : kEarlyNames)
    {
        if (std::strcmp(early, name) == 0)
            return true;
    }
    return false;
}
} // namespace

// May be called only between creation and cleanup; the pointer is not checked.
BuiltinResourceManager& GetBuiltinResourceManager()
{
    return *gBuiltinResourceManager;
}

void InitializeBuiltinResources()
{
    GetBuiltinResourceManager().RegisterBuiltinResources();
}

// Appends without sorting, so the rows must be in BuiltinEntryLess order before the first lookup.
// The name is kept as a pointer and has to outlive the row.
void BuiltinResourceManager::RegisterResource(int64_t localID, const char* name, int classID)
{
    BuiltinResourceEntry entry;
    entry.name = name;
    entry.classID = classID;
    entry.localID = localID;
    entry.instanceID = GetPersistentManager().InstanceIDFromPathAndLocalID(m_ResourceFile.c_str(), localID);
    m_Entries.push_back(entry);
}

int BuiltinResourceManager::GetResourceInstanceID(int classID, const char* name) const
{
    // Only reads the table: nothing is resolved, and availability is not checked. 0 means no such
    // row.
    const BuiltinResourceEntry* entry = FindBuiltinEntry(m_Entries, classID, name);
    return entry != nullptr ? entry->instanceID : 0;
}

Object* BuiltinResourceManager::GetResource(int classID, const char* name)
{
    // Returns before the failure bookkeeping, so asking too early prints nothing and does not use
    // up the one report.
    if (!m_AllResourcesAvailable && !IsBuiltinResourceAvailableEarly(name))
        return nullptr;
    BuiltinResourceEntry* entry = FindBuiltinEntry(m_Entries, classID, name);
    Object* object = ResolveInstanceIDToObject(entry != nullptr ? entry->instanceID : 0);
    // An object of an unrelated class counts as a failure; a subclass of the requested one is
    // accepted.
    if (object != nullptr && IsDerivedFromClassID(object->GetClassID(), classID))
        return object;
    // exchange returns the old flag, so only the first failure of a known row gives true. For an
    // unknown name, emplace succeeds only the first time that class and name are seen.
    const bool firstFailure = entry != nullptr ? !std::exchange(entry->failureReported, true)
                                               : m_ReportedUnknown.emplace(classID, name).second;
    if (firstFailure)
        ErrorString(std::string("The resource ") + name + " could not be loaded from the resource file!");
    return nullptr;
}

void BuiltinResourceManager::UnloadAllResources()
{
    for (const BuiltinResourceEntry& entry : m_Entries)
    {
        // Searches only the instance-ID map, so a resource that is not live is skipped.
        if (Object* live = FindInstanceIDInMap(entry.instanceID))
            DestroyObject(live);
    }
    m_Entries.clear();
    // Forgetting the reported names lets a failure be printed again after a new registration.
    m_ReportedUnknown.clear();
}

void MapBuiltinResourcePaths(const char* applicationPath)
{
    PersistentManager& persistent = GetPersistentManager();
    persistent.SetPathRemap("library/orlen default resources",
                            AppendPathName(applicationPath, "Data/orlen default resources").c_str());
    const char* const extra = "Resources/orlen_builtin_extra";
    // The key is lower-cased, "Resources/" becoming "resources/", while the target keeps its
    // capitals for file systems that tell them apart.
    persistent.SetPathRemap(ToLowerASCII(extra).c_str(), extra);
}
