#pragma once
#include <cstdint>
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"

class MonoBehaviour;

// What the scripting API's bindings ask of the engine on behalf of scripts. Main thread.

// Every live, non-hidden run-time object of the managed type (a class derived from
// OrlenEngine.Object), its game object active where it has one, as a managed array of the type;
// null after an error for a null type or a type that is no engine class.
ScriptingArrayPtr FindObjectsOfTypeFromScript(ScriptingObjectPtr systemType);
// A new script object (class 114) of the class with its script bound, reset and awoken; null for
// no class.
ScriptingObjectPtr CreateScriptableObjectFromClass(ScriptingClassPtr klass);
ScriptingObjectPtr CreateScriptableObjectFromType(ScriptingObjectPtr systemType);
// By the class name of a script known to the script manager; null after an error otherwise.
ScriptingObjectPtr CreateScriptableObjectFromName(const char* className);
// From the managed constructor: a wrapper the engine did not make first gets a native object,
// after a warning that names the proper way.
void CreateScriptableObjectForWrapper(ScriptingObjectPtr wrapper);
// Destruction on request of a script: behaviours are disabled at once for a delay of 0 or less
// (on a game object, those of it and of its direct children), the destruction itself waits for the
// delayed call.
void DestroyObjectFromScript(int instanceID, float delaySeconds);
// Null for 0 and for an ID that names nothing (loading a persistent object when needed).
ScriptingObjectPtr GetScriptingWrapperForInstanceID(int instanceID);
// The script-field serialiser's look-up of a referenced object. With the loading-thread option
// (kTransferReadOnLoadingThread) it runs on the loading thread: a live object is found under the
// instance-ID map lock, anything else is read there without being integrated.
ScriptingObjectPtr InstanceIDToScriptingObject(int instanceID, uint32_t transferOptions);
// The managed object a native record keeps in its handle slot: made (without constructor) on first
// use or after its target died, pinned through the slot, with the slot's address in its first
// field. Null for a null slot.
ScriptingObjectPtr GetOrCreateHandleCachedObject(ScriptingGCHandle* slot, ScriptingClassPtr klass);
ScriptingArrayPtr NewScriptingArrayOfWrappers(ScriptingObjectPtr* wrappers, int count, ScriptingClassPtr elementClass);
