/*
 * Keeps the process's script manager in its slot and translates between native class IDs and
 * managed classes. Both directions are rebuilt together from the registered classes and the
 * engine's image: an ID leads to the nearest class up its base chain, while a class leads back
 * only to an ID of its own name. Lookups by reflection type go through a small table per thread,
 * which a shared generation counter invalidates. The manager also holds the scripts, sorted by
 * instance ID for binary search, and the script caches by key hash.
 */
#include "Runtime/Mono/Core/ScriptingManager/ScriptingManager.h"
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/MonoScript/MonoScript.h"
#include "Runtime/Mono/Core/MonoScriptCache/MonoScriptCache.h"

namespace
{
// Tried in this order; the first namespace with a fitting class wins.
constexpr const char* const kClassIDNamespaces[] = {"OrlenEngine", "OrlenEngine.Audio", "OrlenEngine.Experimental.Director"};

// The image of the engine's scripting API: the one that defines OrlenEngine.Object.
ScriptingImagePtr EngineImageOf(const CommonScriptingClasses& classes)
{
    // Without the engine object class there is no image, and then no class ID finds a managed
    // class.
    return classes.engineObject != nullptr ? GetScriptingClassImage(classes.engineObject) : nullptr;
}

// The managed class named after the class ID itself, or null.
ScriptingClassPtr ManagedClassOfOwnName(ScriptingImagePtr engineImage, int classID, ScriptingClassPtr engineObjectClass)
{
    if (engineImage == nullptr || engineObjectClass == nullptr)
        return nullptr;
    const char* name = ClassNameOfID(classID);
    if (name == nullptr || name[0] == '\0')
        return nullptr;
    for (const char* nameSpace : kClassIDNamespaces)
    {
        // Sharing the name is not enough: a class that does not derive from the engine object
        // class is passed over and the next namespace is tried.
        ScriptingClassPtr klass = GetScriptingClassFromName(engineImage, nameSpace, name);
        if (klass != nullptr && IsScriptingClassSubclassOf(klass, engineObjectClass))
            return klass;
    }
    return nullptr;
}

// Typed component lookups ask for the class ID of the same few types again and again, and turning
// a System.Type into its class costs two calls into the runtime. The runtime keeps one Type object
// per class for the domain's life and never moves objects, so the object's address stands for its
// class. Each thread keeps its own small table, so readers need no lock; a rebuilt class table, or
// another manager, starts a new generation and so empties every table at once.
struct SystemTypeClassIDEntry
{
    ScriptingObjectPtr type;
    int classID;
    // Zero in a new thread's table, while the counter starts at 1, so an entry that was never
    // filled does not match.
    uint32_t generation;
};
constexpr size_t kSystemTypeClassIDEntries = 64;
thread_local SystemTypeClassIDEntry tSystemTypeClassIDs[kSystemTypeClassIDEntries];
// Relaxed access is used throughout: the counter is only compared with stored values and does not
// order access to other memory.
std::atomic<uint32_t> gClassIDTableGeneration{1};

void StartClassIDTableGeneration()
{
    gClassIDTableGeneration.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

ScriptingManager::ScriptingManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
    StartClassIDTableGeneration();
    // One made by code is the process's. One read from a file takes the slot only while it is
    // empty, as the global managers' file is read first: a manager stored anywhere else never
    // replaces the process's.
    if (mode != kCreateObjectFromNonMainThread || GetManagerFromSlot(kMonoManagerSlot) == nullptr)
        SetManagerInSlot(kMonoManagerSlot, this);
}

ScriptingManager::~ScriptingManager()
{
    StartClassIDTableGeneration();
    // A manager that did not take the slot, or was replaced in it, must not clear the entry of the
    // one that is there.
    if (GetManagerFromSlot(kMonoManagerSlot) == this)
        SetManagerInSlot(kMonoManagerSlot, nullptr);
}

ScriptingClassPtr ScriptingManager::FindManagedClassForClassID(int classID, ScriptingClassPtr engineObjectClass) const
{
    ScriptingImagePtr engineImage = EngineImageOf(m_CommonClasses);
    // Tries the ID itself, then each base in turn, so a native class without a managed counterpart
    // gets that of its nearest base. The test for 0 comes after the lookup, which gives class 0
    // its try as well. Only a match or 0 ends the loop, so the base chain has to lead to 0.
    for (int current = classID;; current = BaseClassIDOf(current))
    {
        if (ScriptingClassPtr klass = ManagedClassOfOwnName(engineImage, current, engineObjectClass))
            return klass;
        if (current == 0)
            return nullptr;
    }
}

void ScriptingManager::RebuildClassIDTable()
{
    // The table is indexed directly by class ID, so the highest registered ID sets its size: if
    // that were 116, it would have 117 entries. IDs in between that are not registered stay null.
    int highest = 0;
    for (int classID = 0; classID < kClassIDCount; ++classID)
        if (IsClassRegistered(classID))
            highest = classID;
    m_ClassIDToManagedClass.clear();
    m_ClassIDToManagedClass.resize_initialized(static_cast<size_t>(highest) + 1, nullptr);
    m_ManagedClassToClassID.clear();

    // Read from the common classes, which therefore have to be filled before this runs.
    ScriptingClassPtr engineObjectClass = m_CommonClasses.engineObject;
    ScriptingImagePtr engineImage = EngineImageOf(m_CommonClasses);
    for (int classID = 0; classID <= highest; ++classID)
    {
        if (!IsClassRegistered(classID))
            continue;
        m_ClassIDToManagedClass[static_cast<size_t>(classID)] = FindManagedClassForClassID(classID, engineObjectClass);
        // Only a class of the ID's own name goes into the reverse table. With the inherited answer
        // from the line above, one managed base class would be paired with every native class that
        // falls back to it.
        if (ScriptingClassPtr own = ManagedClassOfOwnName(engineImage, classID, engineObjectClass))
            m_ManagedClassToClassID.push_back({own, classID});
    }
    // Pairs were added in ascending ID order and a stable sort keeps that order among equal
    // classes, so the removal of duplicates below keeps the lowest ID: of (K, 20) and (K, 54), the
    // first stays. Sorting by class also allows the binary search in GetClassIDForManagedClass.
    std::stable_sort(m_ManagedClassToClassID.begin(), m_ManagedClassToClassID.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    auto last = std::unique(m_ManagedClassToClassID.begin(), m_ManagedClassToClassID.end(),
                            [](const auto& a, const auto& b) { return a.first == b.first; });
    m_ManagedClassToClassID.resize_uninitialized(static_cast<size_t>(last - m_ManagedClassToClassID.begin()));
    // Comes after both tables are complete, so that answers the threads remembered from the old
    // tables no longer match.
    StartClassIDTableGeneration();
}

ScriptingClassPtr ScriptingManager::GetManagedClassForClassID(int classID) const
{
    // Class IDs may come from data: checked against the table.
    if (classID < 0 || static_cast<size_t>(classID) >= m_ClassIDToManagedClass.size())
        return nullptr;
    return m_ClassIDToManagedClass[static_cast<size_t>(classID)];
}

int ScriptingManager::GetClassIDForManagedClass(ScriptingClassPtr klass) const
{
    // Finds exact entries only. A game's own script class gives -1 here, even though it derives
    // from an engine class; GetNativeClassIDForManagedClass is the one that climbs to the parents.
    auto found = std::lower_bound(m_ManagedClassToClassID.begin(), m_ManagedClassToClassID.end(), klass,
                                  [](const auto& entry, ScriptingClassPtr value) { return entry.first < value; });
    return found != m_ManagedClassToClassID.end() && found->first == klass ? found->second : -1;
}

ScriptingObjectPtr ScriptingManager::NewInstanceOfClass(ScriptingClassPtr klass) const
{
    ScriptingObjectPtr instance = klass != nullptr ? NewScriptingObjectOrNull(klass) : nullptr;
    RunScriptingDefaultConstructor(instance);
    return instance;
}

MonoScriptCache* ScriptingManager::FindScriptCache(int keyHash) const
{
    auto found = m_ScriptCaches.find(keyHash);
    return found != m_ScriptCaches.end() ? found->second : nullptr;
}

void ScriptingManager::RegisterScriptCache(MonoScriptCache& cache)
{
    // Does not replace an entry with the same key hash: the cache registered first stays. The map
    // stores a bare pointer, so a cache has to outlive its entry.
    m_ScriptCaches.emplace(cache.keyHash, &cache);
}

void ScriptingManager::ReleaseScriptCache(int keyHash)
{
    auto found = m_ScriptCaches.find(keyHash);
    // A count of 2 or more leaves the cache registered and untouched; only at 1 or below is it
    // dropped.
    if (found == m_ScriptCaches.end() || found->second->refCount >= 2)
        return;
    MonoScriptCache* cache = found->second;
    // Removed from the map before the release, so that FindScriptCache cannot return a cache that
    // is being released.
    m_ScriptCaches.erase(found);
    ReleaseMonoScriptCache(*cache);
}

void ScriptingManager::AddScript(MonoScript& script)
{
    const PPtr<MonoScript> entry(script.GetInstanceID());
    // Relies on the set being sorted by instance ID, and keeps it so without duplicates: with 3
    // and 9 present, 7 goes in between, while a second 9 changes nothing.
    auto position = std::lower_bound(m_Scripts.begin(), m_Scripts.end(), entry,
                                     [](const auto& a, const auto& b) { return a.GetInstanceID() < b.GetInstanceID(); });
    if (position == m_Scripts.end() || position->GetInstanceID() != entry.GetInstanceID())
        m_Scripts.insert(position, entry);
}

void ScriptingManager::SortScripts()
{
    // Restores the order and uniqueness AddScript depends on, after a transfer has changed the
    // references in bulk.
    auto byID = [](const auto& a, const auto& b) { return a.GetInstanceID() < b.GetInstanceID(); };
    std::sort(m_Scripts.begin(), m_Scripts.end(), byID);
    auto last = std::unique(m_Scripts.begin(), m_Scripts.end(),
                            [](const auto& a, const auto& b) { return a.GetInstanceID() == b.GetInstanceID(); });
    m_Scripts.erase(last, m_Scripts.end());
}

template<class Matches>
MonoScript* ScriptingManager::FindScriptInSet(Matches matches)
{
    for (size_t i = 0; i < m_Scripts.size();)
    {
        // Resolving may load the script, which may add scripts: the set is indexed, not iterated.
        MonoScript* script = m_Scripts[i].Resolve();
        if (script == nullptr)
        {
            // A reference that resolves to nothing is dropped for good, so a search can shrink the
            // set. The next entry moves into position i, which is why i is not advanced here.
            m_Scripts.erase(m_Scripts.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (matches(*script))
            return script;
        ++i;
    }
    return nullptr;
}

MonoScript* ScriptingManager::FindMonoScriptByClassName(const char* className)
{
    if (className == nullptr)
        return nullptr;
    // Several scripts may declare the same class name; the first match in the set is returned.
    return FindScriptInSet([className](MonoScript& script) { return script.GetDeclaredName() == className; });
}

MonoScript* ScriptingManager::FindMonoScriptByClass(ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return nullptr;
    return FindScriptInSet([klass](MonoScript& script) { return script.GetClass() == klass; });
}

ScriptingManager* GetScriptingManager()
{
    GameManager* manager = GetManagerFromSlot(kMonoManagerSlot);
    // Only script managers construct themselves into the slot; a stand-in placed there is none.
    return manager != nullptr && manager->GetClassID() == kClassMonoManager ? static_cast<ScriptingManager*>(manager)
                                                                            : nullptr;
}

ScriptingClassPtr FindManagedClassForClassID(int classID, ScriptingClassPtr engineObjectClass)
{
    ScriptingManager* manager = GetScriptingManager();
    return manager != nullptr ? manager->FindManagedClassForClassID(classID, engineObjectClass) : nullptr;
}

ScriptingClassPtr GetManagedClassForClassID(int classID)
{
    ScriptingManager* manager = GetScriptingManager();
    return manager != nullptr ? manager->GetManagedClassForClassID(classID) : nullptr;
}

int GetClassIDForManagedClass(ScriptingClassPtr klass)
{
    ScriptingManager* manager = GetScriptingManager();
    return manager != nullptr ? manager->GetClassIDForManagedClass(klass) : -1;
}

int GetClassIDForSystemType(ScriptingObjectPtr type)
{
    ScriptingManager* manager = GetScriptingManager();
    if (type == nullptr || manager == nullptr)
        return -1;
    // Read before the lookup: if a new generation starts meanwhile, the entry stored below carries
    // the old number and is looked up again, so an old answer is not marked as current.
    const uint32_t generation = gClassIDTableGeneration.load(std::memory_order_relaxed);
    // Objects are at least 8-byte aligned: the bits above pick the entry.
    SystemTypeClassIDEntry& entry = tSystemTypeClassIDs[(reinterpret_cast<uintptr_t>(type) >> 3) % kSystemTypeClassIDEntries];
    // Different types can share an entry, so the address itself has to match. Address 0x1008
    // shifted by 3 is 513, and 513 % 64 picks entry 1; a type 512 bytes further on picks the same
    // one, and the later lookup overwrites the earlier.
    if (entry.type == type && entry.generation == generation)
        return entry.classID;
    ScriptingClassPtr klass = GetScriptingClassFromSystemType(type);
    const int classID = klass != nullptr ? manager->GetClassIDForManagedClass(klass) : -1;
    // A result of -1 is remembered too, so repeated questions about a type without a class ID stay
    // cheap until the next generation.
    entry = SystemTypeClassIDEntry{type, classID, generation};
    return classID;
}

int GetNativeClassIDForManagedClass(ScriptingClassPtr klass)
{
    const CommonScriptingClasses& classes = GetCommonScriptingClasses();
    if (klass == nullptr || classes.engineObject == nullptr)
        return -1;
    // Climbs from the class through its parents and stops with -1 once it leaves the engine object
    // classes. A script class Player deriving from MonoBehaviour has no native class of its name,
    // so its parent gives the answer.
    for (ScriptingClassPtr current = klass; current != nullptr && IsScriptingClassSubclassOf(current, classes.engineObject);
         current = GetScriptingClassParent(current))
    {
        const char* name = GetScriptingClassName(current);
        // ScriptableObject is looked up under the native class name MonoBehaviour.
        if (current == classes.scriptableObject)
            name = "MonoBehaviour";
        const int classID = ClassIDOfName(name);
        if (classID == -1)
            continue;
        const bool managedScript = (classes.monoBehaviour != nullptr && IsScriptingClassSubclassOf(current, classes.monoBehaviour)) ||
                                   (classes.scriptableObject != nullptr && IsScriptingClassSubclassOf(current, classes.scriptableObject));
        const bool nativeScript = IsDerivedFromClassID(classID, kClassMonoBehaviour);
        // A name match counts only if both sides are scripts or neither is. A game's script class
        // named Camera finds the native Camera by name, but it derives from MonoBehaviour and the
        // native class does not, so the climb goes on to MonoBehaviour.
        if (managedScript == nativeScript)
            return classID;
    }
    return -1;
}
