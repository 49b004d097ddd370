#pragma once
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Core/ObjectModel/GameObjects/Component.h"
#include "Runtime/Core/ObjectModel/Serialization/TransferSlots.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Renderers/Renderer.h"
#include "common/runtime/StandInClasses.gen.h"

// The least forms of the components a primitive is made of, until the meshes, renderers and
// physics subsystems bring the whole ones: the references they hold. They draw and collide with
// nothing. Their stored forms hold those references only; the type-tolerant read takes them from a
// stored component and skips the other fields.

// The mesh of a game object, handed to the mesh renderer beside it.
class MeshFilter : public Component
{
    ORLEN_DECLARE_OBJECT_CLASS(MeshFilter, Component, false)
public:
    MeshFilter(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

    // Stored: "m_Mesh" (formerly "m_LodMesh").
    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    static void InitializeClass();

    // Stores the mesh and gives it to the mesh renderer of the same game object.
    void SetSharedMesh(PPtr<Mesh> mesh);
    PPtr<Mesh> GetSharedMesh() const { return m_Mesh; }

private:
    PPtr<Mesh> m_Mesh;
};

// A renderer of a mesh: the mesh its filter gave it, drawn with the renderer base's material list.
class MeshRenderer : public Renderer
{
    ORLEN_DECLARE_OBJECT_CLASS(MeshRenderer, Renderer, false)
public:
    MeshRenderer(MemoryLabel label, ObjectCreationMode mode) : Renderer(kRendererMesh, label, mode) {}

    // Stored: the renderer's fields.
    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    // Draws nothing until the mesh renderers arrive.
    void Render(int subsetIndex, const ChannelBindingMap& channels) override {}

    // Stores the material in the slot, growing the list to reach it.
    void SetMaterial(PPtr<StandIn::Material> material, int slot);
    // Also joins the mesh's users, leaving the previous mesh's.
    void SetSharedMesh(PPtr<Mesh> mesh);
    PPtr<Mesh> GetSharedMesh() const { return m_Mesh; }

private:
    PPtr<Mesh> m_Mesh; // given by the mesh filter, not stored
    MeshUserNode m_MeshUser{this};
};

// A collider over a mesh; reset from its context it takes the mesh filter's mesh.
class MeshCollider : public Collider
{
    ORLEN_DECLARE_OBJECT_CLASS(MeshCollider, Collider, false)
public:
    MeshCollider(MemoryLabel label, ObjectCreationMode mode) : Collider(label, mode) {}

    void Reset() override;
    void ResetFromContext() override;

    // Stored: "m_Mesh".
    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    PPtr<Mesh> GetSharedMesh() const { return m_Mesh; }

private:
    PPtr<Mesh> m_Mesh;
};

// The three classes' entries in the class list, with the renderer base's; run before the class list.
void RegisterPrimitiveComponentClassCallbacks();
