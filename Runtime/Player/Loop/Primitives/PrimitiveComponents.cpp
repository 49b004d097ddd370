#include "Runtime/Player/Loop/Primitives/PrimitiveComponents.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"
#include "Runtime/Core/ObjectModel/Serialization/TransferPPtr.h"
#include "Runtime/Serialization/Transfer/MatchingRead/FieldRenames.h"

template<class Kind>
void MeshFilter::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Mesh);
}
ORLEN_IMPLEMENT_TRANSFER_SLOTS(MeshFilter)

void MeshFilter::InitializeClass()
{
    RegisterFieldRename("MeshFilter", "m_LodMesh", "m_Mesh");
}

void MeshFilter::SetSharedMesh(PPtr<Mesh> mesh)
{
    m_Mesh = mesh;
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return;
    if (MeshRenderer* renderer = ObjectCast<MeshRenderer>(gameObject->FindComponentDerivedFrom(MeshRenderer::kClassID)))
        renderer->SetSharedMesh(mesh);
}

template<class Kind>
void MeshRenderer::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
}
ORLEN_IMPLEMENT_TRANSFER_SLOTS(MeshRenderer)

void MeshRenderer::SetMaterial(PPtr<StandIn::Material> material, int slot)
{
    if (slot < 0)
        return;
    if (slot >= GetMaterialCount())
        SetMaterialCount(slot + 1);
    Renderer::SetMaterial(PPtr<Orlen::Material>(material.GetInstanceID()), slot);
}

void MeshRenderer::SetSharedMesh(PPtr<Mesh> mesh)
{
    m_Mesh = mesh;
    if (Mesh* resolved = mesh.Resolve())
        resolved->AddUser(m_MeshUser);
    else
        m_MeshUser.RemoveFromList();
}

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
    RegisterClassCallbacks(MeshFilter::kClassID, &RegisterObjectClass<MeshFilter>, &MeshFilter::InitializeClass,
                           nullptr, nullptr);
    RegisterClassCallbacks(MeshRenderer::kClassID, &RegisterObjectClass<MeshRenderer>, nullptr, nullptr, nullptr);
    RegisterClassCallbacks(MeshCollider::kClassID, &RegisterObjectClass<MeshCollider>, nullptr, nullptr, nullptr);
}
