#pragma once
#include "Runtime/Core/ObjectModel/BaseClasses/Object.h"

// Sits between Object and GameObject, Component and NamedObject; adds no fields.
class EditorExtension : public Object
{
    ORLEN_DECLARE_OBJECT_CLASS(EditorExtension, Object, false)
public:
    EditorExtension(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}
};
