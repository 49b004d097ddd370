/*
 * Ties a particle renderer to the particle system on the same game object and prepares what its
 * draws need. Loading clears damaged material references and then builds a cache of raw mesh
 * pointers, which a mesh deletion message empties again entry by entry. The box given to
 * SetLocalAABB becomes a world box when the transform info is updated. Render syncs the particle
 * jobs, counts the particles of its system and of the renderer-less systems below, and draws only
 * if there are some.
 */
#include "Runtime/Particles/Rendering/ParticleSystemRenderer.h"
#include <algorithm>
#include "Runtime/Core/Foundation/Registration/IParticleSystem.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/StoredReferenceFaults.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDispatchTable.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"
#include "Runtime/Core/ObjectModel/Serialization/TransferPPtr.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Renderers/Meshes/PropertyBlockSheet.h"
#include "Runtime/Particles/ParticleMeshTriangles.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/Rendering/ParticleRenderPass.h"
#include "Runtime/Particles/Rendering/RendererlessDescendants.h"
#include "Runtime/Shaders/Materials/Material.h"

namespace
{
// The message carries the mesh's address as an integer. Missing data or a zero payload is dropped
// here, because OnMeshDeleted takes a reference.
void HandleParticleRendererMeshDeleted(Component* receiver, int, MessageData* data)
{
    if (data != nullptr && data->payload != 0)
        static_cast<ParticleSystemRenderer*>(receiver)->OnMeshDeleted(*reinterpret_cast<const Mesh*>(data->payload));
}

// Looked up at each call and not kept, so a system added or removed later is noticed. The result
// is null for a component without a game object, and callers test for that.
ParticleSystem* FindParticleSystem(const Component& component)
{
    if (!component.IsAttached())
        return nullptr;
    return static_cast<ParticleSystem*>(component.GetGameObject().FindComponentDerivedFrom(kClassParticleSystem));
}

bool HasOwnRenderer(const ParticleSystem& system)
{
    return system.IsAttached() && system.GetGameObject().FindComponentDerivedFrom(kClassParticleSystemRenderer) != nullptr;
}
} // namespace

ParticleSystemRenderer::ParticleSystemRenderer(MemoryLabel label, ObjectCreationMode mode) : Renderer(kRendererParticle, label, mode)
{
    // Each node leads from a mesh's user list back to this renderer.
    for (MeshUserNode& node : m_MeshUserNodes)
        node.user = this;
    // Drawn only once its scene registration finds a particle system beside it.
    InitializeRenderable(false);
}

ParticleSystemRenderer::~ParticleSystemRenderer() = default;

void ParticleSystemRenderer::InitializeClass()
{
    RegisterClassMessageHandler(kClassID, kOnDidModifyMeshDelete, &HandleParticleRendererMeshDeleted, kClassMesh);
}

// The strings are the names the values are stored under: changing one cuts the field off from data
// already saved, while renaming a member does not. Modes go through as raw numbers, even those
// outside their tables, which only the getters map.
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

void ParticleSystemRenderer::AwakeAfterLoad(int awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    LetGoOfDamagedMaterials(awakeMode == kAwakeLoadedFromFile);
    // Comes after the transfer has replaced m_Meshes, as the cache still holds pointers taken from
    // the earlier references.
    CacheMeshes();
}

void ParticleSystemRenderer::LetGoOfDamagedMaterials(bool loadedFromFile)
{
    // A bad slot draws as an empty one, as before, and the others keep their indices.
    DamagedReferenceList badMaterials("material", "material");
    for (int i = 0; i < GetMaterialCount(); ++i)
    {
        std::string fault = StoredReferenceFault(GetMaterial(i), loadedFromFile, false);
        if (fault.empty())
            continue;
        badMaterials.Add(Format("material reference %d", i), std::move(fault));
        SetMaterial(PPtr<Orlen::Material>(), i);
    }
    badMaterials.Report(*this, static_cast<size_t>(GetMaterialCount()));
}

void ParticleSystemRenderer::CleanupBeforeDestroy()
{
    // A node left in a mesh's list would lead the mesh to a destroyed renderer, so the nodes leave
    // before the base cleans up.
    for (MeshUserNode& node : m_MeshUserNodes)
        node.RemoveFromList();
    Super::CleanupBeforeDestroy();
}

