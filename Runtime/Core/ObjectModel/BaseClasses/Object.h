#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDefinition.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ScriptingWrapperHooks.h"
#include "Runtime/Core/Foundation/Memory/MemoryLabel.h"

class TreeBuild;
class MatchingRead;
class LinearRead;
class LinearReadSwapped;
class LinearWrite;
class IdRemap;
struct ObjectEventEntry;

// Called with (userData, object, eventKind); see ObjectEventKind.
using ObjectEventCallback = void (*)(void* userData, class Object* object, int eventKind);

enum ObjectEventKind : int
{
    kObjectEventBecameVisible = 0,
    kObjectEventBecameInvisible = 1,
    kObjectEventDestroyed = 2,
    kObjectEventAnimatorClearing = 3,
};

// The mode word of Object::AwakeAfterLoad: why the object is being awoken.
enum AwakeMode : int
{
    kAwakeDefault = 0,         // attached to an inactive game object, reset, or a manager created from code
    kAwakeLoadedFromFile = 3,  // read from a file by the loader
    kAwakeCreatedFromCode = 4, // created, added or cloned from code
    kAwakeActivated = 8,       // activated by the activation walk
};

// The base of every engine object that can be created by class ID, found by instance ID, serialised
// and destroyed. Objects are created only through CreateObjectOfClass or by a constructor followed
// by AllocateInstanceIDAndRegister, and destroyed only through the destroy paths (ObjectDestruction.h).
class Object
{
public:
    using Super = void;
    static constexpr int kClassID = kClassObject;
    static constexpr bool kIsAbstract = true;
    static constexpr const char* kClassName = "Object";

    // Flag word layout.
    static constexpr uint32_t kMemoryLabelMask = 0xFFFu;  // bits 0-11
    static constexpr int kHideFlagsShift = 14;             // bits 14-19
    static constexpr uint32_t kHideFlagsMask = 0x3Fu << kHideFlagsShift;
    static constexpr uint32_t kPersistentBit = 1u << 20;
    static constexpr int kClassIDShift = 21;               // bits 21-31
    static constexpr uint32_t kClassIDMask = 0x7FFu << kClassIDShift;

    explicit Object(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    // Frees nothing; every engine class's destructor frees its own fields, then its base's runs.
    virtual ~Object();

    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Per-class cleanup of the destroy path, while the object still has its instance ID.
    virtual void CleanupBeforeDestroy() {}
    // After creation, loading, cloning or creation of a manager from code (AwakeMode).
    virtual void AwakeAfterLoad(int awakeMode) {}
    // Right after the object's data was read on the loading thread.
    virtual void AwakeAfterLoadThreaded() {}
    virtual void CheckConsistency() {}
    virtual void Reset() {}
    virtual void ResetFromContext() {}
    virtual const char* GetName() const { return ""; }
    virtual void SetName(const char* name) {}
    // Stores the low 6 bits of flags.
    virtual void SetHideFlags(uint32_t flags);
    // Extra memory owned by the object, in bytes.
    virtual size_t GetMemorySize() const { return 0; }
    virtual int GetClassIDVirtual() const { return kClassID; }
    // Non-null: pins the wrapper and stores handle and wrapper. Null: unbinds a bound wrapper (its
    // native pointer is cleared, the handle freed).
    virtual void BindManagedWrapper(ScriptingObjectPtr wrapper);
    virtual bool HasInstanceDependentLayout() const { return false; }

    // The field transfer every class routine starts with (its base's, down to here): Object
    // stores no fields of its own.
    template<class Kind>
    void Transfer(Kind& transfer) {}

    // The six transfer entries, one per transfer kind; Object itself transfers nothing.
    virtual void RedirectTransferLinearWrite(LinearWrite& transfer) {}
    virtual void RedirectTransferLinearRead(LinearRead& transfer) {}
    virtual void RedirectTransferIdRemap(IdRemap& transfer) {}
    virtual void RedirectTransferTreeBuild(TreeBuild& transfer) {}
    virtual void RedirectTransferLinearReadSwapped(LinearReadSwapped& transfer) {}
    virtual void RedirectTransferMatchingRead(MatchingRead& transfer) {}

    int GetInstanceID() const { return m_InstanceID; }
    // Class ID as written at registration (0 before).
    int GetClassID() const { return static_cast<int>((m_Flags & kClassIDMask) >> kClassIDShift); }
    const char* GetClassName() const;
    MemoryLabel GetMemoryLabel() const { return m_Flags & kMemoryLabelMask; }
    uint32_t GetHideFlags() const { return (m_Flags & kHideFlagsMask) >> kHideFlagsShift; }
    bool IsPersistent() const { return (m_Flags & kPersistentBit) != 0; }
    void SetIsPersistent(bool persistent);
    uint32_t GetFlagWord() const { return m_Flags; }
    bool IsDerivedFrom(int baseClassID) const;

    // Read without the instance-ID map lock (a bound wrapper changes only on destruction); the
    // binding publishes the handle before the wrapper.
    ScriptingObjectPtr GetManagedWrapper() const
    {
        return std::atomic_ref<ScriptingObjectPtr>(const_cast<ScriptingObjectPtr&>(m_ManagedWrapper)).load(std::memory_order_acquire);
    }
    ScriptingGCHandle GetGCHandle() const { return m_GCHandle; }

    // Object events (newest first); see ObjectEvents.cpp.
    void AddEvent(ObjectEventCallback callback, void* userData);
    void RemoveEvent(ObjectEventCallback callback, void* userData);
    bool HasEvent(ObjectEventCallback callback, void* userData) const;
    void InvokeEvent(int eventKind);
    bool HasEventList() const { return m_EventList != nullptr; }

    // Instance-ID map membership; see InstanceIDMap.cpp.
    // The caller holds LockInstanceIDMap.
    static void InsertIntoInstanceIDMap(Object* object);
    static void InsertIntoInstanceIDMapLocked(Object* object);
    // Writes the class bits and inserts under the present ID; the caller holds the lock.
    static void RegisterWithExistingID(Object* object);
    // Under the lock: next run-time ID, class bits, insertion.
    static Object* AllocateInstanceIDAndRegister(Object* object);

    // Raises the destroy event, erases the ID, runs CleanupBeforeDestroy, clears the ID and unbinds
    // the managed wrapper. The caller holds LockInstanceIDMap.
    void UnregisterForDestruction();

    // Used by registration and by the loader: set the ID before insertion.
    void SetInstanceIDForRegistration(int instanceID) { m_InstanceID = instanceID; }
    void WriteClassIDBits() { WriteClassIDBits(GetClassIDVirtual()); }

private:
    void WriteClassIDBits(int classID);
    void ReleaseEventList();

    int m_InstanceID;
    uint32_t m_Flags;
    ObjectEventEntry* m_EventList;
    ScriptingGCHandle m_GCHandle;
    ScriptingObjectPtr m_ManagedWrapper;
};
