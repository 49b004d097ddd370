#pragma once
#include <cstdint>
#include "Runtime/Core/ObjectModel/Cloning/CloneRemapTable.h"
#include "Runtime/Core/Foundation/Math/Quaternion.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"

class Object;

// Run-time copies of objects. A game object, or a component attached to one, is copied with the
// whole hierarchy below that game object; anything else (an asset such as a material) is copied
// alone. Game objects and transforms are rebuilt directly; every other copied object goes through
// its stored form (LinearWrite into memory blocks, LinearRead into the copy) and then has every
// reference into the copied set redirected to the copy by an IdRemap pass. References to objects
// outside the set stay as they were. A class without a stored form copies nothing of its own.
//
// Main thread. All copies of one operation are created and registered while LockInstanceIDMap is
// held, so other threads see either none of them or all; the data copy runs without the lock.

// Copies, names the result "<name>(Clone)", awakens every copy with mode 4 and returns the copy of
// source (for a component, the copied component). Null when the source's class cannot be produced.
// source must not be null.
Object* CloneObject(Object& source);

// Copies and names like CloneObject, fills table (empty on entry) and places the root game object
// of the copy at the world position and rotation; does not awaken: the caller finishes its own set-up
// and then calls AwakeAndActivateClonedObjects with the same table.
Object* CloneObjectWithTransform(Object& source, const Vector3f& position, const Quaternionf& rotation,
                                 TempRemapTable& table);

// Clears the hide flags of every copy in the table and awakens them all with mode 4, in the
// awake queue's class order, without consistency checks.
void AwakeAndActivateClonedObjects(const TempRemapTable& table);

// The scripting layer's clone set-up of a script behaviour (class 114): gives the new behaviour
// the source's script before any data is copied. Null (the default) skips the step.
using CloneScriptSetupFunction = void (*)(Object& sourceBehaviour, Object& cloneBehaviour);
void SetCloneScriptSetupFunction(CloneScriptSetupFunction function);