void ParticleSystemRenderer::CheckConsistency()
{
    Super::CheckConsistency();
    // The negated test also catches NaN, which fails every comparison: -1 and NaN become 0, while
    // 0.5 stays.
    if (!(m_MaxParticleSize > 0.0f))
        m_MaxParticleSize = 0.0f;
    // NaN and negatives give 0, and 1.7 gives 1.
    m_NormalDirection = !(m_NormalDirection >= 0.0f) ? 0.0f : std::min(m_NormalDirection, 1.0f);
}

void ParticleSystemRenderer::Reset()
{
    Super::Reset();
    // These values repeat the member initialisers of the class; a default changed in one place has
    // to change in the other.
    m_RenderMode = kParticleRenderFacingCamera;
    m_MaxParticleSize = 0.5f;
    m_CameraVelocityScale = 0.0f;
    m_VelocityScale = 0.0f;
    m_LengthScale = 2.0f;
    m_SortingFudge = 0.0f;
    m_NormalDirection = 1.0f;
    m_SortMode = kParticleSortUnsorted;
    // Empties the references only; the cached pointers and triangle lists change when CacheMeshes
    // next runs.
    for (PPtr<Mesh>& mesh : m_Meshes)
        mesh = PPtr<Mesh>();
    m_LocalAABB = AABB::zero;
}

int32_t ParticleSystemRenderer::GetRenderMode() const
{
    // A stored 7 reads as facing the camera here, while GetStoredRenderMode still returns 7.
    return m_RenderMode >= kParticleRenderFacingCamera && m_RenderMode <= kParticleRenderMeshInstances ? m_RenderMode
                                                                                                       : kParticleRenderFacingCamera;
}

int32_t ParticleSystemRenderer::GetSortMode() const
{
    return m_SortMode >= kParticleSortUnsorted && m_SortMode <= kParticleSortOldestDrawnFirst ? m_SortMode : kParticleSortUnsorted;
}

void ParticleSystemRenderer::RendererBecameVisible()
{
    Super::RendererBecameVisible();
    if (ParticleSystem* system = FindParticleSystem(*this))
        system->BecameVisible();
}

void ParticleSystemRenderer::RendererBecameInvisible()
{
    Super::RendererBecameInvisible();
    if (ParticleSystem* system = FindParticleSystem(*this))
        system->BecameInvisible();
}

void ParticleSystemRenderer::SetLocalAABB(const AABB& box)
{
    m_LocalAABB = box;
    SetQueuedForSceneUpdate(true);
}

AABB ParticleSystemRenderer::GetWorldAABB() const
{
    const Transform* transform = GetTransformForBounds();
    // Without a transform the box counts as already in world space.
    if (transform == nullptr)
        return m_LocalAABB;
    AABB world;
    TransformAABBByPositionRotation(m_LocalAABB, transform->GetPosition(), transform->GetRotation(), world);
    return world;
}

void ParticleSystemRenderer::UpdateLocalAABB()
{
    // The qualified name matters: this class's own SetLocalAABB hides the base's, and calling it
    // would assign the box to itself and queue another update without telling the base.
    Renderer::SetLocalAABB(m_LocalAABB);
}

void ParticleSystemRenderer::UpdateTransformInfo()
{
    // The base goes first, so that the world box set below is the one that stays.
    Super::UpdateTransformInfo();
    // The particles are simulated without the transform's scale.
    m_TransformInfo.worldAABB = GetWorldAABB();
}

void ParticleSystemRenderer::UpdateSceneRegistration()
{
    if (FindParticleSystem(*this) != nullptr)
    {
        SetIsRenderable(true);
        MarkBoundsDirty();
    }
    else
    {
        SetQueuedForSceneUpdate(false);
    }
    Super::UpdateSceneRegistration();
}

// Adds to count, so the caller starts it at zero. isRoot skips the renderer test, which the
// drawing renderer's own system would otherwise fail. A root of 100 particles with a renderer-less
// child of 20 and a child of 50 that has a renderer gives 120.
void ParticleSystemRenderer::CountParticles(const ParticleSystem& system, uint64_t& count, bool isRoot)
{
    if (!isRoot && HasOwnRenderer(system))
        return;
    count += system.GetParticleCount();
    ForEachRendererlessDescendant(system, [&count](const ParticleSystem& below) {
        count += below.GetParticleCount();
        return true;
    });
}

