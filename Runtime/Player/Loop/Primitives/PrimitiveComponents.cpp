#include "Runtime/Player/Loop/Primitives/PrimitiveComponents.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"
#include "Runtime/Core/ObjectModel/Serialization/TransferPPtr.h"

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

void RegisterPrimitiveComponentClassCallbacks()
{
    // The mesh renderer's base comes with it: every process that makes primitives has the real one.
    RegisterClassCallbacks_Renderer();
    RegisterClassCallbacks_MeshFilter();
    RegisterClassCallbacks_MeshRenderer();
    RegisterClassCallbacks(MeshCollider::kClassID, &RegisterObjectClass<MeshCollider>, nullptr, nullptr, nullptr);
}
