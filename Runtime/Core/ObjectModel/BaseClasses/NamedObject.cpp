/*
 * Implements renaming for named objects and registers their class callbacks.
 */
#include "Runtime/Core/ObjectModel/BaseClasses/NamedObject.h"
#include <cstring>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"

void NamedObject::SetName(const char* name)
{
    // Null counts as the empty name, because strcmp below needs a valid string.
    if (name == nullptr)
        name = "";
    if (std::strcmp(m_Name.c_str(), name) == 0)
        return;
    m_Name.Assign(name, GetMemoryLabel());
}

void RegisterClassCallbacks_NamedObject()
{
    RegisterClassCallbacks(NamedObject::kClassID, &RegisterObjectClass<NamedObject>, nullptr, nullptr, nullptr);
}
