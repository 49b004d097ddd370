#include "Runtime/Mono/Serialization/ScriptFieldMatchingArrays.h"
#include "Runtime/Mono/Serialization/ScriptFieldMatchingRead.h"
#include "Runtime/Mono/Serialization/ScriptFieldReadValues.h"
#include "Runtime/Mono/Serialization/ScriptFieldSpecialTypeCommands.h"
#include "Runtime/Serialization/Transfer/MatchingRead/MatchingReadTransfers.h"

// The special types are matched into a default native value with the native type's own matching
// read, and only a field that was found and read is converted back into its managed wrapper (made
// when the field is null): a special field that is not stored keeps its object and value.
namespace
{
template<class Native>
void ReadNativeMembers(Native& value, MatchingRead& transfer)
{
    SerializeTraits<Native>::Transfer(value, transfer);
}

template<class Native>
void SpecialFieldCommand(const ScriptFieldCommand& command, CommandRunState& state)
{
    MatchingRead& transfer = GetTransfer<MatchingRead>(state);
    if (transfer.BeginField(command.info.fieldName, SerializeTraits<Native>::GetTypeString(), nullptr, kMatchingIgnoreTypeName) ==
        kMatchingFieldNotStored)
        return;
    Native value;
    ReadNativeMembers(value, transfer);
    transfer.EndField();
    if (transfer.DidReadLastField())
        ScriptSpecialTypeDetail::StoreNativeIntoField(command, state, value);
}

template<class Native>
void SpecialArrayCommand(const ScriptFieldCommand& command, CommandRunState& state)
{
    MatchingRead& transfer = GetTransfer<MatchingRead>(state);
    ScriptTempVector<Native> natives;
    const bool read = ReadStoredArrayField(transfer, command.info.fieldName, natives, SerializeTraits<Native>::GetTypeString(),
                                           kMatchingIgnoreTypeName, [&](Native& value) { ReadNativeMembers(value, transfer); });
    if (!read)
        return;
    ScriptArrayValue& value = *state.arrayValue;
    PrepareManagedArray(value, static_cast<int32_t>(natives.size()), command.info.valueClass, kScriptingReferenceSize);
    CopyNativeToManagedArray(natives, value, command.info.valueClass);
}
} // namespace

void AddMatchingReadSpecialTypeCommands(ScriptFieldKindTable& table)
{
    ForEachScriptSpecialFamily([&]<class Native>(ScriptFieldFamily family) {
        table.fieldHandlers[family] = &SpecialFieldCommand<Native>;
        table.arrayElementHandlers[family] = &SpecialArrayCommand<Native>;
    });
}
