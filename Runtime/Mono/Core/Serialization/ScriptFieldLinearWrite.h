#pragma once
#include "Runtime/Mono/Core/Serialization/ScriptFieldCommandBuilder.h"
#include "Runtime/Serialization/Transfer/LinearWrite.h"

// The LinearWrite commands: fields in list order in this machine's byte order, aligned to 4 after
// every 1- or 2-byte value, every string and every array of 1- or 2-byte elements.
template<>
const ScriptFieldKindTable& GetScriptFieldKindTable<LinearWrite>();
