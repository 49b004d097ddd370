#pragma once
#include <cstdint>

class Object;

// The managed wrapper of an engine object, opaque to the object model. The scripting layer owns the
// real type and installs the operations below when it starts; until then binding is a no-op that
// leaves the object unbound.
struct ScriptingObject;
using ScriptingObjectPtr = ScriptingObject*;
using ScriptingGCHandle = uint32_t;

struct ScriptingWrapperHooks
{
    // Pins the wrapper; returns the 32-bit handle.
    ScriptingGCHandle (*newGCHandle)(ScriptingObjectPtr wrapper) = nullptr;
    void (*freeGCHandle)(ScriptingGCHandle handle) = nullptr;
    // Stores (or, with null, clears) the native object pointer the wrapper holds.
    void (*setCachedPtr)(ScriptingObjectPtr wrapper, Object* native) = nullptr;
    void (*setInstanceID)(ScriptingObjectPtr wrapper, int instanceID) = nullptr;
};

// The hooks in force; all null until the scripting layer installs its own.
const ScriptingWrapperHooks& GetScriptingWrapperHooks();
void SetScriptingWrapperHooks(const ScriptingWrapperHooks& hooks);
