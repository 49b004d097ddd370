/*
 * Reads script fields from data that describes its own layout, matching stored nodes to fields by
 * name so that data saved with a different set of fields can still be read. A handler opens its
 * node with BeginStoredScriptField, reads or converts what is inside, closes the node and only
 * then stores the result. A field that is not stored leaves the managed object as it was. Each
 * successful begin call must be paired with an end call, because nested lookups work inside the
 * node that is currently open. Arrays of values pass through temporary vectors, while nested
 * classes are read straight into the managed elements.
 */
#include "Runtime/Mono/Core/Serialization/ScriptFieldMatchingRead.h"
#include <cstring>
#include <type_traits>
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldKindTableBuilder.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldMatchingArrays.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldMatchingSpecialTypeCommands.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldNativeTypes.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldNestedCommands.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldReadValues.h"
#include "Runtime/Core/ObjectModel/Serialization/TransferPPtr.h"
#include "Runtime/Serialization/Transfer/MatchingRead/MatchingReadTransfers.h"

// The handlers of this kind, named apart from the other kinds' (they share a jumbo batch).
namespace ScriptFieldMatchingReadCommands
{
// References are looked up by field name only; the stored "PPtr<$Class>" is not compared.
constexpr const char* kAnyScriptReferenceType = "PPtr<$>";

// A target without instance (its object could not be made) keeps nothing that is read.
template<class T>
T LoadFieldValue(const CommandRunState& state, int32_t offset)
{
    // Without an instance the caller gets a zero value to read into; StoreFieldValue later drops
    // it. The cast to void* lets memcpy fill types that the compiler does not regard as trivially
    // copyable.
    T value{};
    if (state.target.instance != nullptr)
        std::memcpy(static_cast<void*>(&value), GetScriptFieldAddress(state.target, offset), sizeof(T));
    return value;
}

template<class T>
void StoreFieldValue(const CommandRunState& state, int32_t offset, const T& value)
{
    // Callers reach this after closing their node, so skipping the store has no effect on the
    // position of later lookups.
    if (state.target.instance != nullptr)
        std::memcpy(GetScriptFieldAddress(state.target, offset), static_cast<const void*>(&value), sizeof(T));
}

void StoreFieldReference(const CommandRunState& state, int32_t offset, ScriptingObjectPtr value)
{
    if (state.target.instance != nullptr)
        WriteScriptingReference(GetScriptFieldAddress(state.target, offset), value);
}

// A structured member inside the open node, its type name not compared.
template<class T>
void ReadNamedRecord(T& value, const char* name, MatchingRead& transfer)
{
    // A failed begin opens nothing, so this path must return without EndField; closing here would
    // close the caller's node instead.
    if (transfer.BeginField(name, SerializeTraits<T>::GetTypeString(), nullptr, kMatchingIgnoreTypeName) == kMatchingFieldNotStored)
        return;
    SerializeTraits<T>::Transfer(value, transfer);
    transfer.EndField();
}

// The members of an engine value inside its open node, each matched by name, so a member that is
// not stored keeps its value.
template<class T>
void ReadEngineValueMembers(T& value, MatchingRead& transfer)
{
    // The box is taken apart by hand so that the stored type names of its two parts are ignored.
    // Other engine values use their normal traits, which do their own member lookups.
    if constexpr (std::is_same_v<T, AABB>)
    {
        ReadNamedRecord(value.m_Center, "m_Center", transfer);
        ReadNamedRecord(value.m_Extent, "m_Extent", transfer);
    }
    else
    {
        SerializeTraits<T>::Transfer(value, transfer);
    }
}

// One element of a value family inside its open "data" node.
template<class T>
void ReadValueElement(T& value, MatchingRead& transfer)
{
    // A basic type has its value directly at the open node, whereas an engine value is a node with
    // members that still have to be found.
    if constexpr (SerializeTraits<T>::kIsBasicType)
        transfer.ReadStoredValue(value);
    else
        ReadEngineValueMembers(value, transfer);
}

// Primitives and structured values are told apart by their lookup: a primitive's stored type is
// compared (and converted), a structured value is matched member by member.
template<class T>
constexpr uint32_t kElementLookupFlags = SerializeTraits<T>::kIsBasicType ? 0u : kMatchingIgnoreTypeName;

// Reads one basic value, converting it when the data holds another basic type. A positive result
// means the stored type can be read directly. Otherwise the lookup may have supplied a conversion,
// which reads the stored type and writes a T; a field stored as float can reach an integer field
// this way.
template<class T>
void PrimitiveFieldCommand(const ScriptFieldCommand& command, CommandRunState& state)
{
    MatchingRead& transfer = GetTransfer<MatchingRead>(state);
    ConversionFunction conversion = nullptr;
    const int32_t result = BeginStoredScriptField(transfer, command.info, SerializeTraits<T>::GetTypeString(), &conversion, 0);
    if (result == kMatchingFieldNotStored)
        return;
    // A fresh value is enough here, unlike for engine values, because a basic value is replaced as
    // a whole or not at all.
    T value{};
    bool changed = true;
    if (result > 0)
        transfer.ReadStoredValue(value);
    else if (conversion != nullptr)
        conversion(&value, transfer);
    else
        changed = false; // no conversion between the two types: the field keeps its value
    // Must come after the conversion, which reads from the open node, and must run on all three
    // branches, since the node was opened in each case.
    transfer.EndField();
    if (changed)
        StoreFieldValue(state, command.info.fieldOffset, value);
}

template<class T>
void EngineValueFieldCommand(const ScriptFieldCommand& command, CommandRunState& state)
{
    MatchingRead& transfer = GetTransfer<MatchingRead>(state);
    if (BeginStoredScriptField(transfer, command.info, SerializeTraits<T>::GetTypeString(), nullptr, kMatchingIgnoreTypeName) ==
        kMatchingFieldNotStored)
        return;
    // Starts from the field's current value because members may be missing from the data. If a
    // stored box has m_Center but no m_Extent, the centre is replaced and the extent written back
    // below is the one the object already had.
    T value = LoadFieldValue<T>(state, command.info.fieldOffset);
    ReadEngineValueMembers(value, transfer);
    transfer.EndField();
    StoreFieldValue(state, command.info.fieldOffset, value);
}

template<class T>
void ValueFieldCommand(const ScriptFieldCommand& command, CommandRunState& state)
{
    // The choice is made at compile time, so the conversion path is not instantiated for engine
    // values, nor the member path for basic ones.
    if constexpr (SerializeTraits<T>::kIsBasicType)
        PrimitiveFieldCommand<T>(command, state);
    else
        EngineValueFieldCommand<T>(command, state);
}

void StringFieldCommand(const ScriptFieldCommand& command, CommandRunState& state)
{
    MatchingRead& transfer = GetTransfer<MatchingRead>(state);
    ConversionFunction conversion = nullptr;
    // Flags of 0 make the lookup compare the stored type with "string", which is how a field
    // stored as something else is told apart below.
    const int32_t result = BeginStoredScriptField(transfer, command.info, "string", &conversion, 0);
    if (result == kMatchingFieldNotStored)
        return;
    TempString text;
    // No basic type converts to a string: one stored with another type reads as empty.
    if (result > 0)
        TransferStringContent(text, transfer);
    transfer.EndField();
    // The flag is asked for after EndField because it describes the field just closed. When it is
    // false the existing string stays in place and is not replaced by an empty one.
    if (transfer.DidReadLastField())
        StoreFieldReference(state, command.info.fieldOffset, NewStringFromStored(text));
}

void ObjectReferenceFieldCommand(const ScriptFieldCommand& command, CommandRunState& state)
{
    MatchingRead& transfer = GetTransfer<MatchingRead>(state);
    if (BeginStoredScriptField(transfer, command.info, kAnyScriptReferenceType, nullptr, kMatchingIgnoreTypeName) == kMatchingFieldNotStored)
        return;
    // Starts as a default reference, so a part that is missing from the stored node keeps its
    // default value.
    ScriptObjectReference reference;
    // Reads the reference's members inside the node opened above. The lookup has already been done
    // with the type name ignored, so a reference saved for another class gets this far; whether it
    // fits is settled by WrapperForStoredReference.
    TransferPPtrFields(reference, transfer);
    transfer.EndField();
    if (transfer.DidReadLastField())
        StoreFieldReference(state, command.info.fieldOffset,
                            WrapperForStoredReference(reference, command.info, transfer.GetOptions()));
}

template<class T>
void ValueArrayCommand(const ScriptFieldCommand& command, CommandRunState& state)
{
    MatchingRead& transfer = GetTransfer<MatchingRead>(state);
    // Begins empty and is resized to the stored count inside ReadStoredArrayField. Elements that
    // are absent or cannot be converted keep the value given by that resize.
    MatchingTempVector<T> elements = MakeMatchingTempVector<T>();
    const bool read = ReadStoredArrayField(transfer, command.info, elements, SerializeTraits<T>::GetTypeString(),
                                              kElementLookupFlags<T>, [&](T& element) { ReadValueElement(element, transfer); });
    // Not stored and stored empty are different cases: the first leaves the managed array alone,
    // the second goes on with a count of 0.
    if (!read)
        return;
    ScriptArrayValue& value = *state.arrayValue;
    const int32_t count = static_cast<int32_t>(elements.size());
    // Has to come before the element address is taken, because the array may be replaced here. The
    // block copy then depends on managed elements being exactly sizeof(T) apart.
    PrepareManagedArray(value, count, command.info.valueClass, sizeof(T));
    if (count > 0)
        std::memcpy(GetScriptingArrayElementPtr(value.array, 0, sizeof(T)), static_cast<const void*>(elements.data()),
                    static_cast<size_t>(count) * sizeof(T));
}

void StringArrayCommand(const ScriptFieldCommand& command, CommandRunState& state)
{
    MatchingRead& transfer = GetTransfer<MatchingRead>(state);
    MatchingTempVector<TempString> elements = MakeMatchingTempVector<TempString>();
    // The element type is compared here. An element stored as something else is opened and closed
    // but not read, so it stays an empty string and the following elements keep their index.
    const bool read = ReadStoredArrayField(transfer, command.info, elements, "string", 0,
                                                       [&](TempString& text) { TransferStringContent(text, transfer); });
    if (!read)
        return;
    ScriptArrayValue& value = *state.arrayValue;
    const int32_t count = static_cast<int32_t>(elements.size());
    PrepareManagedArray(value, count, command.info.valueClass, kScriptingReferenceSize);
    // The managed strings are made after all nodes have been closed, from the temporary copies.
    for (int32_t i = 0; i < count; ++i)
        SetScriptingArrayStringElement(value.array, i, NewStringFromStored(elements[static_cast<size_t>(i)]));
}

void ObjectReferenceArrayCommand(const ScriptFieldCommand& command, CommandRunState& state)
{
    MatchingRead& transfer = GetTransfer<MatchingRead>(state);
    MatchingTempVector<ScriptObjectReference> references = MakeMatchingTempVector<ScriptObjectReference>();
    // The lambda reads the members directly because the array reader has already opened the
    // element's "data" node.
    const bool read = ReadStoredArrayField(
        transfer, command.info, references, kAnyScriptReferenceType, kMatchingIgnoreTypeName,
        [&](ScriptObjectReference& reference) { TransferPPtrFields(reference, transfer); });
    if (!read)
        return;
    ScriptArrayValue& value = *state.arrayValue;
    const int32_t count = static_cast<int32_t>(references.size());
    PrepareManagedArray(value, count, command.info.valueClass, kScriptingReferenceSize);
    // An element whose object is missing or does not fit becomes null at its own index; the array
    // is not shortened.
    for (int32_t i = 0; i < count; ++i)
        SetScriptingArrayObjectElement(value.array, i,
                                       WrapperForStoredReference(references[static_cast<size_t>(i)], command.info, transfer.GetOptions()));
}

// The nested class's stored node is found by field name alone. When it is absent the nested
// commands are passed over and the field is left as it is (a null class field stays null).
void NestedClassCommand(const ScriptFieldCommand& command, CommandRunState& state)
{
    MatchingRead& transfer = GetTransfer<MatchingRead>(state);
    if (BeginStoredScriptField(transfer, command.info, command.info.typeName, nullptr, kMatchingIgnoreTypeName) == kMatchingFieldNotStored)
    {
        // Called for its effect on the run, with the result ignored. Without it the nested class's
        // commands would run next, against the outer object.
        TakeChildCommands(command, state);
        return;
    }
    // Done after the node has been found, so that a null field gets an instance only when there is
    // data for it.
    const ScriptTransferTarget nested = ResolveNestedTarget(command, state);
    // Runs while the nested node is still open, so the children's name lookups search the nested
    // class and not its parent. Equal field names in the two classes therefore do not collide.
    RunChildScriptFieldCommands(command, state, nested);
    transfer.EndField();
}

// Runs the element class's commands on one managed element. The caller must have opened or moved
// to that element's "data" node, and the array must already hold the index, because the children
// write directly into it.
void RunNestedElement(const ScriptFieldCommand& command, CommandRunState& state, const ScriptFieldCommand* children, int32_t index)
{
    const ScriptArrayValue& value = *state.arrayValue;
    const ScriptTransferTarget element = GetNestedArrayElementTarget(value.array, index, command.info.valueClass);
    RunScriptFieldCommands(children, command.childCount, state.transfer, element);
}

// A stored count other than the current one starts from a new array of default elements; the
// element class's commands then run on every stored element.
void NestedClassArrayCommand(const ScriptFieldCommand& command, CommandRunState& state)
{
    // Taken before the lookup so that the early return below also leaves the run positioned after
    // the element's commands.
    const ScriptFieldCommand* children = TakeChildCommands(command, state);
    MatchingRead& transfer = GetTransfer<MatchingRead>(state);
    if (BeginStoredScriptField(transfer, command.info, "vector", nullptr, kMatchingIgnoreTypeName) == kMatchingFieldNotStored)
        return;
    ScriptArrayValue& value = *state.arrayValue;
    // BeginArrayField takes the count by reference and puts the stored one in its place. The
    // current count goes in as the starting value, with anything below zero passed as 0.
    int32_t count = value.count > 0 ? value.count : 0;
    if (transfer.BeginArrayField("Array", "Array", count) != kMatchingFieldNotStored)
    {
        ScriptingClassPtr elementClass = command.info.valueClass;
        // Needed before the first element is read because there is no temporary copy for nested
        // classes. When the count is unchanged the existing elements are kept, so fields missing
        // from the data retain their values.
        PrepareManagedArray(value, count, elementClass, GetScriptingClassArrayElementSize(elementClass));
        // An empty array has no "data" node to probe; treating it as not stored skips both loops
        // and goes on to the closing calls.
        const int32_t first = count > 0 ? transfer.BeginField("data", command.elementClassName, nullptr, kMatchingIgnoreTypeName)
                                        : kMatchingFieldNotStored;
        // When all elements have the same fixed size, one lookup serves the whole array. With a
        // base of 100 and an element size of 12, element 2 is read at 124 without another search.
        if (first == kMatchingFieldReadFixedSize)
        {
            const int64_t base = transfer.GetFieldPosition();
            const int64_t elementSize = transfer.GetFieldNode().GetNode()->byteSize;
            for (int32_t i = 0; i < count; ++i)
            {
                transfer.MoveFieldToElement(base, i, elementSize);
                RunNestedElement(command, state, children, i);
            }
            // One call closes the whole loop, because the same open node was moved from element to
            // element.
            transfer.EndField();
        }
        else if (first != kMatchingFieldNotStored)
        {
            // The lookup above was only a probe of the first element. It is closed and the array
            // restarted so that the loop begins at element 0 again; otherwise the first pass would
            // meet the second stored element.
            transfer.EndField();
            transfer.RestartArrayElements();
            for (int32_t i = 0; i < count; ++i)
            {
                // An element that is not found opened no node, so the loop continues without
                // EndField. The managed element keeps what it held after the array was prepared.
                if (transfer.BeginField("data", command.elementClassName, nullptr, kMatchingIgnoreTypeName) == kMatchingFieldNotStored)
                    continue;
                RunNestedElement(command, state, children, i);
                transfer.EndField();
            }
        }
        // Nodes are closed from the inside out: "data" above, then "Array" here, then the field's
        // "vector" node below. The last call is outside the block because the field node is open
        // even when it contains no "Array".
        transfer.EndArrayField();
    }
    transfer.EndField();
}

struct MatchingReadHandlers
{
    // The set of handlers for this kind, under the same member names as the linear sets. Nested
    // classes and special types have handlers of their own here because their nodes must be found
    // by name, while array fields and serialization callbacks use the shared templates.
    static constexpr ScriptTransferKindKey kKey{kScriptTransferMatchingRead, 0};
    template<class T>
    static constexpr ScriptFieldCommandHandler kValueField = &ValueFieldCommand<T>;
    template<class T>
    static constexpr ScriptFieldCommandHandler kValueArray = &ValueArrayCommand<T>;
    static constexpr ScriptFieldCommandHandler kStringField = &StringFieldCommand;
    static constexpr ScriptFieldCommandHandler kStringArray = &StringArrayCommand;
    static constexpr ScriptFieldCommandHandler kObjectReferenceField = &ObjectReferenceFieldCommand;
    static constexpr ScriptFieldCommandHandler kObjectReferenceArray = &ObjectReferenceArrayCommand;
    template<class Native>
    static constexpr ScriptFieldCommandHandler kSpecialField = &MatchingSpecialTypeFieldCommand<Native>;
    template<class Native>
    static constexpr ScriptFieldCommandHandler kSpecialArray = &MatchingSpecialTypeArrayCommand<Native>;
    static constexpr ScriptFieldCommandHandler kArrayField = &ArrayFieldCommand<MatchingRead>;
    static constexpr ScriptFieldCommandHandler kNestedClass = &NestedClassCommand;
    static constexpr ScriptFieldCommandHandler kNestedClassArray = &NestedClassArrayCommand;
    static constexpr ScriptFieldCommandHandler kSerializationCallback = &SerializationCallbackCommand<MatchingRead>;
};
} // namespace ScriptFieldMatchingReadCommands

template<>
const ScriptFieldKindTable& GetScriptFieldKindTable<MatchingRead>()
{
    // Built on the first call and then reused, so the reference that is returned stays valid.
    static const ScriptFieldKindTable table = BuildScriptFieldKindTable<ScriptFieldMatchingReadCommands::MatchingReadHandlers>();
    return table;
}
