#pragma once
#include <cstdint>
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"

// The argument list of one call into managed code: at most ten arguments, built on the stack for a
// single invocation. The runtime receives `argumentPointers`: for by-value kinds the address of the
// argument's value slot, for the others the managed reference or data pointer itself. The native
// stack holds the references during the call, which keeps them alive.
struct ScriptingArguments
{
    static constexpr int kMaxArguments = 10;

    enum Kind : int32_t
    {
        kBoolean = 0,
        kInt = 1,
        kFloat = 2,
        kString = 3,
        kObject = 4,
        kStruct = 5,
        kArray = 6,
        kEnum = 7,
        kIntPtr = 9,
    };

    uint64_t argumentValues[kMaxArguments] = {};
    void* argumentPointers[kMaxArguments] = {};
    int32_t argumentKinds[kMaxArguments] = {};
    int32_t argumentCount = 0;

    void AddBoolean(bool value);
    void AddInt(int32_t value);
    void AddFloat(float value);
    // Makes a new managed string from the UTF-8 text.
    void AddString(const char* utf8);
    void AddObject(ScriptingObjectPtr object);
    // `data` is laid out as the managed struct and must outlive the call.
    void AddStruct(void* data);
    void AddArray(ScriptingArrayPtr array);
    void AddEnum(int32_t value);
    void AddIntPtr(void* value);

private:
    void AddValue(Kind kind, const void* value, int size);
    void AddReference(Kind kind, void* reference);
};
