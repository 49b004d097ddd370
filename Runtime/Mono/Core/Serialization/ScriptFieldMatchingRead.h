#pragma once
#include "Runtime/Mono/Core/Serialization/ScriptFieldCommandBuilder.h"
#include "Runtime/Serialization/Transfer/MatchingRead/MatchingRead.h"

// The commands of the type-tolerant read: the stored data carries its own type tree, and every
// field is looked up there by name. A field that is not stored keeps its value, stored fields the
// class no longer has are passed over, a primitive stored with another primitive type is
// converted (a string then becomes empty). Structured values are matched member by member, and
// nested classes by field name alone, so renaming a nested class loses nothing. Arrays are reused
// when the stored count equals the current one, otherwise replaced.
template<>
const ScriptFieldKindTable& GetScriptFieldKindTable<MatchingRead>();
