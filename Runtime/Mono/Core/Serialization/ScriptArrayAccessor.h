#pragma once
#include "Runtime/Mono/Core/Serialization/ScriptFieldCommand.h"

// Reads a reference-type field of the target; when it holds null, creates an instance of the
// field's class with its parameterless constructor run and, when `store` is set, writes it into the
// field. The result is boxed; instance and class are null when the target has no instance.
ScriptTransferTarget GetOrCreateFieldObject(ScriptingFieldPtr field, const ScriptTransferTarget& target, bool store);

// A new instance of the class with its parameterless constructor run (a throwing constructor is
// logged and the instance used as it was left); null when the runtime cannot make one.
ScriptingObjectPtr NewScriptingObjectWithConstructor(ScriptingClassPtr klass);

inline ScriptingObjectPtr ReadScriptingReference(const void* address)
{
    return *static_cast<ScriptingObjectPtr const*>(address);
}
// The collector is conservative and non-moving: references are stored as plain memory.
inline void WriteScriptingReference(void* address, ScriptingObjectPtr value)
{
    *static_cast<ScriptingObjectPtr*>(address) = value;
}

// The view of one array or list field of one target, made each time an array-field command runs.
// A one-dimensional array field is used as it stands; a generic list field is reached through its
// list object (taken or created at once, not stored until StoreArray), whose backing array is the
// array and whose Int32 size, the field declared after it, is the count.
class ScriptArrayAccessor
{
public:
    ScriptArrayAccessor(const ScriptTransferTarget& target, ScriptingFieldPtr field);

    // (null, -1) when there is no array (or no owner instance).
    ScriptArrayValue GetArray() const;
    // Writes the array (and, for a list, its size and the list object into the field).
    void StoreArray(const ScriptArrayValue& value);
    ScriptingClassPtr GetElementClass() const { return m_ElementClass; }

private:
    int32_t* ListSizeAddress() const;

    ScriptingFieldPtr m_ArrayField = nullptr;
    // The list's Int32 size field (generic list only).
    ScriptingFieldPtr m_SizeField = nullptr;
    ScriptTransferTarget m_ArrayOwner;
    ScriptingClassPtr m_ElementClass = nullptr;
    bool m_IsArray = true;
    ScriptingFieldPtr m_ListField = nullptr;
    ScriptTransferTarget m_ListOwner;
};
