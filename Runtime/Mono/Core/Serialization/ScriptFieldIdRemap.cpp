/*
 * Passes the object references in a script object's fields through an IdRemap transfer. A
 * reference goes from wrapper to instance ID, through the transfer, and back to a wrapper checked
 * against the field's class. Array fields are resolved first and handed to an element handler
 * through the run state, while nested classes run their child commands on an inner target. Meta
 * flags are pushed around the remap and around nested runs, so they pile up from the outer field
 * inwards. IdRemapHandlers gathers the handlers for the kind's table.
 */
#include "Runtime/Mono/Core/Serialization/ScriptFieldIdRemap.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldKindTableBuilder.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldNestedCommands.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldServices.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldSpecialTypeCommands.h"

// The handlers of this kind, named apart from the other kinds' (they share a jumbo batch).
namespace ScriptFieldIdRemapCommands
{
// Keeps a push and its pop paired on every way out of a scope. Zero flags push nothing, and
// m_Pushed remembers this so that the destructor does not pop an entry belonging to an outer
// field.
class ScopedMetaFlags
{
public:
    ScopedMetaFlags(IdRemap& transfer, uint32_t metaFlags) : m_Transfer(transfer), m_Pushed(metaFlags != 0)
    {
        if (m_Pushed)
            m_Transfer.PushMetaFlags(metaFlags);
    }
    ~ScopedMetaFlags()
    {
        if (m_Pushed)
            m_Transfer.PopMetaFlags();
    }
    // A copy would pop the same entry a second time.
    ScopedMetaFlags(const ScopedMetaFlags&) = delete;
    ScopedMetaFlags& operator=(const ScopedMetaFlags&) = delete;

private:
    IdRemap& m_Transfer;
    bool m_Pushed;
};

// The wrapper of the instance ID under the class rule: null unless of the field's class.
ScriptingObjectPtr WrapperAfterRemap(int32_t instanceID, ScriptingClassPtr valueClass, uint32_t options)
{
    ScriptingObjectPtr wrapper = ScriptingWrapperForInstanceID(instanceID, valueClass, options);
    if (wrapper == nullptr)
        return nullptr;
    // An ID that now belongs to an object of an unrelated class gives null, so the field never
    // receives a reference its type does not allow.
    return IsScriptingClassSubclassOf(GetScriptingObjectClass(wrapper), valueClass) ? wrapper : nullptr;
}

void ObjectReferenceFieldCommand(const ScriptFieldCommand& command, CommandRunState& state)
{
    if (state.target.instance == nullptr)
        return;
    IdRemap& transfer = GetTransfer<IdRemap>(state);
    const ScriptFieldInfo& info = command.info;
    char* address = GetScriptFieldAddress(state.target, info.fieldOffset);
    int32_t instanceID = GetInstanceIDFromScriptingWrapper(ReadScriptingReference(address));
    RemapInstanceID(transfer, instanceID, info.fieldName, info.metaFlags);
    // If the functor answers 25 for ID 10, write-back puts the wrapper of 25 here; without
    // write-back the ID is still 10 and its current wrapper is stored.
    WriteScriptingReference(address, WrapperAfterRemap(instanceID, info.valueClass, transfer.GetOptions()));
}

void ObjectReferenceArrayCommand(const ScriptFieldCommand& command, CommandRunState& state)
{
    IdRemap& transfer = GetTransfer<IdRemap>(state);
    const ScriptFieldInfo& info = command.info;
    const ScriptArrayValue& value = *state.arrayValue;
    if (value.count <= 0)
        return;
    dynamic_array<int32_t> instanceIDs(static_cast<uint64_t>(value.count), kMemTempAlloc);
    for (int32_t i = 0; i < value.count; ++i)
        instanceIDs[i] = GetInstanceIDFromScriptingWrapper(*GetScriptingArrayObjectElementPtr(value.array, i));
    // The whole array is read into IDs before the remap and written only after it, so one push of
    // the flags covers all elements.
    RemapInstanceIDs(transfer, instanceIDs, info.metaFlags);
    for (int32_t i = 0; i < value.count; ++i)
        SetScriptingArrayObjectElement(value.array, i, WrapperAfterRemap(instanceIDs[i], info.valueClass, transfer.GetOptions()));
}

// A missing array is remapped as an empty one; the pair goes back into the field only when the
// remap writes back.
void ArrayFieldCommand(const ScriptFieldCommand& command, CommandRunState& state)
{
    ScriptArrayAccessor accessor(state.target, command.info.field);
    ScriptArrayValue value;
    if (state.target.instance != nullptr)
        value = accessor.GetArray();
    if (value.count == -1)
    {
        // The element handler can then rely on an array object and a count of at least 0. It
        // visits no elements, but with write-back a field that held no array ends up with this
        // empty one.
        value.array = NewScriptingArray(command.info.valueClass, GetScriptingClassArrayElementSize(command.info.valueClass), 0);
        value.count = 0;
    }
    ScriptArrayValue* outer = state.arrayValue;
    state.arrayValue = &value;
    command.elementHandler(command, state);
    // value is local to this call, so the run state must not keep pointing at it after the return.
    state.arrayValue = outer;
    if (GetTransfer<IdRemap>(state).GetWriteBack() && value.count != -1)
        accessor.StoreArray(value);
}

void NestedClassCommand(const ScriptFieldCommand& command, CommandRunState& state)
{
    // The flags stay pushed until the children have run, so a reference inside the nested object
    // is seen with its own flags on top of these.
    ScopedMetaFlags flags(GetTransfer<IdRemap>(state), command.info.metaFlags);
    const ScriptTransferTarget nested = ResolveNestedTarget(command, state);
    RunChildScriptFieldCommands(command, state, nested);
}

void NestedClassArrayCommand(const ScriptFieldCommand& command, CommandRunState& state)
{
    // The children are taken once, even for an empty array; otherwise the parent loop would run
    // them on the outer object. With childCount 2 and three elements, the same two commands are
    // run three times, once per element target.
    const ScriptFieldCommand* children = TakeChildCommands(command, state);
    ScopedMetaFlags flags(GetTransfer<IdRemap>(state), command.info.metaFlags);
    const ScriptArrayValue& value = *state.arrayValue;
    for (int32_t i = 0; i < value.count; ++i)
    {
        const ScriptTransferTarget element = GetNestedArrayElementTarget(value.array, i, command.info.valueClass);
        RunScriptFieldCommands(children, command.childCount, state.transfer, element);
    }
}

// OnBeforeSerialize before the references are visited; OnAfterDeserialize after them only when
// they were written back.
void SerializationCallbackCommand(const ScriptFieldCommand& command, CommandRunState& state)
{
    if (command.isBefore || (command.isAfter && GetTransfer<IdRemap>(state).GetWriteBack()))
        InvokeSerializationCallback(command, state.target);
}

// Only what can hold references: no value or string handlers, and special-type handlers only for
// the types that hold references (styles).
struct IdRemapHandlers
{
    static constexpr ScriptTransferKindKey kKey{kScriptTransferIdRemap, 1};
    static constexpr ScriptFieldCommandHandler kObjectReferenceField = &ObjectReferenceFieldCommand;
    static constexpr ScriptFieldCommandHandler kObjectReferenceArray = &ObjectReferenceArrayCommand;
    // For a type that cannot hold references the constraint makes the builder's requires test
    // false, so the slot stays null instead of causing a compile error.
    template<class Native>
        requires SerializeTraits<Native>::kMightContainPPtr
    static constexpr ScriptFieldCommandHandler kSpecialField = &SpecialTypeFieldCommand<IdRemap, Native>;
    template<class Native>
        requires SerializeTraits<Native>::kMightContainPPtr
    static constexpr ScriptFieldCommandHandler kSpecialArray = &SpecialTypeArrayCommand<IdRemap, Native>;
    // The builder reads this member and the three after it without a requires test, so the set
    // must declare them to compile.
    static constexpr ScriptFieldCommandHandler kArrayField = &ArrayFieldCommand;
    static constexpr ScriptFieldCommandHandler kNestedClass = &NestedClassCommand;
    static constexpr ScriptFieldCommandHandler kNestedClassArray = &NestedClassArrayCommand;
    static constexpr ScriptFieldCommandHandler kSerializationCallback = &SerializationCallbackCommand;
};
} // namespace ScriptFieldIdRemapCommands

void RemapInstanceID(IdRemap& transfer, int32_t& instanceID, const char*, uint32_t metaFlags)
{
    ScriptFieldIdRemapCommands::ScopedMetaFlags flags(transfer, metaFlags);
    // The assignment is unconditional, so keeping the old ID without write-back relies on the
    // transfer returning the ID it was given.
    instanceID = transfer.RemapInstanceID(instanceID);
}

void RemapInstanceIDs(IdRemap& transfer, dynamic_array<int32_t>& instanceIDs, uint32_t metaFlags)
{
    ScriptFieldIdRemapCommands::ScopedMetaFlags flags(transfer, metaFlags);
    for (int32_t& instanceID : instanceIDs)
        instanceID = transfer.RemapInstanceID(instanceID);
}

template<>
const ScriptFieldKindTable& GetScriptFieldKindTable<IdRemap>()
{
    // Built on the first call and kept for the life of the program, because callers hold a
    // reference to it and the build state stores its address.
    static const ScriptFieldKindTable table = BuildScriptFieldKindTable<ScriptFieldIdRemapCommands::IdRemapHandlers>();
    return table;
}
