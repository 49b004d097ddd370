/*
 * Gives array-field commands one view of a field that may be a plain array or a generic list. The
 * constructor works out which field holds the backing array and which object owns it: the target
 * itself for an array, the list object for a list. GetArray and StoreArray then work on that owner
 * and give up under the same conditions. A list object created here stays outside the target until
 * StoreArray links it, so reading alone leaves the target's field as it was.
 */
#include "Runtime/Mono/Core/Serialization/ScriptArrayAccessor.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldCommandBuilder.h"

#include <vector>

namespace
{
// The list's Int32 size is the field declared right after its backing array. The runtime lays
// reference fields out first, so it is found by declaration order, not by memory position.
ScriptingFieldPtr GetListSizeField(ScriptingClassPtr listClass, ScriptingFieldPtr itemsField)
{
    std::vector<ScriptingFieldPtr> fields;
    CollectScriptingClassFields(listClass, fields);
    // The bound stops one short because a match needs a successor. An items field in last place
    // gives null, which GetArray and StoreArray treat as having no array.
    for (size_t i = 0; i + 1 < fields.size(); ++i)
    {
        if (fields[i] == itemsField)
            return fields[i + 1];
    }
    return nullptr;
}
} // namespace

ScriptingObjectPtr NewScriptingObjectWithConstructor(ScriptingClassPtr klass)
{
    ScriptingObjectPtr object = NewScriptingObjectOrNull(klass);
    if (object != nullptr)
        RunScriptingDefaultConstructor(object);
    return object;
}

ScriptTransferTarget GetOrCreateFieldObject(ScriptingFieldPtr field, const ScriptTransferTarget& target, bool store)
{
    ScriptTransferTarget result;
    result.isBoxed = 1;
    if (target.instance == nullptr)
        return result;
    char* address = GetScriptFieldAddress(target, GetScriptingFieldOffset(field));
    ScriptingObjectPtr object = ReadScriptingReference(address);
    if (object == nullptr)
    {
        object = NewScriptingObjectWithConstructor(GetScriptingClassFromType(GetScriptingFieldType(field)));
        // With `store` off, the new object is reachable only through the result, so the caller has
        // to write it into the field itself.
        if (store && object != nullptr)
            WriteScriptingReference(address, object);
    }
    result.instance = object;
    result.klass = object != nullptr ? GetScriptingObjectClass(object) : nullptr;
    return result;
}

ScriptArrayAccessor::ScriptArrayAccessor(const ScriptTransferTarget& target, ScriptingFieldPtr field)
{
    ScriptingClassPtr fieldClass = GetScriptingClassFromType(GetScriptingFieldType(field));
    m_ElementClass = GetArrayOrListElementClass(fieldClass);
    m_IsArray = !IsGenericListClass(fieldClass);
    if (m_IsArray)
    {
        m_ArrayField = field;
        m_ArrayOwner = target;
        return;
    }
    m_ListField = field;
    m_ListOwner = target;
    m_ArrayField = GetScriptingListItemsField(fieldClass);
    m_SizeField = GetListSizeField(fieldClass, m_ArrayField);
    // Without an instance there is no field to read, so only the class is recorded and the null
    // owner makes both accessors return early.
    if (target.instance != nullptr)
        m_ArrayOwner = GetOrCreateFieldObject(field, target, false);
    else
        m_ArrayOwner = ScriptTransferTarget{1, nullptr, fieldClass};
}

ScriptArrayValue ScriptArrayAccessor::GetArray() const
{
    ScriptArrayValue value;
    if (m_ArrayOwner.instance == nullptr || m_ArrayField == nullptr || (!m_IsArray && m_SizeField == nullptr))
        return value;
    auto array = static_cast<ScriptingArrayPtr>(ReadScriptingReference(GetScriptFieldAddress(m_ArrayOwner, GetScriptingFieldOffset(m_ArrayField))));
    if (array == nullptr)
        return value;
    value.array = array;
    // A list's backing array can have spare room: three items in an array of length 4 give count
    // 3, not 4.
    value.count = m_IsArray ? GetScriptingArrayLengthRaw(array) : *ListSizeAddress();
    return value;
}

void ScriptArrayAccessor::StoreArray(const ScriptArrayValue& value)
{
    if (m_ArrayOwner.instance == nullptr || m_ArrayField == nullptr || (!m_IsArray && m_SizeField == nullptr))
        return;
    WriteScriptingReference(GetScriptFieldAddress(m_ArrayOwner, GetScriptingFieldOffset(m_ArrayField)), value.array);
    if (m_IsArray)
        return;
    *ListSizeAddress() = value.count;
    // Links a list object the constructor created; for a list that was already in the field this
    // writes the same reference again.
    if (m_ListOwner.instance != nullptr)
        WriteScriptingReference(GetScriptFieldAddress(m_ListOwner, GetScriptingFieldOffset(m_ListField)),
                                static_cast<ScriptingObjectPtr>(m_ArrayOwner.instance));
}

// Needs an owner instance and a size field, which both callers test first. The address lies inside
// the managed list object, so a write through it changes the list at once.
int32_t* ScriptArrayAccessor::ListSizeAddress() const
{
    return reinterpret_cast<int32_t*>(GetScriptFieldAddress(m_ArrayOwner, GetScriptingFieldOffset(m_SizeField)));
}
