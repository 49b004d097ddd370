/*
 * Turns a linear byte stream back into managed script fields by running field commands in order,
 * with one handler for each kind of field. A handler fetches the transfer from the run state,
 * consumes the bytes of its field and then writes to the field offset in the current target, or,
 * for arrays, to state.arrayValue. Nothing is looked up by name, so position alone ties data to
 * fields, and a handler has to consume its bytes even when there is no instance to receive them.
 * The two functions at the end expose the same handlers as one table per byte order.
 */
#include "Runtime/Mono/Core/Serialization/ScriptFieldLinearRead.h"
#include <cstring>
#include <string>
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldKindTableBuilder.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldNativeTypes.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldNestedCommands.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldReadValues.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldServices.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldSpecialTypeCommands.h"

// The handlers of this kind, named apart from the other kinds' (they share a jumbo batch).
namespace ScriptFieldLinearReadCommands
{
// Every stored string takes at least its Int32 length.
constexpr uint64_t kMinimumStoredStringSize = 4;
// Nested elements may store little; one byte each is the least a plausible count leaves.
constexpr uint64_t kMinimumStoredNestedElementSize = 1;

// Values read for a target without instance are dropped.
template<class T>
void StoreFieldValue(const CommandRunState& state, int32_t offset, const T& value)
{
    // The test sits here, after the caller has consumed the bytes, so a missing instance loses the
    // value but does not shift the position of the next field.
    if (state.target.instance != nullptr)
        std::memcpy(GetScriptFieldAddress(state.target, offset), &value, sizeof(T));
}

void StoreFieldReference(const CommandRunState& state, int32_t offset, ScriptingObjectPtr value)
{
    // A reference is stored through WriteScriptingReference, not copied as raw bytes like the
    // plain values above.
    if (state.target.instance != nullptr)
        WriteScriptingReference(GetScriptFieldAddress(state.target, offset), value);
}

// The stored count as an Int32; refused counts (negative, or more elements than the data left can
// hold) read as 0 after the cursor has reported the data as corrupted.
template<class Kind>
int32_t ReadStoredCount(Kind& transfer, uint64_t minimumElementSize)
{
    // Example: with a minimum of 4 bytes per element and 10 bytes left, a count of 3 needs at
    // least 12 bytes and is refused. The caller then sees 0, prepares an empty array and runs no
    // loop.
    int32_t count = 0;
    transfer.ReadValue(count);
    if (!transfer.GetCursor().AcceptStoredCount(count, minimumElementSize))
        count = 0;
    return count;
}

template<class Kind, class T>
void ValueFieldCommand(const ScriptFieldCommand& command, CommandRunState& state)
{
    Kind& transfer = GetTransfer<Kind>(state);
    T value{};
    SerializeTraits<T>::Transfer(value, transfer);
    // The reader has to skip the same padding that the writer added. A 1-byte value at position 8
    // leaves the cursor at 9, and aligning to 4 moves it to 12, where the next field starts.
    if constexpr (kScriptValueAlignsAfter<T>)
        transfer.Align();
    StoreFieldValue(state, command.info.fieldOffset, value);
}

template<class Kind>
void StringFieldCommand(const ScriptFieldCommand& command, CommandRunState& state)
{
    std::string text;
    TransferStringContent(text, GetTransfer<Kind>(state));
    // The managed string is created before the instance test inside StoreFieldReference, so
    // without an instance it is made and then dropped.
    StoreFieldReference(state, command.info.fieldOffset, NewStringFromStored(text));
}

template<class Kind>
void ObjectReferenceFieldCommand(const ScriptFieldCommand& command, CommandRunState& state)
{
    Kind& transfer = GetTransfer<Kind>(state);
    ScriptObjectReference reference;
    SerializeTraits<ScriptObjectReference>::Transfer(reference, transfer);
    // The field's info goes along because the wrapper has to fit the class that the field can
    // hold; otherwise null is stored.
    StoreFieldReference(state, command.info.fieldOffset, WrapperForStoredReference(reference, command.info, transfer.GetOptions()));
}

template<class Kind, class T>
void ValueArrayCommand(const ScriptFieldCommand& command, CommandRunState& state)
{
    Kind& transfer = GetTransfer<Kind>(state);
    // The elements go through temporary native memory because the managed array can be sized only
    // once the stored count is known.
    dynamic_array<T> elements(kMemTempAlloc);
    transfer.TransferSTLStyleArray(elements);
    // Covers the element types that need padding but are not padded by the shared array transfer
    // itself, so that both groups end on the same alignment as in the writer.
    if constexpr (kScriptValueAlignsAfter<T> && !kArrayNeedsAlignAfter<T>)
        transfer.Align();
    ScriptArrayValue& value = *state.arrayValue;
    const int32_t count = static_cast<int32_t>(elements.size());
    // This may replace value.array, so the element address below has to be taken after it. Passing
    // sizeof(T) also states the rule behind the block copy: managed and native elements have the
    // same size.
    PrepareManagedArray(value, count, command.info.valueClass, sizeof(T));
    if (count > 0)
        std::memcpy(GetScriptingArrayElementPtr(value.array, 0, sizeof(T)), elements.data(), static_cast<size_t>(count) * sizeof(T));
}

template<class Kind>
void StringArrayCommand(const ScriptFieldCommand& command, CommandRunState& state)
{
    Kind& transfer = GetTransfer<Kind>(state);
    const int32_t count = ReadStoredCount(transfer, kMinimumStoredStringSize);
    ScriptArrayValue& value = *state.arrayValue;
    // The array is prepared before any text is read because the strings are stored straight into
    // it, one element at a time.
    PrepareManagedArray(value, count, command.info.valueClass, kScriptingReferenceSize);
    std::string text;
    for (int32_t i = 0; i < count; ++i)
    {
        TransferStringContent(text, transfer);
        SetScriptingArrayStringElement(value.array, i, NewStringFromStored(text));
    }
}

template<class Kind>
void ObjectReferenceArrayCommand(const ScriptFieldCommand& command, CommandRunState& state)
{
    Kind& transfer = GetTransfer<Kind>(state);
    dynamic_array<ScriptObjectReference> references(kMemTempAlloc);
    transfer.TransferSTLStyleArray(references);
    ScriptArrayValue& value = *state.arrayValue;
    const int32_t count = static_cast<int32_t>(references.size());
    PrepareManagedArray(value, count, command.info.valueClass, kScriptingReferenceSize);
    // The whole reference list has been consumed by now, so turning references into wrappers does
    // not touch the stream position. Each element passes the same class check as a single
    // reference field.
    for (int32_t i = 0; i < count; ++i)
        SetScriptingArrayObjectElement(value.array, i, WrapperForStoredReference(references[i], command.info, transfer.GetOptions()));
}

// The element count, then each element's fields read into the element (reused when the array
// already has that many elements; null class elements get new instances).
template<class Kind>
void NestedClassArrayCommand(const ScriptFieldCommand& command, CommandRunState& state)
{
    // Takes the element's field commands out of the run before the count is known, so that the run
    // continues behind them even when the array is empty. The same commands are then run again for
    // each element.
    const ScriptFieldCommand* children = TakeChildCommands(command, state);
    Kind& transfer = GetTransfer<Kind>(state);
    const int32_t count = ReadStoredCount(transfer, kMinimumStoredNestedElementSize);
    ScriptArrayValue& value = *state.arrayValue;
    ScriptingClassPtr elementClass = command.info.valueClass;
    PrepareManagedArray(value, count, elementClass, GetScriptingClassArrayElementSize(elementClass));
    for (int32_t i = 0; i < value.count; ++i)
    {
        // Fetched inside the loop because each element has its own target. The children continue
        // on the shared transfer, so one element starts where the previous one ended.
        const ScriptTransferTarget element = GetNestedArrayElementTarget(value.array, i, elementClass);
        RunScriptFieldCommands(children, command.childCount, state.transfer, element);
    }
}

// The handlers of a linear read, in this machine's byte order or the other one.
template<class Kind, ScriptTransferKindCode kCode>
struct LinearReadHandlers
{
    // The table builder takes a handler set as a type and finds the handlers by member name, so
    // the names here have to match those of the other kinds' sets. The array handlers expect
    // state.arrayValue to be set before they run.
    static constexpr ScriptTransferKindKey kKey{kCode, 0};
    template<class T>
    static constexpr ScriptFieldCommandHandler kValueField = &ValueFieldCommand<Kind, T>;
    template<class T>
    static constexpr ScriptFieldCommandHandler kValueArray = &ValueArrayCommand<Kind, T>;
    static constexpr ScriptFieldCommandHandler kStringField = &StringFieldCommand<Kind>;
    static constexpr ScriptFieldCommandHandler kStringArray = &StringArrayCommand<Kind>;
    static constexpr ScriptFieldCommandHandler kObjectReferenceField = &ObjectReferenceFieldCommand<Kind>;
    static constexpr ScriptFieldCommandHandler kObjectReferenceArray = &ObjectReferenceArrayCommand<Kind>;
    template<class Native>
    static constexpr ScriptFieldCommandHandler kSpecialField = &SpecialTypeFieldCommand<Kind, Native>;
    template<class Native>
    static constexpr ScriptFieldCommandHandler kSpecialArray = &SpecialTypeArrayCommand<Kind, Native>;
    static constexpr ScriptFieldCommandHandler kArrayField = &ArrayFieldCommand<Kind>;
    static constexpr ScriptFieldCommandHandler kNestedClass = &NestedClassCommand<Kind>;
    static constexpr ScriptFieldCommandHandler kNestedClassArray = &NestedClassArrayCommand<Kind>;
    static constexpr ScriptFieldCommandHandler kSerializationCallback = &SerializationCallbackCommand<Kind>;
};
} // namespace ScriptFieldLinearReadCommands

template<>
const ScriptFieldKindTable& GetScriptFieldKindTable<LinearRead>()
{
    // Built on the first call and kept for the life of the program, so callers may hold on to the
    // reference. Initialization of a local static is thread-safe in C++.
    static const ScriptFieldKindTable table =
        BuildScriptFieldKindTable<ScriptFieldLinearReadCommands::LinearReadHandlers<LinearRead, kScriptTransferLinearRead>>();
    return table;
}

template<>
const ScriptFieldKindTable& GetScriptFieldKindTable<LinearReadSwapped>()
{
    // Differs from the table above in the transfer type and key alone; the handlers contain no
    // byte swapping, which is left to LinearReadSwapped.
    static const ScriptFieldKindTable table =
        BuildScriptFieldKindTable<ScriptFieldLinearReadCommands::LinearReadHandlers<LinearReadSwapped, kScriptTransferLinearReadSwapped>>();
    return table;
}
