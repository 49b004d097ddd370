#include "Runtime/Particles/Rendering/ParticleSystemRenderer.h"
#include <algorithm>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"
#include "Runtime/Core/ObjectModel/Serialization/TransferPPtr.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Particles/ParticleSystem.h"

ParticleSystemRenderer::ParticleSystemRenderer(MemoryLabel label, ObjectCreationMode mode) : Renderer(kRendererParticle, label, mode) {}

ParticleSystemRenderer::~ParticleSystemRenderer() = default;

template<class Kind>
void ParticleSystemRenderer::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_RenderMode, "m_RenderMode");
    transfer.Transfer(m_MaxParticleSize, "m_MaxParticleSize");
    transfer.Transfer(m_CameraVelocityScale, "m_CameraVelocityScale");
    transfer.Transfer(m_VelocityScale, "m_VelocityScale");
    transfer.Transfer(m_LengthScale, "m_LengthScale");
    transfer.Transfer(m_SortingFudge, "m_SortingFudge");
    transfer.Transfer(m_NormalDirection, "m_NormalDirection");
    transfer.Transfer(m_SortMode, "m_SortMode");
    transfer.Transfer(m_Meshes[0], "m_Mesh");
    transfer.Transfer(m_Meshes[1], "m_Mesh1");
    transfer.Transfer(m_Meshes[2], "m_Mesh2");
    transfer.Transfer(m_Meshes[3], "m_Mesh3");
}
ORLEN_IMPLEMENT_TRANSFER_SLOTS(ParticleSystemRenderer)

void ParticleSystemRenderer::CheckConsistency()
{
    Super::CheckConsistency();
    if (!(m_MaxParticleSize > 0.0f))
        m_MaxParticleSize = 0.0f;
    m_NormalDirection = !(m_NormalDirection >= 0.0f) ? 0.0f : std::min(m_NormalDirection, 1.0f);
}

void ParticleSystemRenderer::Reset()
{
    Super::Reset();
    m_RenderMode = kParticleRenderFacingCamera;
    m_MaxParticleSize = 0.5f;
    m_CameraVelocityScale = 0.0f;
    m_VelocityScale = 0.0f;
    m_LengthScale = 2.0f;
    m_SortingFudge = 0.0f;
    m_NormalDirection = 1.0f;
    m_SortMode = kParticleSortUnsorted;
    for (PPtr<Mesh>& mesh : m_Meshes)
        mesh = PPtr<Mesh>();
    SetLocalAABB(AABB(Vector3f(), Vector3f()));
}

void ParticleSystemRenderer::RendererBecameVisible()
{
    Super::RendererBecameVisible();
    if (IsAttached())
        if (auto* system = static_cast<ParticleSystem*>(GetGameObject().FindComponentByExactClass(kClassParticleSystem)))
            system->BecameVisible();
}

void ParticleSystemRenderer::RendererBecameInvisible()
{
    Super::RendererBecameInvisible();
    if (IsAttached())
        if (auto* system = static_cast<ParticleSystem*>(GetGameObject().FindComponentByExactClass(kClassParticleSystem)))
            system->BecameInvisible();
}

void ParticleSystemRenderer::Render(int, const ChannelBindingMap&)
{
    // The particle render pass builds and draws the quads and meshes; it is not in yet.
}

void RegisterClassCallbacks_ParticleSystemRenderer()
{
    RegisterClassCallbacks(ParticleSystemRenderer::kClassID, &RegisterObjectClass<ParticleSystemRenderer>, nullptr, nullptr, nullptr);
}
