#include "Runtime/Player/Loop/Primitives/PrimitiveComponents.h"
#include "Runtime/Files/Loading/Unloading/GarbageCollector.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"
#include "Runtime/Core/ObjectModel/Serialization/TransferPPtr.h"
#include "Runtime/Graphics/Renderers/RenderersClasses.h"

void MeshCollider::Reset()
{
    Super::Reset();
    m_Mesh = PPtr<Mesh>();
}

void MeshCollider::ResetFromContext()
{
    Super::ResetFromContext();
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return;
    if (MeshFilter* filter = ObjectCast<MeshFilter>(gameObject->FindComponentDerivedFrom(MeshFilter::kClassID)))
        m_Mesh = filter->GetSharedMesh();
}

template<class Kind>
void MeshCollider::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Mesh);
}
ORLEN_IMPLEMENT_TRANSFER_SLOTS(MeshCollider)

namespace
{
// Unloading's scan of a mesh collider: its mesh (the least form holds no physics material).
void MarkMeshColliderReferences(Object& object, bool loadedFromFile, GarbageCollectorMarkingContext& context)
{
    const MeshCollider& collider = static_cast<const MeshCollider&>(object);
    MarkOwningGameObjectIfLoaded(collider, loadedFromFile, context);
    MarkObjectReachable(collider.GetSharedMesh().GetInstanceID(), context);
}

void InitializeMeshColliderClass()
{
    SetCollectorScanShortcut(MeshCollider::kClassID, &MarkMeshColliderReferences);
}
} // namespace

void RegisterPrimitiveComponentClassCallbacks()
{
    // The mesh filter and renderer come with it: every process that makes primitives has the real ones.
    RegisterRenderersClasses();
    RegisterClassCallbacks(MeshCollider::kClassID, &RegisterObjectClass<MeshCollider>, &InitializeMeshColliderClass, nullptr, nullptr);
}
