/*
 * Writes managed script fields to a linear byte stream, one handler per kind of field, in the
 * order in which the commands are run. Handlers copy a value or reference out of the current
 * target, or walk state.arrayValue, and pass native copies to the transfer. The stream has no
 * field names, so the bytes, counts and padding written here must match step by step what the
 * linear read handlers consume. The table built at the end makes the handlers available for
 * LinearWrite.
 */
#include "Runtime/Mono/Core/Serialization/ScriptFieldLinearWrite.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include <cstring>
#include <string>
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldKindTableBuilder.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldNativeTypes.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldNestedCommands.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldServices.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldSpecialTypeCommands.h"

// The handlers of this kind, named apart from the other kinds' (they share a jumbo batch).
namespace ScriptFieldLinearWriteCommands
{
// A target without instance (its object could not be made) writes zero values, so the stream
// keeps its layout.
template<class T>
T ReadFieldValue(const CommandRunState& state, int32_t offset)
{
    T value{};
    if (state.target.instance != nullptr)
        std::memcpy(&value, GetScriptFieldAddress(state.target, offset), sizeof(T));
    return value;
}

ScriptingObjectPtr ReadFieldReference(const CommandRunState& state, int32_t offset)
{
    // Null stands both for a missing instance and for an empty field, so the callers write the two
    // in the same way.
    return state.target.instance != nullptr ? ReadScriptingReference(GetScriptFieldAddress(state.target, offset)) : nullptr;
}

// The UTF-8 text up to (not including) its first zero byte; null gives "".
std::string StringForWriting(ScriptingStringPtr string)
{
    // Example: a string holding "ab", a zero character and "cd" converts to 5 bytes; strlen stops
    // at 2, so "ab" is written and the rest is cut off.
    std::string text = ScriptingStringToUtf8(string);
    text.resize(std::strlen(text.c_str()));
    return text;
}

void WriteReference(LinearWrite& transfer, ScriptingObjectPtr wrapper)
{
    // The managed wrapper is reduced to its object's instance ID, and the reference traits decide
    // how that is stored. Fields and array elements share this path, so both have the same stored
    // form.
    ScriptObjectReference reference(GetInstanceIDFromScriptingWrapper(wrapper));
    SerializeTraits<ScriptObjectReference>::Transfer(reference, transfer);
}

template<class T>
void ValueFieldCommand(const ScriptFieldCommand& command, CommandRunState& state)
{
    LinearWrite& transfer = GetTransfer<LinearWrite>(state);
    // Transfer takes a reference that can be modified, so it gets a local copy and the managed
    // field is not touched by writing.
    T value = ReadFieldValue<T>(state, command.info.fieldOffset);
    SerializeTraits<T>::Transfer(value, transfer);
    if constexpr (kScriptValueAlignsAfter<T>)
        transfer.Align();
}

void StringFieldCommand(const ScriptFieldCommand& command, CommandRunState& state)
{
    // The cast relies on the command having been built for a string field; nothing here checks the
    // class of the object.
    std::string text = StringForWriting(static_cast<ScriptingStringPtr>(ReadFieldReference(state, command.info.fieldOffset)));
    TransferStringContent(text, GetTransfer<LinearWrite>(state));
}

void ObjectReferenceFieldCommand(const ScriptFieldCommand& command, CommandRunState& state)
{
    WriteReference(GetTransfer<LinearWrite>(state), ReadFieldReference(state, command.info.fieldOffset));
}

template<class T>
void ValueArrayCommand(const ScriptFieldCommand&, CommandRunState& state)
{
    const ScriptArrayValue& value = *state.arrayValue;
    // The count must be zero or more, because the cast to size_t would turn a negative one into a
    // huge size.
    dynamic_array<T> elements(static_cast<size_t>(value.count), kMemTempAlloc);
    // The elements are copied as one block, which requires T to have the same layout as the
    // managed element. An empty array skips the copy, since it has no element 0 whose address
    // could be taken.
    if (value.count > 0)
        std::memcpy(elements.data(), GetScriptingArrayElementPtr(value.array, 0, sizeof(T)), static_cast<size_t>(value.count) * sizeof(T));
    LinearWrite& transfer = GetTransfer<LinearWrite>(state);
    transfer.TransferSTLStyleArray(elements);
    // The shared array transfer aligns only basic types; the families here are all plain values.
    if constexpr (kScriptValueAlignsAfter<T> && !kArrayNeedsAlignAfter<T>)
        transfer.Align();
}

void StringArrayCommand(const ScriptFieldCommand&, CommandRunState& state)
{
    const ScriptArrayValue& value = *state.arrayValue;
    LinearWrite& transfer = GetTransfer<LinearWrite>(state);
    // The count is written by hand because the strings follow one at a time. It has to come first,
    // as the reader sizes its array from it.
    transfer.WriteValue(value.count);
    for (int32_t i = 0; i < value.count; ++i)
    {
        // A null element is written as an empty string, so the number of strings always agrees
        // with the count.
        std::string text = StringForWriting(GetScriptingArrayStringElement(value.array, i));
        TransferStringContent(text, transfer);
    }
}

void ObjectReferenceArrayCommand(const ScriptFieldCommand&, CommandRunState& state)
{
    const ScriptArrayValue& value = *state.arrayValue;
    LinearWrite& transfer = GetTransfer<LinearWrite>(state);
    // Count first, then the references one by one: this is the layout that the reader takes in
    // with a single array transfer, so the two must change together.
    transfer.WriteValue(value.count);
    for (int32_t i = 0; i < value.count; ++i)
        WriteReference(transfer, *GetScriptingArrayObjectElementPtr(value.array, i));
}

// The element count, then each element's fields with nothing around them.
void NestedClassArrayCommand(const ScriptFieldCommand& command, CommandRunState& state)
{
    // Has to happen even for an empty array, so that the run continues after the element's own
    // field commands and does not apply them to the outer object.
    const ScriptFieldCommand* children = TakeChildCommands(command, state);
    const ScriptArrayValue& value = *state.arrayValue;
    LinearWrite& transfer = GetTransfer<LinearWrite>(state);
    transfer.WriteValue(value.count);
    for (int32_t i = 0; i < value.count; ++i)
    {
        const ScriptTransferTarget element = GetNestedArrayElementTarget(value.array, i, command.info.valueClass);
        // Example: three elements with two Int32 fields each give 4 bytes of count and 3 * 8 bytes
        // of fields, 28 in all. An element target without instance still writes its 8 bytes, as
        // zeros.
        RunScriptFieldCommands(children, command.childCount, state.transfer, element);
    }
}

// The set of handlers handed to the table builder. It is no template, unlike the linear read set,
// because the handlers are written for the single type LinearWrite. Handlers that do not depend on
// the direction are the shared templates instantiated with it.
struct LinearWriteHandlers
{
    static constexpr ScriptTransferKindKey kKey{kScriptTransferLinearWrite, 0};
    template<class T>
    static constexpr ScriptFieldCommandHandler kValueField = &ValueFieldCommand<T>;
    template<class T>
    static constexpr ScriptFieldCommandHandler kValueArray = &ValueArrayCommand<T>;
    static constexpr ScriptFieldCommandHandler kStringField = &StringFieldCommand;
    static constexpr ScriptFieldCommandHandler kStringArray = &StringArrayCommand;
    static constexpr ScriptFieldCommandHandler kObjectReferenceField = &ObjectReferenceFieldCommand;
    static constexpr ScriptFieldCommandHandler kObjectReferenceArray = &ObjectReferenceArrayCommand;
    template<class Native>
    static constexpr ScriptFieldCommandHandler kSpecialField = &SpecialTypeFieldCommand<LinearWrite, Native>;
    template<class Native>
    static constexpr ScriptFieldCommandHandler kSpecialArray = &SpecialTypeArrayCommand<LinearWrite, Native>;
    static constexpr ScriptFieldCommandHandler kArrayField = &ArrayFieldCommand<LinearWrite>;
    static constexpr ScriptFieldCommandHandler kNestedClass = &NestedClassCommand<LinearWrite>;
    static constexpr ScriptFieldCommandHandler kNestedClassArray = &NestedClassArrayCommand;
    static constexpr ScriptFieldCommandHandler kSerializationCallback = &SerializationCallbackCommand<LinearWrite>;
};
} // namespace ScriptFieldLinearWriteCommands

template<>
const ScriptFieldKindTable& GetScriptFieldKindTable<LinearWrite>()
{
    // Built once, on the first call; the returned reference stays valid for the rest of the
    // program.
    static const ScriptFieldKindTable table = BuildScriptFieldKindTable<ScriptFieldLinearWriteCommands::LinearWriteHandlers>();
    return table;
}
