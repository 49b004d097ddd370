#pragma once
#include <string>
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"

// How an internal call receives a managed string argument: one word, the string reference itself,
// so it can stand in the native signature where the managed side passes a string.
struct ScriptingStringArg
{
    ScriptingStringPtr string;

    bool IsNull() const { return string == nullptr; }
    std::string ToUtf8() const { return ScriptingStringToUtf8(string); }
    std::string AsStdString() const { return ScriptingStringToUtf8(string); }
};
static_assert(sizeof(ScriptingStringArg) == sizeof(void*), "passed where the runtime passes a string reference");
