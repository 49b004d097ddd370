#pragma once
#include <cstdint>

class Object;

// The managed wrapper of an engine object, opaque to the object model. The scripting layer owns the
// real type and sets the operations below when it starts; until then (null) binding only records
// the wrapper, with no handle.
struct ScriptingObject;
using ScriptingObjectPtr = ScriptingObject*;
using ScriptingGCHandle = uint32_t;

class IScriptingWrapperHooks
{
public:
    virtual ~IScriptingWrapperHooks() = default;
    // Pins the wrapper; returns the 32-bit handle.
    virtual ScriptingGCHandle NewGCHandle(ScriptingObjectPtr wrapper) = 0;
    virtual void FreeGCHandle(ScriptingGCHandle handle) = 0;
    // Stores (or, with null, clears) the native object pointer the wrapper holds.
    virtual void SetCachedPtr(ScriptingObjectPtr wrapper, Object* native) = 0;
    virtual void SetInstanceID(ScriptingObjectPtr wrapper, int instanceID) = 0;
};

IScriptingWrapperHooks* GetIScriptingWrapperHooks();
void SetIScriptingWrapperHooks(IScriptingWrapperHooks* hooks);
