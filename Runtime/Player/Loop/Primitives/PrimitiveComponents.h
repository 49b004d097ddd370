#pragma once
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Core/ObjectModel/GameObjects/Component.h"
#include "Runtime/Core/ObjectModel/Serialization/TransferSlots.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Renderers/Meshes/MeshFilter.h"
#include "Runtime/Graphics/Renderers/Meshes/MeshRenderer.h"
#include "Runtime/Graphics/Renderers/Renderer.h"
#include "common/runtime/StandInClasses.gen.h"

// The least form of the mesh collider, until the physics subsystem brings the whole one: the
// reference it holds. It collides with nothing; its stored form holds that reference only. The mesh
// filter and mesh renderer are the renderers library's.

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
    void SetSharedMesh(PPtr<Mesh> mesh) { m_Mesh = mesh; }

private:
    PPtr<Mesh> m_Mesh;
};

// The entries of the primitives' three classes in the class list, with the renderer base's; run
// before the class list.
void RegisterPrimitiveComponentClassCallbacks();
