#pragma once
#include "Runtime/Mono/Core/Serialization/ScriptFieldCommandBuilder.h"
#include "Runtime/Serialization/Transfer/IdRemap.h"

// The IdRemap commands (lists built references-only): every object reference a script object's
// fields hold goes to the transfer's functor with the field's meta flags on top of the meta-flag
// stack; with write-back the answer is stored back. Reference fields and elements are always
// rewritten with the current wrapper of their (possibly new) instance ID, kept only when it is an
// instance of the field's class, so a reference to an object that is gone becomes null even
// without write-back.
template<>
const ScriptFieldKindTable& GetScriptFieldKindTable<IdRemap>();

// The functor's answer for one reference under the field's meta flags (pushed when not zero),
// stored into instanceID only with write-back.
void RemapInstanceID(IdRemap& transfer, int32_t& instanceID, const char* fieldName, uint32_t metaFlags);
// The same for every ID of the array, in index order, under one push of the flags.
void RemapInstanceIDs(IdRemap& transfer, dynamic_array<int32_t>& instanceIDs, uint32_t metaFlags);
