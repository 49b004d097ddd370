#pragma once
#include "Runtime/Mono/Core/Backend/ScriptingArguments.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/ScriptingExceptionLog.h"
#include "Runtime/Mono/Core/Serialization/ScriptArrayAccessor.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldCommandRunner.h"

// The commands every linear kind shares for array fields, nested serialisable classes, arrays of
// them and the serialisation callbacks. The linear kinds put no framing around nested classes:
// their fields follow the previous field directly.

// The target of a nested-class field: a value-type field in place (unboxed), a class field as its
// object, a null one replaced by a new default-constructed instance stored into the field. With
// no current instance a class field gets a fresh constructor-less instance stored nowhere, and a
// value-type field gets no instance.
inline ScriptTransferTarget ResolveNestedTarget(const ScriptFieldCommand& command, const CommandRunState& state)
{
    const ScriptFieldInfo& info = command.info;
    if (info.typeKind == kScriptingTypeValueType)
    {
        ScriptTransferTarget nested{0, nullptr, info.fieldClass};
        if (state.target.instance != nullptr)
            nested.instance = GetScriptFieldAddress(state.target, info.fieldOffset);
        return nested;
    }
    if (state.target.instance == nullptr)
        return ScriptTransferTarget{1, NewScriptingObjectOrNull(info.fieldClass), info.fieldClass};
    return GetOrCreateFieldObject(info.field, state.target, true);
}

template<class Kind>
void NestedClassCommand(const ScriptFieldCommand& command, CommandRunState& state)
{
    const ScriptTransferTarget nested = ResolveNestedTarget(command, state);
    RunChildScriptFieldCommands(command, state, nested);
}

// Resolves the field's array and hands it to the element handler. Writing replaces a missing
// array by an empty one and never stores; reading stores the result back unless still absent.
template<class Kind>
void ArrayFieldCommand(const ScriptFieldCommand& command, CommandRunState& state)
{
    ScriptArrayAccessor accessor(state.target, command.info.field);
    ScriptArrayValue value;
    if (state.target.instance != nullptr)
        value = accessor.GetArray();
    if constexpr (Kind::IsWriting())
    {
        if (value.count == -1)
        {
            value.array = NewScriptingArray(command.info.valueClass, GetScriptingClassArrayElementSize(command.info.valueClass), 0);
            value.count = 0;
        }
    }
    ScriptArrayValue* outer = state.arrayValue;
    state.arrayValue = &value;
    command.elementHandler(command, state);
    state.arrayValue = outer;
    if constexpr (Kind::IsReading())
    {
        if (value.count != -1)
            accessor.StoreArray(value);
    }
}

// The target of element `index` of an array of nested classes: a value-type element in place, a
// class element as its object; a null class element is replaced by a new default-constructed
// instance stored into the array.
inline ScriptTransferTarget GetNestedArrayElementTarget(ScriptingArrayPtr array, int32_t index, ScriptingClassPtr elementClass)
{
    if (IsScriptingClassValueType(elementClass))
    {
        const int elementSize = GetScriptingClassArrayElementSize(elementClass);
        // Field offsets are those of a boxed value; an element is the unboxed value.
        return ScriptTransferTarget{0, GetScriptingArrayElementPtr(array, index, elementSize), elementClass};
    }
    ScriptingObjectPtr element = *GetScriptingArrayObjectElementPtr(array, index);
    if (element == nullptr)
    {
        element = NewScriptingObjectWithConstructor(elementClass);
        SetScriptingArrayObjectElement(array, index, element);
    }
    return ScriptTransferTarget{1, element, elementClass};
}

// Takes the element commands (the `childCount` commands after the array command) out of the
// parent run; returns their first command.
inline const ScriptFieldCommand* TakeChildCommands(const ScriptFieldCommand& command, CommandRunState& state)
{
    const ScriptFieldCommand* children = state.cursor->next;
    state.cursor->next += command.childCount;
    state.cursor->remaining = static_cast<int32_t>(state.cursor->end - state.cursor->next);
    return children;
}

// Invokes the callback on the target. For an unboxed value the runtime takes the value's address
// as the instance, so the method changes the value in place.
inline void InvokeSerializationCallback(const ScriptFieldCommand& command, const ScriptTransferTarget& target)
{
    if (target.instance == nullptr)
        return;
    ScriptingArguments none;
    ScriptingExceptionPtr exception = nullptr;
    InvokeScriptingMethod(command.method, static_cast<ScriptingObjectPtr>(target.instance), none, &exception, 0);
    if (exception != nullptr)
        LogScriptingException(exception, 0, "");
}

// Writing calls OnBeforeSerialize before the fields; the reads call OnAfterDeserialize after them.
template<class Kind>
void SerializationCallbackCommand(const ScriptFieldCommand& command, CommandRunState& state)
{
    if constexpr (Kind::IsWriting())
    {
        if (command.isBefore)
            InvokeSerializationCallback(command, state.target);
    }
    else
    {
        if (command.isAfter)
            InvokeSerializationCallback(command, state.target);
    }
}