namespace
{
MinMaxAABB SimulationBoxOf(const ParticleSystem& system, bool isRoot)
{
    const ParticleSystemState& state = system.GetState();
    // From corners to centre and half size: a box from (0, 0, 0) to (4, 2, 2) has centre (2, 1, 1)
    // and extent (2, 1, 1).
    AABB own((state.boundsMin + state.boundsMax) * 0.5f, (state.boundsMax - state.boundsMin) * 0.5f);
    if (!system.GetSettings().moveWithTransform)
    {
        // World-space particles come into the space of the renderer that draws them: the root's
        // bounds transform for the root, the child's own transform for a renderer-less child.
        const ParticleSystemRenderer* renderer = isRoot ? system.GetRenderer() : nullptr;
        const Transform* transform = renderer != nullptr ? renderer->GetTransformForBounds()
                                                         : (system.IsAttached() ? system.GetGameObject().GetTransformComponent() : nullptr);
        if (transform != nullptr)
        {
            AABB local;
            InverseTransformAABBByPositionRotation(own, transform->GetPosition(), transform->GetRotation(), local);
            own = local;
        }
    }
    return MinMaxAABB(own.GetMin(), own.GetMax());
}
} // namespace

// The root call overwrites box, so it may come in unset; a call for a system that is not the root
// enlarges it, so it must already hold a valid box.
void ParticleSystemRenderer::ComputeSystemBounds(const ParticleSystem& system, MinMaxAABB& box, bool isRoot)
{
    if (!isRoot && HasOwnRenderer(system))
        return;
    if (isRoot)
        box = SimulationBoxOf(system, true);
    else
        box.Encapsulate(SimulationBoxOf(system, false));
    ForEachRendererlessDescendant(system, [&box](const ParticleSystem& below) {
        box.Encapsulate(SimulationBoxOf(below, false));
        return true;
    });
}

// Lets go of every old entry first, then packs the usable meshes to the front. With slot 0 empty,
// A in slot 1, a mesh of two submeshes in slot 2 and B in slot 3, the cache holds A, B, null,
// null. Mesh, triangle list and user node share the packed index, not the slot number.
void ParticleSystemRenderer::CacheMeshes()
{
    int used = 0;
    for (int slot = 0; slot < kMaxMeshes; ++slot)
    {
        m_CachedMeshes[slot] = nullptr;
        m_MeshUserNodes[slot].RemoveFromList();
    }
    for (int slot = 0; slot < kMaxMeshes; ++slot)
    {
        Mesh* mesh = m_Meshes[slot];
        if (mesh == nullptr)
            continue;
        if (mesh->GetSubMeshCount() != 1)
        {
            // Since used never exceeds slot, this cannot clear a list already filled for an
            // earlier mesh.
            m_CachedMeshIndices[slot].clear();
            continue;
        }
        m_CachedMeshes[used] = mesh;
        ReadParticleMeshTriangles(*mesh, m_CachedMeshIndices[used]);
        mesh->AddUser(m_MeshUserNodes[used]);
        ++used;
    }
}

// Goes on after a match, as one mesh may fill several entries. The others do not move up, so
// GetCachedMesh can return null between filled entries until CacheMeshes runs again.
void ParticleSystemRenderer::OnMeshDeleted(const Mesh& mesh)
{
    for (int i = 0; i < kMaxMeshes; ++i)
    {
        if (m_CachedMeshes[i] != &mesh)
            continue;
        m_CachedMeshes[i] = nullptr;
        m_MeshUserNodes[i].RemoveFromList();
    }
}

void ParticleSystemRenderer::Render(int, const ChannelBindingMap& channels)
{
    if (IParticleSystem* particles = GetIParticleSystem())
        particles->SyncJobs();
    ParticleSystem* system = FindParticleSystem(*this);
    if (system == nullptr)
        return;
    if (ShaderPropertyBlock* properties = GetCustomProperties())
    {
        PropertyBlockSheet sheet(*properties);
        GetGfxDevice().SetShaderProperties(sheet);
    }
    uint64_t count = 0;
    // Passing true counts this system although it has a renderer, namely this one.
    CountParticles(*system, count, true);
    if (count == 0)
        return;
    RenderParticles(*system, *this, channels, nullptr, count);
}

void ParticleSystemRenderer::RenderMultiple(const void* instances, const ChannelBindingMap& channels)
{
    if (IParticleSystem* particles = GetIParticleSystem())
        particles->SyncJobs();
    // The untyped pointer must be a BatchInstanceList; nothing here can check it.
    RenderParticleBatches(*static_cast<const BatchInstanceList*>(instances), channels);
}

void RegisterClassCallbacks_ParticleSystemRenderer()
{
    RegisterClassCallbacks(ParticleSystemRenderer::kClassID, &RegisterObjectClass<ParticleSystemRenderer>,
                           &ParticleSystemRenderer::InitializeClass, nullptr, nullptr);
}
