#pragma once
#include <map>
#include <utility>
#include <vector>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Memory/StlAllocator.h"
#include "Runtime/Core/ObjectModel/BaseClasses/GameManager.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"
#include "Runtime/Mono/Core/ScriptingManager/CommonScriptingClasses.h"

class MonoScript;
struct MonoScriptCache;

// The base of the script manager (MonoManager, manager slot 5): the tables the engine uses to go
// from names and native class IDs to managed classes, the registry of shared script method caches
// and the set of all scripts. The tables are written on the main thread while the manager is
// awoken after loading and read afterwards from any thread attached to the runtime; they take no
// lock. Not a registered class of its own: it shares the class face of GlobalGameManager.
class ScriptingManager : public GlobalGameManager
{
public:
    // The manager stores itself in slot 5.
    ScriptingManager(MemoryLabel label, ObjectCreationMode mode);
    ~ScriptingManager() override;

    // For every registered class ID, the managed class of the same name in the engine's assembly
    // (in namespace OrlenEngine, then OrlenEngine.Audio, then OrlenEngine.Experimental.Director)
    // that derives from OrlenEngine.Object, else that of its nearest base class that has one.
    virtual void RebuildClassIDTable();
    // The class of the class ID's own name or of its nearest base; null when none on the chain has one.
    ScriptingClassPtr FindManagedClassForClassID(int classID, ScriptingClassPtr engineObjectClass) const;
    // The table's entry; null for IDs without a managed class on their chain and outside the table.
    ScriptingClassPtr GetManagedClassForClassID(int classID) const;
    // The class ID whose own name the managed class has; -1 for any other class (script classes).
    int GetClassIDForManagedClass(ScriptingClassPtr klass) const;
    // A new instance with its parameterless constructor run; null where the runtime cannot make one.
    ScriptingObjectPtr NewInstanceOfClass(ScriptingClassPtr klass) const;

    CommonScriptingClasses& GetCommonClasses() { return m_CommonClasses; }
    const CommonScriptingClasses& GetCommonClasses() const { return m_CommonClasses; }

    // The registry of shared method caches, by the hash of the class key (MonoScriptCache.h).
    MonoScriptCache* FindScriptCache(int keyHash) const;
    // Stores the cache under its key hash when that key holds none.
    void RegisterScriptCache(MonoScriptCache& cache);
    // Drops the entry and the registry's reference once only the registry holds the cache.
    void ReleaseScriptCache(int keyHash);

    // The set of all scripts, ascending instance IDs.
    void AddScript(MonoScript& script);
    // Walks the set in ascending order, loading scripts as needed and dropping the entries that no
    // longer resolve; the first script whose declared class name is the text, or whose class is
    // the class (null for a null class).
    MonoScript* FindMonoScriptByClassName(const char* className);
    MonoScript* FindMonoScriptByClass(ScriptingClassPtr klass);
    using ScriptSet = std::vector<PPtr<MonoScript>, StlAllocator<PPtr<MonoScript>, kMemScriptManager>>;
    const ScriptSet& GetScripts() const { return m_Scripts; }

protected:
    // Restores ascending order without duplicates after the set was read.
    void SortScripts();

    ScriptSet m_Scripts;

private:
    template<class Matches>
    MonoScript* FindScriptInSet(Matches matches);

    CommonScriptingClasses m_CommonClasses;
    dynamic_array<ScriptingClassPtr> m_ClassIDToManagedClass{kMemScriptManager};
    std::map<int, MonoScriptCache*, std::less<int>, StlAllocator<std::pair<const int, MonoScriptCache*>, kMemScriptManager>>
        m_ScriptCaches;
    // Sorted by class handle, one entry per class.
    dynamic_array<std::pair<ScriptingClassPtr, int>> m_ManagedClassToClassID{kMemScriptManager};
};

// The manager in slot 5, or null before one exists.
ScriptingManager* GetScriptingManager();

// The script manager's answers for the engine; without a script manager there is no managed
// class for any class ID and no class ID for any managed class.
ScriptingClassPtr FindManagedClassForClassID(int classID, ScriptingClassPtr engineObjectClass);
ScriptingClassPtr GetManagedClassForClassID(int classID);
int GetClassIDForManagedClass(ScriptingClassPtr klass);
// The same for the class of a System.Type object (-1 for null), remembered per thread for the
// class table's life: the typed component lookups' path. Allocates nothing.
int GetClassIDForSystemType(ScriptingObjectPtr type);

// The native class ID a managed class stands for: the first class on its chain within
// OrlenEngine.Object whose name is a registered class name of the same family (script classes,
// those derived from MonoBehaviour or ScriptableObject, only match classes derived from
// MonoBehaviour, class 114; OrlenEngine.ScriptableObject counts as "MonoBehaviour"); -1 when none.
int GetNativeClassIDForManagedClass(ScriptingClassPtr klass);
