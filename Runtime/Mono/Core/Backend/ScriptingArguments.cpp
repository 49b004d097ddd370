/*
 * Fills the parallel arrays of an argument list through two paths: by-value kinds are copied into
 * a slot of the list, the others store the caller's pointer as it is.
 */
#include "Runtime/Mono/Core/Backend/ScriptingArguments.h"
#include <cstring>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"

void ScriptingArguments::AddValue(Kind kind, const void* value, int size)
{
    DebugAssert(argumentCount < kMaxArguments);
    // Clears all eight bytes first, as `size` may be 1 or 4: AddInt(-1) sets four bytes to 0xFF
    // and leaves four zero.
    argumentValues[argumentCount] = 0;
    std::memcpy(&argumentValues[argumentCount], value, size);
    // Points into this very list, so a copied list would still refer to the original's slots.
    argumentPointers[argumentCount] = &argumentValues[argumentCount];
    argumentKinds[argumentCount] = kind;
    ++argumentCount;
}

void ScriptingArguments::AddReference(Kind kind, void* reference)
{
    DebugAssert(argumentCount < kMaxArguments);
    argumentPointers[argumentCount] = reference;
    argumentKinds[argumentCount] = kind;
    ++argumentCount;
}

void ScriptingArguments::AddBoolean(bool value)
{
    const uint8_t byte = value ? 1 : 0;
    AddValue(kBoolean, &byte, 1);
}

void ScriptingArguments::AddInt(int32_t value)
{
    AddValue(kInt, &value, sizeof(value));
}

void ScriptingArguments::AddFloat(float value)
{
    AddValue(kFloat, &value, sizeof(value));
}

void ScriptingArguments::AddString(const char* utf8)
{
    AddReference(kString, NewScriptingString(utf8));
}

void ScriptingArguments::AddObject(ScriptingObjectPtr object)
{
    AddReference(kObject, object);
}

void ScriptingArguments::AddStruct(void* data)
{
    // The struct is not copied, so changes made to it before the call are seen.
    AddReference(kStruct, data);
}

void ScriptingArguments::AddArray(ScriptingArrayPtr array)
{
    AddReference(kArray, array);
}

void ScriptingArguments::AddEnum(int32_t value)
{
    AddValue(kEnum, &value, sizeof(value));
}

void ScriptingArguments::AddIntPtr(void* value)
{
    // Copies the pointer itself, not what it points to.
    AddValue(kIntPtr, &value, sizeof(value));
}
