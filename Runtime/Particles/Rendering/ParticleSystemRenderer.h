#pragma once
#include <cstdint>
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Graphics/Renderers/Renderer.h"

class Mesh;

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

// The renderer of the particle system on its game object: its stored drawing settings and the box
// the system's update hands it. Building the particles' geometry is the particle render pass's
// work; until that pass is in, Render draws nothing (the player's start-up check lists it).
class ParticleSystemRenderer : public Renderer
{
    ORLEN_DECLARE_OBJECT_CLASS(ParticleSystemRenderer, Renderer, false)
public:
    static constexpr int kMaxMeshes = 4;

    ParticleSystemRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~ParticleSystemRenderer() override;

    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    // The largest size not negative, the normal direction in [0, 1].
    void CheckConsistency() override;
    void Reset() override;
    // Visibility brings a culled particle system up to date, invisibility may cull it.
    void RendererBecameVisible() override;
    void RendererBecameInvisible() override;
    void Render(int subsetIndex, const ChannelBindingMap& channels) override;
    float GetSortingFudge() const override { return m_SortingFudge; }

    int32_t GetRenderMode() const { return m_RenderMode; }
    void SetRenderMode(int32_t mode) { m_RenderMode = mode; }
    float GetVelocityScale() const { return m_VelocityScale; }
    float GetLengthScale() const { return m_LengthScale; }
    void SetLengthScale(float scale) { m_LengthScale = scale; }
    void SetVelocityScale(float scale) { m_VelocityScale = scale; }
    int32_t GetSortMode() const { return m_SortMode; }
    float GetMaxParticleSize() const { return m_MaxParticleSize; }
    float GetNormalDirection() const { return m_NormalDirection; }

private:
    int32_t m_RenderMode = kParticleRenderFacingCamera;
    float m_MaxParticleSize = 0.5f;     // of the view width
    float m_CameraVelocityScale = 0.0f; // of the camera's velocity, taken off when stretching
    float m_VelocityScale = 0.0f;       // stretch per unit of relative speed
    float m_LengthScale = 2.0f;         // stretch in particle sizes
    float m_SortingFudge = 0.0f;
    float m_NormalDirection = 1.0f;     // 1 facing the viewer, 0 bent outwards
    int32_t m_SortMode = kParticleSortUnsorted;
    PPtr<Mesh> m_Meshes[kMaxMeshes];
};

void RegisterClassCallbacks_ParticleSystemRenderer();
