#pragma once
#include "Runtime/Mono/Core/Serialization/ScriptFieldCommandBuilder.h"
#include "Runtime/Serialization/Transfer/LinearRead.h"

// The commands of the two linear reads: the LinearWrite layout read back into existing managed
// objects, in this machine's byte order or in the other one. Strings are always new; an array is
// reused when its length (a list's size) equals the stored count, otherwise replaced; references
// become the referenced object's wrapper, or null when it is missing or of a class the field cannot
// hold. Stored counts are checked against the remaining data before anything is allocated.
template<>
const ScriptFieldKindTable& GetScriptFieldKindTable<LinearRead>();
template<>
const ScriptFieldKindTable& GetScriptFieldKindTable<LinearReadSwapped>();
