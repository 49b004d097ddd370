#pragma once
#include <cstdint>
#include "Platform/PhysicsKit/Cloth.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Math/AABB.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Core/ObjectModel/GameObjects/Behaviour.h"
#include "Runtime/Physics/NonFinitePoseReport.h"

class CapsuleCollider;
class SkinnedMeshRenderer;
class SphereCollider;

// How far a particle may leave its skinned place (0 holds it there) and how far its collision
// sphere sits behind the skinned surface; both unlimited for a new particle.
struct ClothSkinningCoefficient
{
    float maxDistance = 3.4028235e38f;
    float collisionSphereDistance = 3.4028235e38f;
};

// Two sphere colliders the cloth collides with; two different ones make a capsule between them.
struct ClothSphereColliderPair
{
    PPtr<SphereCollider> first;
    PPtr<SphereCollider> second;
};

// Simulates the mesh of the game object's skinned renderer as a kit cloth in the cloth scene,
// stepped once per presented frame: the skinned vertices are the particles' targets, and after the
// step the simulated particles replace the skinned output. Collides only with the sphere and
// capsule colliders it lists. No class list registers it; RegisterClothClass makes it a class
// where one is wanted, as in tests. Main thread.
class Cloth : public Behaviour
{
    ORLEN_DECLARE_OBJECT_CLASS_WITH_ID(Cloth, Behaviour, 183, false)
public:
    Cloth(MemoryLabel label, ObjectCreationMode mode);
    ~Cloth() override;

    void CleanupBeforeDestroy() override;

    // Builds the kit cloth from the renderer's mesh (errors and the fixed-particles message say why
    // not); the cloth then starts at its skinned pose.
    void Setup();
    // Takes the kit cloth out of its scene and unlinks the renderer.
    void Release();
    // Every setting below, in this order, onto the kit cloth.
    void ApplyAllSettings();

    float GetBendingStiffness() const { return m_BendingStiffness; }
    void SetBendingStiffness(float value);
    float GetStretchingStiffness() const { return m_StretchingStiffness; }
    void SetStretchingStiffness(float value);
    bool GetUseTethers() const { return m_UseTethers; }
    void SetUseTethers(bool value);
    bool GetUseGravity() const { return m_UseGravity; }
    void SetUseGravity(bool value);
    float GetDamping() const { return m_Damping; }
    void SetDamping(float value);
    const Vector3f& GetWorldVelocityScale() const { return m_WorldVelocityScale; }
    void SetWorldVelocityScale(const Vector3f& value);
    float GetFriction() const { return m_Friction; }
    void SetFriction(float value);
    float GetCollisionMassScale() const { return m_CollisionMassScale; }
    void SetCollisionMassScale(float value);
    bool GetUseContinuousCollision() const { return m_UseContinuousCollision; }
    void SetUseContinuousCollision(bool value);
    bool GetUseVirtualParticles() const { return m_UseVirtualParticles; }
    void SetUseVirtualParticles(bool value);
    uint32_t GetSolverFrequency() const { return m_SolverFrequency; }
    void SetSolverFrequency(uint32_t value);
    float GetSleepThreshold() const { return m_SleepThreshold; }
    void SetSleepThreshold(float value);

    const dynamic_array<ClothSkinningCoefficient>& GetCoefficients() const { return m_Coefficients; }
    // One per particle; takes effect with the next targets.
    void SetCoefficients(const ClothSkinningCoefficient* coefficients, size_t count);
    void SetSphereColliders(const ClothSphereColliderPair* pairs, size_t count);
    void SetCapsuleColliders(const PPtr<CapsuleCollider>* colliders, size_t count);
    // 1 writes the simulation; below it the output blends towards the skinned targets.
    void SetFadeFactor(float fade) { m_FadeFactor = fade; }
    float GetFadeFactor() const { return m_FadeFactor; }
    // The next targets place the particles instead of pulling them (no motion is felt).
    void ClearTransformMotion() { m_Teleport = true; }

    // This frame's skinned vertices (positions and, when given, normals, stride bytes apart):
    // targets, constraints, pose and collision spheres for the next step.
    void SetSkinnedTargets(uint8_t* positions, uint8_t* normals, int stride);
    // The simulated particles into the skinned output (after the cloth scene's step).
    void ReadBackParticles();

    physx::PxCloth* GetKitCloth() const { return m_KitCloth; }
    uint32_t GetParticleCount() const { return uint32_t(m_ParticlePositions.size()); }
    const dynamic_array<Vector3f>& GetParticlePositions() const { return m_ParticlePositions; }
    bool HasFixedParticles() const { return m_HasFixedParticles; }
    // The simulated cloth's bounds as the kit last gave them.
    AABB GetBounds() const { return m_Bounds; }
    SkinnedMeshRenderer* GetLinkedRenderer() const { return m_Renderer; }

protected:
    void EnterManagerLists() override { Setup(); }
    void LeaveManagerLists() override { Release(); }

private:
    void ApplyTethers();
    void ApplyVirtualParticles();
    // The unique sphere list and the capsules between its entries.
    void GatherCollisionShapes(dynamic_array<physx::PxClothCollisionSphere>& spheres, dynamic_array<uint32_t>& capsules) const;
    void ApplyCollisionShapes();
    void UpdateBoundsFromKit();
    void ComputeParticleNormals(const dynamic_array<Vector3f>& positions);

    float m_BendingStiffness = 0.0f;
    float m_StretchingStiffness = 1.0f;
    bool m_UseTethers = true;
    bool m_UseGravity = true;
    float m_Damping = 0.0f;
    Vector3f m_WorldVelocityScale = Vector3f(0.5f, 0.5f, 0.5f);
    float m_Friction = 0.5f;
    float m_CollisionMassScale = 0.0f;
    bool m_UseContinuousCollision = false;
    bool m_UseVirtualParticles = false;
    uint32_t m_SolverFrequency = 120;
    float m_SleepThreshold = 0.1f;

    dynamic_array<ClothSkinningCoefficient> m_Coefficients{kMemPhysics};
    int32_t m_MeshID = 0;
    uint32_t m_MeshVertexCount = 0;
    dynamic_array<Vector3f> m_ParticlePositions{kMemPhysics};
    dynamic_array<uint16_t> m_Triangles{kMemPhysics};
    dynamic_array<uint16_t> m_VertexToParticle{kMemPhysics};
    dynamic_array<Vector3f> m_ParticleNormals{kMemPhysics};
    dynamic_array<ClothSphereColliderPair> m_SphereColliders{kMemPhysics};
    dynamic_array<PPtr<CapsuleCollider>> m_CapsuleColliders{kMemPhysics};

    physx::PxCloth* m_KitCloth = nullptr;
    SkinnedMeshRenderer* m_Renderer = nullptr;
    bool m_HasFixedParticles = false;
    bool m_Teleport = false;
    NonFinitePoseReport m_NonFiniteRootPose;
    float m_FadeFactor = 1.0f;
    Vector3f m_RootPosition;
    AABB m_Bounds;
    uint8_t* m_OutputPositions = nullptr;
    uint8_t* m_OutputNormals = nullptr;
    int m_OutputStride = 0;
};

void RegisterClothClass();
