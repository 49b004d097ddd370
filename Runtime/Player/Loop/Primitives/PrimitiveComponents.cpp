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
    transfer.Transfer(m_Materials, "m_Materials");
}
ORLEN_IMPLEMENT_TRANSFER_SLOTS(MeshRenderer)

void MeshRenderer::SetMaterial(PPtr<StandIn::Material> material, int slot)
{
    if (slot < 0)
        return;
    if (static_cast<size_t>(slot) >= m_Materials.size())
        m_Materials.resize_initialized(static_cast<size_t>(slot) + 1, PPtr<StandIn::Material>());
    m_Materials[static_cast<size_t>(slot)] = material;
}

void MeshRenderer::SetSharedMesh(PPtr<Mesh> mesh)
{
    m_Mesh = mesh;
    if (Mesh* resolved = mesh.Resolve())
        resolved->AddUser(m_MeshUser);
    else
        m_MeshUser.RemoveFromList();
}

PPtr<StandIn::Material> MeshRenderer::GetMaterial(int slot) const
{
    if (slot < 0 || static_cast<size_t>(slot) >= m_Materials.size())
        return PPtr<StandIn::Material>();
    return m_Materials[static_cast<size_t>(slot)];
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
    RegisterClassCallbacks(MeshFilter::kClassID, &RegisterObjectClass<MeshFilter>, &MeshFilter::InitializeClass,
                           nullptr, nullptr);
    RegisterClassCallbacks(MeshRenderer::kClassID, &RegisterObjectClass<MeshRenderer>, nullptr, nullptr, nullptr);
    RegisterClassCallbacks(MeshCollider::kClassID, &RegisterObjectClass<MeshCollider>, nullptr, nullptr, nullptr);
}
