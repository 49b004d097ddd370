#pragma once
#include <cstdint>
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"

// What field serialisation needs from the script manager and the wrapper binding, which own the
// mapping between engine objects and their managed wrappers. The scripting layer sets it when it
// starts; until then (null) no image is a script assembly and no instance ID has a wrapper. A
// wrapper's instance ID is read from the wrapper itself (GetInstanceIDFromScriptingWrapper).
class IScriptFieldServices
{
public:
    virtual ~IScriptFieldServices() = default;
    // Index of a loaded script assembly image, -1 for any other image (never called with null).
    virtual int GetScriptImageIndex(ScriptingImagePtr image) = 0;
    // The managed wrapper of the object with that (non-zero) instance ID, or null when it cannot
    // be found; `options` are the transfer's option bits.
    virtual ScriptingObjectPtr WrapperForInstanceID(int instanceID, ScriptingClassPtr expectedClass, uint32_t options) = 0;
    // Instance ID of the MonoScript whose class this is, 0 when none; main thread only.
    virtual int MonoScriptInstanceIDForClass(ScriptingClassPtr klass) = 0;
};

IScriptFieldServices* GetIScriptFieldServices();
void SetIScriptFieldServices(IScriptFieldServices* services);

// -1 when the image is not one of the loaded script assemblies.
int GetScriptAssemblyImageIndex(ScriptingImagePtr image);
// Null for instance ID 0 and for objects that cannot be found.
ScriptingObjectPtr ScriptingWrapperForInstanceID(int instanceID, ScriptingClassPtr expectedClass, uint32_t options);
