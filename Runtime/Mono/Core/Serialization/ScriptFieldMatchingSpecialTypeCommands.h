#pragma once
#include "Runtime/Mono/Core/Serialization/ScriptFieldMatchingArrays.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldReadValues.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldSpecialTypeCommands.h"
#include "Runtime/Serialization/Transfer/MatchingRead/MatchingReadTransfers.h"

// The commands of the special managed types (AnimationCurve, Gradient, RectOffset, GUIStyle) for
// the matching read. The special types are matched into a default native value with the native
// type's own matching read, and only a field that was found and read is converted back into its
// managed wrapper (made when the field is null): a special field that is not stored keeps its
// object and value.

template<class Native>
void MatchingSpecialTypeFieldCommand(const ScriptFieldCommand& command, CommandRunState& state)
{
    MatchingRead& transfer = GetTransfer<MatchingRead>(state);
    if (BeginStoredScriptField(transfer, command.info, SerializeTraits<Native>::GetTypeString(), nullptr, kMatchingIgnoreTypeName) ==
        kMatchingFieldNotStored)
        return;
    Native value;
    SerializeTraits<Native>::Transfer(value, transfer);
    transfer.EndField();
    if (transfer.DidReadLastField())
        ScriptSpecialTypeDetail::StoreNativeIntoField(command, state, value);
}

template<class Native>
void MatchingSpecialTypeArrayCommand(const ScriptFieldCommand& command, CommandRunState& state)
{
    MatchingRead& transfer = GetTransfer<MatchingRead>(state);
    ScriptTempVector<Native> natives;
    const bool read = ReadStoredArrayField(transfer, command.info, natives, SerializeTraits<Native>::GetTypeString(),
                                           kMatchingIgnoreTypeName, [&](Native& value) { SerializeTraits<Native>::Transfer(value, transfer); });
    if (!read)
        return;
    ScriptArrayValue& value = *state.arrayValue;
    PrepareManagedArray(value, static_cast<int32_t>(natives.size()), command.info.valueClass, kScriptingReferenceSize);
    CopyNativeToManagedArray(natives, value, command.info.valueClass);
}
