#pragma once
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldCommand.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldNativeTypes.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldServices.h"
#include "Runtime/Mono/Core/Serialization/UnfitScriptReferences.h"

// How every read kind places what it read into managed objects: the rules for strings, references
// and array reuse are the same whether the data was read linearly or matched by name.

template<class String>
ScriptingStringPtr NewStringFromStored(const String& text)
{
    // Taken as zero-terminated text: a stored zero byte ends the managed string.
    return NewScriptingString(text.c_str());
}

// The wrapper of the referenced object when the field can hold it, else null; a non-zero
// reference the field cannot hold is noted for its owner to report.
inline ScriptingObjectPtr WrapperForStoredReference(const ScriptObjectReference& reference, const ScriptFieldInfo& field, uint32_t options)
{
    ScriptingObjectPtr wrapper = ScriptingWrapperForInstanceID(reference.GetInstanceID(), field.valueClass, options);
    if (wrapper != nullptr && IsScriptingClassSubclassOf(GetScriptingObjectClass(wrapper), field.valueClass))
        return wrapper;
    NoteUnfitScriptReference(field.fieldName, reference.GetInstanceID(), wrapper != nullptr);
    return nullptr;
}

// Keeps the array when its count equals `count`, else replaces it by a new array of exactly that
// many elements of the element class.
inline void PrepareManagedArray(ScriptArrayValue& value, int32_t count, ScriptingClassPtr elementClass, int elementSize)
{
    if (value.count == count && value.array != nullptr)
        return;
    value.array = NewScriptingArray(elementClass, elementSize, count);
    value.count = count;
}
