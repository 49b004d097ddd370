/*
 * Gives the rest of the engine access to physics through the IPhysics interface, without exposing
 * bodies, colliders or kit types. Callers pass plain Object references, which are cast and tested,
 * or void handles, which are cast without a test and must be of the type the method expects. A
 * wrong object type or a kit that is down leads to no action or a neutral result.
 * RegisterPhysicsModule queues the callbacks that create the single module, publish it and later
 * delete it.
 */
#include "Runtime/Physics/PhysicsModule.h"
#include <cstring>
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Core/Foundation/Registration/StaticModuleCallbacks.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/Mono/Core/ScriptingManager/CommonScriptingClasses.h"
#include "Runtime/Physics/Bodies/Rigidbody.h"
#include "Runtime/Physics/Cloth/Cloth.h"
#include "Runtime/Physics/Colliders/CapsuleCollider.h"
#include "Runtime/Physics/Colliders/MeshCollider.h"
#include "Runtime/Physics/Cooking/MeshCooking.h"
#include "Runtime/Physics/KitConversions.h"
#include "Runtime/Physics/PhysicsEvents.h"
#include "Runtime/Physics/PhysicsKitSetup.h"
#include "Runtime/Physics/PhysicsManager.h"

namespace
{
PhysicsModule* gModule = nullptr;

Rigidbody* AsBody(Object& object) { return ObjectCast<Rigidbody>(&object); }
} // namespace

void PhysicsModule::SetRigidbodyState(Object& rigidbody, const RigidbodyState& state)
{
    Rigidbody* body = AsBody(rigidbody);
    if (body == nullptr)
        return;
    body->SetPosition(state.position);
    body->SetRotation(state.rotation);
    body->SetVelocity(state.velocity);
    body->SetAngularVelocity(state.angularVelocity);
}

// For an object that is not a Rigidbody the state is left as it came in, so the caller should fill
// it beforehand.
void PhysicsModule::GetRigidbodyState(Object& rigidbody, RigidbodyState& state)
{
    Rigidbody* body = AsBody(rigidbody);
    if (body == nullptr)
        return;
    state.position = body->GetPosition();
    state.rotation = body->GetRotation();
    state.velocity = body->GetVelocity();
    state.angularVelocity = body->GetAngularVelocity();
}

Vector3f PhysicsModule::GetRigidbodyVelocity(Object& rigidbody)
{
    Rigidbody* body = AsBody(rigidbody);
    return body != nullptr ? body->GetVelocity() : Vector3f(0.0f, 0.0f, 0.0f);
}

Vector3f PhysicsModule::GetGravity() const
{
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    // Falls back to the value a new manager starts with, so callers get a usable gravity before
    // one exists.
    return manager != nullptr ? manager->GetGravity() : Vector3f(0.0f, -9.81f, 0.0f);
}

void PhysicsModule::SetCapsuleColliderHeight(Object& capsuleCollider, float height)
{
    if (auto* capsule = ObjectCast<CapsuleCollider>(&capsuleCollider))
        capsule->SetHeight(height);
}

// Works in two stages: the recorded collision is first turned into a plain ScriptCollision, then
// copied field by field into a new managed object. Returns null when the record or a needed
// scripting class is missing.
void* PhysicsModule::CreateScriptCollision(const void* contactRecord)
{
    const CommonScriptingClasses& classes = GetCommonScriptingClasses();
    if (contactRecord == nullptr || classes.collision == nullptr || classes.contactPoint == nullptr)
        return nullptr;
    // The :: in the next call picks the free function; the bare name would find this method.
    ScriptCollision collision;
    ::CreateScriptCollision(static_cast<const ContactEventRecord*>(contactRecord)->collision, collision);
    ScriptingObjectPtr managed = NewScriptingObject(classes.collision);
    if (managed == nullptr)
        return nullptr;
    const int count = static_cast<int>(collision.contacts.size());
    ScriptingArrayPtr contacts = NewScriptingArray(classes.contactPoint, int(sizeof(ScriptContactPoint)), count);
    // The bytes are copied as they are, so the managed contact type must have the layout of
    // ScriptContactPoint. With no contacts there is no element 0 to point at.
    if (count > 0)
        std::memcpy(GetScriptingArrayElementPtr(contacts, 0, int(sizeof(ScriptContactPoint))), collision.contacts.data(),
                    collision.contacts.size() * sizeof(ScriptContactPoint));
    ScriptingObjectPtr body = GetOrCreateScriptingWrapper(collision.first);
    ScriptingObjectPtr collider = GetOrCreateScriptingWrapper(collision.second);
    // Fields are found by name, so these strings must match the managed class.
    SetScriptingFieldValueByName(managed, "m_Impulse", &collision.impulse);
    SetScriptingFieldValueByName(managed, "m_RelativeVelocity", &collision.relativeVelocity);
    // Reference fields take the object itself, value fields a pointer to the value.
    SetScriptingFieldValueByName(managed, "m_Rigidbody", body);
    SetScriptingFieldValueByName(managed, "m_Collider", collider);
    SetScriptingFieldValueByName(managed, "m_Contacts", contacts);
    return managed;
}

