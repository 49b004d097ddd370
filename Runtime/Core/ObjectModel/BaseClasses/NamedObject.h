#pragma once
#include "Runtime/Core/ObjectModel/BaseClasses/EditorExtension.h"
#include "Runtime/Core/Foundation/Names/SharedNameString.h"
#include "Runtime/Core/ObjectModel/Serialization/TransferSlots.h"

// The base of the named asset classes (textures, meshes, materials, shaders, sprites, clips, ...).
class NamedObject : public EditorExtension
{
    ORLEN_DECLARE_OBJECT_CLASS(NamedObject, EditorExtension, true)
public:
    NamedObject(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    ~NamedObject() override { m_Name.Release(); }

    const char* GetName() const override { return m_Name.c_str(); }
    // Equal text changes nothing; otherwise the name is assigned under the object's own label.
    void SetName(const char* name) override;

    // "m_Name" as a "string" (meta flags 1). A read name is assigned under label String, so a
    // stored built-in name points into CommonStrings. Instantiated for every transfer kind in
    // NamedObjectTransfer.cpp, for the named asset classes' own routines to start with.
    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

protected:
    SharedNameString m_Name;
};
