#pragma once
#include <cstring>
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"

class Object;

// The binding between an engine object and its managed wrapper (an OrlenEngine.Object). The
// wrapper's first two fields are read and written in place, by generated code as by these: the
// bound object's instance ID, then its native address (null when none or destroyed). A wrapper is
// bound at most once: the binding lasts until the native object is destroyed, which clears both
// fields, unpins the wrapper and leaves it to the collector as a dead managed reference.

inline constexpr int kScriptingWrapperInstanceIDOffset = kScriptingObjectHeaderSize;
inline constexpr int kScriptingWrapperCachedPtrOffset = kScriptingObjectHeaderSize + 8;
// A managed class that owns a native record which is not an engine object keeps its address in
// its first field (m_Ptr).
inline constexpr int kScriptingPointerHolderOffset = kScriptingObjectHeaderSize;

// Null-safe.
inline Object* GetCachedPtrFromScriptingWrapper(ScriptingObjectPtr wrapper)
{
    if (wrapper == nullptr)
        return nullptr;
    Object* native = nullptr;
    std::memcpy(&native, reinterpret_cast<const char*>(wrapper) + kScriptingWrapperCachedPtrOffset, sizeof(native));
    return native;
}
inline void SetCachedPtrOnScriptingWrapper(ScriptingObjectPtr wrapper, Object* native)
{
    std::memcpy(reinterpret_cast<char*>(wrapper) + kScriptingWrapperCachedPtrOffset, &native, sizeof(native));
}
// 0 for a null wrapper.
inline int GetInstanceIDFromScriptingWrapper(ScriptingObjectPtr wrapper)
{
    if (wrapper == nullptr)
        return 0;
    int instanceID = 0;
    std::memcpy(&instanceID, reinterpret_cast<const char*>(wrapper) + kScriptingWrapperInstanceIDOffset, sizeof(instanceID));
    return instanceID;
}
inline void SetInstanceIDOnScriptingWrapper(ScriptingObjectPtr wrapper, int instanceID)
{
    std::memcpy(reinterpret_cast<char*>(wrapper) + kScriptingWrapperInstanceIDOffset, &instanceID, sizeof(instanceID));
}

// The first field of a pointer-holding wrapper; null for a null wrapper.
inline void* GetNativePointerFromScriptingWrapper(ScriptingObjectPtr wrapper)
{
    if (wrapper == nullptr)
        return nullptr;
    void* pointer = nullptr;
    std::memcpy(&pointer, reinterpret_cast<const char*>(wrapper) + kScriptingPointerHolderOffset, sizeof(pointer));
    return pointer;
}
inline void SetNativePointerOnScriptingWrapper(ScriptingObjectPtr wrapper, void* pointer)
{
    std::memcpy(reinterpret_cast<char*>(wrapper) + kScriptingPointerHolderOffset, &pointer, sizeof(pointer));
}

// The object's wrapper: the one it caches, else a new one of the managed class of its class ID
// (or of its nearest base that has one), bound to it. Null for a null object, for a MonoBehaviour
// (its managed instance is made by the behaviour itself, never on demand) and for a class with no
// managed class on its base chain. Any thread attached to the runtime.
ScriptingObjectPtr GetOrCreateScriptingWrapper(Object* object);
// Under the instance-ID map lock: binds the wrapper to the object unless another wrapper was bound
// first (a racing thread), and returns the one bound afterwards; a losing wrapper is left to the
// collector.
ScriptingObjectPtr BindScriptingWrapper(ScriptingObjectPtr wrapper, Object& object);
// A new, unbound object (no constructor runs) of the managed class for the class ID, or null.
ScriptingObjectPtr InstantiateScriptingWrapperForClassID(int classID);

// The object model's side of the binding (pinning, unpinning, clearing the fields on destruction)
// over the runtime. Installed when the runtime starts and removed before it shuts down.
void InstallScriptingWrapperHooks();
void RemoveScriptingWrapperHooks();
