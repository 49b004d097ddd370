/*
 * Drives a PhysX cloth from a skinned mesh and writes the simulated shape back over the skinned
 * vertices. Setup turns the renderer's mesh into particles, triangles and a kit cloth, and Release
 * undoes it. On each frame SetSkinnedTargets has to come first: it hands the skinned vertices to
 * the kit as targets and remembers the output buffers, which ReadBackParticles later fills from
 * the simulated particles. Mesh vertices and particles are numbered differently, and
 * m_VertexToParticle links them. Setters store their value whether or not a kit cloth exists, so
 * Setup can replay them all on a new one.
 */
#include "Runtime/Physics/Cloth/Cloth.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Graphics/Renderers/Meshes/SkinnedMeshRenderer.h"
#include "Runtime/Physics/Colliders/CapsuleCollider.h"
#include "Runtime/Physics/Colliders/SphereCollider.h"
#include "Runtime/Physics/Cooking/MeshCooking.h"
#include "Runtime/Physics/KitConversions.h"
#include "Runtime/Physics/PhysicsKitSetup.h"
#include "Runtime/Physics/PhysicsManager.h"

namespace
{
// The largest finite float, standing for "no limit" both in the coefficients and in the constraint
// radii given to the kit.
constexpr float kUnlimitedDistance = 3.4028235e38f;

// The limit value itself, infinities and NaN all count as unlimited, so a coefficient that fails
// this test never gets multiplied by the scale.
bool IsLimited(float value) { return std::isfinite(value) && value < kUnlimitedDistance; }

// The kit takes one radius per particle, so a non-uniform scale is reduced to its mean: (1, 2, 3)
// gives 2.
float AverageScale(const Vector3f& scale) { return (scale.x + scale.y + scale.z) / 3.0f; }

// Checks one setting: below the floor or above the ceiling logs the message and clamps.
float Checked(float value, float floor, bool floorInclusive, float ceiling, const Object& owner)
{
    // The two kinds of floor differ only at the floor itself: with floor 0, a value of 0 passes
    // when inclusive and is reported when exclusive.
    const bool belowFloor = floorInclusive ? value < floor : value <= floor;
    if (belowFloor)
    {
        ErrorStringObject(floorInclusive ? "value must be greater than or equal to 0" : "value must be greater than 0", owner.GetInstanceID());
        return floor;
    }
    // With kUnlimitedDistance as the ceiling, the only value that lands here is positive infinity,
    // which becomes the largest finite float. With ceiling 1, a value of 1.5 becomes 1.
    if (value > ceiling)
    {
        ErrorStringObject("value must be smaller than or equal to 1", owner.GetInstanceID());
        return ceiling;
    }
    return value;
}

// The stride is in bytes and may be larger than a Vector3f, since positions and normals can sit
// interleaved with other vertex data.
const Vector3f& VertexAt(const uint8_t* base, int stride, size_t vertex) { return *reinterpret_cast<const Vector3f*>(base + vertex * size_t(stride)); }
} // namespace

