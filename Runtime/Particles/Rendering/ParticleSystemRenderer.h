#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Math/AABB.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Graphics/Meshes/MeshUsers.h"
#include "Runtime/Graphics/Renderers/Renderer.h"

class Mesh;
class ParticleSystem;

// The shape each particle is drawn as.
enum ParticleRenderMode : int32_t
{
    kParticleRenderFacingCamera = 0,
    kParticleRenderStretchedAlongVelocity = 1,
    kParticleRenderFlatHorizontal = 2,
    kParticleRenderUprightVertical = 3,
    kParticleRenderMeshInstances = 4,
};

// The order particles are drawn in.
enum ParticleSortMode : int32_t
{
    kParticleSortUnsorted = 0,
    kParticleSortByPlaneDistance = 1,
    kParticleSortYoungestDrawnFirst = 2,
    kParticleSortOldestDrawnFirst = 3,
};

// The renderer of the particle system on its game object. It draws that system's particles and
// those of every system below it that has no renderer of its own, as quads or as copies of up to
// four meshes, with the box the system's update hands it. Main thread only.
class ParticleSystemRenderer : public Renderer
{
    ORLEN_DECLARE_OBJECT_CLASS(ParticleSystemRenderer, Renderer, false)
public:
    static constexpr int kMaxMeshes = 4;

    ParticleSystemRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~ParticleSystemRenderer() override;

    static void InitializeClass();

    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    void AwakeAfterLoad(int awakeMode) override;
    void CleanupBeforeDestroy() override;
    // The largest size not negative, the normal direction in [0, 1].
    void CheckConsistency() override;
    void Reset() override;
    // Visibility brings a culled particle system up to date, invisibility may cull it.
    void RendererBecameVisible() override;
    void RendererBecameInvisible() override;
    void UpdateTransformInfo() override;
    void UpdateLocalAABB() override;
    // Renderable only while the game object has a particle system.
    void UpdateSceneRegistration() override;
    void Render(int subsetIndex, const ChannelBindingMap& channels) override;
    bool SupportsRenderMultiple() const override { return m_RenderMode != kParticleRenderMeshInstances; }
    // Renderers sharing a pass go into shared buffer chunks, up to the chunk's particle limit.
    void RenderMultiple(const void* instances, const ChannelBindingMap& channels) override;
    float GetSortingFudge() const override { return m_SortingFudge; }

    // The particles' box in the renderer's space; setting it queues the renderer's scene update.
    const AABB& GetLocalAABB() const { return m_LocalAABB; }
    void SetLocalAABB(const AABB& box);
    // The local box moved by the world position and rotation of the bounds' transform (no scale).
    AABB GetWorldAABB() const;

    // The system's particles and those of the renderer-less systems below it; a system below with
    // a renderer of its own adds nothing.
    static void CountParticles(const ParticleSystem& system, uint64_t& count, bool isRoot);
    // The simulation boxes of the same systems in the root renderer's space, as min and max.
    static void ComputeSystemBounds(const ParticleSystem& system, MinMaxAABB& box, bool isRoot);

    // The usable mesh slots in slot order, without gaps, with their triangle lists.
    void CacheMeshes();
    void OnMeshDeleted(const Mesh& mesh);
    Mesh* GetCachedMesh(int index) const { return m_CachedMeshes[index]; }
    const dynamic_array<uint16_t>& GetCachedMeshIndices(int index) const { return m_CachedMeshIndices[index]; }

    // The stored modes, with values outside their tables read as the first entry.
    int32_t GetRenderMode() const;
    int32_t GetSortMode() const;
    int32_t GetStoredRenderMode() const { return m_RenderMode; }
    void SetRenderMode(int32_t mode) { m_RenderMode = mode; }
    void SetSortMode(int32_t mode) { m_SortMode = mode; }
    float GetMaxParticleSize() const { return m_MaxParticleSize; }
    void SetMaxParticleSize(float size) { m_MaxParticleSize = size; }
    float GetCameraVelocityScale() const { return m_CameraVelocityScale; }
    void SetCameraVelocityScale(float scale) { m_CameraVelocityScale = scale; }
    float GetVelocityScale() const { return m_VelocityScale; }
    void SetVelocityScale(float scale) { m_VelocityScale = scale; }
    float GetLengthScale() const { return m_LengthScale; }
    void SetLengthScale(float scale) { m_LengthScale = scale; }
    float GetNormalDirection() const { return m_NormalDirection; }
    void SetNormalDirection(float direction) { m_NormalDirection = direction; }
    void SetSortingFudge(float fudge) { m_SortingFudge = fudge; }
    void SetMesh(int slot, PPtr<Mesh> mesh) { m_Meshes[slot] = mesh; }

private:
    // Reports and clears the material references a file left of another class or naming nothing.
    void LetGoOfDamagedMaterials(bool loadedFromFile);

    int32_t m_RenderMode = kParticleRenderFacingCamera;
    float m_MaxParticleSize = 0.5f;     // of the view width
    float m_CameraVelocityScale = 0.0f; // of the camera's velocity, taken off when stretching
    float m_VelocityScale = 0.0f;       // stretch per unit of relative speed
    float m_LengthScale = 2.0f;         // stretch in particle sizes
    float m_SortingFudge = 0.0f;
    float m_NormalDirection = 1.0f;     // 1 facing the viewer, 0 bent outwards
    int32_t m_SortMode = kParticleSortUnsorted;
    PPtr<Mesh> m_Meshes[kMaxMeshes];

    Mesh* m_CachedMeshes[kMaxMeshes] = {};
    dynamic_array<uint16_t> m_CachedMeshIndices[kMaxMeshes];
    MeshUserNode m_MeshUserNodes[kMaxMeshes];
    AABB m_LocalAABB;
};

void RegisterClassCallbacks_ParticleSystemRenderer();
