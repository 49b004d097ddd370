#pragma once
#include "Runtime/Core/BaseClasses/EditorExtension.h"
#include "Runtime/Core/Names/SharedNameString.h"

// The base of the named asset classes (textures, meshes, materials, shaders, sprites, clips, ...).
class NamedObject : public EditorExtension
{
    ORLEN_DECLARE_OBJECT_CLASS(NamedObject, EditorExtension, 130, true)
public:
    NamedObject(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    ~NamedObject() override { m_Name.Release(); }

    const char* GetName() const override { return m_Name.c_str(); }
    // Equal text changes nothing; otherwise the name is assigned under the object's own label.
    void SetName(const char* name) override;

protected:
    SharedNameString m_Name;
};