Cloth::Cloth(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

Cloth::~Cloth() = default;

void Cloth::CleanupBeforeDestroy()
{
    // Runs before the base clean-up so that the renderer no longer points at this component while
    // it is being torn down.
    Release();
    Behaviour::CleanupBeforeDestroy();
}

// ---- set-up ----

void Cloth::Release()
{
    // Can be called repeatedly, since every pointer is nulled once it is dealt with. Settings,
    // coefficients, collider lists and the stored mesh identity are left alone, because Setup
    // calls this first and then builds from them.
    if (m_KitCloth != nullptr)
    {
        // The actor leaves its scene before it is released. A cloth that was never added has no
        // scene, and the removal is skipped.
        if (physx::PxScene* scene = m_KitCloth->getScene())
            scene->removeActor(*m_KitCloth);
        m_KitCloth->release();
        m_KitCloth = nullptr;
    }
    if (m_Renderer != nullptr)
        m_Renderer->SetCloth(nullptr);
    m_Renderer = nullptr;
    m_ParticlePositions.clear();
    // These point into the caller's vertex buffers and are not owned, so they are dropped, not
    // freed. ReadBackParticles does nothing while the positions pointer is null.
    m_OutputPositions = m_OutputNormals = nullptr;
}

// Rebuilds everything from the renderer's current mesh. Each early return leaves m_KitCloth null,
// which the setters and the per-frame methods take as "nothing to simulate". Once a renderer is
// found it stays attached even if a later step fails, so SetSkinnedTargets can call this again
// when the mesh changes.
void Cloth::Setup()
{
    Release();
    auto* renderer = static_cast<SkinnedMeshRenderer*>(GetGameObject().FindComponentDerivedFrom(SkinnedMeshRenderer::kClassID));
    if (renderer == nullptr)
    {
        ErrorStringObject("Cannot initialize Cloth: Missing SkinnedMeshRenderer component", GetInstanceID());
        return;
    }
    m_Renderer = renderer;
    renderer->SetCloth(this);
    Mesh* mesh = renderer->GetMesh();
    if (mesh == nullptr)
        return;
    Transform* root = renderer->GetActualRootBone();
    m_RootPosition = root->GetPosition();

    Mesh* stored = PPtr<Mesh>(m_MeshID).Resolve();
    // Coefficients belong to the particles of one mesh, so a different mesh or a changed vertex
    // count discards them. When the stored ID resolves to nothing they are kept, which lets
    // coefficients set before the first Setup survive.
    if (stored != nullptr && (stored != mesh || mesh->GetVertexCount() != m_MeshVertexCount))
        m_Coefficients.clear();
    // Recorded before the steps that can fail, so a mesh that cannot be used is not tried again on
    // each frame; SetSkinnedTargets compares against these two values.
    m_MeshID = mesh->GetInstanceID();
    m_MeshVertexCount = mesh->GetVertexCount();

    CollisionMeshData data;
    if (!ExtractCollisionMeshData(*mesh, data))
    {
        ErrorStringObject("Cannot initialize Cloth: Unable to extract collision mesh", GetInstanceID());
        return;
    }
    m_ParticlePositions.assign(data.vertices.begin(), data.vertices.end());
    // Holds one particle index per mesh vertex. Several vertices can share a particle, which keeps
    // the cloth joined where the mesh repeats a vertex.
    m_VertexToParticle.assign(data.remap.begin(), data.remap.end());
    m_Triangles.assign(data.triangles.begin(), data.triangles.end());
    // Degenerate triangles go: the last triangle takes each one's place.
    for (size_t t = 0; t + 2 < m_Triangles.size();)
    {
        const uint16_t* corners = &m_Triangles[t];
        if (corners[0] == corners[1] || corners[1] == corners[2] || corners[0] == corners[2])
        {
            // t stays where it is because the triangle moved in has not been tested yet. With 12
            // indices and a degenerate triangle at t = 3, indices 9 to 11 move to 3 to 5, the size
            // becomes 9 and t = 3 is looked at again. Triangle order is not preserved.
            std::copy(m_Triangles.end() - 3, m_Triangles.end(), m_Triangles.begin() + ptrdiff_t(t));
            m_Triangles.resize_uninitialized(m_Triangles.size() - 3);
            continue;
        }
        t += 3;
    }
    ComputeParticleNormals(m_ParticlePositions);

    PhysicsManager* manager = GetPhysicsManagerPtr();
    physx::PxScene* scene = manager != nullptr ? manager->GetClothScene() : nullptr;
    if (scene == nullptr)
        return;
    const Vector3f gravity = FromKit(scene->getGravity());

    const size_t particleCount = m_ParticlePositions.size();
    // Coefficients are indexed by particle, not by mesh vertex. After this there is exactly one
    // per particle, so the loop below can index without a check.
    m_Coefficients.resize_initialized(particleCount, ClothSkinningCoefficient());
    m_HasFixedParticles = false;
    const Matrix3x3f rotationAndScale = root->GetWorldRotationAndScale();
    dynamic_array<physx::PxClothParticle> particles(kMemTempAlloc);
    particles.resize_uninitialized(particleCount);
    bool anyFree = false;
    for (size_t i = 0; i < particleCount; ++i)
    {
        m_ParticlePositions[i] = rotationAndScale.MultiplyVector3(m_ParticlePositions[i]);
        // A maximum distance of 0 pins the particle: its inverse weight becomes 0, which the
        // solver treats as immovable. Any positive distance gives weight 1.
        const bool free = m_Coefficients[i].maxDistance > 0.0f;
        particles[i] = physx::PxClothParticle(ToKit(m_ParticlePositions[i]), free ? 1.0f : 0.0f);
        anyFree |= free;
        m_HasFixedParticles |= !free;
    }
    // With nothing free to move there is nothing to simulate, so no kit cloth is made and the
    // renderer's skinned vertices stay as they are.
    if (!anyFree)
    {
        LogString("All cloth particles are fixed so the Cloth component is not initialized");
        return;
    }

    physx::PxClothMeshDesc desc;
    // The stride is that of a whole particle, so the cooker reads the position at the front of
    // each one and steps over the weight.
    desc.points = {uint32_t(particleCount), sizeof(physx::PxClothParticle), particles.data()};
    // Six bytes are three 16-bit indices, which has to agree with the index flag set below.
    desc.triangles = {uint32_t(m_Triangles.size() / 3), 6, m_Triangles.data()};
    desc.flags = physx::PxClothMeshFlag::e16_BIT_INDICES;
    const Vector3f gravityInRoot = RotateVectorByQuat(Inverse(root->GetRotation()), gravity);
    physx::PxClothFabric* fabric = physx::PxClothFabricCreate(*GetPhysicsSDK(), desc, ToKit(gravityInRoot), true);
    if (fabric == nullptr)
    {
        ErrorStringObject("Cannot initialize Cloth: Could not create PhysX PxClothFabric", GetInstanceID());
        return;
    }
    m_KitCloth = GetPhysicsSDK()->createCloth(physx::PxTransform(), *fabric, particles.data(), 0);
    fabric->release(); // the cloth keeps it
    if (m_KitCloth == nullptr)
        return;
    m_KitCloth->userData = this;
    ApplyCollisionShapes();
    scene->addActor(*m_KitCloth);
    // Buffers from an earlier mesh must not be written with the new particles, so read-back waits
    // until SetSkinnedTargets supplies new ones.
    m_OutputPositions = m_OutputNormals = nullptr;
    m_OutputStride = 0;
    UpdateBoundsFromKit();
    // A new cloth starts where its skin is rather than being pulled there from the origin.
    m_Teleport = true;
    // A new kit cloth knows none of the stored settings. This comes after m_HasFixedParticles and
    // m_Triangles are final, because the tethers and the virtual particles are derived from them.
    ApplyAllSettings();
}

void Cloth::ComputeParticleNormals(const dynamic_array<Vector3f>& positions)
{
    m_ParticleNormals.clear();
    m_ParticleNormals.resize_initialized(positions.size(), Vector3f(0.0f, 0.0f, 0.0f));
    for (size_t t = 0; t + 2 < m_Triangles.size(); t += 3)
    {
        const uint16_t a = m_Triangles[t], b = m_Triangles[t + 1], c = m_Triangles[t + 2];
        // The cross product is twice as long as the triangle's area, so large triangles weigh more
        // in the sum. A right triangle with legs 2 and 3 adds a vector of length 6 to each of its
        // corners.
        const Vector3f face = Cross(positions[b] - positions[a], positions[c] - positions[a]);
        m_ParticleNormals[a] += face;
        m_ParticleNormals[b] += face;
        m_ParticleNormals[c] += face;
    }
    for (Vector3f& normal : m_ParticleNormals)
    {
        const float length = Magnitude(normal);
        // A particle with no triangles, or whose faces cancel out, gets a zero normal instead of a
        // division by almost nothing.
        normal = length < 1e-5f ? Vector3f(0.0f, 0.0f, 0.0f) : normal / length;
    }
}

void Cloth::UpdateBoundsFromKit()
{
    // The factor 1 asks for bounds without inflation. They are then turned into centre and half
    // size: 0 to 4 on an axis becomes centre 2, extent 2. Needs a kit cloth.
    const physx::PxBounds3 bounds = m_KitCloth->getWorldBounds(1.0f);
    m_Bounds = AABB(FromKit((bounds.minimum + bounds.maximum) * 0.5f), FromKit((bounds.maximum - bounds.minimum) * 0.5f));
}

// ---- settings ----

void Cloth::ApplyAllSettings()
{
    // Each field goes through its own setter, so the value is checked again and the kit call is
    // written in one place only.
    SetBendingStiffness(m_BendingStiffness);
    SetStretchingStiffness(m_StretchingStiffness);
    SetUseTethers(m_UseTethers);
    SetUseGravity(m_UseGravity);
    SetDamping(m_Damping);
    SetWorldVelocityScale(m_WorldVelocityScale);
    SetFriction(m_Friction);
    SetCollisionMassScale(m_CollisionMassScale);
    SetUseContinuousCollision(m_UseContinuousCollision);
    SetUseVirtualParticles(m_UseVirtualParticles);
    SetSolverFrequency(m_SolverFrequency);
    SetSleepThreshold(m_SleepThreshold);
}

void Cloth::SetBendingStiffness(float value)
{
    m_BendingStiffness = Checked(value, 0.0f, true, 1.0f, *this);
    if (m_KitCloth == nullptr)
        return;
    // The config is read, changed and written back so that its other members keep what the kit
    // had.
    physx::PxClothStretchConfig config = m_KitCloth->getStretchConfig(physx::PxClothFabricPhaseType::eBENDING);
    config.stiffness = m_BendingStiffness;
    m_KitCloth->setStretchConfig(physx::PxClothFabricPhaseType::eBENDING, config);
}

void Cloth::SetStretchingStiffness(float value)
{
    m_StretchingStiffness = Checked(value, 0.0f, false, 1.0f, *this);
    if (m_KitCloth == nullptr)
        return;
    // Stretching covers the vertical and the horizontal phase alike; bending has its own setter,
    // and the shearing phase is not touched.
    for (const auto phase : {physx::PxClothFabricPhaseType::eVERTICAL, physx::PxClothFabricPhaseType::eHORIZONTAL})
    {
        physx::PxClothStretchConfig config = m_KitCloth->getStretchConfig(phase);
        config.stiffness = m_StretchingStiffness;
        m_KitCloth->setStretchConfig(phase, config);
    }
}

void Cloth::SetUseTethers(bool value)
{
    m_UseTethers = value;
    ApplyTethers();
}

void Cloth::ApplyTethers()
{
    // Tethers hold free particles within reach of fixed ones, so without a fixed particle they are
    // given stiffness 0, whatever the setting says. m_UseTethers keeps the wish for the next
    // Setup.
    if (m_KitCloth != nullptr)
        m_KitCloth->setTetherConfig(physx::PxClothTetherConfig{m_UseTethers && m_HasFixedParticles ? 1.0f : 0.0f, 1.0f});
}

void Cloth::SetUseGravity(bool value)
{
    m_UseGravity = value;
    // The kit's flag disables gravity, hence the negation.
    if (m_KitCloth != nullptr)
        m_KitCloth->setActorFlag(physx::PxActorFlag::eDISABLE_GRAVITY, !value);
}

void Cloth::SetDamping(float value)
{
    m_Damping = Checked(value, 0.0f, true, 1.0f, *this);
    // The single value is spread over all three axes.
    if (m_KitCloth != nullptr)
        m_KitCloth->setDampingCoefficient(physx::PxVec3(m_Damping));
}

void Cloth::SetWorldVelocityScale(const Vector3f& value)
{
    m_WorldVelocityScale = value;
    if (m_KitCloth != nullptr)
        m_KitCloth->setLinearInertiaScale(ToKit(value));
}

void Cloth::SetFriction(float value)
{
    m_Friction = Checked(value, 0.0f, true, 1.0f, *this);
    if (m_KitCloth != nullptr)
        m_KitCloth->setFrictionCoefficient(m_Friction);
}

void Cloth::SetCollisionMassScale(float value)
{
    m_CollisionMassScale = Checked(value, 0.0f, true, kUnlimitedDistance, *this);
    if (m_KitCloth != nullptr)
        m_KitCloth->setCollisionMassScale(m_CollisionMassScale);
}

void Cloth::SetUseContinuousCollision(bool value)
{
    m_UseContinuousCollision = value;
    if (m_KitCloth != nullptr)
        m_KitCloth->setClothFlag(physx::PxClothFlag::eSWEPT_CONTACT, value);
}

void Cloth::SetUseVirtualParticles(bool value)
{
    m_UseVirtualParticles = value;
    ApplyVirtualParticles();
}

void Cloth::ApplyVirtualParticles()
{
    if (m_KitCloth == nullptr)
        return;
    if (!m_UseVirtualParticles)
    {
        // Passing zero counts removes the virtual particles set earlier.
        m_KitCloth->setVirtualParticles(0, nullptr, 0, nullptr);
        return;
    }
    // One virtual particle in the middle of each triangle.
    const physx::PxVec3 middle(1.0f / 3.0f);
    // Each entry is four numbers: three particle indices and an index into the weight table. The
    // table has one row, a third for each corner, so the fourth number is always 0. Triangle (4,
    // 7, 9) becomes 4, 7, 9, 0.
    dynamic_array<uint32_t> entries(kMemTempAlloc);
    entries.reserve(m_Triangles.size() / 3 * 4);
    for (size_t t = 0; t + 2 < m_Triangles.size(); t += 3)
    {
        entries.push_back(m_Triangles[t]);
        entries.push_back(m_Triangles[t + 1]);
        entries.push_back(m_Triangles[t + 2]);
        entries.push_back(0);
    }
    m_KitCloth->setVirtualParticles(uint32_t(entries.size() / 4), entries.data(), 1, &middle);
}

void Cloth::SetSolverFrequency(uint32_t value)
{
    // The value is unsigned, so 0 is the only one out of range; it is reported and raised to 1.
    if (value == 0)
    {
        ErrorStringObject("value must be greater than or equal to 1", GetInstanceID());
        value = 1;
    }
    m_SolverFrequency = value;
    if (m_KitCloth != nullptr)
        m_KitCloth->setSolverFrequency(float(value));
}

void Cloth::SetSleepThreshold(float value)
{
    m_SleepThreshold = Checked(value, 0.0f, true, kUnlimitedDistance, *this);
    if (m_KitCloth != nullptr)
        m_KitCloth->setSleepLinearVelocity(m_SleepThreshold);
}

// Only stores. The distances are read at the next SetSkinnedTargets, while which particles are
// fixed is decided in Setup and changes only when that runs again.
void Cloth::SetCoefficients(const ClothSkinningCoefficient* coefficients, size_t count) { m_Coefficients.assign(coefficients, coefficients + count); }

void Cloth::SetSphereColliders(const ClothSphereColliderPair* pairs, size_t count)
{
    m_SphereColliders.assign(pairs, pairs + count);
    // Rebuilds the full set, capsules included, because spheres and capsules share one index space
    // in the kit.
    ApplyCollisionShapes();
}

void Cloth::SetCapsuleColliders(const PPtr<CapsuleCollider>* colliders, size_t count)
{
    m_CapsuleColliders.assign(colliders, colliders + count);
    ApplyCollisionShapes();
}

// ---- collision shapes ----

void Cloth::GatherCollisionShapes(dynamic_array<physx::PxClothCollisionSphere>& spheres, dynamic_array<uint32_t>& capsules) const
{
    Transform* root = m_Renderer != nullptr ? m_Renderer->GetActualRootBone() : nullptr;
    if (root == nullptr)
        return;
    // The kit cloth's pose is the root's position and rotation without scale, so shapes are
    // expressed in that same frame. The radii come already scaled from the colliders.
    const Matrix4x4f worldToRoot = root->GetWorldToLocalMatrixNoScale();
    dynamic_array<const SphereCollider*> listed(kMemTempAlloc);
    auto indexOf = [&](const SphereCollider* sphere) {
        // Lists each sphere once, however many pairs name it. Pairs (A, B) and (B, C) give spheres
        // A, B, C and capsule indices 0, 1, 1, 2. The index in listed is also the index in spheres
        // only while both grow together, so this must not be called after the capsule loop has
        // begun adding spheres.
        const auto found = std::find(listed.begin(), listed.end(), sphere);
        if (found != listed.end())
            return uint32_t(found - listed.begin());
        listed.push_back(sphere);
        spheres.push_back({ToKit(worldToRoot.MultiplyPoint3(sphere->GetWorldCenter())), sphere->GetScaledRadius()});
        return uint32_t(listed.size() - 1);
    };
    for (const ClothSphereColliderPair& pair : m_SphereColliders)
    {
        const SphereCollider* first = pair.first.Resolve();
        const SphereCollider* second = pair.second.Resolve();
        // The filler index is never stored: a capsule is added only when both ends exist and
        // differ. A pair with one end, or the same collider twice, gives a plain sphere.
        const uint32_t a = first != nullptr ? indexOf(first) : 0xFFFFFFFFu;
        const uint32_t b = second != nullptr ? indexOf(second) : 0xFFFFFFFFu;
        if (first != nullptr && second != nullptr && first != second)
        {
            capsules.push_back(a);
            capsules.push_back(b);
        }
    }
    for (const PPtr<CapsuleCollider>& reference : m_CapsuleColliders)
    {
        const CapsuleCollider* capsule = reference.Resolve();
        if (capsule == nullptr)
            continue;
        float radius = 0.0f, cylinder = 0.0f;
        capsule->GetScaledDimensions(radius, cylinder);
        const Matrix4x4f pose = capsule->GetGlobalPose();
        const Vector3f centre = pose.GetPosition();
        // The capsule runs along the x axis of its pose, and half the cylinder length leads from
        // the centre to each end sphere. A cylinder of length 2 puts the ends 1 to either side.
        const Vector3f axis = pose.MultiplyVector3(Vector3f(1.0f, 0.0f, 0.0f)) * (cylinder * 0.5f);
        // Taken before the two pushes, so it is the index of the first end sphere, and first + 1
        // is the second.
        const uint32_t first = uint32_t(spheres.size());
        spheres.push_back({ToKit(worldToRoot.MultiplyPoint3(centre + axis)), radius});
        spheres.push_back({ToKit(worldToRoot.MultiplyPoint3(centre - axis)), radius});
        capsules.push_back(first);
        capsules.push_back(first + 1);
    }
}

void Cloth::ApplyCollisionShapes()
{
    if (m_KitCloth == nullptr)
        return;
    dynamic_array<physx::PxClothCollisionSphere> spheres(kMemTempAlloc);
    dynamic_array<uint32_t> capsules(kMemTempAlloc);
    GatherCollisionShapes(spheres, capsules);
    // Capsules refer to spheres by index, so the old ones go before the spheres are replaced and
    // the new ones come after. Removing index 0 repeatedly empties the list without tracking how
    // the rest move up.
    while (m_KitCloth->getNbCollisionCapsules() != 0)
        m_KitCloth->removeCollisionCapsule(0);
    m_KitCloth->setCollisionSpheres(spheres.data(), uint32_t(spheres.size()));
    for (size_t i = 0; i + 1 < capsules.size(); i += 2)
        m_KitCloth->addCollisionCapsule(capsules[i], capsules[i + 1]);
}

// ---- each frame ----

void Cloth::SetSkinnedTargets(uint8_t* positions, uint8_t* normals, int stride)
{
    if (m_Renderer == nullptr)
        return;
    Mesh* mesh = m_Renderer->GetMesh();
    // Catches a mesh swapped or resized since the last Setup. A null mesh also leads there, and
    // Setup then leaves no kit cloth, so the check below returns before mesh is used again.
    if (mesh == nullptr || mesh->GetInstanceID() != m_MeshID || mesh->GetVertexCount() != m_MeshVertexCount)
        Setup();
    if (m_KitCloth == nullptr || m_Renderer == nullptr)
        return;
    Transform* root = m_Renderer->GetActualRootBone();
    const physx::PxTransform pose(ToKit(root->GetPosition()), ToKit(root->GetRotation()));
    // While the root is nowhere the cloth keeps its last pose.
    const bool poseFinite = m_NonFiniteRootPose.IsFinite(pose, *this, "Cloth");
    const size_t particleCount = m_KitCloth->getNbParticles();
    // Bounded by both the map and the mesh, so neither the map nor the vertex buffers are read
    // past their end.
    const size_t vertexCount = std::min<size_t>(m_VertexToParticle.size(), mesh->GetVertexCount());

    // The skinned place of every particle (the last vertex that maps to it).
    dynamic_array<Vector3f> skinned(kMemTempAlloc);
    skinned.resize_initialized(particleCount, Vector3f(0.0f, 0.0f, 0.0f));
    dynamic_array<Vector3f> skinnedNormals(kMemTempAlloc);
    skinnedNormals.resize_initialized(normals != nullptr ? particleCount : 0, Vector3f(0.0f, 0.0f, 0.0f));
    for (size_t v = 0; v < vertexCount; ++v)
    {
        const uint16_t p = m_VertexToParticle[v];
        if (p >= particleCount)
            continue;
        skinned[p] = VertexAt(positions, stride, v);
        if (normals != nullptr)
            skinnedNormals[p] = VertexAt(normals, stride, v);
    }

    if (m_Teleport || !IsPlaying())
    {
        m_Teleport = false;
        physx::PxClothParticleData* data = m_KitCloth->lockParticleData();
        if (data != nullptr)
        {
            // The particles are copied out and the lock is given back before the kit is written
            // to. The copy keeps each inverse weight; only the positions are replaced.
            dynamic_array<physx::PxClothParticle> placed(kMemTempAlloc);
            placed.assign(data->particles, data->particles + particleCount);
            data->unlock();
            for (size_t p = 0; p < particleCount; ++p)
                placed[p].pos = ToKit(skinned[p]);
            // The same array serves as current and previous particles, so the cloth starts with no
            // velocity.
            m_KitCloth->setParticles(placed.data(), placed.data());
        }
        if (poseFinite)
            m_KitCloth->setGlobalPose(pose);
        // Without this the jump to the new pose would count as motion and fling the cloth. In the
        // other branch the pose is a target instead, so the root's movement does act on the
        // particles.
        m_KitCloth->clearInertia();
    }
    else if (poseFinite)
        m_KitCloth->setTargetPose(pose);

    // Coefficient distances are in unscaled units: 0.5 under a uniform scale of 2 allows 1.
    const float scale = AverageScale(root->GetLossyScale());
    dynamic_array<physx::PxClothParticleMotionConstraint> motion(kMemTempAlloc);
    motion.resize_uninitialized(particleCount);
    bool anyLimited = false;
    for (size_t p = 0; p < particleCount; ++p)
    {
        // A particle without a coefficient moves freely.
        const float maxDistance = p < m_Coefficients.size() ? m_Coefficients[p].maxDistance : kUnlimitedDistance;
        const bool limited = IsLimited(maxDistance);
        motion[p] = {ToKit(skinned[p]), limited ? maxDistance * scale : kUnlimitedDistance};
        anyLimited |= limited;
    }
    // Constraints are sent when at least one particle is limited. Otherwise they are removed,
    // except during a fade, when ReadBackParticles needs the skinned positions stored in them.
    if (anyLimited)
        m_KitCloth->setMotionConstraints(motion.data());
    else if (m_FadeFactor == 1.0f)
        m_KitCloth->setMotionConstraints(nullptr);
    else
        m_KitCloth->setMotionConstraints(motion.data()); // unlimited, but it carries the skin for fading

    if (normals != nullptr)
    {
        const float extent = Magnitude(mesh->GetLocalAABB().GetExtent());
        dynamic_array<physx::PxClothParticleSeparationConstraint> separation(kMemTempAlloc);
        separation.resize_uninitialized(particleCount);
        bool anySeparated = false;
        for (size_t p = 0; p < particleCount; ++p)
        {
            const ClothSkinningCoefficient coefficient = p < m_Coefficients.size() ? m_Coefficients[p] : ClothSkinningCoefficient();
            // The mesh's extent caps the sphere's radius, so an unlimited maxDistance still gives
            // a finite one.
            const float distance = std::min(extent, 2.0f * coefficient.maxDistance);
            const bool limited = IsLimited(coefficient.collisionSphereDistance);
            // The sphere sits behind the skin so that its surface lies collisionSphereDistance
            // below it. At scale 1 with a unit normal, collisionSphereDistance 0.1, maxDistance
            // 0.25 and extent 2 give radius 0.5 and a centre 0.6 behind, leaving 0.1 between.
            const Vector3f centre = limited ? skinned[p] - skinnedNormals[p] * (coefficient.collisionSphereDistance + distance) : skinned[p];
            separation[p] = {ToKit(centre), limited ? distance * scale : kUnlimitedDistance};
            anySeparated |= limited;
        }
        if (anySeparated)
            m_KitCloth->setSeparationConstraints(separation.data());
        else if (m_KitCloth->getNbSeparationConstraints() != 0)
            m_KitCloth->setSeparationConstraints(nullptr);
    }

    // Only the pointers are kept, so the caller's buffers must stay valid until ReadBackParticles
    // has written to them.
    m_OutputPositions = positions;
    m_OutputNormals = normals;
    m_OutputStride = stride;
    // Colliders and root both move between frames, so the shapes are gathered again relative to
    // the root's current pose.
    ApplyCollisionShapes();
}

void Cloth::ReadBackParticles()
{
    if (m_KitCloth == nullptr || m_OutputPositions == nullptr)
        return;
    physx::PxClothParticleData* data = m_KitCloth->lockParticleData();
    if (data == nullptr)
        return;
    const size_t particleCount = m_KitCloth->getNbParticles();
    dynamic_array<physx::PxClothParticleMotionConstraint> targets(kMemTempAlloc);
    // The skinned positions are available only as the centres of the motion constraints, so
    // without those the simulated result is used unblended.
    const bool fading = m_FadeFactor != 1.0f && m_KitCloth->getNbMotionConstraints() != 0;
    if (fading)
    {
        targets.resize_uninitialized(particleCount);
        m_KitCloth->getMotionConstraints(targets.data());
    }
    m_ParticlePositions.resize_uninitialized(particleCount);
    for (size_t p = 0; p < particleCount; ++p)
    {
        const Vector3f simulated = FromKit(data->particles[p].pos);
        // A fade factor of 1 is all simulation and 0 is all skin. With 0.25, a particle simulated
        // at 4 whose skin is at 0 ends at 1.
        m_ParticlePositions[p] = fading ? simulated * m_FadeFactor + FromKit(targets[p].pos) * (1.0f - m_FadeFactor) : simulated;
    }
    data->unlock();

    const size_t vertexCount = std::min<size_t>(m_VertexToParticle.size(), m_MeshVertexCount);
    // Vertices sharing a particle receive the same position, so seams stay closed. Only the
    // Vector3f is written; other data within the stride is untouched.
    for (size_t v = 0; v < vertexCount; ++v)
        std::memcpy(m_OutputPositions + v * size_t(m_OutputStride), &m_ParticlePositions[m_VertexToParticle[v]], sizeof(Vector3f));
    if (m_OutputNormals != nullptr)
    {
        // The skinned normals no longer fit the moved surface, so they are derived anew from the
        // positions just written, after any fading.
        ComputeParticleNormals(m_ParticlePositions);
        for (size_t v = 0; v < vertexCount; ++v)
            std::memcpy(m_OutputNormals + v * size_t(m_OutputStride), &m_ParticleNormals[m_VertexToParticle[v]], sizeof(Vector3f));
    }
    UpdateBoundsFromKit();
}

void RegisterClothClass() { RegisterClassCallbacks(Cloth::kClassID, &RegisterObjectClass<Cloth>, nullptr, nullptr, nullptr); }
