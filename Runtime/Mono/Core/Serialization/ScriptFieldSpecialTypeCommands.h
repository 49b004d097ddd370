#pragma once
#include "Runtime/Mono/Core/Serialization/ScriptFieldCommand.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldSpecialTypes.h"

// The commands of the special managed types (AnimationCurve, Gradient, RectOffset, GUIStyle) for
// the linear kinds, TreeBuild and IdRemap, single fields and arrays or lists (whose element
// handlers run under the kind's array-field command). Each converts through native values and runs
// the native type's transfer of the kind.

namespace ScriptSpecialTypeDetail
{
inline ScriptingObjectPtr ReadWrapper(const CommandRunState& state, int32_t offset)
{
    return state.target.instance != nullptr ? ReadScriptingReference(GetScriptFieldAddress(state.target, offset)) : nullptr;
}

inline void StoreWrapper(const CommandRunState& state, int32_t offset, ScriptingObjectPtr wrapper)
{
    if (state.target.instance != nullptr)
        WriteScriptingReference(GetScriptFieldAddress(state.target, offset), wrapper);
}

inline const void* FieldAddressOrNull(const CommandRunState& state, int32_t offset)
{
    return state.target.instance != nullptr ? GetScriptFieldAddress(state.target, offset) : nullptr;
}

// Native to managed into the field, then the style's after-deserialise call.
template<class Native>
void StoreNativeIntoField(const ScriptFieldCommand& command, const CommandRunState& state, const Native& value)
{
    if (state.target.instance == nullptr)
        return;
    ScriptingObjectPtr wrapper = CopyNativeToManaged(ReadWrapper(state, command.info.fieldOffset), command.info.valueClass, value);
    StoreWrapper(state, command.info.fieldOffset, wrapper);
    if constexpr (std::is_same_v<Native, GUIStyle>)
        CallGUIStyleAfterDeserialize(wrapper);
}

// A stored count the remaining data can hold, else 0 (the cursor reports the data as corrupted).
template<class Kind, class Native>
int32_t ReadNativeCount(Kind& transfer)
{
    int32_t count = 0;
    transfer.ReadValue(count);
    if (!transfer.GetCursor().AcceptStoredCount(count, kStoredElementSizeForCountCheck<Native>))
        count = 0;
    return count;
}
} // namespace ScriptSpecialTypeDetail

template<class Kind, class Native>
void SpecialTypeFieldCommand(const ScriptFieldCommand& command, CommandRunState& state)
{
    using namespace ScriptSpecialTypeDetail;
    Kind& transfer = GetTransfer<Kind>(state);
    const ScriptFieldInfo& info = command.info;
    Native value;
    if constexpr (Kind::IsTreeBuild())
    {
        transfer.BeginField(info.fieldName, SerializeTraits<Native>::GetTypeString(), FieldAddressOrNull(state, info.fieldOffset), info.metaFlags);
        SerializeTraits<Native>::Transfer(value, transfer);
        transfer.EndField();
    }
    else if constexpr (Kind::IsWriting())
    {
        // A null field writes the value of a new default instance and stays null.
        CopyManagedToNative(ReadWrapper(state, info.fieldOffset), info.valueClass, value);
        SerializeTraits<Native>::Transfer(value, transfer);
    }
    else if constexpr (Kind::IsRemapping())
    {
        // Only styles hold references, so only they are in remap lists.
        if (state.target.instance == nullptr)
            return;
        CopyManagedToNative(ReadWrapper(state, info.fieldOffset), info.valueClass, value);
        transfer.Transfer(value, info.fieldName, info.metaFlags);
        StoreNativeIntoField(command, state, value);
    }
    else
    {
        static_assert(std::is_same_v<Kind, LinearRead> || std::is_same_v<Kind, LinearReadSwapped>, "the linear reads only");
        SerializeTraits<Native>::Transfer(value, transfer);
        StoreNativeIntoField(command, state, value);
    }
}

template<class Kind, class Native>
void SpecialTypeArrayCommand(const ScriptFieldCommand& command, CommandRunState& state)
{
    using namespace ScriptSpecialTypeDetail;
    Kind& transfer = GetTransfer<Kind>(state);
    const ScriptFieldInfo& info = command.info;
    ScriptArrayValue& value = *state.arrayValue;
    if constexpr (Kind::IsTreeBuild())
    {
        transfer.BeginField(info.fieldName, "vector", FieldAddressOrNull(state, info.fieldOffset), info.metaFlags);
        int32_t count = 0;
        transfer.BeginArrayField("Array", "Array", &count, 0);
        Native element;
        transfer.Transfer(element, "data", 0);
        transfer.EndArrayField();
        transfer.EndField();
    }
    else if constexpr (Kind::IsWriting())
    {
        ScriptTempVector<Native> natives;
        CopyManagedArrayToNative(value, natives);
        transfer.WriteValue(static_cast<int32_t>(natives.size()));
        for (Native& native : natives)
            SerializeTraits<Native>::Transfer(native, transfer);
    }
    else if constexpr (Kind::IsRemapping())
    {
        ScriptTempVector<Native> natives;
        CopyManagedArrayToNative(value, natives);
        if (info.metaFlags != 0)
            transfer.PushMetaFlags(info.metaFlags);
        for (Native& native : natives)
            SerializeTraits<Native>::Transfer(native, transfer);
        if (info.metaFlags != 0)
            transfer.PopMetaFlags();
        CopyNativeToManagedArray(natives, value, info.valueClass);
    }
    else
    {
        static_assert(std::is_same_v<Kind, LinearRead> || std::is_same_v<Kind, LinearReadSwapped>, "the linear reads only");
        const int32_t count = ReadNativeCount<Kind, Native>(transfer);
        ScriptTempVector<Native> natives(static_cast<size_t>(count));
        for (Native& native : natives)
            SerializeTraits<Native>::Transfer(native, transfer);
        if (value.count != count || value.array == nullptr)
        {
            value.array = NewScriptingArray(info.valueClass, kScriptingReferenceSize, count);
            value.count = count;
        }
        CopyNativeToManagedArray(natives, value, info.valueClass);
    }
}
