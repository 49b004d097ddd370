#pragma once
#include "Runtime/Files/Loading/Unloading/CollectorScanShortcut.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Core/ObjectModel/GameObjects/Component.h"
#include "Runtime/Core/ObjectModel/Serialization/TransferSlots.h"

class Mesh;

// Names the mesh of a game object and hands it to the MeshRenderer beside it, whichever of the two
// arrives or loads first. Main thread only.
class MeshFilter : public Component
{
    ORLEN_DECLARE_OBJECT_CLASS(MeshFilter, Component, false)
public:
    MeshFilter(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

    static void InitializeClass();

    // Stored: "m_Mesh" (formerly "m_LodMesh").
    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    void AwakeAfterLoad(int awakeMode) override;

    // Stores the mesh and gives it to the game object's MeshRenderer (exact class).
    void SetSharedMesh(PPtr<Mesh> mesh);
    PPtr<Mesh> GetSharedMesh() const { return m_Mesh; }
    // The filter's own copy of its mesh (named "<name> Instance"), made once and kept as its mesh.
    Mesh* GetInstantiatedMesh();
    void SetInstantiatedMesh(Mesh* mesh);
    // Hands the mesh over when the renderer holds another one.
    void AssignMeshToRenderer();

private:
    PPtr<Mesh> m_Mesh;
};

// Unloading's own scan of a MeshFilter, quicker than the reference transfer; the player's composition
// registers it with the collector.
CollectorScanShortcut GetMeshFilterScanShortcut();

void RegisterClassCallbacks_MeshFilter();
