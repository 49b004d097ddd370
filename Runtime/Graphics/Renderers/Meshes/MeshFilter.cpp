/*
 * Keeps the mesh of a game object and passes it to the MeshRenderer on the same game object. The
 * hand-over runs after loading, when a component is added and whenever the mesh is set, so the
 * order in which the two components appear does not matter. With no game object or no renderer
 * beside it, the filter just holds the mesh. Asking for an instance swaps the filter's mesh
 * through the same setter.
 */
#include "Runtime/Graphics/Renderers/Meshes/MeshFilter.h"
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"
#include "Runtime/Files/Loading/Unloading/GarbageCollector.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDefinition.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDispatchTable.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Renderers/Meshes/MeshRenderer.h"
#include "Runtime/Serialization/Transfer/MatchingRead/FieldRenames.h"

namespace
{
void HandleMeshFilterComponentAdded(Component* receiver, int, MessageData*)
{
    // The added component may be of any kind; AssignMeshToRenderer looks for the renderer itself.
    static_cast<MeshFilter*>(receiver)->AssignMeshToRenderer();
}

MeshRenderer* FindMeshRendererBeside(const Component& component)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    if (gameObject == nullptr)
        return nullptr;
    return static_cast<MeshRenderer*>(gameObject->FindComponentByExactClass(MeshRenderer::kClassID));
}
} // namespace

namespace
{
// Unloading's scan of a mesh filter: its mesh.
void MarkMeshFilterReferences(Object& object, bool loadedFromFile, GarbageCollectorMarkingContext& context)
{
    const MeshFilter& filter = static_cast<const MeshFilter&>(object);
    MarkOwningGameObjectIfLoaded(filter, loadedFromFile, context);
    MarkObjectReachable(filter.GetSharedMesh().GetInstanceID(), context);
}
} // namespace

void MeshFilter::InitializeClass()
{
    RegisterFieldRename("MeshFilter", "m_LodMesh", "m_Mesh");
    RegisterClassMessageHandler(kClassID, kOnDidAddComponent, &HandleMeshFilterComponentAdded, kClassComponent);
}

void MeshFilter::AwakeAfterLoad(int awakeMode)
{
    Component::AwakeAfterLoad(awakeMode);
    AssignMeshToRenderer();
}

void MeshFilter::SetSharedMesh(PPtr<Mesh> mesh)
{
    ORLEN_ASSERT_MAIN_THREAD();
    // Stored before the lookup, so a renderer added later still receives this mesh through
    // AssignMeshToRenderer.
    m_Mesh = mesh;
    if (MeshRenderer* renderer = FindMeshRendererBeside(*this))
        renderer->SetSharedMesh(mesh);
}

void MeshFilter::AssignMeshToRenderer()
{
    ORLEN_ASSERT_MAIN_THREAD();
    MeshRenderer* renderer = FindMeshRendererBeside(*this);
    // Adding an unrelated component also leads here, so a renderer that already holds this mesh is
    // left alone.
    if (renderer != nullptr && renderer->GetSharedMesh() != m_Mesh)
        renderer->SetSharedMesh(m_Mesh);
}

Mesh* MeshFilter::GetInstantiatedMesh()
{
    ORLEN_ASSERT_MAIN_THREAD();
    Mesh* instance = Mesh::GetOrCreateOwnerInstance(m_Mesh.Resolve(), *this);
    // When the filter already holds its own instance the IDs match and nothing is set again.
    if (instance != nullptr && instance->GetInstanceID() != m_Mesh.GetInstanceID())
        SetSharedMesh(PPtr<Mesh>(instance));
    return instance;
}

void MeshFilter::SetInstantiatedMesh(Mesh* mesh)
{
    ORLEN_ASSERT_MAIN_THREAD();
    // A null mesh becomes instance ID 0, which clears the reference here and in the renderer.
    SetSharedMesh(PPtr<Mesh>(mesh != nullptr ? mesh->GetInstanceID() : 0));
}

void RegisterClassCallbacks_MeshFilter()
{
    RegisterClassCallbacks(MeshFilter::kClassID, &RegisterObjectClass<MeshFilter>, &MeshFilter::InitializeClass, nullptr,
                           nullptr);
}

CollectorScanShortcut GetMeshFilterScanShortcut() { return &MarkMeshFilterReferences; }
