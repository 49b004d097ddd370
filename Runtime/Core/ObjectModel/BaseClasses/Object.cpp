/*
 * Implements the state shared by engine objects: a packed flag word, the managed wrapper binding
 * and the unregistering step of destruction. The memory label, hide flags, persistent bit and
 * class ID share one word, so each setter clears and writes only its own bits.
 */
#include "Runtime/Core/ObjectModel/BaseClasses/Object.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"

Object::Object(MemoryLabel label, ObjectCreationMode /*mode*/)
    : m_InstanceID(0)
    , m_Flags(label & kMemoryLabelMask)
    , m_EventList(nullptr)
    , m_GCHandle(0)
    , m_ManagedWrapper(nullptr)
{
}

Object::~Object()
{
}

void Object::SetHideFlags(uint32_t flags)
{
    m_Flags = (m_Flags & ~kHideFlagsMask) | ((flags & 0x3Fu) << kHideFlagsShift);
}

void Object::SetIsPersistent(bool persistent)
{
    if (persistent)
        m_Flags |= kPersistentBit;
    else
        m_Flags &= ~kPersistentBit;
}

void Object::WriteClassIDBits(int classID)
{
    // The field has 11 bits, so IDs up to 2047 fit; 2048 would be stored as 0.
    m_Flags = (m_Flags & ~kClassIDMask) | ((static_cast<uint32_t>(classID) << kClassIDShift) & kClassIDMask);
}

const char* Object::GetClassName() const
{
    return ClassNameOfID(GetClassID());
}

bool Object::IsDerivedFrom(int baseClassID) const
{
    return IsDerivedFromClassID(GetClassID(), baseClassID);
}

void Object::BindManagedWrapper(ScriptingObjectPtr wrapper)
{
    IScriptingWrapperHooks* hooks = GetIScriptingWrapperHooks();
    if (wrapper != nullptr)
    {
        m_GCHandle = hooks != nullptr ? hooks->NewGCHandle(wrapper) : 0;
        // The release store comes after the handle is written, so a thread that acquires this
        // wrapper also sees its handle.
        std::atomic_ref<ScriptingObjectPtr>(m_ManagedWrapper).store(wrapper, std::memory_order_release);
        return;
    }
    if (m_ManagedWrapper == nullptr)
        return;
    if (hooks != nullptr)
    {
        hooks->SetCachedPtr(m_ManagedWrapper, nullptr);
        if (m_GCHandle != 0)
            hooks->FreeGCHandle(m_GCHandle);
    }
    m_GCHandle = 0;
    std::atomic_ref<ScriptingObjectPtr>(m_ManagedWrapper).store(nullptr, std::memory_order_release);
}

void Object::UnregisterForDestruction()
{
    if (m_EventList != nullptr)
    {
        // Callbacks run first, while the object still has its ID and its map entry.
        InvokeEvent(kObjectEventDestroyed);
        ReleaseEventList();
    }
    // The erase needs the ID, so the field is zeroed only later; CleanupBeforeDestroy can still
    // read it, though the map entry is gone.
    EraseFromInstanceIDMapUnlocked(m_InstanceID);
    CleanupBeforeDestroy();
    m_InstanceID = 0;
    if (m_ManagedWrapper != nullptr)
    {
        if (IScriptingWrapperHooks* hooks = GetIScriptingWrapperHooks())
            hooks->SetInstanceID(m_ManagedWrapper, 0);
        BindManagedWrapper(nullptr);
    }
}