int32_t PhysicsModule::GetColliderMaterialID(Object& collider)
{
    const Collider* typed = ObjectCast<Collider>(&collider);
    // 0 also stands for an object that is not a collider, so it cannot be told from a collider
    // without a material.
    return typed != nullptr ? typed->GetMaterial().GetInstanceID() : 0;
}

int32_t PhysicsModule::GetMeshColliderMeshID(Object& meshCollider)
{
    const MeshCollider* typed = ObjectCast<MeshCollider>(&meshCollider);
    return typed != nullptr ? typed->GetSharedMesh().GetInstanceID() : 0;
}

void* PhysicsModule::CreateMeshFromMesh(Object& mesh, int kind, const Matrix4x4f& matrix, int transformKind)
{
    physx::PxPhysics* sdk = GetPhysicsSDK();
    physx::PxCooking* cooking = GetPhysicsCooking();
    Mesh* typed = ObjectCast<Mesh>(&mesh);
    if (sdk == nullptr || cooking == nullptr || typed == nullptr)
        return nullptr;
    // A kind other than kCollisionMeshConvex asks for a triangle mesh. The caller must release the
    // result with the method for that kind, as the void pointer does not tell which it is.
    return CreateKitMeshFromMesh(*sdk, *cooking, *typed, kind == kCollisionMeshConvex, matrix, transformKind);
}

void PhysicsModule::CookMeshForPlatform(Object& mesh, bool convex, uint32_t platform, dynamic_array<uint8_t>& bytes)
{
    physx::PxCooking* cooking = GetPhysicsCooking();
    Mesh* typed = ObjectCast<Mesh>(&mesh);
    // Cleared before the tests, so a failure there shows as an empty array and not as old bytes.
    bytes.clear();
    if (cooking != nullptr && typed != nullptr)
        ::CookMeshForPlatform(*cooking, *typed, convex, platform, bytes);
}

// The cloth handle is the Cloth component the skinned renderer is linked to.
void PhysicsModule::UpdateClothVertices(void* cloth, void* positions, void* normals, void*, int stride, int readBack)
{
    // Positions are required; normals are passed on untested.
    if (cloth == nullptr || positions == nullptr)
        return;
    Cloth& typed = *static_cast<Cloth*>(cloth);
    typed.SetSkinnedTargets(static_cast<uint8_t*>(positions), static_cast<uint8_t*>(normals), stride);
    if (readBack)
        typed.ReadBackParticles();
}

void PhysicsModule::ReleaseHeightField(void* heightField)
{
    // This gives up the creator's reference; shapes that use the height field hold their own.
    if (heightField != nullptr)
        static_cast<physx::PxHeightField*>(heightField)->release();
}

void* PhysicsModule::CreateHeightField(const void* description)
{
    physx::PxPhysics* sdk = GetPhysicsSDK();
    if (sdk == nullptr || description == nullptr)
        return nullptr;
    return sdk->createHeightField(*static_cast<const physx::PxHeightFieldDesc*>(description));
}

void PhysicsModule::ReleaseTriangleMesh(void* mesh)
{
    if (mesh != nullptr)
        static_cast<physx::PxTriangleMesh*>(mesh)->release();
}

void PhysicsModule::ReleaseConvexMesh(void* mesh)
{
    if (mesh != nullptr)
        static_cast<physx::PxConvexMesh*>(mesh)->release();
}

void* PhysicsModule::CreateMeshFromBakedData(bool convex, const uint8_t* bytes, size_t byteCount)
{
    physx::PxPhysics* sdk = GetPhysicsSDK();
    // The size is narrowed to 32 bits below, where 4294967296 would become 0, so sizes above
    // UINT32_MAX are refused.
    if (sdk == nullptr || byteCount > UINT32_MAX)
        return nullptr;
    return CreateKitMeshFromBakedData(*sdk, convex, bytes, static_cast<uint32_t>(byteCount));
}

// The buffer must come from the matching ::operator new, and no destructor runs.
void PhysicsModule::DeleteBuffer(void* buffer) { ::operator delete(buffer); }

AABB PhysicsModule::GetClothWorldBounds(void* cloth)
{
    return cloth != nullptr ? static_cast<Cloth*>(cloth)->GetBounds() : AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
}

void InitializePhysicsModule()
{
    // A repeated call keeps the first module and publishes it again.
    if (gModule == nullptr)
        gModule = new (AllocateForNew(sizeof(PhysicsModule), kMemPhysics, 16, __FILE__, __LINE__)) PhysicsModule();
    SetIPhysics(gModule);
}

void CleanupPhysicsModule()
{
    // If another implementation has been published since, it stays in place.
    if (GetIPhysics() == gModule)
        SetIPhysics(nullptr);
    ORLEN_DELETE(gModule, kMemPhysics);
    gModule = nullptr;
}

namespace
{
void PhysicsModulePerModule() {}
} // namespace

void RegisterPhysicsModule()
{
    StaticModuleCallbacks& callbacks = GetStaticModuleCallbacks();
    // Nothing is created here; the module appears when the initialize callbacks run.
    callbacks.initialize.Register(&InitializePhysicsModule);
    callbacks.perModule.Register(&PhysicsModulePerModule);
    callbacks.cleanup.Register(&CleanupPhysicsModule);
}
